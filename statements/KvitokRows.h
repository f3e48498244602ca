#pragma once
// The rows and figures of a payslip. A payslip lists the month's accruals on the left and its
// withholdings on the right, one code per half-row, accruals and withholdings each in code
// order (codes of up to 8 digits sort as numbers); there is always one empty row more than
// the longer side needs, so a person with no items gets one empty row.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QList>
#include <QString>

#include <vector>

namespace melta {

struct TKvitRow {
    QString kodNach;   // up to 8 characters
    QString nameNach;  // up to 30
    Money sumNach;
    QString kodYder;
    QString nameYder;
    Money sumYder;
};

// Accruals (kind 0) first; within a kind, the codes padded on the left with blanks to 8
// characters compared as texts. Negative, 0 or positive.
int CompareSumNY(const TSumNYItem& a, const TSumNYItem& b);

// The rows of one payslip from the library's per-code list, which is sorted in place.
QList<TKvitRow> BuildKvitokRows(std::vector<TSumNYItem>& items);

// The six row texts the template prints (KodNach, NameNach, SumNach, KodYder, NameYder,
// SumYder); a zero sum is the empty text, others two decimals with ".". Past the last row all
// six are empty.
struct KvitRowTexts {
    QString kodNach, nameNach, sumNach, kodYder, nameYder, sumYder;
};
KvitRowTexts FillKvitokRow(const QList<TKvitRow>& rows, int index);

// The head and footer of a payslip for the month: ndflYear is the NDFL record of January to
// the month, esnYear the ESN record of January to the month, accruals and withholdings the
// totals of the month alone.
struct KvitokFigures {
    QString mesc;  // "январь 2004"
    Money nachisl, doxod_m, ndfl_m, yder, vedomost, vichet, ndfl_g, doxod, skid, obldox;
    Money pensiya, pfrstr, pfrnak, socnalog;
};
KvitokFigures CalcKvitokFigures(int month, const QString& year, const TRecOneMesNDFL& ndflYear,
                                const TRecOneMesESN& esnYear, Money accruals, Money withholdings);

}  // namespace melta
