/*
 * Computes the figures of a card or row at the moment a report's data set moves onto it, and
 * leaves them as report variables for the band to print. The constructor ties each walk to its
 * routine. The card routines read the current record of ApTSpis, put the calculation library on
 * the same record, ask it for sums and store the results. KvitRows carries the slip's rows from
 * CalcManKvitok to FillKvitokRow; iMes and iFinMes carry the month walk from CalcManSrZpl to
 * CalcSumMes. So the card's routine has to run before the rows below it are walked.
 */
#include "statements/TDModVed.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/Ml_Tool.h"
#include "platform/ini/IniFile.h"
#include "reports/frame/PersonRow.h"
#include "statements/DMSpis.h"
#include "statements/NumTools.h"
#include "statements/StatementError.h"
#include "statements/StatementFigures.h"

// Stands outside namespace melta because Q_INIT_RESOURCE declares a function of the global scope
// and does not work inside a namespace.
static void initStatementTemplates() {
    Q_INIT_RESOURCE(statements);
}

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// Reads the settings at every call, so the routines see the values in force at that moment; the
// fallback serves a key that is absent.
int mainInteger(const char* key, int fallback) {
    return ProgIni->readInteger(kMain, QString::fromLatin1(key), fallback);
}

// The card's month range under the conditions, and the card's key.
struct CardRange {
    QString key;
    MonthRange range;
};

// The last month with income is found first because it is one of the limits of the range. Without
// the two keys the conditions span the whole year, 1 to 12.
CardRange cardRange(const xbase::Table& spis) {
    CardRange c;
    c.key = KeyFIOTab(spis);
    const int lastDox = ::MesLastDox(c.key, spis.asDate(u"DATA_OUT"));
    c.range = PersonMonthRange(mainInteger("iStartMes", 1), mainInteger("iLastMes", 12),
                               MesDataIn(spis), lastDox);
    return c;
}

// The library keeps a current card of its own. Without this call its sums would belong to
// whichever card it stood on before.
void selectInLibrary(const xbase::Table& spis) {
    ::SpisGoTo(static_cast<std::int32_t>(spis.recNo()));
}

}  // namespace

// Three data sets and spisFields work over one table, so moving any of them moves the card that
// the routines read and the fields that the templates print.
TDModVed::TDModVed(TDModSpis& spis)
    : spis_(spis),
      frDBDataSetSpis(spis.ApTSpis.table()),
      frDBDataSet4(spis.ApTSpis.table()),
      frDBDataSetSpSrZpl(spis.ApTSpis.table()),
      spisFields(spis.ApTSpis.table()),
      firmaFields(spis.ApTFirma.table()) {
    report_.variables().clear();
    // The same routine serves the first row and the following ones. The lambdas hold this, so the
    // module must stay at its address while the report uses the data sets.
    frDBDataSetSpis.onFirst = frDBDataSetSpis.onNext = [this] { CalcManVedom(); };
    frDBDataSet4.onFirst = frDBDataSet4.onNext = [this] { CalcManKvitok(); };
    frDBDataSetSpSrZpl.onFirst = frDBDataSetSpSrZpl.onNext = [this] { CalcManSrZpl(); };
    frUserDatasetKvitNY.onFirst =
        frUserDatasetKvitNY.onNext = [this] { FillKvitokRow(frUserDatasetKvitNY.recNo()); };
    // Row numbers count from 0: with three rows, 0, 1 and 2 print and 3 ends the walk; an empty
    // slip ends at once.
    frUserDatasetKvitNY.onCheckEof = [this] {
        return frUserDatasetKvitNY.recNo() >= KvitRows.size();
    };
    frUserDatasetSumMes.onFirst = frUserDatasetSumMes.onNext = [this] { CalcSumMes(); };
    // For months 3 to 5 iMes starts at 2 and the walk ends once it is 5. If the last month lies
    // before the first, say 4 and 5, iMes starts at 4 and no month prints.
    frUserDatasetSumMes.onCheckEof = [this] {
        return variables().value(QStringLiteral("iFinMes")).toInt() <=
               variables().value(QStringLiteral("iMes")).toInt();
    };
    // Templates find the data sets by these strings, so a changed name here needs the same change
    // in the templates.
    report_.addDataSet(QStringLiteral("frDBDataSetSpis"), &frDBDataSetSpis);
    report_.addDataSet(QStringLiteral("frDBDataSet4"), &frDBDataSet4);
    report_.addDataSet(QStringLiteral("frDBDataSetSpSrZpl"), &frDBDataSetSpSrZpl);
    report_.addDataSet(QStringLiteral("frUserDatasetKvitNY"), &frUserDatasetKvitNY);
    report_.addDataSet(QStringLiteral("frUserDatasetSumMes"), &frUserDatasetSumMes);
    report_.addDataSet(QStringLiteral("ApTSpis"), &spisFields);
    report_.addDataSet(QStringLiteral("ApTFirma"), &firmaFields);
}

