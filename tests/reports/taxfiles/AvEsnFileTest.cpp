/*
 * Drives WriteFileAvEsn through TaxFileFixture and checks the exchange file it leaves behind line
 * by line: identification header, coded "П" lines, list sections and closing marks. A test changes
 * variables, cells, INI settings or the firma row, calls the writer, and reads the result back as
 * lines, from which codesOf, valueOf and valuesOf pick codes and values. Failure cases check the
 * returned bool together with the message in ui and the state of the target file. The name of the
 * file is derived from the INN, so tests that switch the taxpayer must look under another name.
 */
#include "FormCodes.h"
#include "TaxFileFixture.h"
#include "reports/taxfiles/WriteFileAvEsn.h"

using namespace melta;

namespace {

class AvEsnFileTest : public TaxFileFixture {
protected:
    // GoogleTest calls just the most derived SetUp, so the base one has to be called here, before
    // anything uses the context and variables it prepares. provideNames supplies the names the
    // form reads; a name that is absent stops the file, as MissingNameFailsWithAMessageAndNoFile
    // shows.
    void SetUp() override {
        TaxFileFixture::SetUp();
        provideNames(TaxForm::AvEsn);
        variables.set("KatNp1", "0");
        variables.set("KatNp2", "1");
        variables.set("TipOr1", "V");
        fillHeadCells();
    }
    // The name is "O", five digits of the INN, two digits of the year and the document number as
    // extension. INN 1234567890 gives 56789, year 2005 gives 05 and document 7 gives .007. A
    // twelve-digit INN such as 771234567890 gives 45678, so in both lengths the digits at the very
    // end (one or two) are left out.
    QString path() const { return folder() + "O5678905.007"; }
    // EXPECT is used because GoogleTest's fatal ASSERT macros need a function returning void.
    // After a failed write the helper therefore still returns whatever it could read, and a test
    // that indexes into the lines has to check their number itself.
    QStringList write() {
        EXPECT_TRUE(WriteFileAvEsn(context, folder())) << context.errorText.toStdString();
        return readLines(path());
    }
};

}  // namespace

