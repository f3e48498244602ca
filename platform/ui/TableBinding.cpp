/*
 * Moves a table in and out of editing on behalf of bound controls. ensureEditing() is for use
 * before a change and postIfEditing() after it; table errors are shown in a message box instead of
 * reaching the caller. The table is not owned and must outlive the binding.
 */
#include "platform/ui/TableBinding.h"

#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

namespace melta::ui {

TableBinding::TableBinding(xbase::Table& table, QObject* parent)
    : QObject(parent), table_(&table) {}

bool TableBinding::ensureEditing() {
    using State = xbase::Table::State;
    const State s = table_->state();
    // Tested first, so an edit or insert already under way counts even with autoEdit_ off or at
    // the end of the table.
    if (s == State::Edit || s == State::Insert)
        return true;
    if (s != State::Browse || !autoEdit_ || table_->eof())
        return false;
    try {
        table_->edit();
        return true;
    } catch (const xbase::XbaseError& e) {
        error(e.message());
        return false;
    }
}

void TableBinding::postIfEditing() {
    using State = xbase::Table::State;
    if (table_->state() != State::Edit && table_->state() != State::Insert)
        return;
    try {
        table_->post();
    } catch (const xbase::XbaseError& e) {
        error(e.message());
    }
    // Also emitted after a failed post, once the error box is closed, but not when nothing was
    // being edited.
    emit changed();
}

}  // namespace melta::ui
