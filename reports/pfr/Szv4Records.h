#pragma once
// The SZV-4 records of one person: the address in its two forms, the document records
// "ИН41", "ИН42" and "КОНВ", the period record "СТАЖ", the texts the printed forms show for a
// period and for leave, and the table of privileged-experience rows. They read the run state
// of PfrFile.h (KolChelPF, NomDokStartPF, GodPF, VidKorrPF, DateSostPF, TipFormPF).

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace melta {

// The address fields of a card.
struct Szv4Address {
    int kodState = 0;
    int facePi = 0;
    QString kodRegion;
    QString district;
    QString town;
    QString punkt;
    QString street;
    QString house;
    QString kor;
    QString flat;
};

struct AddressForms {
    QString file;      // the record's form: ten (Russian) or six (foreign) fields, or empty
    QString readable;  // the printed form: the non-empty parts joined by ", "
};

// Both forms; region is the towns row's "NAME SOCR" in upper case (empty when none).
AddressForms AdresForms(const Szv4Address& address, const QString& region);

// The card's fields a record shows.
struct Szv4Person {
    QString nomPf;
    QString surname;
    QString name;
    QString patron;
    QDate datBorn;
    QString oldTerr;
    Money oldRk;
    QString addressFile;  // AdresForms(...).file
};

// Document number of the current person: KolChelPF + NomDokStartPF - 1.
int Szv4DocNumber();

QString LineIN41(const Szv4Person& person, const TRecSZV4& figures, int periodCount);
QString LineIN42(const Szv4Person& person, const TRecSZV4& figures, const TStajPeriod& period);
// Fields 1 to 14 and the comma after them.
QString LineKONV(const Szv4Person& person);
QString LineSTAJ(const TStajPeriod& period, int index);
// The person's record by FormaPF (none for another form); periods are the person's list.
QStringList PersonLines(const Szv4Person& person, const TRecSZV4& figures,
                        const std::vector<TStajPeriod>& periods, int nomStaj);

// "<months> мес. <days> дн."; empty when both are 0 or the pack is cancelling.
QString LeaveText(int months, int days);
QString StDopText(const TStajPeriod& period);
// VS_PARAM1 "ч ", VS_PARAM2 "м ", a carriage return, VS_PARAM3 with two decimals.
QString VsDopText(const TStajPeriod& period);

bool IsLgotPeriod(const TStajPeriod& period);

// The privileged-experience rows of a pack: equal codes are counted in one row.
struct LgotRow {
    QString ysl;
    QString posKod;
    QString vsKod;
    int count = 0;
};
class LgotRows {
public:
    static constexpr int kMaxRows = 100;
    // Counts a privileged period; a period that is not privileged, or a new row beyond the
    // hundredth, is not counted.
    void add(const TStajPeriod& period);
    const std::vector<LgotRow>& rows() const { return rows_; }
    void clear() { rows_.clear(); }

private:
    std::vector<LgotRow> rows_;
};

}  // namespace melta
