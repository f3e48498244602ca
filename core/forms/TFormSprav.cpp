#include "core/forms/TFormSprav.h"

#include "core/forms/TFormRecStreet.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/XbaseError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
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
    model_ = new ui::TableModel(source_.table(), this);
    model_->setFieldColumns();
    DBGridEdSprav = new QTableView(this);
    DBGridEdSprav->setObjectName(QStringLiteral("DBGridEdSprav"));
    DBGridEdSprav->setModel(model_);
    DBGridEdSprav->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEdSprav->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEdSprav->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridEdSprav->horizontalHeader()->setStretchLastSection(true);
    DBGridEdSprav->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGridEdSprav);
    connect(DBGridEdSprav->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                model_->setCurrentRow(index.row());
                source_.rowChanged();
            });
    syncCursor();

    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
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

void TFormSprav::syncCursor() {
    const int row = model_->currentRow();
    if (row >= 0)
        DBGridEdSprav->setCurrentIndex(model_->index(row, 0));
}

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
        source_.table().append();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        return;
    }
    runRecordEditor();
    source_.postIfEditing();
    model_->refresh();
    syncCursor();
}

void TFormSprav::ButtonEditClick() {
    if (source_.table().eof() || !source_.ensureEditing())
        return;
    runRecordEditor();
    source_.postIfEditing();
    model_->refresh();
    syncCursor();
}

void TFormSprav::ButtonDeleteClick() {
    if (model_->deleteRow(model_->currentRow(), false)) {
        syncCursor();
        source_.rowChanged();
    }
}

void TFormSprav::ButtonCheckClick() {
    const xbase::Table& t = source_.table();
    const QString name = t.eof() ? QString() : t.asString(t.fieldInfo(0).name);
    if (IsTypeStreet(name, known_))
        ui::information(QStringLiteral("Тип проверен."), ui::Ok, kHelpContext);
    else
        ui::warning(QStringLiteral("Ошибка в типе."), ui::Ok, kHelpContext);
}

}  // namespace melta
