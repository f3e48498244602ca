/*
 * Builds a button whose click handler carries its own copy of the context number; without a
 * parent, the caller owns the button.
 */
#include "platform/ui/HelpButton.h"

#include "platform/ui/HelpService.h"

#include <QPushButton>

namespace melta::ui {

QPushButton* helpButton(int context, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Помощь"), parent);
    QObject::connect(button, &QPushButton::clicked, button,
                     [context] { HelpService::show(context); });
    return button;
}

}  // namespace melta::ui
