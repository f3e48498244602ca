/*
 * Passes settings on to ProgIni and remembers in one flag whether a write failed. A null ProgIni
 * counts as a failure, and later successes do not clear the flag.
 */
#include "core/forms/SettingsWriter.h"

#include "core/CommVar.h"
#include "platform/ui/MessageBox.h"

namespace melta {

void SettingsWriter::writeInteger(const QString& section, const QString& key, int value) {
    if (!ProgIni || !ProgIni->writeInteger(section, key, value))
        failed_ = true;
}

void SettingsWriter::writeString(const QString& section, const QString& key, const QString& value) {
    if (!ProgIni || !ProgIni->writeString(section, key, value))
        failed_ = true;
}

void SettingsWriter::reportFailure() const {
    if (failed_)
        ui::error(QStringLiteral("Не удалось записать настройки в файл MELTA.INI."));
}

}  // namespace melta
