/*
 * Builds and shows the reports, mostly along one path: beginPlan settles the card, a Yslov call
 * may end the procedure, ApplyPersonFilter narrows the card table, TDModVed loads the form, its
 * variables are set, and prepare makes the pages to show. The order matters, since the filter
 * decides the card count and the variables must be there before the pages are made. Cash orders
 * and payslips report failures of the later steps themselves; the other procedures let them pass
 * to the caller.
 */
#include "statements/StatementReports.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"
#include "reports/frame/PersonRow.h"
#include "statements/DMSpis.h"
#include "statements/ShowOtchFR.h"
#include "statements/StatementError.h"
#include "statements/StatementFigures.h"
#include "statements/TDModVed.h"

#include <exception>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
const QString kFailure = QStringLiteral("Сбой в программе при построении отчета.");

int mainInteger(const char* key, int fallback) {
    return ProgIni->readInteger(kMain, QString::fromLatin1(key), fallback);
}

QString firmaText(const char* key) {
    return ProgIni->readString(QStringLiteral("Firma"), QString::fromLatin1(key), {});
}

// These name parts come from the [Firma] settings, whereas fioBux takes its own from the row of
// the organisation's table.
QString fioDir() {
    return SurnameInitials(firmaText("sSurnameRuk"), firmaText("sNameRuk"),
                           firmaText("sPatronRuk"));
}

// A field of the organisation's row, empty without one.
QString firmaField(TDModSpis& spis, const char16_t* name) {
    xbase::Table& firma = spis.ApTFirma.table();
    return firma.isOpen() && !firma.eof() ? firma.asString(name).trimmed() : QString();
}

QString fioBux(TDModSpis& spis) {
    return SurnameInitials(firmaField(spis, u"SURNAME"), firmaField(spis, u"NAME2"),
                           firmaField(spis, u"PATRON"));
}

// Steps 1 and 2; false when the procedure ends there.
bool beginPlan(TDModSpis& spis, const QString& record) {
    // SelectCard has already told the user why it failed, so callers just return. The record
    // number is read back from the table, which also covers an empty record, where the current
    // card is passed on.
    if (!SelectCard(spis, record)) {
        return false;
    }
    ::SpisGoTo(static_cast<std::int32_t>(spis.ApTSpis.table().recNo()));
    return true;
}

// The cards the filter lets through; the cursor is left on the first of them.
int filteredCount(xbase::Table& spis) {
    int count = 0;
    // The walk visits the cards under the current filter and ends past the last one; without the
    // first() after it the report would start at the end of the table. The card chosen by
    // SelectCard is no longer current afterwards.
    for (spis.first(); !spis.eof(); spis.skip()) {
        ++count;
    }
    spis.first();
    return count;
}

// The pages returned belong to the report, so the report must outlive the showing.
report::PreparedReport& prepare(report::Report& report) {
    QString error;
    if (!report.prepare(&error)) {
        throw StatementError(error);
    }
    return report.prepared();
}

void setVidNY(TDModVed& ved, const QString& vidNY) {
    ved.variables().set(QStringLiteral("VidNY"), vidNY);
}

// The message of a failure caught by the cash orders and payslips.
void reportFailure(const QString& detail) {
    ui::error(detail.isEmpty() ? kFailure : kFailure + QLatin1Char('\n') + detail);
}

// A failure handled here does not reach the main block: the procedure returns normally and the
// program's exit code stays 0. StatementError must be caught before std::exception, its base.
template <typename Body>
void caught(Body&& body) {
    try {
        body();
    } catch (const StatementError& e) {
        reportFailure(e.message());
    } catch (const xbase::XbaseError& e) {
        reportFailure(e.message());
    } catch (const std::exception& e) {
        reportFailure(QString::fromUtf8(e.what()));
    }
}

}  // namespace

bool SelectCard(TDModSpis& spis, const QString& record) {
    if (record.isEmpty()) {
        return true;
    }
    bool ok = false;
    // Text that is not a number counts as record 1, so "abc" selects the first card, while "0" and
    // "-3" do parse and are refused below.
    int number = record.trimmed().toInt(&ok);
    if (!ok) {
        number = 1;
    }
    xbase::Table& cards = spis.ApTSpis.table();
    // goTo takes an unsigned number, so values below 1 are kept from the cast, where -1 would
    // become 4294967295. A number beyond the last record shows as eof() after the move.
    if (number >= 1) {
        cards.goTo(static_cast<std::uint32_t>(number));
    }
    if (number < 1 || cards.eof()) {
        ui::error(QStringLiteral("В списке лиц (SPIS.DBF) нет карточки с номером записи %1 "
                                 "(всего записей: %2). Отчет не построен.")
                      .arg(number)
                      .arg(cards.recordCount()));
        return false;
    }
    return true;
}

QString ApplyPersonFilter(TDModSpis& spis) {
    const QString stored = ProgIni->readString(kMain, QStringLiteral("sFilSpis"), {});
    const PersonFilter::Stored filter = PersonFilter::fromStored(stored);
    // A refused filter throws before setFilter, so the table keeps the filter it had.
    if (filter.refused)
        throw StatementError(filter.message);
    spis.ApTSpis.table().setFilter(filter.filter);
    return filter.filter;
}

