#pragma once
// Conversions of report texts into the values of indicator lines. A text that does not
// convert is reported through the sink with the system's message and counts as 0; the caller
// goes on. Numbers use "." as the decimal separator whatever the locale.
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <functional>

namespace melta {

using TaxMessageSink = std::function<void(const QString&)>;

// Blanks and control characters around the text are removed; "-" and the empty text give 0
// without a message; otherwise a decimal 32-bit integer with an optional sign.
std::int32_t StrToIntChecked(const QString& text, const TaxMessageSink& sink);
// Trimmed as above; "-" gives 0; a decimal number with "." rounded to four decimals. The empty
// text is not a number (message, 0).
Money StrToNumChecked(const QString& text, const TaxMessageSink& sink);
QString CommaToPoint(const QString& text);

// Text of an indicator value of each kind; an empty source counts as "0".
QString IntegerValue(const QString& text, const TaxMessageSink& sink);
QString IntegerAfterCommaValue(const QString& text, const TaxMessageSink& sink);
QString MoneyValue(const QString& text, int decimals, const TaxMessageSink& sink);
// "dd.mm.yyyy"; an invalid date gives "00.00.0000".
QString DateValue(const QDate& date);

}  // namespace melta
