// The templates of the pay-statement program prepared over data sets of our own: the texts of
// the unified forms, the formats of the amounts, the numbering of the cash orders, the last
// row of a statement kept with its summary and a payslip never split over two pages.
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "platform/report/ValueFormat.h"
#include "statements/ScaledRtfExport.h"
#include "statements/TDModVed.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace melta {
namespace {

// Cards as a data set: count rows, each with its number in TAB_N.
struct Cards {
    // The handler captures this, so a Cards must stay where it was built; Prepared builds it in
    // place as a member. recNo() counts from zero, hence the + 1: the first row answers "1".
    explicit Cards(int count) : list(count) {
        list.onValue = [this](const QString& field) -> QVariant {
            if (field.compare(QLatin1String("TAB_N"), Qt::CaseInsensitive) == 0) {
                return QString::number(list.recNo() + 1);
            }
            return QStringLiteral("ТЕСТ");
        };
    }
    report::UserDataSet list;
};

// One template loaded and fed with filler, ready for run(). The report takes the address of vars,
// so vars has to stay declared before it. A test may still change variables, the record count and
// band bindings between construction and run().
struct Prepared {
    report::Variables vars;
    report::Report report{&vars};
    report::UserDataSet firma{1};
    Cards cards;
    explicit Prepared(const QString& name, int count) : cards(count) {
        QString error;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is recorded and construction goes on.
        EXPECT_TRUE(LoadStatementTemplate(report.tmpl(), name, &error)) << error.toStdString();
        firma.onValue = [](const QString&) -> QVariant { return QStringLiteral("ООО \"ТЕСТ\""); };
        report.addDataSet(QStringLiteral("ApTFirma"), &firma);
        report.addDataSet(QStringLiteral("ApTSpis"), &cards.list);
        for (const char* n : {"DateStart", "DateFin", "FioDir", "FioBux", "FamIO", "NamePasp",
                              "SumPropis", "VidNY", "NameOnVid"}) {
            vars.set(QString::fromLatin1(n), QStringLiteral("x"));
        }
        // Every row reads the same 1234.5, so a total is that times the number of rows: two rows
        // give 2469.
        for (const char* n : {"Nach", "NDFL", "Yder", "InHand"}) {
            vars.set(QString::fromLatin1(n), 1234.5);
        }
        // A date passed as a day number; the tests below expect it printed as 01.03.2004.
        vars.set(QStringLiteral("DateSost"), 38047);
        vars.set(QStringLiteral("RecCount"), count);
    }
    // A failed ASSERT leaves only run(), not the test that called it, so the checks after it still
    // execute.
    void run() {
        QString error;
        ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    }
    // The pages holding an object of that name.
    QList<int> pagesOf(const QString& name) const {
        // One entry per object found, repeated pages included. The size is therefore the number of
        // objects, and the entries can be compared row by row.
        QList<int> pages;
        for (const report::ObjectRef& ref : report.prepared().findAll(name)) {
            pages << ref.page;
        }
        return pages;
    }
    // The page index counts from zero and must exist, since at() does not accept one out of range.
    QStringList texts(int page) const {
        QStringList t;
        for (const report::ReportObject& o : report.prepared().pages.at(page).objects) {
            t << o.text;
        }
        return t;
    }
};

// Trying every count from 1 to 70 puts the page end at different distances from the last row,
// including the case where the summary alone would pass to a new page.
TEST(StatementTemplates, EachStatementKeepsItsLastRowWithTheSummary) {
    for (const char* name : {"frRepRPV", "frRepRV", "frRepPV"}) {
        bool moved = false;
        for (int count = 1; count <= 70; ++count) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(count));
            Prepared p(QString::fromLatin1(name), count);
            p.cards.list.setRecordCount(count);
            // Ties the third band to the cards, so that LineNo comes out once per card. It has to
            // be done before run(), which lays the bands out.
            p.report.tmpl().pages[0].bands[2].dataSet = QStringLiteral("ApTSpis");
            p.run();
            const QList<int> rows = p.pagesOf(QStringLiteral("LineNo"));
            // Must stop the test on a mismatch: last() and at(count - 2) below rely on this size.
            ASSERT_EQ(rows.size(), count);
            const QList<int> summary = p.pagesOf(QStringLiteral("SumInHand"));
            ASSERT_EQ(summary.size(), 1);
            EXPECT_EQ(rows.last(), summary.first());
            // A row moved: the page before holds fewer rows than a page can.
            if (count > 1 && rows.last() != rows.at(count - 2)) {
                moved = true;
            }
        }
        // Guards against an empty proof. If all 70 counts fitted on one page, the page comparison
        // above would hold without the rule ever being used.
        EXPECT_TRUE(moved) << name;
    }
}

