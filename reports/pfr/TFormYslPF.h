#pragma once
// The conditions of the pension fund's runs, "Подготовка сведений в Пенсионный Фонд": the
// persons, the privileged-experience filter, the form, category, territory conditions, type
// and correction kind, pack number, first document number and date of composition. "ОК"
// writes every choice to MELTA.INI [SZV] (the pack number of the ADV-11 run to [ADV11]), hidden
// groups too, and sets CurFilSpis and bYslovOk; "Прекратить" and Esc write nothing.

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QSpinBox;

namespace melta {
class TDModOtch;
}
namespace melta::frame {
class PersonChoice;
}
namespace melta::ui {
class DateEdit;
class LookupCombo;
class RadioGroup;
class TableLookupSource;
}  // namespace melta::ui

namespace melta {

// Which groups a caller shows, in the order of the dialog.
struct YslPFGroups {
    bool persons = true, staj = true, forma = true, katpf = true, terr = true, tip = true,
         vid = true, pack = true, startdoc = true, date = true;
};

class TFormYslPF : public QDialog {
    Q_OBJECT
public:
    // module: SHOP, KAT_PF, TERR and SPIS open; currentRecNo: the card the person box starts on
    // (0: the first). adv11: the ADV-11 run.
    TFormYslPF(TDModOtch& module, const YslPFGroups& groups, int currentRecNo, bool adv11,
               QWidget* parent = nullptr);
    ~TFormYslPF() override;

    frame::PersonChoice* RadioGroupFilSpis = nullptr;
    ui::RadioGroup* RadioGroupStaj = nullptr;
    ui::RadioGroup* RadioGroupForma = nullptr;
    QGroupBox* GroupKatPF = nullptr;
    ui::LookupCombo* RxDBLookupCombo1 = nullptr;
    QGroupBox* GroupTerr = nullptr;
    ui::LookupCombo* RxDBLookupCombo2 = nullptr;
    ui::RadioGroup* RadioGroupTip = nullptr;
    ui::RadioGroup* RadioGroupVid = nullptr;
    QGroupBox* GroupPach = nullptr;
    QSpinBox* SpinEdNPach = nullptr;
    QGroupBox* GroupNSpr = nullptr;
    QSpinBox* SpinEditNSpr = nullptr;
    QGroupBox* GroupDate = nullptr;
    ui::DateEdit* DateEditSost = nullptr;

    void ButtonOKClick();

private:
    void fillFromSettings(int currentRecNo);

    bool adv11_;
    std::unique_ptr<ui::TableLookupSource> kat_;
    std::unique_ptr<ui::TableLookupSource> terr_;
};

// Opens the report data module with the dialog's tables, shows the dialog and frees both;
// true when closed with "ОК". adv11: the ADV-11 run.
bool ShowYslPF(const YslPFGroups& groups, int currentRecNo = 0, bool adv11 = false);

}  // namespace melta
