#pragma once
// Enter moves to the next field, as in every form of the main program: installed on a window,
// Enter or Return in a field other than a button or a multi-line text moves the focus on
// instead of pressing the default button.

class QWidget;

namespace melta::ui {

// The filter lives as long as the window and applies to all its children.
void installEnterNavigation(QWidget* window);

}  // namespace melta::ui
