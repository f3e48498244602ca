#pragma once
// PfAvFigures: the figures of the PFR advance-payment calculation and of the PFR declaration.
// A builder walks its persons, hands each one (with the library calls it stands on) to
// addPerson, then calls finish and writeVariables. The sums are kept by pension age group
// (0, 1, 2, named "52", "53", "67" by the forms) for the period and for the three months of
// its last quarter, reduced to the 20 working lines of the form, and handed out as report
// variables by name through a sink. The bracket table (PfBrackets.h) is filled alongside;
// the caller passes the table, so a run may use the process-wide one.
//
// Choosing the persons, skipping NO_ESN cards, the header, the settings and the template are
// the caller's; so are the document and page variables that need the settings
// (ReportAvPf.h).
//
// | line n | code          | column a, b, c of age group g (EsnRec cells) |
// |--------|---------------|-----------------------------------------------------------------------|
// | 1..5   | 0100 .. 0140  | base, PeriodPfrBase             e: less PeriodExemptImputed | | 6..10
// | 0200 .. 0240  | both parts, PeriodPfrInsurance  e: less PeriodPfrImputedInsurance     | | | | +
// PeriodPfrFunded               + PeriodPfrImputedFunded              | | 11..15 | 0300 .. 0340  |
// insurance part,                 e: less PeriodPfrImputedInsurance     | |        | |
// PeriodPfrInsurance                                                    | | 16..20 | 0400 .. 0440
// | funded part, PeriodPfrFunded    e: less PeriodPfrImputedFunded        |
//
// Within each group of five: the period, the last quarter, its months 1, 2, 3. Column d is
// a + b + c, e the share of d not paid for the imputed-income activity. Amounts are written
// from their fixed-point value ("%.0f" whole roubles, "%f" kopecks), an exact half going up.
// The full form prints whole roubles in which each total is the sum of the printed parts:
// the period lines of the base and of both parts are section 2's totals (roundToPrinted).

#include "core/LibRecords.h"
#include "platform/text/Money.h"
#include "reports/pfr/PfBrackets.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace melta {

// The library calls the sums need, on the person the library stands on.
class PfPersonSource {
public:
    virtual ~PfPersonSource() = default;
    // OneMenAllMesESN(last, first) into a zeroed record.
    virtual TRecOneMesESN allMes(int last, int first) = 0;
    // OneMenChisl(first, R, recNo).
    virtual void chisl(int first, TRecOneMesESN& R) = 0;
};

// The FSS-4 figures ask the same person for the sex as well.
class Fss4PersonSource : public PfPersonSource {
public:
    virtual bool isMan() = 0;
};

enum class PfVariant {
    Full,    // "AVPF" and the declaration: whole roubles, regression right
    Simple,  // "AVPFN": kopecks, no regression right
};

struct PfLine {
    QString code;
    QString caption;
    std::array<Money, 5> col{};  // a, b, c, d, e
};

using VariableSink = std::function<void(const QString& name, const QString& value)>;

class PfAvFigures {
public:
    // lastMonth: N, raised to 3 when below; regression: [Main] bFillRegr (Full only).
    PfAvFigures(PfVariant variant, int lastMonth, bool regression, PfBracketTable& brackets);

    int lastMonth() const { return n_; }

    // One person of age group `group` working from month `first` (1 at least), whose last
    // month with income is `lastIncome`.
    void addPerson(PfPersonSource& source, int group, int first, int lastIncome);

    // Builds the 20 lines (and reduces them to whole roubles for the full form). monthsSetting
    // is [Main] iLastMes as read again (default 3).
    void finish(int monthsSetting);

    const std::vector<PfLine>& lines() const { return lines_; }
    const TRecOneMesESN& acc(int group, int j) const { return acc_[group][j]; }
    double headcount(int k) const { return h_[k - 1]; }
    const std::vector<std::int32_t>& baseList(int k) const { return lists_[k - 1]; }

    // Lines, brackets, rates, digits and quarter variables.
    void writeVariables(const VariableSink& sink);
    // The digit cells "Str"p.. and "Nak"p.. of months p = firstP..3 from the line variables.
    void writeDigits(const VariableSink& sink, int firstP) const;

    // The text of the line variable (column 0..4 of line 1..20).
    QString lineText(int n, int column) const;

private:
    // Section 2 as printed: field (base, base without imputed income, insurance part, funded
    // part, persons) by row 1..9 (index 0 unused) by age group, in whole roubles.
    static constexpr int kPrintedBase = 0;
    static constexpr int kPrintedStr = 2;
    static constexpr int kPrintedNak = 3;
    static constexpr int kPrintedChis = 4;
    static constexpr int kPrintedFields = 5;
    using PrintedBrackets =
        std::array<std::array<std::array<std::int64_t, 3>, PfBracketTable::kRows + 1>,
                   kPrintedFields>;
    PrintedBrackets printedBrackets() const;
    void roundToPrinted(int monthsSetting);
    void writeLines(const VariableSink& sink);
    void writeBrackets(const VariableSink& sink) const;
    void writeRates(const VariableSink& sink) const;
    void writeQuarters(const VariableSink& sink);
    Money accumulated(int k) const;  // C(k): the base through month k of the quarter

    PfVariant variant_;
    int n_;
    bool regression_;
    PfBracketTable& brackets_;
    TRecOneMesESN acc_[3][5]{};
    std::vector<PfLine> lines_;
    std::array<double, 3> h_{};
    std::array<std::vector<std::int32_t>, 3> lists_;
    bool noImputed_ = false;
};

// A digit text split right-aligned into 15 one-character cells (empty before the text).
QString DigitCell(const QString& text, int i);

}  // namespace melta
