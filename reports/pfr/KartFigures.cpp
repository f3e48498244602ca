/*
 * Reads the figures of two reports from the INI file and hands them one by one to the caller's
 * sink, keeping nothing itself. Both reports share the year and the head's name but fall back to
 * different years; two small tests then choose the viewer by page or person count.
 */
#include "reports/pfr/KartFigures.h"

#include "platform/ini/IniFile.h"

#include <QDate>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
const QString kFirma = QStringLiteral("Firma");

// OtchGod is stored as a distance from 1998: 5 means 2003, 4 means 2002.
int yearOf(const ini::IniFile& ini, int defaultOtchGod) {
    return ini.readInteger(kMain, QStringLiteral("OtchGod"), defaultOtchGod) + 1998;
}

}  // namespace

// Missing parts keep their blanks, so three missing settings give two blanks.
QString FioRukOf(const ini::IniFile& ini) {
    return ini.readString(kFirma, QStringLiteral("sSurnameRuk"), {}) + QLatin1Char(' ') +
           ini.readString(kFirma, QStringLiteral("sNameRuk"), {}) + QLatin1Char(' ') +
           ini.readString(kFirma, QStringLiteral("sPatronRuk"), {});
}

void SetKartVariables(const ini::IniFile& ini, const VarSink& vars) {
    vars(QStringLiteral("RaschPer"), yearOf(ini, 5));
    vars(QStringLiteral("fioRuk"), FioRukOf(ini));
}

void SetSzv2bVariables(const ini::IniFile& ini, const QDate& dateSost, const VarSink& vars) {
    vars(QStringLiteral("RaschPer"), yearOf(ini, 4));
    vars(QStringLiteral("DateSost"),
         dateSost.isValid() ? dateSost.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    vars(QStringLiteral("FioRuk"), FioRukOf(ini));
    vars(QStringLiteral("OKPO"), ini.readString(kFirma, QStringLiteral("sKodOKPO"), {}));
}

bool KartForViewer(int pages) {
    return pages > 0;
}

bool Szv2bForViewer(int persons) {
    return persons > 0;
}

}  // namespace melta
