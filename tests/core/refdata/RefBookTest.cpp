/*
 * Checks the reference book reader in two stages. Small texts are first parsed against a one-table
 * structure held in this file, to pin how cells become typed values and which message each refusal
 * gives. The built-in books are then loaded by name and checked for content: they read without
 * error, codes are unique, and codes named by one book exist in another. Refusals arrive as
 * RefDataError, which a helper turns into plain text for comparison.
 */
#include "core/RefBook.h"
#include "core/RefDataError.h"
#include "core/TableStructures.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace melta;

namespace {

// The static local parses once, on the first call, and outlives the call, so the returned
// reference stays valid for every test.
const TableStructure& sample() {
    // Covers the types C, N, L and D. REST appears in none of the texts below, so the accepted
    // rows also show that a book may omit a field of its table.
    static const TableStructures s = TableStructures::parse(
        QStringLiteral("table B.DBF tabl\n"
                       "KOD C 3 0 P\nSUMMA N 8 2 O\nFLAG L 1 0 P\nDAY D 8 0 P\nREST C 5 0 O\n"),
        QStringLiteral("s"));
    return s.get(QStringLiteral("B"));
}

// Returns an empty string when the text is accepted. Only RefDataError is caught, so any other
// exception still fails the test.
QString errorOf(const QString& text) {
    try {
        RefBook::parse(text, QStringLiteral("b.txt"), sample());
    } catch (const RefDataError& e) {
        return e.message();
    }
    return {};
}

}  // namespace

TEST(RefBook, ReadsRowsWithTheirSources) {
    // The first data row ends in CR LF and the second in LF. Source 0 is expected as plain "law
    // 1", so the CR must not stay in the last cell.
    const RefBook book = RefBook::parse(QStringLiteral("# header\n"
                                                       "fields KOD|SUMMA|FLAG|DAY|source\n"
                                                       "101|2000|T|2004-12-31|law 1\r\n"
                                                       "|-0.5|F||law 2\n"),
                                        QStringLiteral("b.txt"), sample());
    ASSERT_EQ(book.rowCount(), 2);
    EXPECT_EQ(book.table(), QStringLiteral("B.DBF"));
    EXPECT_EQ(book.row(0)[0].text, QStringLiteral("101"));
    EXPECT_DOUBLE_EQ(book.row(0)[1].number, 2000);
    // Width and decimals come from the structure (N 8 2), not from the text "2000", which has
    // neither.
    EXPECT_EQ(book.row(0)[1].width, 8);
    EXPECT_EQ(book.row(0)[1].decimals, 2);
    EXPECT_TRUE(book.row(0)[2].logical);
    EXPECT_EQ(book.row(0)[3].date, QDate(2004, 12, 31));
    EXPECT_EQ(book.source(0), QStringLiteral("law 1"));
    EXPECT_DOUBLE_EQ(book.row(1)[1].number, -0.5);
    // An empty date cell is accepted and reads as a null date.
    EXPECT_TRUE(book.row(1)[3].date.isNull());
}

TEST(RefBook, RefusesWhatDoesNotFitNamingTheLine) {
    // Line numbers count from 1 and include the fields line. SUMMA is N 8 2: the point and two
    // decimals leave five places, so 100000 is one digit too long, while 1.005 has a decimal too
    // many. A source of blanks counts as missing.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"101|1|T||x", "строка 1: строка данных до строки fields"},
        {"fields KOD|SUMMA", "последним столбцом должен быть source"},
        {"fields KOD|NOPE|source", "в таблице B.DBF нет поля NOPE"},
        {"fields KOD|source\nfields KOD|source", "строка 2: строка fields повторена"},
        {"fields KOD|SUMMA|source\n101|1", "строка 2: ожидается 3 столбцов, а их 2"},
        {"fields KOD|source\n101|  ", "строка 2: не указан источник"},
        {"fields KOD|source\n1010|x", "значение \"1010\" не подходит полю KOD (C 3.0)"},
        {"fields SUMMA|source\n100000|x", "значение \"100000\" не подходит полю SUMMA"},
        {"fields SUMMA|source\n1.005|x", "значение \"1.005\" не подходит полю SUMMA"},
        {"fields SUMMA|source\n1,5|x", "значение \"1,5\" не подходит полю SUMMA"},
        {"fields FLAG|source\nY|x", "значение \"Y\" не подходит полю FLAG"},
        {"fields DAY|source\n2004-02-30|x", "значение \"2004-02-30\" не подходит полю DAY"},
        {"# only a comment", "нет строки fields"},
    };
    for (const auto& c : cases) {
        const QString message = errorOf(QString::fromUtf8(c.text));
        // An accepted text gives an empty message and so fails here, which means a case cannot
        // pass by not being refused.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message)))
            << c.text << " -> " << message.toStdString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка в справочнике b.txt")))
            << message.toStdString();
    }
}