// Call this after ApplyPersonFilter: RecCount counts the filtered cards, and the counting leaves
// the cursor on the first of them. With the default months and the year "2004" the dates are
// "01.01.2004" and "31.12.2004".
void SetSharedVariables(TDModVed& ved, TDModSpis& spis) {
    report::Variables& v = ved.variables();
    v.set(QStringLiteral("DateStart"), DateStartText(mainInteger("iStartMes", 1), sOtchGod));
    v.set(QStringLiteral("DateFin"), DateFinText(mainInteger("iLastMes", 12), sOtchGod));
    v.set(QStringLiteral("DateSost"), mainInteger("iDateSost", 1));
    v.set(QStringLiteral("FioDir"), fioDir());
    v.set(QStringLiteral("FioBux"), fioBux(spis));
    v.set(QStringLiteral("RecCount"), filteredCount(spis.ApTSpis.table()));
}

void OtchVedom(TDModSpis& spis, const QString& record, int flag) {
    if (!beginPlan(spis, record) || !::YslovBild(true, false, false)) {
        return;
    }
    ApplyPersonFilter(spis);
    TDModVed ved(spis);
    report::Report& report =
        ved.load(flag == 1 ? QStringLiteral("frRepRPV") : QStringLiteral("frRepRV"));
    setVidNY(ved, {});
    SetSharedVariables(ved, spis);
    ShowOtchFR(prepare(report));
}

void OtchPlatVed(TDModSpis& spis, const QString& record) {
    if (!beginPlan(spis, record) || !::YslovVed()) {
        return;
    }
    ApplyPersonFilter(spis);
    TDModVed ved(spis);
    report::Report& report = ved.load(QStringLiteral("frRepPV"));
    const QString vedom = QStringLiteral("Vedom");
    // With iFilVidNY 0 the stored sVidNY is ignored, and the empty vidNY also leaves the caption
    // NameOnVid empty.
    const bool byKind = ProgIni->readInteger(vedom, QStringLiteral("iFilVidNY"), 0) != 0;
    const QString vidNY =
        byKind ? ProgIni->readString(vedom, QStringLiteral("sVidNY"), {}) : QString();
    setVidNY(ved, vidNY);
    ved.variables().set(QStringLiteral("NameOnVid"),
                        vidNY.isEmpty()
                            ? QString()
                            : QStringLiteral("по виду ") +
                                  ProgIni->readString(vedom, QStringLiteral("sNameNY"), {}));
    SetSharedVariables(ved, spis);
    ShowOtchFR(prepare(report));
}

void OtchKassOrd(TDModSpis& spis, const QString& record) {
    if (!beginPlan(spis, record) || !::YslovBild(true, false, true)) {
        return;
    }
    ::OpenApTableSprDok();
    // This stands outside caught, so a refused filter ends in the main block with a failing exit
    // code, unlike the errors of the steps below.
    ApplyPersonFilter(spis);
    TDModVed ved(spis);
    caught([&] {
        report::Report& report = ved.load(QStringLiteral("frRepKassOrd"));
        setVidNY(ved, {});
        SetSharedVariables(ved, spis);
        // One less than the stored start number: 5 gives 4, and the default gives 0.
        ved.variables().set(QStringLiteral("NomDok"), mainInteger("iNomerSprStart", 1) - 1);
        ShowOtchFR(prepare(report));
    });
}

void OtchSrZpl(TDModSpis& spis, const QString& record) {
    if (!beginPlan(spis, record) || !::YslovBild(true, false, false)) {
        return;
    }
    ApplyPersonFilter(spis);
    TDModVed ved(spis);
    report::Report& report = ved.load(QStringLiteral("frRepSrZpl"));
    report::Variables& v = ved.variables();
    // This procedure sets its own variables and does not call SetSharedVariables, so it sets no
    // DateStart, DateFin or RecCount and does no counting walk. The same day goes in twice, as a
    // number and as a long date text.
    const int day = mainInteger("iDateSost", 1);
    v.set(QStringLiteral("DateSost"), day);
    v.set(QStringLiteral("sDateSost"), LongDateText(DateOfDayNumber(day)));
    v.set(QStringLiteral("FioDir"), fioDir());
    v.set(QStringLiteral("Ogrn"), firmaText("sKodOGRN"));
    v.set(QStringLiteral("FioBux"), fioBux(spis));
    v.set(QStringLiteral("sInn"), firmaField(spis, u"INN"));
    v.set(QStringLiteral("sKpp"), firmaField(spis, u"KOD_PRICH"));
    v.set(QStringLiteral("sOkato"), firmaField(spis, u"OKATO"));
    ShowOtchFR(prepare(report));
}

void OtchKvitok(TDModSpis& spis, const QString& record) {
    if (!beginPlan(spis, record) || !::YslovKvit()) {
        return;
    }
    // Among these procedures only the payslips also keep the filter text in CurFilSpis; it is set
    // before the form is loaded.
    CurFilSpis = ApplyPersonFilter(spis);
    TDModVed ved(spis);
    caught([&] {
        report::Report& report = ved.load(QStringLiteral("frRepKvitok"));
        // Payslips go straight to the own preview, whatever bFRView says, and the kind selects
        // their set of buttons.
        ShowOwnPreview(prepare(report), PreviewKind::Payslip);
    });
}

void OtchExper(TDModSpis& spis, const QString& record) {
    if (!beginPlan(spis, record)) {
        return;
    }
    // No filter is applied and no form is loaded: the key comes from the card that beginPlan left
    // current, and the month found for it is shown as a plain number.
    const xbase::Table& cards = spis.ApTSpis.table();
    const QString key = KeyFIOTab(cards);
    ui::information(QStringLiteral("1"));
    ui::information(QString::number(::MesLastDox(key, cards.asDate(u"DATA_OUT"))));
}

}  // namespace melta
