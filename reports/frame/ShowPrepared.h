#pragma once
// Where a prepared report is shown: Viewrep or the program's own preview. The report is saved
// as <program folder><fileName> (an old file dropped first); when the file is there, [Main]
// bFrView holds and the form's gate finds the report large, Viewrep is started on it
// (the file name, then viewerArgs) in the program folder and waited for. A Viewrep that
// cannot start has shown the system's message, and the report goes to the own preview, as it
// does in every other case. A file that cannot be written is an error for the caller.

#include <QString>
#include <QStringList>

#include <functional>

namespace melta::report {
class Report;
}

namespace melta {

enum class ShownIn { Viewer, OwnPreview };

struct ShowPreparedOptions {
    QString fileName;  // "vspom.frp"
    // Whether the report is large enough for the viewer, from the saved file's size in bytes.
    std::function<bool(qint64 savedBytes)> large;
    QStringList viewerArgs;  // after the file name
    // Shows the report in the program's own preview; viewerFailed when Viewrep could not start.
    std::function<void(bool viewerFailed)> ownPreview;
};

// report has been prepared. Throws std::runtime_error when the file cannot be saved.
ShownIn ShowPreparedReport(report::Report& report, const ShowPreparedOptions& options);

}  // namespace melta
