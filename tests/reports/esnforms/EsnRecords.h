#pragma once
// Person records of the ESN forms made by hand: a person paid a fixed amount in each month
// of a range, at the rates of the year, cumulated to a month as the library gives them
// (period fields 13..25 to that month, month fields 0..12 for the month itself, headcount
// share 1 for each month worked).

#include "core/LibRecords.h"
#include "core/MesESN.h"
#include "platform/text/Money.h"

namespace melta::test {

struct EsnRates {
    long double budget, ffoms, tfoms, fss, pfrIns, pfrFund;
};
inline constexpr EsnRates kRates2004{0.28L, 0.002L, 0.034L, 0.04L, 0.10L, 0.04L};
inline constexpr EsnRates kRates2005{0.20L, 0.008L, 0.02L, 0.032L, 0.10L, 0.04L};

struct EsnPay {
    Money base;             // taxable base of a month
    Money exempt;           // payments to a disabled person of a month, outside the base
    bool contract = false;  // civil contract: no FSS base, the PFR base is the contract amount
    int firstMonth = 1;
    int lastMonth = 12;
    EsnRates rates = kRates2005;
};

inline void putMonth(TRecOneMesESN& R, int at, const EsnPay& p, long double count) {
    auto add = [&](int k, Money v) { R[at + k] += v * count; };
    const Money fss = p.contract ? Money() : p.base;
    add(0, p.base + p.exempt);
    add(1, p.base);
    add(2, p.base);
    add(3, p.base);
    add(4, fss);
    add(5, p.base * p.rates.budget);
    add(6, p.base * p.rates.ffoms);
    add(7, p.base * p.rates.tfoms);
    add(8, fss * p.rates.fss);
    add(9, p.base * p.rates.pfrIns);
    add(10, p.base * p.rates.pfrFund);
}

// The record of the pay cumulated to month upTo.
inline TRecOneMesESN esnRecord(const EsnPay& p, int upTo) {
    TRecOneMesESN R{};
    const int first = p.firstMonth;
    const int last = std::min(p.lastMonth, upTo);
    const int months = std::max(0, last - first + 1);
    putMonth(R, 13, p, months);
    R[EsnRec::PeriodExemptInvalid] = p.exempt * static_cast<long double>(months);
    if (p.contract) {
        R[EsnRec::PeriodExemptCivil] = R[EsnRec::PeriodPfrBase];
    }
    if (upTo >= first && upTo <= p.lastMonth) {
        putMonth(R, 0, p, 1);
        R[EsnRec::MonthExemptInvalid] = p.exempt;
        if (p.contract) {
            R[EsnRec::MonthExempt + kExemptCivil] = R[EsnRec::MonthPfrBase];
        }
    }
    for (int m = first; m <= p.lastMonth && m <= 12; ++m) {
        R[EsnRec::HeadcountBefore + m] = Money::fromInt(1);
    }
    return R;
}

}  // namespace melta::test
