/*
 * Covers the two pension fund forms, the advance calculation (WriteFileAvPf) and the declaration
 * (WriteFileDeclPf), side by side from the same report data. Both writers put their file under the
 * same name, so a test that calls one after the other overwrites the first result and must read it
 * before the second call. Each composes its text in text.txt in the program folder, then asks
 * about an existing target and produces the final file. The tests compare the header blocks, the
 * codes, the number formats and the behaviour on missing data.
 */
#include "FormCodes.h"
#include "TaxFileFixture.h"
#include "reports/taxfiles/WriteFileAvPf.h"
#include "reports/taxfiles/WriteFileDeclPf.h"

using namespace melta;

namespace {

class PfrFilesTest : public TaxFileFixture {
protected:
    void SetUp() override {
        TaxFileFixture::SetUp();
        // Two characters longer than the eleven that are written, so that the cut to 45286555000
        // can be seen.
        context.firma.okato = "4528655500012";
        provideNames(TaxForm::AvPf);  // holds every name of the declaration too
        fillHeadCells();
    }
    QString path() const { return folder() + "O5678905.007"; }
    QStringList writeAv() {
        EXPECT_TRUE(WriteFileAvPf(context, folder())) << context.errorText.toStdString();
        return readLines(path());
    }
    // When writeAv has run before in the same test, this call meets an existing file and depends
    // on the fixture agreeing to overwrite it.
    QStringList writeDecl() {
        EXPECT_TRUE(WriteFileDeclPf(context, folder())) << context.errorText.toStdString();
        return readLines(path());
    }
};

}  // namespace

TEST_F(PfrFilesTest, AdvanceOrganisationBlocksCodesAndCount) {
    const QStringList lines = writeAv();
    // Unlike in the ESN files, the registration number in the pension fund closes the
    // organisation's block.
    EXPECT_EQ(lines.mid(12, 6),
              (QStringList{"НаимЮЛПол:ООО Ромашка", "ИННЮЛ:1234567890", "КППЮЛ:123401001",
                           "ОГРН:1027700000001", "РегНомПФР:087-123-456789", "###"}));
    EXPECT_TRUE(lines.contains("КНД:1151058"));
    EXPECT_TRUE(
        lines.contains("НаимФОтч:РАСЧЕТ ПО АВАНСОВЫМ ПЛАТЕЖАМ ПО СТРАХОВЫМ ВЗНОСАМ НА "
                       "ОБЯЗАТЕЛЬНОЕ ПЕНСИОННОЕ СТРАХОВАНИЕ"));
    EXPECT_TRUE(lines.contains("ДокПредст:220"));
    EXPECT_TRUE(lines.contains("КолПокФОтч:379"));
    // Two budget code blocks and no lists of persons or organisations, so the count of 379 does
    // not depend on list data.
    EXPECT_EQ(codesOf(lines), expectedCodes(codesOfAvPf(), 2, 0, 0));
    EXPECT_EQ(valueOf(lines, "П000010001000"), "45286555000");
    EXPECT_EQ(valuesOf(lines, "П000010002000"), (QStringList{"1010610", "1010620"}));
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"П000240008006:0", "###", "@@@", "==="}));
}

TEST_F(PfrFilesTest, SeparateDivisionAndNamelessAccountant) {
    // For a separate division the name is written a second time as НаимОППол, and the KPP moves
    // from КППЮЛ, which stays empty, to КППОП.
    variables.set("TipOrg2", "V");
    // Without a name the accountant's lines remain: the commas between the empty parts are kept
    // and the INN is still written.
    context.firma.surname.clear();
    context.firma.name2.clear();
    context.firma.patron.clear();
    const QStringList lines = writeAv();
    EXPECT_EQ(lines.mid(12, 8),
              (QStringList{"НаимЮЛПол:ООО Ромашка", "НаимОППол:ООО Ромашка", "ИННЮЛ:1234567890",
                           "КППЮЛ:", "КППОП:123401001", "ОГРН:1027700000001",
                           "РегНомПФР:087-123-456789", "###"}));
    const qsizetype at = lines.indexOf("ФИОБух:,,");
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines.mid(at, 4),
              (QStringList{"ФИОБух:,,", "ИННБух:771234567890", "ФИОУпПред:,,", "###"}));
}

TEST_F(PfrFilesTest, AdvanceEntrepreneur) {
    makeEntrepreneur();
    // The mark makes ДокПредст 120; without it the advance form writes 112, as the table of
    // identification cases below shows.
    variables.set("TipOrg4", "V");
    ASSERT_TRUE(WriteFileAvPf(context, folder()));
    const QStringList lines = readLines(folder() + "O4567805.007");
    EXPECT_EQ(lines.mid(12, 5), (QStringList{"ФИО:Сидоров Петр Петрович", "ИННФЛ:771234567890",
                                             "ТелСлуж:123-45-67", "###", "ПризФОтч:1"}));
    EXPECT_TRUE(lines.contains("ДокПредст:120"));
}

