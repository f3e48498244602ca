/*
 * Fits text to an exact width, padding on the left or cutting on the right.
 */
#include "viewer/ViewStr.h"

namespace melta::viewer {

QString Replicate(QChar fill, int count) {
    return count > 0 ? QString(count, fill) : QString();
}

QString PadL(const QString& text, int width, QChar fill) {
    if (width <= 0) {
        return QString();
    }
    if (text.size() >= width) {
        return text.left(width);
    }
    // PadL("A1", 5) puts three fill characters before the text.
    return Replicate(fill, width - int(text.size())) + text;
}

}  // namespace melta::viewer
