/*
 * Turns per-person tax records into form lines, bracket figures and regression figures, and writes
 * them as report variables. addPerson accumulates five sums in perRec_ (period, quarter, three
 * months) together with brackets, single bases and headcounts. finish converts the sums into
 * lines_, makes months and quarter agree in whole roubles and derives family 6. writeVariables
 * reads lines_, so finish has to run after the last addPerson and before it.
 */
#include "reports/esn/AvEsnFigures.h"

#include "calclib/Ml04_Dll.h"
#include "core/EsnLaw.h"
#include "core/MesESN.h"
#include "platform/report/Variables.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace melta {
namespace {

// Rates of the tax on the payments to disabled persons of lines 0200 and 0500 (art. 241 of
// the Tax Code: 28 % budget, halved by the benefit; 4 % FSS; 0.2 % FFOMS; 3.4 % TFOMS).

int lineOf(int family, int s) {
    // Line number counted from 1; s is 0 for the period, 1 for the quarter, 2 to 4 for its months.
    // Family 3 with s = 2 gives 13, stored at index 12 of lines_.
    return 5 * (family - 1) + s + 1;
}

double shares(const TRecOneMesESN& R, int months) {
    double sum = 0;
    for (int m = 1; m <= std::min(months, 12); ++m) {
        sum += R[EsnRec::HeadcountBefore + m].toDouble();
    }
    return sum;
}

QString wholeText(double value) {
    return QString::asprintf("%.0f", value);
}

}  // namespace

Money RubMoney(Money amount) {
    return Money::fromInt(CurrToRub(amount));
}

QString LineText(Money amount) {
    return amount.isZero() ? QString() : QString::number(amount.roundedRoubles());
}

// The floor of 3 keeps lastMonth_ - 3 + m at 1 or more, which writeRegression divides by.
// storedLastMes_ is kept as given for reconcile.
AvEsnFigures::AvEsnFigures(int lastMonth, int storedLastMes, bool regression, bool earlyYear)
    : lastMonth_(std::max(lastMonth, 3)),
      storedLastMes_(storedLastMes),
      regression_(regression),
      earlyYear_(earlyYear) {}

// Works in place, so a second call would halve or deduct again. The period exemption also decides
// for the month tax. Without it, tax 600, contributions 300 and 100 and an imputed insurance share
// of 50 leave 600 - (250 + 100) = 250.
void AvEsnFigures::AdjustBudget(TRecOneMesESN& R) {
    if (R[EsnRec::PeriodExemptInvalid] > Money()) {
        R[EsnRec::PeriodBudgetTax] = R[EsnRec::PeriodBudgetTax] * 0.5L;
        R[EsnRec::MonthBudgetTax] = R[EsnRec::MonthBudgetTax] * 0.5L;
    } else {
        R[EsnRec::PeriodBudgetTax] =
            R[EsnRec::PeriodBudgetTax] -
            ((R[EsnRec::PeriodPfrInsurance] - R[EsnRec::PeriodPfrImputedInsurance]) +
             (R[EsnRec::PeriodPfrFunded] - R[EsnRec::PeriodPfrImputedFunded]));
        R[EsnRec::MonthBudgetTax] =
            R[EsnRec::MonthBudgetTax] -
            ((R[EsnRec::MonthPfrInsurance] - R[EsnRec::MonthPfrImputedInsurance]) +
             (R[EsnRec::MonthPfrFunded] - R[EsnRec::MonthPfrImputedFunded]));
    }
}

// The quarter sum receives the same three records as the month sums, which lets reconcile rebuild
// the quarter from its months.
void AvEsnFigures::addPerson(const AvEsnPerson& person) {
    ::SumRecEsn(person.period, perRec_[0], true);
    AddEsnBracketsChisl(brackets_, person.period, lastMonth_, earlyYear_);
    for (int m = 0; m < 3; ++m) {
        const TRecOneMesESN& P = person.months[m];
        ::SumRecEsn(P, perRec_[m + 2], false);
        ::SumRecEsn(P, perRec_[1], false);
        // Bases are kept person by person because writeRegression must pick out the largest ones.
        baseMes_[m].push_back(CurrToRub(EsnLine0100Base(P)));
    }
    for (int m = 1; m <= 3; ++m) {
        // Only the last month's record is read. With lastMonth_ 6 the three totals cover months 1
        // to 4, 1 to 5 and 1 to 6.
        hc_[m - 1] += shares(person.months[2], lastMonth_ - 3 + m);
    }
}

