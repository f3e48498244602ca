#pragma once
// The window helpers of the general library: binding every data-aware edit of a window to one
// data source, and fitting a grid's columns to its width (platform/ui GridHelpers).

#include "platform/ui/GridHelpers.h"

class QWidget;

namespace melta {

class DataSource;

namespace ui {
class TableBinding;
}

// Binds every data-aware text, date, money / number (calculator) edit and lookup combo of the
// window to the binding; check boxes keep theirs. Returns how many were bound.
int SetFormDataSource(QWidget* window, ui::TableBinding* binding);
// The same for a data source of a data module: the window gets a binding over its table
// (auto edit as the source says), which lives as long as the window.
ui::TableBinding* SetFormDataSource(QWidget* window, DataSource& source);

using ui::FitGridColumns;
using ui::GridKeyAtEof;

}  // namespace melta
