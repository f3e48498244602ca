/*
 * Checks how memo text with expressions in square brackets turns into printed text, and how a
 * single value prints under a format. Expression cases go through memo(), which hands the text to
 * MemoText with a TableContext, where names and fields are looked up. Input size limits are put to
 * parseExpression directly and formats to formatValue, with no context at all.
 */
#include "platform/report/Expression.h"
#include "platform/report/MemoText.h"
#include "platform/report/ValueFormat.h"

#include <QDate>
#include <QHash>

#include <gtest/gtest.h>

using namespace melta::report;

namespace {

class TableContext : public EvalContext {
public:
    QHash<QString, QVariant> names;
    QHash<QString, QVariant> fields;
    // Keys must be inserted in upper case, since the lookup folds the asked name: summa finds
    // SUMMA. The contains() test keeps a variable with an empty value apart from one that is not
    // there; the latter throws.
    QVariant name(const QString& n) override {
        if (!names.contains(n.toUpper())) {
            throw ExpressionError{QStringLiteral("Неизвестная переменная \"%1\"").arg(n)};
        }
        return names.value(n.toUpper());
    }
    // Folds the data set's name but not the field's, so DModSpis.ApTSpis with SURNAME becomes the
    // key DMODSPIS.APTSPIS.SURNAME. A missing field gives an invalid QVariant and no error.
    QVariant field(const QString& ds, const QString& f) override {
        return fields.value(ds.toUpper() + QLatin1Char('.') + f);
    }
};

QString memo(const QString& text, TableContext& ctx, const QString& format = QString()) {
    return MemoText(text).evaluate(ctx, format);
}

TEST(Expression, EvaluatesTheCasesOfTemplates) {
    TableContext ctx;
    ctx.names.insert(QStringLiteral("SUMMA"), QStringLiteral("1234.5"));
    ctx.names.insert(QStringLiteral("N"), 3);
    ctx.names.insert(QStringLiteral("EMPTY"), QString());
    ctx.names.insert(QStringLiteral("PAGE#"), 2);
    ctx.fields.insert(QStringLiteral("DMODSPIS.APTSPIS.SURNAME"), QStringLiteral("Иванов"));
    // Some rows settle a choice between readings: Int(-2.7) cuts towards zero, where rounding down
    // would give -3, and not binds tighter than or, as negating the whole condition would print
    // False.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"лист [PAGE#]", "лист 2"},
        {"[summa]", "1234.5"},  // any letter case
        {"[N * 2 + 1]", "7"},
        {"[(N + 1) / 4]", "1"},
        {"[7 div 2] [7 mod 2]", "3 1"},
        {"[IIF(N > 2, 'да', 'нет')]", "да"},
        {"[IIF(EMPTY = '', 'пусто', EMPTY)]", "пусто"},
        {"[DModSpis.ApTSpis.\"SURNAME\"] И.", "Иванов И."},  // data-set fields with dots
        {"[Copy('Петров', 1, 1)].", "П."},
        {"[UpperCase('абв')] [Length('абв')]", "АБВ 3"},
        {"[FormatFloat('#,##0.00', summa)]", "1 234.50"},
        {"[PadL('7', 3, '0')]", "007"},
        {"[Str(N, 4, 1)]", " 3.0"},
        {"[Round(2.5)] [Int(-2.7)]", "3 -2"},
        {"[summa + 1]", "1235.5"},  // a number kept as text adds
        {"['a' + 'b']", "ab"},
        {"[not (N = 3) or N >= 3]", "True"},
        {"скобка [ без пары", "скобка [ без пары"},
        {"[[N]]", "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memo(QString::fromUtf8(c.text), ctx), QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(Expression, AValueIsPrintedAsItStandsNeverEvaluatedAgain) {
    TableContext ctx;
    // The context holds no X, so evaluating the printed value a second time would throw instead of
    // giving the same text back.
    ctx.names.insert(QStringLiteral("TYPED"), QStringLiteral("[x]"));
    EXPECT_EQ(memo(QStringLiteral("[TYPED]"), ctx), QStringLiteral("[x]"));
}

TEST(Expression, FaultsAreErrorsWithTheirText) {
    TableContext ctx;
    const char* faulty[] = {"[1 +]",       "[(1]",        "[Copy('a', 1]", "[Nope]",
                            "[1 / 0]",     "[Nofunc(1)]", "['a' * 2]",     "[1 2]",
                            "[Copy('a')]", "[7 mod 0.5]"};
    for (const char* text : faulty) {
        try {
            memo(QString::fromUtf8(text), ctx);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ExpressionError& e) {
            EXPECT_FALSE(e.message.isEmpty()) << text;
        }
    }
}

TEST(Expression, DeepOrLongInputIsRefusedNotOverflowed) {
    EXPECT_THROW(parseExpression(QString(5000, QLatin1Char('('))), ExpressionError);
    // The finished chain is 5001 ones joined by 5000 plus signs, valid and without brackets, so
    // its length alone is the ground for refusing it.
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 5000; ++i) {
        chain += QStringLiteral("+1");
    }
    EXPECT_THROW(parseExpression(chain), ExpressionError);
}

TEST(ValueFormat, FormatsNumbersAndDates) {
    // After the bar in a number format come the decimal separator and then the group separator, so
    // 1234567.891 prints as 1 234 567,89. A percent sign is plain text and does not multiply by
    // 100. Under a date format a number counts days from 30.12.1899, which makes day 90 the
    // 30.03.1900.
    struct Case {
        QVariant value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234.5, "0.00", "1234.50"},
        {1234.5, "#,##0.00", "1 234.50"},
        {1234567.891, "#,##0.00|, ", "1 234 567,89"},
        {-0.004, "0.00", "0.00"},
        {-12.5, "#0.00", "-12.50"},
        {0.0, "#", "0"},
        {12.345, "0.0 %", "12.3 %"},
        {QStringLiteral("99.5"), "0.00", "99.50"},  // a number kept as text
        {QStringLiteral(""), "0.00", ""},           // the empty text stays empty
        {QStringLiteral("ИТОГО"), "0.00", "ИТОГО"},
        {12.5, "", "12.5"},
        {3.0, "", "3"},
        {QDate(2004, 3, 7), "dd.mm.yyyy", "07.03.2004"},
        {QDate(2004, 3, 7), "d mmmm yyyy", "7 Март 2004"},
        {QDate(2004, 3, 7), "", "07.03.2004"},
        {QVariant(), "0.00", ""},
        {90.0, "mmmm", "Март"},  // a day number under a date format: 30.03.1900
        {38049.0, "dd.mm.yyyy", "03.03.2004"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format << " " << c.value.toString().toStdString();
    }
}

}  // namespace