// Two cards of 1234.5 each must show the row amount 1 234,50 and the total 2 469,00. contains()
// compares whole texts, so each expected string has to be the full text of one object on the first
// page.
TEST(StatementTemplates, StatementTextsAndAmounts) {
    struct Case {
        const char* name;
        const char* form;
        const char* okud;
        const char* title;
    };
    const Case cases[] = {
        {"frRepRPV", "Унифицированная форма Т-49", "0301009", "РАСЧЕТНО-ПЛАТЕЖНАЯ ВЕДОМОСТЬ"},
        {"frRepRV", "Унифицированная форма Т-51", "0301010", "РАСЧЕТНАЯ ВЕДОМОСТЬ"},
        {"frRepPV", "Унифицированная форма Т-53", "0301011", "ПЛАТЕЖНАЯ ВЕДОМОСТЬ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepared p(QString::fromLatin1(c.name), 2);
        p.cards.list.setRecordCount(2);
        p.report.tmpl().pages[0].bands[2].dataSet = QStringLiteral("ApTSpis");
        p.run();
        const QStringList t = p.texts(0);
        for (const char* text : {c.form, c.okud, c.title, "Итого по ведомости", "01.03.2004",
                                 "ООО \"ТЕСТ\"", "1 234,50", "2 469,00"}) {
            EXPECT_TRUE(t.contains(QString::fromUtf8(text))) << text;
        }
    }
}

TEST(StatementTemplates, CashOrdersAreNumberedFromTheStartNumber) {
    Prepared p(QStringLiteral("frRepKassOrd"), 3);
    p.cards.list.setRecordCount(3);
    p.report.tmpl().pages[0].bands[0].dataSet = QStringLiteral("ApTSpis");
    // The variable holds the number before the first order. With 14 set, the three orders print
    // 15, 16 and 17.
    p.vars.set(QStringLiteral("NomDok"), 15 - 1);
    p.run();
    QStringList numbers;
    for (const report::ObjectRef& ref : p.report.prepared().findAll(QStringLiteral("NomDok"))) {
        numbers << p.report.prepared().object(ref)->text;
    }
    EXPECT_EQ(numbers, (QStringList{"15", "16", "17"}));
    const QStringList t = p.texts(0);
    // The order prints its amount without a group blank, 1234,50, unlike the statements. The last
    // text is one object holding a line feed.
    for (const char* text : {"РАСХОДНЫЙ КАССОВЫЙ ОРДЕР", "Унифицированная форма № КО-2", "0310002",
                             "1234,50", "01.03.2004", "корреспондирующий\nсчет, суббсчет"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(text))) << text;
    }
}

