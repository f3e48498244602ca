// The ESN calculation over a working folder of the demo with 10 000 more persons, each with
// twelve months of income: OneMenAllMesESN for every person over months 1..12 (automatic
// mode), the mass calculation of twelve marked months (stored mode), and, as the yardstick,
// one full read of DOXOD.DBF through the table cursor. Compare the cost per person with the
// cost of the full read divided by the persons; the mass calculation prints its ratio to one
// full read (x_full_read) beside the goal.

#include "core/CommVar.h"
#include "core/MassESN.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QTemporaryDir>

#include <chrono>

#include <benchmark/benchmark.h>

namespace {

using namespace melta;
using xbase::DbfFile;
using xbase::Value;

constexpr int kExtraPersons = 10000;
const char16_t* const kCodes[] = {u"", u"", u"", u"ПОСБ", u"2ПМЩ", u"5ИНВ", u"ВМЕН", u""};

int fieldOf(const DbfFile& file, const char* name) {
    for (int i = 0; i < static_cast<int>(file.fields().size()); ++i) {
        if (file.fields()[i].info.name == QLatin1String(name)) {
            return i;
        }
    }
    return -1;
}

struct Folder {
    QTemporaryDir dir;
    int persons = 0;
    std::uint32_t doxodRows = 0;

    Folder() {
        demo::buildDemoFolder(dir.path());
        const QString year = sys::resolvePath(dir.path(), QStringLiteral("work\\YEAR2004"));
        addPersons(year);
        for (const QString& ntx : QDir(year).entryList({QStringLiteral("*.ntx")}, QDir::Files)) {
            QFile::remove(QDir(year).filePath(ntx));
        }
        OpenProgramSettings(dir.path());
        SpisDModule = std::make_unique<TSpisDModule>();
        SpisDModule->ApTableSpis.open();
        SpisDModule->OpenBaseForESN();  // builds the indexes once
        persons = static_cast<int>(SpisDModule->ApTableSpis.table().liveCount());
        doxodRows = SpisDModule->ApTVpl.table().recordCount();
    }

    static void addPersons(const QString& year) {
        DbfFile spis(QDir(year).filePath(QStringLiteral("SPIS.DBF")), true);
        DbfFile doxod(QDir(year).filePath(QStringLiteral("DOXOD.DBF")), true);
        QByteArray card = spis.blankRecord();
        QByteArray row = doxod.blankRecord();
        const int sSurname = fieldOf(spis, "SURNAME"), sTab = fieldOf(spis, "TAB_N"),
                  sUnic = fieldOf(spis, "UNIC"), sBorn = fieldOf(spis, "DAT_BORN"),
                  sMan = fieldOf(spis, "MAN"), sSkid = fieldOf(spis, "SKID_ESN");
        const int dSurname = fieldOf(doxod, "SURNAME"), dTab = fieldOf(doxod, "TAB_N"),
                  dUnic = fieldOf(doxod, "UNIC"), dYes = fieldOf(doxod, "YES_DOX"),
                  dKod = fieldOf(doxod, "KOD"), dSumma = fieldOf(doxod, "SUMMA"),
                  dMes = fieldOf(doxod, "MES"), dEsn = fieldOf(doxod, "KOD_ESN_SK");
        for (int p = 0; p < kExtraPersons; ++p) {
            const QString surname = QStringLiteral("РАБОТНИК%1").arg(p);
            const QString tab = QString::number(5000 + p);
            const QString unic = QString::number(20000000 + p);
            spis.encode(card, sSurname, Value::character(surname));
            spis.encode(card, sTab, Value::character(tab));
            spis.encode(card, sUnic, Value::character(unic));
            spis.encode(card, sBorn, Value::ofDate(QDate(1945 + p % 40, 1 + p % 12, 1)));
            spis.encode(card, sMan, Value::ofLogical(p % 2 == 0));
            spis.encode(card, sSkid, Value::character(QStringLiteral("НЕТ")));
            spis.appendRecord(card);
            for (int m = 1; m <= 12; ++m) {
                doxod.encode(row, dSurname, Value::character(surname));
                doxod.encode(row, dTab, Value::character(tab));
                doxod.encode(row, dUnic, Value::character(unic));
                doxod.encode(row, dYes, Value::ofLogical(true));
                doxod.encode(row, dKod, Value::character(QStringLiteral("2000")));
                doxod.encode(row, dSumma, Value::numeric(8000 + (p % 50) * 1000 + m * 10.5));
                doxod.encode(row, dMes, Value::numeric(m));
                doxod.encode(row, dEsn, Value::character(QString::fromUtf16(kCodes[(p + m) % 8])));
                doxod.appendRecord(row);
            }
        }
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

// Seconds of one full read of DOXOD, the yardstick of the calculations that run after it.
double gFullReadSeconds = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void setAutoEsn(bool on) {
    ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), on);
}

// One full read of DOXOD.DBF through a cursor, reading the fields the calculation reads.
void DoxodFullRead(benchmark::State& state) {
    Folder& f = folder();
    xbase::Table t;
    t.open(SpisDModule->ApTVpl.realPath(), xbase::OpenMode::ReadOnly);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Money sum;
        for (t.first(); !t.eof(); t.skip()) {
            sum += t.asMoney(u"SUMMA");
            benchmark::DoNotOptimize(t.asString(u"KOD_ESN_SK"));
            benchmark::DoNotOptimize(t.asBool(u"YES_DOX"));
            benchmark::DoNotOptimize(t.asInteger(u"MES"));
        }
        benchmark::DoNotOptimize(sum);
    }
    gFullReadSeconds = secondsSince(start) / static_cast<double>(state.iterations());
    state.counters["rows"] = f.doxodRows;
    state.counters["per_person_us"] = benchmark::Counter(
        f.persons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// OneMenAllMesESN(12, 1) for every card, automatic mode.
void OneMenAllMesESNAll(benchmark::State& state) {
    Folder& f = folder();
    setAutoEsn(true);
    xbase::Table& spis = SpisDModule->ApTableSpis.table();
    for (auto _ : state) {
        Money total;
        for (spis.first(); !spis.eof(); spis.skip()) {
            TRecOneMesESN r;
            OneMenAllMesESN(12, 1, r);
            total += r[EsnRec::PeriodBudgetTax];
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["persons"] = f.persons;
    state.counters["per_person_us"] = benchmark::Counter(
        f.persons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The mass calculation of all persons for the twelve months, stored mode.
void MassESNAll(benchmark::State& state) {
    Folder& f = folder();
    setAutoEsn(false);
    TableComponent& firmes = SpisDModule->ApTFirMes;
    firmes.open();
    for (firmes.table().first(); !firmes.table().eof(); firmes.table().skip()) {
        firmes.table().edit();
        firmes.table().setBool(u"RACH_ESN", true);
        firmes.table().post();
    }
    firmes.close();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const MassEsnResult res = MassESNRun(*SpisDModule, MassEsnFilter(2, {}));
        benchmark::DoNotOptimize(res.persons);
    }
    if (gFullReadSeconds > 0) {
        // The goal: the mass calculation within three full reads of DOXOD.
        state.counters["x_full_read"] =
            secondsSince(start) / static_cast<double>(state.iterations()) / gFullReadSeconds;
        state.counters["goal"] = 3;
    }
    SpisDModule->OpenBaseForESN();
    state.counters["persons"] = f.persons;
    state.counters["per_person_us"] = benchmark::Counter(
        f.persons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(DoxodFullRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OneMenAllMesESNAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(MassESNAll)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
