#pragma once
// The dialog "Получение карточек": the year to take cards from, and whether one card chosen
// in its list ("Только") or all cards ("Все карточки", the default). The list shows the cards
// of the chosen year's SPIS.DBF while "Только" is chosen. request() is what "Взять" asks.

#include "app/CopyOldKart.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;

namespace melta {

class TFormYslOldSpis : public QDialog {
    Q_OBJECT
public:
    explicit TFormYslOldSpis(QWidget* parent = nullptr);

    void RadioGroupFilSpisClick();
    void ComboBoxGodChange();
    OldCardsRequest request() const;

    QComboBox* ComboBoxGod = nullptr;
    QButtonGroup* RadioGroupFilSpis = nullptr;
    QComboBox* RxDBLookComboSpis = nullptr;
    QPushButton* ButtonCancel = nullptr;  // "Прекратить", result 2
    QPushButton* ButtonOk = nullptr;      // "Взять", result 1
};

// Shows the dialog; on "Взять" copies the cards (CopyOldKart).
void CopyOldKartBild(TSpisDModule& module, WorkingTables& tables, QWidget* parent = nullptr);

}  // namespace melta
