#pragma once
// "Реквизиты организации": the organisation's particulars, part in the one row of FIRMA.DBF
// (kept in edit mode while the window is shown and posted when it closes), part in the
// section [Firma] of MELTA.INI (written when it closes). Closing keeps what was typed, the
// edit that still has the focus included; there is no cancelling. "Проверка" runs the
// requisites check.

#include <QDialog>

#include <memory>

class QLineEdit;

namespace melta {

class TSpisDModule;

namespace ui {
class TableBinding;
}

class TOrgForm : public QDialog {
    Q_OBJECT
public:
    TOrgForm(TSpisDModule& spis, QWidget* parent = nullptr);
    ~TOrgForm() override;

    void FormCreate();
    void FormClose();
    void ButtonVeriClick();
    void EditINNExit();
    void MEditNomPFExit();

    QLineEdit* EditINN = nullptr;
    QLineEdit* MEditNomPF = nullptr;
    QLineEdit* EditOKPO = nullptr;
    QLineEdit* EditOGRN = nullptr;
    QLineEdit* EditInnBuh = nullptr;
    QLineEdit* EditFmRuk = nullptr;
    QLineEdit* EditImRuk = nullptr;
    QLineEdit* EditOtRuk = nullptr;
    QLineEdit* EditTelRuk = nullptr;
    QLineEdit* EditInnRuk = nullptr;

    void done(int result) override;

private:
    QLineEdit* dbEdit(const char* field, int limit);
    QLineEdit* plainEdit(const char* name, int limit);

    TSpisDModule& spis_;
    std::unique_ptr<ui::TableBinding> firma_;
    bool closed_ = false;
};

// The opener of the main menu: the window over FIRMA.DBF's row, shown modally.
void OpenOrgForm(TSpisDModule& spis, QWidget* parent = nullptr);

// Tests may answer the window; default: shown modally.
using OrgFormRunner = void (*)(TOrgForm& form);
void SetOrgFormRunner(OrgFormRunner runner);

}  // namespace melta
