/*
 * Holds the library's start-up, its reference module and its failure reporting. StartLibrary sets
 * the path, settings and year that the rest reads, so DModSprav throws until it has opened the
 * settings. Failures pass through CurrentFailureMessage to Fail, with one flag per run deciding
 * whether a box appears.
 */
#include "calclib/LibState.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

#include <memory>

namespace melta::calclib {
namespace {

constexpr int kBaseYear = 1998;

std::unique_ptr<TDModSprav>& sprav() {
    static std::unique_ptr<TDModSprav> module;
    return module;
}

bool failureShown = false;

}  // namespace

void StartLibrary(const QString& programFolder) {
    sys::setProgramFolder(programFolder);
    sPathProg = sys::programFolder() + QLatin1Char('/');
    ProgIni =
        std::make_unique<ini::IniFile>(sys::resolvePath(sPathProg, QStringLiteral("MELTA.INI")));
    // Needs ProgIni from the step above; without it the year would be the default, 1998 + 5 =
    // 2003.
    sOtchGod = YearOfSettings(5);
    CollateInit();
}

QString YearOfSettings(int defaultOffset) {
    int offset = ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"),
                                                defaultOffset)
                         : defaultOffset;
    // The upper bound, 8001, keeps the year within four digits: 6 gives 2004, while -1 or 8002
    // falls back to defaultOffset, which is not checked itself.
    if (offset < 0 || offset > 9999 - kBaseYear) {
        offset = defaultOffset;
    }
    return QString::number(kBaseYear + offset);
}

TSpisDModule& Module() {
    if (!SpisDModule) {
        throw xbase::XbaseError(QStringLiteral("Модуль данных не создан."));
    }
    return *SpisDModule;
}

TDModSprav& DModSprav() {
    if (!sprav()) {
        if (!ProgIni) {
            throw xbase::XbaseError(QStringLiteral("Файл настроек не открыт."));
        }
        sprav() = std::make_unique<TDModSprav>(sPathProg, *ProgIni);
    }
    return *sprav();
}

TDModSprav* ExistingDModSprav() {
    return sprav().get();
}

// References handed out by DModSprav dangle after this; its next call builds a new module.
void FreeDModSprav() {
    sprav().reset();
}

void StartRun() {
    failureShown = false;
}

void ShowFailureOnce(const QString& message) {
    if (failureShown) {
        return;
    }
    // Set before the box opens, so a failure raised meanwhile shows no second one.
    failureShown = true;
    ui::error(message);
}

QString CurrentFailureMessage() {
    try {
        // Rethrows the exception being handled to learn its type, so call this from inside a catch
        // block; elsewhere it ends the program.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Ошибка библиотеки расчетов.");
    }
}

void Fail(const QString& message) {
    ShowFailureOnce(message);
    throw Ml04Error(message);
}

}  // namespace melta::calclib
