#pragma once
// The income-statement file for the tax inspectorate: its name, the header block and the
// block of one person, built as texts from values (no table is read here). Every line ends
// with CR LF; a block ends with "@@@" without a line end, which the writer adds. The file is
//
//   header block ("ИдФайл:" .. "СлужИнф:", "@@@")
//   one block per person ("ИдДок:" .. "@@@"), numbered in the order written
//   "==="
//
// Value forms: amounts with two decimals and "." ("12500.00"); whole roubles as integers
// (halves up); dates "dd.mm.yyyy". The reading side (the report program's reception) relies
// on every tag, its order and its value form.

#include "core/LibRecords.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace melta {

// The organisation's requisites of FIRMA.DBF, texts without trailing blanks.
struct GniFirma {
    QString inn, kpp, kodGni, name, okato, telefon, surname, name2, patron;
};

// The fields of a person card (SPIS.DBF) the file, the 2-NDFL certificate and the 1-NDFL card
// print.
struct GniCard {
    QString inn, nomPf, surname, name, patron, kodDoc, pasp, grajd;
    QString kodRegion, district, town, punkt, street, house, kor, flat;
    QDate datBorn;
    int kodState = 0;
    int facePi = 0;
    bool rezident = true;
    bool vziskGni = false;
};

// The address after the clean-up: Russian (country 0 or 643) keeps postcode and region with
// repeated names emptied (a city of federal rank is not repeated as district and town);
// foreign gives the country code and only the settlement.
struct GniAddress {
    QString country, postcode, region, district, town, punkt;
};
GniAddress CleanAddress(const GniCard& card);
bool IsRussianAddress(int kodState);

// The person's NDFL figures for the months first..last: the record, the income lines and the
// monthly taxable incomes of the basic group, whether a taxable income of each group exists,
// and the tax withheld in the previous year and carried over (whole roubles).
struct GniFigures {
    int first = 1, last = 12;
    TRecOneMesNDFL rec{};
    std::vector<TRecDoxKod> lines;
    TArr12 monthly{};
    bool basic = false, group2 = false, group3 = false, group4 = false;
    int carryOver = 0;
};

// The settlement of the year's tax: C carried over, D = computed − withheld (whole roubles).
struct TaxSettlement {
    int carry = 0;
    int shortfall = 0;
    bool hasOffset() const { return carry > 0 && shortfall > 0; }
    int offset() const { return carry - shortfall < 1 ? carry : shortfall; }
    int balance() const { return shortfall - carry; }  // E
};

// "S", five characters of the INN (5th..9th of 10, else 6th..10th), the number in two
// digits at least, ".txt".
QString FileNameGNI(const QString& inn, int number);
// The text padded on the right with "*" to width.
QString PadStar(const QString& text, int width);
// "ФИО:"-style joining: the parts with "," between them.
QString CommaJoin(const QStringList& parts);

// Whole roubles of an amount, halves up.
int Rub(Money amount);

int TotalComputed(const TRecOneMesNDFL& rec);  // DoxIs + NadIs + PriIs, each rounded
int TotalWithheld(const TRecOneMesNDFL& rec);  // DoxYd + NadYd + PriYd, each rounded
TaxSettlement SettlementOf(const GniFigures& figures);

// The header block, "@@@" last without a line end.
QString ShapkaGNI(const GniFirma& firma, int count, const QDateTime& stamp, int versProg);
// The block of one person, "@@@" last without a line end.
QString OneMenGNI(const GniFirma& firma, const GniCard& card, const GniFigures& figures,
                  const QString& year, int number, const QDate& docDate);

}  // namespace melta
