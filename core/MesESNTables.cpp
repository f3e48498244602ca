#include "core/MesESNTables.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/M_Lib.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "platform/xbase/XbaseError.h"

#include <algorithm>

namespace melta {
namespace {

using xbase::Table;

QString monthKey(int month) {
    return QString::asprintf("%2d", month);
}

FieldText cardField(const Table& t, const QString& name) {
    const auto index = t.fieldIndex(name);
    return {t.asString(name), index ? t.fieldInfo(*index).length : 0};
}

TSpisDModule& module() {
    if (!SpisDModule) {
        throw xbase::XbaseError(QStringLiteral("Модуль данных не создан."));
    }
    return *SpisDModule;
}

// Reads a scale table whole and keeps the rows of one key in ascending BAZ, the order of
// its index; the table need not have the index attached.
template <typename Match>
EsnScale readScale(Table& t, Match match) {
    EsnScale scale;
    t.first();
    while (!t.eof()) {
        if (match(t)) {
            scale.push_back({t.asMoney(u"BAZ"), t.asMoney(u"PROC"), t.asMoney(u"SUM")});
        }
        t.skip();
    }
    std::stable_sort(scale.begin(), scale.end(),
                     [](const EsnScaleRow& a, const EsnScaleRow& b) { return a.baz < b.baz; });
    return scale;
}

}  // namespace

SpisEsnInput::SpisEsnInput(TSpisDModule& module) : module_(module) {}

SpisEsnInput::~SpisEsnInput() {
    for (TableComponent* table : openedHere_) {
        table->close();
    }
}

void SpisEsnInput::openForRead(TableComponent& table) {
    if (!table.active()) {
        table.open();
        openedHere_.append(&table);
    }
}

EsnPerson SpisEsnInput::person() {
    const Table& t = module_.ApTableSpis.table();
    EsnPerson p;
    if (!t.isOpen() || t.eof()) {
        throw xbase::XbaseError(QStringLiteral("Не выбрана карточка сотрудника."));
    }
    p.key =
        KeyFIOTab(cardField(t, QStringLiteral("SURNAME")), cardField(t, QStringLiteral("NAME")),
                  cardField(t, QStringLiteral("PATRON")), cardField(t, QStringLiteral("TAB_N")));
    p.unic = KeyUnic(cardField(t, QStringLiteral("UNIC")));
    p.dataIn = t.asDate(u"DATA_IN");
    p.datBorn = t.asDate(u"DAT_BORN");
    p.man = t.asBool(u"MAN");
    p.skidEsn = t.asString(u"SKID_ESN");
    p.noEsn = t.asBool(u"NO_ESN");
    return p;
}

std::vector<EsnIncomeRow> SpisEsnInput::incomeRows(const QString& personKey, int from, int to) {
    std::vector<EsnIncomeRow> rows;
    if (from > to) {
        return rows;
    }
    Table& t = module_.ApTVpl.table();
    t.setScope(personKey + monthKey(from), personKey + monthKey(to));
    t.first();
    while (!t.eof() && t.recNo() <= t.recordCount()) {
        rows.push_back({t.asInteger(u"MES"), t.asBool(u"YES_DOX"), t.asString(u"KOD_ESN_SK"),
                        t.asMoney(u"SUMMA")});
        t.skip();
    }
    t.clearScope();
    return rows;
}

std::optional<EsnReduction> SpisEsnInput::reduction(const QString& code) {
    const auto cached = reductions_.constFind(code);
    if (cached != reductions_.constEnd()) {
        return *cached;
    }
    std::optional<EsnReduction> found;
    Table& t = module_.ApTVid_Vpl.table();
    const QString key = RTrimBlank(code);
    for (t.first(); !t.eof(); t.skip()) {
        if (t.asString(u"KOD") == key) {
            found = EsnReduction{t.asMoney(u"MAX_SUM"), t.asBool(u"L_GOD"), t.asBool(u"NO_ALL"),
                                 t.asString(u"NAME")};
            break;
        }
    }
    reductions_.insert(code, found);
    return found;
}

std::optional<EsnMonthTaxes> SpisEsnInput::storedMonth(const QString& unic, int month) {
    Table& t = module_.ApTMesESN.table();
    t.clearScope();
    if (!t.seek(unic + monthKey(month))) {
        return std::nullopt;
    }
    return EsnMonthTaxes{t.asMoney(u"N_PF_MES"), t.asMoney(u"N_FM_MES"), t.asMoney(u"N_TM_MES"),
                         t.asMoney(u"N_FS_MES"), t.asMoney(u"STR_PF_M"), t.asMoney(u"NAK_PF_M")};
}

bool SpisEsnInput::firmesTarif(int month) {
    if (month < 1) {
        return false;
    }
    openForRead(module_.ApTFirMes);
    Table& t = module_.ApTFirMes.table();
    t.goTo(static_cast<std::uint32_t>(month));
    return !t.eof() && t.asBool(u"TARIF");
}

EsnScaleSet SpisEsnInput::scales(int category, int ageGroup) {
    const auto key = std::make_pair(category, ageGroup);
    if (const auto it = scales_.find(key); it != scales_.end()) {
        return it->second;
    }
    EsnScaleSet set;
    set.category = category;
    set.ageGroup = ageGroup;
    const QString org = QString::number(category);
    const QString group = QString::number(ageGroup);

    openForRead(module_.ApTTESN);
    Table& esn = module_.ApTTESN.table();
    for (int f = 0; f < 4; ++f) {
        const QString fund = QString::number(f);
        set.esn[f] = readScale(esn, [&](const Table& t) {
            return t.asString(u"ORG") == org && t.asString(u"FOND") == fund;
        });
    }
    openForRead(module_.ApTT_PFR);
    Table& pfr = module_.ApTT_PFR.table();
    for (const bool funded : {false, true}) {
        (funded ? set.pfrFunded : set.pfrInsurance) = readScale(pfr, [&](const Table& t) {
            return t.asString(u"ORG") == org && t.asString(u"VOZR_GR") == group &&
                   t.asBool(u"L_NAKOP") == funded;
        });
    }
    scales_.emplace(key, set);
    return set;
}

void OneMenAllMesESN(int LastMonth, int FirstMonth, TRecOneMesESN& R) {
    InitRecOneMesESN(R);
    if (LastMonth < FirstMonth) {
        return;
    }
    TSpisDModule& m = module();
    m.OpenBaseForESN();
    SpisEsnInput input(m);
    OneMenAllMesESN(input, CurrentEsnSettings(), LastMonth, FirstMonth, R, ListBaseESN);
}

void CalcESNScale(TRecOneMesESN& R, bool Regressive, int Category, std::array<Money, 6>& Rates,
                  std::array<Money, 10>& Amounts) {
    SpisEsnInput input(module());
    const EsnPerson p = input.person();
    const EsnScaleSet set = input.scales(Category, PensAgeGroup(p.datBorn, p.man));
    const TScaleESNResult result =
        CalcESNScale(R, Regressive, set, CurrentEsnSettings().earlyYear());
    Rates = result.rates;
    Amounts = result.amounts;
}

bool VeriESNCard(int LastMonth, int mesLastDox) {
    if (ProgIni) {
        const int day =
            ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 1);
        dDateSost = QDateTime(QDate(1899, 12, 30).addDays(day), QTime(0, 0));
    }
    TSpisDModule& m = module();
    m.OpenBaseForESN();
    bool differs = false;
    {
        SpisEsnInput input(m);
        differs = VeriESNCard(
            input, CurrentEsnSettings(), LastMonth, mesLastDox,
            [](const QString& line) { ProtLine(line, true); }, ListBaseESN);
    }
    m.CloseBaseForESN();
    return differs;
}

void AddMesESNRow(int Month) {
    AddMesESNRow(module(), Month);
}

void AddMesESNRow(TSpisDModule& m, int Month) {
    const EsnPerson p = SpisEsnInput(m).person();
    Table& t = m.ApTMesESN.table();
    t.clearScope();
    if (t.seek(p.unic + monthKey(Month))) {
        return;
    }
    const int order = t.order();
    t.setOrder(0);
    t.append();
    t.setString(u"UNIC", p.unic);
    t.setInteger(u"MES", Month);
    t.post();
    t.setOrder(order);
}

QString NameVidVpl(const QString& Code) {
    TSpisDModule& m = module();
    const bool wasOpen = m.ApTVid_Vpl.active();
    QString name;
    {
        SpisEsnInput input(m);
        if (!wasOpen) {
            m.ApTVid_Vpl.open();
        }
        if (const auto found = input.reduction(Code)) {
            name = found->name;
        }
    }
    if (!wasOpen) {
        m.ApTVid_Vpl.close();
    }
    return name;
}

}  // namespace melta
