// Operators, functions and faults of the expression language.
#include "MemoryRow.h"

#include "platform/xbase/Collation.h"
#include "platform/xbase/Expression.h"
#include "platform/xbase/XbaseError.h"

#include <gtest/gtest.h>

namespace melta::xbase {
namespace {

using testing::MemoryRow;

// NAME is held as "Пётр" and six blanks, because set() fills the field to its width of 10. EMPTYD
// gets no value and so stays a null date, which the empty-date cases depend on. The record number
// is 7 and the deletion mark stays off.
MemoryRow sampleRow() {
    MemoryRow row({{"NAME", 'C', 10},
                   {"SUMMA", 'N', 12, 2},
                   {"MES", 'N', 2},
                   {"DATA", 'D', 8},
                   {"EMPTYD", 'D', 8},
                   {"FLAG", 'L', 1}});
    row.set("NAME", QStringLiteral("Пётр"))
        .set("SUMMA", 1500.5)
        .set("MES", 3)
        .set("DATA", QDate(2004, 2, 28))
        .setLogical("FLAG", true)
        .setRecNo(7);
    return row;
}

// The row serves twice: its structure resolves the names while parsing, then its values feed the
// evaluation. A fault of either step leaves here as an exception, so errorOf can report both
// kinds.
Value eval(const QString& text, const RowSource& row) {
    return Expression::parse(text, row).evaluate(row);
}

// A result of another type is recorded as a failure but does not stop the test; the text is
// returned anyway and compared by the caller.
QString evalText(const QString& text) {
    const MemoryRow row = sampleRow();
    const Value v = eval(text, row);
    EXPECT_EQ(v.type, Value::Type::Character) << text.toStdString();
    return v.text;
}

// Works as evalText does, for numbers: the type is checked first, so a text result cannot pass as
// the number 0.
double evalNumber(const QString& text) {
    const MemoryRow row = sampleRow();
    const Value v = eval(text, row);
    EXPECT_EQ(v.type, Value::Type::Numeric) << text.toStdString();
    return v.number;
}

// Goes through isTrue rather than evaluate, so a result that is not logical throws instead of
// being taken as false.
bool evalLogical(const QString& text) {
    const MemoryRow row = sampleRow();
    return Expression::parse(text, row).isTrue(row);
}

// Only XbaseError is turned into text; an exception of another type goes on to the test and fails
// it. When nothing is thrown the fixed text comes back, which then differs from the expected
// message.
QString errorOf(const QString& text) {
    const MemoryRow row = sampleRow();
    try {
        eval(text, row);
    } catch (const XbaseError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// A single = compares no further than the length of the right operand: "ABC" = "AB" holds, "AB" =
// "ABC" does not, and an empty right side matches "A". The == form wants equal lengths, trailing
// blanks included. The other operators follow from =: since "ABC" equals "AB", <> and > are false
// while >= and <= are true. An empty text is not found by $.
TEST(ExpressionStrings, EqualsComparesAsWithExactOff) {
    struct Case {
        const char* left;
        const char* op;
        const char* right;
        bool result;
    };
    const Case cases[] = {
        {"ABC", "=", "AB", true},     {"AB", "=", "ABC", false}, {"A", "=", "", true},
        {"", "=", "A", false},        {"AB ", "=", "AB", true},  {"AB", "=", "AB ", false},
        {"ABC", "==", "AB", false},   {"AB", "==", "AB", true},  {"AB ", "==", "AB", false},
        {"ABC", "<>", "AB", false},   {"ABC", "#", "AB", false}, {"ABC", "!=", "ABD", true},
        {"ABC", ">", "AB", false},    {"ABC", ">=", "AB", true}, {"ABC", "<=", "AB", true},
        {"AB", "<", "ABC", true},     {"ABD", ">", "ABC", true}, {"Z", "<", "А", true},
        {"АБВ", "<", "ЯБЛОКО", true}, {"BC", "$", "ABCD", true}, {"CB", "$", "ABCD", false},
        {"", "$", "ABCD", false},
    };
    for (const Case& c : cases) {
        // quoteLiteral adds the delimiters, so the operands in the table stay bare. They are read
        // as UTF-8 because some are Cyrillic, while the operators are plain ASCII.
        const QString text = quoteLiteral(QString::fromUtf8(c.left)) + QLatin1Char(' ') +
                             QLatin1String(c.op) + QLatin1Char(' ') +
                             quoteLiteral(QString::fromUtf8(c.right));
        EXPECT_EQ(evalLogical(text), c.result) << text.toStdString();
    }
}

TEST(ExpressionStrings, ComparisonsFollowTheCollation) {
    // setCollation replaces the table for everything that compares text afterwards, so the current
    // one is copied first and put back below; otherwise the tests that follow would compare by the
    // swapped order.
    const CollationTable saved = collation();
    CollationTable reversed = saved;
    // Exchanging two entries makes B sort before A but leaves their weights different, so "AB" =
    // "BA" must still be false.
    std::swap(reversed['A'], reversed['B']);
    setCollation(reversed);
    // Both results are taken while the swapped table is in force and are checked after the old one
    // is back.
    const bool bBeforeA = evalLogical(QStringLiteral("\"B\" < \"A\""));
    const bool swappedStillDiffer = evalLogical(QStringLiteral("\"AB\" = \"BA\""));
    setCollation(saved);
    EXPECT_TRUE(bBeforeA);
    EXPECT_FALSE(swappedStillDiffer);
    // Shows that the restored table is used again by newly parsed expressions.
    EXPECT_TRUE(evalLogical(QStringLiteral("\"A\" < \"B\"")));
}

// Plus keeps the trailing blanks of the left operand where they are; minus moves them to the end,
// so the total length does not change. For "ab  " - "cd  " the two blanks of the left side go
// behind those of the right, which gives "abcd" and four blanks, 8 characters in both forms.
TEST(ExpressionStrings, ConcatenationAndMinus) {
    EXPECT_EQ(evalText(QStringLiteral("NAME+\"|\"")), QStringLiteral("Пётр      |"));
    EXPECT_EQ(evalText(QStringLiteral("NAME-\"|\"")), QStringLiteral("Пётр|      "));
    EXPECT_EQ(evalText(QStringLiteral("\"ab  \"-\"cd  \"")), QStringLiteral("abcd    "));
    EXPECT_EQ(evalText(QStringLiteral("'say \"hi\"'")), QStringLiteral("say \"hi\""));
}

// Without a width STR takes it from its argument: a field gives its own width and decimals, so MES
// gives 2 columns and SUMMA 12 with 2 decimals, while a literal or a sum of whole numbers gives
// 10. A calculated value with two decimals takes 13 columns, as 1/3 and SUMMA*2 show.
TEST(ExpressionFunctions, StrWidthsRoundingAndOverflow) {
    struct Case {
        const char* text;
        const char* result;
    };
    // Rounding goes away from zero at the half (-2.5 gives -3) and works on the decimal value, so
    // 2.675 gives 2.68 although its binary form lies slightly below. A value rounded to zero loses
    // its minus. What does not fit turns into asterisks over the full width, judged after
    // rounding: 99.5 becomes 100, too long for 2 columns, and 12.500 needs 6 columns where 5 are
    // given.
    const Case cases[] = {
        {"STR(5)", "         5"},
        {"STR(5,3)", "  5"},
        {"STR(1234,3)", "***"},
        {"STR(3.14159,6,2)", "  3.14"},
        {"STR(2.675,5,2)", " 2.68"},
        {"STR(-2.5,4)", "  -3"},
        {"STR(-0.001,5,2)", " 0.00"},
        {"STR(0.5,1)", "1"},
        {"STR(1.5,5,3)", "1.500"},
        {"STR(12.5,5,3)", "*****"},
        {"STR(123456789012,10)", "**********"},
        {"STR(MES,2)", " 3"},
        {"STR(MES)", " 3"},
        {"STR(SUMMA)", "     1500.50"},
        {"STR(SUMMA,8,1)", "  1500.5"},
        {"STR(1/3)", "         0.33"},
        {"STR(RECNO(),4)", "   7"},
        {"STR(RECNO())", "      7"},
        {"STR(YEAR(DATA))", " 2004"},
        {"STR(MONTH(DATA))", "  2"},
        {"STR(VAL(\"12\"))", " 12"},
        {"STR(VAL(\"-12.50\"))", "-12.50"},
        {"STR(-MES)", "        -3"},
        {"STR(MES+1)", "         4"},
        {"STR(SUMMA*2)", "      3001.00"},
        {"STR(-MES,3)", " -3"},
        {"STR(9.995,5,2)", "10.00"},
        {"STR(99.5,2)", "**"},
        {"STR(0.1+0.2,4,2)", "0.30"},
        {"STR(1000000000000000.25,18,0)", "  1000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evalText(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
    }
}

// Results here are compared with their blanks, so several cases append "|" to make the end of the
// text visible when a case fails.
TEST(ExpressionFunctions, TextFunctions) {
    struct Case {
        const char* text;
        const char* result;
    };
    // PADL cuts from the right just as PADR does, so "abcdef" in 3 gives "abc". Numbers are padded
    // without their field blanks, hence 0003. SUBSTR treats start 0 as 1, counts a negative start
    // from the end, and gives an empty text past the end or for a negative length. CHR(128) is the
    // Cyrillic А, a code page character and not a Unicode one. Empty dates keep their width: 8
    // blanks in DTOS, 10 characters in DTOC. DATA+2 is 1 March because 2004 is a leap year.
    const Case cases[] = {
        {"PADL(\"ab\",5)", "   ab"},
        {"PADL(\"abcdef\",3)", "abc"},
        {"PADR(\"ab\",5,\"*\")", "ab***"},
        {"PADR(\"ab\",0)", ""},
        {"PADL(MES,4,\"0\")", "0003"},
        {"PADR(DATA,12)", "28.02.2004  "},
        {"RTRIM(\"  a b  \")+\"|\"", "  a b|"},
        {"TRIM(NAME)+\"|\"", "Пётр|"},
        {"LTRIM(\"  a b  \")+\"|\"", "a b  |"},
        {"ALLTRIM(\"  a b  \")+\"|\"", "a b|"},
        {"UPPER(\"Пётр ёж abc\")", "ПЁТР ЁЖ ABC"},
        {"LOWER(\"ПЁТР ABC\")", "пётр abc"},
        {"SUBSTR(\"abcdef\",2,3)", "bcd"},
        {"SUBSTR(\"abcdef\",4)", "def"},
        {"SUBSTR(\"abcdef\",0,2)", "ab"},
        {"SUBSTR(\"abcdef\",-2)", "ef"},
        {"SUBSTR(\"abcdef\",7)", ""},
        {"SUBSTR(\"abcdef\",5,10)", "ef"},
        {"SUBSTR(\"abcdef\",2,-1)", ""},
        {"LEFT(\"abcdef\",2)", "ab"},
        {"LEFT(\"abc\",9)", "abc"},
        {"RIGHT(\"abcdef\",2)", "ef"},
        {"RIGHT(\"abcdef\",-1)", ""},
        {"CHR(65)+CHR(32)+CHR(128)", "A А"},
        {"SPACE(3)+\"|\"", "   |"},
        {"DTOS(DATA)", "20040228"},
        {"DTOS(EMPTYD)", "        "},
        {"DTOC(DATA)", "28.02.2004"},
        {"DTOC(EMPTYD)", "  .  .    "},
        {"dtos(data+2)", "20040301"},
        {"DTOS(DATA-28)", "20040131"},
        {"DTOS(1+DATA)", "20040229"},
        {"IIF(FLAG,\"да\",\"нет\")", "да"},
        {"iif(.NOT.FLAG,\"да\",\"нет\")", "нет"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evalText(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
    }
}

// AT counts from 1 and gives 0 when nothing is found, also for an empty search text. VAL skips
// leading blanks, reads the number at the front and stops at the first other character, so text
// without a number gives 0. LEN(NAME) is the field width 10, not the 4 letters.
TEST(ExpressionFunctions, NumericFunctionsAndArithmetic) {
    struct Case {
        const char* text;
        double result;
    };
    const Case cases[] = {
        {"AT(\"cd\",\"abcdcd\")", 3},
        {"AT(\"x\",\"abc\")", 0},
        {"AT(\"\",\"abc\")", 0},
        {"VAL(\"  12.50xyz\")", 12.5},
        {"VAL(\"-3\")", -3},
        {"VAL(\"abc\")", 0},
        {"VAL(\"\")", 0},
        {"LEN(NAME)", 10},
        {"LEN(TRIM(NAME))", 4},
        {"YEAR(DATA)", 2004},
        {"MONTH(DATA)", 2},
        {"YEAR(EMPTYD)", 0},
        {"RECNO()", 7},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"-2*-3", 6},
        {"10/4", 2.5},
        {"SUMMA-0.5", 1500},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(evalNumber(QString::fromUtf8(c.text)), c.result) << c.text;
    }
    const MemoryRow row = sampleRow();
    // DATA-10 is a date, 18 February, and a date minus a date is a number of days. The brackets
    // matter: without them the first difference would already be a number.
    EXPECT_EQ(eval(QStringLiteral("DATA-(DATA-10)"), row).number, 10);
}

// .NOT. takes in the whole comparison after it, so .NOT. MES = 4 negates MES = 4, yet it binds
// tighter than .OR. and .AND. binds tighter than .OR.: .F. .AND. .T. .OR. .T. is true and turns
// false once brackets join the last two. An empty date equals another empty one and sorts before a
// real date.
TEST(ExpressionLogic, OperatorsLiteralsAndPrecedence) {
    struct Case {
        const char* text;
        bool result;
    };
    const Case cases[] = {
        {".T.", true},
        {".f.", false},
        {".Y.", true},
        {".n.", false},
        {".T. .AND. .F.", false},
        {".T. .or. .F.", true},
        {".NOT. .F.", true},
        {"!FLAG", false},
        {"! FLAG .OR. MES = 3", true},
        {".NOT. MES = 4", true},
        {".F. .AND. .T. .OR. .T.", true},
        {".F. .AND. (.T. .OR. .T.)", false},
        {"MES >= 3 .AND. MES < 4", true},
        {"MES <> 3", false},
        {"DATA > EMPTYD", true},
        {"EMPTYD = EMPTYD", true},
        {"FLAG = .T.", true},
        {"EMPTY(EMPTYD)", true},
        {"EMPTY(DATA)", false},
        {"EMPTY(\"   \")", true},
        {"EMPTY(\"\")", true},
        {"EMPTY(NAME)", false},
        {"EMPTY(0)", true},
        {"EMPTY(MES)", false},
        {"EMPTY(.F.)", true},
        {"DELETED()", false},
        {"Deleted() .OR. Recno() = 7", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evalLogical(QString::fromUtf8(c.text)), c.result) << c.text;
    }
    // The helpers build an unmarked row of their own, so the marked case needs its own row here.
    MemoryRow row = sampleRow();
    row.setDeleted(true);
    EXPECT_TRUE(Expression::parse(QStringLiteral("DELETED()"), row).isTrue(row));
}

// 1/0 raises an error when it is evaluated, so these lines pass only if the right side or the
// branch not chosen is left alone. The skipped part is still parsed and must be valid text.
TEST(ExpressionLogic, AndOrEvaluateOnlyWhatDecides) {
    EXPECT_FALSE(evalLogical(QStringLiteral(".F. .AND. 1/0 = 1")));
    EXPECT_TRUE(evalLogical(QStringLiteral(".T. .OR. 1/0 = 1")));
    EXPECT_EQ(evalText(QStringLiteral("IIF(.T., \"a\", STR(1/0))")), QStringLiteral("a"));
}

// Positions count from 1. A type conflict points at the operator, a wrong argument at the argument
// itself, a wrong number of arguments at the function name, and an unclosed string at its opening
// quote. Text that ends too early points one past its end: "(MES" has 4 characters and reports 5.
// In the IIF case 14 is the start of the second branch.
TEST(ExpressionErrors, NameTheTextAndThePosition) {
    struct Case {
        const char* text;
        const char* what;
        int position;
    };
    const Case cases[] = {
        {"NAME+FOO(1)", "неизвестная функция FOO", 6},
        {"NAM", "неизвестное поле NAM", 1},
        {"NAME+MES", "несовместимые типы (строка и число)", 5},
        {"MES*FLAG", "несовместимые типы (число и логическое)", 4},
        {"DATA+DATA", "несовместимые типы (дата и дата)", 5},
        {"NAME = 1", "несовместимые типы (строка и число)", 6},
        {"MES $ \"3\"", "несовместимые типы (число и строка)", 5},
        {"MES .AND. FLAG", "несовместимые типы (число и логическое)", 5},
        {".NOT. MES", "отрицание не логического значения (число)", 1},
        {"-NAME", "знак - перед значением типа строка", 1},
        {"STR(NAME)", "аргумент 1 функции STR не может быть типа строка", 5},
        {"PADL(FLAG,2)", "аргумент 1 функции PADL не может быть типа логическое", 6},
        {"STR()", "неверное число аргументов функции STR", 1},
        {"SUBSTR(NAME,1,2,3)", "неверное число аргументов функции SUBSTR", 1},
        {"RECNO(1)", "неверное число аргументов функции RECNO", 1},
        {"IIF(FLAG,\"T\",1)", "ветви IIF разных типов (строка и число)", 14},
        {"(MES", "не закрыта скобка", 5},
        {"STR(MES,2", "не закрыта скобка", 10},
        {"STR(MES 2)", "ожидалась )", 9},
        {"\"abc", "не закрыта строка", 1},
        {"MES = 1 )", "лишний текст после выражения", 9},
        {"MES MES", "лишний текст после выражения", 5},
        {"", "пустое выражение", 0},
        {"   ", "пустое выражение", 0},
        {"NAME +", "выражение оборвано", 7},
        {"MES = * 2", "ожидалось значение", 7},
        {"MES @ 1", "недопустимый символ @", 5},
        {"MES = .X.", "недопустимый символ .", 7},
        {"Имя = 1", "недопустимый символ И", 1},
        {"MES/0", "деление на ноль", 4},
        {"DTOS(DATA+99999999)", "дата вне допустимых пределов", 10},
        {"SPACE(70000)", "слишком длинная строка", 1},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Both parts are filled in by one arg call, so a percent mark inside the expression would
        // not be taken for a further placeholder.
        QString expected =
            QStringLiteral("Ошибка в выражении \"%1\": %2").arg(text, QString::fromUtf8(c.what));
        // Position 0 stands for a fault of the whole text, as with an empty expression, and its
        // message has no position part.
        if (c.position > 0) {
            expected += QStringLiteral(" (позиция %1)").arg(c.position);
        }
        EXPECT_EQ(errorOf(text), expected) << c.text;
    }
}

// Each text drives a different kind of growth 5000 levels deep: brackets, a chain of additions,
// minus signs, .NOT. and nested calls. The chain counts too although it has no brackets, since it
// is refused like the others.
TEST(ExpressionErrors, DeepNestingIsRefusedNotAStackOverflow) {
    const MemoryRow row = sampleRow();
    const QString deep =
        QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')'));
    const QString chain = QStringLiteral("1") + QStringLiteral("+1").repeated(5000);
    const QString negations = QStringLiteral("-").repeated(5000) + QLatin1Char('1');
    const QString nots = QStringLiteral(".NOT.").repeated(5000) + QStringLiteral(".T.");
    const QString calls = QStringLiteral("LTRIM(").repeated(5000) + QStringLiteral("NAME") +
                          QString(5000, QLatin1Char(')'));
    // Only parse is called, so the refusal has to come before anything is evaluated. The failure
    // text is cut to 20 characters because the expressions run to thousands.
    for (const QString& text : {deep, chain, negations, nots, calls}) {
        EXPECT_THROW(Expression::parse(text, row), XbaseError) << text.left(20).toStdString();
    }
    // Moderate depth must still pass: 40 brackets around MES and 40 additions give 3 + 40 = 43.
    const QString fine = QString(40, QLatin1Char('(')) + QStringLiteral("MES") +
                         QString(40, QLatin1Char(')')) + QStringLiteral("+1").repeated(40);
    EXPECT_EQ(eval(fine, row).number, 43);
    // A long filter that picks records by number has to stay usable, so 200 terms joined by .OR.
    // must parse. Record 7 matches the seventh term.
    QString manyRecords = QStringLiteral("RECNO() = 1");
    for (int i = 2; i <= 200; ++i) {
        manyRecords += QStringLiteral(" .OR. RECNO() = %1").arg(i);
    }
    EXPECT_TRUE(Expression::parse(manyRecords, row).isTrue(row));
}

// Types are settled while parsing, against the row given there. setRaw puts a text into MES behind
// the back of its field description, and the evaluation must notice this instead of calculating
// with it.
TEST(ExpressionErrors, RowOfAnotherShapeIsAnErrorAtEvaluation) {
    const MemoryRow row = sampleRow();
    const Expression e = Expression::parse(QStringLiteral("MES + 1"), row);
    MemoryRow other = sampleRow();
    other.setRaw("MES", Value::character(QStringLiteral("3")));
    EXPECT_THROW(e.evaluate(other), XbaseError);
    // NAME is a valid expression, but its text result is no condition, so the parse passes and
    // isTrue throws.
    const Expression text = Expression::parse(QStringLiteral("NAME"), row);
    EXPECT_THROW(text.isTrue(row), XbaseError);
}

// The result type is known from the parse alone, without evaluating: date plus number is a date,
// date minus date a number, and IIF takes the type its two branches share.
TEST(ExpressionValue, ResultTypesAndCopies) {
    const MemoryRow row = sampleRow();
    struct Case {
        const char* text;
        Value::Type type;
    };
    const Case cases[] = {
        {"NAME", Value::Type::Character}, {"MES+1", Value::Type::Numeric},
        {"DATA+1", Value::Type::Date},    {"DATA-DATA", Value::Type::Numeric},
        {"MES=1", Value::Type::Logical},  {"IIF(FLAG,DATA,EMPTYD)", Value::Type::Date},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expression::parse(QString::fromUtf8(c.text), row).resultType(), c.type) << c.text;
    }
    // A copy must keep its own tree and text: after another expression is assigned to a, b still
    // gives 3 * 2 = 6 and still reports MES*2.
    Expression a = Expression::parse(QStringLiteral("MES*2"), row);
    const Expression b = a;
    a = Expression::parse(QStringLiteral("NAME"), row);
    EXPECT_EQ(b.evaluate(row).number, 6);
    EXPECT_EQ(b.text(), QStringLiteral("MES*2"));
    EXPECT_EQ(a.evaluate(row).text, QStringLiteral("Пётр      "));
}

// Field and function names match in any case, so both spellings find the one field MES and the sum
// is 3 + 3.
TEST(ExpressionValue, FieldNamesInAnyCase) {
    const MemoryRow row = sampleRow();
    EXPECT_EQ(eval(QStringLiteral("mes + Mes"), row).number, 6);
    EXPECT_EQ(eval(QStringLiteral("Str(mes, 2)"), row).text, QStringLiteral(" 3"));
}

// Double quotes are the first choice and single quotes are taken when the text holds a double one.
// A text with both kinds leaves no delimiter that would not end it early, so it throws. Trailing
// blanks are kept, which matters when the literal is compared with a padded field.
TEST(QuoteLiteral, ChoosesTheMissingDelimiter) {
    EXPECT_EQ(quoteLiteral(QStringLiteral("5       ")), QStringLiteral("\"5       \""));
    EXPECT_EQ(quoteLiteral(QStringLiteral("О\"Нил")), QStringLiteral("'О\"Нил'"));
    EXPECT_EQ(quoteLiteral(QStringLiteral("О'Нил")), QStringLiteral("\"О'Нил\""));
    EXPECT_EQ(quoteLiteral(QString()), QStringLiteral("\"\""));
    EXPECT_THROW(quoteLiteral(QStringLiteral("\"a'")), XbaseError);
    // What it quotes reads back as the same text.
    const MemoryRow row = sampleRow();
    for (const QString& v : {QStringLiteral("О\"Нил"), QStringLiteral("О'Нил")}) {
        EXPECT_EQ(eval(quoteLiteral(v), row).text, v);
    }
}

}  // namespace
}  // namespace melta::xbase
