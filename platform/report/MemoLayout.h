#pragma once
// Where a memo's text goes inside its rectangle, shared by the preparation (to stretch a memo)
// and every renderer, so that what is measured is what is drawn.

#include "platform/report/ReportObject.h"

#include <QRectF>

namespace melta::report {

inline constexpr double kMemoPadding = 2;  // report units between the frame and the text

// The Qt alignment and wrapping flags of a memo.
int memoTextFlags(const ReportObject& memo);
// The rectangle the text is drawn into.
QRectF memoTextRect(const ReportObject& memo);
// The height (report units) the memo needs to show all its text at its width.
double memoNeededHeight(const ReportObject& memo);

}  // namespace melta::report
