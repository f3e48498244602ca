#pragma once
// The key SZV2B: "Форма СЗВ-2б", the requests "Запрос застрахованного лица" "о предоставлении
// выписки из индивидуального лицевого счета", one per chosen person (the person choice and
// privileged-experience filter of the SZV-4 run, writing no records). The prepared requests
// go to Viewrep as szv2b.frp or, with a text copy in TMP\report.txt, to the own preview.

#include "platform/report/Template.h"

#include <QString>

namespace melta {

bool ReportSzv2B();

// The requests' template frSZV2b from the program's resources.
bool LoadSzv2bTemplate(report::Template& tmpl, QString* error);

}  // namespace melta
