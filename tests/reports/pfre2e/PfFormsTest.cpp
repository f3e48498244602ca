// "AVPF", "AVPFN" and "DECLPF" run by their report keys through the real library over an
// organisation of six persons of 2004, January to June; every figure below is worked out by
// hand from the incomes and the 2004 PFR scale, never by the code under test.
//
// The six persons (all other cards of the sample are NO_ESN), incomes paid each month from
// January, the regressive scale in every month, no experience rows (one period per card):
//
// | who | sex, born       | group | a month                   | left    | base of 1..6  |
// |-----|-----------------|-------|---------------------------|---------|---------------|
// | A   | man, 1950       | 0     | 10 000 + 5 000 "ВМЕН"     |         | 90 000        |
// | B   | woman, 1956     | 0     | 15 000                    |         | 90 000        |
// | C   | man, 1953       | 1     | 30 000                    |         | 180 000       |
// | D   | woman, 1957     | 1     | 8 000                     | 31 May  | 40 000        |
// | E   | man, 1967       | 2     | 110 000                   |         | 660 000       |
// | F   | woman, 1975     | 2     | 55 000                    |         | 330 000       |
//
// Contributions (insurance / funded) by the cumulative base, group 0: 14 % / 0; group 1: 12 %
// / 2 % to 100 000, then 12 000 + 6.7 % / 2 000 + 1.2 %; group 2: 8 % / 6 % to 100 000,
// 8 000 + 4.5 % / 6 000 + 3.4 % to 300 000, 17 000 + 2.25 % / 12 800 + 1.7 % to 600 000,
// 23 750 / 17 900 above. Month figure = cumulative through the month less through the month
// before:
//
// | who | period ins. / fund. | April          | May            | June           |
// |-----|---------------------|----------------|----------------|----------------|
// | A   | 12 600 / 0          | 2 100 / 0      | 2 100 / 0      | 2 100 / 0      |
// | B   | 12 600 / 0          | 2 100 / 0      | 2 100 / 0      | 2 100 / 0      |
// | C   | 17 360 / 2 960      | 2 540 / 440    | 2 010 / 360    | 2 010 / 360    |
// | D   | 4 800 / 800         | 960 / 160      | 960 / 160      | 0 / 0          |
// | E   | 23 750 / 17 900     | 2 475 / 1 870  | 2 475 / 1 870  | 1 125 / 850    |
// | F   | 17 675 / 13 310     | 2 475 / 1 870  | 2 475 / 1 870  | 1 800 / 1 360  |
//
// (C: 12 000 + 80 000 x 6.7 % = 17 360, through March 90 000 x 12 % = 10 800, April 13 340 -
// 10 800; E: through March 17 000 + 30 000 x 2.25 % = 17 675, April 17 000 + 140 000 x 2.25 %
// = 20 150; F: through March 8 000 + 65 000 x 4.5 % = 10 925, April 13 400, June 17 675.)
// A's share of the insurance part on "ВМЕН" pay: 2 100 x 5 000 / 15 000 = 700 a month.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/sys/Paths.h"
#include "platform/ui/DateEdit.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/PfrEntries.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportRun.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>

using namespace melta;
using test::ModalAnswers;
using test::RowFill;

