#pragma once
// "Справочник удержаний": the book of withholding codes SPR_YDER.DBF in a grid of names, and
// "Наименование удержаний", the editor of one name. "Добавить" makes a row with the code after
// the highest one (NextUnic) named "Новая запись" and opens its editor.

#include <QDialog>

#include <functional>

namespace melta {

class TSpisDModule;

namespace ui {
class DbGrid;
class DbLineEdit;
class TableBinding;
}  // namespace ui

class TFormRecSprYder : public QDialog {
    Q_OBJECT
public:
    TFormRecSprYder(ui::TableBinding& source, QWidget* parent = nullptr);
    void done(int result) override;
    ui::DbLineEdit* DBEditName = nullptr;
};

class TFormSprYder : public QDialog {
    Q_OBJECT
public:
    explicit TFormSprYder(TSpisDModule& spis, QWidget* parent = nullptr);
    ~TFormSprYder() override;

    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonDeleteClick();

    ui::DbGrid* DBGridVidPrim = nullptr;

    // Tests may answer the name editor; default: shown modally.
    using EditorRunner = std::function<void(TFormRecSprYder& editor)>;
    void setEditorRunner(EditorRunner runner) { runner_ = std::move(runner); }

private:
    TSpisDModule& spis_;
    std::unique_ptr<ui::TableBinding> source_;
    EditorRunner runner_;
};

}  // namespace melta
