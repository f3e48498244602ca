/*
 * Joins a person's address fields into one line in a fixed order and words the disability group,
 * with the region name supplied by the caller's lookup so that no table is opened here.
 */
#include "reports/cards/CardPerson.h"

#include "reports/esn/ListInval.h"

namespace melta {

QString CardAddress(const CardAddressFields& f, const RegionLookup& region) {
    QString text = f.faceIndex;
    // The lookup is tested because calling an empty std::function throws; a blank or unknown code
    // simply leaves the region out.
    if (!f.region.trimmed().isEmpty() && region) {
        if (const std::optional<QString> found = region(f.region)) {
            text += QLatin1Char(' ') + found->toUpper();
        }
    }
    // The comma is added even for an empty district, as it is for the street.
    text += QStringLiteral(", ") + f.district;
    if (f.town != f.district && !f.town.isEmpty()) {
        text += QLatin1Char(' ') + f.town;
    }
    if (f.punkt != f.district && f.punkt != f.town) {
        text += QLatin1Char(' ') + f.punkt;
    }
    text += QStringLiteral(", ") + f.street;
    if (!f.house.isEmpty()) {
        text += QStringLiteral(", Д.") + f.house;
    }
    if (!f.kor.isEmpty()) {
        text += QStringLiteral(", КОР.") + f.kor;
    }
    if (!f.flat.isEmpty()) {
        text += QStringLiteral(", КВ.") + f.flat;
    }
    return text;
}

QString CardGroupInvText(int group) {
    const QString roman = InvalGroupText(group);
    return roman.isEmpty() ? QString() : roman + QStringLiteral(" группа");
}

}  // namespace melta
