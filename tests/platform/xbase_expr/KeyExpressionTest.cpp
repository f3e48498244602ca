// Every index key and FOR condition the tables use, evaluated on small rows.
#include "MemoryRow.h"

#include "platform/xbase/Expression.h"

#include <gtest/gtest.h>

namespace melta::xbase {
namespace {

using testing::MemoryRow;

// The blank row, with each field at its empty value. The widths matter more than the names here,
// because the expected keys are laid out by them.
MemoryRow personRow() {
    MemoryRow row({{"SURNAME", 'C', 20},
                   {"NAME", 'C', 17},
                   {"PATRON", 'C', 20},
                   {"TAB_N", 'C', 8},
                   {"SHOP", 'C', 8},
                   {"MES", 'N', 2},
                   {"YES_DOX", 'L', 1},
                   {"KOD", 'C', 4},
                   {"UNIC", 'C', 8},
                   {"KOD_YDER", 'C', 8},
                   {"NOM", 'N', 4},
                   {"D_BEGIN", 'D', 8},
                   {"D_END", 'D', 8}});
    return row;
}

// D_END is left out on purpose of the date key: its part must come out as 8 blanks and not shorten
// the key.
MemoryRow filledPerson() {
    MemoryRow row = personRow();
    row.set("SURNAME", QStringLiteral("Иванов"))
        .set("NAME", QStringLiteral("Пётр"))
        .set("PATRON", QStringLiteral("Ильич"))
        .set("TAB_N", QStringLiteral("12"))
        .set("SHOP", QStringLiteral("5"))
        .set("MES", 3)
        .setLogical("YES_DOX", true)
        .set("KOD", QStringLiteral("2000"))
        .set("UNIC", QStringLiteral("4711"))
        .set("KOD_YDER", QStringLiteral("2"))
        .set("NOM", 7)
        .set("D_BEGIN", QDate(2004, 1, 1));
    return row;
}

// BAZ is 12 wide while the keys print it with STR(BAZ,9,0), so the width in the key comes from the
// call and not from the field.
MemoryRow scaleRow() {
    return MemoryRow({{"ORG", 'C', 1},
                      {"FOND", 'C', 1},
                      {"VOZR_GR", 'C', 1},
                      {"L_NAKOP", 'L', 1},
                      {"BAZ", 'N', 12},
                      {"PROC", 'N', 6, 2}});
}

// The tests use one structure with codes of 13, 17 and 19 characters; the keys cut their leading
// part out of CODE by position.
MemoryRow classifierRow(int codeLength) {
    return MemoryRow({{"NAME", 'C', 40}, {"SOCR", 'C', 10}, {"CODE", 'C', codeLength}});
}

// blank supplies the structure for the parse and the check of the width, row supplies the values,
// and key is the exact text expected, blanks included.
struct KeyCase {
    const char* expression;
    MemoryRow blank;
    MemoryRow row;
    QString key;
};

// An index key must have one length for every record, so each expression is evaluated twice, on a
// filled and on a blank row, and both lengths are compared with the expected text.
TEST(KeyExpression, EveryTableKeyGivesItsFixedWidthKey) {
    // The four fields at full width: 20 + 17 + 20 + 8 = 65 characters, shared as the front of
    // several keys below.
    const QString fio =
        QStringLiteral("Иванов              Пётр             Ильич               12      ");
    MemoryRow scale = scaleRow();
    scale.set("ORG", QStringLiteral("1"))
        .set("FOND", QStringLiteral("2"))
        .set("VOZR_GR", QStringLiteral("0"))
        .setLogical("L_NAKOP", true)
        .set("BAZ", 280000);
    // In the town key the name and the short form make "ЛЕСНОЙ П", 8 characters, and PADR adds 43
    // blanks to reach 51.
    MemoryRow town = classifierRow(13);
    town.set("NAME", QStringLiteral("Лесной"))
        .set("SOCR", QStringLiteral("п"))
        .set("CODE", QStringLiteral("6601200000100"));
    // The street key does not trim SOCR, but its blanks fall into the padding: "ЛЕНИНА УЛ" is 9
    // characters and 36 blanks bring it to 45.
    MemoryRow street = classifierRow(17);
    street.set("NAME", QStringLiteral("Ленина"))
        .set("SOCR", QStringLiteral("ул"))
        .set("CODE", QStringLiteral("66012000001000100"));
    MemoryRow house = classifierRow(19);
    house.set("CODE", QStringLiteral("6601200000100010001"));
    // NAME is 30 wide and the key 20. RTRIM has to come first: PADL would otherwise get 30
    // characters and keep the first 20, with the name on the left. Trimmed, the 7 letters get 13
    // blanks in front.
    MemoryRow cell({{"NAME", 'C', 30}, {"VALUE", 'C', 60}});
    cell.set("NAME", QStringLiteral("Memo12a"));

    // PADL with RTRIM moves a code to the right end of its 8 columns, so shop 5 becomes 7 blanks
    // and "5". IIF turns the logical field into one letter, since a logical value cannot be joined
    // to text directly.
    const KeyCase cases[] = {
        {"SURNAME+NAME+PATRON+TAB_N", personRow(), filledPerson(), fio},
        {R"(PADL(RTRIM(SHOP),8," ")+PADL(RTRIM(TAB_N),8," ")+SURNAME)", personRow(), filledPerson(),
         QStringLiteral("       5      12Иванов              ")},
        {R"(SURNAME+NAME+PATRON+TAB_N+STR(MES,2)+IIF(YES_DOX,"T","F")+KOD)", personRow(),
         filledPerson(), fio + QStringLiteral(" 3T2000")},
        {"SURNAME+NAME+PATRON+TAB_N+STR(MES,2)", personRow(), filledPerson(),
         fio + QStringLiteral(" 3")},
        {"UNIC+DTOS(D_BEGIN)+DTOS(D_END)", personRow(), filledPerson(),
         QStringLiteral("4711    20040101        ")},
        {"UNIC+STR(MES,2)", personRow(), filledPerson(), QStringLiteral("4711     3")},
        {"UNIC+STR(NOM,4,0)", personRow(), filledPerson(), QStringLiteral("4711       7")},
        {"UNIC", personRow(), filledPerson(), QStringLiteral("4711    ")},
        {"KOD", personRow(), filledPerson(), QStringLiteral("2000")},
        {"KOD_YDER", personRow(), filledPerson(), QStringLiteral("2       ")},
        {"UNIC+STR(MES,2)+KOD_YDER", personRow(), filledPerson(),
         QStringLiteral("4711     32       ")},
        {"ORG+FOND+STR(BAZ,9,0)", scaleRow(), scale, QStringLiteral("12   280000")},
        {R"(ORG+VOZR_GR+IIF(L_NAKOP,"T","F")+STR(BAZ,9,0))", scaleRow(), scale,
         QStringLiteral("10T   280000")},
        {R"(SUBSTR(CODE,1,8)+PADR(UPPER(RTRIM(NAME)+" "+RTRIM(SOCR)),51," "))", classifierRow(13),
         town, QStringLiteral("66012000ЛЕСНОЙ П") + QString(43, QLatin1Char(' '))},
        {"SUBSTR(CODE,1,8)", classifierRow(13), town, QStringLiteral("66012000")},
        {R"(SUBSTR(CODE,1,2)+PADR(UPPER(RTRIM(NAME)+" "+RTRIM(SOCR)),51," "))", classifierRow(13),
         town, QStringLiteral("66ЛЕСНОЙ П") + QString(43, QLatin1Char(' '))},
        {"SUBSTR(CODE,1,2)", classifierRow(13), town, QStringLiteral("66")},
        {R"(SUBSTR(CODE,1,11)+PADR(UPPER(RTRIM(NAME)+" "+SOCR),45," "))", classifierRow(17), street,
         QStringLiteral("66012000001ЛЕНИНА УЛ") + QString(36, QLatin1Char(' '))},
        {"SUBSTR(CODE,1,15)", classifierRow(19), house, QStringLiteral("660120000010001")},
        {"PADL(RTRIM(upper(NAME)),20,CHR(32))", MemoryRow({{"NAME", 'C', 30}, {"VALUE", 'C', 60}}),
         cell, QStringLiteral("             MEMO12A")},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.expression);
        // Parsing sees the blank row and evaluation the filled one; the two have the same field
        // list, so the result may not depend on values present at parse time.
        const Expression e = Expression::parse(QString::fromUtf8(c.expression), c.blank);
        EXPECT_EQ(e.resultType(), Value::Type::Character);
        const Value key = e.evaluate(c.row);
        EXPECT_EQ(key.text, c.key);
        // The blank row is the hard case for the width: its trimmed texts are empty and its dates
        // null, and padding and DTOS have to make up the full length.
        EXPECT_EQ(e.evaluate(c.blank).text.size(), c.key.size()) << "key width depends on the row";
    }
}

// Codes are tested by character position, counted from 1. Each condition has rows on both sides of
// its limit.
TEST(KeyExpression, ClassifierConditionsSelectTheirRows) {
    struct Case {
        const char* condition;
        const char* code;
        const char* socr;
        bool selected;
    };
    // Characters 6 to 11 must not all be zero, unless the code starts with 77 or 78. In
    // 6601200000100 they are 000001, so the row is taken; in 6601200000000 they are 000000 and it
    // is not.
    const char* punkt =
        R"(((SUBSTR(CODE,6,6)<>"000000").OR.(SUBSTR(CODE,1,2)="77").OR.(SUBSTR(CODE,1,2)="78")))";
    // Characters 9 to 11 must be 000, and besides that 6 to 8 must be 000 or 001, or 3 to 5 must
    // be 000. 6601200200000 fails with 002 and 012, while 6600000200000 passes through its 3 to 5.
    // The blanks before the last bracket belong to the text and must be accepted.
    const char* dist =
        R"(((SUBSTR(CODE,9,3)="000") .and. ((SUBSTR(CODE,6,3)="000") .or. (SUBSTR(CODE,6,3)="001") .or. (SUBSTR(CODE,3,3)="000")))  )";
    // Here .and. follows a quote without a blank, which the parser has to take. 7700000000100
    // fails the first part, as 9 to 11 are 001, and is selected by its 77.
    const char* distnm =
        R"(((SUBSTR(CODE,9,3)="000".and.SUBSTR(CODE,3,6)<>"000000").OR.(SUBSTR(CODE,1,2)="77").OR.(SUBSTR(CODE,1,2)="78")))";
    const char* region = R"(SUBSTR(CODE,3,9)="000000000")";
    // An empty SOCR trims to an empty text, which does not equal "ДОМ", so such rows are selected.
    const char* notHouse = R"(RTRIM(SOCR)<>"ДОМ")";
    const Case cases[] = {
        {punkt, "6601200000100", "", true},
        {punkt, "6601200000000", "", false},
        {punkt, "7700000000000", "", true},
        {punkt, "7800000000000", "", true},
        {dist, "6601200000000", "", true},
        {dist, "6601200200000", "", false},
        {dist, "6601200000100", "", false},
        {dist, "6600000200000", "", true},
        {dist, "6601200100000", "", true},
        {distnm, "6601200000000", "", true},
        {distnm, "6600000000000", "", false},
        {distnm, "7700000000100", "", true},
        {region, "6600000000000", "", true},
        {region, "6601000000000", "", false},
        {notHouse, "", "ул", true},
        {notHouse, "", "ДОМ", false},
        {notHouse, "", "", true},
    };
    // One row serves all cases. Both fields are set anew in every pass, so no value of the case
    // before remains.
    MemoryRow row = classifierRow(13);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " on " + c.code + "/" + c.socr);
        const Expression e = Expression::parse(QString::fromUtf8(c.condition), row);
        row.set("CODE", QString::fromUtf8(c.code)).set("SOCR", QString::fromUtf8(c.socr));
        EXPECT_EQ(e.isTrue(row), c.selected);
    }
}

