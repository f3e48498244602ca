/*
 * Fills three pension contribution forms through one class, PfAvForm, whose PfForm value picks the
 * template, the conditions and the set of variables. RunReportPlan drives it: beforeLoop creates
 * the figures, person adds one employee at a time, afterLoop closes the sums, and writeVariables
 * passes everything to the report through a VariableSink. beforeLoop has to come first because the
 * other steps use sums_ unchecked. The page count exists only once pages are built, so
 * afterPrepare puts it in last.
 */
#include "reports/pfr/ReportAvPf.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PersonRow.h"
#include "reports/frame/PreviewChanges.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/ReportValues.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/LibraryPersonSource.h"

#include <QDate>

// loadTemplate calls this before opening a ":/templates" path, which cannot be found until the
// resource is registered.
static void initPfrFormResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(pfrforms);
}

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
const QString kFirma = QStringLiteral("Firma");

QString setting(const QString& section, const QString& key, const QString& def = {}) {
    return ProgIni->readString(section, key, def);
}

// Filled up on the right with "0" to width characters, then cut to cut characters.
QString zeroFilled(const QString& text, int width, int cut) {
    // A ten-digit INN such as 7701234567 becomes 770123456700 with width and cut 12. With width 13
    // and cut 15, a text of 14 or 15 characters passes whole and only shorter ones are filled.
    QString t = text;
    if (t.size() < width) {
        t += QString(width - t.size(), QLatin1Char('0'));
    }
    return t.left(cut);
}

// With signing dates switched off the field stays blank. Otherwise the day number becomes eight
// digits without separators: 37622 gives 01012003.
QString dateSign() {
    if (!ProgIni->readBool(QStringLiteral("ESN"), QStringLiteral("bSign"), true)) {
        return {};
    }
    const int day = ProgIni->readInteger(kMain, QStringLiteral("iDateSost"), 0);
    return QDate(1899, 12, 30).addDays(day).toString(QStringLiteral("ddMMyyyy"));
}

// The person's INN variable; an INN not in the settings asks for the person's own page.
void innVariable(const VariableSink& sink, const QString& key, const QString& name,
                 bool organisation, bool& page) {
    // A missing or empty setting ends up as twelve zeros here, so one comparison covers both. page
    // is only ever raised, never lowered, so a flag set earlier stays set. For anyone but an
    // organisation the INN is checked but not printed.
    const QString t = zeroFilled(setting(kFirma, key, QStringLiteral("000000000000")), 12, 12);
    QString value = organisation ? t : QString();
    if (t == QStringLiteral("000000000000")) {
        page = true;
        value.clear();
    }
    sink(name, value);
}

}  // namespace

void WritePfHeader(const VariableSink& sink, const PfFirmaFields& firma, bool declaration) {
    // A Russian organisation has a ten-digit INN and an individual a twelve-digit one. Any other
    // length, an empty INN included, is handled as an individual.
    const bool organisation = firma.inn.trimmed().size() == 10;
    sink(QStringLiteral("DateSign"), dateSign());
    const QString ogrn =
        setting(kFirma, QStringLiteral("sKodOGRN"), QStringLiteral("0000000000000"));
    if (declaration) {
        // Blank for now, so the variables exist when the report is first prepared; afterPrepare
        // puts the page count into them.
        for (const char* name : {"Page1", "Page2", "Page3"}) {
            sink(QString::fromLatin1(name), QString());
        }
        // An organisation's number has 13 digits and an entrepreneur's 15, so up to 15 are kept
        // and the organisation's field takes the first 13. Only one of the two fields is filled.
        const QString o = zeroFilled(ogrn, 13, 15);
        sink(QStringLiteral("OGRN"), organisation ? o.left(13) : QString());
        sink(QStringLiteral("OGRNIP"), organisation ? QString() : o.left(15));
        sink(QStringLiteral("TipFirm"), organisation ? QStringLiteral("1") : QStringLiteral("3"));
    } else {
        sink(QStringLiteral("OGRN"), zeroFilled(ogrn, 13, 13));
    }
    innVariable(sink, QStringLiteral("sINNRuk"), QStringLiteral("INNr"), organisation, bPageRuk);
    sink(QStringLiteral("TelRuk"), setting(kFirma, QStringLiteral("sTelRuk")));
    sink(QStringLiteral("FioRuk"),
         organisation ? setting(kFirma, QStringLiteral("sSurnameRuk")) + QLatin1Char(' ') +
                            setting(kFirma, QStringLiteral("sNameRuk")) + QLatin1Char(' ') +
                            setting(kFirma, QStringLiteral("sPatronRuk"))
                      : QString());
    sink(QStringLiteral("FioBuh"), organisation ? firma.surname.trimmed() + QLatin1Char(' ') +
                                                      firma.name2.trimmed() + QLatin1Char(' ') +
                                                      firma.patron.trimmed()
                                                : QString());
    innVariable(sink, QStringLiteral("sINNBuh"), QStringLiteral("INNb"), organisation, bPageBuh);
    sink(QStringLiteral("TelBuh"), firma.telefon.trimmed());
}

