/*
 * Edits the code and amount of one withholding row, holding both in controls until the exit button
 * is pressed. BitBtnExitClick then passes a zero amount to discardRow, or brings the row into a
 * writable state, stores both values, posts and closes.
 */
#include "core/forms/TFormRecYder.h"

#include "platform/ui/HelpButton.h"
#include "platform/ui/MoneyEdit.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {
const QString kDeleteZero = QStringLiteral("Сумма удержания равна нулю.\r\nУдалить эту запись?");
}

TFormRecYder::TFormRecYder(TSpisDModule& module, DataSource& rows, QWidget* parent)
    : RecordDialog(rows, parent) {
    setWindowTitle(QStringLiteral("Запись об удержании"));
    const xbase::Table& t = rows_.table();
    // Only Insert counts as new here; a row that is merely current, in Browse state, is an
    // existing one.
    existing_ = t.state() != xbase::Table::State::Insert;
    comboKod_ = new BookCombo;
    editSumma_ = new ui::MoneyEdit;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Наименование"), comboKod_);
    form->addRow(QStringLiteral("Сумма"), editSumma_);
    auto* exit = new QPushButton(QStringLiteral("Выход"));
    auto* help = ui::helpButton(0);  // the help file's contents
    exit->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    finishLayout(layout, {exit, help});

    setCodeBook(comboKod_, module.ApTSprYder, QStringLiteral("KOD_YDER"));
    editSumma_->setValue(t.asMoney(u"SUMMA"));
    connect(exit, &QPushButton::clicked, this, &TFormRecYder::BitBtnExitClick);
}

TFormRecYder::~TFormRecYder() = default;

void TFormRecYder::BitBtnExitClick() {
    if (editSumma_->value().isZero()) {
        discardRow(kDeleteZero);
        return;
    }
    xbase::Table& t = rows_.table();
    // The caller may leave the row in Browse, so it is put in edit state before the setters run.
    // An inserted row, or one already being edited, is used as it stands.
    if (t.state() == xbase::Table::State::Browse) {
        t.edit();
    }
    t.setString(u"KOD_YDER", comboKod_->key());
    t.setMoney(u"SUMMA", editSumma_->value());
    t.post();
    accept();
}

}  // namespace melta
