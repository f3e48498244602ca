#pragma once
// Pieces the library's condition dialogs share: month spin boxes, titled groups, the row of
// "ОК", "Прекратить" and "Помощь", the settings of [Main] read with their defaults, and the
// check of the document date.

#include <QString>

class QBoxLayout;
class QDialog;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QWidget;

namespace melta {

namespace ui {
class DateEdit;
}

QSpinBox* MonthSpin(QWidget* parent, const char* name, int minimum);
QGroupBox* TitledGroup(QWidget* parent, const QString& title, QWidget* content);
// Adds the buttons and returns "ОК" for the dialog to connect; "Прекратить" rejects; "Помощь",
// when asked for, makes the program folder current and opens help context 8.
QPushButton* AddDialogButtons(QDialog* dialog, QBoxLayout* layout, bool withHelp);
int MainInteger(const char* key, int defaultValue);
int SectionInteger(const char* section, const char* key, int defaultValue);
QString SectionString(const char* section, const char* key);
// True when the date edit holds a date; otherwise the user is told and the edit focused.
bool CheckDateSost(ui::DateEdit* edit);

}  // namespace melta
