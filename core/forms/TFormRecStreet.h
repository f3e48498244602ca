#pragma once
// "Наименование": the one-field editor of an own-list row (a settlement or a street). The
// edit turns input into upper case and writes the bound field; "Добавить тип" appends a
// street-type abbreviation chosen from the type book, asking first when the name already
// ends in a known type. The caller puts the row in edit or insert mode before and posts it
// after.

#include "core/M_LibCheck.h"

#include <QDialog>

class QLabel;

namespace melta {

namespace ui {
class DbLineEdit;
class LookupCombo;
class LookupSource;
class TableBinding;
}  // namespace ui

class TFormRecStreet : public QDialog {
    Q_OBJECT
public:
    // types: the type book rows (key SHORTNAME, shown SHORTNAME and FULLNAME); known: whether
    // a text is a type of the book.
    TFormRecStreet(ui::TableBinding& source, const QString& field, ui::LookupSource* types,
                   StreetTypeLookup known, QWidget* parent = nullptr);

    void ButtonAddTypeClick();
    // The chosen row of the type list closes it: the name gets a blank and the abbreviation.
    void typeChosen(int row);

    ui::DbLineEdit* DBEdit1 = nullptr;
    QLabel* LabelType = nullptr;
    ui::LookupCombo* RxDBLookupComboType = nullptr;

private:
    StreetTypeLookup known_;
};

}  // namespace melta
