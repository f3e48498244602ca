/*
 * Wraps each tax-file writer in a closure that builds a fresh context from the current run, calls
 * the writer and copies its results back into the program's globals. RunContext borrows the built
 * report and its variables, copies the FIRMA row and the disabled persons, and then adds the
 * settings. The description-file slot skips RunContext: it needs only the settings and the version
 * text in sVersOtch, so it belongs after a writer run that has left that text there.
 */
#include "reports/taxfiles/TaxFileBinding.h"

#include "core/CommVar.h"
#include "platform/report/Report.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/esn/ListInval.h"
#include "reports/frame/GniWriters.h"
#include "reports/frame/ReportRun.h"
#include "reports/frame/VarOtch.h"
#include "reports/taxfiles/WriteFileAvEsn.h"
#include "reports/taxfiles/WriteFileAvPf.h"
#include "reports/taxfiles/WriteFileDeclEsn.h"
#include "reports/taxfiles/WriteFileDeclPf.h"
#include "reports/taxfiles/WriteOgniItf.h"

namespace melta {
namespace {

using Writer = bool (*)(TaxFileContext&, const QString&);

QString fieldText(const xbase::Table& table, const char* name) {
    const std::optional<int> index = table.fieldIndex(QString::fromLatin1(name));
    if (!index) {
        return {};
    }
    QString text = table.asString(*index);
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

// The settings, folder and year every routine reads.
void settingsContext(TaxFileContext& context, TaxFileUi* ui) {
    context.ini = ProgIni.get();
    context.programFolder = sys::programFolder();
    context.reportYear = sOtchGod;
    context.ui = ui;
}

// What a writer leaves for the rest of the program.
void keepResults(const TaxFileContext& context) {
    // The context starts empty, so an empty version text or an invalid stamp means the writer
    // stopped before setting it, and the value of the earlier run stays. RunTaxFile sets the
    // version before the stamp, so a refused early question can renew the first without the
    // second.
    if (!context.sVersOtch.isEmpty()) {
        sVersOtch = context.sVersOtch;
    }
    if (context.fileStampTime.isValid()) {
        FileStampTime = context.fileStampTime;
    }
}

// The closure holds only the function pointer. The message boxes and the context are locals of
// each call, so the ui pointer stays valid for as long as the writer runs and nothing carries over
// between runs.
std::function<bool(const QString&)> slot(Writer writer) {
    return [writer](const QString& folder) {
        MessageBoxTaxFileUi ui;
        TaxFileContext context;
        if (!RunContext(context, &ui)) {
            return false;
        }
        const bool written = writer(context, folder);
        // Done whatever the writer returned, so a declined or failed run also hands back what it
        // had set.
        keepResults(context);
        return written;
    };
}

}  // namespace

FirmaRow FirmaOfTable(const xbase::Table& firma) {
    FirmaRow row;
    if (firma.eof()) {
        return row;
    }
    row.inn = fieldText(firma, "INN");
    row.kodPrich = fieldText(firma, "KOD_PRICH");
    row.kodGni = fieldText(firma, "KOD_GNI");
    row.name = fieldText(firma, "NAME");
    row.telefon = fieldText(firma, "TELEFON");
    row.surname = fieldText(firma, "SURNAME");
    row.name2 = fieldText(firma, "NAME2");
    row.patron = fieldText(firma, "PATRON");
    row.okato = fieldText(firma, "OKATO");
    row.regPf = fieldText(firma, "REG_PF");
    return row;
}

QVector<InvalPerson> InvalPersons(const QList<TRecInval>& list) {
    QVector<InvalPerson> persons;
    persons.reserve(list.size());
    for (const TRecInval& r : list) {
        InvalPerson p;
        p.fio = r.Fio;
        p.nomSprav = r.NomSprav;
        p.dateSprav = r.DateSprav;
        p.dateFrom = r.InvlBeg;
        p.dateTo = r.InvlEnd;
        p.group = r.GroupInv;
        p.doxGod = r.DoxGod;
        p.doxKvart = r.DoxKvart;
        p.doxMes1 = r.DoxMes1;
        p.doxMes2 = r.DoxMes2;
        p.doxMes3 = r.DoxMes3;
        persons.append(p);
    }
    return persons;
}

bool RunContext(TaxFileContext& context, TaxFileUi* ui) {
    report::Report* report = RunReport();
    if (report == nullptr) {
        return false;
    }
    // Borrowed pointers into the run's report: the context is usable only while that report
    // exists.
    context.report = &report->prepared();
    context.variables = &report->variables();
    // Without a FIRMA table the requisites become empty texts; this alone does not make the
    // context fail.
    context.firma = RunFirma() != nullptr ? FirmaOfTable(*RunFirma()) : FirmaRow{};
    context.listInval = InvalPersons(ListInval);
    settingsContext(context, ui);
    return true;
}

bool MessageBoxTaxFileUi::confirm(const QString& question) {
    return ui::confirm(question) == ui::Yes;
}

void MessageBoxTaxFileUi::message(const QString& text) {
    ui::information(text);
}

void RegisterTaxFileWriters() {
    GniWriters& w = TaxFileWriters();
    w.WriteFileAvEsn = slot(&WriteFileAvEsn);
    w.WriteFileAvPf = slot(&WriteFileAvPf);
    w.WriteFileDeclEsn = slot(&WriteFileDeclEsn);
    w.WriteFileDeclPf = slot(&WriteFileDeclPf);
    w.WriteOgniItf = [](const QString& path, const QString& formCode, const QString& date,
                        const QString& time) {
        MessageBoxTaxFileUi ui;
        TaxFileContext context;
        // The description file is made from the written file and the version text its
        // writer used.
        settingsContext(context, &ui);
        // Set by hand because this context is new and settingsContext does not fill the version.
        // The report, variables and requisites stay at their defaults here.
        context.sVersOtch = sVersOtch;
        WriteOgniItf(context, path, formCode, date, time);
    };
}

}  // namespace melta
