/*
 * Shows the code, name and amount of one deduction row and writes them back on saving. The
 * constructor loads the controls from the current row and the code book; nothing reaches the table
 * until BitBtnSaveClick, which either hands a zero amount to discardRow or fills the fields, posts
 * and closes. The name label follows the code combo.
 */
#include "core/forms/TFormRecVich.h"

#include "platform/ui/MoneyEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {
const QString kDeleteZero = QStringLiteral("Сумма вычета равна нулю.\r\nУдалить эту запись?");
}

TFormRecVich::TFormRecVich(TSpisDModule& module, DataSource& rows, int month, QWidget* parent)
    : RecordDialog(rows, parent), module_(module), month_(month) {
    setWindowTitle(QStringLiteral("Запись о вычете"));
    const xbase::Table& t = rows_.table();
    // Taken once, from the state the caller left the row in: Edit means a row that was there
    // before, while Insert counts as new.
    existing_ = t.state() == xbase::Table::State::Edit;
    comboKod_ = new BookCombo;
    comboKod_->setMaxVisibleItems(10);
    labelName_ = new QLabel;
    editSumma_ = new ui::MoneyEdit;
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Вычета код")), 0, 0);
    grid->addWidget(comboKod_, 0, 1);
    grid->addWidget(labelName_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Сумма")), 1, 0);
    grid->addWidget(editSumma_, 1, 1);
    auto* save = new QPushButton(QStringLiteral("Сохранить"));
    auto* cancel = new QPushButton(QStringLiteral("НЕ сохранить"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    finishLayout(layout, {save, cancel});

    setCodeBook(comboKod_, module_.ApTVidVich, QStringLiteral("KOD"));
    editSumma_->setValue(t.asMoney(u"SUMMA"));
    auto showName = [this] { labelName_->setText(comboKod_->name()); };
    // Called by hand for the code just loaded, because the signal is connected only afterwards;
    // later changes come through currentIndexChanged.
    showName();
    connect(comboKod_, &QComboBox::currentIndexChanged, this, showName);
    connect(save, &QPushButton::clicked, this, &TFormRecVich::BitBtnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &TFormRecVich::reject);
}

TFormRecVich::~TFormRecVich() = default;

QString TFormRecVich::kodName() const {
    return labelName_->text();
}

void TFormRecVich::BitBtnSaveClick() {
    // The zero test comes before any field is set, so a discarded row has not been touched by this
    // dialog.
    if (editSumma_->value().isZero()) {
        discardRow(kDeleteZero);
        return;
    }
    xbase::Table& t = rows_.table();
    const QString kod = comboKod_->key();
    copyCardNames(module_.ApTableSpis);
    // The month comes from the constructor, not from a control, so the row stays in the month the
    // caller shows.
    t.setInteger(u"MES", month_);
    t.setBool(u"YES_DOX", false);
    t.setMoney(u"SUMMA", editSumma_->value());
    t.setString(u"KOD", kod);
    // The group is looked up by the same code that was just stored, so KOD and GROUP agree with
    // the book at the time of saving.
    t.setString(u"GROUP",
                module_.ApTVidVich.lookupText(QStringLiteral("KOD"), kod, QStringLiteral("GROUP")));
    t.post();
    accept();
}

}  // namespace melta
