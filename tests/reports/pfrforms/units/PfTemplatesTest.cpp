// The PFR templates: every variable the builders set has its memo, and a prepared page shows
// the figures.
#include "core/MesESN.h"
#include "platform/report/Band.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportObject.h"
#include "platform/report/Template.h"
#include "platform/report/UserDataSet.h"
#include "reports/fss/Fss4Figures.h"
#include "reports/fss/ReportFss4.h"
#include "reports/pfr/PfAvFigures.h"
#include "reports/pfr/ReportAvPf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

using namespace melta;

namespace {

// The record of a single period month: base and the two parts.
class OnePerson : public PfPersonSource {
public:
    // The period fields grow by one month's amount per turn, while the month fields are set once,
    // whatever the range. Months 1 to 6 give a base of 6 × 12345 = 74070, the figure that the
    // prepared form is checked for. A range with last before first leaves the period fields at
    // zero.
    TRecOneMesESN allMes(int last, int first) override {
        TRecOneMesESN r{};
        for (int m = first; m <= last; ++m) {
            r[EsnRec::PeriodPfrBase] += Money::fromInt(12345);
            // The parts are 14 and 6 percent of the base in whole roubles: 1728.30 becomes 1728
            // and 740.70 becomes 741.
            r[EsnRec::PeriodPfrInsurance] += Money::fromInt(1728);
            r[EsnRec::PeriodPfrFunded] += Money::fromInt(741);
        }
        r[EsnRec::MonthPfrBase] = Money::fromInt(12345);
        r[EsnRec::MonthPfrInsurance] = Money::fromInt(1728);
        r[EsnRec::MonthPfrFunded] = Money::fromInt(741);
        return r;
    }
    // Marks one person in each month from first to December. The entries of earlier months and the
    // rest of the caller's record are left as they were.
    void chisl(int first, TRecOneMesESN& r) override {
        for (int m = first; m <= 12; ++m) {
            r[EsnRec::HeadcountBefore + m] = Money::fromInt(1);
        }
    }
};

// Takes one person through the whole calculation in the order it needs: add, finish for the month,
// then write. Returns the variables that result, so a test can use their names as well as their
// values.
QMap<QString, QString> figures(PfVariant variant, bool declaration) {
    PfBracketTable brackets;
    PfAvFigures sums(variant, 6, true, brackets);
    OnePerson p;
    sums.addPerson(p, 2, 1, 12);
    sums.finish(6);
    QMap<QString, QString> vars;
    const VariableSink sink = [&vars](const QString& n, const QString& v) {
        // Lower-case keys make names that differ only in case one entry, and match the lower-case
        // names that objectNames returns.
        vars.insert(n.toLower(), v);
    };
    sums.writeVariables(sink);
    // The digit cells are asked for only for the declaration; they land in the same map, so their
    // names are looked for in its template as well.
    if (declaration) {
        sums.writeDigits(sink, 0);
    }
    return vars;
}

// Gathers names over all pages and bands. A name used twice counts once, so the set tells that a
// memo exists, not how often.
QSet<QString> objectNames(const report::Template& t) {
    QSet<QString> names;
    for (const report::TemplatePage& page : t.pages) {
        for (const report::Band& band : page.bands) {
            for (const report::ReportObject& object : band.objects) {
                names.insert(object.name.toLower());
            }
        }
    }
    return names;
}

}  // namespace

TEST(PfTemplates, EveryVariableHasItsMemo) {
    struct Case {
        PfForm form;
        PfVariant variant;
        bool declaration;
        // Names that do not come from PfAvFigures and so are missing from figures(). They are kept
        // by hand: a variable added to the header or the page count has to be added here to be
        // checked.
        QStringList extra;
    };
    const QStringList header = {"DateSign", "OGRN",    "INNr",    "TelRuk",   "FioRuk",
                                "FioBuh",   "INNb",    "TelBuh",  "god",      "mesc",
                                "VidDok",   "NomKorr", "OtchPer", "NomKvart", "Memo1372",
                                "Memo1373", "Memo1376"};
    const Case cases[] = {
        {PfForm::AvPf, PfVariant::Full, false,
         header + QStringList{"TipOrg1", "TipOrg2", "TipOrg4"}},
        {PfForm::DeclPf, PfVariant::Full, true,
         header + QStringList{"OGRNIP", "TipFirm", "TipOrg1"}},
        {PfForm::AvPfN, PfVariant::Simple, false, {"god", "mesc"}},
    };
    for (const Case& c : cases) {
        PfAvForm form(c.form);
        report::Template t;
        QString error;
        // A template that fails to load ends the whole test, so the forms after it are not looked
        // at. A missing memo below only records a failure, and one run lists all of them.
        ASSERT_TRUE(form.loadTemplate(t, &error)) << error.toStdString();
        const QSet<QString> names = objectNames(t);
        QStringList wanted = figures(c.variant, c.declaration).keys() + c.extra;
        // The keys from figures() are already in lower case but the extra names are not, hence the
        // conversion at the lookup.
        for (const QString& name : wanted) {
            EXPECT_TRUE(names.contains(name.toLower()))
                << form.templateName().toStdString() << ": " << name.toStdString();
        }
    }
}

