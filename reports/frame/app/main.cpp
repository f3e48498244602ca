// Blank_04: the report program. melta_44 starts it with a report key and the record number
// of the current card; the entry of the key runs with its dialogs and previews, and the
// process ends.
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"
#include "reports/frame/PfrEntries.h"
#include "reports/frame/ReportAvEsnN.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportProgramStart.h"
#include "reports/frame/VarOtch.h"
#include "reports/taxfiles/TaxFileBinding.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv) {
    melta::ui::useRussianDates();
    QApplication app(argc, argv);
    melta::ui::loadQtTranslations(app);
    melta::StartReportProgram(QString());
    melta::RegisterTaxFileWriters();
    melta::InstallEsnFormEntries();
    melta::InstallPfrEntries();
    melta::ui::setApplicationTitle(melta::ReportProgramTitle());
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    try {
        return melta::ReportProgramStart(arguments, melta::RunReportEntry);
    } catch (const std::exception& e) {
        melta::ui::error(QStringLiteral("Ошибка выполнения программы: ") +
                         QString::fromUtf8(e.what()));
        return 1;
    }
}
