/*
 * Turns months, names and library sums into the texts and amounts that the reports print; the
 * functions work from their arguments alone. The MonthRange from PersonMonthRange is what
 * CalcSrZplFigures divides by.
 */
#include "statements/StatementFigures.h"

#include <algorithm>

namespace melta {
namespace {

QString firstLetter(const QString& text) {
    return text.trimmed().left(1);
}

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

MonthRange PersonMonthRange(int startMes, int lastMes, int mesDataIn, int mesLastDox) {
    // Conditions 1 to 12, work from month 3 and last income in month 9 give 3..9; work from month
    // 10 would give 10..9, an empty range.
    return {std::max(startMes, mesDataIn), std::min(lastMes, mesLastDox)};
}

QString SurnameInitials(const QString& surname, const QString& name, const QString& patron) {
    return surname.trimmed() + QLatin1Char(' ') + firstLetter(name) + QStringLiteral(". ") +
           firstLetter(patron) + QLatin1Char('.');
}

QString DateStartText(int month, const QString& year) {
    return QStringLiteral("01.") + twoDigits(month) + QLatin1Char('.') + year;
}

QString DateFinText(int month, const QString& year) {
    if (month < 1 || month > 12) {
        month = 12;
    }
    const int days = QDate(year.toInt(), month, 1).daysInMonth();
    return twoDigits(days) + QLatin1Char('.') + twoDigits(month) + QLatin1Char('.') + year;
}

QDate DateOfDayNumber(int day) {
    return QDate(1899, 12, 30).addDays(day);
}

VedomFigures CalcVedomFigures(const TRecOneMesNDFL& r, Money withholdings) {
    VedomFigures f;
    f.nach = r.Doxod + r.Divid + r.Vigod + r.DoxNeOpn;
    f.ndfl = r.DoxYd + r.NadYd + r.PriYd;
    f.yder = withholdings;
    // Accrued 100, tax 13 and withheld 90 leave -3, which is shown as 0.
    const Money rest = f.nach - f.ndfl - f.yder;
    f.inHand = rest > Money() ? rest : Money();
    return f;
}

SrZplFigures CalcSrZplFigures(const TRecOneMesNDFL& r, const MonthRange& range) {
    SrZplFigures f;
    f.itogo = r.Doxod + r.Divid + r.Vigod;
    f.itogoClear = f.itogo - (r.DoxYd + r.NadYd + r.PriYd);
    // months() is 0 for an empty range, so the division is skipped and both averages stay 0.
    if (!range.isEmpty()) {
        const long double months = range.months();
        f.srZpl = f.itogo / months;
        f.srZplClear = f.itogoClear / months;
    }
    return f;
}

}  // namespace melta
