#pragma once
// The main block of the pay-statement program. The command line is a report key and the
// record number of a card in SPIS.DBF. The block attaches the calculation library (when it
// cannot open the year's tables it has told the user, and the program ends), creates the
// data module, opens the cards and the requisites, compares the key exactly (letter case
// counts) with each key in turn and runs the procedure of the one that matches, closes the
// tables and detaches the library. An unknown or missing key runs nothing.
//
// Whatever a procedure throws is shown as its message; the tables are closed and the
// library detached all the same, and the exit code is kFailedExit.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace melta {

class TDModSpis;

struct StatementKey {
    QString key;
    QString procedure;  // the procedure's name
};

// The eight keys in the order they are compared.
const std::vector<StatementKey>& StatementKeys();

// What the block runs; tests replace parts of it.
struct StatementProgramHooks {
    std::function<bool()> create;   // MeltaDataModCreat
    std::function<void()> destroy;  // MeltaDataModDestroy
    std::function<void(TDModSpis& spis, const StatementKey& key, const QString& record)> run;
};
StatementProgramHooks DefaultStatementHooks();

// Runs the key's procedure with the real procedures.
void RunStatementKey(TDModSpis& spis, const StatementKey& key, const QString& record);

inline constexpr int kFailedExit = 1;

// arguments: without the program name. The exit code.
int StatementProgramMain(const QStringList& arguments,
                         const StatementProgramHooks& hooks = DefaultStatementHooks());

}  // namespace melta
