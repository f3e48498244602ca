#pragma once
// "Редактирование справочника": a book of codes and names (fields KOD and NAME) in a grid,
// with a record panel to type a row's code and name. The window works on whatever table its
// binding shows; the binding is the caller's. TFormShopSpr is the same over the departments.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace melta {

namespace ui {
class DbGrid;
class DbLineEdit;
class TableBinding;
}  // namespace ui

class TFormProtoTipSpr : public QDialog {
    Q_OBJECT
public:
    explicit TFormProtoTipSpr(ui::TableBinding& SourceSpr, QWidget* parent = nullptr);

    void ButtonAddClick();     // "Добавить": an empty row posted at once, then its panel
    void ButtonEditClick();    // "Редактировать": the panel
    void ButtonSaveClick();    // "Запомнить": the pending edit saved, the panel hidden
    void ButtonDeleteClick();  // "Удалить": the row deleted at once, nothing asked
    void ButtonExitClick();    // "Выход": a pending edit posted, the window closed

    ui::DbGrid* DBGridSprav = nullptr;
    QWidget* PanelRec = nullptr;
    ui::DbLineEdit* DBEditKod = nullptr;
    ui::DbLineEdit* DBEditName = nullptr;

private:
    void storeEdits();
    ui::TableBinding& source_;
};

class TFormShopSpr : public TFormProtoTipSpr {
    Q_OBJECT
public:
    explicit TFormShopSpr(ui::TableBinding& SourceSpr, QWidget* parent = nullptr);
};

}  // namespace melta
