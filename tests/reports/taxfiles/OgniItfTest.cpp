/*
 * Checks how WriteOgniItf turns an exchange file into an .itf file in INI form, with the sections
 * Description, Values and Types. Each coded "П" line becomes a value under its code plus a type:
 * "6" for a number, "100" for a text. Most tests compose a small exchange file by hand; the last
 * two run a real writer first and convert its output. OgniNumber, tested on its own, decides what
 * counts as a number.
 */
#include "TaxFileFixture.h"
#include "reports/taxfiles/WriteFileAvEsn.h"
#include "reports/taxfiles/WriteFileDeclPf.h"
#include "reports/taxfiles/WriteOgniItf.h"

using namespace melta;

namespace {

class OgniItfTest : public TaxFileFixture {
protected:
    // The version is set by hand because most tests here run no report writer, which would
    // otherwise leave it in the context.
    void SetUp() override {
        TaxFileFixture::SetUp();
        ini->writeString("Main", "sPathSoftOut", programFolder + "/ogni");
        context.sVersOtch = "4.09";
    }
    // An exchange file of the given lines in code page 866.
    QString exchange(const QStringList& lines) {
        const QString path = programFolder + "/O5678905.007";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines) {
            file.write(text::toOem(line) + "\r\n");
        }
        return path;
    }
    // The .itf file is in the ANSI code page, unlike the exchange file. The raw text is needed to
    // check section order and the absence of names, which reading by key does not show.
    QString itfText(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return text::fromAnsi(file.readAll());
    }
};

}  // namespace

