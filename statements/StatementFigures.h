#pragma once
// The figures of the pay statements, cash orders and the average-earnings certificate,
// computed from the library's records and the settings, apart from any template, so that
// they are tested without a screen. The report procedures set them as report variables.
//
// A person's month range is the months of the conditions narrowed to the months the person
// worked and was paid in: from the larger of iStartMes and the first month of work, to the
// smaller of iLastMes and the last month with income. It may be empty (first after last).

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

namespace melta {

struct MonthRange {
    int first = 1;
    int last = 12;
    bool isEmpty() const { return first > last; }
    int months() const { return isEmpty() ? 0 : last - first + 1; }
};

MonthRange PersonMonthRange(int startMes, int lastMes, int mesDataIn, int mesLastDox);

// "Иванов И. П.": the surname, a blank, the first letter of the name and ".", a blank, the
// first letter of the patronymic and "." (FamIO, FioDir, FioBux). Empty parts give their
// full stops alone: "Иванов . .".
QString SurnameInitials(const QString& surname, const QString& name, const QString& patron);

// "01.03.2004": the first day of the month in the year, as text.
QString DateStartText(int month, const QString& year);
// "29.02.2004": the last day of the month in the year, as text. A month outside 1..12 is
// taken as 12.
QString DateFinText(int month, const QString& year);
// The date of a day number counted from 30.12.1899 (day 1 is 31.12.1899).
QDate DateOfDayNumber(int day);

// What one row of a statement or one cash order shows.
struct VedomFigures {
    Money nach;    // accrued: income, dividends, material benefit, untaxed income
    Money ndfl;    // income tax withheld on the first three
    Money yder;    // the other withholdings
    Money inHand;  // to be paid, never below 0
};

// From the NDFL record of the range and the withholding total of the range.
VedomFigures CalcVedomFigures(const TRecOneMesNDFL& ndfl, Money withholdings);

// The average-earnings certificate of one person.
struct SrZplFigures {
    Money itogo;       // income, dividends and material benefit of the range
    Money itogoClear;  // less the tax withheld on them
    Money srZpl;       // itogo per month of the range, 0 for an empty range
    Money srZplClear;  // itogoClear per month
};

SrZplFigures CalcSrZplFigures(const TRecOneMesNDFL& ndfl, const MonthRange& range);

}  // namespace melta
