#pragma once
// The "Помощь" button of a dialog: a push button that opens one help context through
// HelpService when clicked. Where the button stands is the caller's.

class QPushButton;
class QWidget;

namespace melta::ui {

QPushButton* helpButton(int context, QWidget* parent = nullptr);

}  // namespace melta::ui
