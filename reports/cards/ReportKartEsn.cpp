/*
 * Produces three ESN card reports: a person's card, that card split by taxation regime, and a
 * summary card over the chosen persons. Each entry opens the module, gathers twelve month records,
 * turns them into report variables through CardFigures, adds the header and firm data, and then
 * shows the preview. The person's reports first move the staff table to the requested record,
 * because the helpers read whatever row it stands on. The summary walks the persons itself and
 * adds their records month by month before any report is built.
 */
#include "reports/cards/ReportKartEsn.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/Ml_Tool.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/report/UserDataSet.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/cards/CardFigures.h"
#include "reports/cards/CardTemplates.h"
#include "reports/cards/StatementRun.h"
#include "reports/frame/PersonRow.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/VarOtch.h"

#include <QApplication>
#include <QProgressBar>

#include <array>
#include <stdexcept>

namespace melta {
namespace {

using Months = std::array<TRecOneMesESN, 12>;
using VarSetter = std::function<void(const QString&, const QVariant&)>;

// The setting holds the year as an offset from 1998, so 5 stands for 2003. The fallback applies
// when the setting is absent, and the callers pass different ones.
QString yearText(int fallbackOtchGod) {
    return QString::number(
        ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), fallbackOtchGod) +
        1998);
}

// The first row of an open table whose UNIC is the person's; false when none.
bool findUnic(xbase::Table& table, const QString& unic) {
    // On success the table is left standing on the found row, and the callers read its fields
    // straight afterwards. Only the table side is trimmed here, so unic must come already trimmed.
    for (table.first(); !table.eof(); table.skip()) {
        if (table.asString(u"UNIC").trimmed() == unic) {
            return true;
        }
    }
    return false;
}

std::optional<QString> regionOf(TDModOtch& module, const QString& code) {
    // Without the classifier file the address is built without a region; it is not an error.
    if (!module.ApTK_regKW.fileExists()) {
        return std::nullopt;
    }
    module.ApTK_regKW.open();
    std::optional<QString> found;
    if (module.ApTK_regKW.seek(code)) {
        const xbase::Table& t = module.ApTK_regKW.table();
        // The text is put together before the table is closed, since the fields are read from its
        // current row.
        found = t.asString(u"NAME") + QLatin1Char(' ') + t.asString(u"SOCR");
    }
    module.ApTK_regKW.close();
    return found;
}

// The person the module stands on: months of the card and the header variables.
struct CardPerson {
    // Index 0 is January. lastIncome is the last month whose year-to-date figures are shown.
    Months months{};
    int lastIncome = 12;
};

// Reads the current row of the staff table, so openCard has to succeed first.
CardPerson personMonths(TDModOtch& module) {
    const xbase::Table& spis = module.ApTSpis.table();
    // A result below 1 is raised to January, so the month passed on is at least 1.
    const int first = std::max(1, MesDataIn(spis.asDate(u"DATA_IN")));
    CardPerson p;
    // The record is asked for in months before first as well, so each of the twelve card rows has
    // one.
    for (int m = 1; m <= 12; ++m) {
        ::OneMenAllMesESN(m, first, p.months[static_cast<std::size_t>(m - 1)]);
    }
    p.lastIncome = ::MesLastDox(KeyFIOTab(spis), spis.asDate(u"DATA_OUT"));
    return p;
}

// Fills the person's variables from the current staff row. The questionnaire and disability tables
// are opened only if their files exist and are closed again here; a missing file or row leaves
// their variables empty but still set.
void setHeader(TDModOtch& module, const VarSetter& set) {
    xbase::Table& spis = module.ApTSpis.table();
    const QString unic = spis.asString(u"UNIC").trimmed();
    QString datPasp;
    QString prof;
    if (module.taAnk.fileExists()) {
        module.taAnk.open();
        if (findUnic(module.taAnk.table(), unic)) {
            const xbase::Table& ank = module.taAnk.table();
            // Copied out before the table is closed below.
            datPasp = ank.asString(u"MBD") + QLatin1Char(' ') + ank.asString(u"PSP_DATE");
            prof = ank.asString(u"PROF");
        }
        module.taAnk.close();
    }
    set(QStringLiteral("YEAR"), yearText(5));
    for (const char* field : {"SURNAME", "NAME", "PATRON", "INN"}) {
        set(QString::fromLatin1(field), spis.asString(QString::fromLatin1(field)));
    }
    set(QStringLiteral("NOMPF"), spis.asString(u"NOM_PF"));
    set(QStringLiteral("GRAJ"), spis.asString(u"GRAJD"));
    set(QStringLiteral("NOMPASP"), spis.asString(u"PASP"));
    set(QStringLiteral("DATPASP"), datPasp);
    set(QStringLiteral("POL"), spis.asBool(u"MAN") ? QStringLiteral("М") : QStringLiteral("Ж"));
    set(QStringLiteral("DATBORN"), spis.asString(u"DAT_BORN"));
    set(QStringLiteral("PLACE"), CardAddress(CardAddressOf(module), [&module](const QString& code) {
            return regionOf(module, code);
        }));
    set(QStringLiteral("PROF"), prof);
    QString group, nomSprav, dateSprav;
    // Both the person's flag and the file are needed; a row in the disability table alone does not
    // put a group on the card.
    if (spis.asBool(u"INVAL") && module.ApTInval.fileExists()) {
        module.ApTInval.open();
        xbase::Table& inval = module.ApTInval.table();
        if (findUnic(inval, unic)) {
            bool ok = false;
            // An empty or non-numeric group fails the conversion. The user gets a message, the
            // group stays empty, and the certificate fields and the rest of the card are still
            // filled in.
            const int number = inval.asString(u"GR_INVL").trimmed().toInt(&ok);
            if (ok) {
                group = CardGroupInvText(number);
            } else {
                ui::error(QStringLiteral("Не заполнена группа инвалидности в личной карточке"));
            }
            nomSprav = inval.asString(u"NOM_SPRAV");
            dateSprav = inval.asString(u"DATE_SPRAV");
        }
        module.ApTInval.close();
    }
    set(QStringLiteral("GroupInv"), group);
    set(QStringLiteral("NomSprav"), nomSprav);
    set(QStringLiteral("DateSprav"), dateSprav);
}

