// The ADV-11 figures of [ADV11]: the form's reading and writing, row rules, totals and their
// texts, and the exchange file against a kept file in code page 866.
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/text/CodePage.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"
#include "reports/pfr/Adv11Figures.h"
#include "reports/pfr/PfrFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// A file that cannot be opened gives a marker text, so it cannot be mistaken for an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The parse result is dereferenced unchecked, so the text must be a valid amount.
Money m(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// Gives each test its own program folder and fixed run values. The run values are globals shared
// by the whole process, so ResetPfrRun is called both before and after a test.
class Adv11Fixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        StartReportProgram(dir_.path());
        ResetPfrRun();
        sVersOtch = QStringLiteral("3.33");
        NomPachPF = 3;
        NomDokADV11 = 1;
        // The date is kept as a count of days from 30.12.1899. 15.02.2005 becomes 38398 and comes
        // out in the statement line as "15/02/2005".
        DateSostPF = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2005, 2, 15)));
        GodPF = 2004;
        KatPF = QStringLiteral("НР");
        // The drive path ends up inside the program folder: the pack test finds its file under the
        // folder A there.
        ProgIni->writeString("Main", "sPathGNI", "a:\\");
    }
    void TearDown() override { ResetPfrRun(); }

    static PfFirma firma() {
        return {QStringLiteral("087-001-012345"), QStringLiteral("7701234567"),
                QStringLiteral("770101001"), QStringLiteral("ООО \"Ромашка\"")};
    }
    // Writes only the keys it is given. A key left out stays absent, which is not the same as a
    // flag stored as 0, as the tests of missing and cleared flags show.
    void set(const std::vector<std::pair<const char*, const char*>>& keys) {
        for (const auto& [k, v] : keys) {
            ProgIni->writeString("ADV11", QString::fromLatin1(k), QString::fromLatin1(v));
        }
    }
    QString folder() const { return dir_.path(); }
    QStringList lines() { return Adv11Lines(*ProgIni); }

private:
    QTemporaryDir dir_;
};

}  // namespace

TEST_F(Adv11Fixture, FirstUseHasOnlyTheFirstPaymentRow) {
    // Nothing has been stored under ADV11 yet, so every value here is a default. The statement
    // date is the last day of the year passed in.
    const Adv11Values v = LoadADV11(*ProgIni, 2004);
    EXPECT_EQ(v.dateSost, QStringLiteral("31.12.2004"));
    EXPECT_EQ(v.prizTarif, 1);
    EXPECT_EQ(Adv11TarifText(v.prizTarif), QStringLiteral("М"));
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < 3; ++r) {
            // The comparison gives true for one row of the nine, the first of the payment group,
            // and demands that the other eight are clear.
            EXPECT_EQ(v.rows[g][r].set, g == Adv11Ypl && r == 0) << g << r;
            EXPECT_EQ(v.rows[g][r].year, 2002);
            EXPECT_TRUE(v.rows[g][r].str.isZero());
        }
    }
}

TEST_F(Adv11Fixture, ValuesComeBackAtTheNextStart) {
    Adv11Values v = LoadADV11(*ProgIni, 2004);
    v.kolPach = 2;
    v.chisLic = 17;
    v.dateSost = QStringLiteral("20.01.2005");
    v.rows[Adv11End][0] = {true, 2003, m("1234.5"), m("0.45")};
    v.prizTarif = 0;
    v.nachNak = m("99.99");
    ASSERT_TRUE(SaveADV11(*ProgIni, v));
    // Amounts are stored with two decimals, so 1234.5 becomes 1234.50. The pack number is not
    // among the saved keys.
    EXPECT_EQ(ProgIni->readString("ADV11", "sEndStr1", {}), QStringLiteral("1234.50"));
    EXPECT_FALSE(ProgIni->valueExists("ADV11", "iNomPach"));
    // A second IniFile over the same path reads what SaveADV11 put on disk, not what ProgIni still
    // holds in memory.
    const Adv11Values back = LoadADV11(ini::IniFile(ProgIni->path()), 2004);
    EXPECT_EQ(back.kolPach, 2);
    EXPECT_EQ(back.chisLic, 17);
    EXPECT_EQ(back.dateSost, v.dateSost);
    EXPECT_TRUE(back.rows[Adv11End][0].set);
    EXPECT_EQ(back.rows[Adv11End][0].year, 2003);
    EXPECT_EQ(back.rows[Adv11End][0].nak, m("0.45"));
    EXPECT_EQ(back.prizTarif, 0);
    EXPECT_EQ(back.nachNak, m("99.99"));
}

