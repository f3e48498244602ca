// "AVPF", "AVPFN" and "DECLPF" run by their report keys through the real library over an
// organisation of seven persons of 2004, January to June; every figure below is worked out by
// hand from the incomes and the 2004 PFR scale, never by the code under test.
//
// The seven persons (all other cards of the sample are NO_ESN), paid in each month they work,
// the regressive scale in every month, no experience rows (one period per card, from the
// later of hiring and the month's first day to leaving):
//
// | who | sex, born       | group | a month                   | left    | base of 1..6  |
// |-----|-----------------|-------|---------------------------|---------|---------------|
// | A   | man, 1950       | 0     | 10 000 + 5 000 "ВМЕН"     |         | 90 000        |
// | B   | woman, 1956     | 0     | 15 000                    |         | 90 000        |
// | C   | man, 1953       | 1     | 30 000                    |         | 180 000       |
// | D   | woman, 1957     | 1     | 8 000                     | 31 May  | 40 000        |
// | E   | man, 1967       | 2     | 110 000                   |         | 660 000       |
// | F   | woman, 1975     | 2     | 55 000                    |         | 330 000       |
// | G   | woman, 1983     | 2     | 20 000, hired 15 April    |         | 60 000        |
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
// | G   | 4 800 / 3 600       | 1 600 / 1 200  | 1 600 / 1 200  | 1 600 / 1 200  |
//
// (C: 12 000 + 80 000 x 6.7 % = 17 360, through March 90 000 x 12 % = 10 800, April 13 340 -
// 10 800; E: through March 17 000 + 30 000 x 2.25 % = 17 675, April 17 000 + 140 000 x 2.25 %
// = 20 150; F: through March 8 000 + 65 000 x 4.5 % = 10 925, April 13 400, June 17 675.)
// A's share of the insurance part on "ВМЕН" pay: 2 100 x 5 000 / 15 000 = 700 a month.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"
#include "reports/common/ShownValues.h"
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/Paths.h"
#include "platform/ui/DateEdit.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportRun.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrEntries.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>

using namespace melta;
using test::RowFill;

namespace {

struct Card {
    const char* surname;  // a card of the sample, taken over
    bool man;
    QDate born;
    QDate hired;  // null: before the year
    QDate left;   // null: works on
    int wage;
    int imputed;  // "ВМЕН" pay a month
};

const Card kCards[] = {
    {"ИВАНОВ", true, QDate(1950, 4, 10), {}, {}, 10000, 5000},                  // A
    {"ПЕТРОВА", false, QDate(1956, 12, 31), {}, {}, 15000, 0},                  // B
    {"СМИРНОВ", true, QDate(1953, 1, 1), {}, {}, 30000, 0},                     // C
    {"КУЗНЕЦОВА", false, QDate(1957, 1, 1), {}, QDate(2004, 5, 31), 8000, 0},   // D
    {"ФЕДОРОВ", true, QDate(1967, 1, 1), {}, {}, 110000, 0},                    // E
    {"МОРОЗОВА", false, QDate(1975, 9, 15), {}, {}, 55000, 0},                  // F
    {"АЛЕКСЕЕВА", false, QDate(1983, 6, 6), QDate(2004, 4, 15), {}, 20000, 0},  // G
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
            row.date("DATA_IN", c->hired.isValid() ? c->hired : QDate(2001, 3, 1));
            row.date("DATA_OUT", c->left);
            row.text("SKID_ESN", QString());
            row.flag("INVAL", false);
        }
        return true;
    });
    // The sample's own incomes of the seven go to nobody.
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
        const int first = c.hired.isValid() ? c.hired.month() : 1;
        const int last = c.left.isValid() ? c.left.month() : 6;
        for (int m = first; m <= last; ++m) {
            test::AppendIncome(folder, surname, QStringLiteral("2000"), c.wage, m);
            if (c.imputed > 0) {
                test::AppendIncome(folder, surname, QStringLiteral("2000"), c.imputed, m,
                                   QStringLiteral("ВМЕН"));
            }
        }
    }
}

struct Shown : test::ShownValues {
    int previews = 0;
    QStringList messages;
};

