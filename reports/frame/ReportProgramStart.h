#pragma once
// The main block of the report program: the command line is a report key and, for four
// keys, the record number of a card of SPIS.DBF. The key is compared exactly (letter case
// counts) with each key of the table in turn and the entry of the one that matches runs
// once; an unknown or missing key runs nothing, and the user is told so (exit code
// kUnknownKeyExit): the program is started by melta_44. The arguments may come split at runs of
// blanks or as one text ("KARTESN  17"): they are joined and split again at blanks.
//
// A number that is missing or not a whole number, for a key that takes one, runs nothing:
// the user is told so in Russian and the exit code is kBadNumberExit. The entries themselves
// are the caller's (ReportEntries.h gives the program's own).

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace melta {

struct ReportKeyInfo {
    QString key;
    bool takesNumber = false;
    QString entry;    // the entry procedure's name
    QString caption;  // what the form is, for the user
};

// The 27 keys in the order of the main block.
const std::vector<ReportKeyInfo>& ReportKeys();
const ReportKeyInfo* FindReportKey(const QString& key);

struct CommandLine {
    QString key;
    std::optional<QString> second;
};
// arguments: without the program name.
CommandLine ParseCommandLine(const QStringList& arguments);

// The whole number of a card, as the key needs it; nullopt when it is none.
std::optional<int> ParseRecordNumber(const QString& text);

inline constexpr int kBadNumberExit = 2;
inline constexpr int kUnknownKeyExit = 3;

// Runs the entry of the key (number 0 for a key that takes none); the exit code.
using RunEntry = std::function<void(const ReportKeyInfo& key, int number)>;
int ReportProgramStart(const QStringList& arguments, const RunEntry& run);

}  // namespace melta
