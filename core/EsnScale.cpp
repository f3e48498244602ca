/*
 * Computes the social tax still to be charged for an ESN record. For each fund findBracket picks
 * the scale row on which the base falls, TaxKopecks taxes the part above the row's lower bound,
 * and the row's fixed sum covers the part below it. The relief for PeriodExemptInvalid is taken at
 * the rate of the first row. CalcESNScale then subtracts what the record shows for its earlier
 * months from these cumulative figures.
 */
#include "core/EsnScale.h"

#include "core/MesESN.h"
#include "core/Ml_Tool.h"

namespace melta {
namespace {

// Where a base stands on a scale: the bound below it, the rate and fixed sum of its row,
// and the rate of the first row.
struct Bracket {
    Money prev;
    Money rate;
    Money fixed;
    Money rate0;
};

QString esnScaleName(const EsnScaleSet& set, int fund) {
    return QStringLiteral("шкала ставок ЕСН (категория %1, фонд %2)").arg(set.category).arg(fund);
}

QString pfrScaleName(const EsnScaleSet& set, bool funded) {
    return QStringLiteral("шкала взносов ПФР (категория %1, группа %2, %3 часть)")
        .arg(set.category)
        .arg(set.ageGroup)
        .arg(funded ? QStringLiteral("накопительная") : QStringLiteral("страховая"));
}

// Walks the scale while the base lies above the row's bound (regressive only).
Bracket findBracket(const EsnScale& scale, Money base, bool regressive, const QString& name) {
    if (scale.empty()) {
        throw EsnScaleError(QStringLiteral("Не заполнена ") + name + QStringLiteral("."));
    }
    Bracket b;
    b.rate0 = scale.front().proc;
    std::size_t row = 0;
    if (regressive) {
        // A base equal to the bound stays on the row. With bounds 100000 and 300000, a base of
        // 100000 keeps row 0 and prev 0, while 150000 moves to row 1 with prev 100000.
        while (row < scale.size() && base > scale[row].baz) {
            b.prev = scale[row].baz;
            ++row;
        }
        if (row == scale.size()) {
            throw EsnScaleError(QStringLiteral("База ") + base.toString(2) +
                                QStringLiteral(" выше последней границы: ") + name +
                                QStringLiteral("."));
        }
    }
    b.rate = scale[row].proc;
    b.fixed = scale[row].sum;
    return b;
}

const Money kHundred = Money::fromInt(100);

Money percentOf(Money amount, Money ratePercent) {
    return amount * ratePercent / kHundred;
}

}  // namespace

Money TaxKopecks(Money base, Money ratePercent) {
    // roubles * percent = kopecks: raw * raw / 10^8, exact in 128 bits and in long double.
    const __int128 product = static_cast<__int128>(base.raw()) * ratePercent.raw();
    const long double kopecks = static_cast<long double>(product) / 1.0e8L;
    return Money::fromRaw(static_cast<std::int64_t>(RoundInt(kopecks)) * (Money::kScale / 100));
}

TScaleESNResult CalcESNScale(TRecOneMesESN& R, bool regressive, const EsnScaleSet& scales,
                             bool earlyYear) {
    const Money invalid = R[EsnRec::PeriodExemptInvalid];
    std::array<Money, 4> relief{};
    std::array<Money, 6> tax{};
    TScaleESNResult result{};

    const std::array<Money, 4> esnBase{R[EsnRec::PeriodBudgetBase], R[EsnRec::PeriodMedicalBase],
                                       R[EsnRec::PeriodMedicalBase], R[EsnRec::PeriodFssBase]};
    for (int f = 0; f < 4; ++f) {
        const Money base = esnBase[f];
        // In an early year the exempt payments are added to the base to choose the bracket. A base
        // of 90000 with 20000 exempt and a first bound of 100000 lands on the second row, and d
        // becomes 90000 - 100000 + 20000 = 10000.
        const Money probe = (regressive && earlyYear) ? base + invalid : base;
        const Bracket b = findBracket(scales.esn[f], probe, regressive, esnScaleName(scales, f));
        Money d = base - b.prev;
        if (earlyYear && !b.prev.isZero()) {
            d += invalid;
        }
        tax[f] = TaxKopecks(d, b.rate);
        relief[f] = percentOf(invalid, b.rate0);
        // On the first row nothing is added: the tax on the base alone already equals the tax on
        // base plus exempt payments less the relief, since both use the same rate.
        if (!b.prev.isZero()) {
            tax[f] += b.fixed - (earlyYear ? relief[f] : Money());
        }
        result.rates[f] = b.rate;
    }

    for (int part = 0; part < 2; ++part) {
        const bool funded = part == 1;
        const EsnScale& scale = funded ? scales.pfrFunded : scales.pfrInsurance;
        const Bracket b =
            findBracket(scale, R[EsnRec::PeriodPfrBase], regressive, pfrScaleName(scales, funded));
        tax[kTaxPfrIns + part] = TaxKopecks(R[EsnRec::PeriodPfrBase] - b.prev, b.rate) + b.fixed;
        result.rates[kTaxPfrIns + part] = b.rate;
        relief[0] -= percentOf(invalid, b.rate0);
    }

    // No scale is searched after this point, so an EsnScaleError cannot leave the record partly
    // changed.
    if (!earlyYear) {
        if (!R[EsnRec::PeriodPfrBase].isZero()) {
            R[EsnRec::PeriodPfrImputedInsurance] =
                tax[kTaxPfrIns] * R[EsnRec::PeriodExemptImputed] / R[EsnRec::PeriodPfrBase];
            R[EsnRec::PeriodPfrImputedFunded] =
                tax[kTaxPfrFund] * R[EsnRec::PeriodExemptImputed] / R[EsnRec::PeriodPfrBase];
        }
        // relief[0] was already lowered by the PFR share of the relief in the loop above, so that
        // share is not deducted twice.
        tax[0] = tax[0] - relief[0] - tax[kTaxPfrIns] - tax[kTaxPfrFund] +
                 (R[EsnRec::PeriodExemptImputed] > Money()
                      ? R[EsnRec::PeriodPfrImputedInsurance] + R[EsnRec::PeriodPfrImputedFunded]
                      : Money());
        for (int f = 1; f < 4; ++f) {
            tax[f] -= relief[f];
        }
    }

    for (int k = 0; k < 6; ++k) {
        // Period less month is what was charged earlier. With 900 due, 800 shown for the period
        // and 150 of it in the month, 900 - 650 leaves 250.
        result.amounts[k] = tax[k] - (R[EsnRec::PeriodTax + k] - R[EsnRec::MonthTax + k]);
    }
    for (int k = 0; k < 4; ++k) {
        result.amounts[6 + k] =
            relief[k] - (R[EsnRec::PeriodRelief + k] - R[EsnRec::MonthRelief + k]);
    }
    return result;
}

}  // namespace melta
