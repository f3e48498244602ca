#pragma once
// "Запись о виде дохода": one income row of DOXOD.DBF, which the caller has put in edit or
// insert state on the data source. Shows the amount, the income code with its name, the
// deduction on the kind of income (code, amount, and the button that works the amount out
// from the year limit) and the ESN benefit code. "Записать" writes the row; an amount of 0 or
// an income code shorter than 4 characters discards a new row, and deletes an existing one
// only when the user agrees. "Прекратить" and Esc never save.
//
// The deduction offer reads the person's earlier rows through `lists`, a source over its own
// cursors (the edited cursor stays where it is); it rebuilds the income lists.

#include "core/NdflSource.h"
#include "core/SpisDModule.h"

#include "core/forms/BookCombo.h"
#include "core/forms/RecordDialog.h"

#include <memory>

class QLabel;
class QPushButton;

namespace melta {
namespace ui {
class MoneyEdit;
}  // namespace ui

class TFormRecDox : public RecordDialog {
    Q_OBJECT
public:
    TFormRecDox(TSpisDModule& module, DataSource& rows, int month, NdflSource& lists,
                QWidget* parent = nullptr);
    ~TFormRecDox() override;

    ui::MoneyEdit* summaEdit() const { return editSumma_; }
    BookCombo* kodCombo() const { return comboKod_; }
    BookCombo* skidCombo() const { return comboSkid_; }
    ui::MoneyEdit* sumSkidEdit() const { return editSumSkid_; }
    BookCombo* esnCombo() const { return comboEsn_; }
    QPushButton* vichButton() const { return buttonVich_; }
    QPushButton* dublSumButton() const { return BitBtnDublSum; }
    QString kodName() const;
    QString skidName() const;

    void VisibRecDox();
    void BitBtnVichClick();
    void BitBtnDublSumClick();
    void BitBtnSaveClick();  // "Записать"
    void reject() override;  // "Прекратить", Esc

private:
    QString skidsOf(const QString& kod) const;
    void showKodName();
    void showSkidName();
    void writeRow(const QString& kodSkid, Money sumSkid);

    TSpisDModule& module_;
    int month_;
    NdflSource& lists_;
    QString storedKod_;
    Money storedSumma_, storedSkid_;
    bool vichPressed_ = false;

    ui::MoneyEdit* editSumma_ = nullptr;
    BookCombo* comboKod_ = nullptr;
    QLabel* labelKodName_ = nullptr;
    QLabel* labelSkid_ = nullptr;
    BookCombo* comboSkid_ = nullptr;
    QLabel* labelSkidName_ = nullptr;
    ui::MoneyEdit* editSumSkid_ = nullptr;
    QPushButton* BitBtnDublSum = nullptr;
    QPushButton* buttonVich_ = nullptr;
    BookCombo* comboEsn_ = nullptr;
};

}  // namespace melta
