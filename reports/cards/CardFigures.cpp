/*
 * Turns the amounts of one ESN month record into the text variables of a card row. LineAmounts
 * reads either the month fields or the period fields, and CardKindValues and regimeValues combine
 * them into arrays whose positions match the name lists of CardKinds and RegimeKinds. The row
 * setters walk such an array and its name list side by side and hand a name and a text to the
 * sink, first for the month and then for the year to date. Nothing but the two fixed name lists
 * outlives a call, so rows can be set in any order.
 */
#include "reports/cards/CardFigures.h"

#include "core/EsnLaw.h"
#include "core/MesESN.h"

#include <cmath>

namespace melta {
namespace {

using Value = std::optional<long double>;

// The amounts of one line: month amounts or their period counterparts.
struct LineAmounts {
    // Held by reference, so a LineAmounts must not outlive the record it reads.
    const TRecOneMesESN& r;
    bool year;

    // The raw integer is widened before any arithmetic, so products with the rates keep their
    // fractions until CardValueText rounds them.
    long double at(int monthIndex, int periodIndex) const {
        return static_cast<long double>(r[year ? periodIndex : monthIndex].raw());
    }
    long double income() const { return at(EsnRec::MonthIncome, EsnRec::PeriodIncome); }
    // The kind is an offset from the first exempt field, so the kExempt constants and the order of
    // the record fields must stay in step; tax() relies on the same for the kTax constants.
    long double exempt(int kind) const {
        return at(EsnRec::MonthExempt + kind, EsnRec::PeriodExempt + kind);
    }
    long double tax(int kind) const {
        return at(EsnRec::MonthTax + kind, EsnRec::PeriodTax + kind);
    }
    long double imputedInsurance() const {
        return at(EsnRec::MonthPfrImputedInsurance, EsnRec::PeriodPfrImputedInsurance);
    }
    long double imputedFunded() const {
        return at(EsnRec::MonthPfrImputedFunded, EsnRec::PeriodPfrImputedFunded);
    }
    // Benefits, payments in kind, material help, union payments and other exempt payments.
    long double excl() const {
        // The profit, civil, court, travel, disability and imputed amounts stay out of this sum;
        // the formulas that need them take them separately.
        return exempt(kExemptBenefit) + exempt(kExemptNat) + exempt(kExemptHelp) +
               exempt(kExemptUnion) + exempt(kExemptOther);
    }
    long double insurance() const { return tax(kTaxPfrIns); }
    long double funded() const { return tax(kTaxPfrFund); }
    // The PFR contributions outside the imputed regime.
    long double pf() const { return insurance() + funded() - imputedInsurance() - imputedFunded(); }
    long double benefit() const { return exempt(kExemptInvalid); }
    // With income 1000, profit exemption 50, excl 100 and imputed 300 the base is 1000 - 50 - (100
    // + 300) = 550. The disability benefit is not taken off here.
    long double base() const {
        return income() - exempt(kExemptProfit) - (excl() + exempt(kExemptImputed));
    }
};

long double budgetRate() {
    return kEsnCardBudgetRate.rate;
}
long double benefitShare() {
    return kEsnCardBudgetRate.benefitShare;
}
// CardKindValues pairs column 1 with the FSS tax, 2 with FFOMS and 3 with TFOMS; the budget relief
// goes through budgetRate instead.
long double reliefRate(int column) {
    return kEsnDisabledReliefRates.rates[static_cast<std::size_t>(column)];
}

// Before rounding, and for a benefit of zero or more, this equals pf() + nBj() + the InvBj figure,
// so a change here needs a matching one in nBj. Take a budget tax of 600, pf 1400, benefit 1000,
// rate 0.2 and share 0.3, numbers chosen for the example: 1400 + 180 + 60 = 1640, where nBj is 180
// and InvBj is 60.
long double isBj(const LineAmounts& a) {
    const long double budget = a.tax(kTaxBudget);
    if (a.benefit() > 0) {
        return a.pf() + budget * benefitShare() + budgetRate() * a.benefit() * benefitShare();
    }
    // Without a benefit the second term is zero and the result is the budget tax itself.
    return budget + budgetRate() * a.benefit();
}

long double nBj(const LineAmounts& a) {
    const long double budget = a.tax(kTaxBudget);
    // With a benefit the budget part is a fixed share of the tax; without one it is what remains
    // after the pension contributions, which goes below zero when pf() is larger than the tax.
    return a.benefit() > 0 ? budget * benefitShare() : budget - a.pf();
}

// Both variables are sent for each kind even when the text is empty, so a sink that is used again
// does not keep a value from an earlier row. blankYear affects the God side only.
void setLine(const CardSink& sink, const std::array<Value, 30>& mes,
             const std::array<Value, 30>& god, int n, bool blankYear) {
    const QStringList& kinds = CardKinds();
    for (int k = 0; k < 30; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        // An absent value is tested before it is read, because dereferencing an empty optional is
        // undefined.
        sink(CardVariableName(kinds[k], CardLine::Month, n),
             mes[i] ? CardValueText(*mes[i]) : QString());
        sink(CardVariableName(kinds[k], CardLine::Year, n),
             god[i] && !blankYear ? CardValueText(*god[i]) : QString());
    }
}

}  // namespace

const QStringList& CardKinds() {
    // The position in this list is the only link between a name and its value in CardKindValues.
    // Inserting or moving a name means the same change there, and the 30 in the array types and in
    // setLine must follow the count.
    static const QStringList kinds = {
        QStringLiteral("Vsego"),  QStringLiteral("NoMin"),   QStringLiteral("NoObl"),
        QStringLiteral("NoFSS"),  QStringLiteral("LgotSyd"), QStringLiteral("BaseESN"),
        QStringLiteral("StFb"),   QStringLiteral("BaseFSS"), QStringLiteral("StFSS"),
        QStringLiteral("StOMS"),  QStringLiteral("IsBj"),    QStringLiteral("IsFSS"),
        QStringLiteral("IsFOMS"), QStringLiteral("IsTOMS"),  QStringLiteral("StStr"),
        QStringLiteral("StNak"),  QStringLiteral("NPf"),     QStringLiteral("NPfStr"),
        QStringLiteral("NPfNak"), QStringLiteral("LgotInv"), QStringLiteral("InvBj"),
        QStringLiteral("InvFSS"), QStringLiteral("InvFOMS"), QStringLiteral("InvTOMS"),
        QStringLiteral("NBj"),    QStringLiteral("NFSS"),    QStringLiteral("NFOMS"),
        QStringLiteral("NTOMS"),  QStringLiteral("NPos"),    QStringLiteral("LgotArm")};
    return kinds;
}

std::array<std::optional<long double>, 30> CardKindValues(const TRecOneMesESN& r, CardLine line,
                                                          bool roundSplit) {
    const LineAmounts a{r, line == CardLine::Year};
    const long double inv = a.benefit();
    // nearbyintl follows the current rounding mode; in the default one halves go to the even
    // neighbour, so 12.5 becomes 12 and 13.5 becomes 14.
    const auto round = [roundSplit](long double v) { return roundSplit ? std::nearbyintl(v) : v; };
    const long double base = a.base();
    // The values stand in the order of CardKinds. The five nullopt entries are StFb, StFSS, StOMS,
    // StStr and StNak, and they must stay in place, since dropping one would shift each later
    // value to the wrong name. IsFSS, IsFOMS and IsTOMS are the tax plus the relief that InvFSS,
    // InvFOMS and InvTOMS show apart.
    return {a.income() - a.exempt(kExemptImputed),
            a.exempt(kExemptProfit),
            a.excl(),
            a.exempt(kExemptCivil),
            a.exempt(kExemptCourt),
            base,
            std::nullopt,
            base - a.exempt(kExemptCivil),
            std::nullopt,
            std::nullopt,
            round(isBj(a)),
            a.tax(kTaxFss) + reliefRate(1) * inv,
            a.tax(kTaxFfoms) + reliefRate(2) * inv,
            a.tax(kTaxTfoms) + reliefRate(3) * inv,
            std::nullopt,
            std::nullopt,
            a.pf(),
            a.insurance() - a.imputedInsurance(),
            a.funded() - a.imputedFunded(),
            inv,
            budgetRate() * inv * benefitShare(),
            reliefRate(1) * inv,
            reliefRate(2) * inv,
            reliefRate(3) * inv,
            round(nBj(a)),
            a.tax(kTaxFss),
            a.tax(kTaxFfoms),
            a.tax(kTaxTfoms),
            a.exempt(kExemptBenefit),
            a.exempt(kExemptTravel)};
}

QString CardValueText(long double tenThousandths) {
    // 12345678 ten-thousandths is 1234.5678 and becomes "1234.57". The zero test looks at the
    // rounded text, so a small amount such as 49, which is 0.0049, also comes out empty.
    const QString text = Money::fromDouble(tenThousandths / Money::kScale).toString(2);
    return text == QLatin1String("0.00") ? QString() : text;
}

QString CardVariableName(const QString& kind, CardLine line, int n) {
    // Kind Vsego in row 3 gives Arr_VsegoMes_3 and Arr_VsegoGod_3. The report templates look
    // variables up by name, so the spelling has to match theirs.
    return QStringLiteral("Arr_") + kind +
           (line == CardLine::Month ? QStringLiteral("Mes_") : QStringLiteral("God_")) +
           QString::number(n);
}

void SetCardRow(const CardSink& sink, const TRecOneMesESN& r, int n, bool blankYear) {
    setLine(sink, CardKindValues(r, CardLine::Month), CardKindValues(r, CardLine::Year), n,
            blankYear);
}

void SetCardMonths(const CardSink& sink, const std::array<TRecOneMesESN, 12>& months,
                   int lastIncomeMonth) {
    // With lastIncomeMonth 9 the God variables of rows 10 to 12 are blank while their Mes
    // variables still come from the records. A value of 0 blanks the God side of all twelve rows,
    // and 12 or more blanks none.
    for (int m = 1; m <= 12; ++m) {
        SetCardRow(sink, months[static_cast<std::size_t>(m - 1)], m, m > lastIncomeMonth);
    }
}

// Unlike SetCardMonths it asks for the rounded split, so IsBj and NBj are whole ten-thousandths
// before they become text.
void FillCardArrays(const CardSink& sink, const std::array<TRecOneMesESN, 12>& months) {
    for (int m = 1; m <= 12; ++m) {
        const TRecOneMesESN& r = months[static_cast<std::size_t>(m - 1)];
        setLine(sink, CardKindValues(r, CardLine::Month, true),
                CardKindValues(r, CardLine::Year, true), m, false);
    }
}

int RegimeRowIndex(int section, int month) {
    // Each section takes a block of 13 indexes: section 1 fills rows 1 to 12, section 2 rows 14 to
    // 25 and section 3 rows 27 to 38. The blocks do not overlap, so the sections can share one set
    // of variables.
    return month + 13 * (section - 1);
}

const QStringList& RegimeKinds() {
    // The order is that of the arrays in regimeValues; the names are a subset of CardKinds and
    // share its variable naming.
    static const QStringList kinds = {
        QStringLiteral("Vsego"),   QStringLiteral("NoMin"),  QStringLiteral("NoObl"),
        QStringLiteral("BaseESN"), QStringLiteral("StStr"),  QStringLiteral("StNak"),
        QStringLiteral("NPf"),     QStringLiteral("NPfStr"), QStringLiteral("NPfNak")};
    return kinds;
}

namespace {

// For the total, the base and the three pension figures, sections 1 and 2 add up to section 3.
// With income 1000, imputed 300, profit 50 and excl 100 the bases are 550, 300 and 850. A change
// to one case has to keep that sum.
std::array<Value, 9> regimeValues(const LineAmounts& a, int section) {
    const long double imputed = a.exempt(kExemptImputed);
    const long double profit = a.exempt(kExemptProfit);
    switch (section) {
        case 1:
            // NoMin and NoObl stay empty in this section although base() has already taken both
            // amounts off.
            return {a.income() - imputed,
                    std::nullopt,
                    std::nullopt,
                    a.base(),
                    std::nullopt,
                    std::nullopt,
                    a.pf(),
                    a.insurance() - a.imputedInsurance(),
                    a.funded() - a.imputedFunded()};
        case 2:
            return {imputed,
                    profit,
                    a.excl(),
                    imputed,
                    std::nullopt,
                    std::nullopt,
                    a.imputedInsurance() + a.imputedFunded(),
                    a.imputedInsurance(),
                    a.imputedFunded()};
        // Any section number other than 1 or 2 gives the totals, as in RegimeSectionTitle.
        default:
            return {a.income(),
                    profit,
                    a.excl(),
                    a.income() - profit - a.excl(),
                    std::nullopt,
                    std::nullopt,
                    a.insurance() + a.funded(),
                    a.insurance(),
                    a.funded()};
    }
}

}  // namespace

void SetRegimeRow(const CardSink& sink, const TRecOneMesESN& r, int section, int month,
                  bool blankYear) {
    const int n = RegimeRowIndex(section, month);
    const std::array<Value, 9> mes = regimeValues(LineAmounts{r, false}, section);
    const std::array<Value, 9> god = regimeValues(LineAmounts{r, true}, section);
    const QStringList& kinds = RegimeKinds();
    for (int k = 0; k < 9; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        sink(CardVariableName(kinds[k], CardLine::Month, n),
             mes[i] ? CardValueText(*mes[i]) : QString());
        sink(CardVariableName(kinds[k], CardLine::Year, n),
             god[i] && !blankYear ? CardValueText(*god[i]) : QString());
    }
}

void SetRegimeSection(const CardSink& sink, int section,
                      const std::array<TRecOneMesESN, 12>& months, int lastIncomeMonth,
                      int tipKartEsn) {
    sink(QStringLiteral("Razdel"), RegimeSectionTitle(section));
    // Section 2 is shown whatever the setting is; for the other two a value of 1 or more is
    // needed.
    const bool suppressed = tipKartEsn < 1 && section != 2;
    // A zero record runs through the normal path, so a suppressed section still sends its
    // variables, and they become empty because CardValueText drops "0.00".
    const TRecOneMesESN zero{};
    for (int m = 1; m <= 12; ++m) {
        // Both operands are const records, so the reference binds to one of them and no record is
        // copied.
        const TRecOneMesESN& r = suppressed ? zero : months[static_cast<std::size_t>(m - 1)];
        SetRegimeRow(sink, r, section, m, m > lastIncomeMonth);
    }
}

QString RegimeSectionTitle(int section) {
    switch (section) {
        case 1:
            return QStringLiteral(
                "Раздел 1. По видам деятельности облагаемым по общепринятой системе");
        case 2:
            return QStringLiteral(
                "Раздел 2. По видам деятельности облагаемым по специальным налоговым режимам");
        default:
            return QStringLiteral("Раздел 3. Всего: по всем видам деятельности");
    }
}

}  // namespace melta
