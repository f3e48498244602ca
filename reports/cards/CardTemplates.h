#pragma once
// The templates of the statements, pay slips and cards, kept in the program's resources and
// loaded by name: Vspom, vspomesn, VspomNDFL, VspomNalogi, Kvitok, KartID, KartIDvmen,
// KartIDSvod.

#include <QString>

namespace melta::report {
class Template;
}

namespace melta {

// False with a message in *error when the template is missing or damaged.
bool LoadCardTemplate(report::Template& tmpl, const QString& name, QString* error);

}  // namespace melta
