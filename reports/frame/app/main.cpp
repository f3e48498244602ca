// Blank_04: the report program. melta_44 starts it with a report key and the record number
// of the current card; the entry of the key runs with its dialogs and previews, and the
// process ends. With MELTA_BLANK04_SCRIPT set (the end-to-end tests) an answer script answers
// its windows (AnswerScript.h).
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"
#include "reports/cards/CardEntries.h"
#include "reports/esn/ReportAvEsnN.h"
#include "reports/frame/AnswerScript.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportProgramStart.h"
#include "reports/frame/VarOtch.h"
#include "reports/fss/ReportFss4.h"
#include "reports/pfr/PfrEntries.h"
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
    melta::InstallFss4Entries();
    melta::InstallCardEntries();
    melta::ui::setApplicationTitle(melta::ReportProgramTitle());
    const melta::AnswerScript script = melta::AnswerScript::fromEnvironment();
    if (script.isActive())
        script.install(app);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    if (script.isActive())
        script.log(QStringLiteral("arguments: ") + arguments.join(QLatin1Char(' ')));
    try {
        return melta::ReportProgramStart(arguments, melta::RunReportEntry);
    } catch (const std::exception& e) {
        melta::ui::error(QStringLiteral("Ошибка выполнения программы: ") +
                         QString::fromUtf8(e.what()));
        return 1;
    }
}
