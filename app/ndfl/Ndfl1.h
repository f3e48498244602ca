#pragma once
// The 1-NDFL tax card of the current person card (frRep1NDFL, "1-НДФЛ Налоговая карточка"):
// four pages whose cells are report variables or memo objects filled by name. Months run
// from the first month of work (at least 1) to the last month with an income; a month row
// is thirteen cells, the months and a total that is either their sum or the December value.
// A zero cell holds one blank. Pages 3 and 4 list the incomes of groups "3" and "4" by code.

#include "app/ndfl/FormValues.h"
#include "core/LibRecords.h"

#include <QStringList>

#include <array>
#include <vector>

namespace melta {

class FormReport;
class NdflSource;
class TSpisDModule;

namespace report {
class UserDataSet;
}

// One row of a page list: the code and thirteen month cells.
using Ndfl1ListRow = QStringList;

struct Ndfl1Values {
    FormValues form;
    std::vector<Ndfl1ListRow> list3;  // page 3: incomes of group "3"
    std::vector<Ndfl1ListRow> list4;  // page 4: incomes of group "4"
    int listPage = 3;                 // the page whose list the band walks while preparing
};

// Section 6: seven columns (computed, withheld, passed for collection, returned, offset,
// debt of the taxpayer, debt of the agent) by four rate rows (6, 13, 30, 35 %) and the total
// row, in whole roubles. cells[c][r] is column c + 1, row r + 1.
struct Ndfl1Grid {
    std::array<std::array<Money, 5>, 7> cells{};
};
Ndfl1Grid Ndfl1Razdel6Grid(const std::array<Money, 4>& computed,
                           const std::array<Money, 4>& withheld, const std::array<Money, 4>& carry,
                           bool vziskGni);

// Every value of the card for the source's current person; vziskGni is the card's VZISK_GNI.
Ndfl1Values Ndfl1Vars(NdflSource& source, const QString& year, bool vziskGni);

// The rows of a page list for the lines of a group (residents only); an empty list gives one
// row with "." and blank months.
std::vector<Ndfl1ListRow> Ndfl1PageList(const std::vector<TRecDoxKod>& lines, const QString& group,
                                        bool rezident);

// Loads the template, fills it for the module's current card and binds the list band to
// `list`, which walks list3 on page 3 and list4 on page 4; values and list must outlive the
// preparation.
bool PrepareNdfl1(TSpisDModule& module, FormReport& form, report::UserDataSet& list,
                  Ndfl1Values* values, QString* error);

// The card of the current person, shown in the own preview.
void Ndfl1Bild(TSpisDModule& module);

}  // namespace melta
