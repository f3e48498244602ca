#pragma once
// The ESN regressive scale applied to the bases of an ESN month record: the four ESN parts
// (budget, FFOMS, TFOMS, FSS) on the rows of TESN.DBF and the two PFR parts (insurance,
// funded) on the rows of T_PFR.DBF for one pension age group, with the relief for payments
// to disabled persons ("5ИНВ"). Source: the Tax Code, ch. 24, art. 241 (regressive scale)
// and art. 239 (disabled persons); Federal Law 167-FZ, art. 22 and 33 (PFR parts).
//
// The function is pure: the caller hands it the scale rows of one employer category and age
// group (EsnScaleSet, read from the tables by MesESNTables) and the year rule. Rates and
// bounds are data, never literals here. A scale without rows, or a base above the last
// bound of a scale, is an EsnScaleError for the caller: never a tax of 0.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QString>

#include <array>
#include <stdexcept>
#include <vector>

namespace melta {

// One bracket: upper bound BAZ (whole roubles), rate PROC (percent), tax SUM due for the
// income up to the bracket's lower bound (whole roubles). Rows ascend by BAZ.
struct EsnScaleRow {
    Money baz;
    Money proc;
    Money sum;
};
using EsnScale = std::vector<EsnScaleRow>;

// The scales of one employer category and one pension age group.
struct EsnScaleSet {
    int category = 0;             // ORG, for messages
    int ageGroup = 0;             // VOZR_GR, for messages
    std::array<EsnScale, 4> esn;  // funds "0" budget, "1" FFOMS, "2" TFOMS, "3" FSS
    EsnScale pfrInsurance;        // L_NAKOP false
    EsnScale pfrFunded;           // L_NAKOP true
};

// Index of each tax in the results: the ESN parts, then the PFR parts.
enum EsnTax { kTaxBudget = 0, kTaxFfoms, kTaxTfoms, kTaxFss, kTaxPfrIns, kTaxPfrFund };

// Amounts still to charge: the cumulative figure of the record's period less what the record
// shows as charged before its last month.
struct TScaleESNResult {
    std::array<Money, 6> rates;     // percent, in EsnTax order
    std::array<Money, 10> amounts;  // 0..5 taxes in EsnTax order, 6..9 relief of funds 0..3
};

class EsnScaleError : public std::runtime_error {
public:
    explicit EsnScaleError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The tax of a base on one scale row: D roubles at Rate percent, as whole kopecks
// (RoundInt of roubles times percent).
Money TaxKopecks(Money base, Money ratePercent);

// Applies the scales to the bases PeriodBudgetBase..PeriodFssBase (PeriodPfrBase for PFR) with the
// relief of PeriodExemptInvalid. With regressive false the first row of every scale applies
// whatever the base. earlyYear: the last digit of the reporting year is below 5; otherwise
// PeriodPfrImputedInsurance and PeriodPfrImputedFunded are written (the PFR shares of the "ВМЕН"
// payments) and the budget part is reduced by both PFR parts. Throws EsnScaleError; the record is
// unchanged then.
TScaleESNResult CalcESNScale(TRecOneMesESN& R, bool regressive, const EsnScaleSet& scales,
                             bool earlyYear);

}  // namespace melta