bool LoadStatementTemplate(report::Template& tmpl, const QString& name, QString* error) {
    initStatementTemplates();
    return tmpl.loadFile(QStringLiteral(":/templates/statements/") + name + QStringLiteral(".xml"),
                         error);
}

report::Report& TDModVed::load(const QString& templateName) {
    QString error;
    if (!LoadStatementTemplate(report_.tmpl(), templateName, &error)) {
        throw StatementError(error);
    }
    return report_;
}

// Report variables take a double, so sums are worked out as Money beforehand and converted here as
// the last step.
void TDModVed::setMoney(const QString& name, Money value) {
    variables().set(name, static_cast<double>(value.toLongDouble()));
}

void TDModVed::CalcManVedom() {
    const xbase::Table& spis = spis_.ApTSpis.table();
    selectInLibrary(spis);
    const CardRange card = cardRange(spis);
    const QString vidNY = variables().text(QStringLiteral("VidNY"));
    // With VidNY set, the statement pays out just the sum of that code. The other three columns
    // are zeroed because variables keep their values from card to card.
    if (!vidNY.isEmpty()) {
        for (const char* name : {"Nach", "NDFL", "Yder"}) {
            variables().set(QString::fromLatin1(name), 0);
        }
        setMoney(QStringLiteral("InHand"),
                 ::SumYderForKod(vidNY, card.range.first, card.range.last));
    } else {
        // OneMenAllMes and OneMenNY take the last month before the first, SumYderForKod the first
        // before the last; swapped integers would still compile.
        TRecOneMesNDFL ndfl{};
        ::OneMenAllMes(card.key, card.range.last, card.range.first, ndfl);
        Money accruals;
        Money withholdings;
        ::OneMenNY(card.range.last, card.range.first, accruals, withholdings);
        const VedomFigures f = CalcVedomFigures(ndfl, withholdings);
        setMoney(QStringLiteral("Nach"), f.nach);
        setMoney(QStringLiteral("NDFL"), f.ndfl);
        setMoney(QStringLiteral("Yder"), f.yder);
        setMoney(QStringLiteral("InHand"), f.inHand);
        variables().set(QStringLiteral("SumPropis"), SumToPropis(f.inHand));
    }
    variables().set(QStringLiteral("FamIO"),
                    SurnameInitials(spis.asString(u"SURNAME"), spis.asString(u"NAME"),
                                    spis.asString(u"PATRON")));
    // Character fields of a DBF are padded with spaces, which would spoil the lookup of the
    // document code.
    variables().set(QStringLiteral("NamePasp"), ::NamePasp(spis.asString(u"KOD_DOC").trimmed()));
}

