#pragma once
// "Условия отчета" of the pay slips: which persons and the month. Filled from MELTA.INI and
// the library's current card; "ОК" stores iFilSpis, iLastMes and sShop, sets CurFilSpis and
// stores it as sFilSpis; "Прекратить" stores nothing.

#include <QDialog>

class QSpinBox;

namespace melta {

class PersonChoiceBox;
namespace ui {
class LookupSource;
}

class TFormYslKvit : public QDialog {
    Q_OBJECT
public:
    TFormYslKvit(ui::LookupSource* persons, ui::LookupSource* shops, QWidget* parent = nullptr);

    void fillFromSettings();
    void ButtonOKClick();

    PersonChoiceBox* Persons = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
};

}  // namespace melta
