// From "Начать работу" to the main window showing its person list, over a working folder of
// 10 000 cards: the data modules made, the year's tables opened (the card indexes rebuilt,
// as every start does), the main window made and shown. Peak memory is reported as a counter.
#include "app/DataPreparation.h"
#include "app/TFormMain.h"
#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DbGrid.h"
#include "platform/xbase/Table.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

using namespace melta;

namespace {

constexpr int kCards = 10000;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_app_start";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The sample folder with its cards repeated up to kCards, each with its own number and UNIC.
QString bigFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        OpenProgramSettings(dir.path());
        xbase::Table spis;
        spis.open(sys::resolvePath(QStringLiteral("work\\YEAR2004\\SPIS.DBF")),
                  xbase::OpenMode::Exclusive);
        QList<QList<xbase::Value>> rows;
        for (spis.first(); !spis.eof(); spis.skip()) {
            QList<xbase::Value> row;
            for (int i = 0; i < spis.fieldCount(); ++i)
                row << spis.value(i);
            rows << row;
        }
        for (int n = int(spis.liveCount()); n < kCards; ++n) {
            spis.append();
            const QList<xbase::Value>& row = rows[n % rows.size()];
            for (int i = 0; i < row.size(); ++i)
                spis.setValue(i, row[i]);
            spis.setString(u"TAB_N", QString::number(1000 + n));
            spis.setString(u"UNIC", QString::number(50000000 + n));
            spis.post();
        }
        spis.close();
    }
    return dir.path();
}

void BM_BeginWorkToMainWindow(benchmark::State& state) {
    application();
    bigFolder();
    for (auto _ : state) {
        TSpisDModule spis;
        TDModSprav sprav(sys::programFolder(), *ProgIni);
        OpenWorkTables(spis, sprav);
        {
            TFormMain window({&spis, &sprav});
            window.show();
            window.FormActivate();
            QApplication::processEvents();
            benchmark::DoNotOptimize(window.DBGridSpis->model().rowCount());
        }
        CloseAllApTable(spis);
        CloseAllApTable(sprav);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["cards"] = kCards;
}
BENCHMARK(BM_BeginWorkToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