// Stores values unrounded, except that family 3 rounds its two parts before adding: 10.40 and
// 20.40 make 30, not 30.80.
void AvEsnFigures::computeFamilies(int s, std::array<std::array<Money, 4>, 10>& acc) {
    const TRecOneMesESN& R = perRec_[s];
    auto set = [&](int family, int column, Money value) {
        lines_[lineOf(family, s) - 1][column] = value;
        // Only months enter acc; adding the period or quarter as well would count the same amounts
        // twice.
        if (s >= 2) {
            acc[family][column] += RubMoney(value);
        }
    };
    const Money B = EsnLine0100Base(R);
    set(1, 0, B);
    set(1, 1, B - R[EsnRec::PeriodExemptCivil]);
    set(1, 2, B);
    set(1, 3, B);
    // The first column adds back the PFR contributions, net of imputed shares, that AdjustBudget
    // deducted from records without the disabled exemption.
    const Money taxes[4] = {
        R[EsnRec::PeriodPfrInsurance] + R[EsnRec::PeriodPfrFunded] + R[EsnRec::PeriodBudgetTax] -
            (R[EsnRec::PeriodPfrImputedInsurance] + R[EsnRec::PeriodPfrImputedFunded]),
        R[EsnRec::PeriodFssTax], R[EsnRec::PeriodFfomsTax], R[EsnRec::PeriodTfomsTax]};
    for (int c = 0; c < 4; ++c) {
        // The tax on the exempt amount goes into family 2 and again into family 5, so it cancels
        // out in family 6.
        const Money exemptTax = R[EsnRec::PeriodExemptInvalid] *
                                kEsnDisabledReliefRates.rates[static_cast<std::size_t>(c)];
        set(2, c, taxes[c] + exemptTax);
        set(4, c, R[EsnRec::PeriodExemptInvalid]);
        set(5, c, exemptTax);
    }
    set(3, 0,
        R[EsnRec::PeriodExemptImputed] <= Money()
            ? RubMoney(R[EsnRec::PeriodPfrInsurance]) + RubMoney(R[EsnRec::PeriodPfrFunded])
            : RubMoney(R[EsnRec::PeriodPfrInsurance] - R[EsnRec::PeriodPfrImputedInsurance]) +
                  RubMoney(R[EsnRec::PeriodPfrFunded] - R[EsnRec::PeriodPfrImputedFunded]));
    set(7, 1, R[EsnRec::PeriodExemptBenefit]);
}

// The quarter of a family is the sum of its rounded months; in the first quarter the period
// follows it.
void AvEsnFigures::reconcile(int f, int column, const std::array<std::array<Money, 4>, 10>& acc) {
    Line& period = lines_[lineOf(f, 0) - 1];
    Line& quarter = lines_[lineOf(f, 1) - 1];
    // Needs the quarter's old value, so it comes before the overwrite below. Months of 33.40,
    // 33.30 and 34.20 total 100.90 but round to 33 + 33 + 34 = 100; a period of 100.90 then
    // becomes 100 too.
    if (storedLastMes_ <= 3) {
        period[column] = period[column] - quarter[column] + acc[f][column];
    }
    quarter[column] = acc[f][column];
    for (int s = 2; s <= 4; ++s) {
        Line& month = lines_[lineOf(f, s) - 1];
        month[column] = RubMoney(month[column]);
    }
}

void AvEsnFigures::finish() {
    std::array<std::array<Money, 4>, 10> acc{};
    for (int s = 4; s >= 0; --s) {
        computeFamilies(s, acc);
    }
    for (int f : {1, 2, 3, 4, 5}) {
        for (int c = 0; c < (f == 3 ? 1 : 4); ++c) {
            reconcile(f, c, acc);
        }
    }
    // Runs after reconcile, when month and quarter lines are whole, so the months of family 6 add
    // up to its quarter without a reconcile call of their own.
    for (int s = 0; s <= 4; ++s) {
        const Line& l200 = lines_[lineOf(2, s) - 1];
        const Line& l300 = lines_[lineOf(3, s) - 1];
        const Line& l500 = lines_[lineOf(5, s) - 1];
        Line& l600 = lines_[lineOf(6, s) - 1];
        l600[0] = l200[0] - l300[0] - l500[0];
        for (int c = 1; c < 4; ++c) {
            l600[c] = l200[c] - l500[c];
        }
    }
    reconcile(7, 1, acc);

    const TRecOneMesESN& R = perRec_[0];
    const Money notTaxed = EsnNotTaxedExempt(R);
    for (int c = 0; c < 4; ++c) {
        lines_[45][c] = R[EsnRec::PeriodExemptProfit];
        lines_[47][c] = notTaxed;
        lines_[48][c] = R[EsnRec::PeriodExemptTravel];
        lines_[49][c] = R[EsnRec::PeriodExemptCourt];
    }
    lines_[47][1] = notTaxed + R[EsnRec::PeriodExemptCivil];
    for (int n = 0; n < kLines; ++n) {
        for (Money& value : lines_[n]) {
            value = RubMoney(value);
        }
    }
}

