// "Доходы и НДФЛ" and "Задолженности по НДФЛ" of the main window over the sample folder: the
// conditions, the prepared pages handed to the preview, and "Отмена" of the progress window.
#include "ReportsWindow.h"

#include "app/ndfl/FormPictures.h"
#include "app/reports/TFormVspNDFL.h"
#include "core/forms/M_LibRun.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QImage>
#include <QPushButton>

using namespace melta;

namespace {

// Holds a copy of the last report handed to the preview. The static outlives a test, so SetUp
// clears it.
report::PreparedReport& shown() {
    static report::PreparedReport report;
    return report;
}
// Counts the reports captured since SetUp. A test that expects no output checks it for 0, because
// an old report in shown() would not reveal that nothing new came.
int& shownCount() {
    static int count = 0;
    return count;
}
// Takes the place of the preview: the report is copied, so the checks can run after the menu
// action has returned. The count is raised before the pictures are named, so the first report of a
// test is vsp1 and the second vsp2.
void capture(report::PreparedReport& r) {
    shown() = r;
    ++shownCount();
    saveFormPictures(r, QStringLiteral("vsp%1").arg(shownCount()));
}

class VspNDFLRun : public test::ReportsWindow {
protected:
    void SetUp() override {
        ReportsWindow::SetUp();
        ProgIni->writeBool("Main", "bFRView", false);
        SetPreviewShower(&capture);
        // The count and the report are statics shared by the tests of this file. Without the reset
        // a second test would start at the first one's count and its check for 1 would fail.
        shownCount() = 0;
        shown().clear();
    }
    void TearDown() override {
        // The hook is taken out before the base fixture goes down, so later tests that print do
        // not land in capture.
        SetPreviewShower(nullptr);
        ReportsWindow::TearDown();
    }
    // Flattens the pages in page order and object order. The tests then use contains, which
    // compares whole strings: a cell must match completely, line breaks included, and a mere part
    // of its text is not found.
    QStringList texts() const {
        QStringList all;
        for (const auto& page : shown().pages)
            for (const auto& object : page.objects)
                all << object.text;
        return all;
    }
};

}  // namespace

