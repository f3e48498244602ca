// Ml_Zor04: the pay-statement program. melta_44 starts it with a report key and the record
// number of the current card; the report of the key is built and shown, and the process ends.
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"
#include "reports/frame/VarOtch.h"
#include "statements/StatementProgram.h"
#include "statements/UnattendedRun.h"

#include <QApplication>

int main(int argc, char** argv) {
    melta::ui::useRussianDates();
    QApplication app(argc, argv);
    melta::ui::loadQtTranslations(app);
    melta::StartReportProgram(QString());
    melta::ui::setApplicationTitle(melta::ReportProgramTitle());
    melta::InstallUnattendedRun();
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    return melta::StatementProgramMain(arguments);
}
