// "FSS" from its key through the real library over the sample folder, with four persons of
// our own (the only marked cards): the figures against hand-computed ones, the hand-off to the
// built Viewrep and back through Work\FSS4.dbf, both own previews and "Отмена" in the loop.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"
#include "reports/common/ShownValues.h"
#include "reports/frame/common/FrameFixture.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/Paths.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportProgramStart.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/TForm2.h"
#include "reports/frame/VarOtch.h"
#include "reports/fss/ReportFss4.h"
#include "reports/pfr/PfrEntries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <unistd.h>

using namespace melta;
using test::RowFill;
using test::ValueRows;

namespace {

// The fixture's persons, all employed the whole year (a share of 1 in each month), months
// 1..6 paid; the ESN is read as stored (bAutoESN off), N_FS_MES as given.
struct Pay {
    const char* kod;        // income code
    const char* reduction;  // KOD_ESN_SK
    int months[6];          // roubles of months 1..6
    int fssTax[6];          // N_FS_MES of months 1..6
};

struct FixturePerson {
    const char* surname;
    const char* name;
    bool man;
    QList<Pay> pays;
};

// АБРАМОВ: wages of 20 000, a sick-leave benefit of 1 000 in May (120 000 base: bracket 2).
// БЕЛОВА: disabled, paid 10 000 a month under "5ИНВ" (no FSS base, counted as disabled).
// ВОРОБЬЕВА: paid only under "9ДОГ", 5 000 a month (no headcount in the grid).
// ГУСЕВ: 15 000 a month to April, then 20 000: a base of exactly 100 000 (bracket 1).
const QList<FixturePerson>& fixturePersons() {
    static const QList<FixturePerson> persons = {
        {"АБРАМОВ",
         "ПЕТР",
         true,
         {{"2000", "", {20000, 20000, 20000, 20000, 20000, 20000}, {800, 800, 800, 800, 800, 800}},
          {"2300", "БОЛН", {0, 0, 0, 0, 1000, 0}, {0, 0, 0, 0, 0, 0}}}},
        {"БЕЛОВА",
         "АННА",
         false,
         {{"2000", "5ИНВ", {10000, 10000, 10000, 10000, 10000, 10000}, {0, 0, 0, 0, 0, 0}}}},
        {"ВОРОБЬЕВА",
         "ОЛЬГА",
         false,
         {{"2010", "9ДОГ", {5000, 5000, 5000, 5000, 5000, 5000}, {0, 0, 0, 0, 0, 0}}}},
        {"ГУСЕВ",
         "ИГОРЬ",
         true,
         {{"2000",
           "",
           {15000, 15000, 15000, 15000, 20000, 20000},
           {600, 600, 600, 600, 800, 800}}}},
    };
    return persons;
}

void addPerson(const QString& folder, const FixturePerson& p, int index) {
    const QString unic = QString::number(90000001 + index);
    const QString tabN = QString::number(9001 + index);
    const QString surname = QString::fromUtf8(p.surname);
    const QString name = QString::fromUtf8(p.name);
    const QString patron = QStringLiteral("ТЕСТОВИЧ");
    const QString year = test::kYearFolder;
    test::AppendRow(folder, year + QStringLiteral("SPIS.DBF"), [&](RowFill& r) {
        r.text("TAB_N", tabN);
        r.text("SURNAME", surname);
        r.text("NAME", name);
        r.text("PATRON", patron);
        r.flag("REZIDENT", true);
        r.date("DAT_BORN", QDate(1970, 3, 1 + index));
        r.date("DATA_IN", QDate(2002, 1, 1));
        r.flag("MAN", p.man);
        r.flag("L_MAIN", true);
        r.text("KAT_PF", QStringLiteral("НР"));
        r.text("UNIC", unic);
        r.number("INSERT", 1);
    });
    test::AppendRow(folder, year + QStringLiteral("STAJ.DBF"), [&](RowFill& r) {
        r.text("UNIC", unic);
        r.date("D_BEGIN", QDate(2004, 1, 1));
        r.date("D_END", QDate(2004, 12, 31));
    });
    int fssTax[6] = {};
    for (const Pay& pay : p.pays) {
        for (int m = 1; m <= 6; ++m) {
            fssTax[m - 1] += pay.fssTax[m - 1];
            if (pay.months[m - 1] == 0) {
                continue;
            }
            test::AppendRow(folder, year + QStringLiteral("DOXOD.DBF"), [&](RowFill& r) {
                r.date("DATA", QDate(2004, m, 1).addMonths(1).addDays(-1));
                r.text("TAB_N", tabN);
                r.text("SURNAME", surname);
                r.text("NAME", name);
                r.text("PATRON", patron);
                r.flag("YES_DOX", true);
                r.text("KOD", QString::fromLatin1(pay.kod));
                r.number("SUMMA", pay.months[m - 1]);
                r.number("MES", m);
                r.number("GOD", 2004);
                r.text("KOD_ESN_SK", QString::fromUtf8(pay.reduction));
                r.text("UNIC", unic);
            });
        }
    }
    for (int m = 1; m <= 6; ++m) {
        test::AppendRow(folder, year + QStringLiteral("MES_ESN.DBF"), [&](RowFill& r) {
            r.text("UNIC", unic);
            r.number("MES", m);
            r.number("N_FS_MES", fssTax[m - 1]);
        });
    }
}

void linkViewer(const QString& folder) {
    const QString target = folder + QStringLiteral("/Viewrep");
    if (::link(VIEWREP_PATH, QFile::encodeName(target).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VIEWREP_PATH), target));
    }
}