void TDModVed::CalcManKvitok() {
    const xbase::Table& spis = spis_.ApTSpis.table();
    selectInLibrary(spis);
    // A payslip is for one month. The tax and ESN records run from January to it, while OneMenNY
    // gets it as both ends: for month 5, 1 to 5 and 5 to 5.
    const int month = mainInteger("iLastMes", 1);
    TRecOneMesNDFL ndfl{};
    ::RecManNDFL(1, month, ndfl);
    TRecOneMesESN esn{};
    ::OneMenAllMesESN(month, 1, esn);
    Money accruals;
    Money withholdings;
    ::OneMenNY(month, month, accruals, withholdings);
    // GetListSumNY has no arguments and answers from the library's own state, so it stays behind
    // the OneMenNY call that names the month.
    std::vector<TSumNYItem> items = ::GetListSumNY();
    KvitRows = BuildKvitokRows(items);
    const KvitokFigures f = CalcKvitokFigures(month, sOtchGod, ndfl, esn, accruals, withholdings);
    variables().set(QStringLiteral("mesc"), f.mesc);
    const std::pair<const char*, Money> sums[] = {
        {"nachisl", f.nachisl}, {"doxod_m", f.doxod_m},   {"ndfl_m", f.ndfl_m},
        {"yder", f.yder},       {"vedomost", f.vedomost}, {"vichet", f.vichet},
        {"ndfl_g", f.ndfl_g},   {"doxod", f.doxod},       {"skid", f.skid},
        {"obldox", f.obldox},   {"pensiya", f.pensiya},   {"pfrstr", f.pfrstr},
        {"pfrnak", f.pfrnak},   {"socnalog", f.socnalog}};
    for (const auto& [name, value] : sums) {
        setMoney(QString::fromLatin1(name), value);
    }
    variables().set(QStringLiteral("FamIO"),
                    SurnameInitials(spis.asString(u"SURNAME"), spis.asString(u"NAME"),
                                    spis.asString(u"PATRON")));
}

void TDModVed::FillKvitokRow(int index) {
    // The namespace is spelled out because the plain name would find this member function instead
    // of the free one.
    const KvitRowTexts t = melta::FillKvitokRow(KvitRows, index);
    variables().set(QStringLiteral("KodNach"), t.kodNach);
    variables().set(QStringLiteral("NameNach"), t.nameNach);
    variables().set(QStringLiteral("SumNach"), t.sumNach);
    variables().set(QStringLiteral("KodYder"), t.kodYder);
    variables().set(QStringLiteral("NameYder"), t.nameYder);
    variables().set(QStringLiteral("SumYder"), t.sumYder);
}

void TDModVed::CalcManSrZpl() {
    const xbase::Table& spis = spis_.ApTSpis.table();
    selectInLibrary(spis);
    const CardRange card = cardRange(spis);
    variables().set(QStringLiteral("iFinMes"), card.range.last);
    variables().set(QStringLiteral("iBeginMes"), card.range.first);
    // The month walk starts one before the first month, since CalcSumMes takes iMes + 1 as the row
    // to print.
    variables().set(QStringLiteral("iMes"), card.range.first - 1);
    variables().set(QStringLiteral("sOtchGod"), sOtchGod);
    TRecOneMesNDFL ndfl{};
    ::OneMenAllMes(card.key, card.range.last, card.range.first, ndfl);
    const SrZplFigures f = CalcSrZplFigures(ndfl, card.range);
    setMoney(QStringLiteral("Itogo"), f.itogo);
    setMoney(QStringLiteral("ItogoClear"), f.itogoClear);
    setMoney(QStringLiteral("SrZpl"), f.srZpl);
    setMoney(QStringLiteral("SrZplClear"), f.srZplClear);
}

void TDModVed::CalcSumMes() {
    // The data set moves before the row's script sets iMes: the row about to print is the
    // month after iMes.
    const int month = variables().value(QStringLiteral("iMes")).toInt() + 1;
    // With iMes at 12 the next month would be 13; the library is not asked for it and the sum is
    // zero.
    const bool inYear = month >= 1 && month <= 12;
    setMoney(QStringLiteral("DoxOneMes"), inYear ? ::DoxOneMes(month) : Money());
    variables().set(QStringLiteral("NameMes"), NameMes(month, 1));
}

}  // namespace melta
