// The ESN advance-payment form and declaration as printed: the rows of the disabled persons'
// sections stand below their column titles.
#include "PageChecks.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "platform/report/Variables.h"
#include "reports/frame/ListInval.h"
#include "reports/frame/ReportAvEsn.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

struct Case {
    bool declaration;
    int inval;  // first of the two pages of the disabled persons
};
const Case kCases[] = {{false, 12}, {true, 10}};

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
        report::Variables vars;
        report::Report report(&vars);
        QString error;
        ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error)) << error.toStdString();
        for (int page = 0; page < report.tmpl().pages.size(); ++page) {
            report.tmpl().setPageVisible(page, page == c.inval || page == c.inval + 1);
        }
        InvalDataSet inval(list, vars);
        inval.setRecordCount(static_cast<int>(list.size()));
        report.addDataSet(QStringLiteral("frUserDsetInval"), &inval);
        report::UserDataSet firma(1);
        firma.onValue = [](const QString&) { return QVariant(QString()); };
        report.addDataSet(QStringLiteral("ApTable1"), &firma);
        ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
        ASSERT_EQ(report.prepared().pageCount(), 2);
        for (const report::PreparedPage& page : report.prepared().pages) {
            EXPECT_EQ(test::OverlappingCells(page).join(u'\n').toStdString(), "") << c.declaration;
            EXPECT_EQ(test::CutNumbers(page).join(u'\n').toStdString(), "") << c.declaration;
        }
    }
}