void AvEsnFigures::writeRegression(report::Variables& v) const {
    static const char* const kNames[] = {"mes",     "summ",    "kolmes",   "ChelIskl",
                                         "SumIskl", "BaseVkl", "SredBase", "BaseMes"};
    if (!regression_) {
        for (const char* name : kNames) {
            for (int m = 1; m <= 3; ++m) {
                v.set(QString::fromLatin1(name) + QString::number(m), QString());
            }
        }
        return;
    }
    double pay[3];
    pay[2] = line(1, 0).toDouble();
    pay[1] = pay[2] - line(5, 0).toDouble();
    pay[0] = pay[1] - line(4, 0).toDouble();
    for (int m = 1; m <= 3; ++m) {
        const QString k = QString::number(m);
        const int months = lastMonth_ - 3 + m;
        const double average = hc_[m - 1] / months;
        const double payment = pay[m - 1];
        const std::int64_t rounded = Money::fromDouble(average).roundedRoubles();
        v.set(QStringLiteral("mes") + k,
              average == 0 ? QStringLiteral("0") : QString::number(rounded));
        v.set(QStringLiteral("summ") + k, payment == 0 ? QString() : wholeText(payment));
        v.set(QStringLiteral("kolmes") + k, months == 0 ? QString() : QString::number(months));
        // A sorted copy leaves the stored lists unchanged. The loop below also stops at the list's
        // end when excluded exceeds its size.
        std::vector<std::int32_t> bases = baseMes_[m - 1];
        std::sort(bases.begin(), bases.end(), std::greater<>());
        const std::int64_t excluded = RegressionExcludedPersons(average);
        double excludedSum = 0;
        for (std::size_t i = 0; i < bases.size() && static_cast<std::int64_t>(i) < excluded; ++i) {
            excludedSum += bases[i];
        }
        v.set(QStringLiteral("ChelIskl") + k, QString::number(excluded));
        v.set(QStringLiteral("SumIskl") + k, wholeText(excludedSum));
        v.set(QStringLiteral("BaseVkl") + k, wholeText(payment - excludedSum));
        if (rounded == excluded) {
            v.set(QStringLiteral("SredBase") + k, QStringLiteral("0"));
            v.set(QStringLiteral("BaseMes") + k, QStringLiteral("0"));
        } else {
            // For example (1000000 - 400000) / (12 - 2) = 60000, or 10000 a month over 6 months.
            // Equal counts took the branch above, which avoids dividing by zero.
            const double mean = (payment - excludedSum) / static_cast<double>(rounded - excluded);
            v.set(QStringLiteral("SredBase") + k,
                  QString::number(CurrToRub(Money::fromDouble(mean))));
            v.set(QStringLiteral("BaseMes") + k,
                  QString::number(CurrToRub(Money::fromDouble(mean / months))));
        }
    }
}

void AvEsnFigures::writeVariables(report::Variables& v, const QString& year) const {
    static const char kColumns[4] = {'a', 'b', 'c', 'd'};
    for (int n = 1; n <= kLines; ++n) {
        for (int c = 0; c < 4; ++c) {
            v.set(QLatin1Char(kColumns[c]) + QString::number(n), LineText(line(n, c)));
        }
    }
    SetEsnBracketVariables(brackets_, v);
    writeRegression(v);
    v.set(QStringLiteral("god"), year.size() >= 4 ? QString(year.at(3)) : QString());
    // Russian uses one plural form for 3 and 4 and another from 5 up; the floor of 3 rules out the
    // singular.
    v.set(QStringLiteral("mesc"),
          QString::number(lastMonth_) +
              (lastMonth_ > 4 ? QStringLiteral(" месяцев") : QStringLiteral(" месяца")));
}

}  // namespace melta
