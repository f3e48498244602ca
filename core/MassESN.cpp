/*
 * Computes the six month taxes of each person in a filter and writes them into MES_ESN. MassESNRun
 * collects the marked months, opens the ESN tables and walks the filtered SPIS rows, handing each
 * person to computePerson. There each month's bases are summed and the stored taxes read, the
 * scale gives the new amounts, and storeMonth writes them. The written amounts go back into
 * MassEsnInput, so the next month builds on them. Income lines are gathered once per person in the
 * global ListBaseESN, which the next person's build overwrites.
 */
#include "core/MassESN.h"

#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/PersonFilter.h"
#include "core/SpisDModule.h"

#include <QHash>

#include <vector>

namespace melta {
namespace {

using xbase::Table;

// The month is the record number of the FIRMES row, so the third record stands for March; the
// regressive flag comes from TARIF.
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
    // Record order makes the months come out ascending: records 2 and 5 marked give 2, 5.
    // computePerson relies on this, both to store earlier months first and to take months.back()
    // as the latest.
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

// Counts by walking the rows the filter lets through and ends past the last one, so the caller
// must go back to the first row before its own walk.
int countPersons(Table& spis) {
    int n = 0;
    for (spis.first(); !spis.eof(); spis.skip()) {
        ++n;
    }
    return n;
}

// The input of one mass run: the stored months of the current person are read once and
// then follow what the run writes, as a fresh read of the row would.
class MassEsnInput : public EsnInput {
public:
    explicit MassEsnInput(TSpisDModule& m) : tables_(m) {}

    EsnPerson person() override { return tables_.person(); }
    std::vector<EsnIncomeRow> incomeRows(const QString& key, int from, int to) override {
        return tables_.incomeRows(key, from, to);
    }
    std::optional<EsnReduction> reduction(const QString& code) override {
        return tables_.reduction(code);
    }
    std::optional<EsnMonthTaxes> storedMonth(const QString& unic, int month) override {
        if (unic != unic_) {
            unic_ = unic;
            months_.clear();
        }
        // A month without a row is remembered as well, as an empty value, and is not looked up
        // again until stored() replaces it.
        if (!months_.contains(month)) {
            months_.insert(month, tables_.storedMonth(unic, month));
        }
        return months_.value(month);
    }
    bool firmesTarif(int month) override { return tables_.firmesTarif(month); }
    EsnScaleSet scales(int category, int ageGroup) override {
        return tables_.scales(category, ageGroup);
    }

    // Needed because computing a month has already cached that month's old taxes: without this,
    // February would be computed against January's amounts from before the run. For another person
    // nothing is kept, since storedMonth would clear it anyway.
    void stored(const QString& unic, int month, const EsnMonthTaxes& taxes) {
        if (unic == unic_) {
            months_.insert(month, taxes);
        }
    }

private:
    SpisEsnInput tables_;
    QString unic_;
    QHash<int, std::optional<EsnMonthTaxes>> months_;
};

// One index runs through these names, the first six scale amounts and EsnMonthTaxes, so the order
// must stay the same in all three.
const char16_t* const kTaxFields[6] = {u"N_PF_MES", u"N_FM_MES", u"N_TM_MES",
                                       u"N_FS_MES", u"STR_PF_M", u"NAK_PF_M"};

// Writes the month's taxes into the current MES_ESN row; returns them as the row now holds
// them (rounded to the field).
EsnMonthTaxes storeMonth(Table& mesEsn, const TScaleESNResult& res, bool noEsn) {
    mesEsn.edit();
    for (int i = 0; i < 6; ++i) {
        // A person exempt from ESN gets zeros written rather than being skipped, which clears
        // amounts left from an earlier run.
        mesEsn.setMoney(QStringView(kTaxFields[i]), noEsn ? Money() : res.amounts[i]);
    }
    mesEsn.post();
    EsnMonthTaxes taxes;
    for (int i = 0; i < 6; ++i) {
        taxes[i] = mesEsn.asMoney(QStringView(kTaxFields[i]));
    }
    return taxes;
}

// The months must be ascending and not empty, since back() is read; MassESNRun checks for the
// empty case.
void computePerson(TSpisDModule& m, MassEsnInput& input, const EsnSettings& settings,
                   const std::vector<MarkedMonth>& months) {
    const EsnPerson p = input.person();
    const int dataIn = MesDataIn(p.dataIn, settings.year);
    // The lines of every marked month at once: a month's sums read only its own months.
    ListBaseESNBild(input, settings, dataIn > 0 ? dataIn : 1, months.back().month, p.key,
                    ListBaseESN);
    for (const MarkedMonth& mm : months) {
        // A month before the start of work is taken from January, because a range with last below
        // first would give an all-zero record without reading stored taxes. With a start in May,
        // March uses 1..3 and July 5..7.
        const int first = mm.month < dataIn ? 1 : dataIn;
        TRecOneMesESN r;
        MesESNFromList(input, settings, ListBaseESN, mm.month, first, r);
        // storeMonth edits the current MES_ESN row without seeking, so the row must be in place
        // before it runs.
        AddMesESNRow(m, mm.month);
        const EsnScaleSet scales = input.scales(0, PensAgeGroup(p.datBorn, p.man));
        const TScaleESNResult res = CalcESNScale(r, mm.regressive, scales, settings.earlyYear());
        input.stored(p.unic, mm.month, storeMonth(m.ApTMesESN.table(), res, p.noEsn));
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
    // The destructor does the closing work on a normal end, a cancel and an exception alike. It
    // swallows its own errors, because an exception leaving a destructor would end the program.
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
    MassEsnInput input(m);
    for (spis.first(); !spis.eof(); spis.skip()) {
        // For 3 persons the calls are (0, 3), (1, 3), (2, 3) and, after the loop, (3, 3); a cancel
        // returns before that last one.
        if (progress && !progress(result.persons, total)) {
            result.canceled = true;
            return result;
        }
        // With no month marked nothing is written, yet the persons are still counted.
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
