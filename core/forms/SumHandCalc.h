#pragma once
// The gross-up from the amount in hand: the salary (income code "2000") to add in a month so
// that accruals less withholdings less the income tax come to the amount the person is to
// receive. Each step adds the missing amount grossed up at the resident's or non-resident's
// rate to the income lists, recomputes the tax of the months of work to date and looks at
// what is left in hand; it stops when that is at most 40 kopecks above the target or the
// step is a kopeck or less, and gives up after a bounded number of steps.
//
// Works on the income lists the window built (ListDoxGod, ListDoxMes), which it changes;
// the caller rebuilds them afterwards. Writes no table.

#include "core/LibRecords.h"
#include "core/NdflSource.h"

namespace melta {

class SumHandCalc {
public:
    static constexpr int kMaxSteps = 50;

    // record: the window's NDFL record; accruals and withholdings: of the month, as shown.
    SumHandCalc(NdflSource& source, const TRecOneMesNDFL& record, int month, Money accruals,
                Money withholdings);

    Money accruals() const { return accruals_; }
    Money withholdings() const { return withholdings_; }
    Money tax() const { return tax_; }            // the month's tax as last shown
    Money income() const { return income_; }      // the month's income as last shown
    Money inHand() const { return inHand_; }      // where the next iteration starts
    Money shownInHand() const { return shown_; }  // income less withholdings less tax
    Money added() const { return added_; }

    // The iteration toward the amount in hand; false when it gave up.
    bool RashSumAfterInHand(Money target);
    // "Посмотреть": the iteration, then the month's income, withholdings and tax; false when
    // the iteration gave up (the figures are shown all the same).
    bool look(Money target);
    // The income row to write: what was added, in whole roubles (towards zero).
    Money amountToWrite() const;

private:
    TRecOneMesNDFL recompute();
    Money taxOf(const TRecOneMesNDFL& copy) const;

    NdflSource& source_;
    TRecOneMesNDFL record_;
    NdflCard card_;
    int month_;
    int first_;
    int rate_;
    Money accruals_, withholdings_;
    Money tax_, income_, inHand_, shown_, added_;
};

}  // namespace melta
