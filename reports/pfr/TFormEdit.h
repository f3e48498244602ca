#pragma once
// The questionnaire card editor "Редактирование карточки": the questionnaire row of the
// module's current person on six pages (document, birth place, addresses, change of name,
// changed data of ADV-2 and ADV-3, lists). The row is in edit mode from the dialog's start;
// "OK" posts it, "Отменить" cancels the pending changes; the close box does neither (the
// closing of the tables then cancels them).

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace melta {

class TDataModule1;

namespace ui {
class DbLineEdit;
class DbDateEdit;
class DbCheckBox;
class TableBinding;
}  // namespace ui

class TFormEdit : public QDialog {
    Q_OBJECT
public:
    explicit TFormEdit(TDataModule1& dm, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QLabel* LabelFio = nullptr;
    QLabel* LabelVid = nullptr;
    QLabel* LabelPasp = nullptr;
    QLabel* LabelDataBorn = nullptr;
    QLabel* LabelPol = nullptr;
    QLabel* LabelAdres = nullptr;
    ui::DbDateEdit* EditPspDate = nullptr;
    ui::DbLineEdit* EditMbd = nullptr;
    QRadioButton* RadioStandard = nullptr;
    QRadioButton* RadioSpecial = nullptr;
    ui::DbLineEdit* EditMrState = nullptr;
    ui::DbLineEdit* EditMrDistr = nullptr;
    ui::DbLineEdit* EditMrRegion = nullptr;
    ui::DbLineEdit* EditMrPunkt = nullptr;
    ui::DbLineEdit* EditTelefon = nullptr;
    ui::DbLineEdit* EditGraj = nullptr;
    ui::DbLineEdit* EditIndex = nullptr;
    ui::DbLineEdit* EditFtAdress = nullptr;
    ui::DbLineEdit* EditSurname = nullptr;
    ui::DbLineEdit* EditName = nullptr;
    ui::DbLineEdit* EditPatron = nullptr;
    ui::DbCheckBox* CheckNewFio = nullptr;
    ui::DbCheckBox* CheckNewDBorn = nullptr;
    ui::DbCheckBox* CheckNewAdres = nullptr;
    ui::DbLineEdit* EditProf = nullptr;
    ui::DbLineEdit* EditPrichIs = nullptr;
    ui::DbDateEdit* EditDateIs = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void ButtonOKClick();
    void ButtonCancelClick();

private:
    ui::DbLineEdit* textEdit(const QString& field, bool upper);
    ui::DbDateEdit* dateEdit(const QString& field);
    void storeRrr();

    TDataModule1& dm_;
    ui::TableBinding* binding_ = nullptr;
};

// The entry of the key ANKEDIT: the editor for the card of SPIS record number recNo.
void AnkEditOne(int recNo);

}  // namespace melta
