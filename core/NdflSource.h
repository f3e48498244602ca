#pragma once
// The rows the income tax calculation reads, behind a small interface: the current person
// card, the person's income and deduction rows (DOXOD), month rows (MES), withholdings
// (YDER) and the flags of the income codes (VID_DOX). The calculation never touches a table
// itself, so it runs over rows built in memory as well as over the working tables
// (SpisNdflSource). A source also carries the rates of the reporting year.
//
// Persons are named by their keys as the tables key them: `key` is KeyFIOTab of the card
// (DOXOD, MES), `unic` the padded UNIC (YDER). Months are 1..12; month 0 of MES is what was
// carried from the previous year. Table errors pass through to the caller.

#include "core/NdflRates.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace melta {

// The fields of the person card that the calculation reads (SPIS.DBF).
struct NdflCard {
    QString key;   // KeyFIOTab
    QString unic;  // UNIC padded to its width
    QString surname, name, patron, tabN;
    bool rezident = true;
    bool autoVich = false;  // AUTOVICH
    bool sovpNdfl = false;  // SOVP_NDFL
    int lgot = 0;
    int child = 0;
    int childInv = 0;
    bool singlRod = false;  // SINGL_ROD
    QDate dataIn, dataOut;
};

// One row of DOXOD.DBF.
struct DoxRow {
    QString kod;
    QString kodSkid;
    bool yesDox = true;
    Money summa;
    Money sumSkid;
    int mes = 0;
};

// The tax figures of one row of MES.DBF.
struct MesRow {
    Money doxMesIs, doxMesYd;
    Money nadMesIs, nadMesYd;
    Money priMesIs, priMesYd;
    Money divMZch;  // DIV_M_ZCH
};

// One row of YDER.DBF.
struct YderRow {
    QString kodYder;
    Money summa;
    int mes = 0;
};

// What VID_DOX.DBF says of an income code.
struct VidDoxInfo {
    bool noOblag = false;
    bool opn = true;
    QString group;   // first character of GROUP
    QString kodOut;  // KODOUT
};

class NdflSource {
public:
    explicit NdflSource(NdflRates rates) : rates_(std::move(rates)) {}
    virtual ~NdflSource() = default;

    const NdflRates& rates() const { return rates_; }
    void setRates(const NdflRates& rates) { rates_ = rates; }

    // The current person.
    virtual NdflCard card() = 0;
    // DOXOD rows of the person of months 1..lastMonth, by month, income rows after deduction
    // rows, then by code (the order of dox_fiom.ntx).
    virtual std::vector<DoxRow> doxRows(const QString& key, int lastMonth) = 0;
    // True when the person has an income row in the month.
    virtual bool hasIncomeRow(const QString& key, int month) = 0;
    virtual std::optional<MesRow> mesRow(const QString& key, int month) = 0;
    // Makes sure MES.DBF has the current person's row of the month.
    virtual void addMesRow(const QString& key, int month) = 0;
    // YDER rows of the person of months 1..lastMonth.
    virtual std::vector<YderRow> yderRows(const QString& unic, int lastMonth) = 0;
    virtual std::optional<VidDoxInfo> vidDox(const QString& kod) = 0;

private:
    NdflRates rates_;
};

}  // namespace melta
