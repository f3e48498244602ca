#pragma once
// The questionnaire run of the key ANKREP: the conditions dialog (its values kept in [ANK]),
// the persons of the choice each given a questionnaire row, and the pack written as an
// exchange file into [Main] sPathGNI, ended by the file-written dialog.

#include <QDate>
#include <QDialog>

#include <cstdint>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace melta {

class TDataModule1;

namespace ui {
class DateEdit;
}

// The run values of the conditions dialog.
struct AnkRun {
    QDate DateAnk;
    int NomAnkStart = 1;
    std::int64_t NomPachAnk = 1;
    int LicaAnk = 0;  // 0 marked, 1 one chosen person, 2 all
    int FormAnk = 1;  // 1 ADV-1, 2 ADV-2, 3 ADV-3
    QString unic;     // the chosen person's UNIC
};

class TFCondition : public QDialog {
    Q_OBJECT
public:
    explicit TFCondition(TDataModule1& dm, QWidget* parent = nullptr);

    QRadioButton* RG1[3] = {};
    QComboBox* RxDBLookComboSpis = nullptr;
    QRadioButton* RadioGroupADV[3] = {};
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEditNomPach = nullptr;
    ui::DateEdit* DateEdit1 = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The values the dialog holds.
    AnkRun values() const;

protected:
    void done(int result) override;  // every close writes [ANK]

private:
    void personChoiceChanged();
};

// The selection filter of a run: "INSERT=1", TRIM(UNIC)=="<unic>" or none.
QString AnkFilter(const AnkRun& run);

// The pack of the module's (filtered) persons: opening records and one record each.
QStringList AnkPackLines(TDataModule1& dm, const AnkRun& run, int count);

// The entry of the key ANKREP.
void AnkReport();

}  // namespace melta
