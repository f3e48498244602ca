/*
 * Shows a table in a read-only grid and changes it through buttons. Adding and editing share one
 * path: the row is put in insert or edit state, runRecordEditor opens the one-field dialog on it,
 * then the row is posted and the grid refreshed. The type check and the editor both work on the
 * table's first field, so the bound table must keep its name there.
 */
#include "core/forms/TFormSprav.h"

#include "core/forms/TFormRecStreet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/XbaseError.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 10;

}  // namespace

TFormSprav::TFormSprav(ui::TableBinding& source, ui::LookupSource* types, StreetTypeLookup known,
                       QWidget* parent)
    : QDialog(parent), source_(source), types_(types), known_(std::move(known)) {
    setWindowTitle(QStringLiteral("Дополнительный список"));
    auto* layout = new QVBoxLayout(this);
    DBGridEdSprav = new ui::DbGrid(source_, this);
    DBGridEdSprav->setObjectName(QStringLiteral("DBGridEdSprav"));
    DBGridEdSprav->model().setFieldColumns();
    // Typing in a cell changes nothing; the text goes through the record editor, which turns it
    // into upper case.
    DBGridEdSprav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGridEdSprav);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        // Push buttons in a QDialog are auto-default, so Enter pressed in the grid could trigger
        // one of them; this turns that off.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    add(QStringLiteral("Выход"), &QDialog::accept);
    add(QStringLiteral("Помощь"), [] { ui::HelpService::show(kHelpContext); });
    add(QStringLiteral("Проверить"), &TFormSprav::ButtonCheckClick);
    add(QStringLiteral("Редактировать"), &TFormSprav::ButtonEditClick);
    add(QStringLiteral("Добавить"), &TFormSprav::ButtonAddClick);
    add(QStringLiteral("Удалить"), &TFormSprav::ButtonDeleteClick);
    layout->addLayout(buttons);
    resize(520, 400);
}

TFormSprav::~TFormSprav() = default;

ui::TableModel& TFormSprav::model() const {
    return DBGridEdSprav->model();
}

// Needs the current row already in edit or insert state, and leaves the posting to its callers.
// The editor lives on the stack, so a replacement runner must be done with it when it returns.
void TFormSprav::runRecordEditor() {
    const QString field = source_.table().fieldInfo(0).name;
    TFormRecStreet editor(source_, field, types_, known_, this);
    if (runEditor_)
        runEditor_(editor);
    else
        editor.exec();
}

void TFormSprav::ButtonAddClick() {
    try {
        // If no row can be appended, the editor is not opened, since it would write into whatever
        // row is current.
        source_.table().append();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        return;
    }
    runRecordEditor();
    // How the editor was closed is not looked at; the row is posted if it is still being edited.
    source_.postIfEditing();
    DBGridEdSprav->refresh();
}

void TFormSprav::ButtonEditClick() {
    // The end-of-table test comes first, so edit state is not requested when there is no current
    // row.
    if (source_.table().eof() || !source_.ensureEditing())
        return;
    runRecordEditor();
    source_.postIfEditing();
    DBGridEdSprav->refresh();
}

void TFormSprav::ButtonDeleteClick() {
    // The binding is told about a new current row only if a row was really deleted.
    if (model().deleteRow(model().currentRow(), false))
        source_.rowChanged();
}

void TFormSprav::ButtonCheckClick() {
    const xbase::Table& t = source_.table();
    // With no current row the check runs on an empty name instead of reading a field.
    const QString name = t.eof() ? QString() : t.asString(t.fieldInfo(0).name);
    if (IsTypeStreet(name, known_))
        ui::information(QStringLiteral("Тип проверен."), ui::Ok, kHelpContext);
    else
        ui::warning(QStringLiteral("Ошибка в типе."), ui::Ok, kHelpContext);
}

}  // namespace melta
