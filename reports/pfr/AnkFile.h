#pragma once
// The questionnaires' exchange file (format 04.00): the four opening records, the person
// records "АНКТ" (ADV-1), "ОБМН" (ADV-2) and "ДУБЛ" (ADV-3), the pack's file name and the
// write. The file is written in code page 866 under a provisional name beside the target and
// renamed over it when complete, so a failed write leaves an earlier file as it was.

#include "reports/pfr/AnkOtch.h"
#include "reports/pfr/PfrFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace melta {

class TDataModule1;

// The kind of a form: "АНКТ" for 1, "ОБМН" for 2, "ДУБЛ" for any other value.
QString AnkKind(int formAnk);

// The opening records as four lines: ЗГЛВ with sVersOtch, РБТД (INN as it stands, KOD_PRICH
// or 0), ПАЧК with its 21 fields, ТИПД with the count. terr: [SZV] sTerr.
QStringList WriteHeadAnk(const PfFirma& firma, int count, int formAnk, const QDate& dateAnk,
                         std::int64_t nomPach, const QString& terr);

// What a person record shows of one person.
struct AnkPerson {
    QString nomPf;
    QString surname, name, patron;           // the card's name
    QString ankSurname, ankName, ankPatron;  // the questionnaire's other name
    bool isNewFio = true;
    bool isNewDBorn = false;
    QString sexLetter;  // "М", "Ж" or empty
    QDate datBorn;
    QString priz;  // "СТАНДАРТ" or "ОСОБОЕ"
    QString mrPunkt, mrRegion, mrDistr, mrState;
    QString graj;
    QString docName;
    QString pasp;
    QDate pspDate;
    QString mvd;
    QString address;  // the record form of the registration address
    QString ftAdres;
    QString index;  // postal code of the actual address ("" when no row was found)
    QString telefon;
};

// The record of one person (kind 1 АНКТ, 2 ОБМН, else ДУБЛ) with questionnaire number n.
QString AnkLine(const AnkPerson& person, int n, int formAnk, const QDate& dateAnk);
// The person of the module's current rows.
AnkPerson AnkPersonOf(TDataModule1& dm);
// AnkLine of the module's current person.
QString WriteManAnk(TDataModule1& dm, int n, int formAnk, const QDate& dateAnk);

// REG_PF from its ninth character + the pack number padded to five with "0" (cut to five)
// with "." before its third character: "...00.012".
QString AnkFileName(const QString& regPf, std::int64_t nomPach);

// Writes the lines (code page 866, CR LF each) to path; false with the reason otherwise.
bool WriteAnkLines(const QString& path, const QStringList& lines, QString* error);

}  // namespace melta
