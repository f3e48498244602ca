#pragma once
// The names each tax-service file writer reads from its prepared form: report variables and
// named report objects. These lists are the one source for the form builders (every name
// here must be set as a variable or drawn as a named object of the form) and for the writers
// (a test runs each writer over a report holding exactly these names and checks that it reads
// all of them and no other). Names match without regard to letter case.
//
// | form    | variables                                             | objects                     |
// |---------|-------------------------------------------------------|-----------------------------|
// | AvEsn   | KatNp1/2, TipOr1/4, fb fs fm tm cells, a-d, base3-5,  | head and accountant cells,  |
// |         | srchisl14-16, months, sInvDox totals                  | sv, prav, org, orinn, orkpp |
// | DeclEsn | as AvEsn without TipOr4                               | sv, prav, org, orinn, orkpp |
// | AvPf    | TipOrg1/2/4, Str Nak cells, a-e, age-group columns,   | head and accountant cells,  |
// |         | months                                                | mem, svod                   |
// | DeclPf  | TipOrg1, Str Nak cells, a-e, age-group columns, months| mem, svod                   |
//
// Some names are read only in some runs: TipOr4/TipOrg4 for an entrepreneur, TipOr1/TipOrg1
// for an organisation, the head's and accountant's cells when the settings lack their INN or
// telephone, orinn/orkpp for a listed organisation, the sInvDox totals when there are
// disabled persons. A form builder sets them all.
#include <QStringList>

namespace melta {

enum class TaxForm { AvEsn, DeclEsn, AvPf, DeclPf };

struct TaxFormNames {
    QStringList variables;
    QStringList objects;
};

TaxFormNames NamesOfTaxForm(TaxForm form);

}  // namespace melta