namespace {

struct Card {
    const char* surname;  // a card of the sample, taken over
    bool man;
    QDate born;
    QDate left;  // null: works on
    int wage;
    int imputed;  // "ВМЕН" pay a month
};

const Card kCards[] = {
    {"ИВАНОВ", true, QDate(1950, 4, 10), {}, 10000, 5000},                 // A
    {"ПЕТРОВА", false, QDate(1956, 12, 31), {}, 15000, 0},                 // B
    {"СМИРНОВ", true, QDate(1953, 1, 1), {}, 30000, 0},                    // C
    {"КУЗНЕЦОВА", false, QDate(1957, 1, 1), QDate(2004, 5, 31), 8000, 0},  // D
    {"ФЕДОРОВ", true, QDate(1967, 1, 1), {}, 110000, 0},                   // E
    {"МОРОЗОВА", false, QDate(1975, 9, 15), {}, 55000, 0},                 // F
};

const Card* cardOf(const QString& unic) {
    for (const Card& c : kCards) {
        if (test::DemoPersonNamed(QString::fromUtf8(c.surname)).unic.trimmed() == unic.trimmed()) {
            return &c;
        }
    }
    return nullptr;
}

void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
    test::SetIniKey(folder, QStringLiteral("iLastMes"), QStringLiteral("6"));
    {
        ini::IniFile ini(sys::resolvePath(folder, QStringLiteral("MELTA.INI")));
        ini.writeString(QStringLiteral("Firma"), QStringLiteral("sINNRuk"),
                        QStringLiteral("770100000111"));
        ini.writeString(QStringLiteral("Firma"), QStringLiteral("sINNBuh"),
                        QStringLiteral("770100000222"));
    }
    const QString year = test::kYearFolder;
    test::EditRows(folder, year + QStringLiteral("SPIS.DBF"), [](RowFill& row) {
        const Card* c = cardOf(row.textOf("UNIC"));
        row.flag("NO_ESN", c == nullptr);
        if (c != nullptr) {
            row.flag("MAN", c->man);
            row.date("DAT_BORN", c->born);
            row.date("DATA_IN", QDate(2001, 3, 1));
            row.date("DATA_OUT", c->left);
            row.text("SKID_ESN", QString());
            row.flag("INVAL", false);
        }
        return true;
    });
    // The sample's own incomes of the six go to nobody.
    test::EditRows(folder, year + QStringLiteral("DOXOD.DBF"), [](RowFill& row) {
        if (cardOf(row.textOf("UNIC")) == nullptr) {
            return false;
        }
        row.text("SURNAME", QStringLiteral("НИКТО"));
        row.text("UNIC", QStringLiteral("NOBODY"));
        return true;
    });
    for (const Card& c : kCards) {
        const QString surname = QString::fromUtf8(c.surname);
        test::DropExperience(folder, surname);
        const int last = c.left.isValid() ? c.left.month() : 6;
        for (int m = 1; m <= last; ++m) {
            test::AppendIncome(folder, surname, QStringLiteral("2000"), c.wage, m);
            if (c.imputed > 0) {
                test::AppendIncome(folder, surname, QStringLiteral("2000"), c.imputed, m,
                                   QStringLiteral("ВМЕН"));
            }
        }
    }
}

bool firstTime(QWidget* w) {
    if (w->property("answered").toBool()) {
        return false;
    }
    w->setProperty("answered", true);
    return true;
}

struct Shown {
    QMap<QString, QString> variables;  // as the builder left them for the file writers
    QMap<QString, QString> memos;      // the same names on the prepared pages
    int pages = 0;
    int previews = 0;
    QStringList messages;
};

// Runs the key for all persons (January to June, correction 1, signed on 1 July 2004) and
// keeps the named variables as the preview shows them.
Shown runKey(const QString& key, const QStringList& names, bool regression = true) {
    StartReportProgram(test::ProgramFolder());
    InstallPfrEntries();
    Shown shown;
    ModalAnswers answers([&](QWidget* w) {
        if (!firstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            d->RadioGroupFilSpis->setItemIndex(3);
            d->SpinEditNSpr->setValue(2);
            d->DateEditSost->setDate(QDate(2004, 7, 1));
            d->CheckBoxRegr->setChecked(regression);
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            ++shown.previews;
            report::Report* r = RunReport();
            for (const QString& n : names) {
                shown.variables.insert(n, r->variables().text(n));
                shown.memos.insert(n, r->prepared().value(n));
            }
            shown.pages = r->prepared().pageCount();
            QTimer::singleShot(0, p, [p] { p->reject(); });
        } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(w)) {
            QTimer::singleShot(0, f, [f] { f->reject(); });
        }
    });
    const ReportKeyInfo* info = FindReportKey(key);
    EXPECT_NE(info, nullptr);
    if (info != nullptr) {
        RunReportEntry(*info, 0);
    }
    shown.messages = answers.messages();
    return shown;
}

struct Figure {
    Figure(const char* n, const char* v)
        : name(QString::fromUtf8(n)), value(QString::fromUtf8(v)) {}
    Figure(QString n, QString v) : name(std::move(n)), value(std::move(v)) {}
    QString name;
    QString value;
};
using Figures = std::vector<Figure>;

QStringList namesOf(const Figures& figures) {
    QStringList names;
    for (const Figure& f : figures) {
        names << f.name;
    }
    return names;
}

void expectFigures(const Shown& shown, const Figures& figures, bool onPages) {
    for (const Figure& f : figures) {
        EXPECT_EQ(shown.variables.value(f.name), f.value) << f.name.toStdString();
        if (onPages) {
            EXPECT_EQ(shown.memos.value(f.name), f.value) << f.name.toStdString() << " shown";
        }
    }
}