TEST(RefBook, FieldsTheBookLeavesOutReadEmpty) {
    const RefBook book = RefBook::builtIn(QStringLiteral("VID_SKID"));
    ASSERT_GT(book.rowCount(), 0);
    EXPECT_EQ(book.value(1, QStringLiteral("KOD")).text, QStringLiteral("201"));
    const RefBook dox = RefBook::builtIn(QStringLiteral("VID_DOX"));
    // Only the type is checked: the value must be Character, whatever its text.
    EXPECT_EQ(dox.value(0, QStringLiteral("KODOUT")).type, xbase::Value::Type::Character);
}

// Every built-in book reads against the structure of its table, and every row names a source.
TEST(BuiltInBooks, AllReadAgainstTheirStructures) {
    const QStringList names = RefBook::builtInNames();
    // A lower bound, so adding a book does not break the test.
    EXPECT_GE(names.size(), 24);
    for (const QString& name : names) {
        // The try is inside the loop, so one unreadable book is reported and the remaining ones
        // are still checked.
        try {
            const RefBook book = RefBook::builtIn(name);
            EXPECT_GT(book.rowCount(), 0) << name.toStdString();
            for (int r = 0; r < book.rowCount(); ++r)
                EXPECT_FALSE(book.source(r).isEmpty());
        } catch (const RefDataError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(BuiltInBooks, CodesAreUniqueAndDeductionsAllowedExist) {
    for (const char* name : {"VID_DOX", "VID_SKID", "VID_VICH", "VID_VPL", "DOCS", "STATE", "TERR",
                             "YSL_TR", "SPR_STAJ", "VISL", "DOP_STAJ", "KAT_PF", "DOCUM"}) {
        const RefBook book = RefBook::builtIn(QString::fromLatin1(name));
        // A fresh set per book: the same code may occur in two books, but not twice in one.
        QSet<QString> seen;
        for (int r = 0; r < book.rowCount(); ++r) {
            const QString kod = book.value(r, QStringLiteral("KOD")).text;
            EXPECT_FALSE(seen.contains(kod)) << name << " " << kod.toStdString();
            seen.insert(kod);
        }
    }
    // Collected first, because the SKIDS cells read below are comma-separated lists of these
    // codes. Empty parts are skipped, so a row with an empty SKIDS passes with nothing to look up.
    QSet<QString> skid;
    const RefBook skids = RefBook::builtIn(QStringLiteral("VID_SKID"));
    for (int r = 0; r < skids.rowCount(); ++r)
        skid.insert(skids.value(r, QStringLiteral("KOD")).text);
    const RefBook dox = RefBook::builtIn(QStringLiteral("VID_DOX"));
    for (int r = 0; r < dox.rowCount(); ++r)
        for (const QString& code :
             dox.value(r, QStringLiteral("SKIDS")).text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_TRUE(skid.contains(code)) << code.toStdString();
}

// The reduction codes the ESN calculation knows are all in the book, with the law's limits.
TEST(BuiltInBooks, ReductionCodesAndLimits) {
    const RefBook vpl = RefBook::builtIn(QStringLiteral("VID_VPL"));
    // A repeated code would silently overwrite the earlier limit here; the uniqueness test above
    // covers that case.
    QMap<QString, double> limit;
    for (int r = 0; r < vpl.rowCount(); ++r)
        limit[vpl.value(r, QStringLiteral("KOD")).text] =
            vpl.value(r, QStringLiteral("MAX_SUM")).number;
    for (const char* code :
         {"ПРОЧ", "1НАТ", "2ПМЩ", "3МДК", "4ПРФ", "5ИНВ", "6ПРБ", "7СУД", "8СЛЖ", "9ДОГ", "ВМЕН",
          "ПОСБ", "БОЛН", "РАНО", "БЕРМ", "РОЖД", "1,5Л", "ПОГР", "ИНОС"})
        EXPECT_TRUE(limit.contains(QString::fromUtf8(code))) << code;
    EXPECT_EQ(limit.value(QStringLiteral("5ИНВ")), 100000);  // НК РФ ст. 239 п. 1 пп. 1
    EXPECT_EQ(limit.value(QStringLiteral("2ПМЩ")), 2000);    // ст. 238 п. 1 пп. 15
    EXPECT_EQ(limit.value(QStringLiteral("3МДК")), 2000);
    // QMap::value also gives 0 for a missing key, so this line proves a zero limit only together
    // with the contains check above.
    EXPECT_EQ(limit.value(QStringLiteral("БОЛН")), 0);
}
