/*
 * Asks for a file through a replaceable chooser, or through Qt's dialog while none is set.
 */
#include "app/OpenFileChoice.h"

#include "core/CommVar.h"

#include <QDir>
#include <QFileDialog>

namespace melta {
namespace {

OpenFileChooser& chooser() {
    static OpenFileChooser c;
    return c;
}

}  // namespace

OpenFileChooser SetOpenFileChooser(OpenFileChooser c) {
    return std::exchange(chooser(), std::move(c));
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter) {
    const QString chosen = chooser()
                               ? chooser()(caption, folder, filter)
                               : QFileDialog::getOpenFileName(parent, caption, folder, filter);
    // Runs after a cancelled choice too, so the current folder is sPathProg again whatever the
    // dialog did to it.
    QDir::setCurrent(sPathProg);
    return chosen;
}

}  // namespace melta