// The organisation: NAMEFIRM, INN and KPP of the summary card, else the individual card's
// FirmaName and FirmaInn.
void setFirma(TDModOtch& module, const VarSetter& set, bool summary) {
    module.ApTFirma.open();
    xbase::Table& firma = module.ApTFirma.table();
    // Only the first row of the table is used. With an empty table the variables are set to empty
    // texts.
    firma.first();
    const bool row = !firma.eof();
    const QString name = row ? firma.asString(u"NAME") : QString();
    const QString inn = row ? firma.asString(u"INN") : QString();
    if (summary) {
        set(QStringLiteral("NAMEFIRM"), name);
        set(QStringLiteral("INN"), inn);
        set(QStringLiteral("KPP"), row ? firma.asString(u"KOD_PRICH") : QString());
    } else {
        set(QStringLiteral("FirmaName"), name);
        set(QStringLiteral("FirmaInn"), inn);
    }
    module.ApTFirma.close();
}

void prepareAndShow(report::Report& report, const QString& name) {
    RunPreviewLoop(report, name);
}

void runCard(const std::function<void()>& body) {
    RunCardsEntry({}, body);
}

// Puts the module on record recNo; false (after the message) when it names no card.
bool goToCard(TDModOtch& module, int recNo) {
    module.ApTSpis.open();
    xbase::Table& spis = module.ApTSpis.table();
    // The test for numbers below 1 comes first, because a negative number cast to unsigned would
    // turn into a very large one.
    if (recNo < 1 || static_cast<std::uint32_t>(recNo) > spis.recordCount()) {
        ui::error(NoCardMessage(recNo));
        return false;
    }
    module.spisGoTo(recNo);
    // Being within the count is not enough: the table must really stand on that record after the
    // move, or another person's card could be printed.
    if (spis.eof() || spis.recNo() != static_cast<std::uint32_t>(recNo)) {
        ui::error(NoCardMessage(recNo));
        return false;
    }
    return true;
}

// The module on the card and the template loaded; false when the card is not there.
bool openCard(TDModOtch& module, int recNo, report::Report& report, const QString& name) {
    // A wrong record number is answered with a message and false, while a template that fails to
    // load throws, since no card could be printed then.
    if (!goToCard(module, recNo)) {
        return false;
    }
    QString error;
    if (!LoadCardTemplate(report.tmpl(), name, &error)) {
        throw std::runtime_error(error.toStdString());
    }
    return true;
}

}  // namespace

QString NoCardMessage(int recNo) {
    return QStringLiteral("В списке работников нет карточки с номером записи ") +
           QString::number(recNo) + QLatin1Char('.');
}

// Takes the fields of the staff row the module stands on, untrimmed; CardAddress compares them
// exactly as they come.
CardAddressFields CardAddressOf(TDModOtch& module) {
    const xbase::Table& spis = module.ApTSpis.table();
    CardAddressFields f;
    f.faceIndex = spis.asString(u"FACE_PI");
    f.region = spis.asString(u"KOD_REGION");
    f.district = spis.asString(u"DISTRICT");
    f.town = spis.asString(u"TOWN");
    f.punkt = spis.asString(u"PUNKT");
    f.street = spis.asString(u"STREET");
    f.house = spis.asString(u"HOUSE");
    f.kor = spis.asString(u"KOR");
    f.flat = spis.asString(u"FLAT");
    return f;
}