TEST(Adv11Rows, AClearRowClearsTheLaterRowsOfItsGroup) {
    Adv11Values v;
    for (auto& g : v.rows) {
        for (auto& r : g) {
            r.set = true;
        }
    }
    // Clearing the first row must clear the second and third. Clearing the second must clear the
    // third and leave the first. The group at the end has no clear row and must stay untouched.
    v.rows[Adv11Beg][0].set = false;
    v.rows[Adv11Ypl][1].set = false;
    EnforceAdv11Rows(v);
    EXPECT_FALSE(v.rows[Adv11Beg][1].set);
    EXPECT_FALSE(v.rows[Adv11Beg][2].set);
    EXPECT_TRUE(v.rows[Adv11Ypl][0].set);
    EXPECT_FALSE(v.rows[Adv11Ypl][2].set);
    EXPECT_TRUE(v.rows[Adv11End][2].set);
}

TEST(Adv11Totals, SetRowsAreSummedAndPrintedInWholeRoubles) {
    Adv11Values v;
    v.rows[Adv11Beg][0] = {true, 2002, m("1234.56"), m("0")};
    v.rows[Adv11Beg][1] = {true, 2003, m("0.45"), m("0")};
    // This row is not set, so its 500 must stay out of both totals: 1234.56 + 0.45 = 1235.01.
    v.rows[Adv11Beg][2] = {false, 2003, m("500"), m("500")};
    v.rows[Adv11Ypl][0] = {true, 2004, m("0"), m("0")};
    const std::array<Money, 6> t = SumADV11(v);
    EXPECT_EQ(t[0], m("1235.01"));
    EXPECT_TRUE(t[1].isZero());
    // The totals go in pairs by group, str before nak, so index 0 is the first debt amount and 4
    // belongs to the debt at the end. A group with a set row prints "0" for a zero total, while a
    // group without one prints nothing.
    const struct {
        int index;
        bool setRow;
        const char* text;
    } cases[] = {{0, true, "1235"}, {1, true, "0"}, {2, true, "0"}, {4, false, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Adv11ItogText(t[c.index], c.setRow), QString::fromLatin1(c.text)) << c.index;
    }
}

TEST(Adv11Date, StatementDateTexts) {
    // Day and month may have one digit. The texts below fail for different reasons: a missing
    // part, a day out of range, an empty mask, a wrong separator and letters.
    EXPECT_EQ(Adv11Date("31.12.2004"), QDate(2004, 12, 31));
    EXPECT_EQ(Adv11Date("1.2.2005"), QDate(2005, 2, 1));
    for (const char* bad : {"", "31.12.", "32.12.2004", "  .  .    ", "31/12/2004", "a.b.cdef"}) {
        EXPECT_FALSE(Adv11Date(QString::fromLatin1(bad))) << bad;
    }
}

