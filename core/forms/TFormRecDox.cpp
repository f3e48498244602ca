/*
 * Edits one income row through plain controls and copies them into the table only on saving, so
 * the row stays untouched while the user types. The constructor loads the row; after that each
 * change of the income code or the amount runs VisibRecDox, which decides which deduction controls
 * show and which deduction codes are offered. Saving passes the values through RecDoxSaveRule and
 * then either writes the row or discards it. The row must already be in edit or insert state when
 * the dialog is built, since that state tells an existing row from a new one.
 */
#include "core/forms/TFormRecDox.h"

#include "core/forms/AmountRules.h"
#include "core/forms/BookRows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

const QString kDeleteInvalid =
    QStringLiteral("Сумма равна нулю или код дохода короче 4 символов.\r\nУдалить эту запись?");
const QString kDeleteZero = QStringLiteral("Сумма записи равна нулю.\r\nУдалить эту запись?");

}  // namespace

TFormRecDox::TFormRecDox(TSpisDModule& module, DataSource& rows, int month, NdflSource& lists,
                         QWidget* parent)
    : RecordDialog(rows, parent), module_(module), month_(month), lists_(lists) {
    setWindowTitle(QStringLiteral("Запись о виде дохода"));
    const xbase::Table& t = rows_.table();
    existing_ = t.state() == xbase::Table::State::Edit;
    // The old values are kept because BitBtnDublSumClick needs them after the user has changed the
    // controls. For a new row they stay empty and zero.
    if (existing_) {
        storedKod_ = t.asString(u"KOD");
        storedSumma_ = t.asMoney(u"SUMMA");
        storedSkid_ = t.asMoney(u"SUM_SKID");
    }

    editSumma_ = new ui::MoneyEdit;
    comboKod_ = new BookCombo;
    comboKod_->setMaxVisibleItems(12);
    labelKodName_ = new QLabel;
    labelSkid_ = new QLabel(QStringLiteral("Код вычета\r\nна вид дохода"));
    comboSkid_ = new BookCombo;
    comboSkid_->setMaxVisibleItems(4);
    labelSkidName_ = new QLabel;
    editSumSkid_ = new ui::MoneyEdit;
    BitBtnDublSum = new QPushButton(QStringLiteral("="));
    BitBtnDublSum->setToolTip(QStringLiteral("Расчет суммы вычета на вид дохода"));
    buttonVich_ = new QPushButton(QStringLiteral("Вычет"));
    comboEsn_ = new BookCombo;

    auto* ndfl = new QGroupBox(QStringLiteral("Для НДФЛ"));
    auto* grid = new QGridLayout(ndfl);
    grid->addWidget(new QLabel(QStringLiteral("Код дохода")), 0, 0);
    grid->addWidget(comboKod_, 0, 1);
    grid->addWidget(labelKodName_, 0, 2);
    grid->addWidget(labelSkid_, 1, 0);
    grid->addWidget(comboSkid_, 1, 1);
    grid->addWidget(labelSkidName_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Размер вычета")), 2, 0);
    grid->addWidget(editSumSkid_, 2, 1);
    grid->addWidget(BitBtnDublSum, 2, 2);
    grid->addWidget(buttonVich_, 3, 1);
    auto* esn = new QGroupBox(QStringLiteral("Для ЕСН"));
    auto* esnLayout = new QHBoxLayout(esn);
    esnLayout->addWidget(new QLabel(QStringLiteral("Льготы")));
    esnLayout->addWidget(comboEsn_);

    auto* amount = new QHBoxLayout;
    amount->addWidget(new QLabel(QStringLiteral("Сумма")));
    amount->addWidget(editSumma_);
    auto* save = new QPushButton(QStringLiteral("Записать"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(amount);
    layout->addWidget(ndfl);
    layout->addWidget(esn);
    finishLayout(layout, {save, cancel});

    setCodeBook(comboKod_, module_.ApTVidDox, QStringLiteral("KOD"));
    // The benefit list offers the codes marked for it, short name first.
    comboEsn_->setRows(*BookRows(module_.ApTVid_Vpl, QStringLiteral("KOD"),
                                 {QStringLiteral("NAME_2"), QStringLiteral("NAME")},
                                 [](const xbase::Table& row) { return row.asBool(u"SP_VIEW"); }));

    // The controls are filled before the signals are connected, so loading sets off no handler;
    // showKodName and VisibRecDox are therefore called by hand.
    editSumma_->setValue(t.asMoney(u"SUMMA"));
    editSumSkid_->setValue(t.asMoney(u"SUM_SKID"));
    comboEsn_->setKey(t.asString(u"KOD_ESN_SK"));
    showKodName();
    VisibRecDox();
    // Has to follow VisibRecDox, which fills the list of deduction codes; a key set earlier would
    // have no rows to match. With an empty stored code the choice made by VisibRecDox stands.
    if (!t.asString(u"KOD_SKID").isEmpty()) {
        comboSkid_->setKey(t.asString(u"KOD_SKID"));
        showSkidName();
    }

    connect(save, &QPushButton::clicked, this, &TFormRecDox::BitBtnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &TFormRecDox::reject);
    connect(buttonVich_, &QPushButton::clicked, this, &TFormRecDox::BitBtnVichClick);
    connect(BitBtnDublSum, &QPushButton::clicked, this, &TFormRecDox::BitBtnDublSumClick);
    connect(editSumma_, &QLineEdit::editingFinished, this, &TFormRecDox::VisibRecDox);
    connect(comboKod_, &QComboBox::currentIndexChanged, this, [this] {
        showKodName();
        VisibRecDox();
    });
    connect(comboSkid_, &QComboBox::currentIndexChanged, this, &TFormRecDox::showSkidName);
}

TFormRecDox::~TFormRecDox() = default;

QString TFormRecDox::kodName() const {
    return labelKodName_->text();
}
QString TFormRecDox::skidName() const {
    return labelSkidName_->text();
}

// Gives the SKIDS text of the income code from the book, the list that SkidAllowed and
// FirstSkidCode work on. No code gives an empty text without a lookup.
QString TFormRecDox::skidsOf(const QString& kod) const {
    if (kod.isEmpty()) {
        return {};
    }
    return module_.ApTVidDox.lookupText(QStringLiteral("KOD"), kod, QStringLiteral("SKIDS"));
}

void TFormRecDox::showKodName() {
    labelKodName_->setText(comboKod_->name());
}
void TFormRecDox::showSkidName() {
    labelSkidName_->setText(comboSkid_->name());
}

// Brings the deduction part in line with the income code, the deduction amount and whether the
// deduction button was pressed. The decision is made by the free function of the same name; the
// melta:: prefix is needed, as the plain name would find this method.
void TFormRecDox::VisibRecDox() {
    const QString kod = comboKod_->key();
    const QString skids = skidsOf(kod);
    const RecDoxVisibility v = melta::VisibRecDox(kod, skids, editSumSkid_->value(), vichPressed_);
    if (v.kindHasDeductions) {
        const QString current = comboSkid_->key();
        const auto rows = BookRows(
            module_.ApTVidSkid, QStringLiteral("KOD"),
            {QStringLiteral("KOD"), QStringLiteral("NAME")},
            [&skids](const xbase::Table& row) { return SkidAllowed(row.asString(u"KOD"), skids); });
        // Refilling the list moves the current index, and each move would call showSkidName. The
        // signals are held back and the name is set once at the end.
        const QSignalBlocker blocker(comboSkid_);
        comboSkid_->setRows(*rows);
        comboSkid_->setKey(current);
        // The earlier choice survives if the new list still has it, otherwise the first row is
        // taken. With 403 chosen, a list of 403 and 404 keeps 403, while a list of 501 alone
        // switches to 501.
        if (comboSkid_->row() < 0 && comboSkid_->rowCount() > 0) {
            comboSkid_->setRow(0);
        }
        showSkidName();
    } else {
        labelSkidName_->clear();
    }
    buttonVich_->setVisible(v.vichButton);
    for (QWidget* w : {static_cast<QWidget*>(labelSkid_), static_cast<QWidget*>(comboSkid_),
                       static_cast<QWidget*>(editSumSkid_), static_cast<QWidget*>(BitBtnDublSum)}) {
        w->setVisible(v.deductionControls);
    }
}

// The flag is not cleared again, so the button's effect lasts as long as the dialog. The popup
// opens only when the dialog is on screen.
void TFormRecDox::BitBtnVichClick() {
    vichPressed_ = true;
    VisibRecDox();
    comboSkid_->setFocus();
    if (isVisible()) {
        comboSkid_->showPopup();
    }
}

void TFormRecDox::BitBtnDublSumClick() {
    const QString kod = comboKod_->key();
    const QString code = FirstSkidCode(skidsOf(kod));
    const QString maxText =
        module_.ApTVidSkid.lookupText(QStringLiteral("KOD"), code, QStringLiteral("MAX_SUM"));
    // A missing or unreadable limit in the book counts as zero.
    const Money maxSum = Money::parse(maxText).value_or(Money());
    // The row's old amounts are handed over only while the income code is the stored one. A row
    // stored with an amount of 3000 passes 3000 if its code is unchanged, but zero once another
    // code is chosen, as the old amounts belong to the old code.
    const bool sameRow = existing_ && storedKod_ == kod;
    const Money offered =
        OfferedDeduction(lists_, kod, editSumma_->value(), maxSum, month_,
                         sameRow ? storedSumma_ : Money(), sameRow ? storedSkid_ : Money());
    editSumSkid_->setValue(offered);
    comboSkid_->setKey(code);
    showSkidName();
    focusNextChild();
}

void TFormRecDox::writeRow(const QString& kodSkid, Money sumSkid) {
    xbase::Table& t = rows_.table();
    copyCardNames(module_.ApTableSpis);
    t.setBool(u"YES_DOX", true);
    t.setMoney(u"SUMMA", editSumma_->value());
    t.setString(u"KOD", comboKod_->key());
    t.setString(u"KOD_SKID", kodSkid);
    t.setMoney(u"SUM_SKID", sumSkid);
    t.setString(u"KOD_ESN_SK", comboEsn_->key());
    t.post();
}

void TFormRecDox::BitBtnSaveClick() {
    const QString kod = comboKod_->key();
    // isVisibleTo asks whether the box would show if the dialog did, so it also works before the
    // dialog is on screen. A box hidden by VisibRecDox still holds a key, which must not reach the
    // row.
    const QString kodSkid = comboSkid_->isVisibleTo(this) ? comboSkid_->key() : QString();
    const RecDoxSave save =
        RecDoxSaveRule(editSumma_->value(), kod, kodSkid, editSumSkid_->value(), skidsOf(kod));
    if (save.invalid) {
        discardRow(kDeleteInvalid);
        return;
    }
    // The deduction code and amount come from the rule's result and not from the controls, as the
    // rule may change them.
    writeRow(save.kodSkid, save.sumSkid);
    accept();
}

void TFormRecDox::reject() {
    xbase::Table& t = rows_.table();
    // Cancelling comes first, so the amount tested below is the stored one and not something typed
    // here. A new row is gone after it, which is why only an existing row can lead to the question
    // about deletion.
    t.cancel();
    if (existing_ && !t.eof() && t.asMoney(u"SUMMA").isZero() &&
        ui::confirm(kDeleteZero) == ui::Yes) {
        t.deleteRecord();
    }
    QDialog::reject();
}

}  // namespace melta
