// Preparing and rendering long reports: a list of 50 rows a page with a page header and a
// "page N of M" footer (so two passes), from 50 to 500 pages. The cost per page should stay
// the same as the report grows (complexity O(N)).
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace melta::report;

constexpr int kRowsPerPage = 50;

// The memos of a row fill the printable width: 60 + 400 + 258 = 718 = 794 - 38 - 38. The data set
// name Rows and the field NAME must match what ListReport registers and answers below.
const QByteArray kTemplate = R"(<report name="List">
  <page width="794" height="1123" left="38" top="38" right="38" bottom="38">
    <band kind="pageHeader" name="Head" height="24">
      <memo x="0" y="0" width="60" height="24" frame="all" align="center">№</memo>
      <memo x="60" y="0" width="400" height="24" frame="all" align="center">Фамилия</memo>
      <memo x="460" y="0" width="258" height="24" frame="all" align="center">Сумма</memo>
    </band>
    <band kind="masterData" name="Row" height="20" dataSet="Rows">
      <memo x="0" y="0" width="60" height="20" frame="all" align="right">[LINE#]</memo>
      <memo x="60" y="0" width="400" height="20" frame="all">Работник [Rows."NAME"]</memo>
      <memo x="460" y="0" width="258" height="20" frame="all" align="right"
            format="#,##0.00">[Rows."SUM"]</memo>
    </band>
    <band kind="pageFooter" name="Foot" height="20">
      <memo x="400" y="0" width="318" height="20" align="right">Страница [PAGE#] из [TOTALPAGES]</memo>
    </band>
  </page>
</report>)";

// vars stands before report because members are initialised in declaration order and report is
// given its address. The value callback captures this, so a ListReport must stay where it was
// built.
struct ListReport {
    Variables vars;
    Report report{&vars};
    UserDataSet rows;

    explicit ListReport(int pages) {
        QString error;
        if (!report.tmpl().loadXml(kTemplate, &error)) {
            std::abort();
        }
        // Rows that fill the given number of pages exactly.
        const double room = 1123 - 76 - 24 - 20;
        // 1123 less 76 of margins, 24 of header and 20 of footer leaves 1003; 1003 / 20 = 50.15 is
        // cut to 50 rows, so 500 pages need 25 000 records.
        const int perPage = int(room / 20);
        rows.setRecordCount(pages * perPage);
        // Values come from the record number, so no list is stored: record 4 gives "4" for NAME
        // and 42 for SUM.
        rows.onValue = [this](const QString& field) -> QVariant {
            if (field == QLatin1String("NAME")) {
                return QString::number(rows.recNo());
            }
            return rows.recNo() * 10.5;
        };
        report.addDataSet(QStringLiteral("Rows"), &rows);
    }
};

// The template is parsed before the loop and the same report is prepared again in each iteration,
// so only preparation is timed.
void BM_Prepare(benchmark::State& state) {
    ListReport list(int(state.range(0)));
    QString error;
    for (auto _ : state) {
        if (!list.report.prepare(&error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(list.report.pageCount());
    }
    // Shows whether the rows really filled the number of pages asked for.
    state.counters["pages"] = list.report.pageCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Prepare)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Preparation happens once, ahead of the loop; the timed part is drawing the prepared pages. Each
// image is dropped before the next, so memory does not grow with the page count.
void BM_Render(benchmark::State& state) {
    ListReport list(int(state.range(0)));
    QString error;
    list.report.prepare(&error);
    for (auto _ : state) {
        for (const PreparedPage& page : list.report.prepared().pages) {
            const QImage image = PageRenderer::toImage(page);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Render)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform when constructed. The last
    // argument 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
