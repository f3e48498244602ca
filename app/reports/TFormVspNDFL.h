#pragma once
// The progress window "Формирование отчета..." of the auxiliary NDFL reports, and the
// preparation that it watches: the template of the report over the person table, whose
// first-row and next-row events set the person's variables and advance the bar. "Отмена"
// ends the walk at the next person; the caller then shows nothing.

#include "app/reports/VspNDFL.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace melta {

namespace report {
class Report;
}

class TFormVspNDFL : public QDialog {
    Q_OBJECT
public:
    explicit TFormVspNDFL(QWidget* parent = nullptr);

    bool cancelled() const { return cancelled_; }

    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    bool cancelled_ = false;
};

// The template's name ("frVspomNDFL", "frVspomNalogi") and the data set its band walks
// ("frDBDataSet2", "frDBDataSet3").
QString VspTemplateName(VspReport kind);
QString VspDataSetName(VspReport kind);

// Prepares the report over the module's person table as it is filtered, with the months of
// [Main] iStartMes .. iLastMes. False with the reason in *error when the template cannot be
// loaded or prepared, or when the user cancelled (*cancelled then true). The errors of the
// tables and calculations pass to the caller.
bool PrepareVsp(TSpisDModule& module, VspReport kind, report::Report& report,
                TFormVspNDFL& progress, QString* error, bool* cancelled);

}  // namespace melta
