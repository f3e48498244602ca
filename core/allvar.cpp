/*
 * Defines the process-wide values and derives version texts, program file names and the
 * search-pause test from them.
 */
#include "core/allvar.h"

#include "platform/sys/ProgramFolder.h"

namespace melta {

std::int32_t iVersProg = kVersProg;
QString sPrefPost = QStringLiteral("F");
QDateTime dLastKey = QDateTime::currentDateTime();
QString sSearchPunkt;
QString sSeekBuf;

QString VersionLabel() {
    const int whole = iVersProg / 100;
    const int hundredths = iVersProg % 100;
    // Padding to two digits matters: 409 splits into 4 and 9, shown as "4.09" rather than "4.9".
    return QStringLiteral("версия %1.%2").arg(whole).arg(hundredths, 2, 10, QLatin1Char('0'));
}

QChar VersionDigit() {
    return QString::number(iVersProg).front();
}

QString ProgramFileName(const QString& stem) {
    return stem + VersionDigit() + sys::executableSuffix();
}

bool ExtendsSearch(const QDateTime& now) {
    constexpr double kMsPerDay = 86400000.0;
    // The limit is about 2.6 seconds; the moment is recorded either way, so each pause is measured
    // from the latest letter.
    const bool extends = dLastKey.msecsTo(now) <= kSearchPauseDays * kMsPerDay;
    dLastKey = now;
    return extends;
}

}  // namespace melta