// Line n as a..e: a group 0 (A, B), b group 1 (C, D), c group 2 (E, F), d = a + b + c, e = d
// less A's "ВМЕН" part (base 5 000 a month, insurance 700 a month). Whole roubles.
const char* const kLines[20][5] = {
    // 0100 base of 1..6: A 90 000 + B 90 000; C 180 000 + D 40 000; E 660 000 + F 330 000;
    // e: 1 390 000 - 6 x 5 000
    {"180000", "220000", "990000", "1390000", "1360000"},
    // 0110 April..June: a 3 x 30 000; b C 90 000 + D 16 000; c 3 x 165 000; e d - 15 000
    {"90000", "106000", "495000", "691000", "676000"},
    // 0120 April: 15 000 + 15 000; 30 000 + 8 000; 110 000 + 55 000; e d - 5 000
    {"30000", "38000", "165000", "233000", "228000"},
    // 0130 May: the same, D's last month
    {"30000", "38000", "165000", "233000", "228000"},
    // 0140 June: D has left
    {"30000", "30000", "165000", "225000", "220000"},
    // 0200 = 0300 + 0400 of each column
    {"25200", "25920", "72635", "123755", "119555"},
    {"12600", "9960", "22515", "45075", "42975"},
    {"4200", "4100", "8690", "16990", "16290"},
    {"4200", "3490", "8690", "16380", "15680"},
    {"4200", "2370", "5135", "11705", "11005"},
    // 0300 insurance of 1..6: 12 600 x 2; 17 360 + 4 800; 23 750 + 17 675; e d - 6 x 700
    {"25200", "22160", "41425", "88785", "84585"},
    // 0310 the three months below summed; e d - 3 x 700
    {"12600", "8480", "12825", "33905", "31805"},
    // 0320 April: 2 100 x 2; 2 540 + 960; 2 475 + 2 475
    {"4200", "3500", "4950", "12650", "11950"},
    // 0330 May: 2 100 x 2; 2 010 + 960; 2 475 + 2 475
    {"4200", "2970", "4950", "12120", "11420"},
    // 0340 June: 2 100 x 2; 2 010 + 0; 1 125 + 1 800
    {"4200", "2010", "2925", "9135", "8435"},
    // 0400 funded of 1..6: none in group 0; 2 960 + 800; 17 900 + 13 310; A pays none
    {"", "3760", "31210", "34970", "34970"},
    // 0410: 1 160 + 320; 4 590 + 5 100
    {"", "1480", "9690", "11170", "11170"},
    // 0420 April: 440 + 160; 1 870 + 1 870
    {"", "600", "3740", "4340", "4340"},
    // 0430 May: 360 + 160; 1 870 + 1 870
    {"", "520", "3740", "4260", "4260"},
    // 0440 June: 360 + 0; 850 + 1 360
    {"", "360", "2210", "2570", "2570"},
};

Figures lineFigures(int columns, bool kopecks) {
    Figures figures;
    static const char* const names = "abcde";
    for (int n = 1; n <= 20; ++n) {
        for (int x = 0; x < columns; ++x) {
            QString value = QString::fromUtf8(kLines[n - 1][x]);
            if (kopecks && !value.isEmpty()) {
                value += QStringLiteral(".00");
            }
            figures.emplace_back(QString(QLatin1Char(names[x])) + QString::number(n), value);
        }
    }
    return figures;
}

// The interval table, shared by the full form and the declaration. A, B and D are below
// 100 001, C between 100 001 and 300 001, F between 300 001 and 600 001, E above.
const Figures kBrackets = {
    {"base521", "180000"},                          // A 90 000 + B 90 000
    {"novmen521", "150000"},                        // less A's 30 000 of "ВМЕН"
    {"sumstr521", "25200"},                         // 12 600 + 12 600
    {"sumnak521", ""},                              // group 0 pays no funded part
    {"chis521", "2"},        {"base531", "40000"},  // D
    {"novmen531", "40000"},  {"sumstr531", "4800"},  {"sumnak531", "800"},
    {"chis531", "1"},        {"base671", ""},        {"chis671", ""},
    {"sbase1", "220000"},  // 180 000 + 40 000
    {"snovmen1", "190000"},  {"sSumStr1", "30000"},  {"sSumNak1", "800"},
    {"sChis1", "3"},         {"tarifStr521", "14"},  // 25 200 / 180 000
    {"tarifStr531", "12"},                           // 4 800 / 40 000
    {"tarifNak531", "2"},                            // 800 / 40 000
    {"tarifStr671", ""},                             // no base in group 2
    {"tarifNak671", ""},     {"starifstr1", ""},     {"tarifstr522", ""},
    {"base532", "180000"},  // C whole
    {"sumstr532", "17360"},  {"sumnak532", "2960"},  {"chis532", "1"},
    {"base533", "100000"},  // C's first 100 000
    {"novmen533", "100000"}, {"sumstr533", ""},      {"chis533", "1"},
    {"base534", "80000"},  // the rest, 180 000 - 100 000, no count
    {"novmen534", "80000"},  {"chis534", ""},        {"sbase4", "80000"},
    {"base675", "330000"},  // F whole
    {"sumstr675", "17675"},  {"sumnak675", "13310"}, {"chis675", "1"},
    {"base676", "300000"},                           // F's first 300 000
    {"chis676", "1"},        {"base677", "30000"},   // 330 000 - 300 000
    {"novmen677", "30000"},  {"base678", "660000"},  // E
    {"sumstr678", "23750"},  {"sumnak678", "17900"}, {"chis678", "1"},
    {"base529", "180000"},  // every person once
    {"novmen529", "150000"}, {"base539", "220000"},  {"sumstr539", "22160"},
    {"sumnak539", "3760"},   {"chis539", "2"},       {"base679", "990000"},
    {"sumstr679", "41425"},  {"sumnak679", "31210"}, {"sbase9", "1390000"},
    {"snovmen9", "1360000"}, {"sSumStr9", "88785"},  {"sSumNak9", "34970"},
    {"sChis9", "6"},
};