TEST_F(PfrFilesTest, TariffsAreMoneyWithTheFormsDecimals) {
    struct Case {
        const char* text;
        const char* advance;
        const char* declaration;
        bool message;
    };
    // The same cell is written with two decimals in the advance form and three in the declaration,
    // so 0.2 becomes 0.20 and 0.200.
    const Case cases[] = {{"14", "14.00", "14.000", false},
                          {"14.5", "14.50", "14.500", false},
                          {"0.2", "0.20", "0.200", false}};
    for (const Case& c : cases) {
        ui.messages.clear();
        variables.set("tarifStr521", c.text);
        // The lines are read before writeDecl replaces the file of the same name.
        EXPECT_EQ(valueOf(writeAv(), "П000220010006"), c.advance) << c.text;
        EXPECT_EQ(valueOf(writeDecl(), "П000220010006"), c.declaration) << c.text;
        EXPECT_EQ(ui.messages.size(), c.message ? 2 : 0) << c.text;
    }
    // A comma is no decimal point: the rate is no number and neither file is written.
    variables.set("tarifStr521", "2,8");
    for (const auto writer : {&WriteFileAvPf, &WriteFileDeclPf}) {
        ui.messages.clear();
        // Clears what the earlier passes wrote. The listing below can then prove that a refused
        // rate leaves no file at all, under this name or another.
        QDir(folder()).removeRecursively();
        EXPECT_FALSE(writer(context, folder()));
        EXPECT_EQ(ui.messages, QStringList{"Выражение \"2,8\" невозможно преобразовать в "
                                           "число. Файл не сформирован."});
        EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    }
}

// Both PFR forms compose the whole file before they ask about an existing one.
TEST_F(PfrFilesTest, LateQuestionDeclinedKeepsTheComposedText) {
    using Writer = bool (*)(TaxFileContext&, const QString&);
    // Each pass declines first and accepts afterwards. The accepted file stays, so the second
    // writer starts with a target that exists, and opening it for writing cuts it back to "old".
    for (const Writer writer : {&WriteFileAvPf, &WriteFileDeclPf}) {
        SCOPED_TRACE(writer == &WriteFileAvPf ? "advance" : "declaration");
        ui.questions.clear();
        QDir().mkpath(folder());
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ui.answer = false;
        EXPECT_FALSE(writer(context, folder()));
        EXPECT_EQ(ui.questions, QStringList{"Файл O5678905.007 существует. Перезаписать?"});
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        old.close();
        QFile text(programFolder + "/text.txt");
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // The work text is in the ANSI code page, while the exchange file itself is in code page
        // 866.
        const QString composed = text::fromAnsi(text.readAll());
        EXPECT_TRUE(composed.endsWith("###\r\n@@@\r\n===\r\n"));
        // The number of indicators is still blank in the work text, since it is known only once
        // all codes are composed. The finished file carries it, for instance КолПокФОтч:379 in the
        // advance form.
        EXPECT_TRUE(composed.contains("\r\nКолПокФОтч:\r\n"));
        // Closed before the writer runs again, because Windows does not let a file be deleted
        // while this handle is open.
        text.close();

        ui.answer = true;
        EXPECT_TRUE(writer(context, folder()));
        // Accepting the question uses up the work file; it stays behind only when the user
        // declines.
        EXPECT_FALSE(QFile::exists(programFolder + "/text.txt"));
    }
}

TEST_F(PfrFilesTest, DeclarationOrganisationAndEntrepreneur) {
    const QStringList lines = writeDecl();
    EXPECT_EQ(lines.mid(12, 9),
              (QStringList{"НаимЮЛПол:ООО Ромашка", "ИННЮЛ:1234567890", "КППЮЛ:123401001",
                           "ОГРН:1027700000001", "РегНомПФР:087-123-456789", "###",
                           "ФИОРук:Иванов,Иван,Иванович", "ФИОБух:Петрова,Анна,Ивановна", "###"}));
    EXPECT_TRUE(lines.contains("КНД:1151065"));
    EXPECT_TRUE(lines.contains("КолПокФОтч:380"));
    EXPECT_EQ(codesOf(lines), expectedCodes(codesOfDeclPf(), 2, 0, 0));
    // The category follows the kind of taxpayer: 10 for the organisation, and 30 for the
    // entrepreneur further down.
    EXPECT_EQ(valueOf(lines, "П000010000100"), "10");
    EXPECT_EQ(valuesOf(lines, "П000010002000"),
              (QStringList{"18210202010061000160", "18210202020061000160"}));

    makeEntrepreneur();
    variables.set("TipOrg1", "");
    ASSERT_TRUE(WriteFileDeclPf(context, folder()));
    const QStringList own = readLines(folder() + "O4567805.007");
    EXPECT_EQ(own.mid(12, 5), (QStringList{"ФИО:Сидоров Петр Петрович", "ИННФЛ:771234567890",
                                           "ОГРНИП:1027700000001", "###", "ПризФОтч:1"}));
    EXPECT_EQ(valueOf(own, "П000010000100"), "30");
    EXPECT_TRUE(own.contains("ДокПредст:120"));
    // The entrepreneur's block ends with ОГРНИП and has no line for the pension fund number.
    EXPECT_FALSE(own.contains("РегНомПФР:087-123-456789"));
}

