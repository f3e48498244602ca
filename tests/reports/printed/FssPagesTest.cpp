// The FSS-4 report as printed: the insurer's particulars on the title page, the year's digit
// inside "за 200_ год" and not beside the quarter's months, no cut number, no overlap.
#include "PageChecks.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "reports/fss/Fss4Figures.h"
#include "reports/fss/ReportFss4.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Compares the whole text, so "4" does not match "14". With several equal memos the first in the
// page's order is returned, and nullptr when there is none. The pointer leads into the page and is
// valid only as long as the page is.
const report::ReportObject* memoWithText(const report::PreparedPage& page, const QString& text) {
    for (const report::ReportObject& o : page.objects) {
        if (o.text == text) {
            return &o;
        }
    }
    return nullptr;
}

}  // namespace

TEST(FssPages, TitleShowsTheInsurerAndTheYearInItsPlace) {
    report::Report report;
    QString error;
    ASSERT_TRUE(LoadFss4Template(report.tmpl(), &error)) << error.toStdString();
    const VariableSink sink = [&report](const QString& n, const QString& v) {
        report.variables().set(n, v);
    };
    Fss4Figures::clearVariables(sink);
    // Nine months, which fits the July to September names given to the quarter below.
    Fss4Figures sums(9, false, 2);
    sums.finish(sink);
    sums.setCells(sink);
    // The year is a single digit because the template itself prints "за 200" in front of it.
    const std::pair<const char*, const char*> header[] = {{"Year", "4"},
                                                          {"OGRN", "1027700000017"},
                                                          {"FIOruk", "ИВАНОВ И. И."},
                                                          {"FIObuh", ""},
                                                          {"DateSost", ""},
                                                          {"Mes1", "Июль"},
                                                          {"Mes2", "Август"},
                                                          {"Mes3", "Сентябрь"},
                                                          {"RegNomFSS", ""},
                                                          {"Ras310", ""},
                                                          {"Ras410", ""}};
    for (const auto& [name, value] : header) {
        sink(QString::fromLatin1(name), QString::fromUtf8(value));
    }
    for (int n = 1; n <= 9; ++n) {
        sink(QStringLiteral("Ras3%1").arg(n), QString());
        sink(QStringLiteral("Ras4%1").arg(n), QString());
    }
    report::UserDataSet firma(1);
    // Field names are compared in upper case, so the template may spell them either way. Fields
    // other than these three read as empty text.
    firma.onValue = [](const QString& field) -> QVariant {
        const QString f = field.toUpper();
        return f == QLatin1String("INN")         ? QStringLiteral("7701000017")
               : f == QLatin1String("KOD_PRICH") ? QStringLiteral("770101001")
               : f == QLatin1String("NAME")      ? QStringLiteral("ООО \"МЕЛТА-ДЕМО\"")
                                                 : QString();
    };
    report.addDataSet(QStringLiteral("ApTable1"), &firma);
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    const report::PreparedPage& title = report.prepared().pages[0];
    for (const char* wanted : {"7701000017", "770101001", "ООО \"МЕЛТА-ДЕМО\""}) {
        EXPECT_NE(memoWithText(title, QString::fromUtf8(wanted)), nullptr) << wanted;
    }
    // This memo has to be found by name, since its text was set to nothing; even blank it must
    // remain a cell the user can type into.
    const report::ReportObject* cell =
        report.prepared().object(report.prepared().find(QStringLiteral("RegNomFSS")));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isEditableCell());
    // "за 200" [4] "год, последний квартал:" [Июль] ...
    const report::ReportObject* before = memoWithText(title, QStringLiteral("за 200"));
    const report::ReportObject* year = memoWithText(title, QStringLiteral("4"));
    const report::ReportObject* after =
        memoWithText(title, QStringLiteral("год, последний квартал:"));
    const report::ReportObject* month = memoWithText(title, QStringLiteral("Июль"));
    // The four positions are compared only after all four memos were found; a null pointer would
    // be read otherwise.
    ASSERT_TRUE(before && year && after && month);
    // The digit may touch the caption before it, with half a unit left for rounding.
    EXPECT_LE(before->rect.right(), year->rect.left() + 0.5);
    EXPECT_LT(year->rect.right(), after->rect.left());
    // The caption's box may reach less than 8 units into the month's: with the month at 300 its
    // right edge has to lie before 308.
    EXPECT_LT(after->rect.right(), month->rect.left() + 8);
    for (const report::PreparedPage& page : report.prepared().pages) {
        EXPECT_EQ(test::OverlappingCells(page).join(u'\n').toStdString(), "");
        EXPECT_EQ(test::CutNumbers(page).join(u'\n').toStdString(), "");
    }
}
