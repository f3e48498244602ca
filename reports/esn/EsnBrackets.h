#pragma once
// EsnBrackets: section 2.1 of the ESN forms, the tax base and the headcount of each interval
// of the regressive scale, for the budget, the FSS and the medical funds. The builders zero
// the table before their person loop, add each person's period record once
// (AddEsnBracketsChisl) and turn the rows into report variables afterwards
// (SetEsnBracketVariables). Choosing the persons (NO_ESN cards are never added) and filling
// the record's headcount shares (OneMenChisl) are the caller's. Source: the regression table
// of the form, in the income intervals of the 2004 forms (kEsnFormIntervals, core/EsnLaw.h).
//
// Rows (k) and the lines of the form:
//
// | row | line | holds                                              |
// |-----|------|----------------------------------------------------|
// | 1   | 010  | persons with a base below 100 001 roubles          |
// | 2   | 020  | base from 100 001 to below 300 001                 |
// | 3   | 021  | of them: 100 000 each                              |
// | 4   | 022  | of them: the part above 100 000 (never a count)    |
// | 5   | 030  | base from 300 001 to below 600 001                 |
// | 6   | 031  | of them: 300 000 each                              |
// | 7   | 032  | of them: the part above 300 000 (never a count)    |
// | 8   | 040  | base of 600 001 or more                            |
// | 9   | 041  | of them: 600 000 each                              |
// | 10  | 042  | of them: the part above 600 000 (never a count)    |
// | 11  | 050  | all persons                                        |

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace melta::report {
class Variables;
}

namespace melta {

struct TEsnBracket {
    Money BaseFB;   // budget bases
    Money BaseFSS;  // FSS bases
    Money BaseOMS;  // medical bases (FFOMS and TFOMS share one base)
    double ChisFB = 0;
    double ChisFSS = 0;
    double ChisOMS = 0;
};

// Eleven rows, numbered 1..11 as the form numbers them.
class EsnBracketTable {
public:
    static constexpr int kRows = 11;

    TEsnBracket& operator[](int row) { return rows_.at(row - 1); }
    const TEsnBracket& operator[](int row) const { return rows_.at(row - 1); }
    void clear() { rows_ = {}; }

private:
    std::array<TEsnBracket, kRows> rows_{};
};

// The table of the one form that a run builds.
extern EsnBracketTable EsnBrackets;

// Adds one person: R is the period record after the builder's adjustments, with the
// headcount shares of months 1..LastMonth (HeadcountJanuary ..); LastMonth 0 adds nothing, months
// past December are not read. earlyYear (the year's last digit below 5): the payments to disabled
// persons PeriodExemptInvalid are outside PeriodBudgetBase, PeriodMedicalBase, PeriodFssBase and
// are added back into the interval base; in later years those bases already hold them.
void AddEsnBracketsChisl(EsnBracketTable& table, const TRecOneMesESN& R, std::int32_t LastMonth,
                         bool earlyYear);
// The same into EsnBrackets, for the reporting year of the run (OtchGodYear).
void AddEsnBracketsChisl(TRecOneMesESN R, std::int32_t LastMonth);

// The report variables of the rows: "base3"k, "base4"k, "base5"k (budget, FSS, medical
// bases in whole roubles, empty for 0) and "srchisl14"k, "srchisl15"k, "srchisl16"k (the
// counts rounded, halves to even, empty when that is 0), k = 1..11.
void SetEsnBracketVariables(const EsnBracketTable& table, report::Variables& variables);

// The names SetEsnBracketVariables sets, row by row, for the writers that read them.
QStringList EsnBracketVariableNames();

// The template object that shows a bracket variable: its own name, except the three counts
// of row 11, shown by "srchisle1411", "srchisle1511", "srchisle1611" (their typed values are
// kept under these names).
QString EsnBracketObjectName(const QString& variable);

}  // namespace melta
