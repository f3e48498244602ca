/*
 * Evaluates keys one at a time, strictly left to right. The display text is the current operand,
 * the accumulator holds the result so far, and the pending operator waits for its right-hand
 * operand. The fresh flag tells whether a digit replaces the display or extends it. An operator or
 * "=" folds the display into the accumulator through applyPending(); after an error press()
 * accepts only C.
 */
#include "platform/ui/CalculatorEngine.h"

#include <cmath>

namespace melta::ui {
namespace {

QString format(double v) {
    if (std::fabs(v) < 1e-12)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 10);
    // The decimal point stops this loop, so 100 goes from "100.0000000000" to "100." and then
    // "100", never to "1".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

const QChar kBackspace(0x2190);  // "←"
const QChar kSign(0x00B1);       // "±"

}  // namespace

double CalculatorEngine::value() const {
    // After an error the display holds a message, not a number.
    return error_ ? 0.0 : display_.toDouble();
}

void CalculatorEngine::setValue(double value) {
    display_ = format(value);
    accumulator_ = 0;
    pending_ = QChar();
    // The number stays on show as an operand, but the next digit replaces it.
    fresh_ = true;
    error_ = false;
}

void CalculatorEngine::pressText(const QString& keys) {
    for (QChar c : keys)
        press(c);
}

void CalculatorEngine::digit(QChar c) {
    if (fresh_) {
        display_ = c == QLatin1Char('.') ? QStringLiteral("0.") : QString(c);
        fresh_ = false;
        return;
    }
    if (c == QLatin1Char('.') && display_.contains(QLatin1Char('.')))
        return;
    // A lone 0 is replaced, so 0 then 7 reads "7"; a point is appended instead and gives "0.".
    if (display_ == QStringLiteral("0") && c != QLatin1Char('.'))
        display_ = c;
    else if (display_.size() < 20)
        display_ += c;
}

void CalculatorEngine::applyPending() {
    const double x = display_.toDouble();
    switch (pending_.unicode()) {
        case '+':
            accumulator_ += x;
            break;
        case '-':
            accumulator_ -= x;
            break;
        case '*':
            accumulator_ *= x;
            break;
        case '/':
            // Checked before dividing; the early return keeps format() from overwriting the
            // message.
            if (x == 0.0) {
                error_ = true;
                display_ = QStringLiteral("Ошибка");
                return;
            }
            accumulator_ /= x;
            break;
        default:
            // With no operator waiting, the display starts a new chain.
            accumulator_ = x;
    }
    display_ = format(accumulator_);
}

void CalculatorEngine::press(QChar key) {
    if (key == QLatin1Char('C') || key == QLatin1Char('c')) {
        setValue(0);
        return;
    }
    if (error_)
        return;
    if (key.isDigit() || key == QLatin1Char('.') || key == QLatin1Char(',')) {
        digit(key == QLatin1Char(',') ? QLatin1Char('.') : key);
    } else if (QStringLiteral("+-*/").contains(key)) {
        // Right after an operator no new operand exists, so a second operator only replaces the
        // first: 5 + * 3 = gives 15.
        if (!fresh_ || pending_.isNull())
            applyPending();
        pending_ = key;
        fresh_ = true;
    } else if (key == QLatin1Char('=') || key == QLatin1Char('\r')) {
        applyPending();
        // With no operator left, the result can serve as the first operand of the next one.
        pending_ = QChar();
        fresh_ = true;
    } else if (key == QLatin1Char('%')) {
        const double x = display_.toDouble();
        // After an operator the percentage is taken of the accumulator: in 200 + 10 % the 10
        // becomes 20, and "=" gives 220.
        display_ = format(pending_.isNull() ? x / 100.0 : accumulator_ * x / 100.0);
    } else if (key == kSign) {
        display_ = format(-display_.toDouble());
    } else if (key == kBackspace || key == QLatin1Char('\b')) {
        // A result is not edited digit by digit; backspace turns it into 0.
        if (!fresh_ && display_.size() > 1)
            display_.chop(1);
        else
            display_ = QStringLiteral("0");
    }
}

}  // namespace melta::ui