TEST_F(AvEsnFileTest, OrganisationHeaderBlocksLineByLine) {
    const QStringList lines = write();
    // The first line joins INN, KPP and time stamp at fixed widths: 1234567890 is filled up with
    // "**" to twelve characters, then come 123401001, 20050415 and 102030. ИдДок ends in the year
    // 2005 and the number 00000007, the same number as in the file extension. The head has no INN
    // here and so gets home telephone, identity document and address lines, while the accountant,
    // who has INN and telephone, gets three lines.
    const QStringList expected{
        "ИдФайл:1234567890**12340100120050415102030",
        "ТипИнф:ОТЧЕТНОСТЬНП",
        "ВерсФорм:3.00",
        "ИдПол:1234",
        "ВерсПрог:4.09",
        "КолДок:1",
        "НаимОтпрЮл:ООО Ромашка",
        "ТелОтпр:123-45-67",
        "@@@",
        "ИдДок:1234567890**123401001200500000007",
        "ДатаДок:15.03.2005",
        "###",
        "НаимЮЛПол:ООО Ромашка",
        "ИННЮЛ:1234567890",
        "КППЮЛ:123401001",
        "ОГРН:1027700000001",
        "###",
        "ФИОРук:Иванов,Иван,Иванович",
        "ИННРук:",
        "ТелСлужРук:",
        "ТелДомРук:111-22-33",
        "УдЛичнРук:21,4501 123456",
        "ВыдУдЛичнРук:ОВД",
        "ДатаУдЛичнРук:01.02.2003",
        "АдрМЖРукРФ:,123456,77,,МОСКВА,,ЛЕНИНА,1,2,3",
        "ФИОБух:Петрова,Анна,Ивановна",
        "ИННБух:771234567890",
        "ТелСлужБух:222-33-44",
        "ФИОУпПред:,,",
        "###",
        "ПризФОтч:1",
        "КНД:1151050",
        "НаимФОтч:РАСЧЕТ ПО АВАНСОВЫМ ПЛАТЕЖАМ ПО ЕДИНОМУ СОЦИАЛЬНОМУ НАЛОГУ ДЛЯ ЛИЦ, "
        "ПРОИЗВОДЯЩИХ ВЫПЛАТЫ ФИЗИЧЕСКИМ ЛИЦАМ; ОРГАНИЗАЦИЙ; ИНДИВИДУАЛЬНЫХ ПРЕДПРИНИМАТЕЛЕЙ; "
        "ФИЗИЧЕСКИХ ЛИЦ, НЕ ПРИЗНАВАЕМЫХ ИНДИВИДУАЛЬНЫМИ ПРЕДПРИНИМАТЕЛЯМИ",
        "ВерФОтч:3.00001",
        "ПериодВерОтч:11.06.2004,",
        "ПризВидДок:1",
        "ПризПериодОтч:3",
        "НомерПериодОтч:01",
        "ГодПериодОтч:2005",
        "ДокПредст:210",
        "ОКЕИ:383",
        "КолПокФОтч:350",
        "###",
        "П000010000100:01",
        "П000010001000:45286555000",
        "###",
        "П000010002000:1010510",
    };
    // A fatal check, since indexing a QStringList past its end in the loop below would be
    // undefined. The file is longer than this list; the comparison stops after the first coded
    // blocks.
    ASSERT_GE(lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
    // Nothing existed under the target name, so there was nothing to ask about overwriting.
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("\n").toStdString();
    // The writer also leaves the report version in the context. WriteOgniItf later puts that field
    // into its own description, so it is a result other code depends on.
    EXPECT_EQ(context.sVersOtch, "4.09");
}

TEST_F(AvEsnFileTest, BytesAreCodePage866) {
    write();
    // Read as raw bytes on purpose: readLines returns decoded text and would hide which code page
    // was written.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // "ТипИнф:ОТЧЕТНОСТЬНП" in code page 866
    const QByteArray type(
        "\x92\xa8\xaf\x88\xad\xe4:\x8e\x92\x97\x85\x92\x8d\x8e\x91\x92\x9c\x8d\x8f");
    // The line breaks on both sides make this match a whole line and also prove that lines end in
    // CR LF.
    EXPECT_TRUE(bytes.contains("\r\n" + type + "\r\n"));
    EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
}

TEST_F(AvEsnFileTest, EmptyListWritesOneEmptyBlockAndCodesInOrder) {
    const QStringList lines = write();
    // The last three arguments are repeat counts: four blocks of section 1, one block for a
    // disabled person and none for organisations. The person block is written even when the list
    // is empty, so the smallest file still has it.
    EXPECT_EQ(codesOf(lines), expectedCodes(codesOfAvEsn(), 4, 1, 0));
    // The header's КолПокФОтч is 350 as well; the declared count has to agree with the coded lines
    // that are really there.
    EXPECT_EQ(codesOf(lines).size(), 350);
    // The row number is padded to three digits to build the code: 10 becomes 010 and gives
    // П000030001003. In the empty block the first five rows are texts and dates and stay blank,
    // while the next five are amounts and become "0".
    for (int line = 10; line <= 50; line += 10) {
        EXPECT_EQ(valueOf(lines, "П0000300" + QString::number(line).rightJustified(3, '0') + "03"),
                  "");
    }
    for (int line = 60; line <= 100; line += 10) {
        EXPECT_EQ(valueOf(lines, "П0000300" + QString::number(line).rightJustified(3, '0') + "03"),
                  "0");
    }
    for (int line = 110; line <= 150; line += 10) {
        EXPECT_EQ(valueOf(lines, "П0003100" + QString::number(line) + "03"), "0");
    }
    // No organisation listed: "@@@" follows the "###" that closes section 3.2.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"П000320019005:0.00", "###", "@@@", "==="}));
}

TEST_F(AvEsnFileTest, DisabledPersonsAndOrganisations) {
    // The double space in the name is deliberate. Each blank turns into a comma, so it yields an
    // empty part: "Иванов,Иван,,Иванович".
    InvalPerson first;
    first.fio = "Иванов Иван  Иванович";
    first.nomSprav = "МСЭ-123";
    first.dateSprav = QDate(2004, 5, 6);
    first.dateFrom = QDate(2004, 5, 1);
    first.dateTo = QDate(2005, 5, 1);
    first.group = 2;
    first.doxGod = 12000;
    first.doxKvart = 3000;
    first.doxMes1 = 1000;
    first.doxMes2 = 1000;
    first.doxMes3 = 1000;
    // Carries just a name and a group, to show the defaults: null dates are written as 00.00.0000,
    // amounts as 0, and group 4 has no Roman numeral and gives an empty value.
    InvalPerson second;
    second.fio = "Петров Петр Петрович";
    second.group = 4;
    context.listInval = {first, second};
    variables.set("sInvDoxGod", "12000");
    // Row 1 has values that are too long, to show the cuts: 300 characters of name become 254, the
    // twelve-digit INN keeps its first ten digits and the ten-digit KPP its first nine. Row 2
    // stays empty and is skipped without ending the list, so row 3 becomes the second block.
    setObject("org1", QString(300, QChar(u'Ж')));
    setObject("orinn1", "123456789012");
    setObject("orkpp1", "1234567890");
    setObject("org3", "ЗАО Лютик");
    setObject("orinn3", "7701000001");
    setObject("orkpp3", "770101001");
    // This row is filled too, yet the counts below still allow for two organisations only.
    setObject("org12", "Не пишется");

    const QStringList lines = write();
    // Two person blocks and two organisation blocks now, in the same order of sections as in the
    // short file.
    EXPECT_EQ(codesOf(lines), expectedCodes(codesOfAvEsn(), 4, 2, 2));
    EXPECT_TRUE(lines.contains("КолПокФОтч:366"));  // 340 + 2 * 10 + 2 * 3
    EXPECT_EQ(valuesOf(lines, "П000030001003"),
              (QStringList{"Иванов,Иван,,Иванович", "Петров,Петр,Петрович"}));
    EXPECT_EQ(valuesOf(lines, "П000030002003"), (QStringList{"МСЭ-123", ""}));
    EXPECT_EQ(valuesOf(lines, "П000030003003"), (QStringList{"06.05.2004", "00.00.0000"}));
    EXPECT_EQ(valuesOf(lines, "П000030004003"), (QStringList{"II", ""}));
    // One line holds both ends of the period, joined by a comma; missing dates keep the comma and
    // both placeholders.
    EXPECT_EQ(valuesOf(lines, "П000030005003"),
              (QStringList{"01.05.2004,01.05.2005", "00.00.0000,00.00.0000"}));
    EXPECT_EQ(valuesOf(lines, "П000030006003"), (QStringList{"12000", "0"}));
    EXPECT_EQ(valueOf(lines, "П000310011003"), "12000");
    EXPECT_EQ(valuesOf(lines, "П000330001002"),
              (QStringList{QString(254, QChar(u'Ж')), "ЗАО Лютик"}));
    EXPECT_EQ(valuesOf(lines, "П000330001003"), (QStringList{"1234567890", "7701000001"}));
    EXPECT_EQ(valuesOf(lines, "П000330001004"), (QStringList{"123456789", "770101001"}));
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"П000330001004:770101001", "###", "@@@", "==="}));
    // each block of section 3 is closed by its own "###"
    const qsizetype secondBlock = lines.indexOf("П000030001003:Петров,Петр,Петрович");
    EXPECT_EQ(lines[secondBlock - 1], "###");
}

