/*
 * Works out flags, amounts and save values for the amount dialogs from the values passed in. The
 * deduction offer with a year limit goes through the global ListDoxMes, which it rebuilds and then
 * clears, so earlier contents of that list do not survive the call. The split turns its percent
 * into whole thousandths first and then stays in integers.
 */
#include "core/forms/AmountRules.h"

#include "core/DoxList.h"

#include <cmath>

namespace melta {

QString FirstSkidCode(const QString& skids) {
    return skids.section(QLatin1Char(','), 0, 0).trimmed();
}

bool SkidAllowed(const QString& kodSkid, const QString& skids) {
    const QString code = kodSkid.trimmed();
    // An empty code is turned away first, because contains() is true for an empty string.
    return !code.isEmpty() && skids.contains(code);
}

RecDoxVisibility VisibRecDox(const QString& kod, const QString& skids, Money sumSkid,
                             bool vichPressed) {
    RecDoxVisibility v;
    v.kindHasDeductions = !kod.trimmed().isEmpty() && !skids.trimmed().isEmpty();
    // The button and the deduction controls exclude each other: a kind with deductions shows the
    // button until it is pressed or a nonzero deduction exists.
    v.vichButton = v.kindHasDeductions && sumSkid.isZero() && !vichPressed;
    v.deductionControls = v.kindHasDeductions && !v.vichButton;
    return v;
}

Money OfferedDeduction(NdflSource& source, const QString& kod, Money summa, Money maxSum, int month,
                       Money storedSumma, Money storedSkid) {
    if (maxSum.isZero()) {
        return summa;
    }
    ListDoxBild(source, 1, month);
    // The lists already include the edited row as posted, so its old values are taken off before
    // summing.
    Money income = -storedSumma;
    Money deducted = -storedSkid;
    for (const TRecDoxKod& line : ListDoxMes) {
        if (!line.YesDox || !line.Opn || line.Kod.text() != kod.trimmed()) {
            continue;
        }
        for (int m = 1; m <= month; ++m) {
            income += line.Summa[m - 1];
            deducted += line.SumSkid[m - 1];
        }
    }
    ListDoxMes.clear();
    const Money offered = income + summa - deducted;
    // With limit 4000, income 3000, deductions 3000 and a new 2000, offered is 2000; 3000 + 2000
    // passes the limit, so 1000 is returned.
    return maxSum < deducted + offered ? maxSum - deducted : offered;
}

RecDoxSave RecDoxSaveRule(Money summa, const QString& kod, const QString& kodSkid, Money sumSkid,
                          const QString& skids) {
    RecDoxSave save;
    save.invalid = summa.isZero() || kod.trimmed().size() < 4;
    // If either text is blank, the result keeps no code and no deduction; a zero deduction also
    // drops the code.
    if (!kodSkid.trimmed().isEmpty() && !skids.trimmed().isEmpty()) {
        save.sumSkid = sumSkid;
        save.kodSkid = sumSkid.isZero() ? QString() : kodSkid;
    }
    return save;
}

DivSplit SplitAmount(Money summa, double percent) {
    const long long milli = std::llround(percent * 1000.0);
    // summa * milli / 100 000 to the Money unit, halves to even as currency arithmetic does
    constexpr __int128 kDivisor = 100000;
    // The product is formed in 128 bits because a 64-bit raw amount times up to 100000 could
    // overflow.
    const __int128 product = static_cast<__int128>(summa.raw()) * milli;
    __int128 quotient = product / kDivisor;
    const __int128 rest = product % kDivisor;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    // At 50 percent, raw 3 gives 1 with an exact half left and goes to 2, while raw 5 gives 2 with
    // a half left and stays.
    if (twice > kDivisor || (twice == kDivisor && quotient % 2 != 0)) {
        quotient += product < 0 ? -1 : 1;
    }
    DivSplit split;
    split.first = Money::fromRaw(static_cast<std::int64_t>(quotient));
    // The second part is the remainder, so the two parts add up to summa whatever the rounding
    // did.
    split.second = summa - split.first;
    return split;
}

int ProcDivSetting(double percent) {
    // The third decimal is lost here: 33.333 is stored as 3333 and comes back as 33.33.
    return static_cast<int>(std::lround(percent * 100.0));
}

double PercentOfProcDiv(int setting) {
    return setting * 0.01;
}

}  // namespace melta
