#pragma once
// Fss4Figures: the figures of the FSS-4 calculation. A builder hands each person (the library
// standing on the card) to addPerson, then calls finish, which leaves every figure of the
// report as a variable through the sink. Persons are summed in three groups of five records:
// All, Inv (persons with disabled-person payments, PeriodExemptInvalid > 0) and Oth; record 0 holds
// the year to date, 1 the quarter ending with month Last, 2..4 its months. The bracket grid (12
// rows x 20 columns) and table 4 are kept alongside.
//
// | variables                      | from                                                  |
// |--------------------------------|-------------------------------------------------------|
// | NalGod .. NalMes3, Posob(VM)   | FSS part of ESN PeriodFssTax, PeriodExemptBenefit     |
// | T314..T394 / T614..T694        | benefits by kind: ordinary / special-regime employer  |
// | RCH<row><col>                  | the bracket grid                                      |
// | T41..T43                       | table 4: headcount, of them women, payments           |
// | SumALL0..4, SumINV0..4         | accident-insurance base, all and disabled persons     |
// | ChisALL, ChisINV, NeObl, Tarif | headcounts, payments outside the base, tariff (%)     |
// | NalT0..4, SumNalT              | accident-insurance contributions                      |
//
// A person's monthly headcount shares count once in his group. Average headcounts are whole
// persons, an exact half to the even neighbour. The expense lines the user
// types into the preview are named "Ras3"/"Ras4" + line (totals "Ras310", "Ras410", from
// "Ras44"), apart from the grid cells "RCH..". Header, month names and the typed values are
// the caller's.

#include "core/LibRecords.h"
#include "platform/text/Money.h"
#include "reports/pfr/PfAvFigures.h"

#include <array>
#include <functional>

namespace melta {

class Fss4Figures {
public:
    // last: the quarter's last month (3..12); onlyEnvd: [FSS] iOnlyBmYp is not 1;
    // accidentRate: [FSS] iTTravm (per mille).
    Fss4Figures(int last, bool onlyEnvd, int accidentRate);

    void addPerson(Fss4PersonSource& source);
    // Every variable of the figures.
    void finish(const VariableSink& sink);
    // The grid cells as variables ("RCH" + row + column), the totals column made first.
    void setCells(const VariableSink& sink);

    Money cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    const TRecOneMesESN& all(int j) const { return all_[j]; }

    // The blanks of the grid (rows 3..7, columns 1..10; the other cells empty) and the empty
    // figures before the person loop.
    static void clearVariables(const VariableSink& sink);

private:
    Money& at(int row, int column) { return cells_[row - 1][column - 1]; }
    void addBrackets(const TRecOneMesESN& r, bool man);
    void addTable4(const TRecOneMesESN& r, bool man);
    void setTaxVars(const VariableSink& sink) const;
    void setBenefits(const VariableSink& sink) const;
    void setAccident(const VariableSink& sink) const;

    int last_;
    bool onlyEnvd_;
    int rate_;
    TRecOneMesESN all_[5]{};
    TRecOneMesESN inv_[5]{};
    TRecOneMesESN oth_[5]{};
    std::array<std::array<Money, 20>, 12> cells_{};
    std::array<Money, 3> t4_{};
};

// The expense totals of the typed lines, by the preview that shows them:
// - Own (the program's own preview): "Ras310" the whole numbers of "Ras31".."Ras39";
//   "Ras410" "Ras44" plus the numbers of "Ras45".."Ras49", "%f" (two decimals), empty when
//   "Ras44" cannot be read; an unreadable line adds nothing to its total.
// - AfterViewerFailed (the own preview when Viewrep could not start): both totals the whole
//   numbers of lines 1..9; a line whose "Ras3" value cannot be read adds nothing to either
//   total, one whose "Ras4" value cannot be read adds only its "Ras3" value.
enum class Fss4TotalsRule { Own, AfterViewerFailed };

struct Fss4Totals {
    QString ras310;
    QString ras410;
};
Fss4Totals Fss4ExpenseTotals(const std::function<QString(const QString&)>& valueOf,
                             Fss4TotalsRule rule = Fss4TotalsRule::Own);

}  // namespace melta
