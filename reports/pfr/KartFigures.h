#pragma once
// The report variables of the registration card "Приложение №6" and of the SZV-2B requests,
// read from MELTA.INI, and where each prepared report is shown. Apart from the templates, so
// that they are tested without a screen.

#include <QString>
#include <QVariant>

#include <functional>

namespace melta::ini {
class IniFile;
}

namespace melta {

using VarSink = std::function<void(const QString& name, const QVariant& value)>;

// The head of the organisation, [Firma] sSurnameRuk, sNameRuk and sPatronRuk joined by blanks.
QString FioRukOf(const ini::IniFile& ini);

// The card: "RaschPer" = [Main] OtchGod (default 5) + 1998, "fioRuk".
void SetKartVariables(const ini::IniFile& ini, const VarSink& vars);

// The requests: "RaschPer" = [Main] OtchGod (default 4) + 1998, "DateSost" (the date of
// composition as dd.mm.yyyy, empty for no date), "FioRuk", "OKPO" = [Firma] sKodOKPO.
void SetSzv2bVariables(const ini::IniFile& ini, const QDate& dateSost, const VarSink& vars);

// Whether the prepared report is worth the viewer: the card when it has a page, the requests
// when at least one person is printed. Below that it is shown in the program's own preview.
bool KartForViewer(int pages);
bool Szv2bForViewer(int persons);

}  // namespace melta