TEST_F(AvEsnFileTest, ValueKindsOfTheSections) {
    // Builds fb101 to fb112. The fields of a row are joined into one value, so these twelve blanks
    // add nothing and the last three, "1", "2" and "3", come out as 123 in the first block of
    // section 1.
    for (int i = 1; i <= 12; ++i) {
        variables.set(QString("fb1%1").arg(i, 2, 10, QChar('0')), "");
    }
    variables.set("fb113", "1");
    variables.set("fb114", "2");
    variables.set("fb115", "3");
    // A dash in the report stands for no amount and is written as 0, not refused as letters are.
    variables.set("a1", "-");
    variables.set("b1", "1500");
    // The numbers in the variable names do not follow the row codes directly: b31 goes to row 070
    // and b32 to row 071, a48 to row 110 and a50 to row 130. Anyone renumbering rows has to check
    // these places one by one.
    variables.set("b31", "12");
    variables.set("b32", "7");
    variables.set("a48", "11");
    variables.set("a50", "13");
    variables.set("base311", "5");
    variables.set("srchisl1611", "6");
    variables.set("BaseMes3", "99");
    // Code П000220013104 takes its value from sv1314. The neighbouring cell name looks closer to
    // the code, so it gets letters that would show up at once if it were read instead.
    setObject("sv13104", "wrong");
    setObject("sv1314", "44");
    // prav33 belongs to a row written with two decimals, so 1234.5 becomes 1234.50; prav31 belongs
    // to a whole-number row and keeps 1234 as it is.
    setObject("prav33", "1234.5");
    setObject("prav31", "1234");

    const QStringList lines = write();
    EXPECT_EQ(valuesOf(lines, "П000010003000").first(), "123");
    EXPECT_EQ(valueOf(lines, "П000020010003"), "0");
    EXPECT_EQ(valueOf(lines, "П000020010004"), "1500");
    EXPECT_EQ(valueOf(lines, "П000020070004"), "12");
    EXPECT_EQ(valueOf(lines, "П000020071004"), "7");
    EXPECT_EQ(valueOf(lines, "П000020110003"), "11");
    EXPECT_EQ(valueOf(lines, "П000020130003"), "13");
    EXPECT_EQ(valueOf(lines, "П000210005003"), "5");
    EXPECT_EQ(valueOf(lines, "П000210005008"), "6");
    EXPECT_EQ(valueOf(lines, "П000220013104"), "44");
    EXPECT_EQ(valueOf(lines, "П000230008005"), "99");
    EXPECT_EQ(valueOf(lines, "П000320013003"), "1234.50");
    EXPECT_EQ(valueOf(lines, "П000320011003"), "1234");
    EXPECT_EQ(valueOf(lines, "П000320011004"), "0");
    EXPECT_EQ(ui.messages, QStringList());
}

