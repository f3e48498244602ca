#pragma once
// The row writes of the monthly window (TFormMes), apart from it. Each takes the cursor it
// writes through and the values; the window chooses the values, shows the rows and restores
// its cursors' scopes afterwards. The engine's errors (XbaseError) pass to the caller.
//
// | write              | table       | what is written                                       |
// |--------------------|-------------|-------------------------------------------------------|
// | AppendDoxRow       | DOXOD.DBF   | a new income (YES_DOX) or deduction row of the month  |
// | SplitDoxRow        | DOXOD.DBF   | the current row's SUMMA lowered, the rest a new row   |
// |                    |             | of the same KOD under "ВМЕН"                          |
// | WriteWithheldTaxes | MES.DBF     | DOX/NAD/PRI_MES_YD, each only where it differs        |
// | WriteMonthTaxes    | MES.DBF     | DOX/NAD/PRI_MES_IS                                    |
// | WriteEsnTaxes      | MES_ESN.DBF | the six taxes of the month                            |
// | AppendYderRow      | YDER.DBF    | a new withholding row of the month                    |

#include "core/MesESN.h"
#include "core/NdflCalc.h"
#include "core/forms/AmountRules.h"
#include "core/forms/MesRules.h"
#include "platform/text/Money.h"

#include <QString>

#include <cstdint>

namespace melta {

namespace xbase {
class Table;
}

// The month taxes of MES.DBF: computed (DOX/NAD/PRI_MES_IS), then withheld (_YD).
extern const char* const kMesTaxFields[6];
// The six taxes of MES_ESN.DBF, in the order of EsnMonthTaxes.
extern const char* const kMesEsnFields[6];

// Appends a row of month to dox (its scope cleared first); returns its record number.
std::uint32_t AppendDoxRow(xbase::Table& dox, int month, const QString& kod,
                           const QString& kodEsnSk, Money summa, bool yesDox);

// Lowers the SUMMA of the row `row` stands on to split.first and appends through dox the
// rest, split.second, as a "ВМЕН" income row of the same KOD; returns the new record number.
std::uint32_t SplitDoxRow(xbase::Table& row, xbase::Table& dox, int month, const DivSplit& split);

// Writes want into the withheld taxes of the MES row mes stands on, each field only where
// typed (what the row holds now) differs from it.
void WriteWithheldTaxes(xbase::Table& mes, const TaxTriple& typed, const TaxTriple& want);

// Writes the three computed taxes of the MES row mes stands on.
void WriteMonthTaxes(xbase::Table& mes, const NalogTriple& taxes);

// Writes the six ESN taxes of the MES_ESN row mesEsn stands on.
void WriteEsnTaxes(xbase::Table& mesEsn, const EsnMonthTaxes& taxes);

// Appends a withholding row of month to yder in its natural order (its scope cleared first,
// its order kept); returns its record number.
std::uint32_t AppendYderRow(xbase::Table& yder, int month);

}  // namespace melta
