// The exchange-file layer: value forms, file names, the opening records, completing the work
// file, and writing the final file without losing an earlier one.
#include "Szv4Pack.h"

#include "platform/text/CodePage.h"
#include "reports/frame/funct.h"

#include <QDir>
#include <QFile>

using namespace melta;

namespace {

// A file that cannot be opened reads as a marker text, so that it cannot be taken for an empty
// file in a comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// The runs of spaces show that replacing is not repeated until nothing is left. Five spaces end as
// two, as two rounds of joining pairs give 5 -> 3 -> 2, while four go 4 -> 2 -> 1. A hyphen
// between double spaces keeps single ones, so the spaces around hyphens are taken out before
// double spaces are joined.
TEST(StrForPF, ReplacesInOrderInOnePassEach) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"ООО \"Ромашка\"", "ООО 'Ромашка'"},
        {"Завод - Сервис", "Завод-Сервис"},
        {"А  Б", "А Б"},
        {"А   Б", "А Б"},
        {"А    Б", "А Б"},
        {"А     Б", "А  Б"},
        {"А  -  Б", "А - Б"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrForPF(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

// Day numbers count from 30.12.1899, so 1 is the 31st, and 0 stands for no date. Money holds
// ten-thousandths: raw 125000 is 12.5000 and is written as 12.50. An invalid date becomes an empty
// quoted text, while a zero amount is still written as 0.00.
TEST(PfValues, QuotedTextsDatesAndAmounts) {
    EXPECT_EQ(PfText(QStringLiteral("О\"Нил")), QStringLiteral("\"О'Нил\""));
    EXPECT_EQ(PfText(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(PfDate(QDate(2004, 12, 31)), QStringLiteral("\"31/12/2004\""));
    EXPECT_EQ(PfDate(QDate()), QStringLiteral("\"\""));
    EXPECT_EQ(PfDayDate(1), QDate(1899, 12, 31));
    EXPECT_FALSE(PfDayDate(0).isValid());
    EXPECT_EQ(PfAmount(Money::fromRaw(125000)), QStringLiteral("12.50"));
    EXPECT_EQ(PfAmount(Money()), QStringLiteral("0.00"));
    EXPECT_EQ(PfAmount(Money::fromRaw(123456789012345)), QStringLiteral("12345678901.23"));
}

// The name joins what follows the eighth character of the registration number with the pack number
// padded to five digits, a dot standing before the last three. So 7 becomes 00007 and gives
// 00.007. Of a longer number the first five digits are kept: 123456 gives 12.345. A short
// registration number only shortens the name.
TEST(PfFileName, RegistrationNumberAndPackNumber) {
    const struct {
        std::int64_t pack;
        const char* regPf;
        const char* name;
    } cases[] = {
        {7, "087-001-012345", "01234500.007"},
        {123, "087-001-012345", "01234500.123"},
        {123456, "087-001-012345", "01234512.345"},
        {7, "087-001", "00.007"},
        {7, "087-001-01", "0100.007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PfFileName(c.pack, QString::fromUtf8(c.regPf)), QString::fromUtf8(c.name))
            << c.pack << " " << c.regPf;
    }
}

// The setting is a hundredfold version, shown without trailing zeros: 410 gives 4.1 and 400 gives
// 4. With no key in the settings the argument 333 is used. That case must come first, because the
// later ones write the key and it stays written.
TEST_F(Szv4PackFixture, VersionTextFromTheSettings) {
    const struct {
        int nomVers;  // 0: the key is missing
        const char* text;
    } cases[] = {{0, "3.33"}, {400, "4"}, {409, "4.09"}, {333, "3.33"}, {410, "4.1"}};
    for (const auto& c : cases) {
        if (c.nomVers != 0) {
            ProgIni->writeInteger("Main", "NomVers", c.nomVers);
        } else {
            ASSERT_FALSE(ProgIni->valueExists("Main", "NomVers"));
        }
        SetVersOtch(333);
        EXPECT_EQ(sVersOtch, QString::fromUtf8(c.text)) << c.nomVers;
    }
}

// The lines depend on globals, FormaPF, TipFormPF and VidKorrPF among them, as well as on the
// firm. The firm's name has a double space, a spaced hyphen and quotes, so the second line also
// proves that it went through StrForPF.
TEST_F(Szv4PackFixture, OpeningRecordsOfEachForm) {
    FormaPF = 41;
    TerrPF = QStringLiteral("РКС");
    const QStringList lines = HeadPFLines(firma());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("\"ЗГЛВ\",\"04.00\",\"МЕЛТА\",\"3.33\""));
    EXPECT_EQ(lines[1],
              QStringLiteral("\"РБТД\",\"РБТД\",\"087-001-012345\",7701234567,770101001,\"ООО "
                             "'Ромашка-Сервис'\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"ПАЧК\",7,\"ОПИСЬ\",\"ОП61\",\"15/02/2005\",1,2004,\"НР\","
                                       "\"\",\"РКС\",\"ИСХД\",\"\",0,0"));
    // Ends in a bare comma: the number of persons is not known yet and is added by CompletePfLine
    // when the final file is written.
    EXPECT_EQ(lines[3], QStringLiteral("\"ТИПД\",\"ИН41\","));

    const struct {
        int forma, tip, vid;
        const char* kindLine;
        const char* kat;
        const char* tipVid;
    } cases[] = {
        {42, 1, 0, "\"ТИПД\",\"ИН42\",", "\"НР\"", "\"ПЕНС\",\"КОРР\""},
        {43, 2, 1, "\"ТИПД\",\"КОНВ\",", "\"\"", "\"\",\"ОТМН\""},
        {0, 2, 2, nullptr, "\"НР\"", "\"\",\"\""},
    };
    // TipFormPF 0, 1 and 2 give ИСХД, ПЕНС and an empty text, and VidKorrPF 0, 1 and 2 give КОРР,
    // ОТМН and an empty text. Form 43 leaves the category empty though KatPF is set, and form 0
    // has no kind line, so three lines remain. An empty firm is written with zeros for its
    // unquoted numbers.
    for (const auto& c : cases) {
        FormaPF = c.forma;
        TipFormPF = c.tip;
        VidKorrPF = c.vid;
        const QStringList l = HeadPFLines(PfFirma{});
        ASSERT_EQ(l.size(), c.kindLine ? 4 : 3) << c.forma;
        EXPECT_TRUE(l[1].endsWith(QStringLiteral(",\"\",0,0,\"\""))) << l[1].toStdString();
        EXPECT_TRUE(l[2].contains(QStringLiteral(",2004,") + QString::fromUtf8(c.kat) +
                                  QStringLiteral(",\"\",\"РКС\",") + QString::fromUtf8(c.tipVid)))
            << l[2].toStdString();
        if (c.kindLine) {
            EXPECT_EQ(l[3], QString::fromUtf8(c.kindLine));
        }
    }
}

// A line is completed by how it starts, so a person whose name is ПАЧК is left alone, and a kind
// line only while it still ends in the comma. The sums are rounded to whole units and then written
// with two decimals. For form 43 they are written as zeros although PackStrPF and PackNakPF still
// hold values.
TEST_F(Szv4PackFixture, CompletingOnlyThePackAndKindLines) {
    FormaPF = 41;
    KolChelPF = 0;
    PackStrPF = Money::fromRaw(12345000);  // 1234.50 -> 1235
    PackNakPF = Money::fromRaw(4449999);   // 444.9999 -> 445
    const QString pack = QStringLiteral("\"ПАЧК\",7,\"ОПИСЬ\"");
    EXPECT_EQ(CompletePfLine(pack), pack + QStringLiteral(",0.00,0.00,1235.00,445.00,0.00,0,0"));
    EXPECT_EQ(CompletePfLine(QStringLiteral("\"ТИПД\",\"ИН41\",")),
              QStringLiteral("\"ТИПД\",\"ИН41\",0"));
    KolChelPF = 12;
    EXPECT_EQ(CompletePfLine(QStringLiteral("\"ТИПД\",\"ИН42\",")),
              QStringLiteral("\"ТИПД\",\"ИН42\",12"));
    const QString person = QStringLiteral("\"ИН41\",1,\"\",\"ПАЧК\",\"ПАЧК\"");
    EXPECT_EQ(CompletePfLine(person), person);
    EXPECT_EQ(CompletePfLine(QStringLiteral("\"ТИПД\",\"ИН41\",5")),
              QStringLiteral("\"ТИПД\",\"ИН41\",5"));
    FormaPF = 43;
    EXPECT_EQ(CompletePfLine(pack), pack + QStringLiteral(",0.00,0.00,0.00,0.00,0.00,0,0"));
}

TEST_F(Szv4PackFixture, EmptyPackWrittenToTheFloppyFolderInCodePage866) {
    FormaPF = 41;
    ASSERT_TRUE(WriteHeadPFToFile(firma()));
    QStringList messages;
    int shown = 0;
    WriteFilePFToDisk(firma(), {[&](const QString& m) { messages << m; }, [&] { ++shown; }});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(shown, 1);
    const QString target = folder() + "/A/01234500.007";
    EXPECT_EQ(QDir::cleanPath(FileNamePF), QDir::cleanPath(target));
    const QByteArray bytes = readAll(target);
    const QString text = text::fromOem(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"ТИПД\",\"ИН41\",0\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(",0,0,0.00,0.00,0.00,0.00,0.00,0,0\r\n")));
    // Encoding the decoded text again must give the same bytes, so no character was lost on the
    // way to code page 866.
    EXPECT_EQ(bytes, text::toOem(text));
    // the work file stays in 1251, not completed
    EXPECT_TRUE(text::fromAnsi(readAll(PfTmpPath())).endsWith(QStringLiteral("\"ИН41\",\r\n")));
}

// A plain file stands where a folder would be needed, so the target folder cannot be created
// whatever rights the user has. The message names the full path, the second callback is not called
// and FileNamePF stays empty.
TEST_F(Szv4PackFixture, UnwritableTargetFolderSaysSo) {
    FormaPF = 41;
    QFile blocker(folder() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProgIni->writeString("Main", "sPathGNI", folder() + "/blocker/out/");
    ASSERT_TRUE(WriteHeadPFToFile(firma()));
    QStringList messages;
    int shown = 0;
    WriteFilePFToDisk(firma(), {[&](const QString& m) { messages << m; }, [&] { ++shown; }});
    EXPECT_EQ(messages, QStringList{"Файл " + folder() + "/blocker/out/01234500.007 не записан."});
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(FileNamePF.isEmpty());
}

// Two ways to fail, one in reading the work file and one in writing the target. After both the
// earlier pack must still be there byte for byte, so the target may not be emptied before the new
// content is certain.
TEST_F(Szv4PackFixture, FailedWriteKeepsTheEarlierFile) {
    FormaPF = 41;
    const QString target = folder() + "/A/01234500.007";
    ASSERT_TRUE(QDir().mkpath(folder() + "/A"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier pack\r\n");
    }
    // the work file is missing
    QFile::remove(PfTmpPath());
    QStringList messages;
    WriteFilePFToDisk(firma(), {[&](const QString& m) { messages << m; }, [] {}});
    // The message shows the path as the settings give it, with a:\, and not the folder it is
    // mapped to.
    EXPECT_EQ(messages, QStringList{"Файл a:\\01234500.007 не записан."});
    EXPECT_EQ(readAll(target), QByteArray("earlier pack\r\n"));

    // the target folder refuses writing (not for a user who may write anywhere)
    ASSERT_TRUE(WriteHeadPFToFile(firma()));
    ASSERT_TRUE(QFile::setPermissions(folder() + "/A", QFile::ReadOwner | QFile::ExeOwner));
    messages.clear();
    WriteFilePFToDisk(firma(), {[&](const QString& m) { messages << m; }, [] {}});
    // The rights are given back before any check can leave the test, because the temporary folder
    // could not be removed otherwise.
    QFile::setPermissions(folder() + "/A", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // No message means that the write went through despite the read-only folder. The earlier pack
    // is then rightly replaced, and the checks below do not apply.
    if (messages.isEmpty()) {
        GTEST_SKIP() << "this user writes into a read-only folder";
    }
    EXPECT_EQ(messages, QStringList{"Файл a:\\01234500.007 не записан."});
    EXPECT_EQ(readAll(target), QByteArray("earlier pack\r\n"));
}