TEST_F(PfrFilesTest, MissingCellsOfTheDeclaration) {
    // The declaration accepts a missing mem cell and writes 0, but a missing svod cell stops it.
    // The two kinds of cell must not be read in the same way.
    removeObject("mem103");
    ASSERT_TRUE(WriteFileDeclPf(context, folder()));
    EXPECT_EQ(valueOf(readLines(path()), "П000210001003"), "0");
    removeObject("svod414");
    EXPECT_FALSE(WriteFileDeclPf(context, folder()));
    EXPECT_EQ(ui.messages.last(), "В отчете нет поля \"svod414\". Файл не сформирован.");
}

// The advance form does not forgive a missing mem cell. In contrast to a declined question, this
// failure also leaves no work text behind.
TEST_F(PfrFilesTest, MissingMemCellFailsTheAdvanceFile) {
    removeObject("mem194");
    EXPECT_FALSE(WriteFileAvPf(context, folder()));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(programFolder + "/text.txt"));
}

// The identification lines by form variant, period and taxpayer: the advance form numbers the
// correction with the stored variant and names the quarter, the declaration counts corrections
// from 1 and names the year.
TEST_F(PfrFilesTest, IdentificationByVariantPeriodAndTaxpayer) {
    // The two lists name lines that have to be present near the version line, in no fixed order.
    // Lines that must be absent are checked separately in the loop.
    struct Case {
        int variant;
        int lastMes;
        bool entrepreneur;
        const char* tipOrg4;
        QStringList advance;
        QStringList declaration;
    };
    // Variant 5 shows the difference between the forms: НомерКорр is 5 in the advance form and 4
    // in the declaration. Month 4 counts as the second quarter, period 6. For an entrepreneur
    // TipOrg4 changes ДокПредст in the advance form from 112 to 120, while the declaration has 120
    // either way.
    const Case cases[] = {
        {1,
         12,
         false,
         "",
         {"ПризВидДок:1", "ПризПериодОтч:0", "НомерПериодОтч:04"},
         {"ПризВидДок:1", "ПризПериодОтч:0", "ГодПериодОтч:2005", "ДокПредст:220"}},
        {5,
         4,
         false,
         "",
         {"ПризВидДок:3", "НомерКорр:5", "ПризПериодОтч:6", "НомерПериодОтч:02"},
         {"ПризВидДок:3", "НомерКорр:4", "ПризПериодОтч:0", "ГодПериодОтч:2005"}},
        {1,
         9,
         true,
         "",
         {"ПризПериодОтч:9", "НомерПериодОтч:03", "ГодПериодОтч:2005", "ДокПредст:112"},
         {"ПризПериодОтч:0", "ГодПериодОтч:2005", "ДокПредст:120"}},
        {1, 9, true, "V", {"ДокПредст:120"}, {"ДокПредст:120"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " " << c.lastMes << " " << c.tipOrg4);
        ini->writeInteger("Main", "iVarFOtch", c.variant);
        ini->writeInteger("Main", "iLastMes", c.lastMes);
        // Undoes makeEntrepreneur from an earlier case, so that the order of the cases does not
        // matter.
        context.firma = organisation();
        if (c.entrepreneur) {
            makeEntrepreneur();
        }
        variables.set("TipOrg4", c.tipOrg4);
        const QString file = folder() + (c.entrepreneur ? "O4567805.007" : "O5678905.007");
        ASSERT_TRUE(WriteFileAvPf(context, folder()));
        const QStringList av = readLines(file);
        const qsizetype avAt = av.indexOf("ПериодВерОтч:11.06.2004,");
        ASSERT_GT(avAt, 0);
        // Seven lines reach from ПризВидДок to ОКЕИ when a correction line is present. The
        // declaration needs six, as it has no quarter line.
        const QStringList avLines = av.mid(avAt + 1, 7);
        for (const QString& line : c.advance) {
            EXPECT_TRUE(avLines.contains(line)) << line.toStdString();
        }
        // Compares two conditions, so it demands the correction line for variant 5 and forbids it
        // for variant 1.
        EXPECT_EQ(avLines.contains("НомерКорр:" + QString::number(c.variant)), c.variant > 1);
        ASSERT_TRUE(WriteFileDeclPf(context, folder()));
        const QStringList decl = readLines(file);
        const qsizetype declAt = decl.indexOf("ПериодВерОтч:10.03.2005,");
        ASSERT_GT(declAt, 0);
        const QStringList declLines = decl.mid(declAt + 1, 6);
        for (const QString& line : c.declaration) {
            EXPECT_TRUE(declLines.contains(line)) << line.toStdString();
        }
        EXPECT_FALSE(declLines.join('|').contains("НомерПериодОтч"));
    }
}
