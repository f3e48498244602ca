/*
 * Builds two ESN forms, the advance payment and the yearly declaration, from one class switched by
 * declaration_. The report plan drives AvEsnForm: beforeLoop resets the collectors, person
 * computes one employee's records and passes them to figures_, EsnBrackets and ListInval,
 * afterLoop closes the sums, and writeVariables turns everything into report variables and data
 * sets. EsnBrackets and ListInval are globals shared with other units, so they hold one form at a
 * time. SetEsnFormValues derives the dependent cells last and runs again when the document begins.
 */
#include "reports/esn/ReportAvEsn.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/LawPeriod.h"
#include "core/MesESN.h"
#include "core/PersonFilter.h"
#include "platform/report/Report.h"
#include "platform/report/TableDataSet.h"
#include "platform/report/Template.h"
#include "platform/report/UserDataSet.h"
#include "platform/report/Variables.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/PersonRow.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/ReportRun.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"

#include <QDate>

#include <array>
#include <memory>

#include <exception>

// Q_INIT_RESOURCE declares an external function and therefore cannot be used inside a namespace,
// which is why this wrapper stands at global scope.
static void initEsnFormResources() {
    Q_INIT_RESOURCE(esnforms);
}

namespace melta {
namespace {

QString iniText(const char* section, const char* key, const QString& def = {}) {
    return ProgIni->readString(QString::fromLatin1(section), QString::fromLatin1(key), def);
}

int iniInt(const char* section, const char* key, int def) {
    return ProgIni->readInteger(QString::fromLatin1(section), QString::fromLatin1(key), def);
}

// A text padded on the right with "0" to width, then cut to it.
QString zeroPadded(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char('0'), true);
}

// The integer of a text; empty or not an integer counts 0.
std::int64_t integerOf(const QString& text) {
    bool ok = false;
    const std::int64_t value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Zero becomes an empty cell; integerOf reads that empty text back as 0, so the sums in
// SetEsnFormValues are not disturbed.
QString nonZero(std::int64_t value) {
    return value == 0 ? QString() : QString::number(value);
}

// The parameter second names the field of the middle part, because the person table calls it NAME
// and the FIRMA table NAME2.
QString fio(const xbase::Table& t, const char* second) {
    return t.asString(QStringLiteral("SURNAME")).trimmed() + QLatin1Char(' ') +
           t.asString(QString::fromLatin1(second)).trimmed() + QLatin1Char(' ') +
           t.asString(QStringLiteral("PATRON")).trimmed();
}

// The name is set first, so an entry without a certificate still shows the person. If the
// certificate table is not open or holds no record for this UNIC, the other fields keep their
// defaults. The locate call moves the cursor of the certificate table, not that of the person
// loop.
void fillInval(TRecInval& rec, xbase::Table& spis, TDModOtch& module) {
    rec.Fio = fio(spis, "NAME");
    const QString unic = spis.asString(QStringLiteral("UNIC")).trimmed();
    if (!module.ApTInval.active()) {
        return;
    }
    xbase::Table& inval = module.ApTInval.table();
    if (!inval.locate(PersonFilter::unicExact(unic))) {
        return;
    }
    rec.NomSprav = inval.asString(QStringLiteral("NOM_SPRAV")).trimmed();
    rec.DateSprav = inval.asDate(QStringLiteral("DATE_SPRAV"));
    rec.InvlBeg = inval.asDate(QStringLiteral("INVL_BEG"));
    rec.InvlEnd = inval.asDate(QStringLiteral("INVL_END"));
    rec.DateInv = InvalPeriodText(rec.InvlBeg, rec.InvlEnd);
    bool ok = false;
    const int group = inval.asString(QStringLiteral("GR_INVL")).trimmed().toInt(&ok);
    // A group that is not a number becomes 0, which InvalGroupText shows as empty text.
    rec.GroupInv = ok ? group : 0;
}

}  // namespace

void InitEsnFormResources() {
    initEsnFormResources();
}

void ClearRecInval(TRecInval& R) {
    R = TRecInval{};
}

FirmaRequisites::FirmaRequisites() = default;
FirmaRequisites::~FirmaRequisites() = default;

// Tries three sources in turn: the FIRMA table of the run, one opened through an own module, and a
// single record that answers each field with empty text, so the template finds "ApTable1" in all
// cases. module_ is a member because the data set reads its table later. Ownership stays in set_,
// so this object must outlive the report's use of the data set; a second attach reuses the same
// set.
void FirmaRequisites::attach(report::Report& report) {
    if (!set_ && RunFirma()) {
        set_ = std::make_unique<report::TableDataSet>(*RunFirma());  // the run's own FIRMA
    }
    if (!set_) {
        try {
            module_ = std::make_unique<TDModOtch>();
            module_->ApTFirma.open();
            set_ = std::make_unique<report::TableDataSet>(module_->ApTFirma.table());
        } catch (const std::exception&) {
            auto empty = std::make_unique<report::UserDataSet>(1);
            empty->onValue = [](const QString&) { return QVariant(QString()); };
            set_ = std::move(empty);
        }
    }
    report.addDataSet(QStringLiteral("ApTable1"), set_.get());
}

AvEsnForm::AvEsnForm(bool declaration) : declaration_(declaration) {}
AvEsnForm::~AvEsnForm() = default;

ConditionGroups AvEsnForm::conditions() const {
    ConditionGroups g;
    // The declaration has the fixed last month kDeclarationLastMonth, so only the advance form
    // asks for a period.
    g.period = !declaration_;
    g.fileNumber = true;
    g.formVariant = true;
    g.regression = true;
    return g;
}

EditableForm AvEsnForm::editableForm() const {
    return declaration_ ? EditableForm::DeclEsn : EditableForm::AvEsn;
}

QString AvEsnForm::templateName() const {
    return declaration_ ? QStringLiteral("frDecl_ESN") : QStringLiteral("frAV_ESN");
}

bool AvEsnForm::loadTemplate(report::Template& tmpl, QString* error) {
    // The registration has to come before the lookup: Qt does not register resources from a static
    // library by itself, and the template would not be found.
    InitEsnFormResources();
    return tmpl.loadResource(templateName(), error);
}

void AvEsnForm::beforeLoop(TDModOtch& module) {
    // At least 3, because person reads the months lastMonth_ - 2 to lastMonth_: a stored 2 is
    // raised to 3 and gives months 1 to 3 instead of starting at month 0.
    lastMonth_ = declaration_ ? kDeclarationLastMonth : std::max(iniInt("Main", "iLastMes", 12), 3);
    iLastMesOtch = lastMonth_;
    const bool early = IsYearBefore2005(OtchGodYear());
    figures_ = std::make_unique<AvEsnFigures>(
        lastMonth_, declaration_ ? kDeclarationLastMonth : iniInt("Main", "iLastMes", 3),
        ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bFillRegr"), true), early);
    // Both collectors are globals that only grow during the loop, so rows of an earlier run would
    // otherwise be added to this one.
    EsnBrackets.clear();
    ListInval.clear();
    try {
        module.ApTInval.open();
    } catch (const std::exception&) {
        // no certificates: the entries keep the names only
    }
}

// Works out one employee in three stages: the period record, the three month records together with
// the certificate entry, and the handover to the collectors. Persons marked NO_ESN leave at once
// and appear in none of them.
void AvEsnForm::person(TDModOtch& module) {
    xbase::Table& spis = module.ApTSpis.table();
    if (spis.asBool(QStringLiteral("NO_ESN"))) {
        return;
    }
    const int recNo = static_cast<int>(spis.recNo());
    // The span of work is cut to the reporting period: it starts no earlier than month 1 and ends
    // at the last month with income or at lastMonth_, whichever comes first.
    const int first = std::max(MesDataIn(spis), 1);
    const int last = std::min(
        static_cast<int>(::MesLastDox(KeyFIOTab(spis), spis.asDate(QStringLiteral("DATA_OUT")))),
        lastMonth_);
    // The order matters: the record is initialised, filled with the amounts, given its headcount
    // shares and then adjusted. AddEsnBracketsChisl below needs both the shares and the adjusted
    // bases.
    AvEsnPerson p;
    ::InitRecOneMesESN(p.period);
    ::RecESN_andVmen(last, first, p.period);
    ::OneMenChisl(first, p.period, recNo);
    AvEsnFigures::AdjustBudget(p.period);

    TRecOneMesESN upToL;
    ::InitRecOneMesESN(upToL);
    ::OneMenAllMesESN(lastMonth_, first, upToL);
    // The exempt amount up to the last month decides whether the benefit was used; the INVAL mark
    // alone does not put a person on the list.
    const Money exempt = upToL[EsnRec::PeriodExemptInvalid];
    const bool marked = spis.asBool(QStringLiteral("INVAL"));
    TRecInval inval;
    // With lastMonth_ 9 the turns build the records up to months 7, 8 and 9. The entry inval grows
    // across them: the first turn fetches the certificate, each turn stores its month, and the
    // last one completes the entry and appends it.
    for (int m = 0; m < 3; ++m) {
        TRecOneMesESN& P = p.months[m];
        ::InitRecOneMesESN(P);
        ::OneMenAllMesESN(lastMonth_ - 2 + m, first, P);
        ::OneMenChisl(first, P, recNo);
        AvEsnFigures::AdjustBudget(P);
        if (exempt > Money() && marked) {
            const std::int32_t dox = CurrToRub(P[EsnRec::MonthExemptInvalid]);
            if (m == 0) {
                fillInval(inval, spis, module);
                inval.DoxMes1 = dox;
            } else if (m == 1) {
                inval.DoxMes2 = dox;
            } else {
                inval.DoxMes3 = dox;
                // P now reaches up to lastMonth_, so its period field holds the amount for the
                // whole period.
                inval.DoxGod = CurrToRub(P[EsnRec::PeriodExemptInvalid]);
                // The quarter is the sum of the months already converted to roubles, so it always
                // agrees with the figures beside it: 1 000, 1 200 and 900 give 3 100.
                inval.DoxKvart = inval.DoxMes1 + inval.DoxMes2 + inval.DoxMes3;
                ListInval << inval;
            }
        }
    }
    // The message only informs: the person gets no line in the appendix but still enters the
    // figures and the interval table below.
    if (exempt > Money() && !marked) {
        ui::information(QStringLiteral("У сотрудника ") +
                        spis.asString(QStringLiteral("SURNAME")).trimmed() +
                        QStringLiteral(" не заполнены реквизиты\rсправки об инвалидности в "
                                       "личной карточке."));
    }
    figures_->addPerson(p);
    AddEsnBracketsChisl(EsnBrackets, p.period, lastMonth_, IsYearBefore2005(OtchGodYear()));
}

void AvEsnForm::afterLoop() {
    if (figures_) {
        figures_->finish();
    }
    // An empty list hides the appendix pages in writeVariables.
    bPageInval = !ListInval.isEmpty();
}

// Fills the variables that identify the payer and the signatories. The firm's fields come from the
// FIRMA table, opened here for the purpose, the rest from the settings; if the table cannot be
// read, the texts not yet fetched stay empty.
void AvEsnForm::writeHeader(report::Variables& v) {
    QString inn;
    QString fioBuh;
    QString telBuh;
    try {
        TDModOtch module;
        module.ApTFirma.open();
        const xbase::Table& firma = module.ApTFirma.table();
        inn = firma.asString(QStringLiteral("INN")).trimmed();
        fioBuh = fio(firma, "NAME2");
        telBuh = firma.asString(QStringLiteral("TELEFON")).trimmed();
        module.ApTFirma.close();
    } catch (const std::exception&) {
    }
    // An organisation's INN has 10 digits, an individual's 12; the choice of registration number,
    // payer category and signatories follows from this test.
    const bool organisation = inn.size() == 10;
    // An OGRN has 13 digits and the OGRNIP of an entrepreneur 15, a length used only on the
    // declaration, which has a variable for each of the two.
    const QString ogrn = zeroPadded(iniText("Firma", "sKodOGRN", QStringLiteral("0000000000000")),
                                    declaration_ && !organisation ? 15 : 13);
    if (declaration_) {
        v.set(QStringLiteral("OGRN"), organisation ? ogrn : QString());
        v.set(QStringLiteral("OGRNIP"), organisation ? QString() : ogrn);
        v.set(QStringLiteral("KatNp2"), organisation ? QStringLiteral("1") : QStringLiteral("3"));
    } else {
        v.set(QStringLiteral("OGRN"), ogrn);
        v.set(QStringLiteral("KatNp1"), QStringLiteral("0"));
        v.set(QStringLiteral("KatNp2"), organisation ? QStringLiteral("1") : QStringLiteral("4"));
    }
    // An empty setting is padded to twelve zeros too, so a missing number and one of only zeros
    // are treated alike: the variable is emptied and the page flag raised. The flag is never
    // lowered here. A number that is present is shown only for an organisation.
    auto personInn = [&](const char* key, const char* var, bool& page) {
        const QString padded =
            zeroPadded(iniText("Firma", key, QStringLiteral("000000000000")), 12);
        if (padded == QLatin1String("000000000000")) {
            v.set(QString::fromLatin1(var), QString());
            page = true;
        } else {
            v.set(QString::fromLatin1(var), organisation ? padded : QString());
        }
    };
    personInn("sINNRuk", "INNr", bPageRuk);
    personInn("sINNBuh", "INNb", bPageBuh);
    v.set(QStringLiteral("TelRuk"), iniText("Firma", "sTelRuk"));
    v.set(QStringLiteral("FioRuk"), organisation
                                        ? iniText("Firma", "sSurnameRuk") + QLatin1Char(' ') +
                                              iniText("Firma", "sNameRuk") + QLatin1Char(' ') +
                                              iniText("Firma", "sPatronRuk")
                                        : QString());
    v.set(QStringLiteral("FioBuh"), organisation ? fioBuh : QString());
    v.set(QStringLiteral("TelBuh"), telBuh);
    const bool sign = ProgIni->readBool(QStringLiteral("ESN"), QStringLiteral("bSign"), true);
    // The setting counts days from 30 December 1899, so 2 means 1 January 1900 and prints as
    // "01011900".
    const QDate signDate = QDate(1899, 12, 30).addDays(iniInt("Main", "iDateSost", 0));
    v.set(QStringLiteral("DateSign"),
          sign ? signDate.toString(QStringLiteral("ddMMyyyy")) : QString());
    for (const char* mark : {"TipOr1", "TipOr2", "TipOr3", "TipOr4"}) {
        v.set(QString::fromLatin1(mark), QString());
    }
}

// Sets the document kind, the correction number, the period codes and the appendix totals. It
// reads figures_ for the declaration, so the person loop must be over.
void AvEsnForm::writeOther(report::Variables& v) {
    const int variant = iniInt("Main", "iVarFOtch", 1);
    v.set(QStringLiteral("VidDok"), variant == 1 ? QStringLiteral("1") : QStringLiteral("3"));
    if (variant == 1) {
        v.set(QStringLiteral("NomKorr"), QString());
    } else {
        // The declaration counts corrections from 1, whereas the advance form prints the stored
        // value: variant 3 gives "2" on the former and "3" on the latter.
        v.set(QStringLiteral("NomKorr"),
              declaration_ ? QString::number(variant - 1) : iniText("Main", "iVarFOtch"));
    }
    const int stored = declaration_ ? kDeclarationLastMonth : iniInt("Main", "iLastMes", 3);
    static const char* const kPer[] = {"3", "6", "9", "0"};
    static const char* const kKvart[] = {"1", "2", "3", ""};
    if (stored >= 1 && stored <= 12) {
        // Months map to quarters 0 to 3: month 7 gives (7 - 1) / 3 = 2, hence "9" and "3"; month
        // 12 gives 3, hence "0" and an empty quarter. Outside 1 to 12 neither variable is set.
        const int q = (stored - 1) / 3;
        v.set(QStringLiteral("OtchPer"), QString::fromLatin1(kPer[q]));
        v.set(QStringLiteral("NomKvart"), QString::fromLatin1(kKvart[q]));
    }
    if (declaration_) {
        v.set(QStringLiteral("KatNp1"), figures_->perRec(0)[EsnRec::PeriodExemptImputed] > Money()
                                            ? QStringLiteral("1")
                                            : QStringLiteral("0"));
        for (const char* page : {"Page1", "Page2", "Page3"}) {
            v.set(QString::fromLatin1(page), QString());
        }
    }
    // These are the complete sums, available before a row is handed out; InvalDataSet later
    // restarts the same variables from zero and rebuilds them row by row.
    std::int64_t totals[5] = {};
    for (const TRecInval& r : ListInval) {
        totals[0] += r.DoxGod;
        totals[1] += r.DoxKvart;
        totals[2] += r.DoxMes1;
        totals[3] += r.DoxMes2;
        totals[4] += r.DoxMes3;
    }
    const char* const totalNames[] = {"sInvDoxGod", "sInvDoxKvart", "sInvDoxMes1", "sInvDoxMes2",
                                      "sInvDoxMes3"};
    for (int i = 0; i < 5; ++i) {
        v.set(QString::fromLatin1(totalNames[i]), QString::number(totals[i]));
    }
}

// The header, the figures and the other values have to be written first, because SetEsnFormValues
// reads some of those variables back. The data set refers to ListInval and to the report's
// variables and remains owned by the form, so the form and the list must last until the report is
// finished with them.
void AvEsnForm::writeVariables(report::Report& report) {
    report::Variables& v = report.variables();
    writeHeader(v);
    figures_->writeVariables(v, sOtchGod);
    writeOther(v);
    const bool declaration = declaration_;
    report::Template& tmpl = report.tmpl();
    const bool inval = bPageInval;
    if (declaration) {
        tmpl.setPageVisible(10, inval);
        tmpl.setPageVisible(11, inval);
    } else {
        tmpl.setPageVisible(1, bPageRuk);
        tmpl.setPageVisible(2, bPageBuh);
        tmpl.setPageVisible(12, inval);
        tmpl.setPageVisible(13, inval);
    }
    SetEsnFormValues(report, declaration);
    frUserDsetInval = std::make_unique<InvalDataSet>(ListInval, v);
    frUserDsetInval->setRecordCount(static_cast<int>(ListInval.size()));
    report.addDataSet(QStringLiteral("frUserDsetInval"), frUserDsetInval.get());
    firma_.attach(report);
    report::Report* r = &report;
    // Repeats the derivation when the document begins, so changes made since to the memos and
    // variables it reads are taken in. The callback holds the report and a copy of the flag, not
    // the form.
    report.onBeginDoc = [r, declaration] { SetEsnFormValues(*r, declaration); };
}

// Spreads a text over 15 cells, aligned to the right: "1234" fills cells 12 to 15 and empties 01
// to 11. Empty text counts as "0" and lands in cell 15. Of a text longer than 15 characters only
// the last 15 are shown.
void SetDigitCells(report::Variables& v, const QString& prefix, const QString& text) {
    const QString value = text.isEmpty() ? QStringLiteral("0") : text;
    for (int p = 1; p <= 15; ++p) {
        const int pos = static_cast<int>(value.size()) - 15 + p;
        v.set(prefix + QString::number(p).rightJustified(2, QLatin1Char('0')),
              pos >= 1 ? QString(value.at(pos - 1)) : QString());
    }
}

// Derives the cells that depend on others and splits the monthly amounts into digits. Results go
// into the variables and, for the sums, into the template memos as well, so both show the same
// number.
void SetEsnFormValues(report::Report& report, bool declaration) {
    report::Variables& v = report.variables();
    report::Template& tmpl = report.tmpl();
    auto setBoth = [&](const QString& name, std::int64_t value) {
        v.set(name, nonZero(value));
        tmpl.setMemoText(name, nonZero(value));
    };
    if (!declaration) {
        std::int64_t sum = 0;
        for (const char* name : {"b38", "b39", "b40"}) {
            const report::ReportObject* o = tmpl.findObject(QString::fromLatin1(name));
            // The addends come from the first line of the memos, not from the variables; a missing
            // memo counts 0.
            sum += o ? integerOf(o->lines().value(0)) : 0;
        }
        setBoth(QStringLiteral("b37"), sum);
        // Must follow the setting of b37, which enters at i = 1: b42 = b27 - b32 + b37, so 5 000,
        // 1 200 and 300 give 4 100.
        for (int i = 0; i <= 4; ++i) {
            auto b = [&](int n) {
                return integerOf(v.text(QStringLiteral("b") + QString::number(n)));
            };
            setBoth(QStringLiteral("b") + QString::number(41 + i),
                    b(26 + i) - b(31 + i) + b(36 + i));
        }
    }
    if (!declaration && v.text(QStringLiteral("KatNp2")) != QLatin1String("1")) {
        // writeHeader empties TipOr4, so the first pass yields "4"; "3" results once TipOr4 holds
        // text when the document begins.
        v.set(QStringLiteral("KatNp2"), v.text(QStringLiteral("TipOr4")).trimmed().isEmpty()
                                            ? QStringLiteral("4")
                                            : QStringLiteral("3"));
    }
    // Comes last because the fs cells are cut from b43 to b45, which the loop above has just set
    // on the advance form.
    for (int m = 1; m <= 3; ++m) {
        const QString k = QString::number(m);
        SetDigitCells(v, QStringLiteral("fb") + k,
                      v.text(QStringLiteral("a") + QString::number(27 + m)));
        SetDigitCells(v, QStringLiteral("fs") + k,
                      v.text(QStringLiteral("b") + QString::number(42 + m)));
        SetDigitCells(v, QStringLiteral("fm") + k,
                      v.text(QStringLiteral("c") + QString::number(27 + m)));
        SetDigitCells(v, QStringLiteral("tm") + k,
                      v.text(QStringLiteral("d") + QString::number(27 + m)));
    }
}

bool ReportAvEsn() {
    AvEsnForm form(false);
    return RunReportPlan(form).conditionsAccepted;
}

bool ReportDeclEsn() {
    // RunDeclEsn has asked the conditions already.
    AvEsnForm form(true);
    PlanOptions options;
    options.conditionsConfirmed = true;
    RunReportPlan(form, options);
    // The answer is the shared conditions flag; the result of the plan is not used here.
    return bYslovOk;
}

}  // namespace melta
