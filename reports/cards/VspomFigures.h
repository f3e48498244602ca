#pragma once
// The figures of the ESN per-person statement ("Вспомогательный отчет по ЕСН"): the row
// variables of one person from the library's record, the running totals, the totals row and
// the summary block, the empty row set, and the regression marker of the sorted variant.
// Pure functions of the records; the run (ReportVspom) asks the library for them.
//
// Amounts become text by Money::toString (two decimals, "."; its header states the half
// rule); a row amount of exactly "0.00" is stored as the empty text, the totals never blank.

#include "core/LibRecords.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace melta {

using VspomSink = std::function<void(const QString& name, const QString& value)>;

// The person fields of a row, as SPIS.DBF holds them.
struct VspomPerson {
    QString tabN, surname, name, patron;
    QDate datBorn, dataIn, dataOut;
    bool man = true;
    bool noEsn = false;  // NO_ESN: excluded from the ESN reporting
};

// The text "И с к л ю ч е н (а)   и з    о т ч е т а    п о    Е С Н" of an excluded row.
QString VspomExcludedText();

// The percentage of num in base with one decimal and " %"; empty when num is zero, "0.0 %"
// when base is zero.
QString VspomRateText(Money num, Money base);

// The record of the row: R (RecESN_andVmen for f..l) with the bases 14, 16, 17, 15 and the
// reductions 48, 46 replaced by their year-to-date value at l less the one at f - 1.
TRecOneMesESN VspomRowRecord(const TRecOneMesESN& r, const TRecOneMesESN& toLast,
                             const TRecOneMesESN& beforeFirst);

// The average headcount share of months f..l from the shares 68..79 of R; 0 when l is 0 or
// the period is empty.
double VspomShare(const TRecOneMesESN& r, int first, int last);

class VspomFigures {
public:
    // The person variables TabN .. DateOut of the row.
    static void setPerson(const VspomSink& sink, const VspomPerson& p);
    // A person who takes part: the row variables, added to the running totals.
    void addRow(const VspomSink& sink, const VspomPerson& p, const TRecOneMesESN& r, double share);
    // A person excluded from the ESN reporting: "Искл", nothing added.
    static void excludedRow(const VspomSink& sink, const VspomPerson& p);
    // No person passes the filter.
    static void emptyRowSet(const VspomSink& sink);
    // The totals row and the summary block, with the number of persons.
    void totals(const VspomSink& sink, int persons) const;

private:
    Money all_, base_, noMin_, noNalog_, dogovor_, lgoty_, oblBj_, oblPf_, oblFss_, oblOms_, avBj_,
        avPfStr_, avPfNak_, sumPf_, avFss_, avFoms_, avToms_;
    double chislen_ = 0;
    Money totVmen_, totVmenPf_, totNacBj_;
};

// The persons left out by the regression rule for n selected persons and the marker printed
// on the row of the last of them ("30%" or "10%", the count and "чел." on three lines).
struct VspomMarker {
    int count = 0;
    QString label;
};
VspomMarker VspomExclusion(int persons);

// One entry of the sorted statement.
struct TVspomItem {
    std::int32_t RecNo = 0;
    Money Base;
};
// 5 when b's base is larger, -5 when smaller, 0 when equal.
std::int32_t CompareVspomBase(const TVspomItem& a, const TVspomItem& b);
// Largest base first; equal bases keep their order.
void SortVspomList(QList<TVspomItem>& list);

}  // namespace melta
