#pragma once
// The start dialog "Учет доходов физических лиц": "Начать работу" opens the year's tables and
// shows the main window until it closes, which ends the dialog; "Инициализация" and
// "Согласование данных" prepare the tables (DataPreparation) showing their progress and the
// table they work on. "Начать работу" is disabled while an index file of the start gate is
// missing, until "Инициализация" succeeds. Any error of a task (tables, reference data, an
// amount out of range, a bad scale) ends that task with its message. The program's globals
// must be set before it is made (OpenProgramSettings).

#include "app/DataPreparation.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace melta {

class TFormMain;

class TStartForm : public QDialog, public PreparationView {
    Q_OBJECT
public:
    explicit TStartForm(QWidget* parent = nullptr);
    ~TStartForm() override;

    void ButtonBeginClick();
    void InicClick();
    void ButtonSmVrClick();
    void ButtonHelpClick();
    void ButtonNaznClick();
    void Button2Click();

    // PreparationView
    void setStatus(const QString& text) override;
    IndexProgress* progress() override;

    QPushButton* ButtonBegin = nullptr;
    QPushButton* Inic = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonNazn = nullptr;
    QPushButton* ButtonSmVr = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* LabelAbout = nullptr;
    QLabel* LabelVers = nullptr;
    QLabel* LabelPath = nullptr;
    // Why "Начать работу" cannot be pressed, and what to do; hidden when it can.
    QLabel* LabelHint = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Enables "Начать работу" when the folder can be written and every start index exists;
    // otherwise says which and what to do.
    void showStartGate();
    class Progress;
    void FormCreate();
    void FormActivate();
    void beginTask();
    void endTask();

    std::unique_ptr<Progress> progress_;
};

}  // namespace melta
