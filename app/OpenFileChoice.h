#pragma once
// The file dialog of the tasks that take a file the user picks (the classifier, the checking
// program's installer). Tests put a chooser in its place.

#include <QString>

#include <functional>

class QWidget;

namespace melta {

// caption, first folder, filter (Qt's "name (*.ext)" form); the chosen path or empty.
using OpenFileChooser = std::function<QString(const QString&, const QString&, const QString&)>;
// Null restores the dialog. Returns the chooser in place before.
OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser);

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter);

}  // namespace melta
