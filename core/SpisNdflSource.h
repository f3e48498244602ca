#pragma once
// The income tax rows read from the working tables of a TSpisDModule: the current card of
// SPIS.DBF, DOXOD.DBF through dox_fiom.ntx, MES.DBF through mes.ntx, YDER.DBF through
// yder.ntx, and the income-code book VID_DOX.DBF. Tables that are closed are opened on first
// use and left open. Each read removes the restriction it set, except that the cursors end
// where the reads left them; MES rows of the current person are appended in natural order.
//
// The book of income codes is read once per source; make a new source after changing it.
// Rates are read from the settings when the source is made, unless given.

#include "core/NdflSource.h"
#include "core/SpisDModule.h"

#include <QHash>

#include <functional>

namespace melta {

class SpisNdflSource : public NdflSource {
public:
    explicit SpisNdflSource(TSpisDModule& module);
    SpisNdflSource(TSpisDModule& module, NdflRates rates);

    NdflCard card() override;
    std::vector<DoxRow> doxRows(const QString& key, int lastMonth) override;
    bool hasIncomeRow(const QString& key, int month) override;
    std::optional<MesRow> mesRow(const QString& key, int month) override;
    void addMesRow(const QString& key, int month) override;
    std::vector<YderRow> yderRows(const QString& unic, int lastMonth) override;
    std::optional<VidDoxInfo> vidDox(const QString& kod) override;

    // The "%2d" month suffix of the DOXOD, MES and YDER keys.
    static QString monthKey(int month);

private:
    xbase::Table& openTable(TableComponent& component);
    // Visits the rows of months 1..lastMonth (12 at most) of a key in the first order.
    void forMonthRows(TableComponent& component, const QString& key, int lastMonth,
                      const std::function<void(const xbase::Table&)>& visit);
    void loadVidDox();

    TSpisDModule& module_;
    bool vidDoxLoaded_ = false;
    QHash<QString, VidDoxInfo> vidDox_;
};

// Makes sure MES.DBF has the current person's row of the month.
void AddMesRow(SpisNdflSource& source, const QString& key, int month);

// MesLastDox for the library: the person's DATA_OUT is read from the caller's own person
// table, positioned on the person; the rows from the module's DOXOD.DBF.
int MesLastDox(TSpisDModule& module, const QString& key, const xbase::Table& personTable);

}  // namespace melta
