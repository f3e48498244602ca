#pragma once
// The Qt font of a report font. Windows families of the forms map to metric-compatible ones:
// "Times New Roman" -> "Liberation Serif", "Arial" -> "Liberation Sans", "Courier New" ->
// "Liberation Mono". The size is set so that, on a painter that maps one report unit to
// deviceDpi/96 device pixels, the font has its point size on paper.

#include "platform/report/ReportObject.h"

#include <QFont>

namespace melta::report {

QString mappedFamily(const QString& family);
QFont toQFont(const ReportFont& font, double deviceDpi = 96);

}  // namespace melta::report
