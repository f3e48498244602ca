#pragma once
// The person values of the questionnaires ADV-1, ADV-2, ADV-3: dates in words, the
// registration address in its two forms, the identity document's parts and the twelve values
// of one person (GetManAnk) from the questionnaire data module's current rows.

#include "platform/xbase/Table.h"
#include "reports/pfr/Szv4Records.h"

#include <QDate>
#include <QString>

#include <functional>

namespace melta {

class TDataModule1;

// "\"05\" марта 2003 года": the day in two digits between double quotes, the month in the
// genitive, the year and " года"; empty for no date.
QString DatePropisAnk(const QDate& date);

// The address in the record's form (asFileFields: ten or six comma-separated fields, empty
// when all are empty) or readable (the non-empty parts joined by ", ", no postal code).
// region is the region row's "NAME SOCR" in upper case.
QString AdresAnkText(const Szv4Address& address, const QString& region, bool asFileFields);
// The address fields of the current card.
Szv4Address SpisAddress(const xbase::Table& spis);
// The current card's address with its region from the module's region rows.
QString AdresAnk(TDataModule1& dm, bool asFileFields);

// The identity document's parts of SPIS.PASP: the number after the last blank ("0" for an
// empty text), the series before it split once more at its first blank or "-".
struct PaspParts {
    QString series1;
    QString series2;
    QString number;
};
PaspParts SplitPaspAnk(const QString& pasp);

// The twelve values of one person.
struct TManAnk {
    QString Adres;
    QString Pol;
    QString FtAdres;
    QString Priz;
    QString Telefon;
    QString Mvd;
    QString MrPunkt;
    QString MrReg;
    QString MrDistr;
    QString MrState;
    QString DataVid;
    QString DataBorn;
};

// The values of the current card; taAnk is left on the person's row (at its end when none).
// warn shows "Анкета формируется в программе Мелта 2002г!" for a card table without MAN.
TManAnk GetManAnk(TDataModule1& dm, const std::function<void(const QString&)>& warn = {});

}  // namespace melta