// The sample with the fixture's persons; typed values already in FSS4.DBF; Viewrep linked in
// when asked for; [Main] bFrView as given (empty: the default, on).
void prepare(const QString& folder, bool withViewer, const QString& frView,
             const ValueRows& typed = {}) {
    test::CreateValueTables(folder);
    if (!typed.empty()) {
        QFile::remove(folder + QStringLiteral("/work/FSS4.DBF"));
        test::CreateValueTable(folder + QStringLiteral("/work/FSS4.DBF"), typed);
    }
    test::SetIniKey(folder, QStringLiteral("bAutoESN"), QStringLiteral("0"));
    test::SetIniKey(folder, QStringLiteral("bFrView"), frView);
    for (int i = 0; i < fixturePersons().size(); ++i) {
        addPerson(folder, fixturePersons()[i], i);
    }
    if (withViewer) {
        linkViewer(folder);
    }
}

QString programFile(const char* name) {
    return test::ProgramFolder() + QLatin1Char('/') + QString::fromLatin1(name);
}

// The FSS dialog: the marked cards, months 1..6, the organisation "Другое" or
// "Только ЕНВД или УСН".
bool answerConditions(QWidget* w, bool onlyEnvd) {
    if (w->windowTitle() != QStringLiteral("Условия подготовки отчета")) {
        return false;
    }
    w->findChild<QRadioButton*>(QStringLiteral("RadioGroupFilSpis_0"))->click();
    w->findChild<QSpinBox*>(QStringLiteral("SpinEditMes2"))->setValue(6);
    w->findChild<QRadioButton*>(onlyEnvd ? QStringLiteral("RadioGroupPlatESN_0")
                                         : QStringLiteral("RadioGroupPlatESN_1"))
        ->click();
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    QTimer::singleShot(0, ok, [ok] { ok->click(); });
    return true;
}

// Only the FSS dialog answered.
test::EntryAnswers fssConditions(bool onlyEnvd) {
    test::EntryAnswers answers;
    answers.other = [onlyEnvd](QWidget* w) { answerConditions(w, onlyEnvd); };
    return answers;
}

void runKey() {
    InstallPfrEntries();
    InstallFss4Entries();
    ReportProgramStart({QStringLiteral("FSS")}, RunReportEntry);
}

// The prepared report Blank_04 saved for the viewer.
report::PreparedReport savedReport() {
    report::PreparedReport saved;
    QString error;
    EXPECT_TRUE(report::FrpFile::load(programFile("ved.frp"), &saved, &error))
        << error.toStdString();
    return saved;
}

struct Expected {
    const char* name;
    const char* value;
};

void expectValues(const report::PreparedReport& shown, std::initializer_list<Expected> values) {
    for (const Expected& e : values) {
        EXPECT_EQ(shown.value(QString::fromLatin1(e.name)), QString::fromUtf8(e.value)) << e.name;
    }
}

