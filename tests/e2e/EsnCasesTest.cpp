// The ESN advance payments over persons of the test's own, as Blank_04 builds them when
// started as a process: a disabled person's pay under "5ИНВ", imputed-income pay ("ВМЕН"), a
// civil contract ("9ДОГ") and a person who leaves in the middle of the quarter. The lines of
// the tax file against figures worked by hand, the whole file against the kept one.
#include "ProgramFolder.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

struct CasePerson {
    const char* surname;
    const char* kod;        // income code
    const char* reduction;  // KOD_ESN_SK
    int monthly;            // roubles of each month paid
    int lastMonth;          // the last month paid
    QDate dataOut;
    bool disabled;
};

// Paid January to lastMonth of 2004, employed since 2002.
const CasePerson kPersons[] = {
    {"ИНВАЛИДОВ", "2000", "5ИНВ", 10000, 6, {}, true},
    {"ВМЕНОВ", "2000", "ВМЕН", 8000, 6, {}, false},
    {"ДОГОВОРОВ", "2010", "9ДОГ", 5000, 6, {}, false},
    {"УХОДОВ", "2000", "", 20000, 5, QDate(2004, 5, 15), false},
};

void append(const QString& path, const std::function<void(xbase::Table&)>& fill) {
    xbase::Table t;
    t.open(path);
    t.append();
    fill(t);
    t.post();
}

// The four persons are the only marked cards; the year's index files go, so the programs
// build them anew over the appended rows.
void addPersons(const ProgramFolder& f) {
    const QString year = f.file(QStringLiteral("work/YEAR2004/"));
    {
        xbase::Table spis;
        spis.open(year + QStringLiteral("SPIS.DBF"));
        for (spis.first(); !spis.eof(); spis.skip()) {
            spis.edit();
            spis.setInteger(u"INSERT", 0);
            spis.post();
        }
    }
    int i = 0;
    for (const CasePerson& p : kPersons) {
        const QString unic = QString::number(91000001 + i);
        const QString tabN = QString::number(9101 + i);
        const QString surname = QString::fromUtf8(p.surname);
        const QString name = QStringLiteral("ИВАН");
        const QString patron = QStringLiteral("ИВАНОВИЧ");
        append(year + QStringLiteral("SPIS.DBF"), [&](xbase::Table& t) {
            t.setString(u"TAB_N", tabN);
            t.setString(u"SURNAME", surname);
            t.setString(u"NAME", name);
            t.setString(u"PATRON", patron);
            t.setBool(u"REZIDENT", true);
            t.setBool(u"MAN", true);
            t.setBool(u"L_MAIN", true);
            t.setDate(u"DAT_BORN", QDate(1970, 3, 1 + i));
            t.setDate(u"DATA_IN", QDate(2002, 1, 1));
            if (p.dataOut.isValid())
                t.setDate(u"DATA_OUT", p.dataOut);
            t.setBool(u"INVAL", p.disabled);
            t.setString(u"KAT_PF", QStringLiteral("НР"));
            t.setString(u"UNIC", unic);
            t.setInteger(u"INSERT", 1);
        });
        if (p.disabled) {
            append(year + QStringLiteral("INVAL.DBF"), [&](xbase::Table& t) {
                t.setString(u"UNIC", unic);
                t.setString(u"NOM_SPRAV", QStringLiteral("МСЭ-001"));
                t.setDate(u"DATE_SPRAV", QDate(2003, 2, 1));
                t.setString(u"GR_INVL", QStringLiteral("2"));
                t.setDate(u"INVL_BEG", QDate(2003, 2, 1));
                t.setDate(u"INVL_END", QDate(2005, 2, 1));
            });
        }
        for (int m = 1; m <= p.lastMonth; ++m) {
            append(year + QStringLiteral("DOXOD.DBF"), [&](xbase::Table& t) {
                t.setDate(u"DATA", QDate(2004, m, 1).addMonths(1).addDays(-1));
                t.setString(u"TAB_N", tabN);
                t.setString(u"SURNAME", surname);
                t.setString(u"NAME", name);
                t.setString(u"PATRON", patron);
                t.setBool(u"YES_DOX", true);
                t.setString(u"KOD", QString::fromLatin1(p.kod));
                t.setInteger(u"SUMMA", p.monthly);
                t.setInteger(u"MES", m);
                t.setInteger(u"GOD", 2004);
                t.setString(u"KOD_ESN_SK", QString::fromUtf8(p.reduction));
                t.setString(u"UNIC", unic);
            });
        }
        ++i;
    }
    for (const QString& ntx : QDir(year).entryList({QStringLiteral("*.ntx")}, QDir::Files))
        QFile::remove(year + ntx);
}

// Runs the key over the marked cards, months 1 to last, the date of state given; the path of
// the tax file written.
QString runForm(ProgramFolder& f, const char* key, int last, const char* date) {
    if (!QDir(f.path()).mkpath(QStringLiteral("gni")))
        ADD_FAILURE() << "no folder gni";
    f.setIni(QStringLiteral("Main"), QStringLiteral("sPathGNI"),
             f.path() + QStringLiteral("\\gni\\"));
    f.setIni(QStringLiteral("Firma"), QStringLiteral("sTelRuk"), QStringLiteral("22-33-44"));
    f.setIni(QStringLiteral("Firma"), QStringLiteral("sTelBuh"), QStringLiteral("22-33-45"));
    addPersons(f);
    const ProgramRun run =
        f.runBlank({QString::fromLatin1(key)},
                   QStringLiteral("persons 0\nmonths 1 %1\ndate %2\npreview form.frp\nfile write\n")
                       .arg(last)
                       .arg(QString::fromLatin1(date)));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty())
        << run.log.join('\n').toStdString();
    EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1);
    const QStringList files = QDir(f.file(QStringLiteral("gni"))).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 1) << run.log.join('\n').toStdString();
    return files.isEmpty() ? QString() : f.file(QStringLiteral("gni/") + files[0]);
}

