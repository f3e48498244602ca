/*
 * Keeps a table from entry names to procedures and supplies the frame in which library-based
 * entries run. The three built-in wrappers attach the library and then call the actual form by
 * name through the same table, so a form can be installed separately from its wrapper. A name
 * without a procedure ends in a message box.
 */
#include "reports/frame/ReportEntries.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/AskReportConditions.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"

#include <QHash>

namespace melta {
namespace {

// Frees the library's data modules when the entry's scope ends.
class DataModulesGuard {
public:
    // Copying is forbidden because a second guard would free the modules twice.
    DataModulesGuard() = default;
    DataModulesGuard(const DataModulesGuard&) = delete;
    DataModulesGuard& operator=(const DataModulesGuard&) = delete;
    ~DataModulesGuard() { ::MeltaDataModDestroy(); }
};

// The table is built at the first call, so SetReportEntry may be called at any point of the start,
// with the built-in entries already in place.
QHash<QString, EntryProc>& entries() {
    static QHash<QString, EntryProc> table = {
        {QStringLiteral("RunDeclEsn"), [](int) { RunDeclEsn(); }},
        {QStringLiteral("RunDeclPf"), [](int) { RunDeclPf(); }},
        {QStringLiteral("ReportFss4Wrap"), [](int) { ReportFss4Wrap(); }},
    };
    return table;
}

// The key table names the wrappers, such as "RunDeclEsn", so the inner form names need their own
// captions below. Any other name is returned as it is.
QString captionOf(const QString& entryName) {
    for (const ReportKeyInfo& info : ReportKeys()) {
        if (info.entry == entryName) {
            return info.caption;
        }
    }
    if (entryName == QLatin1String("ReportDeclEsn")) {
        return QStringLiteral("Декларация по ЕСН");
    }
    if (entryName == QLatin1String("ReportDeclPf")) {
        return QStringLiteral("Декларация по страховым взносам в ПФР");
    }
    if (entryName == QLatin1String("ReportFss4")) {
        return QStringLiteral("Расчетная ведомость ФСС-4");
    }
    return entryName;
}

// The flags ask for the file number, the form variant and the regression, but not for the period
// or the sort order. The answer stays in bYslovOk for the form that runs next.
void runDeclaration(const QString& formEntry) {
    RunLibraryEntry([&]() {
        bYslovOk = AskReportConditions(false, true, true, false, true);
        if (bYslovOk) {
            RunEntryNamed(formEntry);
        }
    });
}

}  // namespace

QString NotBuiltMessage(const QString& entryName) {
    return QStringLiteral("Форма \"%1\" в этой версии программы еще не построена.")
        .arg(captionOf(entryName));
}

// An entry already held under the name is replaced, the built-in ones included.
void SetReportEntry(const QString& entryName, EntryProc proc) {
    entries().insert(entryName, std::move(proc));
}

void RunEntryNamed(const QString& entryName, int number) {
    // A copy is taken, so the procedure stays valid even if its entry is replaced while it runs;
    // an unknown name gives an empty one.
    const EntryProc proc = entries().value(entryName);
    if (!proc) {
        ui::setApplicationTitle(ReportProgramTitle());
        ui::information(NotBuiltMessage(entryName));
        return;
    }
    proc(number);
}

void RunReportEntry(const ReportKeyInfo& key, int number) {
    RunEntryNamed(key.entry, number);
}

void BeginReportEntry() {
    ui::setApplicationTitle(ReportProgramTitle());
    ui::HelpService::setHelpFile(QStringLiteral("Ml_otch.hlp"));
    sPathHelpOtch = sPathProg + QStringLiteral("Ml_otch.hlp");
}

void RunLibraryEntry(const std::function<void()>& body) {
    BeginReportEntry();
    // The guard stands before the attaching, so the modules are freed after a failed attach too.
    const DataModulesGuard guard;
    if (!::MeltaDataModCreat()) {
        return;  // the library has told the user why
    }
    body();
}

void RunDeclEsn() {
    runDeclaration(QStringLiteral("ReportDeclEsn"));
}

void RunDeclPf() {
    runDeclaration(QStringLiteral("ReportDeclPf"));
}

void ReportFss4Wrap() {
    RunLibraryEntry([]() {
        try {
            // The module lives inside the try block, so it is destroyed before the message appears
            // and before the library's modules are freed. Exceptions other than Ml04Error go on to
            // the caller.
            TDModOtch module;
            module.ApTSpis.open();
            module.ApTFirma.open();
            RunEntryNamed(QStringLiteral("ReportFss4"));
            module.ApTSpis.close();
            module.ApTFirma.close();
        } catch (const Ml04Error&) {
            // The library has shown its message: the form ends like the plan's.
            ui::error(QStringLiteral("Ошибка при построении отчета."));
        }
    });
}

}  // namespace melta
