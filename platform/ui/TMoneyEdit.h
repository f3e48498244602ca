#pragma once
// An amount edit whose text is always the value formatted with thousands separators and
// exactly Decimals digits after the decimal separator. Keys edit that formatted text: digits
// go into the integer part or overwrite the fraction, "," and "." jump to the fraction, "-"
// puts a sign in front, Backspace and Delete step over separators; the caret keeps its place
// counted from the right end. The value is read and set as Money, never through a double.

#include "platform/text/Money.h"

#include <QLineEdit>

namespace melta::ui {

class TMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget* parent = nullptr);

    int Decimals() const { return decimals_; }
    // Taken when 0 < v < MaxLength - 1; the text is formatted again.
    void setDecimals(int v);
    int MaxLength() const { return maxLength_; }
    // Taken when v < 20 and Decimals + 1 < v; lowered by one when the integer part would end
    // on the width of a separator.
    void setMaxLength(int v);
    QString DisplayFormat() const;

    Money TextAsFloat() const;
    void setTextAsFloat(Money value);

    // The separators of the formatted text ("." and "," unless set).
    void setSeparators(QChar decimal, QChar thousands);

    // The text without separators, the decimal separator put back before the last Decimals
    // characters; "0" when that is no number.
    QString Clean(const QString& text) const;
    // The text := Clean(text) formatted.
    void Reformat();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString format(const QString& number) const;
    int fromRight() const;
    void setTextKeeping(const QString& text, int r);
    void typeChar(QChar c);
    void backspace();
    void deleteRight();

    int decimals_ = 2;
    int maxLength_ = 16;
    QChar decimal_ = QLatin1Char('.');
    QChar thousands_ = QLatin1Char(',');
};

}  // namespace melta::ui