// TRIM(UNIC)="12" is true for 123 because = stops at the length of the right side, and == tells
// the two apart. KOD is 4 wide, so without RTRIM the search would look for "103" with a blank and
// miss it in the list. "ГРАД" is found at 6 in the upper-case name. INSERT is an ordinary field
// name here.
TEST(KeyExpression, PersonFiltersAndLookups) {
    MemoryRow spis({{"INSERT", 'N', 1},
                    {"SHOP", 'C', 8},
                    {"UNIC", 'C', 8},
                    {"SP_VIEW", 'L', 1},
                    {"MES", 'N', 2},
                    {"KOD", 'C', 4},
                    {"NAME", 'C', 40}});
    spis.set("INSERT", 1)
        .set("SHOP", QStringLiteral("5"))
        .set("UNIC", QStringLiteral("123"))
        .setLogical("SP_VIEW", true)
        .set("MES", 1)
        .set("KOD", QStringLiteral("103"))
        .set("NAME", QStringLiteral("Ленинградская"))
        .setRecNo(25);
    struct Case {
        const char* filter;
        bool selected;
    };
    const Case cases[] = {
        {"RECNO() = 25", true},
        {"RECNO() = 1", false},
        {"INSERT = 1", true},
        {"INSERT=1", true},
        {"1=1", true},
        {R"(SHOP = "5       ")", true},
        {R"(SHOP = "6       ")", false},
        {R"(TRIM(UNIC)="123")", true},
        {R"(TRIM(UNIC)="12")", true},
        {R"(TRIM(UNIC)=="12")", false},
        {"SP_VIEW", true},
        {"MES=1", true},
        {R"(AT(RTRIM(KOD),"101,103,104") > 0)", true},
        {R"(AT(RTRIM(KOD),"101,104") > 0)", false},
        {R"(AT("ГРАД", upper(trim(NAME)))<>0)", true},
        {R"(AT("МОСК", upper(trim(NAME)))<>0)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(Expression::parse(QString::fromUtf8(c.filter), spis).isTrue(spis), c.selected);
    }
}

}  // namespace
}  // namespace melta::xbase
