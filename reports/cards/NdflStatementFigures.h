#pragma once
// The figures of the NDFL per-person statement ("Вспомогательный отчет по НДФЛ"), of the
// tax-debt statement and of the report program's pay slips, from the library's NDFL and ESN
// records: the month range of a person, the row variables, the cell texts and the totals of
// the statements, and the variables of a pay slip. Pure functions of the records.
//
// Amounts become text by Money::toString (two decimals, "."; its header states the half rule).

#include "core/LibRecords.h"

#include <QDate>
#include <QString>

#include <functional>

namespace melta {

using StatementSink = std::function<void(const QString& name, const QString& value)>;

// The person variables TabN, Fam, Imya, Otch, DatR, Pol ("Пол: M" with the Latin M, else
// "Пол: Ж").
struct StatementPerson {
    QString tabN, surname, name, patron;
    QDate datBorn;
    bool man = true;
};
void SetStatementPerson(const StatementSink& sink, const StatementPerson& p);

// The months f..l of a person: the period raised to the first month of work and lowered to
// the last one.
struct MonthRange {
    int first = 1;
    int last = 12;
};
MonthRange PersonMonthRange(int startMes, int lastMes, int mesDataIn, int mesDataOut);

// An amount cell: two decimals, empty for zero.
QString AmountCell(Money amount);
// A tax cell of two lines: the tax in whole roubles ("0.00") and its share of the base
// ("0.0 %", "0.0 %" for a zero base); both empty for a zero tax.
QString TaxCell(Money tax, Money base);
// The same for a totals cell: the sum of the rounded taxes over the sum of the bases.
QString TaxTotalCell(Money roundedTaxes, Money baseSum);

// The NDFL statement: the sixteen columns of a row, the running totals and the totals row.
class NdflStatementFigures {
public:
    // The cell variables of the row (the fourteen figures as their cell texts: doxod, vich,
    // skid, dox_obl, dividend, MatV, MatV_obl, Imy; dox_n_is .. MatV_n_yd two-line tax cells),
    // added to the totals.
    void addRow(const StatementSink& sink, const TRecOneMesNDFL& r);
    // The row of no person: the person variables empty, the figures zero.
    static void emptyRow(const StatementSink& sink);
    // The "ИТОГО:" row (the same names with the prefix "t").
    void totals(const StatementSink& sink) const;

private:
    Money doxod_, vich_, skid_, doxObl_, dividend_, matV_, matVObl_, imy_;
    Money doxIs_, doxYd_, divIs_, divYd_, matIs_, matYd_;  // the taxes in whole roubles
};

// The tax-debt statement: the eleven figures of a row and their totals.
struct DebtFigures {
    Money dolgPast, doxIs, doxYd, doxDolg, divIs, divYd, divDolg, dolgNow, dolgRes, vzisk, ostatok;
};
// From the NDFL record, NalYdPredGod(1) and the card's VZISK_GNI.
DebtFigures DebtRow(const TRecOneMesNDFL& r, Money carriedWithheld, bool vziskGni);

class DebtStatementFigures {
public:
    // The row variables (cell texts, empty for zero), added to the totals.
    void addRow(const StatementSink& sink, const DebtFigures& d);
    static void emptyRow(const StatementSink& sink);
    // The "ИТОГО:" row (the names with the prefix "t").
    void totals(const StatementSink& sink) const;

private:
    DebtFigures sum_;
};

// The month name of the pay slip ("январь" .. "декабрь"), empty for any other number.
QString MonthName(int month);

// The pay slip of one person for month m: mesc, nachisl, yderg, vichet, ndfl, doxod, skid,
// obldox, pensiya, pfrstr, pfrnak, socnalog, vedomost (empty) and, with firstSlip, iskl
// ("0.00"). n = RecManNDFL(1, m), e = OneMenAllMesESN(m, 1); year the report year.
void SetKvitokVariables(const StatementSink& sink, const TRecOneMesNDFL& n, const TRecOneMesESN& e,
                        int month, int year, bool firstSlip);

}  // namespace melta
