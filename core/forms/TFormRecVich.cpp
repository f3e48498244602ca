#include "core/forms/TFormRecVich.h"

#include "core/forms/BookRows.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {
const QString kDeleteZero = QStringLiteral("Сумма вычета равна нулю.\r\nУдалить эту запись?");
}

TFormRecVich::TFormRecVich(TSpisDModule& module, DataSource& rows, int month, QWidget* parent)
    : QDialog(parent), module_(module), rows_(rows.dataSet()), month_(month) {
    setWindowTitle(QStringLiteral("Запись о вычете"));
    const xbase::Table& t = rows_.table();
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
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    ui::installEnterNavigation(this);

    comboKod_->setRows(*BookRows(module_.ApTVidVich, QStringLiteral("KOD"),
                                 {QStringLiteral("KOD"), QStringLiteral("NAME")}));
    comboKod_->setKey(t.asString(u"KOD"));
    editSumma_->setValue(t.asMoney(u"SUMMA"));
    auto showName = [this] { labelName_->setText(comboKod_->name()); };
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
    xbase::Table& t = rows_.table();
    if (editSumma_->value().isZero()) {
        if (existing_ && ui::confirm(kDeleteZero) != ui::Yes) {
            return;
        }
        t.cancel();
        if (existing_) {
            t.deleteRecord();
        }
        QDialog::reject();
        return;
    }
    const QString kod = comboKod_->key();
    const xbase::Table& card = module_.ApTableSpis.table();
    for (const char16_t* field : {u"SURNAME", u"NAME", u"PATRON", u"TAB_N"}) {
        t.setString(field, card.asString(field));
    }
    t.setInteger(u"MES", month_);
    t.setBool(u"YES_DOX", false);
    t.setMoney(u"SUMMA", editSumma_->value());
    t.setString(u"KOD", kod);
    t.setString(u"GROUP",
                module_.ApTVidVich.lookupText(QStringLiteral("KOD"), kod, QStringLiteral("GROUP")));
    t.post();
    accept();
}

void TFormRecVich::reject() {
    rows_.table().cancel();
    QDialog::reject();
}

}  // namespace melta
