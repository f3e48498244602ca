#pragma once
// The tax-service file writers put into the report program's electronic-file dialog.
// RegisterTaxFileWriters fills the dialog's writer slots (GniWriters.h) once at the program's
// start; each slot then builds a fresh TaxFileContext from the run the plan left reachable
// (ReportRun.h: the built report and the FIRMA row), MELTA.INI, the program folder, the
// report year and the disabled persons of ListInval, asks and tells the user through the
// message boxes, and hands back the version text and file stamp the writer used (sVersOtch,
// FileStampTime). Outside a run (no report built) a slot writes nothing and returns false.
// The file-written message stays the frame's own.
#include "reports/taxfiles/TaxFileContext.h"

#include <QList>
#include <QVector>

namespace melta {

struct TRecInval;

namespace xbase {
class Table;
}

// Installs the four writers and the description-file routine into TaxFileWriters().
void RegisterTaxFileWriters();

// The requisites of the table's current row as text, trailing blanks dropped; a field the
// table lacks, or a table at its end, gives empty texts.
FirmaRow FirmaOfTable(const xbase::Table& firma);

// The disabled persons as the writers read them, in list order.
QVector<InvalPerson> InvalPersons(const QList<TRecInval>& list);

// A context over the current run; false when no report is built (the context is then left
// as it was). ui is stored in the context and must outlive its use.
bool RunContext(TaxFileContext& context, TaxFileUi* ui);

// The writers' questions and messages in the program's message boxes.
class MessageBoxTaxFileUi : public TaxFileUi {
public:
    bool confirm(const QString& question) override;
    void message(const QString& text) override;
};

}  // namespace melta
