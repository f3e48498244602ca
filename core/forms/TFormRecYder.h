#pragma once
// "Запись об удержании": one withholding row of YDER.DBF, current on the data source (new
// rows in insert state). "Выход" writes the code and amount; an amount of 0 discards a new
// row and deletes an existing one only when the user agrees. Esc leaves without saving.

#include "core/SpisDModule.h"

#include "core/forms/BookCombo.h"
#include "core/forms/RecordDialog.h"

#include <memory>

namespace melta {
namespace ui {
class MoneyEdit;
}  // namespace ui

class TFormRecYder : public RecordDialog {
    Q_OBJECT
public:
    TFormRecYder(TSpisDModule& module, DataSource& rows, QWidget* parent = nullptr);
    ~TFormRecYder() override;

    BookCombo* kodCombo() const { return comboKod_; }
    ui::MoneyEdit* summaEdit() const { return editSumma_; }

    void BitBtnExitClick();  // "Выход"
    // Esc cancels the row (RecordDialog::reject).

private:
    BookCombo* comboKod_ = nullptr;
    ui::MoneyEdit* editSumma_ = nullptr;
};

}  // namespace melta
