/*
 * Turns the frame, alignment and text of a report object into the codes and values of a workbook
 * cell. A frame passes through three steps: its style becomes a code, code and width become a line
 * style, and that line is packed into a word for the sides that have it. Alignment likewise goes
 * through the report's own code before the cell's bits are made from it. Text is read as a number
 * by one strict parser, tried with the given separator and then with the other. No state is kept
 * between calls.
 */
#include "viewer/BiffCellRules.h"

namespace melta::viewer::BiffCellRules {

namespace {

// The most significant digits a double keeps exactly.
constexpr int kMaxSignificantDigits = 15;

// Digits that name something rather than count it: a leading zero before further digits
// (INN, codes) or more significant digits than a double keeps (accounts, long numbers).
bool isIdentifier(const QString& integerDigits, QString fractionDigits) {
    // A single zero is an ordinary integer part, so "0,5" passes while "0012" and "01,5" do not.
    if (integerDigits.size() > 1 && integerDigits.startsWith(QLatin1Char('0'))) {
        return true;
    }
    // Zeros that end the fraction and zeros that lead the whole number carry no precision:
    // "0,00120" counts as two digits. Zeros at the end of an integer do count.
    while (fractionDigits.endsWith(QLatin1Char('0'))) {
        fractionDigits.chop(1);
    }
    QString digits = integerDigits + fractionDigits;
    while (digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    return digits.size() > kMaxSignificantDigits;
}

// What the system's text-to-number conversion accepts: blanks, a sign, digits with one
// decimal separator, an exponent, blanks; at least one digit before the exponent.
std::optional<double> convert(const QString& text, QChar separator) {
    int from = 0;
    int to = int(text.size());
    while (from < to && text[from] == QLatin1Char(' ')) {
        ++from;
    }
    while (to > from && text[to - 1] == QLatin1Char(' ')) {
        --to;
    }
    const QString s = text.mid(from, to - from);
    int i = 0;
    const int n = int(s.size());
    QString plain;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        plain += s[i++];
    }
    int digits = 0;
    bool seenSeparator = false;
    QString integerDigits;
    QString fractionDigits;
    for (; i < n; ++i) {
        // isDigit also accepts the digits of other scripts; the limit keeps to ASCII.
        if (s[i].isDigit() && s[i].unicode() < 128) {
            plain += s[i];
            (seenSeparator ? fractionDigits : integerDigits) += s[i];
            ++digits;
        } else if (s[i] == separator && !seenSeparator) {
            plain += QLatin1Char('.');
            seenSeparator = true;
        } else {
            break;
        }
    }
    // Checked before the exponent, whose digits therefore count neither as the required digit nor
    // towards the 15.
    if (digits == 0 || isIdentifier(integerDigits, fractionDigits)) {
        return std::nullopt;
    }
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
            plain += s[i++];
        }
        int expDigits = 0;
        for (; i < n && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            plain += s[i];
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    // Whatever stopped the scan early makes the whole text no number: a blank inside "12 345", a
    // second separator, a unit.
    if (i != n) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // An overflowing number such as "1e999" clears ok and stays text.
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

int FrameStyleCode(report::FrameStyle style) {
    switch (style) {
        case report::FrameStyle::Solid:
            return 0;
        case report::FrameStyle::Dash:
            return 1;
        case report::FrameStyle::Dot:
            return 2;
        case report::FrameStyle::DashDot:
            return 3;
        case report::FrameStyle::Double:
            return 5;
    }
    // BorderLine has no case for -1 and gives 0 for it, so an unknown style draws no line.
    return -1;
}

std::uint8_t BorderLine(int frameStyle, double frameWidth) {
    // The width at which a line turns heavy is 6 for solid and 5 for the dashed kinds: at 5.5 a
    // solid frame is still thin, a dashed one already medium.
    switch (frameStyle) {
        case 0:
            return frameWidth < 6 ? 1 : 5;  // thin, thick
        case 1:
            return frameWidth < 5 ? 3 : 8;  // dashed, medium dashed
        case 2:
            return 4;  // dotted
        case 3:
            return frameWidth < 5 ? 9 : 10;  // thin, medium dash-dot
        case 4:
            return frameWidth < 5 ? 11 : 12;  // thin, medium dash-dot-dot
        case 5:
            return 6;  // double
        default:
            return 0;
    }
}

std::uint16_t BorderWord(std::uint8_t frameSides, std::uint8_t line) {
    std::uint16_t word = 0;
    if (frameSides & report::kFrameLeft) {
        word |= line;
    }
    if (frameSides & report::kFrameRight) {
        word |= std::uint16_t(line << 4);
    }
    if (frameSides & report::kFrameTop) {
        word |= std::uint16_t(line << 8);
    }
    if (frameSides & report::kFrameBottom) {
        word |= std::uint16_t(line << 12);
    }
    return word;
}

int AlignmentCode(const report::ReportObject& object) {
    int code = int(object.hAlign) & 3;
    if (object.vAlign == report::VAlign::Center) {
        code |= 8;
    } else if (object.vAlign == report::VAlign::Bottom) {
        code |= 16;
    }
    return code;
}

TextFormat TextCellFormat(int alignment, bool wrap, bool saveTextCellFormat) {
    TextFormat format;
    format.wrap = wrap;
    if (!saveTextCellFormat) {
        return format;
    }
    static const std::uint16_t kHorizontal[4] = {1, 3, 2, 0};  // left, right, centre, general
    format.rotation = (alignment & 4) ? 90 : 0;
    // Doubling moves the vertical bits 3-4 to the cell's bits 4-5. Centre and middle, code 10,
    // give 16 + 2 = 0x12.
    format.alignment = std::uint16_t((alignment & 0x18) * 2 + kHorizontal[alignment & 3]);
    return format;
}

std::optional<double> NumberOf(const QString& text, QChar decimalSeparator) {
    // With a comma as separator, "1.5" fails here and is read after the swap. "1,234.5" fails both
    // times, since the swap leaves it two commas.
    if (const std::optional<double> value = convert(text, decimalSeparator)) {
        return value;
    }
    QString swapped = text;
    if (decimalSeparator == QLatin1Char(',')) {
        swapped.replace(QLatin1Char('.'), QLatin1Char(','));
    } else if (decimalSeparator == QLatin1Char('.')) {
        swapped.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        return std::nullopt;
    }
    return convert(swapped, decimalSeparator);
}

QString NumberText(double value) {
    // Fifteen digits hide binary rounding, so 0.1 + 0.2 gives "0.3"; from 1e15 on the result has
    // an exponent.
    return QString::number(value, 'g', 15);
}

}  // namespace melta::viewer::BiffCellRules
