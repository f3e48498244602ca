#pragma once
// Writes the answers of a dialog to MELTA.INI (ProgIni) and tells the user once when the file
// could not take them; the dialog's answer stands all the same for this run.

#include <QString>

namespace melta {

class SettingsWriter {
public:
    void writeInteger(const QString& section, const QString& key, int value);
    void writeString(const QString& section, const QString& key, const QString& value);
    bool failed() const { return failed_; }
    // Shows "Не удалось записать ..." when some write failed.
    void reportFailure() const;

private:
    bool failed_ = false;
};

}  // namespace melta
