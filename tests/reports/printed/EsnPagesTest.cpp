// The ESN advance-payment form and declaration as printed: the rows of the disabled persons'
// sections stand below their column titles, and every highlighted cell has the name under
// which what the user types is kept.
#include "PageChecks.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "platform/report/Variables.h"
#include "reports/esn/ListInval.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/common/FrameFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

struct Case {
    bool declaration;
    int inval;  // first of the two pages of the disabled persons
};
// Pages count from zero, and the second of the two follows directly: 12 and 13 in the advance
// form, 10 and 11 in the declaration.
const Case kCases[] = {{false, 12}, {true, 10}};

// The amounts agree with one another: three months of 96000 make the quarter's 288000, and twelve
// make the year's 1152000.
TRecInval person(const char* fio) {
    TRecInval r;
    r.Fio = QString::fromUtf8(fio);
    r.NomSprav = QStringLiteral("123456");
    r.DateSprav = QDate(2003, 2, 3);
    r.GroupInv = 2;
    r.DateInv = QStringLiteral("с 03.02.2003 по 03.02.2005");
    r.DoxGod = 1152000;
    r.DoxKvart = 288000;
    r.DoxMes1 = r.DoxMes2 = r.DoxMes3 = 96000;
    return r;
}

}  // namespace

TEST(EsnPages, DisabledPersonsStandBelowTheirColumnTitles) {
    const QList<TRecInval> list = {person("ИВАНОВ ИВАН ИВАНОВИЧ"), person("ПЕТРОВА МАРИЯ")};
    for (const Case& c : kCases) {
        AvEsnForm form(c.declaration);
        // Declared before the report, which keeps its address, and so destroyed after it. The data
        // set below works on the same object.
        report::Variables vars;
        report::Report report(&vars);
        QString error;
        ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error)) << error.toStdString();
        // Hides everything but the two pages in question, so that the rest of the form needs no
        // figures and prepare gives exactly the two pages asserted below.
        for (int page = 0; page < report.tmpl().pages.size(); ++page) {
            report.tmpl().setPageVisible(page, page == c.inval || page == c.inval + 1);
        }
        InvalDataSet inval(list, vars);
        // The number of rows is set separately from the list and has to agree with it.
        inval.setRecordCount(static_cast<int>(list.size()));
        report.addDataSet(QStringLiteral("frUserDsetInval"), &inval);
        report::UserDataSet firma(1);
        firma.onValue = [](const QString&) { return QVariant(QString()); };
        report.addDataSet(QStringLiteral("ApTable1"), &firma);
        ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
        ASSERT_EQ(report.prepared().pageCount(), 2);
        for (const report::PreparedPage& page : report.prepared().pages) {
            // The faults are joined into one string and compared with an empty one, so a failure
            // prints each offending memo.
            EXPECT_EQ(test::OverlappingCells(page).join(u'\n').toStdString(), "") << c.declaration;
            EXPECT_EQ(test::CutNumbers(page).join(u'\n').toStdString(), "") << c.declaration;
        }
    }
}

// Looks at the template as loaded: names belong to its memos, so neither data nor prepare is
// needed.
TEST(EsnPages, EveryHighlightedCellHasItsName) {
    for (const Case& c : kCases) {
        AvEsnForm form(c.declaration);
        report::Template tmpl;
        QString error;
        ASSERT_TRUE(form.loadTemplate(tmpl, &error)) << error.toStdString();
        EXPECT_EQ(test::UnnamedHighlightedCells(tmpl).join(u'\n').toStdString(), "")
            << c.declaration;
    }
}

// What the user types into the head's and the accountant's cells is printed on the rebuild.
TEST(EsnPages, TypedPersonalCellsAreApplied) {
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("AV_ALL.dbf"));
    // Each row is a name and the typed text, here one for the head and one for the accountant.
    test::CreateValueTable(table, {{QStringLiteral("FioRuk"), QStringLiteral("СИДОРОВ П. П.")},
                                   {QStringLiteral("TelBuh"), QStringLiteral("2001234")}});
    for (const Case& c : kCases) {
        AvEsnForm form(c.declaration);
        report::Variables vars;
        report::Report report(&vars);
        QString error;
        ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error)) << error.toStdString();
        // The two values are looked for in different places: FioRuk among the variables, TelBuh as
        // the text of the memo of that name in the template.
        ApplyTypedValues(table, report.tmpl(), vars);
        EXPECT_EQ(vars.text(QStringLiteral("FioRuk")), QStringLiteral("СИДОРОВ П. П."));
        const report::ReportObject* cell = report.tmpl().findObject(QStringLiteral("TelBuh"));
        // Fatal, because the pointer is used on the next line.
        ASSERT_NE(cell, nullptr) << c.declaration;
        EXPECT_EQ(cell->text, QStringLiteral("2001234"));
    }
}
