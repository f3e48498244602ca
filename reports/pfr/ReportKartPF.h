#pragma once
// The key KART: the organisation's card "Приложение №6", "Карточка регистрации движения
// индивидуальных сведений" of the report year, a grid filled in by hand, printed with the
// organisation's registration number, name, head and chief accountant; no conditions dialog.
// The prepared card goes to Viewrep as kart.frp or to the program's own preview.

#include "platform/report/Template.h"

#include <QString>

namespace melta {

bool ReportKartPF();

// The card's template RepKart from the program's resources.
bool LoadRepKartTemplate(report::Template& tmpl, QString* error);

}  // namespace melta
