/*
 * Checks the parser of table descriptions and the built-in description set. Short texts pin the
 * source format and the wording of each refusal, then the folder paths are compared. The last two
 * tests look up tables in the built-in set and compare field types, widths and decimals with
 * literal expectations, so a change to that set that alters a listed field must be matched here.
 */
#include "core/RefDataError.h"
#include "core/TableStructures.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

QString errorOf(const QString& text) {
    try {
        TableStructures::parse(text, QStringLiteral("t.txt"));
    } catch (const RefDataError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(TableStructures, ParsesTablesFieldsAndAlso) {
    // A table line opens a table, an optional also line lists further files, and each field line
    // gives name, type, width, decimals, P or O, and a free comment. Repeated spaces and blank
    // lines are accepted.
    const auto s = TableStructures::parse(QStringLiteral("# c\n"
                                                         "table AV_ALL.DBF work\n"
                                                         "also work\\AV_ESN.DBF work\\FSS4.DBF\n"
                                                         "NAME  C 20 0 P object name\n"
                                                         "SUMMA N 14 2 O amount\n"
                                                         "\n"
                                                         "table x.dbf year\n"
                                                         "D_BEGIN D 8 0 P start\n"),
                                          QStringLiteral("t.txt"));
    // Fatal, because a wrong count would make the lookups below meaningless.
    ASSERT_EQ(s.tables().size(), 2);
    // The lookup ignores case and works without the extension: av_all finds AV_ALL.DBF.
    const auto& av = s.get(QStringLiteral("av_all"));
    EXPECT_EQ(av.folder, TableFolder::Work);
    EXPECT_EQ(av.also,
              (QStringList{QStringLiteral("work\\AV_ESN.DBF"), QStringLiteral("work\\FSS4.DBF")}));
    // Guards the indexing of fields[0] and fields[1] below.
    ASSERT_EQ(av.fields.size(), 2);
    EXPECT_EQ(av.fields[1].info.name, QStringLiteral("SUMMA"));
    EXPECT_EQ(av.fields[1].info.type, 'N');
    EXPECT_EQ(av.fields[1].info.length, 14);
    EXPECT_EQ(av.fields[1].info.decimals, 2);
    // SUMMA is marked O in the source, and that mark leaves the width not fixed.
    EXPECT_FALSE(av.fields[1].widthFixed);
    // The comment takes the rest of the line, spaces included, not just the next word.
    EXPECT_EQ(av.fields[0].comment, QStringLiteral("object name"));
    EXPECT_EQ(av.templateName(), QStringLiteral("AV_ALL.STR"));
    // The source says x.dbf, so the stored file name is upper-cased. A name with its extension is
    // accepted as well.
    EXPECT_EQ(s.get(QStringLiteral("X.DBF")).file, QStringLiteral("X.DBF"));
    // An unknown name gives a null pointer from find, so callers can test for a table without an
    // exception.
    EXPECT_EQ(s.find(QStringLiteral("NONE")), nullptr);
}

TEST(TableStructures, RefusesFaultySourcesNamingTheLine) {
    // Each text has one fault. N 4 3 fails because the point and three decimals use all four
    // places, leaving none for a whole digit. Text widths 0 and 255 are both refused. The second
    // a.dbf clashes with A.DBF despite its case, yet the message keeps the spelling as written. A
    // table without fields is an error too, even when it ends the text.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"NAME C 2 0 P x", "строка 1: поле вне описания таблицы"},
        {"table A.DBF attic\nN C 1 0 P", "строка 1: неизвестная папка attic"},
        {"table A.DBF tabl\nNAME C 0 0 P", "строка 2: неверная ширина текстового поля NAME"},
        {"table A.DBF tabl\nNAME C 255 0 P", "неверная ширина текстового поля NAME"},
        {"table A.DBF tabl\nSUM N 4 3 P", "неверная ширина числового поля SUM"},
        {"table A.DBF tabl\nD D 6 0 P", "поле даты должно иметь ширину 8: D"},
        {"table A.DBF tabl\nF L 2 0 P", "логическое поле должно иметь ширину 1: F"},
        {"table A.DBF tabl\nM M 10 0 P", "неизвестный тип поля M"},
        {"table A.DBF tabl\nTOOLONGNAME1 C 1 0 P", "неверное имя поля TOOLONGNAME1"},
        {"table A.DBF tabl\nN C x 0 P", "строка 2: ширина не число"},
        {"table A.DBF tabl\nN C 1 0 Q", "происхождение ширины должно быть P или O"},
        {"table A.DBF tabl\nN C 1 0 P\nN C 2 0 P", "строка 3: поле описано дважды: N"},
        {"table A.DBF tabl\nN C 1 0 P\ntable a.dbf year",
         "строка 3: таблица описана дважды: a.dbf"},
        {"table A.DBF tabl\n", "таблица без полей: A.DBF"},
        {"table A.DBF tabl\nN C 1", "строка 2: ожидается имя"},
    };
    for (const auto& c : cases) {
        const QString message = errorOf(QString::fromUtf8(c.text));
        // Matches a fragment, so a case may pin the line number or leave it out.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message)))
            << c.text << " -> " << message.toStdString();
        // Every refusal must also name the source it came from, whatever the fault.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка в описании структур t.txt")))
            << message.toStdString();
    }
}

TEST(TableStructures, FolderPaths) {
    // The year matters only for some inputs: 2004 gets its own subfolder, while 1998 falls back to
    // plain work. Paths end in a backslash, so a file name can be appended directly.
    EXPECT_EQ(tableFolderPath(TableFolder::Year, 2004), QStringLiteral("work\\YEAR2004\\"));
    EXPECT_EQ(tableFolderPath(TableFolder::Year, 1998), QStringLiteral("work\\"));
    EXPECT_EQ(tableFolderPath(TableFolder::Kladr, 2004), QStringLiteral("kladr\\"));
    // A table without a folder gives an empty path, not a lone separator.
    EXPECT_TRUE(tableFolderPath(TableFolder::None, 2004).isEmpty());
}

// The built-in source holds every table the program opens, with the widths the code relies
// on: the person key widths, the classifier codes, the scale keys.
TEST(BuiltInStructures, HoldTheFieldsTheCodeNames) {
    const auto& s = TableStructures::builtIn();
    // Widths are compared for equality, so widening a field fails just as narrowing it does.
    // Tables are named without their extension.
    const struct {
        const char* table;
        const char* field;
        char type;
        int length;
        int decimals;
    } cases[] = {
        {"SPIS", "SURNAME", 'C', 20, 0},
        {"SPIS", "NAME", 'C', 17, 0},
        {"SPIS", "PATRON", 'C', 20, 0},
        {"SPIS", "TAB_N", 'C', 8, 0},
        {"SPIS", "UNIC", 'C', 8, 0},
        {"SPIS", "CODE_DIS", 'C', 13, 0},
        {"SPIS", "CODE_PUNKT", 'C', 13, 0},
        {"SPIS", "CODE_STREE", 'C', 17, 0},
        {"SPIS", "KOD_STATE", 'N', 3, 0},
        {"SPIS", "FACE_PI", 'N', 6, 0},
        {"SPIS", "GRAJD", 'C', 3, 0},
        {"SPIS", "L_KLADR", 'L', 1, 0},
        {"SPIS", "L_KL_STREE", 'L', 1, 0},
        {"SPIS", "R_KOEF", 'N', 5, 2},
        {"DOXOD", "KOD", 'C', 4, 0},
        {"DOXOD", "MES", 'N', 2, 0},
        {"DOXOD", "KOD_ESN_SK", 'C', 4, 0},
        {"DOXOD", "YES_DOX", 'L', 1, 0},
        {"MES", "DIV_M_ZCH", 'N', 14, 2},
        {"MES_ESN", "NAK_PF_M", 'N', 14, 2},
        {"YDER", "KOD_YDER", 'C', 8, 0},
        {"VID_DOX", "NAME", 'C', 50, 0},
        {"VID_DOX", "SKIDS", 'C', 20, 0},
        {"VID_SKID", "NAME", 'C', 30, 0},
        {"VID_VICH", "NAME", 'C', 35, 0},
        {"VID_VPL", "L_GOD", 'L', 1, 0},
        {"VID_VPL", "SORT_SPR", 'C', 3, 0},
        {"TESN", "BAZ", 'N', 9, 0},
        {"TESN", "FOND", 'C', 1, 0},
        {"T_PFR", "VOZR_GR", 'C', 1, 0},
        {"T_PFR", "L_NAKOP", 'L', 1, 0},
        {"M_TOWN", "PUNKT", 'C', 25, 0},
        {"M_STREET", "STREET", 'C', 35, 0},
        {"K_TOWN", "CODE", 'C', 13, 0},
        {"K_AVENUE", "CODE", 'C', 17, 0},
        {"K_HOUSE", "CODE", 'C', 19, 0},
        {"K_HOUSE", "INDEX", 'C', 6, 0},
        {"STAJ", "POSKOD", 'C', 20, 0},
        {"STAJ", "ST_KOD", 'C', 7, 0},
        {"FIRMA", "NAME", 'C', 240, 0},
        {"FIRMA", "REG_PF", 'C', 14, 0},
        {"AV_ALL", "NAME", 'C', 20, 0},
        {"DOCS", "MASK", 'C', 20, 0},
        {"TYPES", "SHORTNAME", 'C', 10, 0},
        {"DOCUM", "KOD_PENS", 'C', 40, 0},
        {"ANK", "ISNEWADRES", 'L', 1, 0},
        {"FSPI____", "DOX_MES_IS", 'N', 14, 2},
        {"FDOX____", "YES_DOX", 'L', 1, 0},
    };
    for (const auto& c : cases) {
        const auto* t = s.find(QString::fromLatin1(c.table));
        // Fatal checks here and on the field index, because both results are dereferenced next.
        // The first missing table or field therefore ends the test.
        ASSERT_NE(t, nullptr) << c.table;
        const auto i = t->fieldIndex(QString::fromLatin1(c.field));
        ASSERT_TRUE(i) << c.table << "." << c.field;
        const auto& f = t->fields[*i].info;
        // These do not stop the loop, so one run lists every field whose type, length or decimals
        // differ.
        EXPECT_EQ(f.type, c.type) << c.table << "." << c.field;
        EXPECT_EQ(f.length, c.length) << c.table << "." << c.field;
        EXPECT_EQ(f.decimals, c.decimals) << c.table << "." << c.field;
    }
}

TEST(BuiltInStructures, CoverTheTablesOfEveryFolder) {
    const auto& s = TableStructures::builtIn();
    // Only presence is checked and nothing is dereferenced, so all missing tables are reported in
    // one run.
    for (const char* name :
         {"SPIS",     "DOXOD",   "YDER",     "MES",      "FIRMA",    "M_TOWN",   "M_STREET",
          "FIRMES",   "STAJ",    "MES_ESN",  "SHOP",     "INVAL",    "SPR_YDER", "EXT_SPIS",
          "AV_ALL",   "ANK",     "RAB",      "FSPI____", "FDOX____", "VID_DOX",  "VID_SKID",
          "VID_VICH", "VID_NEW", "VID_VPL",  "TESN",     "T_PFR",    "DOCS",     "STATE",
          "TYPES",    "TERR",    "YSL_TR",   "SPR_STAJ", "VISL",     "DOP_STAJ", "KAT_PF",
          "DOCUM",    "K_TOWN",  "K_AVENUE", "K_HOUSE",  "PRIL74",   "SPR_OTCH"})
        EXPECT_NE(s.find(QString::fromLatin1(name)), nullptr) << name;
    // One sample table per folder kind: a year table and a Kladr table.
    EXPECT_EQ(s.get(QStringLiteral("SPIS")).folder, TableFolder::Year);
    EXPECT_EQ(s.get(QStringLiteral("K_TOWN")).folder, TableFolder::Kladr);
    // Counts the extra files only; their names are not compared, so replacing one with another
    // would pass.
    EXPECT_EQ(s.get(QStringLiteral("AV_ALL")).also.size(), 3);
}