TEST_F(OgniItfTest, NumbersTextsAndRepeatedCodes) {
    // П000010002000 appears twice because real files repeat codes from block to block. An INI key
    // holds one value, so the later line wins: the twenty-digit code replaces 1010510.
    const QString path = exchange({
        "ПризФОтч:1",
        "ПериодВерОтч:11.06.2004,",
        "КолПокФОтч:350",
        "П000010000100:01",
        "П000010001000:45286555000",
        "П000010002000:1010510",
        "П000010002000:18210201010011000110",
        "П000320013003:1234.50",
        "П000220010006:14.00",
        "П000220010106:0.200",
        "П000020010004:-7",
        "П000030001003:Иванов,Иван,Иванович",
        "П000030004003:",
        "П000330001004:770101001",
        "П000020010005:00012",
        "П000020010006:1.23456",
        "@@@",
        "===",
    });
    EXPECT_TRUE(WriteOgniItf(context, path, "1151050", "15.04.2005", "10:20:30"));
    EXPECT_EQ(ui.messages, QStringList{"Файл для приема в программу ОГНИ сформирован."});
    // The default "-" tells a missing key from an empty value, which matters for П000030004003: it
    // must be present, with an empty text.
    const ini::IniFile itf(programFolder + "/ogni/1151050.itf");
    EXPECT_EQ(itf.readString("Description", "VerProgr", "-"), "МЕЛТА 4.09");
    EXPECT_EQ(itf.readString("Description", "DateCalc", "-"), "15.04.2005");
    EXPECT_EQ(itf.readString("Description", "TimeCalc", "-"), "10:20:30");
    struct Case {
        const char* key;
        const char* value;
        const char* type;
    };
    // Numbers lose trailing zeros and get a decimal comma: 1234.50 becomes 1234,5 and 14.00
    // becomes 14. Leading zeros (01, 00012) and five decimals make a value a text, kept exactly as
    // written. П000330001004 holds nine plain digits and is a text all the same, so the code
    // matters as well as the look of the value.
    const Case cases[] = {
        {"П000010000100", "01", "100"},
        {"П000010001000", "45286555000", "100"},
        {"П000010002000", "18210201010011000110", "100"},  // the last of the code's lines
        {"П000320013003", "1234,5", "6"},
        {"П000220010006", "14", "6"},
        {"П000220010106", "0,2", "6"},
        {"П000020010004", "-7", "6"},
        {"П000030001003", "Иванов,Иван,Иванович", "100"},
        {"П000030004003", "", "100"},
        {"П000330001004", "770101001", "100"},
        {"П000020010005", "00012", "100"},
        {"П000020010006", "1.23456", "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itf.readString("Values", c.key, "-"), QString::fromUtf8(c.value)) << c.key;
        EXPECT_EQ(itf.readString("Types", c.key, "-"), QString::fromUtf8(c.type)) << c.key;
    }
    const QString text = itfText(programFolder + "/ogni/1151050.itf");
    // Header lines without a "П" code and digits serve the exchange file and are not carried over.
    EXPECT_FALSE(text.contains("ПризФОтч"));
    EXPECT_FALSE(text.contains("КолПокФОтч"));
    EXPECT_TRUE(text.startsWith("[Description]\r\n"));
}

TEST_F(OgniItfTest, SevenDigitBudgetCodeIsANumber) {
    // An empty result means "treat as text". Seven digits pass even under the budget code,
    // thirteen are too many, a comma is not accepted as input, and minus zero loses its sign.
    EXPECT_EQ(OgniNumber("П000010002000", "1010510"), "1010510");
    EXPECT_EQ(OgniNumber("П000020010003", "0"), "0");
    EXPECT_EQ(OgniNumber("П000020010003", "-0.00"), "0");
    EXPECT_EQ(OgniNumber("П000020010003", "1234567890123"), "");
    EXPECT_EQ(OgniNumber("П000020010003", "12,5"), "");
}

TEST_F(OgniItfTest, FreshFileWithoutKeysOfAnEarlierRun) {
    QDir().mkpath(programFolder + "/ogni");
    QFile old(programFolder + "/ogni/1151050.itf");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A key that the new exchange file lacks; it would survive if the converter merely updated the
    // existing .itf file.
    old.write("[Values]\r\nП000099999999=5\r\n");
    old.close();
    EXPECT_TRUE(WriteOgniItf(context, exchange({"П000010002000:1010510"}), "1151050", "d", "t"));
    EXPECT_FALSE(itfText(programFolder + "/ogni/1151050.itf").contains("П000099999999"));
}

TEST_F(OgniItfTest, MissingExchangeFileAndDefaultFolder) {
    // With no folder set, the converter uses TMP under the program folder and stores that choice
    // back in the INI settings, as the read below confirms.
    ini->writeString("Main", "sPathSoftOut", "");
    EXPECT_FALSE(WriteOgniItf(context, programFolder + "/none.007", "1151058", "d", "t"));
    EXPECT_EQ(ui.messages, QStringList{"Файл " + programFolder + "/none.007 не существует."});
    const QString folder = ini->readString("Main", "sPathSoftOut", "");
    EXPECT_EQ(folder, programFolder + "/TMP/");
    // The call returns false, yet the .itf file exists with its description and without values. A
    // caller cannot take the presence of the file as a sign of success.
    const ini::IniFile itf(programFolder + "/TMP/1151058.itf");
    EXPECT_EQ(itf.readString("Description", "VerProgr", "-"), "МЕЛТА 4.09");
    EXPECT_FALSE(itf.sectionExists("Values"));
}

TEST_F(OgniItfTest, FromAWrittenFile) {
    provideNames(TaxForm::AvEsn);
    fillHeadCells();
    variables.set("KatNp1", "0");
    variables.set("KatNp2", "1");
    variables.set("b1", "1500");
    // The exchange file goes to the same folder as the .itf file. The name of the first comes from
    // the INN, that of the second from the form number, so they do not collide.
    ASSERT_TRUE(WriteFileAvEsn(context, programFolder + "/ogni/"));
    ASSERT_TRUE(WriteOgniItf(context, programFolder + "/ogni/O5678905.007", "1151050",
                             context.fileStampTime.toString("dd.MM.yyyy"),
                             context.fileStampTime.toString("HH:mm:ss")));
    const ini::IniFile itf(programFolder + "/ogni/1151050.itf");
    EXPECT_EQ(itf.readString("Description", "TimeCalc", "-"), "10:20:30");
    EXPECT_EQ(itf.readString("Values", "П000020010004", "-"), "1500");
    EXPECT_EQ(itf.readString("Types", "П000020010004", "-"), "6");
    // Written as 0.00 in the exchange file and reduced to a plain 0 here.
    EXPECT_EQ(itf.readString("Values", "П000320019005", "-"), "0");
}

// From a written PFR declaration: identifiers keep every digit as texts, the three-decimal
// tariffs are rewritten as the input program reads numbers.
TEST_F(OgniItfTest, FromAWrittenPfrDeclaration) {
    provideNames(TaxForm::DeclPf);
    fillHeadCells();
    // The leading zero would be lost if this code were passed on as a number.
    context.firma.okato = "04401377000";
    variables.set("tarifStr521", "14.5");
    variables.set("tarifNak531", "0.2");
    variables.set("base521", "378000");
    ASSERT_TRUE(WriteFileDeclPf(context, programFolder + "/ogni/"));
    ASSERT_TRUE(WriteOgniItf(context, programFolder + "/ogni/O5678905.007", "1151065", "d", "t"));
    const ini::IniFile itf(programFolder + "/ogni/1151065.itf");
    struct Case {
        const char* key;
        const char* value;
        const char* type;
    };
    // The category 10 is a number here, while 01 in the ESN file is a text: the leading zero makes
    // the difference. The tariff 14.5 is written as 14.500 in the declaration and arrives as 14,5.
    const Case cases[] = {
        {"П000010001000", "04401377000", "100"},
        {"П000010002000", "18210202020061000160", "100"},
        {"П000010000100", "10", "6"},
        {"П000220010006", "14,5", "6"},
        {"П000220010108", "0,2", "6"},
        {"П000220010004", "378000", "6"},
        {"П000220010306", "0", "6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(itf.readString("Values", c.key, "-"), QString::fromUtf8(c.value)) << c.key;
        EXPECT_EQ(itf.readString("Types", c.key, "-"), QString::fromUtf8(c.type)) << c.key;
    }
}
