#pragma once
// The ESN calculation over the tables of the data module: SpisEsnInput reads the current
// card of SPIS.DBF, its DOXOD.DBF rows through the ESN view, VID_VPL.DBF, MES_ESN.DBF,
// FIRMES.DBF and the year's scales TESN.DBF and T_PFR.DBF; the routines below are the
// module's entry points as the rest of the system (and the library's exports) call them.
//
// The scales, FIRMES.DBF and VID_VPL.DBF are read whole and kept between calls while their
// files keep their bytes, checked once for the life of one SpisEsnInput. The card is
// read once per record number for the life of one SpisEsnInput (one calculation, or one mass run,
// in which cards do not change).
//
// The data module must exist (SpisDModule) with SPIS.DBF open on the person. The ESN tables
// are opened by OneMenAllMesESN (OpenBaseForESN) and left open; FIRMES.DBF, TESN.DBF and
// T_PFR.DBF are opened when needed and closed again only when they were closed before, so a
// window that shows one of them keeps it. Errors of the table engine and EsnScaleError
// pass to the caller.

#include "core/EsnScale.h"
#include "core/MesESN.h"

#include <QHash>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace melta {

class TSpisDModule;
class TableComponent;

class SpisEsnInput : public EsnInput {
public:
    explicit SpisEsnInput(TSpisDModule& module);
    ~SpisEsnInput() override;
    SpisEsnInput(const SpisEsnInput&) = delete;
    SpisEsnInput& operator=(const SpisEsnInput&) = delete;

    EsnPerson person() override;
    std::vector<EsnIncomeRow> incomeRows(const QString& personKey, int from, int to) override;
    std::optional<EsnReduction> reduction(const QString& code) override;
    std::optional<EsnMonthTaxes> storedMonth(const QString& unic, int month) override;
    bool firmesTarif(int month) override;
    EsnScaleSet scales(int category, int ageGroup) override;

private:
    void openForRead(TableComponent& table);

    TSpisDModule& module_;
    QList<TableComponent*> openedHere_;
    std::map<std::pair<int, int>, EsnScaleSet> scales_;
    // The kept rows, checked against their files once for the life of this input.
    const QHash<QString, EsnReduction>* book_ = nullptr;
    const std::vector<bool>* tarif_ = nullptr;
    std::uint32_t personRecNo_ = 0;  // the card person_ was read from
    EsnPerson person_;
};

// Export 34 of the library: the record of the current card for months FirstMonth..LastMonth.
void OneMenAllMesESN(int LastMonth, int FirstMonth, TRecOneMesESN& R);

// The scales of the current card's age group and Category applied to R (EsnScale.h).
void CalcESNScale(TRecOneMesESN& R, bool Regressive, int Category, std::array<Money, 6>& Rates,
                  std::array<Money, 10>& Amounts);

// The check of the current card: dDateSost from [Main] iDateSost, then the comparison of
// MesESN's VeriESNCard, its lines written through ProtLine to the open protocol. mesLastDox:
// the last month with an income of the card (MesLastDox of the NDFL module).
bool VeriESNCard(int LastMonth, int mesLastDox);
// The same with the card's last month of income from MesLastDox.
bool VeriESNCard(int LastMonth);

// MES_ESN.DBF (open) stands on the current person's row of Month, appended when missing; a
// deleted row of that key is taken back with zero amounts, since the unique index keeps it.
void AddMesESNRow(int Month);
void AddMesESNRow(TSpisDModule& module, int Month);

// NAME of the VID_VPL.DBF row with that KOD; empty when there is none.
QString NameVidVpl(const QString& Code);

}  // namespace melta
