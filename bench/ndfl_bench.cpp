// The income tax of every person of a working folder for twelve months, by the number of
// persons; items per second is persons per second and should not fall as the folder grows.
#include "core/NdflCalc.h"
#include "core/SpisNdflSource.h"
#include "tests/core/ndfl/NdflYear.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace melta;
using namespace melta::testing;

namespace {

// A year of `persons` persons with a salary, a bonus and a benefit every month, and a
// deduction row now and then; built once per size.
NdflYear& folderOf(int persons) {
    static std::unique_ptr<NdflYear> folder;
    static int size = 0;
    if (!folder || size != persons) {
        folder.reset();
        folder = std::make_unique<NdflYear>(2004);
        size = persons;
        NdflYear& y = *folder;
        for (int i = 0; i < persons; ++i) {
            PersonSpec p;
            p.surname = QStringLiteral("ФАМИЛИЯ%1").arg(i, 5, 10, QLatin1Char('0'));
            p.autoVich = i % 2 == 0;
            p.lgot = i % 10;
            p.child = i % 3;
            const int card = y.person(p);
            for (int m = 1; m <= 12; ++m) {
                y.dox(card, m, "2000", Money::fromInt(5000 + (i % 50) * 100));
                y.dox(card, m, "2720", Money::fromInt(1000), true, "501", Money::fromInt(300));
                if (m % 4 == 0) {
                    y.dox(card, m, "103", Money::fromInt(400), false);
                }
            }
            y.mes(card, 12, {});
        }
        y.open();
    }
    return *folder;
}

void BM_NdflOfEveryPerson(benchmark::State& state) {
    const int persons = static_cast<int>(state.range(0));
    NdflYear& y = folderOf(persons);
    SpisNdflSource source(*y.module);
    int card = 0;
    for (auto _ : state) {
        card = card % persons + 1;
        y.select(card);
        TRecOneMesNDFL r;
        OneMenAllMes(source, source.card().key, 12, 1, r);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_NdflOfEveryPerson)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