void ReportKartEsn(int recNo) {
    runCard([recNo] {
        TDModOtch module;
        report::Report report;
        if (!openCard(module, recNo, report, QStringLiteral("KartID"))) {
            return;
        }
        report::Variables& vars = report.variables();
        const auto set = [&vars](const QString& n, const QVariant& v) { vars.set(n, v); };
        // From here on the staff table must stay on this person, as setHeader reads the same row.
        const CardPerson p = personMonths(module);
        SetCardMonths([&vars](const QString& n, const QString& v) { vars.set(n, v); }, p.months,
                      p.lastIncome);
        setHeader(module, set);
        setFirma(module, set, false);
        prepareAndShow(report, QStringLiteral("KartID"));
    });
}

void ReportKartEsnVm(int recNo) {
    runCard([recNo] {
        TDModOtch module;
        report::Report report;
        if (!openCard(module, recNo, report, QStringLiteral("KartIDvmen"))) {
            return;
        }
        report::Variables& vars = report.variables();
        const auto set = [&vars](const QString& n, const QVariant& v) { vars.set(n, v); };
        const CardSink sink = [&vars](const QString& n, const QString& v) { vars.set(n, v); };
        setHeader(module, set);
        const CardPerson p = personMonths(module);
        const int tip =
            ProgIni->readInteger(QStringLiteral("ESN"), QStringLiteral("iTipKartESN"), 1);
        // One record for each of the three sections; the report steps through them and the
        // handlers below refill the variables at each step.
        report::UserDataSet sections(3);
        // Captures by reference: the months, the setting, the data set and the variables must live
        // until the preview has ended, which they do as locals of this body.
        const auto section = [&] {
            // recNo counts from 0 here, so 1 is added to get the section number.
            const int s = sections.recNo() + 1;
            // A position outside the three sections changes nothing and leaves the variables of
            // the last section as they were.
            if (s >= 1 && s <= 3) {
                vars.set(QStringLiteral("RazdelNo"), s);
                SetRegimeSection(sink, s, p.months, p.lastIncome, tip);
            }
        };
        // The same handler serves the first record and each later one, so section 1 is filled in
        // before it is printed.
        sections.onFirst = section;
        sections.onNext = section;
        report.addDataSet(QStringLiteral("UDSRazdel"), &sections);
        prepareAndShow(report, QStringLiteral("KartIDvmen"));
    });
}

void ReportKartEsnAll() {
    runCard([] {
        TDModOtch module;
        module.ApTSpis.open();
        const std::optional<QList<int>> persons = FilteredPersons(module);
        // No list means there is nothing to report, and the run ends without a preview; an empty
        // list goes on and gives a card of zero totals.
        if (!persons) {
            return;
        }
        Months totals{};
        TForm1 progress;
        // The upper bound is at least 1 because Qt shows a busy indicator for a range of 0 to 0.
        progress.ProgressBar1->setRange(0, std::max(1, static_cast<int>(persons->size())));
        progress.show();
        for (int recNo : *persons) {
            // Lets the window repaint and a cancel click arrive during the loop; without it the
            // flag tested next could not be set by the user.
            QApplication::processEvents();
            if (bOtchCancel) {
                // Cleared before leaving, or the next run would stop at its first person. A
                // cancelled run shows no card, not even a partial one.
                bOtchCancel = false;
                return;
            }
            // Counted before the NO_ESN test, so the bar also moves on for persons who are left
            // out of the totals.
            progress.ProgressBar1->setValue(progress.ProgressBar1->value() + 1);
            module.spisGoTo(recNo);
            const xbase::Table& spis = module.ApTSpis.table();
            if (spis.asBool(u"NO_ESN")) {
                continue;
            }
            const int first = std::max(1, MesDataIn(spis.asDate(u"DATA_IN")));
            for (int m = 1; m <= 12; ++m) {
                // A fresh zero record for each month, so nothing from the previous month or person
                // can get into the sums.
                TRecOneMesESN r{};
                ::OneMenAllMesESN(m, first, r);
                ::SumRecEsn(r, totals[static_cast<std::size_t>(m - 1)], true);
            }
        }
        // Hidden before the preview opens, so the progress window does not stay on screen beside
        // it.
        progress.hide();
        report::Report report;
        QString error;
        if (!LoadCardTemplate(report.tmpl(), QStringLiteral("KartIDSvod"), &error)) {
            throw std::runtime_error(error.toStdString());
        }
        report::Variables& vars = report.variables();
        const auto set = [&vars](const QString& n, const QVariant& v) { vars.set(n, v); };
        set(QStringLiteral("YEAR"), yearText(7));
        setFirma(module, set, true);
        // The totals take the place of a person's twelve records. No last income month applies to
        // a group, so no year-to-date figures are blanked.
        FillCardArrays([&vars](const QString& n, const QString& v) { vars.set(n, v); }, totals);
        prepareAndShow(report, QStringLiteral("KartIDSvod"));
    });
}

}  // namespace melta
