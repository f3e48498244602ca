#pragma once
// "Сведения для ПФР за год": what the person's PFR record of the year needs besides the
// amounts: the months and days of sick leave and of unpaid leave (edits of the card), and the
// experience periods of the year in STAJ.DBF, which the user adds, edits and deletes here,
// and the start of the person's SZV-4 form in the report program.
//
// The window works on the data module's SPIS.DBF (standing on the card) and STAJ.DBF, which
// it opens when closed; the period editor uses the experience books of the reference data
// module. While the window is shown STAJ.DBF is restricted to the card's rows.

#include <QDialog>

class QTableView;

namespace melta {
class TDModSprav;
class TSpisDModule;
namespace ui {
class TableBinding;
class TableModel;
}  // namespace ui

class TFormSumPF : public QDialog {
    Q_OBJECT
public:
    TFormSumPF(TSpisDModule& module, TDModSprav& books, QWidget* parent = nullptr);
    ~TFormSumPF() override;

    void FormActivate();        // restricts STAJ.DBF to the card
    void ButtonAddStajClick();  // "Добавить"
    void ButtonEditClick();     // "Редактир."
    void ButtonDelClick();      // "Удалить"
    void ButtonSZV4Click();     // "Отчет СЗВ-4"

    QTableView* DBGridStaj = nullptr;
    ui::TableModel* modelStaj() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void editPeriod();
    void postPending();

    TSpisDModule& module_;
    TDModSprav& books_;
    ui::TableBinding* bindSpis_ = nullptr;
    ui::TableBinding* bindStaj_ = nullptr;
    ui::TableModel* model_ = nullptr;
};

// Shows "Сообщение" about a written file; true.
bool AskFileView(const QString& FileName, bool Flag);

}  // namespace melta
