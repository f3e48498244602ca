#pragma once
// The printed questionnaires: the inventory ADV-6-1 and one page per person of ADV-1, ADV-2
// or ADV-3 (template AnkForms.xml), and the values the template asks for by name. The
// person's values are computed when the person data set reaches a person.

#include "platform/report/Report.h"
#include "platform/report/TableDataSet.h"
#include "platform/report/Variables.h"
#include "reports/pfr/AnkOtch.h"
#include "reports/pfr/CallAnk.h"

#include <QVariant>

namespace melta {

class TDataModule1;

// "Индекс " + code padded to 6 + " " + "  Адрес   " + address; the code left out when it is 0
// or empty.
QString AnkAddressLine(const QString& index, const QString& address);
// The quarters of the report period marked: 0 the year, 1 the first half, 2 the second.
QString AnkPeriodText(int periodAnk);

class AnkPrint {
public:
    AnkPrint(TDataModule1& dm, const AnkRun& run, int count);

    // A value of the template; false for a name it does not know.
    bool value(const QString& name, QVariant* out);
    // Prepares the inventory and the form's pages; false with the reason.
    bool prepare(QString* error);
    report::Report& report() { return report_; }

private:
    void personReached();

    TDataModule1& dm_;
    AnkRun run_;
    int count_;
    TManAnk man_;
    report::Variables variables_;
    report::Report report_;
    report::TableDataSet spis_;
};

// Prepares and shows the questionnaires; a failure is shown and the run goes on.
void PrintAnk(TDataModule1& dm, const AnkRun& run, int count);

}  // namespace melta