// The viewer's script: its lines run once the preview is up.
void setViewerScript(const QString& lines) {
    const QString path = programFile("viewer-script.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.toUtf8());
    file.close();
    qputenv("MELTA_VIEWREP_SCRIPT", QFile::encodeName(path));
}

// What the own previews showed, one entry per showing.
struct OwnPreviewRun {
    QList<report::PreparedReport> shown;
    QStringList messages;
};

// Runs "FSS" answering the own preview: on its first showing the cell `cell` is clicked and
// `value` typed; every later showing is closed.
OwnPreviewRun runWithOwnPreview(const QString& cell, const QString& value) {
    OwnPreviewRun run;
    test::EntryAnswers answers;
    answers.preview = [&](report::PreviewWindow* p) {
        run.shown << *p->report();
        test::KeepPagePictures(*p->report(), QStringLiteral("frRepFSS"));
        if (run.shown.size() > 1) {
            return true;
        }
        const report::ObjectRef ref = p->report()->find(cell);
        QTimer::singleShot(0, p, [p, ref] { p->onObjectClick(ref); });
        return false;
    };
    answers.other = [&](QWidget* w) {
        if (answerConditions(w, false)) {
            return;
        }
        if (auto* d = qobject_cast<TForm2*>(w)) {
            d->setValue(value);
            QTimer::singleShot(0, d, [d] { d->Button2->click(); });
        }
    };
    run.messages = test::RunEntry(runKey, answers).messages;
    return run;
}

// Typed lines 1, 2, 4 and 5: line 2 has no "Ras3" value, line 4 none of its own.
const ValueRows kTypedLines = {{QStringLiteral("Ras31"), QStringLiteral("10")},
                               {QStringLiteral("Ras41"), QStringLiteral("1")},
                               {QStringLiteral("Ras42"), QStringLiteral("2")},
                               {QStringLiteral("Ras44"), QStringLiteral("40")},
                               {QStringLiteral("Ras45"), QStringLiteral("5")}};

}  // namespace