// Regression right. Headcounts: five persons each month, D to May. Bases through the month
// per person, highest first: April 440 000, 220 000, 120 000, 60 000, 60 000, 32 000; May
// 550 000, 275 000, 150 000, 75 000, 75 000, 40 000; June 660 000, 330 000, 180 000, 90 000,
// 90 000, 0 (D has left).
const Figures kRegression = {
    {"kolmes1", "4"},        {"mes1", "6"},       // (5 x 4 + 4) / 4
    {"summ1", "932000"},                          // 1 390 000 - 225 000 - 233 000
    {"ChelIskl1", "2"},                           // 6 x 0.3 = 1.8
    {"SumIskl1", "660000"},                       // 440 000 + 220 000
    {"BaseVkl1", "272000"},                       // 932 000 - 660 000
    {"SredBase1", "68000"},                       // 272 000 / (6 - 2)
    {"BaseMes1", "17000"},                        // 68 000 / 4
    {"kolmes2", "5"},        {"mes2", "6"},       // (5 x 5 + 5) / 5
    {"summ2", "1165000"},                         // 1 390 000 - 225 000
    {"ChelIskl2", "2"},                           // 1.8
    {"SumIskl2", "825000"},                       // 550 000 + 275 000
    {"BaseVkl2", "340000"},                       // 1 165 000 - 825 000
    {"SredBase2", "85000"},                       // 340 000 / 4
    {"BaseMes2", "17000"},                        // 85 000 / 5
    {"kolmes3", "6"},        {"mes3", "6"},       // (5 x 6 + 5) / 6 = 5.83
    {"summ3", "1390000"},    {"ChelIskl3", "2"},  // 5.83 x 0.3 = 1.75
    {"SumIskl3", "990000"},                       // 660 000 + 330 000
    {"BaseVkl3", "400000"},                       // 1 390 000 - 990 000
    {"SredBase3", "100000"},                      // 400 000 / 4
    {"BaseMes3", "16667"},                        // 100 000 / 6 = 16 666.67
};

// The insurance and funded parts of the quarter's months in 15 cells, right-aligned.
const Figures kDigits = {
    {"Str110", ""},  {"Str111", "1"}, {"Str112", "2"}, {"Str113", "6"},
    {"Str114", "5"}, {"Str115", "0"},  // April 12 650
    {"Str211", "1"}, {"Str215", "0"},  // May 12 120
    {"Str311", ""},  {"Str312", "9"}, {"Str313", "1"}, {"Str314", "3"},
    {"Str315", "5"},                                                     // June 9 135
    {"Nak111", ""},  {"Nak112", "4"}, {"Nak115", "0"},                   // April 4 340
    {"Nak212", "4"}, {"Nak213", "2"}, {"Nak214", "6"},                   // May 4 260
    {"Nak312", "2"}, {"Nak313", "5"}, {"Nak314", "7"}, {"Nak315", "0"},  // June 2 570
};

