#pragma once
// The report data module of one run: the report of the key, loaded from the program's
// templates, and the data sets its bands walk. Each data set over the cards computes the
// figures of the card it stands on through the calculation library before the card's band
// prints:
//
// | data set             | over               | on each card / row           |
// |----------------------|--------------------|------------------------------|
// | frDBDataSetSpis      | ApTSpis            | CalcManVedom                 |
// | frDBDataSet4         | ApTSpis            | CalcManKvitok                |
// | frUserDatasetKvitNY  | rows of the slip   | FillKvitokRow; ends past the last row |
// | frDBDataSetSpSrZpl   | ApTSpis            | CalcManSrZpl                 |
// | frUserDatasetSumMes  | months of the card | CalcSumMes; ends when iMes reaches iFinMes |
//
// Templates print the fields of the cards and the requisites as [ApTSpis."SURNAME"] and
// [ApTFirma."NAME"]. The module keeps references to the tables of TDModSpis, which must
// outlive it.

#include "platform/report/Report.h"
#include "platform/report/TableDataSet.h"
#include "platform/report/UserDataSet.h"
#include "statements/KvitokRows.h"

#include <QList>

namespace melta {

class TDModSpis;

// Reads the program's template of that name; false with the engine's message.
bool LoadStatementTemplate(report::Template& tmpl, const QString& name, QString* error);

class TDModVed {
public:
    explicit TDModVed(TDModSpis& spis);
    TDModVed(const TDModVed&) = delete;
    TDModVed& operator=(const TDModVed&) = delete;

    // Loads the template of that name (frRepRPV, frRepRV, frRepPV, frRepKassOrd,
    // frRepKvitok, frRepSrZpl); throws StatementError when it cannot.
    report::Report& load(const QString& templateName);
    report::Report& report() { return report_; }
    report::Variables& variables() { return report_.variables(); }

    // The per-card and per-row routines, also called by the data sets.
    void CalcManVedom();
    void CalcManKvitok();
    void CalcManSrZpl();
    void CalcSumMes();
    void FillKvitokRow(int index);

    const QList<TKvitRow>& kvitRows() const { return KvitRows; }

private:
    void setMoney(const QString& name, Money value);

    TDModSpis& spis_;
    report::Report report_;
    report::TableDataSet frDBDataSetSpis;
    report::TableDataSet frDBDataSet4;
    report::TableDataSet frDBDataSetSpSrZpl;
    report::TableDataSet spisFields;
    report::TableDataSet firmaFields;
    report::UserDataSet frUserDatasetKvitNY;
    report::UserDataSet frUserDatasetSumMes;
    QList<TKvitRow> KvitRows;
};

}  // namespace melta