// Letters or a fraction where the file wants a number stop the file: one message, and no file
// under the name (an older file of that name stays as it was).
TEST_F(AvEsnFileTest, ANonNumberStopsTheFile) {
    struct Case {
        const char* variable;
        const char* text;
        const char* message;
    };
    // In the second case the message quotes 12.5 although the input was 12,5: the comma is
    // replaced by a point before the conversion to a whole number is tried and fails.
    const Case cases[] = {
        {"a1", "абв",
         "Выражение \"абв\" невозможно преобразовать в целое число. Файл не сформирован."},
        {"b31", "12,5",
         "Выражение \"12.5\" невозможно преобразовать в целое число. Файл не сформирован."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        ui.messages.clear();
        // Makes the later check for a missing file meaningful, whatever an earlier pass left
        // behind.
        QFile::remove(path());
        variables.set(c.variable, QString::fromUtf8(c.text));
        EXPECT_FALSE(WriteFileAvEsn(context, folder()));
        EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(QFile::exists(path()));
        // Emptied again, or the next case would stop at this variable instead of its own.
        variables.set(c.variable, QString());
    }
}

TEST_F(AvEsnFileTest, EntrepreneurLines) {
    makeEntrepreneur();
    variables.set("KatNp1", "0");
    variables.set("KatNp2", "4");
    // The mark in TipOr4 changes ДокПредст alone: 112 without it, 120 with it. The second pass
    // finds the file of the first and relies on the fixture agreeing to overwrite. The name stays
    // O4567805.007, so writing a file does not use up the document number.
    for (const char* mark : {"", "V"}) {
        variables.set("TipOr4", mark);
        ASSERT_TRUE(WriteFileAvEsn(context, folder()));
        const QStringList lines = readLines(folder() + "O4567805.007");
        // The INN already fills twelve characters. An entrepreneur has no KPP, so its nine places
        // are filled with asterisks and the date keeps its position.
        EXPECT_EQ(lines[0], "ИдФайл:771234567890*********20050415102030");
        EXPECT_EQ(lines[6], "ФИООтпрФЛ:Сидоров Петр Петрович");
        EXPECT_EQ(lines[9], "ИдДок:771234567890*********200500000007");
        // After the taxpayer's own lines and one "###" the form data starts straight away: an
        // entrepreneur's file has no block for head and accountant.
        EXPECT_EQ(lines.mid(12, 5), (QStringList{"ФИО:Сидоров Петр Петрович", "ИННФЛ:771234567890",
                                                 "ТелСлуж:123-45-67", "###", "ПризФОтч:1"}));
        EXPECT_FALSE(lines.contains("ФИОБух:Петрова,Анна,Ивановна"));
        EXPECT_TRUE(lines.contains(QString("ДокПредст:") + (mark[0] ? "120" : "112")));
        EXPECT_EQ(valueOf(lines, "П000010000100"), "04");
    }
}

TEST_F(AvEsnFileTest, IdentificationBySettings) {
    struct Case {
        int variant;
        int lastMes;
        QStringList lines;  // the lines after ПериодВерОтч up to ГодПериодОтч
    };
    // The month is rounded up to the end of its quarter: month 4 gives period 6 and quarter 02,
    // and month 12 gives period 0 and quarter 04. Variant 1 is a first report; a higher one is a
    // correction and carries the stored variant unchanged as its number, so variant 2 gives
    // НомерКорр:2.
    const Case cases[] = {
        {1, 3, {"ПризВидДок:1", "ПризПериодОтч:3", "НомерПериодОтч:01"}},
        {1, 4, {"ПризВидДок:1", "ПризПериодОтч:6", "НомерПериодОтч:02"}},
        {2, 6, {"ПризВидДок:3", "НомерКорр:2", "ПризПериодОтч:6", "НомерПериодОтч:02"}},
        {5, 9, {"ПризВидДок:3", "НомерКорр:5", "ПризПериодОтч:9", "НомерПериодОтч:03"}},
        {1, 12, {"ПризВидДок:1", "ПризПериодОтч:0", "НомерПериодОтч:04"}},
    };
    for (const Case& c : cases) {
        ini->writeInteger("Main", "iVarFOtch", c.variant);
        ini->writeInteger("Main", "iLastMes", c.lastMes);
        const QStringList lines = write();
        // The slice runs from just after one known line up to another, so an extra or missing
        // НомерКорр line shows as a difference.
        const qsizetype from = lines.indexOf("ПериодВерОтч:11.06.2004,") + 1;
        const qsizetype to = lines.indexOf("ГодПериодОтч:2005");
        EXPECT_EQ(lines.mid(from, to - from), c.lines) << c.variant << " " << c.lastMes;
    }
}

TEST_F(AvEsnFileTest, HeadWithInnAndTelephoneHasNoDocumentLines) {
    // The reverse of the fixture's usual data: here the head has INN and telephone and the
    // accountant lacks both. An INN of zeros counts as none and is written empty. The empty fields
    // keep their separators: two dots in the date and nine commas between the ten parts of the
    // address.
    ini->writeString("Firma", "sINNRuk", "770000000001");
    ini->writeString("Firma", "sTelRuk", "555");
    ini->writeString("Firma", "sINNBuh", "000000000000");
    ini->writeString("Firma", "sTelBuh", "");
    const QStringList lines = write();
    const qsizetype from = lines.indexOf("ФИОРук:Иванов,Иван,Иванович");
    EXPECT_EQ(lines.mid(from, 13),
              (QStringList{"ФИОРук:Иванов,Иван,Иванович", "ИННРук:770000000001", "ТелСлужРук:555",
                           "ФИОБух:Петрова,Анна,Ивановна", "ИННБух:", "ТелСлужБух:", "ТелДомБух:",
                           "УдЛичнБух:,", "ВыдУдЛичнБух:", "ДатаУдЛичнБух:..",
                           "АдрМЖБухРФ:,,,,,,,,,", "ФИОУпПред:,,", "###"}));
}

TEST_F(AvEsnFileTest, DeclinedEarlyQuestionLeavesTheTargetUntouched) {
    QDir().mkpath(folder());
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // With the answer no, the writer has to return false without a message, since declining is the
    // user's choice and not an error.
    ui.answer = false;
    removeObject("sv0103");  // not even read: the question comes first
    EXPECT_FALSE(WriteFileAvEsn(context, folder()));
    EXPECT_EQ(ui.questions, QStringList{"Файл O5678905.007 существует. Перезаписать?"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(AvEsnFileTest, MissingNameFailsWithAMessageAndNoFile) {
    QDir().mkpath(folder());
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The old file is there and overwriting is accepted, so the missing cell is met only after
    // that. The old content must survive, and the folder listing shows that no half-written file
    // stays beside it.
    removeObject("prav59");
    EXPECT_FALSE(WriteFileAvEsn(context, folder()));
    EXPECT_EQ(ui.messages, QStringList{"В отчете нет поля \"prav59\". Файл не сформирован."});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"O5678905.007"});

    ui.messages.clear();
    // The cell prav59 is still missing, yet the message names the variable: KatNp2 is read
    // earlier, and the first missing name ends the work.
    variables.unset("KatNp2");
    EXPECT_FALSE(WriteFileAvEsn(context, folder()));
    EXPECT_EQ(ui.messages, QStringList{"В отчете нет переменной \"KatNp2\". Файл не сформирован."});
}

TEST_F(AvEsnFileTest, UnwritableFolderOrNoFolder) {
    // A plain file used as a folder in the path makes creating the target folder fail on any
    // platform, without touching access rights.
    QFile blocker(programFolder + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WriteFileAvEsn(context, programFolder + "/file/sub/"));
    // Fatal, because the next line reads the first message.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("Ошибка записи файла ")) << ui.messages[0].toStdString();
    EXPECT_FALSE(WriteFileAvEsn(context, QString()));
    EXPECT_EQ(ui.messages.last(), "Не указана папка для записи файла.");
}

TEST_F(AvEsnFileTest, ProgramFolderAsTargetKeepsTheFile) {
    // The target is the folder that also holds the work file text.txt. The work file has to go
    // while the finished file beside it stays.
    EXPECT_TRUE(WriteFileAvEsn(context, programFolder + "/"));
    EXPECT_EQ(codesOf(readLines(programFolder + "/O5678905.007")).size(), 350);
    EXPECT_FALSE(QFile::exists(programFolder + "/text.txt"));
}

TEST_F(AvEsnFileTest, FirmaFieldsPaddedWithBlanksAsTheTableGivesThem) {
    // Without trimming, the blanks would take the place of the "**" that fill up the INN and would
    // lengthen the KPP in ИдФайл.
    context.firma.inn = "1234567890  ";
    context.firma.kodPrich = "123401001 ";
    context.firma.name = "ООО Ромашка" + QString(20, ' ');
    const QStringList lines = write();
    EXPECT_EQ(lines[0], "ИдФайл:1234567890**12340100120050415102030");
    EXPECT_EQ(lines[6], "НаимОтпрЮл:ООО Ромашка");
    EXPECT_EQ(context.firma.inn, "1234567890  ");  // the caller's row is left as it was
}

TEST_F(AvEsnFileTest, InnThatWouldLeadTheFileElsewhereIsRefused) {
    // Part of the INN goes into the file name. Taking five characters from the fifth on would give
    // "/../9" here, so path signs would end up in the target path. The writer refuses the INN
    // before any file is made.
    context.firma.inn = "1234/../90";
    EXPECT_FALSE(WriteFileAvEsn(context, folder()));
    EXPECT_EQ(ui.messages,
              QStringList{"ИНН организации \"1234/../90\" содержит недопустимые символы. Файл не "
                          "сформирован."});
    EXPECT_TRUE(QDir(programFolder).entryList(QStringList{"O*"}, QDir::Files).isEmpty());
}