// Runs the key for all persons (January to June, correction 1, signed on 1 July 2004) and
// keeps the named variables as the preview shows them.
Shown runKey(const QString& key, const QStringList& names, bool regression = true) {
    StartReportProgram(test::ProgramFolder());
    InstallPfrEntries();
    Shown shown;
    test::EntryAnswers answers;
    answers.conditions = [regression](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(3);
        d->SpinEditNSpr->setValue(2);
        d->DateEditSost->setDate(QDate(2004, 7, 1));
        d->CheckBoxRegr->setChecked(regression);
    };
    answers.preview = [&](report::PreviewWindow*) {
        shown.read(*RunReport(), names);
        return true;
    };
    const test::EntryRun run = test::RunEntry(
        [&] {
            const ReportKeyInfo* info = FindReportKey(key);
            EXPECT_NE(info, nullptr);
            if (info != nullptr) {
                RunReportEntry(*info, 0);
            }
        },
        answers);
    shown.previews = run.previews;
    shown.messages = run.messages;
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

// Line n as a..e: a group 0 (A, B), b group 1 (C, D), c group 2 (E, F, G), d = a + b + c,
// e = d less A's "ВМЕН" part (base 5 000 a month, insurance 700 a month). Whole roubles.
const char* const kLines[20][5] = {
    // 0100 base of 1..6: A 90 000 + B 90 000; C 180 000 + D 40 000; E 660 000 + F 330 000 +
    // G 60 000; e: 1 450 000 - 6 x 5 000
    {"180000", "220000", "1050000", "1450000", "1420000"},
    // 0110 April..June: a 3 x 30 000; b C 90 000 + D 16 000; c 3 x 185 000; e d - 15 000
    {"90000", "106000", "555000", "751000", "736000"},
    // 0120 April: 15 000 + 15 000; 30 000 + 8 000; 110 000 + 55 000 + 20 000; e d - 5 000
    {"30000", "38000", "185000", "253000", "248000"},
    // 0130 May: the same, D's last month
    {"30000", "38000", "185000", "253000", "248000"},
    // 0140 June: D has left
    {"30000", "30000", "185000", "245000", "240000"},
    // 0200 .. 0240 = 0300 + 0400 of each column
    {"25200", "25920", "81035", "132155", "127955"},
    {"12600", "9960", "30915", "53475", "51375"},
    {"4200", "4100", "11490", "19790", "19090"},
    {"4200", "3490", "11490", "19180", "18480"},
    {"4200", "2370", "7935", "14505", "13805"},
    // 0300 insurance of 1..6: 12 600 x 2; 17 360 + 4 800; 23 750 + 17 675 + 4 800;
    // e d - 6 x 700
    {"25200", "22160", "46225", "93585", "89385"},
    // 0310 the three months below summed; e d - 3 x 700
    {"12600", "8480", "17625", "38705", "36605"},
    // 0320 April: 2 100 x 2; 2 540 + 960; 2 475 + 2 475 + 1 600
    {"4200", "3500", "6550", "14250", "13550"},
    // 0330 May: 2 100 x 2; 2 010 + 960; 2 475 + 2 475 + 1 600
    {"4200", "2970", "6550", "13720", "13020"},
    // 0340 June: 2 100 x 2; 2 010 + 0; 1 125 + 1 800 + 1 600
    {"4200", "2010", "4525", "10735", "10035"},
    // 0400 funded of 1..6: none in group 0; 2 960 + 800; 17 900 + 13 310 + 3 600
    {"", "3760", "34810", "38570", "38570"},
    // 0410: 1 160 + 320; 4 590 + 5 100 + 3 600
    {"", "1480", "13290", "14770", "14770"},
    // 0420 April: 440 + 160; 1 870 + 1 870 + 1 200
    {"", "600", "4940", "5540", "5540"},
    // 0430 May: 360 + 160; 1 870 + 1 870 + 1 200
    {"", "520", "4940", "5460", "5460"},
    // 0440 June: 360 + 0; 850 + 1 360 + 1 200
    {"", "360", "3410", "3770", "3770"},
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

// The interval table: row r of group "52", "53", "67" (suffix group + r) or of all groups
// (suffix r, the "s" names). A, B, D and G are below 100 001, C between 100 001 and 300 001,
// F between 300 001 and 600 001, E above.
struct BracketCells {
    const char* suffix;
    const char *base, *novmen, *sumstr, *sumnak, *chis;
};
const BracketCells kBracketCells[] = {
    {"521", "180000", "150000", "25200", "", "2"},         // A + B, less A's 30 000 of "ВМЕН"
    {"531", "40000", "40000", "4800", "800", "1"},         // D
    {"671", "60000", "60000", "4800", "3600", "1"},        // G
    {"1", "280000", "250000", "34800", "4400", "4"},       // A, B, D, G
    {"522", "", "", "", "", ""},                           // nobody of group 0 above 100 000
    {"532", "180000", "180000", "17360", "2960", "1"},     // C whole
    {"672", "", "", "", "", ""},                           //
    {"2", "180000", "180000", "17360", "2960", "1"},       //
    {"533", "100000", "100000", "", "", "1"},              // C's first 100 000
    {"3", "100000", "100000", "", "", "1"},                //
    {"534", "80000", "80000", "", "", ""},                 // C's rest, no count
    {"4", "80000", "80000", "", "", ""},                   //
    {"675", "330000", "330000", "17675", "13310", "1"},    // F whole
    {"535", "", "", "", "", ""},                           //
    {"5", "330000", "330000", "17675", "13310", "1"},      //
    {"676", "300000", "300000", "", "", "1"},              // F's first 300 000
    {"6", "300000", "300000", "", "", "1"},                //
    {"677", "30000", "30000", "", "", ""},                 // F's rest
    {"7", "30000", "30000", "", "", ""},                   //
    {"678", "660000", "660000", "23750", "17900", "1"},    // E
    {"528", "", "", "", "", ""},                           //
    {"8", "660000", "660000", "23750", "17900", "1"},      //
    {"529", "180000", "150000", "25200", "", "2"},         // everybody once: A, B
    {"539", "220000", "220000", "22160", "3760", "2"},     // C, D
    {"679", "1050000", "1050000", "46225", "34810", "3"},  // E, F, G
    {"9", "1450000", "1420000", "93585", "38570", "7"},    // = d1, e1, d11, d16
};

// full: the advance form's whole numbers with the totals and the "ВМЕН"-free base; else the
// simple form's amounts in kopecks, without either.
Figures bracketFigures(bool full) {
    Figures figures;
    for (const BracketCells& b : kBracketCells) {
        const QString suffix = QString::fromLatin1(b.suffix);
        const bool total = suffix.size() == 1;
        if (!full && total) {
            continue;
        }
        auto amount = [full](const char* v) {
            const QString t = QString::fromLatin1(v);
            return full || t.isEmpty() ? t : t + QStringLiteral(".00");
        };
        const char* const names[2][5] = {{"base", "novmen", "sumstr", "sumnak", "chis"},
                                         {"sbase", "snovmen", "sSumStr", "sSumNak", "sChis"}};
        const char* const* n = names[total ? 1 : 0];
        figures.emplace_back(QString::fromLatin1(n[0]) + suffix, amount(b.base));
        figures.emplace_back(QString::fromLatin1(n[1]) + suffix,
                             full ? amount(b.novmen) : QString());
        figures.emplace_back(QString::fromLatin1(n[2]) + suffix, amount(b.sumstr));
        figures.emplace_back(QString::fromLatin1(n[3]) + suffix, amount(b.sumnak));
        figures.emplace_back(QString::fromLatin1(n[4]) + suffix, QString::fromLatin1(b.chis));
    }
    return figures;
}

// The rates of row 1: contribution / base x 100.
const Figures kRates = {
    {"tarifStr521", "14"},  // 25 200 / 180 000
    {"tarifNak521", ""},    // no funded part in group 0
    {"tarifStr531", "12"},  // 4 800 / 40 000
    {"tarifNak531", "2"},   // 800 / 40 000
    {"tarifStr671", "8"},   // 4 800 / 60 000
    {"tarifNak671", "6"},   // 3 600 / 60 000
    {"starifstr1", ""},     // never
    {"starifnak1", ""},     //
    {"tarifstr532", ""},    // other rows have none
    {"tarifnak679", ""},    //
};

// Regression right. Headcounts: five persons each month, D to May, G 16 / 30 of April (0.5333)
// and May and June. Bases through the month per person, highest first: April 440 000,
// 220 000, 120 000, 60 000, 60 000, 32 000, 20 000; May 550 000, 275 000, 150 000, 75 000,
// 75 000, 40 000, 40 000; June 660 000, 330 000, 180 000, 90 000, 90 000, 60 000, 0 (D has
// left).
const Figures kRegression = {
    {"kolmes1", "4"},         // April is month 4
    {"mes1", "6"},            // (5 x 4 + 4 + 0.5333) / 4 = 6.13
    {"summ1", "952000"},      // 1 450 000 - 245 000 - 253 000
    {"ChelIskl1", "2"},       // 6.13 x 0.3 = 1.84
    {"SumIskl1", "660000"},   // 440 000 + 220 000
    {"BaseVkl1", "292000"},   // 952 000 - 660 000
    {"SredBase1", "73000"},   // 292 000 / (6 - 2)
    {"BaseMes1", "18250"},    // 73 000 / 4
    {"kolmes2", "5"},         //
    {"mes2", "6"},            // (5 x 5 + 5 + 1.5333) / 5 = 6.31
    {"summ2", "1205000"},     // 1 450 000 - 245 000
    {"ChelIskl2", "2"},       // 1.89
    {"SumIskl2", "825000"},   // 550 000 + 275 000
    {"BaseVkl2", "380000"},   // 1 205 000 - 825 000
    {"SredBase2", "95000"},   // 380 000 / 4
    {"BaseMes2", "19000"},    // 95 000 / 5
    {"kolmes3", "6"},         //
    {"mes3", "6"},            // (5 x 6 + 5 + 2.5333) / 6 = 6.26
    {"summ3", "1450000"},     // line 0100
    {"ChelIskl3", "2"},       // 1.88
    {"SumIskl3", "990000"},   // 660 000 + 330 000
    {"BaseVkl3", "460000"},   // 1 450 000 - 990 000
    {"SredBase3", "115000"},  // 460 000 / 4
    {"BaseMes3", "19167"},    // 115 000 / 6 = 19 166.67
};

// Fifteen one-character cells of prefix + p ("Str1": "Str101" .. "Str115"), "." for empty.
Figures cells(const char* prefix, const char* fifteen) {
    Figures figures;
    for (int i = 1; i <= 15; ++i) {
        const QChar c = QLatin1Char(fifteen[i - 1]);
        figures.emplace_back(QString::fromLatin1(prefix) +
                                 (i < 10 ? QStringLiteral("0") : QString()) + QString::number(i),
                             c == QLatin1Char('.') ? QString() : QString(c));
    }
    return figures;
}

Figures joined(std::initializer_list<Figures> parts) {
    Figures all;
    for (const Figures& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The insurance (lines 0320 .. 0340) and funded parts (0420 .. 0440) of the quarter's months.
Figures monthDigits() {
    return joined({cells("Str1", "..........14250"), cells("Str2", "..........13720"),
                   cells("Str3", "..........10735"), cells("Nak1", "...........5540"),
                   cells("Nak2", "...........5460"), cells("Nak3", "...........3770")});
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
    const Figures shown =
        joined({lineFigures(5, false), bracketFigures(true), kRates, kRegression, monthDigits()});
    const Shown run = runKey(QStringLiteral("AVPF"), namesOf(joined({header, shown})));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.previews, 1);
    expectFigures(run, shown, true);
    expectFigures(run, header, false);
}

TEST(PfForms, SimpleFormShowsTheSameFiguresInKopecks) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    const Figures shown = joined({lineFigures(4, true), bracketFigures(false)});
    const Figures other = {
        {"e1", ""},               // no share column
        {"tarif104", "14.00"},    // 25 200 / 180 000
        {"tarif108", "12.00"},    // 4 800 / 40 000
        {"tarif1010", "2.00"},    // 800 / 40 000
        {"tarif1014", "8.00"},    // 4 800 / 60 000
        {"tarif1016", "6.00"},    // 3 600 / 60 000
        {"mes1", "6"},            // 24.5333 / 4
        {"mes3", "6"},            // 37.5333 / 6 = 6.26
        {"summ1", "952000.00"},   // 1 450 000 - 245 000 - 253 000
        {"summ2", "1205000.00"},  // 1 450 000 - 245 000
        {"summ3", "1450000.00"},  //
        {"kolmes2", "5"},         //
        {"SredBase1", ""},        // no regression right on this form
        {"Str115", ""},           // nor digit cells
        {"god", "4"},             //
        {"mesc", "6 месяцев"},    //
    };
    const Shown run = runKey(QStringLiteral("AVPFN"), namesOf(joined({shown, other})));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.previews, 1);
    expectFigures(run, shown, true);
    expectFigures(run, other, false);
}

// The declaration is the year's whatever period the last advance-payment report stored (6
// here): the incomes of January to June make the year's period lines, the fourth quarter is
// empty, and its digit cells hold "0".
TEST(PfForms, DeclarationCoversTheYearWhateverPeriodWasStored) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    const Figures own = {
        {"TipFirm", "1"},  // a ten-digit INN: an organisation
        {"OGRN", "1027700000019"}, {"OGRNIP", ""},   {"INNr", "770100000111"}, {"VidDok", "3"},
        {"NomKorr", "1"},  // correction 2 is the first correction
        {"OtchPer", "0"},          {"NomKvart", ""}, {"mesc", "12 месяцев"},   {"Page1", "0"},
    };
    const Figures shown = joined({{{"d1", "1450000"},
                                   {"d11", "93585"},
                                   {"d16", "38570"},
                                   {"e1", "1420000"},
                                   {"d2", ""},
                                   {"d12", ""},
                                   {"sbase9", "1450000"},
                                   {"sSumStr9", "93585"}},
                                  cells("Str0", "..............0"),
                                  cells("Nak0", "..............0")});
    QStringList names = namesOf(joined({own, shown}));
    names << QStringLiteral("Page2") << QStringLiteral("Page3");
    const Shown run = runKey(QStringLiteral("DECLPF"), names);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.previews, 1);
    expectFigures(run, shown, true);
    expectFigures(run, own, false);
    EXPECT_EQ(
        run.variables.value(QStringLiteral("Page2")) + run.variables.value(QStringLiteral("Page3")),
        QString::number(run.pages).rightJustified(2, QLatin1Char('0')));
}

