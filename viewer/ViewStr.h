#pragma once
// The viewer's own padding routines, used to build the keys of the value tables. Widths count
// characters; a text longer than the width is cut to its first width characters; a width or
// count of 0 or less gives the empty text.

#include <QChar>
#include <QString>

namespace melta::viewer {

QString Replicate(QChar fill, int count);
QString PadL(const QString& text, int width, QChar fill = QLatin1Char(' '));

}  // namespace melta::viewer
