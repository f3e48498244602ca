#pragma once
// A task of the menu: the errors of the tables and the calculations are shown, the task is
// abandoned.

#include "core/EsnScale.h"
#include "platform/text/Money.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

namespace melta {

template <class F>
void guardedTask(F task) {
    try {
        task();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    } catch (const AmountRangeError& e) {
        ui::error(e.message());
    } catch (const EsnScaleError& e) {
        ui::error(e.message());
    }
}

}  // namespace melta