// The figures of the four persons, months 1..6 (quarter 4..6), tariff 2 per mille.
//
// Year to date (index: All, Oth = АБРАМОВ + ВОРОБЬЕВА + ГУСЕВ, Inv = БЕЛОВА):
//   income R13: Oth 121 000 + 30 000 + 100 000 = 251 000, Inv 60 000;
//   FSS base R17: Oth 120 000 + 0 + 100 000 = 220 000, Inv 0; "5ИНВ" R48: Inv 60 000;
//   FSS tax R21: 6 * 800 + 4 * 600 + 2 * 800 = 4 800 + 4 000 = 8 800; benefits R53 1 000.
// Quarter tax: month 4 800 + 600 = 1 400, month 5 800 + 800 = 1 600, month 6 1 600:
//   NalKv 4 600, NalBeforeKv 8 800 - 4 600 = 4 200, NalMes3 4 600 - 1 400 - 1 600 = 1 600.
// Grid (BaseAll = R13 - R53 - R52; Base = BaseAll - R48):
//   АБРАМОВ 121 000 - 1 000 = 120 000 (bracket 2, 120 000 - 100 000 = 20 000 above), tax 4 800;
//   БЕЛОВА 60 000, Base 0, bracket 1, a woman; ВОРОБЬЕВА 30 000 - 30 000 = 0, no head;
//   ГУСЕВ 4 * 15 000 + 2 * 20 000 = 100 000, bracket 1, tax 4 000: rate 4 000 / 100 000 = 4.00.
//   Row 3: 280 000 | 60 000 | 220 000 | 100 000 | 120 000 | 20 000, total 800 000;
//   row 5: 8 800 in column 3, 4 000 | 4 800, total 17 600; heads 3 | 2 | 1, total 6; women 1.
// Accident insurance: SumALL = R17 + R48 (no "ВМЕН", "6ПРБ"), SumINV = Inv R48:
//   year 220 000 + 60 000 = 280 000 / 60 000; quarter (3 * 20 000 + 15 000 + 2 * 20 000)
//   + 30 000 = 145 000 / 30 000; month 4 35 000 + 10 000 = 45 000 / 10 000; month 5
//   40 000 + 10 000 = 50 000 / 10 000; month 6 145 000 - 45 000 - 50 000 = 50 000 / 10 000.
//   NalT = 0.002 * (SumALL - 0.4 * SumINV): year 0.002 * 256 000 = 512, quarter
//   0.002 * 133 000 = 266, month 4 0.002 * 41 000 = 82, month 5 0.002 * 46 000 = 92, month 6
//   266 - 82 - 92 = 92; NalT0 = 512 - 266 = 246.
//   Heads (4 * 6) / 6 = 4, disabled 6 / 6 = 1; NeObl 251 000 + 60 000 - 280 000 = 31 000.
TEST(Fss4Run, FiguresGoToTheViewerAndTypedValuesComeBack) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, true, QString()); });
    StartReportProgram(test::ProgramFolder());
    setViewerScript(QStringLiteral("edit Ras31 123\nedit Ras44 55,5\nclose\n"));
    {
        const test::EntryRun run = test::RunEntry(runKey, fssConditions(false));
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    }
    ASSERT_GT(QFileInfo(programFile("ved.frp")).size(), 64000);
    expectValues(savedReport(),
                 {{"NalGod", "8800"},   {"NalBeforeKv", "4200"}, {"NalKv", "4600"},
                  {"NalMes1", "1400"},  {"NalMes2", "1600"},     {"NalMes3", "1600"},
                  {"Posob", "1000"},    {"PosobVM", ""},         {"T314", "1000"},
                  {"T364", "0"},        {"T394", "1000"},        {"T614", ""},
                  {"RCH31", "280000"},  {"RCH32", "60000"},      {"RCH33", "220000"},
                  {"RCH34", "100000"},  {"RCH35", "120000"},     {"RCH36", "20000"},
                  {"RCH37", ""},        {"RCH310", "800000"},    {"RCH44", "4.00"},
                  {"RCH53", "8800"},    {"RCH54", "4000"},       {"RCH55", "4800"},
                  {"RCH510", "17600"},  {"RCH63", "3"},          {"RCH64", "2"},
                  {"RCH65", "1"},       {"RCH610", "6"},         {"RCH73", "1"},
                  {"RCH74", ""},        {"RCH710", "1"},         {"T41", "0"},
                  {"T43", "0"},         {"SumALL0", "280000"},   {"SumALL1", "145000"},
                  {"SumALL2", "45000"}, {"SumALL3", "50000"},    {"SumALL4", "50000"},
                  {"SumINV0", "60000"}, {"SumINV1", "30000"},    {"SumINV4", "10000"},
                  {"ChisALL", "4"},     {"ChisINV", "1"},        {"NeObl", "31000"},
                  {"Tarif", "0.20"},    {"SumNalT", "512"},      {"NalT0", "246"},
                  {"NalT1", "266"},     {"NalT2", "82"},         {"NalT3", "92"},
                  {"NalT4", "92"},      {"Ras31", ""},           {"Ras310", ""}});
    const QString fss4 = programFile("work/FSS4.DBF");
    EXPECT_EQ(test::ReadValueTable(fss4),
              (ValueRows{{QStringLiteral("Ras31"), QStringLiteral("123")},
                         {QStringLiteral("Ras44"), QStringLiteral("55,5")}}));

    // The next run prints the typed values in their cells.
    setViewerScript(QStringLiteral("close\n"));
    {
        const test::EntryRun run = test::RunEntry(runKey, fssConditions(false));
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    }
    expectValues(savedReport(), {{"Ras31", "123"}, {"Ras44", "55,5"}, {"NalGod", "8800"}});
}

