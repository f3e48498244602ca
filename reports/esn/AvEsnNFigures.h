#pragma once
// The figures of the simple ESN advance-payment form ("AV_ESN"): lines 0100..1100 with two
// decimals for the period, the last quarter and its months, its own interval table (rows 2,
// 5 and 8 without the disabled persons' exemption, rows 3/4, 6/7, 9/10 adding up to them),
// the average head count and the bases of the three months. The caller hands over each
// person's records as the library computed them.
//
// Lines n = 5(f-1)+s+1 (f = 1..9 the families 0100..0900, s = 0 period, 1 quarter, 2..4 the
// months), 46 "1000", 47 blank, 48 "1100"; variables a<n>..d<n>, n = 1..48.

#include "core/LibRecords.h"
#include "platform/text/Money.h"
#include "reports/esn/EsnBrackets.h"

#include <array>
#include <optional>

namespace melta::report {
class Variables;
}

namespace melta {

struct AvEsnNPerson {
    TRecOneMesESN period{};
    // The records up to each month of the last quarter; none past the month of leaving.
    std::array<std::optional<TRecOneMesESN>, 3> months{};
};

// Adds one person's period record to the simple form's interval table.
void AddEsnBrackets(EsnBracketTable& table, const TRecOneMesESN& R, std::int32_t LastMonth);

class AvEsnNFigures {
public:
    static constexpr int kLines = 48;

    explicit AvEsnNFigures(int lastMonth);

    void addPerson(const AvEsnNPerson& person);
    void finish();

    Money line(int n, int column) const { return lines_.at(n - 1).at(column); }
    const EsnBracketTable& brackets() const { return brackets_; }

    // a1..d48, base3k..base5k, srchisl14k..16k, mes, summ, kolmes 1..3, "god", "mesc".
    void writeVariables(report::Variables& variables, const QString& year) const;

private:
    int lastMonth_;
    std::array<TRecOneMesESN, 5> perRec_{};
    std::array<std::array<Money, 4>, kLines> lines_{};
    EsnBracketTable brackets_;
    std::array<double, 3> hc_{};
};

}  // namespace melta
