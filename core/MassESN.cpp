#include "core/MassESN.h"

#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/PersonFilter.h"
#include "core/SpisDModule.h"

#include <vector>

namespace melta {
namespace {

using xbase::Table;

struct MarkedMonth {
    int month = 0;
    bool regressive = false;
};

// The FIRMES rows in record order whose RACH_ESN is set.
std::vector<MarkedMonth> markedMonths(TableComponent& firmes) {
    const bool wasOpen = firmes.active();
    firmes.open();
    Table& t = firmes.table();
    const std::uint32_t recNo = t.recNo();
    const int order = t.order();
    t.setOrder(0);
    std::vector<MarkedMonth> months;
    for (t.first(); !t.eof(); t.skip()) {
        if (t.asBool(u"RACH_ESN")) {
            months.push_back({static_cast<int>(t.recNo()), t.asBool(u"TARIF")});
        }
    }
    if (wasOpen) {
        t.setOrder(order);
        t.goTo(recNo);
    } else {
        firmes.close();
    }
    return months;
}

int countPersons(Table& spis) {
    int n = 0;
    for (spis.first(); !spis.eof(); spis.skip()) {
        ++n;
    }
    return n;
}

void storeMonth(Table& mesEsn, const TScaleESNResult& res, bool noEsn) {
    static const char16_t* const kFields[6] = {u"N_PF_MES", u"N_FM_MES", u"N_TM_MES",
                                               u"N_FS_MES", u"STR_PF_M", u"NAK_PF_M"};
    mesEsn.edit();
    for (int i = 0; i < 6; ++i) {
        mesEsn.setMoney(QStringView(kFields[i]), noEsn ? Money() : res.amounts[i]);
    }
    mesEsn.post();
}

void computePerson(TSpisDModule& m, SpisEsnInput& input, const EsnSettings& settings,
                   const std::vector<MarkedMonth>& months) {
    const EsnPerson p = input.person();
    const int dataIn = MesDataIn(p.dataIn, settings.year);
    for (const MarkedMonth& mm : months) {
        const int first = mm.month < dataIn ? 1 : dataIn;
        TRecOneMesESN r;
        OneMenAllMesESN(input, settings, mm.month, first, r, ListBaseESN);
        AddMesESNRow(m, mm.month);
        const EsnScaleSet scales = input.scales(0, PensAgeGroup(p.datBorn, p.man));
        const TScaleESNResult res = CalcESNScale(r, mm.regressive, scales, settings.earlyYear());
        storeMonth(m.ApTMesESN.table(), res, p.noEsn);
    }
}

}  // namespace

QString MassEsnFilter(int choice, const QString& shopCode) {
    switch (choice) {
        case 0:
            return PersonFilter::marked();
        case 1:
            return PersonFilter::shop(shopCode);
        case 2:
            return PersonFilter::all();
        default:
            return PersonFilter::card(1);
    }
}

MassEsnResult MassESNRun(TSpisDModule& m, const QString& personFilter,
                         const std::function<bool(int, int)>& progress) {
    MassEsnResult result;
    const std::vector<MarkedMonth> months = markedMonths(m.ApTFirMes);
    Table& spis = m.ApTableSpis.table();
    m.OpenBaseForESN();
    struct Cleanup {
        TSpisDModule& m;
        Table& spis;
        ~Cleanup() {
            try {
                spis.setFilter(QString());
                spis.first();
                m.CloseBaseForESN();
            } catch (...) {
            }
        }
    } cleanup{m, spis};

    spis.setFilter(personFilter);
    const int total = countPersons(spis);
    EsnSettings settings = CurrentEsnSettings();
    settings.autoEsn = false;  // the stored amounts of the earlier months
    SpisEsnInput input(m);
    for (spis.first(); !spis.eof(); spis.skip()) {
        if (progress && !progress(result.persons, total)) {
            result.canceled = true;
            return result;
        }
        if (!months.empty()) {
            computePerson(m, input, settings, months);
        }
        ++result.persons;
    }
    if (progress) {
        progress(result.persons, total);
    }
    return result;
}

}  // namespace melta