// "Только ЕНВД или УСН": no tax figures, table 6 and table 4 filled, the grid left blank.
// Table 4: each person's shares 6 / 6 = 1, so 4 persons, 2 women; payments R13 - R53:
// 120 000 + 60 000 + 30 000 + 100 000 = 310 000.
TEST(Fss4Run, SpecialRegimeFillsTablesSixAndFour) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, true, QString()); });
    StartReportProgram(test::ProgramFolder());
    setViewerScript(QStringLiteral("close\n"));
    const test::EntryRun run = test::RunEntry(runKey, fssConditions(true));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    expectValues(savedReport(), {{"NalGod", ""},
                                 {"NalKv", ""},
                                 {"Posob", ""},
                                 {"PosobVM", "1000"},
                                 {"T314", ""},
                                 {"T614", "1000"},
                                 {"T694", "1000"},
                                 {"RCH31", " "},
                                 {"RCH710", " "},
                                 {"T41", "4"},
                                 {"T42", "2"},
                                 {"T43", "310000"},
                                 {"SumALL0", "280000"},
                                 {"SumNalT", "512"}});
}

// No Viewrep beside the programs: the system's message, then the own preview, whose typed
// lines are totalled as whole numbers line by line (line 2 lacks its "Ras3" value and adds
// nothing; line 5 neither): 10 + 5 = 15 and 1 + 40 = 41.
TEST(Fss4Run, ViewerThatCannotStartGivesTheOwnPreview) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, false, QString(), kTypedLines); });
    StartReportProgram(test::ProgramFolder());
    const OwnPreviewRun run = runWithOwnPreview(QStringLiteral("Ras34"), QStringLiteral("5"));
    EXPECT_EQ(run.messages, QStringList{QStringLiteral("Ошибка вызова DOS сеанса")});
    ASSERT_EQ(run.shown.size(), 2);
    expectValues(run.shown[0], {{"Ras31", "10"}, {"Ras44", "40"}, {"Ras310", ""}});
    expectValues(run.shown[1], {{"Ras34", "5"}, {"Ras310", "15"}, {"Ras410", "41"}});
    EXPECT_EQ(test::ReadValueTable(programFile("work/FSS4.DBF")).back(),
              (std::pair{QStringLiteral("Ras34"), QStringLiteral("5")}));
}

// bFrView off: the own preview with the grid set again and its own rule: "Ras310" the whole
// numbers of lines 1..9 (10 + 5 = 15), "Ras410" "Ras44" plus lines 5..9, two decimals
// (40 + 5 = 45.00).
TEST(Fss4Run, SmallOrUnviewedReportGivesTheOwnPreview) {
    MELTA_IN_PROGRAM_FOLDER(
        [](const QString& f) { prepare(f, true, QStringLiteral("0"), kTypedLines); });
    StartReportProgram(test::ProgramFolder());
    const OwnPreviewRun run = runWithOwnPreview(QStringLiteral("Ras34"), QStringLiteral("5"));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.shown.size(), 2);
    expectValues(run.shown[0], {{"RCH31", "280000"}, {"NalGod", "8800"}, {"Ras310", ""}});
    expectValues(run.shown[1], {{"Ras310", "15"}, {"Ras410", "45.00"}, {"RCH310", "800000"}});
}

// "Отмена" while the persons are walked: no report is saved or shown.
TEST(Fss4Run, CancelInThePersonLoopShowsNoReport) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, true, QString()); });
    StartReportProgram(test::ProgramFolder());
    bool previewShown = false;
    // Presses "Отмена" as soon as the loop shows its progress window (the loop lets the
    // window system run once per person).
    QTimer press;
    press.setInterval(0);
    QObject::connect(&press, &QTimer::timeout, [&press] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* host = qobject_cast<TForm1*>(top); host && host->isVisible()) {
                host->ButtonEsc->click();
                press.stop();
            }
        }
    });
    test::EntryAnswers answers;
    answers.other = [&press](QWidget* w) {
        if (answerConditions(w, false)) {
            press.start();
        }
    };
    answers.preview = [&previewShown](report::PreviewWindow*) {
        previewShown = true;
        return true;
    };
    const test::EntryRun run = test::RunEntry(runKey, answers);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(QFile::exists(programFile("ved.frp")));
}