TEST(PfTemplates, PreparedFormShowsTheFigures) {
    PfAvForm form(PfForm::AvPf);
    report::Report report;
    QString error;
    ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error));
    QMap<QString, QString> vars = figures(PfVariant::Full, false);
    const std::pair<const char*, const char*> header[] = {{"DateSign", "15072005"},
                                                          {"OGRN", "1027700000017"},
                                                          {"INNr", "771234567890"},
                                                          {"TelRuk", "123-45-67"},
                                                          {"FioRuk", "Иванов Иван Иванович"},
                                                          {"FioBuh", "Петрова А. В."},
                                                          {"INNb", ""},
                                                          {"TelBuh", "765-43-21"},
                                                          {"god", "5"},
                                                          {"mesc", "6 месяцев"},
                                                          {"VidDok", "1"},
                                                          {"NomKorr", ""},
                                                          {"OtchPer", "6"},
                                                          {"NomKvart", "2"},
                                                          {"TipOrg1", "X"},
                                                          {"TipOrg2", ""},
                                                          {"TipOrg4", ""}};
    for (const auto& [name, value] : header) {
        // Names are plain Latin, but the values hold Cyrillic text and have to be read as UTF-8.
        vars.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    }
    // The variables have to be in place before prepare, which turns the template into pages with
    // their values.
    for (auto it = vars.begin(); it != vars.end(); ++it) {
        report.variables().set(it.key(), it.value());
    }
    // One record whose fields all read as empty text, standing in for the organisation's table.
    // The report is given its address, so it has to stay alive through prepare.
    report::UserDataSet firma(1);
    firma.onValue = [](const QString&) { return QVariant(QString()); };
    report.addDataSet(QStringLiteral("ApTable1"), &firma);
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    // Fatal on a mismatch, since the page numbers used further down, up to 5, rely on it.
    ASSERT_EQ(report.pageCount(), 7);
    const report::ReportObject* a1 =
        report.prepared().object(report.prepared().find(QStringLiteral("c1")));
    ASSERT_NE(a1, nullptr);
    // Six months of 12345, the period that figures() calculates.
    EXPECT_EQ(a1->text, QStringLiteral("74070"));
    // The images are left in a folder under the working directory; only the success of saving is
    // checked, not what they show.
    const QString dir = QDir::currentPath() + QStringLiteral("/pfr_pages");
    QDir().mkpath(dir);
    for (int i : {0, 3, 4, 5}) {
        const QImage image = report::PageRenderer::toImage(report.prepared().pages[i], 72);
        EXPECT_TRUE(image.save(dir + QStringLiteral("/frAV_PF_%1.png").arg(i)));
    }
}

TEST(PfTemplates, FssReportPreparesFromItsFigures) {
    report::Report report;
    QString error;
    ASSERT_TRUE(LoadFss4Template(report.tmpl(), &error)) << error.toStdString();
    const VariableSink sink = [&report](const QString& n, const QString& v) {
        report.variables().set(n, v);
    };
    // Comes before finish and setCells so that the values these two send through the same sink are
    // the ones that remain.
    Fss4Figures::clearVariables(sink);
    // No person is added, so the report is prepared from empty sums and still has to give its
    // seven pages.
    Fss4Figures sums(6, false, 2);
    sums.finish(sink);
    sums.setCells(sink);
    for (const char* name : {"Year", "OGRN", "FIOruk", "FIObuh", "DateSost", "Mes1", "Mes2", "Mes3",
                             "RegNomFSS", "Ras310", "Ras410"}) {
        sink(QString::fromLatin1(name), QStringLiteral("x"));
    }
    // Gives Ras31 to Ras39 and Ras41 to Ras49; the tenth of each, Ras310 and Ras410, is in the
    // list above.
    for (int n = 1; n <= 9; ++n) {
        sink(QStringLiteral("Ras3%1").arg(n), QString());
        sink(QStringLiteral("Ras4%1").arg(n), QString());
    }
    report::UserDataSet firma(1);
    firma.onValue = [](const QString&) { return QVariant(QString()); };
    report.addDataSet(QStringLiteral("ApTable1"), &firma);
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    EXPECT_EQ(report.pageCount(), 7);
    const QString dir = QDir::currentPath() + QStringLiteral("/pfr_pages");
    QDir().mkpath(dir);
    for (int i = 0; i < report.pageCount(); ++i) {
        report::PageRenderer::toImage(report.prepared().pages[i], 72)
            .save(dir + QStringLiteral("/frRepFSS_%1.png").arg(i));
    }
}
