#pragma once
// What the dialogs that edit one row of a person's month table share: the row's table (the
// data set of the source the caller has put in edit or insert state), whether the row was
// posted before the dialog, the discarding of a row whose amount says it should not be, the
// person's name copied from the card, and the code combo over a reference book. By default
// leaving the dialog (Esc) cancels the row. Which fields are shown and written is the
// derived dialog's.

#include "core/SpisDModule.h"

#include <QDialog>

#include <initializer_list>

class QPushButton;
class QVBoxLayout;

namespace melta {

class BookCombo;

class RecordDialog : public QDialog {
    Q_OBJECT
public:
    void reject() override;  // cancels the row

protected:
    RecordDialog(DataSource& rows, QWidget* parent);

    // Adds the row of buttons under the layout and makes Enter move on to the next field.
    void finishLayout(QVBoxLayout* layout, std::initializer_list<QPushButton*> buttons);
    // Drops the row: a new one is cancelled; an existing one is deleted when the user answers
    // yes to the question, and the dialog stays open otherwise.
    void discardRow(const QString& question);
    // Writes the surname, name, patronymic and personnel number of the card into the row.
    void copyCardNames(const TableComponent& card);
    // Fills the combo with the book's codes and names and sets it to the row's code.
    void setCodeBook(BookCombo* combo, TableComponent& book, const QString& keyField);

    TableComponent& rows_;
    bool existing_ = false;  // the row was posted before the dialog
};

}  // namespace melta
