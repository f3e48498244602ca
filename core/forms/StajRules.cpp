/*
 * Proposes the dates of a new period and checks entered ones, without keeping any state.
 */
#include "core/forms/StajRules.h"

namespace melta {

StajBegin NextStajBegin(bool hasLast, const QDate& lastEnd, int year) {
    StajBegin b;
    b.begin = hasLast && lastEnd.isValid() ? lastEnd.addDays(1) : QDate(year, 1, 1);
    b.end = QDate(year, 12, 31);
    // For 2023, a last end of 30 June gives 1 July, while 31 December gives 1 January 2024, past
    // b.end, so yearOver is set.
    b.yearOver = b.begin > b.end;
    return b;
}

QString StajDateError(const QDate& begin, const QDate& end, const QDate& earliestBegin,
                      const QDate& latestEnd) {
    if (!earliestBegin.isValid()) {
        return {};
    }
    if (!begin.isValid() || begin < earliestBegin) {
        return QStringLiteral("Ошибка в дате начала.");
    }
    if ((latestEnd.isValid() && end > latestEnd) || !end.isValid() || end < begin) {
        return QStringLiteral("Ошибка в дате окончания.");
    }
    return {};
}

}  // namespace melta