TEST(PfForms, WithoutTheRegressionRightItsFiguresStayEmpty) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    Figures figures = {{"d1", "1450000"}};
    for (const Figure& f : kRegression) {
        figures.emplace_back(f.name, QString());
    }
    const Shown run = runKey(QStringLiteral("AVPF"), namesOf(figures), false);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    expectFigures(run, figures, false);
}

// [Main] iLastMes 2 reports the first quarter: months 1..3, the period lines being the
// quarter lines; G, hired in April, adds nothing but her zero list entries.
TEST(PfForms, ShortPeriodIsTheFirstQuarter) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        prepareFolder(folder);
        test::SetIniKey(folder, QStringLiteral("iLastMes"), QStringLiteral("2"));
    });
    const Figures figures = {
        {"mesc", "3 месяца"},  // N raised to 3
        {"OtchPer", "3"},      // by the stored 2
        {"NomKvart", "1"},     //
        // base: A, B 3 x 15 000; C 90 000 + D 24 000; E 330 000 + F 165 000; e less 15 000
        {"a1", "90000"},         //
        {"b1", "114000"},        //
        {"c1", "495000"},        //
        {"d1", "699000"},        //
        {"e1", "684000"},        //
        {"d2", "699000"},        // the quarter, the same
        {"d3", "233000"},        // January: 15 000 x 2 + 30 000 + 8 000 + 110 000 + 55 000
        {"d5", "233000"},        // March
        {"a11", "12600"},        // insurance: 2 100 x 3 x 2
        {"b11", "13680"},        // 3 600 x 3 + 960 x 3
        {"c11", "28600"},        // E 17 675 + F 10 925
        {"d11", "54880"},        //
        {"e11", "52780"},        // less 3 x 700
        {"d12", "54880"},        // the quarter
        {"d13", "21610"},        // January: 4 200 + 4 560 + 8 450 + 4 400
        {"d14", "17760"},        // February: 4 200 + 4 560 + 4 950 + 4 050
        {"d15", "15510"},        // March: 4 200 + 4 560 + 4 275 + 2 475
        {"d16", "23800"},        // funded: 1 800 + 480 + 13 310 + 8 210
        {"d18", "10400"},        // January: 600 + 160 + 6 340 + 3 300
        {"d19", "7540"},         // February: 760 + 3 740 + 3 040
        {"d20", "5860"},         // March: 760 + 3 230 + 1 870
        {"d6", "78680"},         // 54 880 + 23 800
        {"kolmes1", "1"},        //
        {"mes1", "6"},           // six persons in January, G not yet
        {"summ1", "233000"},     // 699 000 - 233 000 - 233 000
        {"SumIskl1", "165000"},  // E 110 000 + F 55 000
        {"SredBase1", "17000"},  // (233 000 - 165 000) / (6 - 2)
        {"BaseMes1", "17000"},   // 17 000 / 1
        {"summ2", "466000"},     // 699 000 - 233 000
        {"SumIskl2", "330000"},  // 220 000 + 110 000
        {"SredBase2", "34000"},  // 136 000 / 4
        {"BaseMes2", "17000"},   // 34 000 / 2
        {"mes3", "6"},           // 18 / 3
        {"SumIskl3", "495000"},  // 330 000 + 165 000
        {"BaseVkl3", "204000"},  // 699 000 - 495 000
        {"SredBase3", "51000"},  // 204 000 / 4
        {"BaseMes3", "17000"},   // 51 000 / 3
    };
    const Shown run = runKey(QStringLiteral("AVPF"), namesOf(figures));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.previews, 1);
    expectFigures(run, figures, false);
}
