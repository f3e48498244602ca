/*
 * Pads and cuts text to exact widths; both pads share Replicate for the fill, and its guard turns
 * a count of 0 or less into empty text.
 */
#include "core/ClipStr.h"

namespace melta {

QString Replicate(QChar c, int count) {
    return count > 0 ? QString(count, c) : QString();
}

QString Space(int count) {
    return Replicate(QLatin1Char(' '), count);
}

QString PadR(const QString& text, int width, QChar fill) {
    if (width <= 0) {
        return QString();
    }
    if (text.size() >= width) {
        return text.left(width);
    }
    return text + Replicate(fill, width - static_cast<int>(text.size()));
}

QString PadL(const QString& text, int width, QChar fill) {
    if (width <= 0) {
        return QString();
    }
    if (text.size() >= width) {
        // Cuts from the right as PadR does: with width 3 and fill '0', "7" gives "007" but "1234"
        // gives "123".
        return text.left(width);
    }
    return Replicate(fill, width - static_cast<int>(text.size())) + text;
}

bool Empty(const QString& text) {
    // An empty text skips the loop and counts as empty.
    for (const QChar c : text) {
        if (c.unicode() > u' ') {  // blanks and control characters, as Trim removes them
            return false;
        }
    }
    return true;
}

}  // namespace melta
