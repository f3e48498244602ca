#pragma once
// Pieces the library's condition dialogs share: month spin boxes, titled groups, the row of
// "ОК", "Прекратить" and "Помощь", the settings of [Main] read with their defaults, and the
// group of the document date (core/forms/DateSost checks and stores it).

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
// "Дата составления": the date edit DateEditSost in its titled group, added to the layout.
ui::DateEdit* AddDateSost(QWidget* parent, QBoxLayout* layout);

}  // namespace melta
