#pragma once
// What the monthly amounts window decides apart from its widgets: which controls show for
// the four mode flags and the shown month, the caption of the work-place label, the figures
// of the tax panels after a typed month tax (DoubleNalog), the withheld tax that a
// computed one turns into, and the amount of the regional-coefficient row. Nothing here
// reads a table or touches a widget; the window shows the results and writes the rows.

#include "core/LibRecords.h"
#include "core/NdflSource.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace melta {

// The flags the opener hands the window.
struct MesFlags {
    bool sovpNdfl = false;  // card SOVP_NDFL: withheld tax equals computed tax
    bool autoNdfl = true;   // [Main] bAutoNDFL
    bool autoEsn = false;   // [Main] bAutoESN
    bool autoVich = false;  // card AUTOVICH
};

// What the window shows on the tab of `month` (0 is "Пред.").
struct MesVisibility {
    bool monthTab = false;
    bool incomeGrid = false, yearPanel = false, vichTotals = false, monthHeadings = false;
    bool esnPanel = false, yderGrid = false, payPanel = false;
    bool vichGrid = false, vichStringGrid = false;
    bool dublYdButton = false;
    bool computedEdits = false, computedPanels = false;
    bool withheldEdits = false, withheldEditsEnabled = false, withheldPanels = false;
    bool esnEdits = false, esnPanels = false;
    bool menuDox = false, menuVich = false, menuNalog = false, menuEsn = false;
};
MesVisibility MesVisibilityFor(const MesFlags& flags, int month);

// LabelLMain: its text and whether it is red. `firstMonth` is MesDataIn of the card,
// `lastMonth` MesDataOut.
struct LabelLMainText {
    QString text;
    bool red = false;
};
LabelLMainText LabelLMainFor(int month, int firstMonth, int lastMonth, const QDate& dataOut,
                             bool lMain);

// The three kinds of tax: on income, on dividends, on benefit.
using TaxTriple = std::array<Money, 3>;

// The typed month taxes of the MES row (DOX/NAD/PRI_MES_IS and _YD).
struct TypedTaxes {
    TaxTriple computed;
    TaxTriple withheld;
};
TypedTaxes TypedTaxesOf(const MesRow& row);

// The tax panels after DoubleNalog.
struct TaxPanels {
    TaxTriple yearComputed;
    TaxTriple yearWithheld;
    std::optional<TaxTriple> monthWithheld;  // set only with SOVP_NDFL
    Money ndflWithheld;                      // "НДФЛ удер."
    Money inHand;                            // "На руки"
};
TaxPanels DoubleNalog(const MesFlags& flags, const TRecOneMesNDFL& record, const TypedTaxes& typed,
                      Money accruals, Money withholdings);

// The withheld taxes the MES row should hold when withheld follows computed: the computed
// ones of the record with bAutoNDFL, else the row's own typed ones.
TaxTriple WithheldFromComputed(bool autoNdfl, const TRecOneMesNDFL& record,
                               const TypedTaxes& typed);

// The regional-coefficient row: (R_KOEF - 1) x 100 percent of the month's income when
// R_KOEF is above 1, else 15 percent; exact to the Money unit.
Money RegionalAmount(Money monthIncome, Money rKoef);

// "Сумма дохода превышает допустимую": the deductions copied from the previous month need a
// confirmation when the year's taxable income is not below the limit (roubles).
bool VichCopyNeedsConfirmation(Money yearIncome, int limitRoubles);

}  // namespace melta