// From 1 to 40 payslips are laid out so that the page end falls at different places within a
// payslip.
TEST(StatementTemplates, APayslipOfUpToThreeRowsIsNeverSplit) {
    for (int persons = 1; persons <= 40; ++persons) {
        SCOPED_TRACE(persons);
        report::Variables vars;
        report::Report r(&vars);
        QString error;
        ASSERT_TRUE(LoadStatementTemplate(r.tmpl(), QStringLiteral("frRepKvitok"), &error));
        report::UserDataSet cards(persons);
        report::UserDataSet rows;
        // No record count is given here; the end is reported once recNo() reaches 3, so records 0,
        // 1 and 2 make three rows for each person.
        rows.onCheckEof = [&rows] { return rows.recNo() >= 3; };
        // One record that answers "X" to any field. The same object is registered under two names
        // below.
        report::UserDataSet fields(1);
        fields.onValue = [](const QString&) -> QVariant { return QStringLiteral("X"); };
        r.addDataSet(QStringLiteral("frDBDataSet4"), &cards);
        r.addDataSet(QStringLiteral("frUserDatasetKvitNY"), &rows);
        r.addDataSet(QStringLiteral("ApTSpis"), &fields);
        r.addDataSet(QStringLiteral("ApTFirma"), &fields);
        for (const char* n : {"mesc", "KodNach", "NameNach", "SumNach", "KodYder", "NameYder",
                              "SumYder", "FamIO"}) {
            vars.set(QString::fromLatin1(n), QString());
        }
        for (const char* n :
             {"nachisl", "doxod_m", "ndfl_m", "yder", "vedomost", "vichet", "ndfl_g", "doxod",
              "skid", "obldox", "pensiya", "pfrstr", "pfrnak", "socnalog"}) {
            vars.set(QString::fromLatin1(n), -12.5);
        }
        ASSERT_TRUE(r.prepare(&error)) << error.toStdString();
        // Pages of an object from the head and from the foot of each payslip, in the same order. A
        // second payslip split after page 0 would give heads 0, 0 and feet 0, 1.
        QList<int> heads, feet;
        for (const report::ObjectRef& ref : r.prepared().findAll(QStringLiteral("PersonL"))) {
            heads << ref.page;
        }
        for (const report::ObjectRef& ref : r.prepared().findAll(QStringLiteral("VedomostL"))) {
            feet << ref.page;
        }
        // Two empty lists would also be equal, so the count is settled first.
        ASSERT_EQ(heads.size(), persons);
        EXPECT_EQ(heads, feet);
        EXPECT_EQ(r.prepared().object(r.prepared().find(QStringLiteral("VedomostR")))->text,
                  "-12.50");
    }
}

// In the format, the two characters after the bar are the decimal separator and the group
// separator, here a comma and a blank. 333.3333 has no thousands and so gets no blank.
TEST(StatementTemplates, CertificateAmountsPrintWithTwoDecimalsAndGroups) {
    EXPECT_EQ(report::formatNumber(333.3333, QStringLiteral("#,##0.00|, ")), "333,33");
    EXPECT_EQ(report::formatNumber(1428.5714, QStringLiteral("#,##0.00|, ")), "1 428,57");
}

TEST(StatementTemplates, RtfOfThePreviewIsStretchedAcross) {
    report::PreparedReport r;
    report::PreparedPage page;
    page.size = QSizeF(800, 1000);
    report::ReportObject memo;
    memo.kind = report::ObjectKind::Memo;
    memo.name = QStringLiteral("Cell");
    memo.text = QStringLiteral("Итого");
    memo.rect = QRectF(100, 50, 200, 20);
    page.objects << memo;
    r.pages << page;

    // Only the horizontal measures are multiplied: left 100 becomes 130, width 200 becomes 260 and
    // page width 800 becomes 1040, while top and heights stay.
    const report::PreparedReport wide = ScaledRtfExport::stretched(r, 1.3);
    EXPECT_DOUBLE_EQ(wide.pages[0].size.width(), 1040);
    EXPECT_DOUBLE_EQ(wide.pages[0].size.height(), 1000);
    EXPECT_EQ(wide.pages[0].objects[0].rect, QRectF(130, 50, 260, 20));
    EXPECT_EQ(r.pages[0].objects[0].rect, QRectF(100, 50, 200, 20));  // the shown report stays

    QTemporaryDir dir;
    ScaledRtfExport rtf(1.3);
    QString error;
    const QString path = dir.filePath(QStringLiteral("ved.rtf"));
    ASSERT_TRUE(rtf.exportReport(r, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // RTF measures in twips, 15 to a unit here: 1040 * 15 = 15600 and 130 * 15 = 1950. The
    // exporter gets the unstretched report and stretches it itself; stretching twice would give a
    // page width of 20280.
    EXPECT_TRUE(text.contains("\\pgwsxn15600")) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains("\\posx1950")) << text.left(600).toStdString();
}

}  // namespace
}  // namespace melta
