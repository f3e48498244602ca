/*
 * Asks for the persons and the month, then prints a pay slip for each chosen person. RunCardsEntry
 * runs AskKvitokConditions first and showSlips only after it returns true. Nothing passes directly
 * between the two: showSlips reads the month, year and person filter back from ProgIni and opens
 * its own data module.
 */
#include "reports/cards/ReportKvitok.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/cards/CardTemplates.h"
#include "reports/cards/StatementRun.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TFormYslKvit.h"

#include <QSpinBox>

#include <stdexcept>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// The first letter of the trimmed text with a dot; a blank name gives no lone dot.
QString initial(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QString() : t.left(1) + QLatin1Char('.');
}

void showSlips() {
    TDModOtch module;
    module.ApTSpis.open();
    module.ApTFirma.open();
    const std::optional<QList<int>> persons = FilteredPersons(module);
    // A refused filter has already shown its message, so the run ends quietly here and
    // ReportKvitok still returns true.
    if (!persons) {
        return;
    }
    report::Report report;
    QString error;
    if (!LoadCardTemplate(report.tmpl(), QStringLiteral("Kvitok"), &error)) {
        throw std::runtime_error(error.toStdString());
    }
    report::Variables& vars = report.variables();
    const StatementSink sink = [&vars](const QString& n, const QString& v) { vars.set(n, v); };
    xbase::Table& firma = module.ApTFirma.table();
    firma.first();
    sink(QStringLiteral("FirmaName"), firma.eof() ? QString() : firma.asString(u"NAME"));
    const int month = ProgIni->readInteger(kMain, QStringLiteral("iKvitMes"), 1);
    // The setting holds an offset from 1998, so the default 5 means 2003.
    const int year = ProgIni->readInteger(kMain, QStringLiteral("OtchGod"), 5) + 1998;
    PersonRowsDataSet rows(module, *persons);
    rows.onRow = [&](int, int rank) {
        const xbase::Table& spis = module.ApTSpis.table();
        sink(QStringLiteral("KvitFio"), spis.asString(u"TAB_N") + QLatin1Char(' ') +
                                            spis.asString(u"SURNAME") + QLatin1Char(' ') +
                                            initial(spis.asString(u"NAME")) + QLatin1Char(' ') +
                                            initial(spis.asString(u"PATRON")));
        // PersonRowsDataSet has put the module on this person before onRow runs, and both library
        // calls rely on that. RecManNDFL takes the first month before the last, OneMenAllMesESN
        // the last before the first; both cover January to the slip's month.
        TRecOneMesNDFL n{};
        ::RecManNDFL(1, month, n);
        TRecOneMesESN e{};
        ::OneMenAllMesESN(month, 1, e);
        SetKvitokVariables(sink, n, e, month, year, rank == 1);
    };
    report.addDataSet(QStringLiteral("frDBDataSet4"), &rows);
    RunPreviewLoop(report, QStringLiteral("Kvitok"));
    module.ApTFirma.close();
}

}  // namespace

bool AskKvitokConditions() {
    TDModOtch module;
    module.ApTShop.open();
    module.ApTSpis.open();
    frame::TFormYslKvit dialog(module);
    dialog.RadioGroupFilSpis->setShopCode(ProgIni->readString(kMain, QStringLiteral("sShop"), {}));
    dialog.RadioGroupFilSpis->setItemIndex(
        ProgIni->readInteger(kMain, QStringLiteral("iFilSpis"), 2));
    // The same default as in showSlips, so a missing setting means January in both.
    dialog.SpinEditMes1->setValue(ProgIni->readInteger(kMain, QStringLiteral("iKvitMes"), 1));
    const bool ok = dialog.exec() == QDialog::Accepted;
    module.closeAll();
    return ok;
}

bool ReportKvitok() {
    return RunCardsEntry(AskKvitokConditions, showSlips);
}

}  // namespace melta
