/*
 * Lets the user browse the withholding names in a read-only grid and change them in a separate
 * dialog of one field. Grid, dialog and button handlers share one TableBinding, so they all work
 * on the table's current record and pass no record number around. Adding writes a complete
 * placeholder record first and then takes the same editing path as an existing row. The handlers
 * refresh the grid themselves after a change.
 */
#include "app/refbooks/TFormSprYder.h"

#include "core/M_Lib.h"
#include "core/SpisDModule.h"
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
namespace {

constexpr int kHelpContext = 67;

}  // namespace

TFormRecSprYder::TFormRecSprYder(ui::TableBinding& source, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormRecSprYder"));
    setWindowTitle(QStringLiteral("Наименование удержаний"));
    DBEditName = new ui::DbLineEdit(this);
    DBEditName->setDataSource(&source);
    DBEditName->setDataField(QStringLiteral("NAME"));
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    for (QPushButton* b : {exit, help})
        b->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { ui::HelpService::show(kHelpContext); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Наименование"), DBEditName);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exit);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Both accept and reject end here, so text still in the field is announced through editingFinished
// before the dialog closes, even if the field never lost the focus.
void TFormRecSprYder::done(int result) {
    if (DBEditName->isModified())
        emit DBEditName->editingFinished();
    QDialog::done(result);
}

TFormSprYder::TFormSprYder(TSpisDModule& spis, QWidget* parent) : QDialog(parent), spis_(spis) {
    setObjectName(QStringLiteral("TFormSprYder"));
    setWindowTitle(QStringLiteral("Справочник удержаний"));
    // Opened only when it is not open yet; the dialog does not close it again.
    if (!spis_.ApTSprYder.active())
        spis_.ApTSprYder.open();
    source_ = std::make_unique<ui::TableBinding>(spis_.ApTSprYder.table());
    DBGridVidPrim = new ui::DbGrid(*source_, this);
    DBGridVidPrim->setObjectName(QStringLiteral("DBGridVidPrim"));
    DBGridVidPrim->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridVidPrim->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridVidPrim->model().setColumns(
        {{QStringLiteral("Наименование"), QStringLiteral("NAME"), {}, 0, true}});
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Выход"), &QDialog::accept);
    button(QStringLiteral("Редактировать"), &TFormSprYder::ButtonEditClick);
    button(QStringLiteral("Добавить"), &TFormSprYder::ButtonAddClick);
    button(QStringLiteral("Удалить"), &TFormSprYder::ButtonDeleteClick);
    button(QStringLiteral("Помошь"), [] { ui::HelpService::show(kHelpContext); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridVidPrim, 1);
    layout->addLayout(buttons);
    resize(420, 360);
}

TFormSprYder::~TFormSprYder() = default;

void TFormSprYder::ButtonAddClick() {
    xbase::Table& t = source_->table();
    try {
        // With an index, order 1 makes last() find the record with the highest key; without one,
        // the last record in file order is taken. An empty table gives NextUnic an empty code.
        const int order = t.indexCount() > 0 ? 1 : 0;
        t.setOrder(order);
        t.last();
        const QString last = t.eof() ? QString() : t.value(u"KOD_YDER").text;
        // The record is appended in file order, and the index order comes back only after post,
        // when the code is filled in.
        t.setOrder(0);
        t.append();
        t.setString(u"KOD_YDER", NextUnic(last));
        t.setString(u"NAME", QStringLiteral("Новая запись"));
        t.post();
        t.setOrder(order);
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        return;
    }
    DBGridVidPrim->refresh();
    source_->rowChanged();
    // The appended record must still be the current one here, because the editor opens on whatever
    // record is current.
    ButtonEditClick();
}

void TFormSprYder::ButtonEditClick() {
    if (source_->table().eof())
        return;
    {
        // The block destroys the editor before the record is posted below.
        TFormRecSprYder editor(*source_, this);
        if (runner_)
            runner_(editor);
        else
            editor.exec();
    }
    try {
        // Posts however the dialog was closed: leaving it with Esc does not cancel a change
        // already in the record.
        source_->postIfEditing();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    DBGridVidPrim->refresh();
}

void TFormSprYder::ButtonDeleteClick() {
    if (source_->table().eof())
        return;
    try {
        source_->table().deleteRecord();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    DBGridVidPrim->refresh();
    source_->rowChanged();
}

}  // namespace melta
