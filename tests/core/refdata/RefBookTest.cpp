#include "core/RefBook.h"
#include "core/RefDataError.h"
#include "core/TableStructures.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>

using namespace melta;

namespace {

const TableStructure& sample() {
    static const TableStructures s = TableStructures::parse(
        QStringLiteral("table B.DBF tabl\n"
                       "KOD C 3 0 P\nSUMMA N 8 2 O\nFLAG L 1 0 P\nDAY D 8 0 P\nREST C 5 0 O\n"),
        QStringLiteral("s"));
    return s.get(QStringLiteral("B"));
}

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
    const RefBook book = RefBook::parse(QStringLiteral("# header\n"
                                                       "fields KOD|SUMMA|FLAG|DAY|source\n"
                                                       "101|2000|T|2004-12-31|law 1\r\n"
                                                       "|-0.5|F||law 2\n"),
                                        QStringLiteral("b.txt"), sample());
    ASSERT_EQ(book.rowCount(), 2);
    EXPECT_EQ(book.table(), QStringLiteral("B.DBF"));
    EXPECT_EQ(book.row(0)[0].text, QStringLiteral("101"));
    EXPECT_DOUBLE_EQ(book.row(0)[1].number, 2000);
    EXPECT_EQ(book.row(0)[1].width, 8);
    EXPECT_EQ(book.row(0)[1].decimals, 2);
    EXPECT_TRUE(book.row(0)[2].logical);
    EXPECT_EQ(book.row(0)[3].date, QDate(2004, 12, 31));
    EXPECT_EQ(book.source(0), QStringLiteral("law 1"));
    EXPECT_DOUBLE_EQ(book.row(1)[1].number, -0.5);
    EXPECT_TRUE(book.row(1)[3].date.isNull());
}

TEST(RefBook, RefusesWhatDoesNotFitNamingTheLine) {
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
    EXPECT_EQ(dox.value(0, QStringLiteral("KODOUT")).type, xbase::Value::Type::Character);
}

// Every built-in book reads against the structure of its table, and every row names a source.
TEST(BuiltInBooks, AllReadAgainstTheirStructures) {
    const QStringList names = RefBook::builtInNames();
    EXPECT_GE(names.size(), 24);
    for (const QString& name : names) {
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
        QSet<QString> seen;
        for (int r = 0; r < book.rowCount(); ++r) {
            const QString kod = book.value(r, QStringLiteral("KOD")).text;
            EXPECT_FALSE(seen.contains(kod)) << name << " " << kod.toStdString();
            seen.insert(kod);
        }
    }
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
    EXPECT_EQ(limit.value(QStringLiteral("БОЛН")), 0);
}

namespace {

struct Bracket {
    double baz, proc, sum;
};

// The brackets of one scale, in the order of the table's index (by BAZ).
QList<Bracket> scale(const RefBook& book, const QString& key, const QStringList& keyFields) {
    QList<Bracket> rows;
    for (int r = 0; r < book.rowCount(); ++r) {
        QString k;
        for (const QString& f : keyFields) {
            const auto v = book.value(r, f);
            k += v.type == xbase::Value::Type::Logical
                     ? (v.logical ? QStringLiteral("T") : QStringLiteral("F"))
                     : v.text;
        }
        if (k == key)
            rows.append({book.value(r, QStringLiteral("BAZ")).number,
                         book.value(r, QStringLiteral("PROC")).number,
                         book.value(r, QStringLiteral("SUM")).number});
    }
    std::sort(rows.begin(), rows.end(),
              [](const Bracket& a, const Bracket& b) { return a.baz < b.baz; });
    return rows;
}

// The tax of a base on a regressive scale: fixed sum of its bracket plus the rate above the
// bracket's lower bound.
double taxOf(const QList<Bracket>& s, double base) {
    double prev = 0;
    for (const Bracket& b : s) {
        if (base <= b.baz)
            return b.sum + (base - prev) * b.proc / 100;
        prev = b.baz;
    }
    return NAN;
}

void expectContinuous(const QList<Bracket>& s, const std::string& what) {
    ASSERT_FALSE(s.isEmpty()) << what;
    EXPECT_EQ(s.first().sum, 0) << what;
    EXPECT_EQ(s.last().baz, 999999999) << what << ": the last bracket must exceed any base";
    for (int i = 1; i < s.size(); ++i) {
        const double prevBase = i > 1 ? s[i - 2].baz : 0;
        EXPECT_NEAR(s[i].sum, s[i - 1].sum + (s[i - 1].baz - prevBase) * s[i - 1].proc / 100, 0.001)
            << what << " bracket " << i;
    }
}

}  // namespace

