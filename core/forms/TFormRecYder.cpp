#include "core/forms/TFormRecYder.h"

#include "core/forms/BookRows.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {
const QString kDeleteZero = QStringLiteral("Сумма удержания равна нулю.\r\nУдалить эту запись?");
}

TFormRecYder::TFormRecYder(TSpisDModule& module, DataSource& rows, QWidget* parent)
    : QDialog(parent), rows_(rows.dataSet()) {
    setWindowTitle(QStringLiteral("Запись об удержании"));
    const xbase::Table& t = rows_.table();
    existing_ = t.state() != xbase::Table::State::Insert;
    comboKod_ = new BookCombo;
    editSumma_ = new ui::MoneyEdit;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Наименование"), comboKod_);
    form->addRow(QStringLiteral("Сумма"), editSumma_);
    auto* exit = new QPushButton(QStringLiteral("Выход"));
    auto* help = new QPushButton(QStringLiteral("Помощь"));
    exit->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exit);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ui::installEnterNavigation(this);

    comboKod_->setRows(*BookRows(module.ApTSprYder, QStringLiteral("KOD_YDER"),
                                 {QStringLiteral("KOD_YDER"), QStringLiteral("NAME")}));
    comboKod_->setKey(t.asString(u"KOD_YDER"));
    editSumma_->setValue(t.asMoney(u"SUMMA"));
    connect(exit, &QPushButton::clicked, this, &TFormRecYder::BitBtnExitClick);
}

TFormRecYder::~TFormRecYder() = default;

void TFormRecYder::BitBtnExitClick() {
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
    if (t.state() == xbase::Table::State::Browse) {
        t.edit();
    }
    t.setString(u"KOD_YDER", comboKod_->key());
    t.setMoney(u"SUMMA", editSumma_->value());
    t.post();
    accept();
}

void TFormRecYder::reject() {
    rows_.table().cancel();
    QDialog::reject();
}

}  // namespace melta
