#pragma once
// The window helpers of the general library: binding every data-aware edit of a window to one
// data source, and fitting a grid's columns to its width (platform/ui GridHelpers).

#include "platform/ui/GridHelpers.h"

class QWidget;

namespace melta {

namespace ui {
class TableBinding;
}

// Binds every data-aware text, date, money / number (calculator) edit and lookup combo of the
// window to the binding; check boxes keep theirs. Returns how many were bound.
int SetFormDataSource(QWidget* window, ui::TableBinding* binding);

using ui::FitGridColumns;

}  // namespace melta
