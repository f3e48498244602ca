/*
 * Edits one text field of a table row through a bound upper-case line edit and can append a type
 * abbreviation to the text. The type list and its label stay hidden until ButtonAddTypeClick opens
 * them; a choice there runs typeChosen, which hides them again, rewrites the text and signals the
 * end of editing. The exit button emits that same signal before it closes the dialog.
 */
#include "core/forms/TFormRecStreet.h"

#include "platform/ui/DbEdits.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace melta {
namespace {

constexpr int kHelpContext = 38;

}  // namespace

TFormRecStreet::TFormRecStreet(ui::TableBinding& source, const QString& field,
                               ui::LookupSource* types, StreetTypeLookup known, QWidget* parent)
    : QDialog(parent), known_(std::move(known)) {
    setWindowTitle(QStringLiteral("Наименование"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Наименование"), this), 0, 0);
    DBEdit1 = new ui::DbLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setUpperCase(true);
    DBEdit1->setDataSource(&source);
    DBEdit1->setDataField(field);
    layout->addWidget(DBEdit1, 0, 1);
    LabelType = new QLabel(QStringLiteral("Тип"), this);
    RxDBLookupComboType = new ui::LookupCombo(this);
    RxDBLookupComboType->setObjectName(QStringLiteral("RxDBLookupComboType"));
    RxDBLookupComboType->setSource(types);
    RxDBLookupComboType->setMaxVisibleItems(14);
    RxDBLookupComboType->setMinimumWidth(300);
    layout->addWidget(LabelType, 1, 0);
    layout->addWidget(RxDBLookupComboType, 1, 1);
    LabelType->hide();
    RxDBLookupComboType->hide();
    // activated comes from the user's choice only, and also when the row already current is picked
    // again, so the same type can be added a second time.
    connect(RxDBLookupComboType, qOverload<int>(&QComboBox::activated), this,
            &TFormRecStreet::typeChosen);

    auto* buttons = new QHBoxLayout;
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    auto* addType = new QPushButton(QStringLiteral("Добавить тип"), this);
    auto* help = ui::helpButton(kHelpContext, this);
    connect(exit, &QPushButton::clicked, this, [this] {
        emit DBEdit1->editingFinished();
        accept();
    });
    connect(addType, &QPushButton::clicked, this, &TFormRecStreet::ButtonAddTypeClick);
    buttons->addWidget(exit);
    buttons->addWidget(addType);
    buttons->addWidget(help);
    layout->addLayout(buttons, 2, 0, 1, 2);
    ui::installEnterNavigation(this);
}

void TFormRecStreet::ButtonAddTypeClick() {
    // The question is put only when the trimmed text already passes as typed; otherwise the list
    // opens at once. Only the answer "No" stops here.
    if (IsTypeStreet(DBEdit1->text().trimmed(), known_) &&
        ui::showMessage({ui::MessageKind::Warning,
                         QStringLiteral("Тип уже указан. Указать еще раз?"),
                         ui::Yes | ui::No | ui::Help, kHelpContext}) == ui::No)
        return;
    LabelType->show();
    RxDBLookupComboType->show();
    RxDBLookupComboType->showPopup();
}

void TFormRecStreet::typeChosen(int row) {
    LabelType->hide();
    RxDBLookupComboType->hide();
    // The list is hidden before this test, so a choice without a usable row still closes it and
    // leaves the name as it was.
    if (row < 0 || !RxDBLookupComboType->source())
        return;
    const QString abbreviation = RxDBLookupComboType->source()->keyAt(row).trimmed();
    // Both parts are trimmed so that one blank joins them: "ЛЕНИНА  " and "УЛ " give "ЛЕНИНА УЛ".
    DBEdit1->setText(DBEdit1->text().trimmed() + QLatin1Char(' ') + abbreviation);
    // setText clears the modified flag and does not emit editingFinished, so both are supplied by
    // hand, the flag first for the handlers of the signal to see.
    DBEdit1->setModified(true);
    emit DBEdit1->editingFinished();
}

}  // namespace melta
