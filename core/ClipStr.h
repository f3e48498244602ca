#pragma once
// Padding routines that build the fixed-width index keys of the tables and the lines of text
// files. Widths count characters; a text longer than its width is cut to its first width
// characters (the left part stays, also for PadL). A width or count of 0 or less gives the
// empty text.

#include <QChar>
#include <QString>

namespace melta {

QString PadR(const QString& text, int width, QChar fill = QLatin1Char(' '));
QString PadL(const QString& text, int width, QChar fill = QLatin1Char(' '));
QString Replicate(QChar c, int count);
QString Space(int count);
// True when the text holds nothing but blanks (and control characters).
bool Empty(const QString& text);

}  // namespace melta
