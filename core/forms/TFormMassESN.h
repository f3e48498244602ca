#pragma once
// "Условия массового расчет ЕСН": the conditions of the mass ESN calculation. The user
// chooses the persons (marked cards, one department, all) and ticks, in the twelve FIRMES
// rows, the months to compute and the months on the regressive scale; each tick is written
// into FIRMES.DBF at once. "ОК" stores the choice in MELTA.INI, sets CurFilSpis and, in the
// stored mode, runs MassESNRun with a progress window whose "Отмена" stops before the next
// person. In the automatic mode ([Main] bAutoESN) only the TARIF ticks are offered and "ОК"
// computes nothing (bYslovOk stays false).
//
// The dialog works on the module's FIRMES.DBF, which must be open; the department rows
// come from the condition sources. Errors of a tick or of the run are shown as messages.

#include "core/forms/ConditionSources.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QTableWidget;
class QTableWidgetItem;

namespace melta {

class TSpisDModule;

namespace ui {
class LookupCombo;
class ProgressDialog;
}  // namespace ui

class TFormMassESN : public QDialog {
    Q_OBJECT
public:
    TFormMassESN(TSpisDModule& module, const ConditionSources& sources, QWidget* parent = nullptr);

    void setChoice(int choice);
    int choice() const;
    void setShop(const QString& code);
    bool isAuto() const { return auto_; }

    void ButtonOKClick();
    void ButtonCancelClick();
    void RadioGroupPersonClick();

    // Called with (done, total) before each step of a run; for tests and callers that want
    // to follow it. The progress window is progressDialog() meanwhile.
    std::function<void(int, int)> progressObserver;
    ui::ProgressDialog* progressDialog() const { return progress_; }

    QGroupBox* GroupPersons = nullptr;
    QButtonGroup* RadioGroupPerson = nullptr;  // 0 "Только отмеченых", 1 "Отдел №", 2 "Всех"
    ui::LookupCombo* RxDBLooComShop = nullptr;
    QTableWidget* GridFirMes = nullptr;  // month text, RACH_ESN, TARIF

    static constexpr int kColumnRach = 1;
    static constexpr int kColumnTarif = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void fillGrid();
    void checkChanged(QTableWidgetItem* item);
    void enableShop(bool enabled);
    void runCalculation();

    TSpisDModule& module_;
    ConditionSources sources_;
    bool auto_ = false;
    bool filling_ = false;
    ui::ProgressDialog* progress_ = nullptr;
};

// Opens FIRMES.DBF, shows the dialog with [Main] iFilSpis (default 2) and sShop, then frees
// it; bYslovOk tells whether a calculation ran. Without a module: the process's SpisDModule.
void MassESNBild();
void MassESNBild(TSpisDModule& module);

}  // namespace melta
