/*
 * Keeps the edited row unposted in the shared table until the dialog ends: reject() cancels it,
 * and discardRow() drops it or deletes the posted record. The remaining methods help a derived
 * dialog to finish its layout, copy names into the row and load a code combo from it.
 */
#include "core/forms/RecordDialog.h"

#include "core/forms/BookCombo.h"
#include "core/forms/BookRows.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

RecordDialog::RecordDialog(DataSource& rows, QWidget* parent)
    : QDialog(parent), rows_(rows.dataSet()) {}

void RecordDialog::reject() {
    rows_.table().cancel();
    QDialog::reject();
}

void RecordDialog::finishLayout(QVBoxLayout* layout, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
    layout->addLayout(row);
    ui::installEnterNavigation(this);
}

void RecordDialog::discardRow(const QString& question) {
    // existing_ is tested first, so a new row goes without a question.
    if (existing_ && ui::confirm(question) != ui::Yes) {
        return;
    }
    xbase::Table& t = rows_.table();
    t.cancel();
    if (existing_) {
        t.deleteRecord();
    }
    // The base reject() is called because this class's own would cancel the table a second time.
    QDialog::reject();
}

void RecordDialog::copyCardNames(const TableComponent& card) {
    xbase::Table& t = rows_.table();
    for (const char16_t* field : {u"SURNAME", u"NAME", u"PATRON", u"TAB_N"}) {
        t.setString(field, card.table().asString(field));
    }
}

void RecordDialog::setCodeBook(BookCombo* combo, TableComponent& book, const QString& keyField) {
    combo->setRows(*BookRows(book, keyField, {keyField, QStringLiteral("NAME")}));
    combo->setKey(rows_.table().asString(keyField));
}

}  // namespace melta