TEST_F(Adv11Fixture, PackOfTwoEarlierDebtsEqualsTheKeptFile) {
    set({{"iKolPach", "1"},
         {"iChisLic", "3"},
         {"sDateSost", "31.12.2004"},
         {"iPrizTarif", "0"},
         {"sNachStr1", "12345.67"},
         {"sNachNak1", "2345.49"},
         {"bCB1", "1"},
         {"bCB2", "1"},
         {"bCB3", "0"},
         {"iBegY1", "2002"},
         {"iBegY2", "2003"},
         {"sBegStr1", "1000.40"},
         {"sBegStr2", "200.30"},
         {"sBegNak1", "0.00"},
         {"sBegNak2", "0.00"},
         {"sBegStr3", "777.00"},
         {"bCB5", "1"},
         {"bCB6", "0"},
         {"bCB7", "0"},
         {"iYplY1", "2004"},
         {"sYplStr1", "5000.00"},
         {"sYplNak1", "1200.49"},
         {"bCB8", "1"},
         {"bCB9", "0"},
         {"bCB10", "0"},
         {"iEndY1", "2004"},
         {"sEndStr1", "10.50"}});
    // This has to run first: WriteFilePFToDisk is given only the organisation and the callbacks,
    // so the figures must already have been written. The flags bCB1 to bCB3 belong to the debt at
    // the beginning, 5 to 7 to the payments and 8 to 10 to the debt at the end. Row 3 has an
    // amount of 777.00 but a flag of 0.
    WriteFileADV11(*ProgIni, firma());
    QStringList messages;
    int shown = 0;
    // The first callback collects messages and the second counts its calls. A successful run gives
    // no message and calls the second exactly once.
    WriteFilePFToDisk(firma(), {[&](const QString& t) { messages << t; }, [&] { ++shown; }});
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(shown, 1);
    // The name begins with the last group of the registration number, 012345, and the extension is
    // pack number 3 in three digits.
    const QString target = folder() + "/A/01234500.003";
    const QByteArray kept =
        readAll(QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/adv11/units/adv11_pack.txt"));
    // The comparison is made on raw bytes, so the code page and line ends count too. The text is
    // decoded only for the failure message.
    EXPECT_EQ(readAll(target), kept) << text::fromOem(readAll(target)).toStdString();
    // the pack line carries 21 fields
    const QStringList written = text::fromOem(readAll(target)).split("\r\n");
    // Stops the test before the third line is indexed if the file came out short.
    ASSERT_GE(written.size(), 3);
    EXPECT_EQ(written[2].split(',').size(), 21);
}

TEST_F(Adv11Fixture, NoRowSetEndsWithTheStatement) {
    set({{"bCB1", "0"},
         {"bCB2", "0"},
         {"bCB3", "0"},
         {"bCB5", "0"},
         {"bCB6", "0"},
         {"bCB7", "0"},
         {"bCB8", "0"},
         {"bCB9", "0"},
         {"bCB10", "0"},
         {"sBegStr1", "5.00"}});
    const QStringList l = lines();
    // With no row set there is only the statement line. The 5.00 stored for a cleared row reaches
    // none of its amounts.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0], QStringLiteral("\"ВУПЛ\",1,2004,\"31/12/2004\",1,1,\"НР\",\"\",\"М\",0.00,0.00,"
                                   "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                                   "\"15/02/2005\",0,0,0"));
    // Nine leading fields, twelve amounts, the date and three closing numbers make 25. Counting by
    // commas works because no field here contains one.
    EXPECT_EQ(l[0].split(',').size(), 25);
}

TEST_F(Adv11Fixture, MissingFlagsAreSummedButNotListed) {
    set({{"sBegStr1", "1.60"}, {"sBegStr2", "2.60"}, {"sYplNak3", "3.50"}});
    // No flag is stored at all in this test. The amounts still enter the totals, but no row line
    // follows and the three closing numbers stay 0.
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 1);
    const QStringList f = l[0].split(',');
    // The sum 4.20 is rounded as a whole to 4.00. Rounding each amount first would give 2 + 3 =
    // 5.00.
    EXPECT_EQ(f[12], QStringLiteral("4.00"));  // 1.60 + 2.60 converted once
    EXPECT_EQ(f[16], QStringLiteral("4.00"));
    EXPECT_EQ(f.mid(22), (QStringList{"0", "0", "0"}));
}

TEST_F(Adv11Fixture, TariffSign) {
    const struct {
        const char* stored;
        const char* sign;
    } cases[] = {{"0", "\"Р\""}, {"1", "\"М\""}, {"2", "\"М\""}, {"-1", "\"М\""}};
    // Only a stored 0 gives "Р". Values outside the two choices, such as 2 and -1, fall to "М"
    // like 1. The sign is the ninth field, index 8.
    for (const auto& c : cases) {
        set({{"iPrizTarif", c.stored}});
        EXPECT_EQ(lines()[0].split(',')[8], QString::fromUtf8(c.sign)) << c.stored;
    }
}

TEST_F(Adv11Fixture, ADateThatIsNoDateStopsTheFileAndKeepsTmp) {
    {
        // An earlier temporary file is laid down first, to show that the error comes before that
        // file is opened for writing.
        QFile tmp(PfTmpPath());
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("earlier\r\n");
    }
    set({{"sDateSost", "31.13.2004"}});
    try {
        WriteFileADV11(*ProgIni, firma());
        // Reached only if nothing was thrown, since a run without an error must not pass.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("\"31.13.2004\" - неверная дата."));
    }
    EXPECT_EQ(readAll(PfTmpPath()), QByteArray("earlier\r\n"));
    set({{"sDateSost", "31.12.2004"}, {"sNachStr1", "12,34,5"}});
    // The date was made valid again just above, so the exception here comes from the amount
    // "12,34,5".
    EXPECT_THROW(lines(), std::runtime_error);
}