// A person filter in MELTA.INI that no dialog writes (changed by hand after the dialog stored
// its own) is refused with the key and the value: no person is walked, no report is made.
TEST(Fss4Run, RefusedStoredFilterEndsTheRunWithItsMessage) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, true, QString()); });
    StartReportProgram(test::ProgramFolder());
    const QString hostile = QStringLiteral("INSERT = 1 .OR. 1=1");
    bool previewShown = false;
    test::EntryAnswers answers;
    answers.other = [&hostile](QWidget* w) {
        if (answerConditions(w, false)) {
            QObject::connect(static_cast<QDialog*>(w), &QDialog::finished, [&hostile] {
                ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sFilSpis"), hostile);
            });
        }
    };
    answers.preview = [&previewShown](report::PreviewWindow*) {
        previewShown = true;
        return true;
    };
    const test::EntryRun run = test::RunEntry(runKey, answers);
    EXPECT_EQ(run.messages, QStringList{PersonFilter::refusedMessage(hostile)});
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(QFile::exists(programFile("ved.frp")));
}

// A failure inside the library while the persons are walked: its message, then the form's
// own, and no report.
TEST(Fss4Run, LibraryFailureEndsTheFormWithItsMessage) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, true, QString()); });
    StartReportProgram(test::ProgramFolder());
    test::EntryAnswers answers;
    answers.other = [](QWidget* w) {
        if (answerConditions(w, false)) {
            QObject::connect(static_cast<QDialog*>(w), &QDialog::finished, [] {
                QFile index(sys::resolvePath(test::ProgramFolder(),
                                             test::kYearFolder + QStringLiteral("dox_fiom.ntx")));
                ASSERT_TRUE(index.open(QIODevice::ReadWrite));
                index.write(QByteArray(static_cast<int>(index.size()), '\xA5'));
            });
        }
    };
    const test::EntryRun run = test::RunEntry(runKey, answers);
    ASSERT_EQ(run.messages.size(), 2) << run.messages.join('|').toStdString();
    EXPECT_TRUE(run.messages[0].contains(QStringLiteral("dox_fiom.ntx"), Qt::CaseInsensitive))
        << run.messages[0].toStdString();
    EXPECT_EQ(run.messages[1], QStringLiteral("Ошибка при построении отчета."));
    EXPECT_FALSE(QFile::exists(programFile("ved.frp")));
}

// "Печать" in the own preview: prepared once more without the highlight of the typed cells,
// and the print dialog comes up over that preview.
TEST(Fss4Run, PrintFromTheOwnPreviewDropsTheHighlight) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) { prepare(f, false, QStringLiteral("0")); });
    StartReportProgram(test::ProgramFolder());
    QList<report::Bgr> fills;
    int printDialogs = 0;
    bool printFlagWhilePrinting = false;
    test::EntryAnswers answers;
    answers.preview = [&fills](report::PreviewWindow* p) {
        const report::PreparedReport* shown = p->report();
        fills << shown->object(shown->find(QStringLiteral("Ras31")))->fill;
        if (fills.size() > 1) {
            return true;
        }
        QTimer::singleShot(0, p, [p] { p->onPrint(); });
        return false;
    };
    answers.other = [&](QWidget* w) {
        if (answerConditions(w, false)) {
            return;
        }
        if (auto* other = qobject_cast<QDialog*>(w)) {
            ++printDialogs;
            printFlagWhilePrinting = bOtchPrint;
            QTimer::singleShot(0, other, [other] { other->reject(); });
        }
    };
    const test::EntryRun run = test::RunEntry(runKey, answers);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(fills, (QList<report::Bgr>{report::kYellow, report::kNoColor}));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(printFlagWhilePrinting);
    EXPECT_FALSE(bOtchPrint);
}

// Work\FSS4.DBF missing: the report ends with the table's error before anything is saved or
// shown, and the library is detached all the same.
TEST(Fss4Run, MissingValueTableEndsTheReportAndFreesTheLibrary) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& f) {
        prepare(f, true, QString());
        QFile::remove(f + QStringLiteral("/work/FSS4.DBF"));
    });
    StartReportProgram(test::ProgramFolder());
    bool previewShown = false;
    test::EntryAnswers answers;
    answers.preview = [&previewShown](report::PreviewWindow*) {
        previewShown = true;
        return true;
    };
    answers.other = [](QWidget* w) {
        if (!answerConditions(w, false)) {
            QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); });
        }
    };
    EXPECT_THROW(test::RunEntry(runKey, answers), std::exception);
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(QFile::exists(programFile("ved.frp")));
    EXPECT_FALSE(::SpisGoTo(1));
}
