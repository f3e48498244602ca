#pragma once
// The person header of the individual ESN cards: the address text PLACE built from the card's
// address fields, and the disability group text. Pure functions; the caller reads the rows.

#include <QString>

#include <functional>
#include <optional>

namespace melta {

struct CardAddressFields {
    QString faceIndex;  // FACE_PI
    QString region;     // KOD_REGION
    QString district, town, punkt, street, house, kor, flat;
};

// The region's "NAME SOCR" of the classifier for a region code; nullopt when not found.
using RegionLookup = std::function<std::optional<QString>(const QString& code)>;

// FACE_PI, " " + the region in upper case when KOD_REGION is given and found, ", " + DISTRICT,
// " " + TOWN unless it is DISTRICT or empty, " " + PUNKT unless it is DISTRICT or TOWN,
// ", " + STREET, then ", Д.", ", КОР.", ", КВ." with HOUSE, KOR, FLAT when not empty. The
// comparisons are exact comparisons of the texts as the fields give them.
QString CardAddress(const CardAddressFields& f, const RegionLookup& region);

// "I группа", "II группа", "III группа"; empty for any other group.
QString CardGroupInvText(int group);

}  // namespace melta
