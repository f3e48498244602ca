/*
 * Points the data-aware edits of a window, nested ones included, at one table binding, which the
 * second overload first creates from a data source.
 */
#include "core/forms/LibZEWindows.h"

#include "core/DataSource.h"
#include "platform/ui/DbEdits.h"

namespace melta {

int SetFormDataSource(QWidget* window, ui::TableBinding* binding) {
    int bound = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Tested before the data-aware cast, so a check box is neither rebound nor counted.
        if (qobject_cast<ui::DbCheckBox*>(w))
            continue;
        if (auto* aware = dynamic_cast<ui::DataAware*>(w)) {
            aware->setDataSource(binding);
            ++bound;
        }
    }
    return bound;
}

ui::TableBinding* SetFormDataSource(QWidget* window, DataSource& source) {
    // The window is the parent and deletes the binding; the caller must not.
    auto* binding = new ui::TableBinding(source.dataSet().table(), window);
    binding->setAutoEdit(source.autoEdit());
    SetFormDataSource(window, binding);
    return binding;
}

}  // namespace melta