void expectLines(const QStringList& lines, std::initializer_list<const char*> expected) {
    for (const char* line : expected)
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

}  // namespace

// January to June, the quarter April to June, on the 2004 rules (the sample computes the ESN
// months itself, [Main] bAutoESN): every base is within the first bracket, so budget 28 %,
// FSS 4 %, FFOMS 0.2 %, TFOMS 3.4 %; PFR (all born after 1966) insurance 8 %, funded 6 %.
// - ИНВАЛИДОВ, disabled, 10 000 a month under "5ИНВ" (up to 100 000 a year exempt from the
//   budget, medical and FSS parts, not from PFR): in line 0100 and in line 0400, 60 000
//   (quarter 30 000, months 10 000); line 0500 is 0400 at 28 % / 2, 4 %, 0.2 %, 3.4 %:
//   8 400 | 2 400 | 120 | 2 040.
// - ВМЕНОВ, 8 000 a month of imputed income ("ВМЕН"): out of line 0100; his PFR parts
//   (3 840 + 2 880) are all imputed and leave line 0300.
// - ДОГОВОРОВ, a civil contract ("9ДОГ"), 5 000 a month: in line 0100, not in its FSS column.
// - УХОДОВ, 20 000 a month, leaves on 15 May: January to May, 100 000.
// Line 0100: 60 000 + 48 000 + 30 000 + 100 000 - 48 000 = 190 000; FSS 190 000 - 30 000 =
//   160 000. April, May: 10 000 + 5 000 + 20 000 = 35 000 (FSS 30 000); June 10 000 + 5 000 =
//   15 000 (FSS 10 000); quarter 85 000 (FSS 70 000).
// Line 0200 a, the budget tax before the PFR deduction, per person: ИНВАЛИДОВ PFR 4 800 +
//   3 600 + 8 400 (0500) = 16 800; ВМЕНОВ 3 840 + 2 880 - 6 720 imputed = 0; ДОГОВОРОВ 28 % of
//   30 000 = 8 400; УХОДОВ 28 % of 100 000 = 28 000; 53 200. Quarter: 11 200 + 4 200 + 8 400 =
//   23 800; June 1 400 + 2 800 = 4 200.
//   b: 4 % of 100 000 + 2 400 = 6 400; c: 0.2 % of 130 000 + 120 = 380; d: 3.4 % of 130 000 +
//   2 040 = 6 460.
// Line 0300: PFR less the imputed parts: (19 040 - 3 840) + (14 280 - 2 880) = 26 600.
// Line 0600 = 0200 - 0300 - 0500: 53 200 - 26 600 - 8 400 = 18 200; 4 000; 260; 4 420.
TEST(EsnCases, AdvancePaymentLinesAndFile) {
    ProgramFolder f;
    const QString path = runForm(f, "AVESN", 6, "15.07.2004");
    const QStringList lines = text::fromOem(test::ReadFile(path)).split(QStringLiteral("\r\n"));
    // П0000 2, the line (001 = 0100, 011 its quarter, 012..014 its months, 004 = 0400),
    // the column (0003 budget, 0004 FSS, 0005 FFOMS, 0006 TFOMS).
    expectLines(lines, {"П000020010003:190000", "П000020010004:160000", "П000020010005:190000",
                        "П000020010006:190000", "П000020011003:85000",  "П000020011004:70000",
                        "П000020012003:35000",  "П000020012004:30000",  "П000020013003:35000",
                        "П000020014003:15000",  "П000020014004:10000",  "П000020040003:60000",
                        "П000020040004:60000",  "П000020041003:30000",  "П000020042003:10000",
                        "П000020044006:10000",  "П000020050003:8400",   "П000020050004:2400",
                        "П000020050005:120",    "П000020050006:2040",   "П000020020003:53200",
                        "П000020021003:23800",  "П000020024003:4200",   "П000020020004:6400",
                        "П000020020005:380",    "П000020020006:6460",   "П000020030003:26600",
                        "П000020060003:18200",  "П000020060004:4000",   "П000020060005:260",
                        "П000020060006:4420"});
    // Section 3: the disabled person with the certificate of the card.
    expectLines(lines, {"П000030001003:ИНВАЛИДОВ,ИВАН,ИВАНОВИЧ", "П000030004003:II",
                        "П000030006003:60000", "П000030007003:30000", "П000030010003:10000"});
    test::ExpectKept(path, QStringLiteral(MELTA_SOURCE_DIR "/tests/e2e/avesn-cases.txt"));
}

// The declaration of the year over the same persons: nothing is paid after June, so the
// period lines are those of the half-year and the last quarter (October to December) is
// empty; line 1100 holds the civil contract's payments outside the FSS base, 30 000.
TEST(EsnCases, DeclarationOfTheYear) {
    ProgramFolder f;
    const QString path = runForm(f, "DECLESN", 12, "15.01.2005");
    const QStringList lines = text::fromOem(test::ReadFile(path)).split(QStringLiteral("\r\n"));
    expectLines(lines, {"П000020010003:190000", "П000020010004:160000", "П000020011003:0",
                        "П000020014003:0", "П000020020003:53200", "П000020020004:6400",
                        "П000020030003:26600", "П000020040003:60000", "П000020041003:0",
                        "П000020050003:8400", "П000020060003:18200", "П000020060006:4420",
                        "П000020110004:30000", "П000020110003:0"});
    test::ExpectKept(path, QStringLiteral(MELTA_SOURCE_DIR "/tests/e2e/declesn-cases.txt"));
}