TEST_F(VspNDFLRun, IncomeReportOfTheMarkedPersons) {
    markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ИВАНОВ")});
    trigger("VspNDFL");
    // The whole list is compared, so a further dialog recorded there would fail the test as well
    // as a missing one.
    EXPECT_EQ(answers.seen, QStringList{"conditions"});
    ASSERT_EQ(shownCount(), 1);
    const QStringList t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("с 1 по 12 месяц 2004 года")))
        << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Вспомогательный отчет по НДФЛ")));
    EXPECT_TRUE(t.contains(QStringLiteral("ЗАХАРОВА\nЛЮДМИЛА\nВАСИЛЬЕВНА\n01.09.1951\nПол: Ж")));
    EXPECT_TRUE(t.contains(QStringLiteral("13.0 %")));
    EXPECT_TRUE(t.contains(QStringLiteral("0.0 %")));  // no dividends: a zero base
    EXPECT_TRUE(t.contains(QStringLiteral("ИТОГО:")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Each page is drawn, saved as PNG and read back. Equal sizes show that a readable image of
    // the full page was written; the file is overwritten page by page.
    for (const auto& page : shown().pages) {
        const QImage image = report::PageRenderer::toImage(page, 96);
        ASSERT_FALSE(image.isNull());
        const QString file = dir.path() + QStringLiteral("/page.png");
        ASSERT_TRUE(image.save(file));
        EXPECT_EQ(QImage(file).size(), image.size());
    }
}

// Runs the report twice over the same debt of 120.00 and changes just the VZISK_GNI flag of the
// card. The amount must move between the two columns while the total debt stays.
TEST_F(VspNDFLRun, DebtReportPassesADebtOnlyWhenAsked) {
    // Both tests that compare the report with tax amounts stored in ApTMes write false here before
    // they start it.
    ProgIni->writeBool("Main", "bAutoNDFL", false);
    markOnly({QStringLiteral("ЗАХАРОВА")});
    // January's tax withheld 120.00 short of the computed one.
    if (!spis->ApTMes.active())
        spis->ApTMes.open();
    xbase::Table& mes = spis->ApTMes.table();
    // The 120 is taken off whatever is stored, not set as a fixed amount. The expected debt of
    // 120.00 therefore relies on the sample having no other gap between computed and withheld tax
    // for this person.
    for (mes.first(); !mes.eof(); mes.skip())
        if (mes.asString(u"SURNAME").trimmed() == QStringLiteral("ЗАХАРОВА") &&
            mes.asInteger(u"MES") == 1) {
            mes.edit();
            mes.setMoney(u"DOX_MES_YD", mes.asMoney(u"DOX_MES_YD") - Money::fromInt(120));
            mes.post();
        }
    // The texts of the column under a heading, below it.
    const auto column = [](const QString& heading) {
        QStringList cells;
        // value(0) gives an empty page if nothing was captured, so the lambda answers "no heading"
        // instead of reading past the end. Binding the reference to a member of the temporary page
        // keeps that page alive until the lambda returns.
        const auto& objects = shown().pages.value(0).objects;
        const auto head = std::find_if(objects.begin(), objects.end(),
                                       [&](const auto& o) { return o.text == heading; });
        if (head == objects.end())
            return QStringList{QStringLiteral("no heading")};
        // A cell belongs to the column if its left edge equals the heading's exactly and it starts
        // at or below the heading's bottom. The page number is left out because it can meet both
        // conditions. Empty texts are kept, since the blank column is checked by them.
        for (const auto& o : objects)
            if (o.rect.x() == head->rect.x() && o.rect.y() >= head->rect.bottom() &&
                o.text != QStringLiteral("Страница 1"))
                cells << o.text;
        return cells;
    };
    const QString passed = QStringLiteral("Передано в ГНИ на взыскание с работника");
    const QString left = QStringLiteral("Долг работника, оставлен-\nный в организа-\nции");
    for (bool vzisk : {true, false}) {
        SCOPED_TRACE(vzisk);
        cards().first();
        // The flag is written in both rounds for the cards with INSERT equal to 1, so the second
        // round does not inherit true from the first.
        for (; !cards().eof(); cards().skip())
            if (cards().asInteger(u"INSERT") == 1) {
                cards().edit();
                cards().setBool(u"VZISK_GNI", vzisk);
                cards().post();
            }
        // The loop above ends past the last card; the cursor is put back before the report starts.
        cards().first();
        trigger("ItemVspNalogi");
        const QStringList debt{QStringLiteral("120.00"), QStringLiteral("120.00")};
        // A null QString equals an empty one, so these two entries match two cells printed blank.
        // An absent column would give a list of another length and fail.
        const QStringList none{QString(), QString()};
        EXPECT_EQ(column(QStringLiteral("Долг работника за отчетный год")), debt);
        EXPECT_EQ(column(passed), vzisk ? debt : none);
        EXPECT_EQ(column(left), vzisk ? none : debt);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(VspNDFLRun, CancelDuringThePersonLoopShowsNothing) {
    markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ИВАНОВ"), QStringLiteral("ПЕТРОВА")});
    // trigger returns after the run is over, so the click has to come from inside it. The timer
    // fires whenever the run lets events through, and it repeats because the progress form may not
    // be visible yet at the first ticks.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TFormVspNDFL*>(w); form && form->isVisible())
                form->ButtonCancel->click();
    });
    timer.start();
    trigger("VspNDFL");
    EXPECT_EQ(shownCount(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// With nobody marked the report is still handed to the preview once, with its totals line.
TEST_F(VspNDFLRun, EmptyListPrintsAnEmptyReport) {
    markOnly({});
    trigger("ItemVspNalogi");
    ASSERT_EQ(shownCount(), 1);
    EXPECT_TRUE(texts().contains(QStringLiteral("ИТОГО:")));
}

// Income rows only up to April, gone in May: the months run to May, the month of leaving,
// so the tax stored for May is counted.
TEST_F(VspNDFLRun, PersonWhoLeftInMayIsReportedUpToMay) {
    ProgIni->writeBool("Main", "bAutoNDFL", false);
    markOnly({QStringLiteral("ИВАНОВ")});
    for (cards().first(); !cards().eof(); cards().skip())
        if (cards().asString(u"SURNAME").trimmed() == QStringLiteral("ИВАНОВ")) {
            cards().edit();
            cards().setDate(u"DATA_OUT", QDate(2004, 5, 20));
            cards().post();
        }
    // Tells whether the current row is this person's. The field is trimmed because character
    // fields are padded with blanks.
    const auto own = [](const xbase::Table& t) {
        return t.asString(u"SURNAME").trimmed() == QStringLiteral("ИВАНОВ");
    };
    for (TableComponent* c : {&spis->ApTDoxod, &spis->ApTMes})
        if (!c->active())
            c->open();
    xbase::Table& doxod = spis->ApTDoxod.table();
    // After a deletion the scan starts again from the first row. Going on would lose one: with row
    // 7 deleted the cursor stands on row 8, and skip would move to 9 with 8 unchecked. The outer
    // loop ends after a pass that deletes nothing.
    for (bool again = true; again;) {  // a deleted row moves the cursor on
        again = false;
        for (doxod.first(); !doxod.eof(); doxod.skip())
            if (own(doxod) && doxod.asInteger(u"MES") >= 5) {
                doxod.deleteRecord();
                again = true;
                break;
            }
    }
    // The expected sums are taken from the table itself, so they follow the sample data. Rows with
    // a month outside 1 to 5 count in neither sum.
    Money upToMay, upToApril;
    xbase::Table& mes = spis->ApTMes.table();
    for (mes.first(); !mes.eof(); mes.skip()) {
        const int month = mes.asInteger(u"MES");
        if (!own(mes) || month < 1 || month > 5)
            continue;
        upToMay += mes.asMoney(u"DOX_MES_IS");
        if (month <= 4)
            upToApril += mes.asMoney(u"DOX_MES_IS");
    }
    // If no tax were stored for May, both sums would be the same text and the last two
    // expectations could not both hold.
    ASSERT_NE(upToMay, upToApril);
    // Confirms that no income row from May on is left. Otherwise such a row, and not the date of
    // leaving, could be what carries the report to May.
    int left = 0;
    for (doxod.first(); !doxod.eof(); doxod.skip())
        left += own(doxod) && doxod.asInteger(u"MES") >= 5;
    ASSERT_EQ(left, 0);
    cards().first();
    trigger("ItemVspNalogi");
    ASSERT_EQ(shownCount(), 1);
    // The sum is looked up as a complete cell text with two decimals.
    EXPECT_TRUE(texts().contains(upToMay.toString(2))) << texts().join('|').toStdString();
    EXPECT_FALSE(texts().contains(upToApril.toString(2)));
}
