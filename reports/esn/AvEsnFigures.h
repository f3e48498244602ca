#pragma once
// The figures of the ESN advance-payment calculation and of the ESN declaration: the fifty
// form lines with their four columns (budget a, FSS b, FFOMS c, TFOMS d) for the period, the
// last quarter and its three months, the interval table of section 2.1 and the regression
// right of section 2.3. The caller hands over each person's records as the library computed
// them (AvEsnPerson); this class sums them, rounds the lines to whole roubles and writes the
// report variables. Reading the cards, the library calls and the disabled-persons list are
// the caller's.
//
// Lines (n = 1..50, variables a<n> .. d<n>):
//
// | n                   | code                       | n  | code |
// |---------------------|----------------------------|----|------|
// | 5(f-1)+1, f = 1..9  | f00 for the period         | 46 | 1000 |
// | 5(f-1)+2 .. +5      | f10 quarter, f20..f40 months| 47 | none |
// | 48, 49, 50          | 1100, 1200, 1300           |    |      |

#include "core/LibRecords.h"
#include "platform/text/Money.h"
#include "reports/esn/EsnBrackets.h"

#include <array>
#include <vector>

namespace melta::report {
class Variables;
}

namespace melta {

// One person: the period record and the records accumulated up to each month of the last
// quarter, all with the headcount shares of OneMenChisl and the budget adjustment applied.
struct AvEsnPerson {
    TRecOneMesESN period{};
    std::array<TRecOneMesESN, 3> months{};
};

class AvEsnFigures {
public:
    static constexpr int kLines = 50;

    // lastMonth: L, at least 3. storedLastMes: [Main] iLastMes as stored (3 or less makes the
    // period agree with its rounded months). earlyYear: bracket bases add the exemption.
    AvEsnFigures(int lastMonth, int storedLastMes, bool regression, bool earlyYear);

    // The budget adjustment of a record: halves of the budget tax for a disabled person's
    // exemption, otherwise the tax less the PFR contributions (without imputed shares).
    static void AdjustBudget(TRecOneMesESN& R);

    void addPerson(const AvEsnPerson& person);
    // Line values from the sums; call once after the last person.
    void finish();

    // Column 0..3 of line n (1..50), whole roubles after finish().
    Money line(int n, int column) const { return lines_.at(n - 1).at(column); }
    const TRecOneMesESN& perRec(int s) const { return perRec_.at(s); }
    const EsnBracketTable& brackets() const { return brackets_; }
    double headCount(int m) const { return hc_.at(m - 1); }

    // a1..d50, the bracket variables, the regression right (mes, summ, kolmes, ChelIskl,
    // SumIskl, BaseVkl, SredBase, BaseMes 1..3), "god" and "mesc".
    void writeVariables(report::Variables& variables, const QString& year) const;

private:
    using Line = std::array<Money, 4>;
    void computeFamilies(int s, std::array<std::array<Money, 4>, 10>& acc);
    void reconcile(int f, int column, const std::array<std::array<Money, 4>, 10>& acc);
    void writeRegression(report::Variables& variables) const;

    int lastMonth_;
    int storedLastMes_;
    bool regression_;
    bool earlyYear_;
    std::array<TRecOneMesESN, 5> perRec_{};
    std::array<Line, 55> lines_{};
    EsnBracketTable brackets_;
    std::array<std::vector<std::int32_t>, 3> baseMes_;
    std::array<double, 3> hc_{};
};

// Whole roubles as a Money value (CurrToRub).
Money RubMoney(Money amount);
// The text of a whole-rouble line value: empty for 0.
QString LineText(Money amount);

}  // namespace melta
