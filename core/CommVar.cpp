/*
 * Fills and resets the process-wide settings that other modules read as plain globals.
 * OpenProgramSettings has to come first: it fixes the program folder, opens the settings object in
 * it and derives the year. SetPathWorkGod then builds the work folder's name from that year, and
 * ResetCommVar clears the values and releases the settings object.
 */
#include "core/CommVar.h"

#include "core/Ml_Tool.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"

namespace melta {

QString sPathProg;
QString sOtchGod;
QString sPathWorkGod;
std::unique_ptr<ini::IniFile> ProgIni;
QString CurFilSpis;
bool bYslovOk = false;
std::int32_t iOtstup = 0;
QDateTime dDateSost = QDateTime::currentDateTime();

namespace {

constexpr int kBaseYear = 1998;
constexpr int kDefaultOtchGod = 6;

}  // namespace

QString ShortDateText(const QDate& date) {
    return date.isValid() ? date.toString(QLatin1String(kShortDateFormat)) : QString();
}

QString LongDateText(const QDate& date) {
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1 %2 %3 г.")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(NameMes(date.month(), 2))
        .arg(date.year());
}

bool OpenProgramSettings(const QString& programFolder) {
    sys::setProgramFolder(programFolder);
    sPathProg = sys::programFolder() + QLatin1Char('/');
    ProgIni =
        std::make_unique<ini::IniFile>(sys::resolvePath(sPathProg, QStringLiteral("MELTA.INI")));
    const QString main = QStringLiteral("Main");
    int offset = ProgIni->readInteger(main, QStringLiteral("OtchGod"), kDefaultOtchGod);
    // With the base 1998, offsets 0 to 8001 give the years 1998 to 9999, so the year text has four
    // digits; the default 6 gives 2004.
    if (offset < 0 || offset > 9999 - kBaseYear) {
        offset = kDefaultOtchGod;
    }
    sOtchGod = QString::number(kBaseYear + offset);
    // The accepted offset replaces a missing or out-of-range entry in the file. A failed write
    // does not stop the start: the margin is still read and only the result reports it.
    const bool written = ProgIni->writeInteger(main, QStringLiteral("OtchGod"), offset);
    iOtstup = ProgIni->readInteger(main, QStringLiteral("Otst"), 0);
    return written;
}

QString WorkGodFolder(const QString& otchGod) {
    if (otchGod == QLatin1String("1998")) {
        return QStringLiteral("work\\");
    }
    return QStringLiteral("work\\YEAR") + otchGod + QLatin1Char('\\');
}

void SetPathWorkGod() {
    sPathWorkGod = WorkGodFolder(sOtchGod);
}

int OtchGodYear() {
    return sOtchGod.toInt();
}

void ResetCommVar() {
    sPathProg.clear();
    sOtchGod.clear();
    sPathWorkGod.clear();
    ProgIni.reset();
    CurFilSpis.clear();
    bYslovOk = false;
    iOtstup = 0;
    dDateSost = QDateTime::currentDateTime();
}

}  // namespace melta
