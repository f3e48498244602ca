/*
 * Works out, from plain values, what the monthly window shows and which taxes and amounts it puts
 * there. The month and the mode flags decide the controls and the caption. TypedTaxesOf lifts the
 * typed taxes out of the row, and DoubleNalog and WithheldFromComputed then weigh them against the
 * computed record. The functions share no state and can be called in any order, provided the typed
 * taxes and the record belong to the same month.
 */
#include "core/forms/MesRules.h"

namespace melta {

MesVisibility MesVisibilityFor(const MesFlags& f, int month) {
    MesVisibility v;
    // Month 0 clears everything tied to a month; only the two withheld-edit flags below ignore it
    // and follow sovpNdfl alone.
    const bool m = month >= 1;
    v.monthTab = m;
    v.incomeGrid = v.yearPanel = v.vichTotals = v.monthHeadings = m;
    v.esnPanel = v.yderGrid = v.payPanel = m;
    v.vichGrid = m && !f.autoVich;
    v.vichStringGrid = m && f.autoVich;
    v.dublYdButton = m && !f.sovpNdfl;
    v.computedEdits = m && !f.autoNdfl;
    v.computedPanels = m && f.autoNdfl;
    v.withheldPanels = m && f.sovpNdfl;
    v.withheldEdits = !f.sovpNdfl;
    v.withheldEditsEnabled = !f.sovpNdfl;
    v.esnEdits = m && !f.autoEsn;
    v.esnPanels = m && f.autoEsn;
    v.menuDox = m;
    v.menuVich = m && !f.autoVich;
    v.menuNalog = m && !f.autoNdfl;
    v.menuEsn = m && !f.autoEsn;
    return v;
}

LabelLMainText LabelLMainFor(int month, int firstMonth, int lastMonth, const QDate& dataOut,
                             bool lMain) {
    // Must be tested before firstMonth: 0 would also count as earlier than a card starting in
    // month 1 or later and get the red caption.
    if (month == 0) {
        return {QStringLiteral("C предшествующего года"), false};
    }
    if (month < firstMonth) {
        return {QStringLiteral("Предыдущее место работы"), true};
    }
    if (month > lastMonth) {
        return {QStringLiteral("Уволен ") + dataOut.toString(QStringLiteral("dd.MM.yyyy")), true};
    }
    return {(lMain ? QStringLiteral("Основное") : QStringLiteral("НЕ основное")) +
                QStringLiteral(" место работы"),
            false};
}

TypedTaxes TypedTaxesOf(const MesRow& row) {
    return {{row.doxMesIs, row.nadMesIs, row.priMesIs}, {row.doxMesYd, row.nadMesYd, row.priMesYd}};
}

TaxPanels DoubleNalog(const MesFlags& f, const TRecOneMesNDFL& r, const TypedTaxes& typed,
                      Money accruals, Money withholdings) {
    const TaxTriple yearIs{r.DoxIs, r.NadIs, r.PriIs};
    const TaxTriple yearYd{r.DoxYd, r.NadYd, r.PriYd};
    const TaxTriple mesIs{r.DoxMesIs, r.NadMesIs, r.PriMesIs};
    const TaxTriple mesYd{r.DoxMesYd, r.NadMesYd, r.PriMesYd};
    TaxPanels p;
    for (int k = 0; k < 3; ++k) {
        // The record's year total already holds its own month tax, so that part is swapped for the
        // typed one: year 1300, record month 100, typed 120 gives 1300 - (100 - 120) = 1320.
        p.yearComputed[k] = f.autoNdfl ? yearIs[k] : yearIs[k] - (mesIs[k] - typed.computed[k]);
        p.yearWithheld[k] =
            f.sovpNdfl ? p.yearComputed[k] : typed.withheld[k] + (yearYd[k] - mesYd[k]);
    }
    if (f.sovpNdfl) {
        p.monthWithheld = f.autoNdfl ? mesIs : typed.computed;
        p.ndflWithheld = mesYd[0] + mesYd[1] + mesYd[2];
    } else {
        p.ndflWithheld = typed.withheld[0] + typed.withheld[1] + typed.withheld[2];
    }
    p.inHand = accruals - withholdings - p.ndflWithheld;
    return p;
}

TaxTriple WithheldFromComputed(bool autoNdfl, const TRecOneMesNDFL& r, const TypedTaxes& typed) {
    if (autoNdfl) {
        return {r.DoxMesIs, r.NadMesIs, r.PriMesIs};
    }
    return typed.computed;
}

Money RegionalAmount(Money monthIncome, Money rKoef) {
    // Raw 10000 is one whole unit. A coefficient of 1.2 gives 20 percent, so an income of 1000
    // yields 200; a coefficient of exactly 1, or 0, falls back to 15 percent.
    const Money one = Money::fromRaw(10000);
    // Percent as a Money value: (k - 1) x 100, exact for the stored digits of R_KOEF.
    const Money percent = rKoef > one ? (rKoef - one) * std::int64_t{100} : Money::fromRaw(150000);
    return monthIncome * percent / Money::fromRaw(1000000);
}

bool VichCopyNeedsConfirmation(Money yearIncome, int limitRoubles) {
    // The limit is widened to 64 bits before scaling, since a 32-bit product would overflow from
    // 214749 roubles up.
    return yearIncome >= Money::fromRaw(std::int64_t{limitRoubles} * 10000);
}

}  // namespace melta
