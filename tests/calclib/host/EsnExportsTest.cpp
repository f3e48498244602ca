/*
 * Checks the exported ESN functions on two levels. SumAllMen, SumRecEsn and Stroka2 work on values
 * built in memory, where each element has its own number, so a sum taken from the wrong index
 * shows. The others read tables and need a prepared program folder, then MeltaDataModCreat, and
 * MeltaDataModDestroy at the end; changes to the tables are made in the folder callback, before
 * the library starts. OneMenAllMesESN and RecESN_andVmen work on the card chosen with SpisGoTo,
 * while OneMenChisl is given the record number.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"
#include "core/MesESN.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::ModalAnswers;

namespace {

const QString kYear = test::kYearFolder;

// Every element k of the record holds base + k.
TRecOneMesESN numbered(int base) {
    TRecOneMesESN r;
    for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
        r[k] = Money::fromInt(base + k);
    }
    return r;
}

// Compares all elements, so a change in a field the test does not name is caught too.
bool sameRecord(const TRecOneMesESN& a, const TRecOneMesESN& b) {
    for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
        if (a[k] != b[k]) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(SumAllMen, AddsAllButTheTwelveMonthArrays) {
    const TRecOneMesESN one = numbered(1);
    TRecOneMesESN total = numbered(1000);
    ::SumAllMen(one, total);
    for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
        // Elements 56 to 79 are two arrays of twelve and keep their old value, so 56 stays 1056.
        // Elsewhere 1 + k is added to 1000 + k: for k = 10, 11 and 1010 give 1021.
        const bool arrays = k >= 56 && k <= 79;
        EXPECT_EQ(total[k], Money::fromInt(arrays ? 1000 + k : 1001 + 2 * k)) << k;
    }
}

// Each period field takes the same period field or its month field; the head-count shares
// are added either way; nothing else of Dest moves.
TEST(SumRecEsn, PeriodOrMonthSources) {
    // Each row gives a destination index, its source when period is true (the same index) and its
    // source when period is false.
    const struct {
        int dest, periodSource, monthSource;
    } pairs[] = {{13, 13, 0},  {14, 14, 1},  {17, 17, 4},  {18, 18, 5},  {23, 23, 10},
                 {24, 24, 11}, {25, 25, 12}, {30, 30, 26}, {33, 33, 29}, {45, 45, 34},
                 {53, 53, 42}, {54, 54, 43}, {55, 55, 44}, {80, 80, 86}, {85, 85, 91}};
    const TRecOneMesESN source = numbered(1);
    for (const bool period : {true, false}) {
        // Built anew for each pass, so the second does not add to the results of the first.
        TRecOneMesESN dest = numbered(10000);
        ::SumRecEsn(source, dest, period);
        for (const auto& p : pairs) {
            const int from = period ? p.periodSource : p.monthSource;
            // For destination 17, which starts at 10017, the period source 17 holds 18 and gives
            // 10035; the month source 4 holds 5 and gives 10022.
            EXPECT_EQ(dest[p.dest], Money::fromInt(10000 + p.dest + 1 + from)) << p.dest;
        }
        // These twelve are added under either setting: element 68 goes from 10068 to 10137.
        for (int m = 68; m <= 79; ++m) {
            EXPECT_EQ(dest[m], Money::fromInt(10000 + m + 1 + m)) << m;
        }
        // A sample of the month sources, which are read but must not be written, and both ends of
        // the array at 56 to 67, which takes no part.
        for (int k : {0, 5, 12, 26, 29, 34, 44, 56, 67, 86, 91}) {
            EXPECT_EQ(dest[k], Money::fromInt(10000 + k)) << "month field " << k;
        }
    }
}

TEST(SumRecEsn, ZeroMonthFieldsLeaveDestAndSourceMayBeDest) {
    TRecOneMesESN source;
    // Only elements 13 to 25 are filled. With period false the sums are taken from month fields,
    // which are zero here, so a changed dest would mean a period value was read.
    for (int k = 13; k <= 25; ++k) {
        source[k] = Money::fromInt(7);  // period values only
    }
    TRecOneMesESN dest = numbered(50);
    const TRecOneMesESN before = dest;
    ::SumRecEsn(source, dest, false);
    EXPECT_TRUE(sameRecord(dest, before));

    // Source and destination are the same record, so each added field must double exactly once:
    // index 13 holds 14 and becomes 28, index 70 holds 71 and becomes 142. Month income at index 0
    // keeps its 1.
    TRecOneMesESN r = numbered(1);
    ::SumRecEsn(r, r, true);
    EXPECT_EQ(r[EsnRec::PeriodIncome], Money::fromInt(28));
    EXPECT_EQ(r[EsnRec::HeadcountBefore + 3], Money::fromInt(142));
    EXPECT_EQ(r[EsnRec::MonthIncome], Money::fromInt(1));
}

TEST(Stroka2, CutsTextsAndCopiesTheSums) {
    std::vector<TStroka2Line> list;
    TArr12 sums;
    for (int m = 0; m < 12; ++m) {
        sums[m] = Money::fromInt(m + 1);
    }
    const QString longName = QStringLiteral("Выплаты и иные вознаграждения по договорам");
    ::Stroka2(longName, QStringLiteral("0100123456789"), QString(300, QLatin1Char('x')), sums, 77,
              1, 2, 3, list);
    ::Stroka2(QStringLiteral("Итого"), QStringLiteral("0200"), {}, sums, 0, 0, 0, 0, list);
    // An ASSERT, because the lines below index into the list. Each call appends one line, in call
    // order.
    ASSERT_EQ(list.size(), 2u);
    const TStroka2Line& line = list[0];
    EXPECT_EQ(line.Name.text(), longName.left(30));
    // Thirteen characters go in and the first eleven remain; the name is cut to 30 and the text
    // from 300 to 255 in the same way.
    EXPECT_EQ(line.Code.text(), QStringLiteral("01001234567"));
    EXPECT_EQ(line.Text.text().size(), 255);
    EXPECT_EQ(line.Sums[11], Money::fromInt(12));
    // The 77 passed after the sums does not reach this field, which stays zero.
    EXPECT_EQ(line.Extra, Money());
    EXPECT_EQ(line.Flag1, 1);
    EXPECT_EQ(line.Flag2, 2);
    EXPECT_EQ(line.Flag3, 3);
    EXPECT_EQ(list[1].Name.text(), QStringLiteral("Итого"));
}

// The range is (Last, First): a range given the other way round is empty.
TEST(EsnOrder, OneMenAllMesESNAndRecESN_andVmenTakeLastFirst) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(QStringLiteral("ИВАНОВ"))));
    TRecOneMesESN r, swapped;
    ::OneMenAllMesESN(3, 1, r);
    // Last month 3 and first month 1 cover January to March. The check is a lower bound of 126000,
    // so further income in those months does not break it.
    EXPECT_GE(r[EsnRec::PeriodIncome], Money::fromInt(3 * 42000));
    ::OneMenAllMesESN(1, 3, swapped);
    EXPECT_EQ(swapped[EsnRec::PeriodIncome], Money());
    ::RecESN_andVmen(3, 1, r);
    EXPECT_GE(r[EsnRec::PeriodIncome], Money::fromInt(3 * 42000));
    ::RecESN_andVmen(1, 3, swapped);
    EXPECT_EQ(swapped[EsnRec::PeriodIncome], Money());
    ::MeltaDataModDestroy();
}

// Without imputed payments, and with only imputed payments, the record is that of
// OneMenAllMesESN; with some, the shares of the period are the sums of the months'.
TEST(RecESN_andVmen, ImputedSharesSummedByMonth) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        // КОЗЛОВ is paid under the imputed regime only; ИВАНОВ gets one such payment.
        test::AppendIncome(folder, QStringLiteral("ИВАНОВ"), QStringLiteral("2000"), 9000, 2,
                           QStringLiteral("ВМЕН"));
    });
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    // The three persons cover the three cases: ИВАНОВ has some imputed payments, КОЗЛОВ only
    // imputed ones, ПЕТРОВА none.
    for (const char* surname : {"ИВАНОВ", "КОЗЛОВ", "ПЕТРОВА"}) {
        ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(QString::fromUtf8(surname))));
        TRecOneMesESN plain, r;
        ::OneMenAllMesESN(4, 1, plain);
        ::RecESN_andVmen(4, 1, r);
        // True only when the imputed part lies strictly between zero and the base. With a base of
        // 100, 40 counts as some, while 0 and 100 do not.
        const bool someImputed = Money() < plain[EsnRec::PeriodExemptImputed] &&
                                 plain[EsnRec::PeriodExemptImputed] < plain[EsnRec::PeriodPfrBase];
        Money ins, fund;
        // Each call covers months 1 to m, and only its month fields are added, so four calls give
        // the sum of the monthly shares for January to April.
        for (int m = 1; m <= 4; ++m) {
            TRecOneMesESN month;
            ::OneMenAllMesESN(m, 1, month);
            ins += month[EsnRec::MonthPfrImputedInsurance];
            fund += month[EsnRec::MonthPfrImputedFunded];
        }
        for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
            // These two are the imputed shares that RecESN_andVmen works out differently; they are
            // compared with the month sums below.
            if (someImputed && (k == 24 || k == 25)) {
                continue;
            }
            EXPECT_EQ(r[k], plain[k]) << surname << " " << k;
        }
        if (someImputed) {
            EXPECT_EQ(r[EsnRec::PeriodPfrImputedInsurance], ins) << surname;
            EXPECT_EQ(r[EsnRec::PeriodPfrImputedFunded], fund) << surname;
        }
        // Ties the case to the person, so a change in the sample data cannot leave the branch for
        // mixed payments silently unused.
        EXPECT_EQ(someImputed, QString::fromUtf8(surname) == QStringLiteral("ИВАНОВ"));
        if (someImputed) {
            // If both methods gave the same figure, the comparison with the month sums would prove
            // nothing.
            EXPECT_NE(r[EsnRec::PeriodPfrImputedInsurance],
                      plain[EsnRec::PeriodPfrImputedInsurance])
                << "the month sums differ from the period ratio";
        }
    }
    ::MeltaDataModDestroy();
}

// Shares of months covered by experience: a whole month 1.0000, a hire on the 16th of a
// 30-day month 0.5000 (automatic period), months before FirstMonth untouched.
TEST(OneMenChisl, MonthSharesOfTheWorkPeriods) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        const QString volkov = QStringLiteral("ВОЛКОВ");
        test::EditRows(folder, kYear + QStringLiteral("SPIS.DBF"), [&](test::RowFill& row) {
            // DBF character fields are padded with blanks, so the surname is trimmed before it is
            // compared.
            if (row.textOf("SURNAME").trimmed() != volkov) {
                return false;
            }
            row.date("DATA_IN", QDate(2004, 4, 16));
            return true;
        });
        // No experience rows of his own: the automatic period serves.
        test::DropExperience(folder, volkov);
    });
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const int volkov = test::DemoRecNo(QStringLiteral("ВОЛКОВ"));
    TRecOneMesESN r;
    // Filled with 9 beforehand, so a zero found later was written by the call and is not a
    // leftover.
    for (int k = 68; k <= 79; ++k) {
        r[k] = Money::fromInt(9);
    }
    ::OneMenChisl(0, r, volkov);
    EXPECT_EQ(r[EsnRec::HeadcountBefore + 1], Money()) << "January, before the hire";
    EXPECT_EQ(r[EsnRec::HeadcountBefore + 3], Money());
    // The 16th to the 30th is 15 of 30 days, or 0.5; Money counts in ten-thousandths, hence the
    // raw 5000.
    EXPECT_EQ(r[EsnRec::HeadcountBefore + 4], Money::fromRaw(5000)) << "April from the 16th";
    EXPECT_EQ(r[EsnRec::HeadcountBefore + 5], Money::fromInt(1));
    EXPECT_EQ(r[EsnRec::HeadcountBefore + 12], Money::fromInt(1));

    TRecOneMesESN later;
    for (int k = 68; k <= 79; ++k) {
        later[k] = Money::fromInt(9);
    }
    ::OneMenChisl(6, later, test::DemoRecNo(QStringLiteral("ИВАНОВ")));
    // The call starts at month 6, so May keeps the 9 put there, whereas in the run above the
    // months before the hire were set to zero.
    EXPECT_EQ(later[EsnRec::HeadcountBefore + 5], Money::fromInt(9)) << "May is before FirstMonth";
    EXPECT_EQ(later[EsnRec::HeadcountBefore + 6], Money::fromInt(1));
    EXPECT_EQ(later[EsnRec::HeadcountBefore + 12], Money::fromInt(1));
    ::MeltaDataModDestroy();
}

TEST(IsRegress, TarifOfTheMonthUpTo2004) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        int row = 0;
        test::EditRows(folder, kYear + QStringLiteral("FIRMES.DBF"), [&](test::RowFill& r) {
            // Rows are counted as they are visited, and only the second, which serves month 2, has
            // its flag cleared.
            if (++row != 2) {
                return false;
            }
            r.flag("TARIF", false);
            return true;
        });
    });
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    EXPECT_TRUE(::IsRegress(1));
    EXPECT_FALSE(::IsRegress(2));
    EXPECT_TRUE(::IsRegress(12));
    // Months outside the table, 13 and 0, answer false and raise no error.
    EXPECT_FALSE(::IsRegress(13)) << "no such row";
    EXPECT_FALSE(::IsRegress(0));
    ::MeltaDataModDestroy();
}

// From 2005 the scale is regressive in every month, whatever FIRMES.DBF says or whether
// the tables could open at all.
TEST(IsRegress, AlwaysFrom2005) {
    MELTA_IN_PROGRAM_FOLDER(
        [](const QString& folder) { test::SetIniKey(folder, QStringLiteral("OtchGod"), "7"); });
    ModalAnswers answers;
    ::MeltaDataModCreat();
    EXPECT_TRUE(::IsRegress(2));
    // Month 13 was false above for want of a row; true here shows that the year settles the answer
    // without one.
    EXPECT_TRUE(::IsRegress(13));
    ::MeltaDataModDestroy();
}
