/*
 * Shows a code and name table in a read-only grid and edits its current row in a panel that is
 * hidden until a row is added or edited. Grid and edits share one table binding, so the panel
 * always works on the table's current row. The buttons change the table directly, then refresh the
 * grid and call rowChanged() on the binding. Before saving or leaving, storeEdits() makes the
 * edits hand over what was typed. Table errors are shown as messages and do not leave the button
 * methods.
 */
#include "app/refbooks/TFormProtoTipSpr.h"

#include "platform/ui/DbEdits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

// Keeps a reference to the binding, which must outlive the window.
TFormProtoTipSpr::TFormProtoTipSpr(ui::TableBinding& SourceSpr, QWidget* parent)
    : QDialog(parent), source_(SourceSpr) {
    setObjectName(QStringLiteral("TFormProtoTipSpr"));
    setWindowTitle(QStringLiteral("Редактирование справочника"));
    DBGridSprav = new ui::DbGrid(source_, this);
    DBGridSprav->setObjectName(QStringLiteral("DBGridSprav"));
    DBGridSprav->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells are not edited in the grid; typing goes through the panel.
    DBGridSprav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridSprav->model().setColumns(
        {{QStringLiteral("Код"), QStringLiteral("KOD"), {}, 0, true},
         {QStringLiteral("Наименование"), QStringLiteral("NAME"), {}, 0, true}});

    PanelRec = new QWidget(this);
    auto* rec = new QFormLayout(PanelRec);
    DBEditKod = new ui::DbLineEdit(PanelRec);
    DBEditKod->setUpperCase(true);
    DBEditKod->setDataSource(&source_);
    DBEditKod->setDataField(QStringLiteral("KOD"));
    DBEditName = new ui::DbLineEdit(PanelRec);
    DBEditName->setDataSource(&source_);
    DBEditName->setDataField(QStringLiteral("NAME"));
    auto* save = new QPushButton(QStringLiteral("Запомнить"), PanelRec);
    // In a dialog, Enter in an edit would otherwise press an auto-default button.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TFormProtoTipSpr::ButtonSaveClick);
    rec->addRow(QStringLiteral("Код"), DBEditKod);
    rec->addRow(QStringLiteral("Наименование"), DBEditName);
    rec->addRow(save);
    PanelRec->hide();

    auto* buttons = new QHBoxLayout;
    // The slot is a template parameter, so it takes member functions as well as the lambda of the
    // help button.
    const auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Выход"), &TFormProtoTipSpr::ButtonExitClick);
    button(QStringLiteral("Помощь"), [] { ui::HelpService::show(1); });
    button(QStringLiteral("Добавить"), &TFormProtoTipSpr::ButtonAddClick);
    button(QStringLiteral("Удалить"), &TFormProtoTipSpr::ButtonDeleteClick);
    button(QStringLiteral("Редактировать"), &TFormProtoTipSpr::ButtonEditClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridSprav, 1);
    layout->addWidget(PanelRec);
    layout->addLayout(buttons);
    resize(480, 360);
}

// A button can be triggered without the edit losing focus, and then editingFinished has not been
// sent yet. It is sent here for edits the user has changed; untouched ones stay silent, so they
// start no edit of the row.
void TFormProtoTipSpr::storeEdits() {
    for (QLineEdit* e : {static_cast<QLineEdit*>(DBEditKod), static_cast<QLineEdit*>(DBEditName)})
        if (e->isModified())
            emit e->editingFinished();
}

void TFormProtoTipSpr::ButtonAddClick() {
    try {
        source_.table().append();
        source_.table().post();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        // Leaves before the panel opens, so that the user does not type into some other row after
        // a failed append.
        return;
    }
    DBGridSprav->refresh();
    source_.rowChanged();
    PanelRec->show();
    DBEditKod->setFocus();
}

void TFormProtoTipSpr::ButtonEditClick() {
    PanelRec->show();
    DBEditKod->setFocus();
}

void TFormProtoTipSpr::ButtonSaveClick() {
    storeEdits();
    try {
        // No post() is called here: the move to the first row is the only table call. The window
        // therefore stands on the first row after saving, not on the one edited, and the panel
        // closes even when the move fails.
        source_.table().first();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    DBGridSprav->refresh();
    source_.rowChanged();
    PanelRec->hide();
    DBGridSprav->setFocus();
}

void TFormProtoTipSpr::ButtonDeleteClick() {
    // An empty table has no current row to delete.
    if (source_.table().eof())
        return;
    try {
        source_.table().deleteRecord();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    DBGridSprav->refresh();
    source_.rowChanged();
}

// The typed text has to reach the row before postIfEditing() looks for a pending edit. An error is
// shown, but the window closes all the same.
void TFormProtoTipSpr::ButtonExitClick() {
    storeEdits();
    try {
        source_.postIfEditing();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    accept();
}

TFormShopSpr::TFormShopSpr(ui::TableBinding& SourceSpr, QWidget* parent)
    : TFormProtoTipSpr(SourceSpr, parent) {
    // The base constructor has already set its own name and title; these replace them, and all
    // else is inherited.
    setObjectName(QStringLiteral("TFormShopSpr"));
    setWindowTitle(QStringLiteral("Справочник отделов"));
}

}  // namespace melta
