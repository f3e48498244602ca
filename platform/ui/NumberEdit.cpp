/*
 * Limits typing to digits, with a sign and a fraction where allowed, and converts the text to and
 * from double. Each change of the decimals or the sign rule builds a new validator; the text
 * already in the field is left as it is.
 */
#include "platform/ui/NumberEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace melta::ui {

NumberEdit::NumberEdit(QWidget* parent, int decimals) : QLineEdit(parent), decimals_(decimals) {
    setAlignment(Qt::AlignRight);
    updateValidator();
}

void NumberEdit::setDecimals(int decimals) {
    decimals_ = decimals < 0 ? 0 : decimals;
    updateValidator();
}

void NumberEdit::setAllowNegative(bool allow) {
    negative_ = allow;
    updateValidator();
}

void NumberEdit::updateValidator() {
    QString pattern = negative_ ? QStringLiteral("-?\\d{0,15}") : QStringLiteral("\\d{0,15}");
    // With two decimals and no sign the pattern becomes \d{0,15}(\.\d{0,2})?; with none the point
    // itself is refused.
    if (decimals_ > 0)
        pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals_);
    // setValidator() does not delete the old validator, which would otherwise stay as a child
    // until the field dies.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double NumberEdit::value() const {
    bool ok = false;
    const double v = text().trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

int NumberEdit::intValue() const {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value()));
}

void NumberEdit::setValue(double number) {
    setText(QString::number(number, 'f', decimals_));
}

}  // namespace melta::ui