// lastMonth is used only for the printed month count; the period code is worked out separately
// from months below.
void WritePfDocument(const VariableSink& sink, int lastMonth, bool declaration) {
    // The last digit of a four-digit year: "2003" prints 3. A shorter text gives a blank instead
    // of reading past its end.
    sink(QStringLiteral("god"), sOtchGod.size() >= 4 ? QString(sOtchGod.at(3)) : QString());
    // Russian uses a different noun form from five upwards: 3 месяца, but 9 месяцев.
    sink(QStringLiteral("mesc"),
         QString::number(lastMonth) +
             (lastMonth <= 4 ? QStringLiteral(" месяца") : QStringLiteral(" месяцев")));
    // 1 is the first submission, without a correction number. With 3, the declaration prints
    // correction 2, while the other form prints the setting itself, 3.
    const int variant = ProgIni->readInteger(kMain, QStringLiteral("iVarFOtch"), 1);
    if (variant == 1) {
        sink(QStringLiteral("VidDok"), QStringLiteral("1"));
        sink(QStringLiteral("NomKorr"), QString());
    } else {
        sink(QStringLiteral("VidDok"), QStringLiteral("3"));
        sink(QStringLiteral("NomKorr"),
             declaration ? QString::number(variant - 1)
                         : setting(kMain, QStringLiteral("iVarFOtch")).trimmed());
    }
    const int months = declaration ? kDeclarationLastMonth
                                   : ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 3);
    static const char* const periods[4][2] = {{"3", "1"}, {"6", "2"}, {"9", "3"}, {"0", ""}};
    // Months map to quarters by whole division: 6 gives index 1, so codes 6 and 2; 12 gives index
    // 3, so code 0 and a blank quarter. Outside 1 to 12 neither variable is set, and the check
    // also keeps the index inside the table.
    if (months >= 1 && months <= 12) {
        const int q = (months - 1) / 3;
        sink(QStringLiteral("OtchPer"), QString::fromLatin1(periods[q][0]));
        sink(QStringLiteral("NomKvart"), QString::fromLatin1(periods[q][1]));
    }
}

PfAvForm::PfAvForm(PfForm form) : form_(form) {}

PfVariant PfAvForm::variant() const {
    return form_ == PfForm::AvPfN ? PfVariant::Simple : PfVariant::Full;
}

ConditionGroups PfAvForm::conditions() const {
    ConditionGroups g;
    // The declaration does not ask for a period, because its last month is fixed by
    // kDeclarationLastMonth.
    g.period = form_ != PfForm::DeclPf;
    g.fileNumber = true;
    g.formVariant = true;
    g.sort = false;
    g.regression = form_ != PfForm::AvPfN;
    return g;
}

EditableForm PfAvForm::editableForm() const {
    switch (form_) {
        case PfForm::AvPf:
            return EditableForm::AvPf;
        case PfForm::AvPfN:
            return EditableForm::None;  // no writer reads its template
        case PfForm::DeclPf:
            return EditableForm::DeclPf;
    }
    return EditableForm::None;
}

// Besides naming the resource file, this is the key writeVariables gives to SetPrintedPages, so a
// renamed template affects both.
QString PfAvForm::templateName() const {
    switch (form_) {
        case PfForm::AvPf:
            return QStringLiteral("frAV_PF");
        case PfForm::AvPfN:
            return QStringLiteral("AV_PF");
        case PfForm::DeclPf:
            return QStringLiteral("frDecl_PF");
    }
    return {};
}

bool PfAvForm::loadTemplate(report::Template& tmpl, QString* error) {
    initPfrFormResourcesOutsideNamespace();
    return tmpl.loadFile(
        QStringLiteral(":/templates/pfr/") + templateName() + QStringLiteral(".xml"), error);
}

// Fresh figures for each loop, so nothing carries over from an earlier run. Apart from the
// declaration, at least three months are covered: a setting of 1 or 2 still gives 3.
void PfAvForm::beforeLoop(TDModOtch&) {
    const int n = form_ == PfForm::DeclPf
                      ? kDeclarationLastMonth
                      : std::max(ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 12), 3);
    iLastMesOtch = n;
    const bool regr = ProgIni->readBool(kMain, QStringLiteral("bFillRegr"), true);
    sums_ = std::make_unique<PfAvFigures>(variant(), n, regr, PfBrackets);
}

void PfAvForm::person(TDModOtch& module) {
    const xbase::Table& spis = module.ApTSpis.table();
    // Persons marked NO_ESN add nothing to any of the three forms.
    if (spis.asBool(u"NO_ESN")) {
        return;
    }
    const int group = PensAgeGroup(spis);
    // Months count from 1, so a smaller result is raised to January.
    const int first = std::max(MesDataIn(spis), 1);
    // The simple form takes the last month from the leaving date alone; the two full forms ask
    // MesLastDox, which also gets the person's key.
    const int last = form_ == PfForm::AvPfN
                         ? MesDataOut(spis)
                         : ::MesLastDox(KeyFIOTab(spis), spis.asDate(u"DATA_OUT"));
    // The source lives only for this call, so addPerson must not keep a reference to it.
    LibraryPersonSource source(static_cast<std::int32_t>(spis.recNo()));
    sums_->addPerson(source, group, first, last);
}

