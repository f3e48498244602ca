/*
 * Reads the stored person filter and gives a report template the card fields at the walk's current
 * position. Moving goes through the walk and values come straight from the table, so both must
 * refer to the same SPIS.
 */
#include "reports/pfr/SzvPersons.h"

#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/xbase/Table.h"
#include "reports/pfr/Szv4Walk.h"

#include <stdexcept>

namespace melta {

QString SzvPersonFilter() {
    const PersonFilter::Stored filter = PersonFilter::fromStored(
        ProgIni->readString(QStringLiteral("SZV"), QStringLiteral("sFilSpis"), {}));
    if (filter.refused) {
        // The filter's message names section [Main], but this one is stored in [SZV], so the name
        // is swapped before the user sees it.
        QString message = filter.message;
        throw std::runtime_error(
            message.replace(QStringLiteral("[Main]"), QStringLiteral("[SZV]")).toStdString());
    }
    return filter.filter;
}

void Szv4PersonSet::first() {
    walk_.first();
}

void Szv4PersonSet::next() {
    walk_.next();
}

bool Szv4PersonSet::eof() const {
    return walk_.eof();
}

QVariant Szv4PersonSet::value(const QString& field) const {
    // Past the last card there is no row to read, so an invalid QVariant is returned.
    if (spis_.eof() || !spis_.fieldIndex(field)) {
        return {};
    }
    return spis_.asString(field).trimmed();
}

}  // namespace melta
