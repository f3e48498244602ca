// Any bytes as MELTA.INI: reading never fails or crashes, and a write leaves a file that
// gives back the written value and the values of the other keys as they were.
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QString>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const QString path =
        QStringLiteral("/tmp/melta_ini_fuzz_%1.ini").arg(static_cast<qint64>(::getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    melta::ini::IniFile ini(path);
    const QString main = QStringLiteral("Main");
    const QString before =
        ini.readString(main, QStringLiteral("OtchGod"), QStringLiteral("<none>"));
    const QString other =
        ini.readString(QStringLiteral("Firma"), QStringLiteral("Name"), QString());
    ini.readInteger(main, QStringLiteral("Otst"), 0);
    ini.readBool(main, QStringLiteral("bFRView"), true);
    if (!ini.writeString(main, QStringLiteral("sPathGNI"), QStringLiteral("A:\\"))) {
        std::abort();
    }
    melta::ini::IniFile again(path);
    if (again.readString(main, QStringLiteral("SPATHGNI"), QString()) != QStringLiteral("A:\\") ||
        again.readString(main, QStringLiteral("OtchGod"), QStringLiteral("<none>")) != before ||
        again.readString(QStringLiteral("Firma"), QStringLiteral("Name"), QString()) != other) {
        std::abort();
    }
    return 0;
}
