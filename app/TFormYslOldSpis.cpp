/*
 * Asks which cards to take from an earlier year's SPIS.DBF and passes the answer to CopyOldKart.
 * The dialog keeps a year and a choice between one card and all cards; the card list is filled
 * only when the single card is chosen, and a change of year empties it again. CopyOldKartBild runs
 * the dialog, reads the request once it is accepted, and refuses a single-card request that has no
 * card behind it.
 */
#include "app/TFormYslOldSpis.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpOldSpis = 1;

QString cardLine(const xbase::Table& t) {
    QStringList parts;
    for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N"})
        parts << t.asString(QString::fromLatin1(f));
    return parts.join(QLatin1Char(' '));
}

}  // namespace

TFormYslOldSpis::TFormYslOldSpis(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormYslOldSpis"));
    setWindowTitle(QStringLiteral("Получение карточек"));
    auto* layout = new QVBoxLayout(this);
    auto* source = new QGroupBox(QStringLiteral("Источник"), this);
    auto* sourceRow = new QHBoxLayout(source);
    ComboBoxGod = new QComboBox(source);
    ComboBoxGod->setEditable(true);
    for (int y = 1998; y <= 2006; ++y)
        ComboBoxGod->addItem(QString::number(y));
    ComboBoxGod->lineEdit()->setMaxLength(4);
    ComboBoxGod->setEditText(QStringLiteral("2004"));
    sourceRow->addWidget(new QLabel(QStringLiteral("Из списка за"), source));
    sourceRow->addWidget(ComboBoxGod);
    sourceRow->addWidget(new QLabel(QStringLiteral("год"), source));
    layout->addWidget(source);
    auto* choice =
        new ui::RadioGroup(QStringLiteral("RadioGroupFilSpis"), QStringLiteral("Выбор"),
                           {QStringLiteral("Только     -"), QStringLiteral("Все карточки")}, this);
    RadioGroupFilSpis = choice->buttons();
    RxDBLookComboSpis = new QComboBox(choice);
    RxDBLookComboSpis->setMaxVisibleItems(8);
    RxDBLookComboSpis->setMinimumWidth(400);
    choice->grid()->addWidget(RxDBLookComboSpis, 0, 1);
    layout->addWidget(choice);
    auto* buttons = new QHBoxLayout;
    ButtonCancel = new QPushButton(QStringLiteral("Прекратить"), this);
    ButtonCancel->setDefault(true);
    ButtonOk = new QPushButton(QStringLiteral("Взять"), this);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ui::helpButton(kHelpOldSpis, this));
    layout->addLayout(buttons);
    // The result codes are the dialog's own: 1 takes the cards, 2 cancels. Esc and the window's
    // close button give 0, so callers must compare with 1 and not test for non-zero.
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(RadioGroupFilSpis, &QButtonGroup::idClicked, this,
            [this] { RadioGroupFilSpisClick(); });
    // Connected only after the year box has been filled: the handler uses the card list and the
    // radio group, which did not exist while the years were being added.
    connect(ComboBoxGod, &QComboBox::currentTextChanged, this, [this] { ComboBoxGodChange(); });
    ui::setItemIndex(RadioGroupFilSpis, 1);
    RadioGroupFilSpisClick();
}

// Reads the list afresh at each click, for the year then in the box. If the table cannot be read,
// the single-card choice stays selected with an empty list, which request() turns into record
// number 0.
void TFormYslOldSpis::RadioGroupFilSpisClick() {
    const bool one = RadioGroupFilSpis->checkedId() == 0;
    RxDBLookComboSpis->setEnabled(one);
    RxDBLookComboSpis->clear();
    if (!one)
        return;
    const QString year = ComboBoxGod->currentText();
    const QString path = sys::resolvePath(OldYearFolder(year) + QStringLiteral("SPIS.DBF"));
    try {
        xbase::Table old;
        old.open(path, xbase::OpenMode::ReadOnly);
        // The record number travels as the item's data, so cards with equal text stay distinct.
        // The first card added becomes the current one without a pick by the user.
        for (old.first(); !old.eof(); old.skip())
            RxDBLookComboSpis->addItem(cardLine(old), old.recNo());
    } catch (const xbase::XbaseError&) {
        // A read error may come midway; the cards already added are dropped so that no partial
        // list is offered.
        RxDBLookComboSpis->clear();
        ui::warning(QStringLiteral("За ") + year + QStringLiteral(" год нет списка карточек."));
    }
}

// Record numbers belong to one year's table, so the old list must not outlive the year. Falling
// back to all cards also avoids opening a table for each half-typed year, such as "200" on the way
// to "2003".
void TFormYslOldSpis::ComboBoxGodChange() {
    RxDBLookComboSpis->clear();
    ui::setItemIndex(RadioGroupFilSpis, 1);
    RxDBLookComboSpis->setEnabled(false);
}

// Leaves the record number 0 when all cards are chosen. An empty list gives 0 too, since the
// missing item data converts to 0.
OldCardsRequest TFormYslOldSpis::request() const {
    OldCardsRequest r{ComboBoxGod->currentText(), 0};
    if (RadioGroupFilSpis->checkedId() == 0)
        r.only = RxDBLookComboSpis->currentData().toUInt();
    return r;
}

void CopyOldKartBild(TSpisDModule& module, WorkingTables& tables, QWidget* parent) {
    TFormYslOldSpis form(parent);
    if (form.exec() != 1)
        return;
    const OldCardsRequest r = form.request();
    // Here 0 means that no card was found to choose; passed on, it would look the same as a
    // request for all cards.
    if (form.RadioGroupFilSpis->checkedId() == 0 && r.only == 0) {
        ui::warning(NoOldCardsMessage(r.year));
        return;
    }
    CopyOldKart(module, tables, r);
}

}  // namespace melta
