#pragma once
// The window "Прием данных": the months whose reception sets lie in the reception folder,
// the folder itself, and whether existing cards take the received card fields. A month
// button receives its month (PostFin) and shows what it reports; the window keeps its folder
// ending with "\". PostNewBild shows it modally over the data module's working tables.

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace melta {

class TSpisDModule;
class WorkingTables;

class TPostNew : public QDialog {
    Q_OBJECT
public:
    TPostNew(TSpisDModule& module, WorkingTables& tables, QWidget* parent = nullptr);

    void setFolder(const QString& folder);
    const QString& folder() const { return folder_; }
    void setHelpContext(int context) { helpContext_ = context; }

    void PostButtonsBild();
    void ButtonMesClick(QPushButton* button);
    void PostFin(const QString& month);
    // The folder chosen in the dialog of the folder edit.
    void DirEditPathPostBoxAfterDialog(const QString& chosen);
    void CheckBoxSpisNewsClick();
    void Button13Click();
    void ButtonHelpClick();

    std::array<QPushButton*, 12> months{};
    QLineEdit* DirEditPathPostBox = nullptr;
    QToolButton* DirButton = nullptr;
    QCheckBox* CheckBoxSpisNews = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* Button13 = nullptr;

private:
    TSpisDModule& module_;
    WorkingTables& tables_;
    QString folder_;
    int helpContext_ = 7;
};

// Opens the window on the folder with the help context, the check box from
// [Main] bPostEditSpis.
void PostNewBild(TSpisDModule& module, WorkingTables& tables, const QString& folder,
                 int helpContext, QWidget* parent = nullptr);

}  // namespace melta
