/*
 * Produces the register from the card table narrowed by the stored person filter. PrepareReestr
 * loads the template, sets the filter on the module's shared card table, fills the report
 * variables and installs a callback that builds the short name from the row the table stands on.
 * ReestrGNI then prepares and shows the pages and takes the filter off again.
 */
#include "app/ndfl/ReestrGNI.h"

#include "app/ndfl/FormReport.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "core/SpisDModule.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/M_LibRun.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// The stored filter of the register, checked before it reaches the table engine.
QString registerFilter() {
    const QString stored = ProgIni->readString(kMain, QStringLiteral("sFilSpis"), QString());
    const PersonFilter::Stored checked = PersonFilter::fromStored(stored);
    // A refused filter is only reported; the register goes on with the filter the check returned.
    if (checked.refused)
        ui::warning(PersonFilter::refusedMessage(stored));
    return checked.filter;
}

// An empty part gives nothing rather than a lone dot, so SurnameInitials can skip it: "ИВАНОВ", ""
// and "Пётр" give "ИВАНОВ П.".
QString initial(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QString() : t.left(1) + QStringLiteral(".");
}

}  // namespace

QString SurnameInitials(const QString& surname, const QString& name, const QString& patron) {
    QStringList parts{surname.trimmed()};
    for (const QString& part : {initial(name), initial(patron)})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

bool PrepareReestr(TSpisDModule& module, int count, FormReport& form, QString* error) {
    if (!form.load(QStringLiteral("frRepReestr"), error))
        return false;
    report::Report& report = form.report();
    xbase::Table& firma = module.ApTFirma.table();
    xbase::Table& spis = module.ApTableSpis.table();
    // The filter goes on before first(), so that the table starts at a card that passes it.
    spis.setFilter(registerFilter());
    spis.first();
    report::Variables& v = report.variables();
    v.set(QStringLiteral("NomReestr"),
          QString::number(ProgIni->readInteger(kMain, QStringLiteral("iNomerFileGNI"), 1)));
    v.set(QStringLiteral("iStartNom"),
          ProgIni->readInteger(kMain, QStringLiteral("iNomerSprStart"), 1));
    v.set(QStringLiteral("sOtchGod"), sOtchGod);
    v.set(QStringLiteral("dDateSost"), ShortDateText(DayNumberToDate(ProgIni->readInteger(
                                           kMain, QStringLiteral("iDateSost"), 1))));
    v.set(QStringLiteral("sINN"), firma.eof() ? QString() : firma.asString(u"INN").trimmed());
    v.set(QStringLiteral("iKolDok"), count);
    // Answers only for FioShort, in whatever letter case, and returns false for other names. It
    // refers to the table itself, not a copy, so each call sees the row reached at that moment.
    report.onGetValue = [&spis](const QString& name, QVariant* value) {
        if (name.compare(QLatin1String("FioShort"), Qt::CaseInsensitive) != 0)
            return false;
        *value = spis.eof() ? QString()
                            : SurnameInitials(spis.asString(u"SURNAME"), spis.asString(u"NAME"),
                                              spis.asString(u"PATRON"));
        return true;
    };
    return true;
}

void ReestrGNI(TSpisDModule& module, int count) {
    xbase::Table& spis = module.ApTableSpis.table();
    FormReport form(module);
    QString error;
    try {
        if (PrepareReestr(module, count, form, &error) && form.report().prepare(&error))
            ShowOtchFRReestr(form.report().prepared());
        else
            ui::error(QStringLiteral("Ошибка при создании отчета."));
    } catch (const std::exception&) {
        ui::error(QStringLiteral("Ошибка при выводе отчета."));
    }
    // Reached after success, a reported failure and a caught exception alike; without it the
    // shared card table would stay filtered.
    spis.setFilter(QString());
}

}  // namespace melta
