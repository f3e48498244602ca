// What a settings read costs now that every read looks at the file again, next to the
// case-insensitive path lookup that finds it: both per call, on a MELTA.INI of usual size.
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString makeSettings(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("MELTA.INI"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        for (int s = 0; s < 10; ++s) {
            file.write(QByteArray("[Section") + QByteArray::number(s) + "]\r\n");
            for (int k = 0; k < 30; ++k) {
                file.write("Key" + QByteArray::number(k) + "=" + QByteArray::number(k * 7) +
                           "\r\n");
            }
        }
    }
    return path;
}

void BM_ReadInteger(benchmark::State& state) {
    QTemporaryDir dir;
    melta::ini::IniFile ini(makeSettings(dir));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ini.readInteger(QStringLiteral("section9"), QStringLiteral("KEY29"), 0));
    }
}
BENCHMARK(BM_ReadInteger);

void BM_ResolveMixedCase(benchmark::State& state) {
    QTemporaryDir dir;
    makeSettings(dir);
    const QString name = dir.path() + QStringLiteral("/melta.ini");
    for (auto _ : state) {
        benchmark::DoNotOptimize(melta::sys::resolvePath(name));
    }
}
BENCHMARK(BM_ResolveMixedCase);

}  // namespace
