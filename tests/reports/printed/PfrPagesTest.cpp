// The PFR advance-payment form and declaration as printed, over an organisation whose
// amounts run to seven and eight digits: no number is cut, no cell lies over another, and
// each title page shows the organisation's INN, KPP and name.
#include "PageChecks.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "reports/pfr/PfAvFigures.h"
#include "reports/pfr/ReportAvPf.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// A person paid `monthly` roubles a month with 20 % and 6 % of it as the two parts.
class PaidPerson : public PfPersonSource {
public:
    explicit PaidPerson(double monthly) : monthly_(monthly) {}
    // Entries 15, 22 and 23 add up over the months asked for, while 2, 9 and 10 hold a single
    // month's amounts whatever the range.
    TRecOneMesESN allMes(int last, int first) override {
        TRecOneMesESN r{};
        for (int m = first; m <= last; ++m) {
            r[15] += Money::fromDouble(monthly_);
            r[22] += Money::fromDouble(monthly_ * 0.2);
            r[23] += Money::fromDouble(monthly_ * 0.06);
        }
        r[2] = Money::fromDouble(monthly_);
        r[9] = Money::fromDouble(monthly_ * 0.2);
        r[10] = Money::fromDouble(monthly_ * 0.06);
        return r;
    }
    void chisl(int first, TRecOneMesESN& r) override {
        for (int m = first; m <= 12; ++m) {
            // January falls on entry 68 and December on 79; months before first are not touched.
            r[67 + m] = Money::fromInt(1);
        }
    }

private:
    double monthly_;
};

// Five persons of each age group in each bracket, over the year: bracket sums of
// 1 152 000 and more, group totals of 5 594 000 and more, totals of eight digits.
void fill(PfAvFigures& sums) {
    // One group is paid (8000 + 19200 + 40000 + 93240) × 5 × 12 = 9 626 400 over the year, and the
    // three groups together 28 879 200, which is where the eight digits come from.
    for (int g = 0; g < 3; ++g) {
        for (double monthly : {8000.0, 19200.0, 40000.0, 93240.0}) {
            for (int i = 0; i < 5; ++i) {
                PaidPerson p(monthly);
                sums.addPerson(p, g, 1, 12);
            }
        }
    }
}

// Keeps the data set together with the report that is given its address. Pass it by reference: in
// a copied or moved one the report would still point to the old data set.
struct Built {
    report::Report report;
    report::UserDataSet firma{1};
};

// Fills the caller's object and returns nothing, since the ASSERT macros can only be used in a
// function returning void.
void build(Built& b, PfForm which) {
    PfAvForm form(which);
    QString error;
    ASSERT_TRUE(form.loadTemplate(b.report.tmpl(), &error)) << error.toStdString();
    PfBracketTable brackets;
    PfAvFigures sums(PfVariant::Full, 12, true, brackets);
    fill(sums);
    sums.finish(12);
    report::Report& r = b.report;
    const VariableSink sink = [&r](const QString& n, const QString& v) { r.variables().set(n, v); };
    sums.writeVariables(sink);
    sums.writeDigits(sink, 0);
    for (const char* name :
         {"DateSign", "OGRN",    "OGRNIP",  "TipFirm", "INNr",   "TelRuk",  "FioRuk",  "FioBuh",
          "INNb",     "TelBuh",  "god",     "mesc",    "VidDok", "NomKorr", "OtchPer", "NomKvart",
          "TipOrg1",  "TipOrg2", "TipOrg4", "Page1",   "Page2",  "Page3"}) {
        // Only names that are still unset get an empty text, so a value written by the figures
        // above is not wiped.
        if (!r.variables().isSet(QString::fromLatin1(name))) {
            sink(QString::fromLatin1(name), QString());
        }
    }
    // Supplies the three particulars that the title page is checked for; the other fields are
    // empty. The names are compared without regard to case.
    b.firma.onValue = [](const QString& field) -> QVariant {
        const QString f = field.toUpper();
        if (f == QLatin1String("INN")) {
            return QStringLiteral("7701000017");
        }
        if (f == QLatin1String("KOD_PRICH")) {
            return QStringLiteral("770101001");
        }
        if (f == QLatin1String("NAME")) {
            return QStringLiteral("ООО \"МЕЛТА-ДЕМО\"");
        }
        return QString();
    };
    r.addDataSet(QStringLiteral("ApTable1"), &b.firma);
    ASSERT_TRUE(r.prepare(&error)) << error.toStdString();
}

QStringList texts(const report::PreparedPage& page) {
    QStringList all;
    for (const report::ReportObject& o : page.objects) {
        all << o.text;
    }
    return all;
}

}  // namespace

TEST(PfrPages, SevenDigitAmountsStandWholeAndCellsDoNotOverlap) {
    for (PfForm which : {PfForm::AvPf, PfForm::DeclPf}) {
        // Built anew for each form, so no variable or page of the first one reaches the second.
        Built b;
        build(b, which);
        const report::PreparedReport& p = b.report.prepared();
        ASSERT_GT(p.pageCount(), 3);
        // Confirms that the data is as wide as intended before the cells are measured: eight
        // characters, so the number is written without separators.
        EXPECT_EQ(p.value(QStringLiteral("sbase9")).size(), 8);
        for (int i = 0; i < p.pageCount(); ++i) {
            EXPECT_EQ(test::CutNumbers(p.pages[i]).join(u'\n').toStdString(), "")
                << int(which) << " page " << i;
            EXPECT_EQ(test::OverlappingCells(p.pages[i]).join(u'\n').toStdString(), "")
                << int(which) << " page " << i;
        }
    }
}

TEST(PfrPages, TitlePageShowsTheOrganisation) {
    for (PfForm which : {PfForm::AvPf, PfForm::DeclPf}) {
        Built b;
        build(b, which);
        const QStringList title = texts(b.report.prepared().pages[0]);
        // The whole text of a memo has to equal the wanted one; a name merged into a longer line
        // would not count.
        for (const char* wanted : {"7701000017", "770101001", "ООО \"МЕЛТА-ДЕМО\""}) {
            EXPECT_TRUE(title.contains(QString::fromUtf8(wanted))) << int(which) << " " << wanted;
        }
    }
}
