/*
 * Finds a row by its key and reads the current record number, using only the virtual row access
 * that each source supplies.
 */
#include "platform/ui/LookupSource.h"

namespace melta::ui {
namespace {

// Cuts spaces at the end only: "AB  " matches "AB", but " AB" does not.
QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

}  // namespace

int LookupSource::findKey(const QString& key) const {
    const QString wanted = trimRight(key);
    // A linear scan; with duplicate keys the first row wins.
    for (int row = 0; row < rowCount(); ++row)
        if (trimRight(keyAt(row)) == wanted)
            return row;
    return -1;
}

std::uint32_t LookupSource::currentRecNo() const {
    const int row = currentRow();
    // A current row of -1 or past the end gives 0 without asking recNoAt().
    return row >= 0 && row < rowCount() ? recNoAt(row) : 0;
}

}  // namespace melta::ui
