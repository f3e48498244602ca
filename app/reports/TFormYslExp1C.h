#pragma once
// "Подготовка экспорта проводок": the persons ("Выбор лиц": marked cards, one department,
// all), the postings per person or summed, the months, the file number and the nine account
// numbers. Filled from MELTA.INI ([Main] iFilSpis holds this dialog's own item index); "ОК"
// stores the answers and sets the person filter, "Прекратить" stores nothing.

#include <QDialog>

#include <array>

class QButtonGroup;
class QLineEdit;
class QSpinBox;

namespace melta {

namespace ui {
class LookupCombo;
}

class TFormYslExp1C : public QDialog {
    Q_OBJECT
public:
    explicit TFormYslExp1C(QWidget* parent = nullptr);

    void FormCreate();
    void ButtonOKClick();
    void RadioGroupFilSpisClick();

    // The person filter of an item index: "INSERT = 1", SHOP = the padded code, "1=1",
    // "RECNO() = 1" for any other index.
    static QString filterOf(int item, const QString& shopCode);

    QButtonGroup* RadioGroupFilSpis = nullptr;
    QButtonGroup* RadioGroupSum = nullptr;
    ui::LookupCombo* RxDBLooComShop = nullptr;
    QSpinBox* SpinEditMes1 = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
    QSpinBox* SpinEditNomer = nullptr;
    std::array<QLineEdit*, 9> EditCh{};  // in the order of ExpProvAccountKeys
};

// "Прием данных от 1С": "Получение" closes it with OK.
class TFormImport1C : public QDialog {
    Q_OBJECT
public:
    explicit TFormImport1C(QWidget* parent = nullptr);
};

}  // namespace melta
