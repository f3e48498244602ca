#include "core/forms/LibZEWindows.h"

#include "platform/ui/DbEdits.h"

namespace melta {

int SetFormDataSource(QWidget* window, ui::TableBinding* binding) {
    int bound = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (qobject_cast<ui::DbCheckBox*>(w))
            continue;
        if (auto* aware = dynamic_cast<ui::DataAware*>(w)) {
            aware->setDataSource(binding);
            ++bound;
        }
    }
    return bound;
}

}  // namespace melta
