#pragma once
// "Запись о вычете": one deduction row of DOXOD.DBF (income flag false) of the month shown,
// which the caller has put in edit or insert state. "Сохранить" writes the code, amount and
// the deduction's group; an amount of 0 discards a new row and deletes an existing one only
// when the user agrees. "НЕ сохранить" and Esc never save.

#include "core/SpisDModule.h"

#include "core/forms/BookCombo.h"
#include "core/forms/RecordDialog.h"

#include <memory>

class QLabel;

namespace melta {
namespace ui {
class MoneyEdit;
}  // namespace ui

class TFormRecVich : public RecordDialog {
    Q_OBJECT
public:
    TFormRecVich(TSpisDModule& module, DataSource& rows, int month, QWidget* parent = nullptr);
    ~TFormRecVich() override;

    BookCombo* kodCombo() const { return comboKod_; }
    ui::MoneyEdit* summaEdit() const { return editSumma_; }
    QString kodName() const;

    void BitBtnSaveClick();  // "Сохранить"
    // "НЕ сохранить" and Esc cancel the row (RecordDialog::reject).

private:
    TSpisDModule& module_;
    int month_;
    BookCombo* comboKod_ = nullptr;
    QLabel* labelName_ = nullptr;
    ui::MoneyEdit* editSumma_ = nullptr;
};

}  // namespace melta
