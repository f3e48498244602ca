#pragma once
// What the amount record dialogs decide, apart from their widgets: which deduction controls
// the income row dialog shows, the deduction it offers for a kind of income with a year
// limit, how an income row is saved, and the split of one amount into two by a percent.
// The dialogs show these results and write the rows; nothing here touches a widget, and
// only OfferedDeduction reads rows (through the source, rebuilding the income lists).

#include "core/NdflSource.h"
#include "platform/text/Money.h"

#include <QString>

namespace melta {

// The trimmed codes of a comma-separated SKIDS list: the first one, or empty.
QString FirstSkidCode(const QString& skids);
// True when the trimmed code occurs in SKIDS (as the filter of the deduction book does).
bool SkidAllowed(const QString& kodSkid, const QString& skids);

// Which deduction controls the income row dialog shows.
struct RecDoxVisibility {
    bool kindHasDeductions = false;
    bool vichButton = false;  // "Вычет"
    bool deductionControls = false;
};
RecDoxVisibility VisibRecDox(const QString& kod, const QString& skids, Money sumSkid,
                             bool vichPressed);

// The deduction offered for an income row of `kod` with `summa` in `month`, given the year
// limit of its first deduction code (0: none): within the limit the income of the kind so
// far plus this row less the deductions so far; beyond it, what is left of the limit. With
// no limit, the whole amount. `storedSumma` and `storedSkid` are the edited row's values as
// posted (0 for a new row); they are not counted twice. Builds the income lists of months
// 1..month and leaves ListDoxMes empty.
Money OfferedDeduction(NdflSource& source, const QString& kod, Money summa, Money maxSum, int month,
                       Money storedSumma = {}, Money storedSkid = {});

// How "Записать" leaves an income row.
struct RecDoxSave {
    bool invalid = false;  // no amount, or a code shorter than 4 characters
    QString kodSkid;
    Money sumSkid;
};
RecDoxSave RecDoxSaveRule(Money summa, const QString& kod, const QString& kodSkid, Money sumSkid,
                          const QString& skids);

// One amount split by the first part's percent (0.001 to 100, three decimals).
struct DivSplit {
    Money first;
    Money second;
};
DivSplit SplitAmount(Money summa, double percent);
// [Main] iProcDivDox of a percent: the percent times 100, rounded.
int ProcDivSetting(double percent);
// The percent the split dialog starts with.
double PercentOfProcDiv(int setting);

}  // namespace melta
