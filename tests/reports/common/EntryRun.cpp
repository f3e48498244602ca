#include "EntryRun.h"

#include <QVariant>
#include <QWidget>

namespace melta::test {

bool FirstTime(QWidget* w) {
    if (w->property("answered").toBool()) {
        return false;
    }
    w->setProperty("answered", true);
    return true;
}

}  // namespace melta::test
