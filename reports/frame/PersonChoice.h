#pragma once
// The person choice of the condition dialogs, "Выбор лиц": only marked cards, one department,
// one person, all persons. The department box and the person box are enabled (white) only
// while their item is chosen, and disabled (grey) again when the focus leaves them for
// another field of the dialog (their drop-down lists keep them enabled). filter() gives
// the person filter of the choice:
//
// | item | filter                                        |
// |------|-----------------------------------------------|
// | 0    | INSERT = 1                                    |
// | 1    | SHOP = "<department code padded to 8>"        |
// | 2    | TRIM(UNIC)=="<UNIC of the person shown>"      |
// | 3    | 1=1                                           |
//
// The one-person filter compares exactly, so UNIC "4711" never selects "47110001".

#include <QGroupBox>

#include <memory>

class QRadioButton;

namespace melta::ui {
class LookupCombo;
class TableLookupSource;
}  // namespace melta::ui

namespace melta {
class TDModOtch;
}

namespace melta::frame {

class PersonChoice : public QGroupBox {
    Q_OBJECT
public:
    // module: SHOP and SPIS open, for the two boxes; it must outlive the widget.
    PersonChoice(TDModOtch& module, QWidget* parent = nullptr);
    ~PersonChoice() override;

    int itemIndex() const;
    void setItemIndex(int index);
    // The department code padded with blanks to 8 characters.
    QString shopCode() const;
    void setShopCode(const QString& code);
    QString filter() const;

    QRadioButton* item(int index) const { return items_[index]; }
    ui::LookupCombo* RxDBLooComShop = nullptr;
    ui::LookupCombo* RxDBLookComboSpis = nullptr;

private:
    void focusMoved(QWidget* old, QWidget* now);
    void itemChosen();
    QString chosenUnic() const;

    TDModOtch& module_;
    QRadioButton* items_[4] = {};
    std::unique_ptr<ui::TableLookupSource> shops_;
    std::unique_ptr<ui::TableLookupSource> persons_;
};

// The filter of an item (see the table above).
QString PersonFilterFor(int item, const QString& shopCode, const QString& unic);

}  // namespace melta::frame