void PfAvForm::afterLoop() {
    sums_->finish(form_ == PfForm::DeclPf
                      ? kDeclarationLastMonth
                      : ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 3));
}

// The organisation's row is copied and its table closed before the header is written. With no row
// the fields stay empty, and WritePfHeader then treats the payer as an individual.
void PfAvForm::writeAll(const VariableSink& sink) {
    if (form_ != PfForm::AvPfN) {
        TDModOtch module;
        module.ApTFirma.open();
        xbase::Table& t = module.ApTFirma.table();
        t.first();
        PfFirmaFields firma;
        if (!t.eof()) {
            firma = {t.asString(u"INN"), t.asString(u"SURNAME"), t.asString(u"NAME2"),
                     t.asString(u"PATRON"), t.asString(u"TELEFON")};
        }
        module.ApTFirma.close();
        WritePfHeader(sink, firma, form_ == PfForm::DeclPf);
    }
    // The place-of-submission marks are typed by the user; the file writers read them.
    if (form_ == PfForm::AvPf) {
        for (const char* name : {"TipOrg1", "TipOrg2", "TipOrg4"}) {
            sink(QString::fromLatin1(name), QString());
        }
    } else if (form_ == PfForm::DeclPf) {
        sink(QStringLiteral("TipOrg1"), QString());
    }
    sums_->writeVariables(sink);
    if (form_ == PfForm::DeclPf) {
        sums_->writeDigits(sink, 0);
    }
    // The simple form has no document kind, correction number or period code, so it gets just the
    // year digit and the month count.
    if (form_ == PfForm::AvPfN) {
        sink(QStringLiteral("god"), sOtchGod.size() >= 4 ? QString(sOtchGod.at(3)) : QString());
        sink(QStringLiteral("mesc"), QString::number(sums_->lastMonth()) +
                                         (sums_->lastMonth() <= 4 ? QStringLiteral(" месяца")
                                                                  : QStringLiteral(" месяцев")));
    } else {
        WritePfDocument(sink, sums_->lastMonth(), form_ == PfForm::DeclPf);
    }
}

// Two cells for the count: 7 pages give 0 and 7, 12 give 1 and 2. From 100 upwards only the first
// two digits are used.
PageDigits PageCountDigits(int pages) {
    const QString text = QString::number(pages);
    if (text.size() == 1) {
        return {QStringLiteral("0"), text};
    }
    return {text.left(1), text.mid(1, 1)};
}

void PfAvForm::writeVariables(report::Report& report) {
    // Captures the report by reference, so the sink must not outlive this call.
    const VariableSink sink = [&report](const QString& name, const QString& value) {
        report.variables().set(name, value);
    };
    writeAll(sink);
    if (form_ == PfForm::AvPfN) {
        return;
    }
    firma_.attach(report);
    if (form_ == PfForm::AvPf) {
        SetPrintedPages(report.tmpl(), templateName());
    }
}

void PfAvForm::afterPrepare(report::Report& report) {
    // The declaration takes its page count once; later preparations keep the first values. The
    // AvPf form is filled again after each preparation.
    if (form_ == PfForm::AvPfN || (form_ == PfForm::DeclPf && pageCountSet_)) {
        return;
    }
    const PageDigits digits = PageCountDigits(report.prepared().pageCount());
    report::PreparedReport& prepared = report.prepared();
    // The pages are already built, so the digits are written straight into their memos; a variable
    // changed now would show only at the next preparation.
    prepared.setText(QStringLiteral("Memo1372"), QStringLiteral("0"));
    prepared.setText(QStringLiteral("Memo1373"), digits.tens);
    prepared.setText(QStringLiteral("Memo1376"), digits.units);
    if (form_ == PfForm::DeclPf) {
        // Keeps the count for later preparations, which build their pages from the variables
        // again.
        report.variables().set(QStringLiteral("Page1"), QStringLiteral("0"));
        report.variables().set(QStringLiteral("Page2"), digits.tens);
        report.variables().set(QStringLiteral("Page3"), digits.units);
        pageCountSet_ = true;
    }
}

namespace {
bool runForm(PfForm form, const PlanOptions& options = {}) {
    PfAvForm f(form);
    RunReportPlan(f, options);
    // Reports the program-wide conditions flag as it stands after the run, not a result of
    // RunReportPlan.
    return bYslovOk;
}
}  // namespace

bool ReportAvPf() {
    return runForm(PfForm::AvPf);
}

bool ReportAvPfN() {
    return runForm(PfForm::AvPfN);
}

bool ReportDeclPf() {
    // RunDeclPf has asked the conditions already.
    PlanOptions options;
    options.conditionsConfirmed = true;
    return runForm(PfForm::DeclPf, options);
}

}  // namespace melta
