/*
 * Computes form lines, bracket rows and average headcounts from per-person tax records, keeping
 * kopecks. addPerson adds a person to five sums in perRec_ (period, quarter, three months), to the
 * brackets and to the headcounts; a month record may be absent. finish derives nine families of
 * lines from each sum, and writeVariables prints them, so it must come after finish.
 */
#include "reports/esn/AvEsnNFigures.h"

#include "calclib/Ml04_Dll.h"
#include "core/EsnLaw.h"
#include "core/MesESN.h"
#include "platform/report/Variables.h"

#include <cmath>

namespace melta {
namespace {

QString twoDecimals(Money value) {
    return value.isZero() ? QString() : value.toString(2);
}

QString twoDecimals(double value) {
    return value == 0 ? QString() : QString::asprintf("%.2f", value);
}

struct Group {
    Money TEsnBracket::*base;
    double TEsnBracket::*count;
};

// K, the base with the exemption put back, picks the interval. Row 1 is for persons under the
// first limit, rows 2-4, 5-7 and 8-10 for the higher bands, row 11 for everybody. With limit 1000,
// A 1200 and exempt 100, K is 1300 and the band's rows get 1200, 900 and 300; the last two add up
// to A.
void addGroup(EsnBracketTable& t, const Group& g, Money A, Money exempt, double c) {
    const Money K = A + exempt;
    auto add = [&](int row, Money base, double count) {
        t[row].*g.base += base;
        t[row].*g.count += count;
    };
    const std::array<int, 3>& limits = kEsnFormIntervals.upperRoubles;
    int band = -1;
    for (int i = 0; i < 3; ++i) {
        // A band starts one whole rouble above its limit: against 1000, a K of 1000.50 stays
        // lower. Without a break, the last limit passed wins, which relies on ascending limits.
        if (K >= Money::fromInt(limits[static_cast<std::size_t>(i)] + 1)) {
            band = i;
        }
    }
    if (band < 0) {
        add(1, A, c);
    } else {
        const int row = 2 + 3 * band;
        const Money limit = Money::fromInt(limits[band]);
        add(row, A, c);
        add(row + 1, limit - exempt, c);
        // The count is 0 because this row holds only the excess of a person already counted in the
        // two rows before it.
        add(row + 2, K - limit, 0);
    }
    add(11, A, c);
}

}  // namespace

void AddEsnBrackets(EsnBracketTable& table, const TRecOneMesESN& R, std::int32_t LastMonth) {
    if (LastMonth == 0) {
        return;
    }
    const Money all = R[EsnRec::PeriodBudgetBase] + R[EsnRec::PeriodPfrBase] +
                      R[EsnRec::PeriodMedicalBase] + R[EsnRec::PeriodFssBase];
    const double C = all.isZero() ? 0 : 1;
    // Such a person is left out of the FSS headcount only: a PFR base of 500 equal to the civil
    // exemption, with no FSS base, gives C = 1 and CF = 0.
    const bool contractOnly = all > Money() && R[EsnRec::PeriodFssBase].isZero() &&
                              R[EsnRec::PeriodPfrBase] == R[EsnRec::PeriodExemptCivil] &&
                              !R[EsnRec::PeriodExemptCivil].isZero();
    const double CF = (all.isZero() || contractOnly) ? 0 : 1;
    addGroup(table, {&TEsnBracket::BaseFB, &TEsnBracket::ChisFB}, R[EsnRec::PeriodBudgetBase],
             R[EsnRec::PeriodExemptInvalid], C);
    addGroup(table, {&TEsnBracket::BaseFSS, &TEsnBracket::ChisFSS}, R[EsnRec::PeriodFssBase],
             R[EsnRec::PeriodExemptInvalid], CF);
    addGroup(table, {&TEsnBracket::BaseOMS, &TEsnBracket::ChisOMS}, R[EsnRec::PeriodMedicalBase],
             R[EsnRec::PeriodExemptInvalid], C);
}

AvEsnNFigures::AvEsnNFigures(int lastMonth) : lastMonth_(std::max(lastMonth, 3)) {}

// A person without any month record still enters the period sum and the brackets, but adds nothing
// to the quarter or the headcounts.
void AvEsnNFigures::addPerson(const AvEsnNPerson& person) {
    ::SumRecEsn(person.period, perRec_[0], true);
    AddEsnBrackets(brackets_, person.period, lastMonth_);
    const TRecOneMesESN* latest = nullptr;
    for (int m = 0; m < 3; ++m) {
        if (person.months[m]) {
            ::SumRecEsn(*person.months[m], perRec_[m + 2], false);
            ::SumRecEsn(*person.months[m], perRec_[1], false);
            latest = &*person.months[m];
        }
    }
    // A person who left during the quarter keeps the shares of his last month's record.
    if (latest) {
        for (int m = 1; m <= 3; ++m) {
            for (int k = 1; k <= std::min(lastMonth_ - 3 + m, 12); ++k) {
                hc_[m - 1] += (*latest)[EsnRec::HeadcountBefore + k].toDouble();
            }
        }
    }
}

void AvEsnNFigures::finish() {
    for (int s = 0; s <= 4; ++s) {
        const TRecOneMesESN& R = perRec_[s];
        // The court exemption counts in the first column only; the other columns use exempt, which
        // omits it.
        const Money G = R[EsnRec::PeriodExemptInvalid] + R[EsnRec::PeriodExemptCourt] +
                        R[EsnRec::PeriodExemptTravel];
        const Money B = EsnLine0100Base(R);
        const Money exempt = R[EsnRec::PeriodExemptInvalid] + R[EsnRec::PeriodExemptTravel];
        const bool imputed = R[EsnRec::PeriodExemptImputed] > Money();
        const Money pfr = R[EsnRec::PeriodPfrInsurance] + R[EsnRec::PeriodPfrFunded];
        const Money half = R[EsnRec::PeriodBudgetTax] * 0.5L;
        // In the first column family 6 equals family 4 less family 5 unless imputed is set. Tax
        // 800 and pfr 300 give 800, 300 and 500; with G above zero they give 700, 300 and 400.
        // With imputed, families 4 and 5 are zero and family 6 is half the tax.
        const Money rows[9][4] = {
            {B, B - R[EsnRec::PeriodExemptCivil], B, B},
            {G, exempt, exempt, exempt},
            {R[EsnRec::PeriodBudgetBase], R[EsnRec::PeriodFssBase], R[EsnRec::PeriodMedicalBase],
             R[EsnRec::PeriodMedicalBase]},
            {imputed ? Money() : (G > Money() ? pfr + half : R[EsnRec::PeriodBudgetTax]),
             R[EsnRec::PeriodFssTax], R[EsnRec::PeriodFfomsTax], R[EsnRec::PeriodTfomsTax]},
            {imputed ? Money() : pfr, {}, {}, {}},
            {(G > Money() || imputed) ? half : R[EsnRec::PeriodBudgetTax] - pfr, {}, {}, {}},
            {{}, R[EsnRec::PeriodExemptBenefit], {}, {}},
            {},
            {{},
             R[EsnRec::PeriodFssTax] - R[EsnRec::PeriodExemptBenefit] > Money()
                 ? R[EsnRec::PeriodFssTax] - R[EsnRec::PeriodExemptBenefit]
                 : Money(),
             {},
             {}},
        };
        for (int f = 1; f <= 9; ++f) {
            for (int c = 0; c < 4; ++c) {
                // Four decimals preserve fractions of a kopeck from the halving; twoDecimals
                // shortens them only in print.
                lines_[5 * (f - 1) + s][c] = rows[f - 1][c].roundedTo(4);
            }
        }
    }
    const TRecOneMesESN& R = perRec_[0];
    const Money notTaxed = EsnNotTaxedExempt(R);
    for (int c = 0; c < 4; ++c) {
        lines_[45][c] = R[EsnRec::PeriodExemptProfit];
        lines_[47][c] = notTaxed;
    }
    lines_[47][1] = notTaxed + R[EsnRec::PeriodExemptCivil];
}

void AvEsnNFigures::writeVariables(report::Variables& v, const QString& year) const {
    static const char kColumns[4] = {'a', 'b', 'c', 'd'};
    for (int n = 1; n <= kLines; ++n) {
        for (int c = 0; c < 4; ++c) {
            v.set(QLatin1Char(kColumns[c]) + QString::number(n), twoDecimals(line(n, c)));
        }
    }
    // Names join the group digits and the row without a separator: for row 7 the FSS base is
    // base47 and its count srchisl157.
    for (int k = 1; k <= EsnBracketTable::kRows; ++k) {
        const QString row = QString::number(k);
        const TEsnBracket& b = brackets_[k];
        v.set(QStringLiteral("base3") + row, twoDecimals(b.BaseFB));
        v.set(QStringLiteral("base4") + row, twoDecimals(b.BaseFSS));
        v.set(QStringLiteral("base5") + row, twoDecimals(b.BaseOMS));
        const double counts[3] = {b.ChisFB, b.ChisFSS, b.ChisOMS};
        for (int g = 0; g < 3; ++g) {
            const auto n = static_cast<std::int64_t>(std::nearbyint(counts[g]));
            v.set(QStringLiteral("srchisl1") + QString::number(4 + g) + row,
                  n == 0 ? QString() : QString::number(n));
        }
    }
    double pay[3];
    // Subtracts the third and then the second month from the period, giving payments accumulated
    // up to each month.
    pay[2] = line(1, 0).toDouble();
    pay[1] = pay[2] - line(5, 0).toDouble();
    pay[0] = pay[1] - line(4, 0).toDouble();
    for (int m = 1; m <= 3; ++m) {
        const QString k = QString::number(m);
        const int months = lastMonth_ - 3 + m;
        const double average = hc_[m - 1] / months;
        // In the default rounding mode nearbyint takes halves to the even number: 12.5 prints 12,
        // 13.5 prints 14.
        v.set(QStringLiteral("mes") + k,
              average == 0 ? QStringLiteral("0")
                           : QString::number(static_cast<std::int64_t>(std::nearbyint(average))));
        v.set(QStringLiteral("summ") + k, twoDecimals(pay[m - 1]));
        v.set(QStringLiteral("kolmes") + k, QString::number(months));
    }
    v.set(QStringLiteral("god"), year.size() >= 4 ? QString(year.at(3)) : QString());
    v.set(QStringLiteral("mesc"),
          QString::number(lastMonth_) +
              (lastMonth_ > 4 ? QStringLiteral(" месяцев") : QStringLiteral(" месяца")));
}

}  // namespace melta