TEST(BuiltInScales, EsnScalesAreContinuousAndMatchTheLaw) {
    const QStringList key = {QStringLiteral("ORG"), QStringLiteral("FOND")};
    for (int year : {2004, 2005})
        for (const char* org : {"0", "1"})
            for (const char* fund : {"0", "1", "2", "3"})
                expectContinuous(scale(RefBook::builtIn(QStringLiteral("TESN_%1").arg(year)),
                                       QString::fromLatin1(org) + QString::fromLatin1(fund), key),
                                 std::to_string(year) + " " + org + fund);
    // НК РФ ст. 241 п. 1: the total rate of the first bracket and the tax of typical bases.
    const struct {
        int year;
        const char* org;
        double base, budget, ffoms, tfoms, fss;
    } cases[] = {
        {2004, "0", 100000, 28000, 200, 3400, 4000},
        {2004, "0", 150000, 35900, 250, 4350, 5100},
        {2004, "0", 700000, 85600, 700, 9900, 8400},
        {2004, "1", 100000, 20600, 100, 2600, 2900},
        {2005, "0", 280000, 56000, 2240, 5600, 8960},
        {2005, "0", 1000000, 89280, 3840, 7200, 12480},
        {2005, "1", 400000, 53720, 880, 6760, 6640},
    };
    for (const auto& c : cases) {
        const RefBook book = RefBook::builtIn(QStringLiteral("TESN_%1").arg(c.year));
        const double expected[] = {c.budget, c.ffoms, c.tfoms, c.fss};
        for (int f = 0; f < 4; ++f)
            EXPECT_NEAR(
                taxOf(scale(book, QString::fromLatin1(c.org) + QString::number(f), key), c.base),
                expected[f], 0.001)
                << c.year << " org " << c.org << " fund " << f << " base " << c.base;
    }
}

TEST(BuiltInScales, PfrScalesSplitTheSameTotalByAgeGroup) {
    const QStringList key = {QStringLiteral("ORG"), QStringLiteral("VOZR_GR"),
                             QStringLiteral("L_NAKOP")};
    // Федеральный закон № 167-ФЗ ст. 22, 33: rate of the first bracket and the contribution
    // of a base above the top bound, per part and group.
    const struct {
        int year;
        const char* org;
        const char* group;
        double firstInsurance, firstFunded, topInsurance, topFunded;
    } cases[] = {
        {2004, "0", "0", 14, 0, 41650, 0},      {2004, "0", "1", 12, 2, 35450, 6200},
        {2004, "0", "2", 8, 6, 23750, 17900},   {2004, "1", "0", 10.3, 0, 37950, 0},
        {2004, "1", "1", 8.3, 2, 31750, 6200},  {2004, "1", "2", 4.3, 6, 20050, 17900},
        {2005, "0", "0", 14, 0, 56800, 0},      {2005, "0", "1", 10, 4, 40480, 16320},
        {2005, "0", "2", 8, 6, 32320, 24480},   {2005, "1", "0", 10.3, 0, 46440, 0},
        {2005, "1", "1", 6.3, 4, 30120, 16320}, {2005, "1", "2", 4.3, 6, 21960, 24480},
    };
    for (const auto& c : cases) {
        const RefBook book = RefBook::builtIn(QStringLiteral("T_PFR_%1").arg(c.year));
        const QString k = QString::fromLatin1(c.org) + QString::fromLatin1(c.group);
        const auto insurance = scale(book, k + QStringLiteral("F"), key);
        const auto funded = scale(book, k + QStringLiteral("T"), key);
        const std::string what = std::to_string(c.year) + " " + c.org + c.group;
        expectContinuous(insurance, what + " insurance");
        expectContinuous(funded, what + " funded");
        EXPECT_EQ(insurance.first().proc, c.firstInsurance) << what;
        EXPECT_EQ(funded.first().proc, c.firstFunded) << what;
        EXPECT_NEAR(taxOf(insurance, 5000000), c.topInsurance, 0.001) << what;
        EXPECT_NEAR(taxOf(funded, 5000000), c.topFunded, 0.001) << what;
        // Both parts together equal the scale of the oldest group for any base.
        const auto total = scale(book, QString::fromLatin1(c.org) + QStringLiteral("0F"), key);
        for (double base : {50000.0, 150000.0, 290000.0, 450000.0, 800000.0})
            EXPECT_NEAR(taxOf(insurance, base) + taxOf(funded, base), taxOf(total, base), 0.001)
                << what << " base " << base;
    }
}
