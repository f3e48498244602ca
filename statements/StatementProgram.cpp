/*
 * Runs one report for one command line and turns its outcome into an exit code.
 * StatementProgramMain looks the key up in StatementKeys and passes the entry through hooks.run,
 * normally RunStatementKey, which calls the report procedure. The data module lives only inside
 * the guarded body, so it is gone before the library is detached, and a failure message comes
 * last.
 */
#include "statements/StatementProgram.h"

#include "calclib/Ml04_Dll.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"
#include "statements/DMSpis.h"
#include "statements/StatementError.h"
#include "statements/StatementReports.h"
#include "statements/TFormSprOtch.h"

#include <exception>
#include <optional>

namespace melta {
namespace {

// Runs the body; the message of what it throws, or nullopt.
template <typename Body>
std::optional<QString> guarded(Body&& body) {
    // StatementError derives from std::runtime_error, so its handler must stand before the one for
    // std::exception; otherwise its text would come back through what().
    try {
        body();
    } catch (const StatementError& e) {
        return e.message();
    } catch (const xbase::XbaseError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

}  // namespace

const std::vector<StatementKey>& StatementKeys() {
    // The procedure names play no part in the dispatch: a new key needs an entry here and also a
    // branch in RunStatementKey, or it runs nothing.
    static const std::vector<StatementKey> keys = {
        {QStringLiteral("RPV"), QStringLiteral("OtchVedom")},
        {QStringLiteral("RV"), QStringLiteral("OtchVedom")},
        {QStringLiteral("KVITOK"), QStringLiteral("OtchKvitok")},
        {QStringLiteral("PV"), QStringLiteral("OtchPlatVed")},
        {QStringLiteral("SR_ZPL"), QStringLiteral("OtchSrZpl")},
        {QStringLiteral("K_ORD"), QStringLiteral("OtchKassOrd")},
        {QStringLiteral("SPR_OTCH"), QStringLiteral("ShowSprOtch")},
        {QStringLiteral("EXPER"), QStringLiteral("OtchExper")},
    };
    return keys;
}

void RunStatementKey(TDModSpis& spis, const StatementKey& key, const QString& record) {
    const QString& k = key.key;
    if (k == u"RPV") {
        OtchVedom(spis, record, 1);
    } else if (k == u"RV") {
        OtchVedom(spis, record, 0);
    } else if (k == u"KVITOK") {
        OtchKvitok(spis, record);
    } else if (k == u"PV") {
        OtchPlatVed(spis, record);
    } else if (k == u"SR_ZPL") {
        OtchSrZpl(spis, record);
    } else if (k == u"K_ORD") {
        OtchKassOrd(spis, record);
    } else if (k == u"SPR_OTCH") {
        ShowSprOtch(spis);
    } else if (k == u"EXPER") {
        OtchExper(spis, record);
    }
}

StatementProgramHooks DefaultStatementHooks() {
    return {[] { return ::MeltaDataModCreat(); }, [] { ::MeltaDataModDestroy(); },
            &RunStatementKey};
}

int StatementProgramMain(const QStringList& arguments, const StatementProgramHooks& hooks) {
    // value() gives an empty text for a missing argument; an empty key matches no entry, and an
    // empty record makes SelectCard keep the current card.
    const QString key = arguments.value(0);
    const QString record = arguments.value(1);
    std::optional<QString> failure;
    if (hooks.create()) {
        failure = guarded([&] {
            TDModSpis spis;
            spis.ApTSpis.open();
            spis.ApTFirma.open();
            // Every key is compared; the keys differ, so at most one procedure runs.
            for (const StatementKey& candidate : StatementKeys()) {
                if (candidate.key == key) {
                    hooks.run(spis, candidate, record);
                }
            }
            spis.closeAll();
        });
    }
    // Runs also when create() returned false, so a destroy hook must cope with that; the exit code
    // is then 0.
    hooks.destroy();
    if (failure) {
        ui::error(*failure);
        return kFailedExit;
    }
    return 0;
}

}  // namespace melta
