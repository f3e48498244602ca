#pragma once
// The tax-service file of a run in the end-to-end tests: where it goes (the folder "gni" of
// the program folder, the name the electronic-file dialog gives it for the organisation of
// FIRMA.DBF and the reporting year, file number 1), the answer that writes it with the real
// writer and a fixed stamp clock, and the check of its indicator count. Left to callers: the
// running program (ProgIni, sOtchGod) and the folder's existence where a test needs it.

#include "reports/common/EntryRun.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace melta {
struct TaxFileContext;
}  // namespace melta

namespace melta::test {

using TaxFileWriter = bool (*)(TaxFileContext&, const QString&);

QString TaxFileFolder();
// The organisation's INN, trimmed.
QString FirmaInn();
QString TaxFileName();
QString TaxFilePath();

// The electronic-file dialog answered by writer, which writes the built form into
// TaxFileFolder() with the file stamp at stamp; the dialog is closed after.
FileAnswer WriteTaxFile(TaxFileWriter writer, const QDateTime& stamp);

// The indicator lines ("П<12 digits>:value") and the count the identification block gives.
void ExpectIndicatorCount(const QStringList& lines, int expected);

}  // namespace melta::test
