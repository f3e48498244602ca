// The library's life cycle: the start when the host loads it, and the pair that creates
// and frees its data modules around each report.

#include "calclib/Ml04_Dll.h"

#include "calclib/LibState.h"
#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QDir>

using namespace melta;

namespace {

constexpr int kPreparationHelp = 3;

// Runs when the host loads the library, before the host's main: the host executable's
// folder (not the library's) is the program folder. No window can be shown yet: a failure
// is kept and shown by MeltaDataModCreat.
struct LibraryLoad {
    LibraryLoad() {
        try {
            calclib::StartLibrary(sys::programFolder());
        } catch (...) {
            failure = calclib::CurrentFailureMessage();
        }
    }
    QString failure;
};
const LibraryLoad libraryLoad;

void openTables(TSpisDModule& m) {
    QDir::setCurrent(sPathProg);
    for (TableComponent* t : {&m.ApTFirma, &m.ApTableSpis, &m.ApTMes, &m.ApTDoxod, &m.ApTShop,
                              &m.ApTYder, &m.ApTInval, &m.ApTSprYder}) {
        t->open();
    }
    m.OpenBaseForPF();
    m.OpenTableNtx(m.ApTVidDox, QStringLiteral("tabl\\vid_dox.ntx"));
    m.OpenTableNtx(m.ApTVidSkid, QStringLiteral("tabl\\vid_skid.ntx"));
    m.OpenTableNtx(m.ApTVidVich, QStringLiteral("tabl\\vid_vich.ntx"));
    m.OpenTableNtx(m.ApTVid_Vpl, QStringLiteral("tabl\\vid_vpl.ntx"));
    m.OpenTableNtx(m.ApTSprYder, QStringLiteral("tabl\\spr_yder.ntx"));
    m.ApTDoxGr.close();
    m.ApTVich.close();
    m.OpenBaseForESN();
}

}  // namespace

bool MeltaDataModCreat() {
    calclib::StartRun();
    if (!libraryLoad.failure.isEmpty()) {
        calclib::ShowFailureOnce(libraryLoad.failure);
        return false;
    }
    bYslovOk = false;
    CurFilSpis.clear();
    iOtstup = 0;
    sOtchGod = calclib::YearOfSettings(6);
    try {
        if (!SpisDModule) {
            SpisDModule = std::make_unique<TSpisDModule>();
        }
        openTables(*SpisDModule);
        return true;
    } catch (const std::exception&) {
        // The cause first (which table, what went wrong), then what to do.
        ui::warning(calclib::CurrentFailureMessage() +
                        QStringLiteral("\nДля работы программы требуется предварительная "
                                       "подготовка. Воспользуйтесь пунктом <Cогласование данных>."),
                    ui::Ok, kPreparationHelp);
        return false;
    }
}

void MeltaDataModDestroy() {
    try {
        SpisDModule.reset();
    } catch (...) {
        calclib::ShowFailureOnce(calclib::CurrentFailureMessage());
    }
    try {
        calclib::FreeDModSprav();
    } catch (...) {
        calclib::ShowFailureOnce(calclib::CurrentFailureMessage());
    }
}

void OpenBaseForESN() {
    calclib::Export([] { calclib::Module().OpenBaseForESN(); });
}

void CloseBaseForESN() {
    calclib::Export([] { calclib::Module().CloseBaseForESN(); });
}

void OpenBaseForPF() {
    calclib::Export([] { calclib::Module().OpenBaseForPF(); });
}

void CloseBaseForPF() {
    calclib::Export([] { calclib::Module().CloseBaseForPF(); });
}
