#pragma once
// The rules of the experience periods of the PFR year summary, apart from its windows: where
// a new period of the year begins, and the check of a period's dates against the bounds the
// editor is given.

#include <QDate>
#include <QString>

namespace melta {

// A new period: the day after the last period's end (1 January when there is no period or
// its end is empty) to 31 December. yearOver: the year is already covered.
struct StajBegin {
    QDate begin;
    QDate end;
    bool yearOver = false;
};
StajBegin NextStajBegin(bool hasLast, const QDate& lastEnd, int year);

// The message of a period whose dates break the bounds (a null bound is none), or empty.
// Without an earliest start nothing is checked; an end that precedes the start is an error
// even within the bounds.
QString StajDateError(const QDate& begin, const QDate& end, const QDate& earliestBegin,
                      const QDate& latestEnd);

}  // namespace melta
