#pragma once
// Turning a value into printed text. Independent of the user's locale.
//
// Number formats: a pattern of '0' (a digit always shown), '#' (a digit shown when needed),
// ',' (group thousands) and '.' (the decimal point), with any literal prefix and suffix:
// "0.00", "#,##0.00", "0.0 %". After a '|' the pattern may name its decimal separator and then
// its thousands separator: "#,##0.00|, " prints 1234.5 as "1 234,50". Without one, "." and a
// blank. Date formats use d, dd, m, mm, mmm, mmmm, yy, yyyy ("dd.mm.yyyy"), with Russian month
// names; a number under a date format is a day number counted from 30.12.1899 (day 1 is
// 31.12.1899), as the original's date values were. Without a format a number prints in its shortest
// exact form with "." ("12.5", "3"), a date as "dd.mm.yyyy", a Boolean as "True"/"False"; an
// invalid value prints as "".

#include <QDate>
#include <QString>
#include <QVariant>

namespace melta::report {

QString formatValue(const QVariant& value, const QString& format);
QString formatNumber(double value, const QString& pattern);
QString formatDate(const QDate& date, const QString& pattern);
// A value used as a number: numbers as they are, texts parsed ("12.5", "12,5", blanks around;
// the empty text is 0); *ok false when a text is not a number.
double toNumber(const QVariant& value, bool* ok = nullptr);
bool isNumber(const QVariant& value);

}  // namespace melta::report
