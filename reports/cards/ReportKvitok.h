#pragma once
// The pay slips of the report program, key KVITOK: the conditions TFormYslKvit (persons and
// "Месяц отчета"), then one slip a person of [Main] sFilSpis for the month [Main] iKvitMes,
// printed twice side by side on the template Kvitok, in the program's own preview. A failure
// shows "Ошибка при построении отчета."; the library is detached on every way out.

namespace melta {

// The conditions dialog preset from [Main] iFilSpis (2) and iKvitMes (1); true on "ОК".
bool AskKvitokConditions();

bool ReportKvitok();

}  // namespace melta