Figures joined(std::initializer_list<Figures> parts) {
    Figures all;
    for (const Figures& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

}  // namespace

TEST(PfForms, AdvancePaymentFormAgreesWithTheHandFigures) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    const Figures header = {
        {"OGRN", "1027700000019"},
        {"INNr", "770100000111"},
        {"INNb", "770100000222"},
        {"FioRuk", "ИВАНОВ ИВАН ИВАНОВИЧ"},
        {"FioBuh", "ПЕТРОВА МАРИЯ СЕРГЕЕВНА"},
        {"TelBuh", "2001234"},
        {"DateSign", "01072004"},
        {"god", "4"},
        {"mesc", "6 месяцев"},
        {"VidDok", "3"},  // correction 2
        {"NomKorr", "2"},
        {"OtchPer", "6"},
        {"NomKvart", "2"},
    };
    const Figures lines = lineFigures(5, false);
    const Figures all = joined({header, lines, kBrackets, kRegression, kDigits});
    const Shown shown = runKey(QStringLiteral("AVPF"), namesOf(all));
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
    ASSERT_EQ(shown.previews, 1);
    expectFigures(shown, joined({lines, kBrackets, kRegression, kDigits}), true);
    expectFigures(shown, header, false);
}

TEST(PfForms, SimpleFormShowsTheSameFiguresInKopecks) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    const Figures lines = lineFigures(4, true);
    const Figures other = {
        {"e1", ""},                // no share column
        {"base521", "180000.00"},  // A + B
        {"sumstr521", "25200.00"},
        {"sumnak521", ""},
        {"chis521", "2"},
        {"novmen521", ""},  // not on this form
        {"base533", "100000.00"},
        {"base678", "660000.00"},
        {"sumnak678", "17900.00"},
        {"chis679", "2"},
        {"tarif104", "14.00"},   // 25 200 / 180 000
        {"tarif108", "12.00"},   // 4 800 / 40 000
        {"tarif1010", "2.00"},   // 800 / 40 000
        {"tarif1014", ""},       // no group 2 below 100 001
        {"mes1", "6"},           // 24 / 4
        {"mes3", "6"},           // 35 / 6 = 5.83
        {"summ1", "932000.00"},  // 1 390 000 - 225 000 - 233 000
        {"summ3", "1390000.00"},
        {"kolmes2", "5"},
        {"SredBase1", ""},  // no regression right on this form
        {"Str115", ""},
        {"god", "4"},
        {"mesc", "6 месяцев"},
    };
    const Shown shown = runKey(QStringLiteral("AVPFN"), namesOf(joined({lines, other})));
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
    ASSERT_EQ(shown.previews, 1);
    expectFigures(shown, lines, true);
    expectFigures(shown, other, false);
}

TEST(PfForms, DeclarationCoversTheStoredPeriodWithTheQuarterInCells) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    const Figures own = {
        {"TipFirm", "1"},  // a ten-digit INN: an organisation
        {"OGRN", "1027700000019"},
        {"OGRNIP", ""},
        {"INNr", "770100000111"},
        {"VidDok", "3"},
        {"NomKorr", "1"},  // correction 2 is the first correction
        {"OtchPer", "6"},
        {"mesc", "6 месяцев"},  // months 1..6 as stored, not asked
        {"Page1", "0"},
        // The quarter's insurance part 33 905 and funded part 11 170.
        {"Str010", ""},
        {"Str011", "3"},
        {"Str012", "3"},
        {"Str013", "9"},
        {"Str014", "0"},
        {"Str015", "5"},
        {"Nak011", "1"},
        {"Nak014", "7"},
        {"Nak015", "0"},
    };
    const Figures lines = lineFigures(5, false);
    const Figures all = joined({own, lines, kBrackets, kRegression, kDigits});
    QStringList names = namesOf(all);
    names << QStringLiteral("Page2") << QStringLiteral("Page3");
    const Shown shown = runKey(QStringLiteral("DECLPF"), names);
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
    ASSERT_EQ(shown.previews, 1);
    expectFigures(shown, joined({lines, kBrackets, kRegression, kDigits}), true);
    expectFigures(shown, own, false);
    EXPECT_EQ(shown.variables.value(QStringLiteral("Page2")) +
                  shown.variables.value(QStringLiteral("Page3")),
              QString::number(shown.pages).rightJustified(2, QLatin1Char('0')));
}

TEST(PfForms, WithoutTheRegressionRightItsFiguresStayEmpty) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    const Figures figures = {
        {"d1", "1390000"}, {"mes1", ""},     {"summ1", ""},     {"kolmes3", ""},
        {"ChelIskl2", ""}, {"SumIskl2", ""}, {"SredBase3", ""}, {"BaseMes3", ""},
    };
    const Shown shown = runKey(QStringLiteral("AVPF"), namesOf(figures), false);
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join('|').toStdString();
    expectFigures(shown, figures, false);
}
