/*
 * Checks the file that WriteFileDeclEsn composes for the yearly declaration, using the same
 * fixture and line helpers as the advance form. The tests compare slices of the written lines for
 * an organisation and for an entrepreneur, then single values by their code. They also pin down
 * where this form departs from the advance one: no quarter line, a different correction number and
 * a milder treatment of a missing category.
 */
#include "FormCodes.h"
#include "TaxFileFixture.h"
#include "reports/taxfiles/WriteFileDeclEsn.h"

using namespace melta;

namespace {

class DeclEsnFileTest : public TaxFileFixture {
protected:
    void SetUp() override {
        TaxFileFixture::SetUp();
        provideNames(TaxForm::DeclEsn);
        variables.set("KatNp1", "0");
        variables.set("KatNp2", "1");
    }
    // The default name fits the fixture's organisation; a test that changes the taxpayer or the
    // document number passes its own.
    QStringList write(const QString& name = "O5678905.007") {
        EXPECT_TRUE(WriteFileDeclEsn(context, folder())) << context.errorText.toStdString();
        return readLines(folder() + name);
    }
};

}  // namespace

TEST_F(DeclEsnFileTest, OrganisationBlocksAndCodes) {
    const QStringList lines = write();
    // Starts after the twelve lines of file and document identification. Head and accountant get a
    // line with the name and nothing more, and the period is 0 for the whole year with no
    // НомерПериодОтч after it.
    EXPECT_EQ(lines.mid(12, 27),
              (QStringList{"НаимЮЛПол:ООО Ромашка",
                           "ИННЮЛ:1234567890",
                           "КППЮЛ:123401001",
                           "ОГРН:1027700000001",
                           "###",
                           "ФИОРук:Иванов,Иван,Иванович",
                           "ФИОБух:Петрова,Анна,Ивановна",
                           "###",
                           "ПризФОтч:1",
                           "КНД:1151046",
                           "НаимФОтч:НАЛОГОВАЯ ДЕКЛАРАЦИЯ ПО ЕДИНОМУ СОЦИАЛЬНОМУ НАЛОГУ ДЛЯ ЛИЦ, "
                           "ПРОИЗВОДЯЩИХ ВЫПЛАТЫ ФИЗИЧЕСКИМ ЛИЦАМ",
                           "ВерФОтч:3.00000",
                           "ПериодВерОтч:10.03.2005,",
                           "ПризВидДок:1",
                           "ПризПериодОтч:0",
                           "ГодПериодОтч:2005",
                           "ДокПредст:220",
                           "ОКЕИ:383",
                           "КолПокФОтч:348",
                           "###",
                           "П000010000100:01",
                           "П000010001000:45286555000",
                           "###",
                           "П000010002000:18210201010011000110",
                           "П000010003000:",
                           "П000010004000:",
                           "П000010005000:"}));
    EXPECT_EQ(codesOf(lines), expectedCodes(codesOfDeclEsn(), 4, 1, 0));
    // One budget code for each of the four blocks of section 1, in the order they are written.
    EXPECT_EQ(valuesOf(lines, "П000010002000"),
              (QStringList{"18210201010011000110", "18210201020071000110", "18210201030081000110",
                           "18210201040091000110"}));
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"###", "@@@", "==="}));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DeclEsnFileTest, CorrectionNumberIsTheVariantLessOne) {
    // Variant 3 gives correction 2 here, whereas the advance form writes the variant itself.
    ini->writeInteger("Main", "iVarFOtch", 3);
    const QStringList lines = write();
    const qsizetype at = lines.indexOf("ПризВидДок:3");
    // indexOf gives -1 when the line is absent, which would make the slice below misleading.
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines.mid(at, 3), (QStringList{"ПризВидДок:3", "НомерКорр:2", "ПризПериодОтч:0"}));
}

TEST_F(DeclEsnFileTest, EntrepreneurAndUnreadableCategory) {
    makeEntrepreneur();
    variables.set("TipOr1", "V");
    // The advance form stops when this variable is missing. The declaration goes on and writes
    // category 01.
    variables.unset("KatNp2");
    const QStringList lines = write("O4567805.007");
    EXPECT_EQ(lines.mid(12, 5), (QStringList{"ФИО:Сидоров Петр Петрович", "ИННФЛ:771234567890",
                                             "ОГРНИП:1027700000001", "###", "ПризФОтч:1"}));
    EXPECT_TRUE(lines.contains("ДокПредст:120"));
    EXPECT_EQ(valueOf(lines, "П000010000100"), "01");

    ini->writeString("Firma", "sKodOGRN", "");
    // Starting from a new INI file does two things: the registration number falls back to zeros,
    // and the document number starts at 1, so the extension becomes .001.
    QFile::remove(programFolder + "/MELTA.INI");
    ini = std::make_unique<ini::IniFile>(programFolder + "/MELTA.INI");
    // The context holds a plain pointer, and replacing the unique_ptr has just destroyed the
    // object it pointed to.
    context.ini = ini.get();
    EXPECT_TRUE(write("O4567805.001").contains("ОГРНИП:000000000000000"));
}

TEST_F(DeclEsnFileTest, OrganisationsAndValues) {
    setObject("org1", "ООО Один");
    setObject("orinn1", "7701000001");
    setObject("orkpp1", "770101001");
    setObject("sv1303", "12");
    setObject("sv1313", "13");
    setObject("prav33", "1234.5");
    variables.set("a5", "-");
    variables.set("b35", "3");
    const QStringList lines = write();
    // The file has 348 indicators without organisations, and one listed organisation adds its
    // name, INN and KPP: 348 + 3 = 351.
    EXPECT_TRUE(lines.contains("КолПокФОтч:351"));
    EXPECT_EQ(valueOf(lines, "П000220013003"), "12");
    EXPECT_EQ(valueOf(lines, "П000220013103"), "13");
    EXPECT_EQ(valueOf(lines, "П000320013003"), "1234.50");
    EXPECT_EQ(valueOf(lines, "П000020014003"), "0");
    EXPECT_EQ(valueOf(lines, "П000020074004"), "3");
    EXPECT_EQ(ui.messages, QStringList());
    // The organisation's three lines share one "###", which comes before the two marks that end
    // the file.
    EXPECT_EQ(
        lines.mid(lines.size() - 5),
        (QStringList{"П000330001003:7701000001", "П000330001004:770101001", "###", "@@@", "==="}));
}
