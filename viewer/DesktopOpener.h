#pragma once
// Opening a written document in the program the desktop associates with its type (the word
// processor for .rtf, the spreadsheet for .xls). The opener only starts that program and does
// not wait for it. It is replaceable, so that callers' answers to each failure can be tested.

#include <QString>

#include <functional>

namespace melta::viewer {

class DesktopOpener {
public:
    enum class Result {
        Opened,
        NoApplication,  // the desktop knows no program for the type
        Failed,         // a program is known but could not be started
    };

    virtual ~DesktopOpener() = default;
    virtual Result open(const QString& path);

    // The opener used unless a caller is given another.
    static DesktopOpener& standard();
};

// What the user reads when a document was written but no program is registered for its type.
QString NoProgramMessage(const QString& path);

// Opens the written document in its program; a type with no program is told through showError,
// a program that could not be started with failedText. The document stays written.
void OpenWritten(DesktopOpener& opener, const QString& path, const QString& failedText,
                 const std::function<void(const QString&)>& showError);

}  // namespace melta::viewer
