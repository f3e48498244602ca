/*
 * Converts a BGR value to QColor: 0x00FFFF gives red 255, green 255, blue 0.
 */
#include "platform/report/ReportObject.h"

namespace melta::report {

QColor colorFromBgr(Bgr value) {
    if (value == kNoColor || (value & 0xFF000000u) != 0) {
        return QColor();
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace melta::report
