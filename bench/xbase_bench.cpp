// The table engine's speed over 200 000 rows of DOXOD's shape: a full scan, an index build on
// its longest key, 100 000 seeks and 200 000 appends. Each engine figure stands beside a limit
// written without the engine's layers (a raw loop over the file read in large blocks; the
// keys read, extracted and sorted in one plain loop), and prints its ratio to that limit
// (x_limit) next to the goal (goal).

#include "platform/text/CodePage.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using melta::xbase::DbfFile;
using melta::xbase::FieldInfo;
using melta::xbase::NtxIndex;
using melta::xbase::Value;

// Also the item count reported by the scans, sorts, index builds and appends, so the fixture must
// write exactly this many rows.
constexpr int kRows = 200000;

// The order is part of the contract: the fixture and the benchmarks address fields by position,
// such as 3 for SURNAME, 8 for SUMMA and 11 for MES. Inserting or moving a field means changing
// those numbers too.
QList<FieldInfo> doxodFields() {
    auto f = [](const char* name, char type, int length, int decimals = 0) {
        return FieldInfo{QString::fromLatin1(name), type, length, decimals};
    };
    return {f("DATA", 'D', 8),       f("TAB_N", 'C', 8),        f("SHOP", 'C', 8),
            f("SURNAME", 'C', 20),   f("NAME", 'C', 17),        f("PATRON", 'C', 20),
            f("YES_DOX", 'L', 1),    f("KOD", 'C', 4),          f("SUMMA", 'N', 14, 2),
            f("KOD_SKID", 'C', 4),   f("SUM_SKID", 'N', 14, 2), f("MES", 'N', 2),
            f("GOD", 'N', 4),        f("GROUP", 'C', 1),        f("ISTOCH", 'C', 1),
            f("KOD_ESN_SK", 'C', 4), f("UNI_DOG", 'C', 8),      f("NO_VED", 'L', 1),
            f("UNIC", 'C', 8)};
}

// One table, its index and the same keys in memory, shared by all the benchmarks. The files live
// in the temporary folder and go away with it, so dir has to outlive their use.
struct Fixture {
    QTemporaryDir dir;
    QString table;
    QString index;
    std::vector<NtxIndex::Entry> keys;  // SURNAME+NAME+PATRON+TAB_N+STR(MES,2)+T/F+KOD

    // The generator has a fixed seed, so every run measures the same rows. Person numbers are
    // drawn from 20 000 values, about ten rows each, which gives the index many keys with a long
    // common beginning.
    Fixture() {
        table = dir.filePath(QStringLiteral("DOXOD.DBF"));
        index = dir.filePath(QStringLiteral("dox_fiom.ntx"));
        DbfFile::create(table, doxodFields());
        DbfFile file(table, true);
        std::mt19937 random(1);
        const QStringList surnames = {QStringLiteral("Иванов"),  QStringLiteral("Петрова"),
                                      QStringLiteral("Сидоров"), QStringLiteral("Smith"),
                                      QStringLiteral("Яковлев"), QStringLiteral("Абрамов")};
        // One buffer serves all rows: the encoded fields are overwritten each time, and the others
        // keep their blank contents.
        QByteArray r = file.blankRecord();
        for (int i = 1; i <= kRows; ++i) {
            const int person = static_cast<int>(random() % 20000);
            file.encode(r, 1, Value::character(QString::number(person)));
            // Person 100 becomes "Яковлев14": 100 % 6 = 4 picks the surname and 100 / 7 = 14 is
            // the suffix. The name and patronymic below follow from the same number, so a person's
            // rows agree in all of them.
            file.encode(
                r, 3,
                Value::character(surnames[person % surnames.size()] + QString::number(person / 7)));
            file.encode(r, 4, Value::character(QStringLiteral("Имя%1").arg(person % 97)));
            file.encode(r, 5, Value::character(QStringLiteral("Отч%1").arg(person % 89)));
            file.encode(r, 6, Value::ofLogical(i % 3 != 0));
            file.encode(r, 7, Value::character(QString::number(2000 + (i % 13) * 10)));
            file.encode(r, 8, Value::numeric(i * 12.34));
            file.encode(r, 11, Value::numeric(1 + i % 12));
            file.writeTail(static_cast<std::uint32_t>(i), r);
            // The parts must follow header()'s key expression in order and width, or the index
            // would disagree with one the table engine builds itself. The T or F comes from the
            // same test on i that filled YES_DOX.
            QByteArray key = file.rawField(r, 3) + file.rawField(r, 4) + file.rawField(r, 5) +
                             file.rawField(r, 1) + file.rawField(r, 11) + (i % 3 != 0 ? "T" : "F") +
                             file.rawField(r, 7);
            keys.push_back({key, static_cast<std::uint32_t>(i)});
        }
        // The count is written once after the loop instead of once per row; the benchmarks take
        // their row count from the file they open.
        file.writeCount(kRows);
        // The keys are handed over in row order, not sorted.
        NtxIndex::build(index, header(), keys);
    }

    static NtxIndex::Header header() {
        NtxIndex::Header h;
        h.keyExpression =
            QStringLiteral("SURNAME+NAME+PATRON+TAB_N+STR(MES,2)+IIF(YES_DOX,\"T\",\"F\")+KOD");
        // The widths of the key's parts: 20 + 17 + 20 + 8 + 2 + 1 + 4 = 72.
        h.keyLength = 72;
        return h;
    }
};

// Built on the first call and kept until exit. The benchmarks call it before their timed loops, so
// this cost stays out of the figures.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Seconds per iteration of each limit, kept for the engine figures that run after it.
double gRawReadSeconds = 0;
double gExtractSortSeconds = 0;

class Stopwatch {
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Divides the time of one iteration by the limit: 3 iterations in 0.6 s against a limit of 0.1 s
// give 2. A limit of 0 means its benchmark has not run, for instance because a filter left it out,
// and then no ratio is printed. The limits must therefore be registered before the figures that
// use them.
void reportRatio(benchmark::State& state, double seconds, double limit, double goal) {
    if (limit > 0 && state.iterations() > 0) {
        state.counters["x_limit"] = seconds / static_cast<double>(state.iterations()) / limit;
        state.counters["goal"] = goal;
    }
}

// The file read in 1 MB blocks, the SUMMA digits of each live row summed: the floor of a read.
void LimitRawRead(benchmark::State& state) {
    Fixture& f = fixture();
    DbfFile file(f.table, false);
    const int length = file.recordLength();
    const int summaAt = file.fields()[8].offset;
    const int summaLength = file.fields()[8].info.length;
    QFile raw(f.table);
    raw.open(QIODevice::ReadOnly);
    Stopwatch watch;
    for (auto _ : state) {
        raw.seek(file.headerLength());
        double sum = 0;
        qint64 left = static_cast<qint64>(file.recordCount()) * length;
        // Rounded down to whole rows so that no row is split between two blocks: with 148 bytes a
        // row, 7084 rows or 1 048 432 bytes.
        const qint64 block = (1 << 20) / length * length;
        QByteArray bytes;
        while (left > 0) {
            bytes = raw.read(std::min(block, left));
            left -= bytes.size();
            for (qsizetype at = 0; at + length <= bytes.size(); at += length) {
                const char* r = bytes.constData() + at;
                // The first byte of a DBF record is its deletion flag, and an asterisk marks a
                // deleted row.
                if (*r != '*') {
                    // The field has no terminator in the file; the zeroed buffer, longer than the
                    // 14 characters of SUMMA, supplies the one strtod needs.
                    char digits[24] = {};
                    std::memcpy(digits, r + summaAt, summaLength);
                    sum += std::strtod(digits, nullptr);
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    gRawReadSeconds = watch.seconds() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(LimitRawRead)->Unit(benchmark::kMillisecond);

// The index build's floor: the file read in blocks, each key cut from its row's bytes, the
// keys turned to weights and sorted, in one plain loop.
void LimitExtractSort(benchmark::State& state) {
    Fixture& f = fixture();
    DbfFile file(f.table, false);
    const int length = file.recordLength();
    const auto& fields = file.fields();
    // Each byte is replaced by its collation weight once, while the key is cut. The sort can then
    // compare whole keys with memcmp instead of looking up weights at every comparison.
    const melta::xbase::CollationTable& w = melta::xbase::collation();
    constexpr int kKey = 72;
    QFile raw(f.table);
    raw.open(QIODevice::ReadOnly);
    Stopwatch watch;
    for (auto _ : state) {
        raw.seek(file.headerLength());
        const QByteArray bytes = raw.read(static_cast<qint64>(file.recordCount()) * length);
        std::vector<unsigned char> keys(static_cast<std::size_t>(kRows) * kKey);
        std::vector<std::uint32_t> order(kRows);
        for (int i = 0; i < kRows; ++i) {
            const char* r = bytes.constData() + static_cast<qsizetype>(i) * length;
            unsigned char* k = keys.data() + static_cast<std::size_t>(i) * kKey;
            int at = 0;
            // Appends n bytes as weights and moves at forward, so the order of the calls below is
            // the order of the key's parts, and their lengths must add up to kKey.
            auto put = [&](const char* from, int n) {
                for (int b = 0; b < n; ++b) {
                    k[at++] = w[static_cast<unsigned char>(from[b])];
                }
            };
            put(r + fields[3].offset, 20);
            put(r + fields[4].offset, 17);
            put(r + fields[5].offset, 20);
            put(r + fields[1].offset, 8);
            put(r + fields[11].offset, 2);
            put(r + fields[6].offset, 1);
            put(r + fields[7].offset, 4);
            order[i] = static_cast<std::uint32_t>(i);
        }
        // Sorts row numbers rather than the 72-byte keys. Equal keys fall back to the row number,
        // because std::sort does not keep the order of equal elements.
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int c = std::memcmp(keys.data() + std::size_t(a) * kKey,
                                      keys.data() + std::size_t(b) * kKey, kKey);
            return c != 0 ? c < 0 : a < b;
        });
        benchmark::DoNotOptimize(order.data());
    }
    gExtractSortSeconds = watch.seconds() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(LimitExtractSort)->Unit(benchmark::kMillisecond);

// Reads through DbfFile alone, without the Table cursor, so comparing it with TableScan shows what
// the cursor adds. Records count from 1. The surname is decoded as well, to include the cost of a
// text field.
void FullScan(benchmark::State& state) {
    Fixture& f = fixture();
    DbfFile file(f.table, false);
    QByteArray r;
    for (auto _ : state) {
        double sum = 0;
        for (std::uint32_t i = 1; i <= file.recordCount(); ++i) {
            file.readRecord(i, r);
            sum += file.decode(r, 8).number;
            benchmark::DoNotOptimize(file.decode(r, 3));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(FullScan)->Unit(benchmark::kMillisecond);

void SortKeys(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Sorting works in place, so each iteration needs a fresh unsorted copy; the copying is
        // part of the measured time.
        std::vector<NtxIndex::Entry> keys = f.keys;
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            const int c = melta::xbase::collateCompare(a.key, b.key);
            return c != 0 ? c < 0 : a.recNo < b.recNo;
        });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(SortKeys)->Unit(benchmark::kMillisecond);  // keys made already: not a limit

// The keys are ready in memory, so reading rows and evaluating the key expression are left out;
// TableCreateIndex measures the whole path.
void BuildIndex(benchmark::State& state) {
    Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("build.ntx"));
    for (auto _ : state) {
        NtxIndex::build(path, Fixture::header(), f.keys);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond);

// Runs once with sharing off and once with it on. The fixed seed gives both runs the same targets,
// prepared before the loop.
void Seek(benchmark::State& state) {
    Fixture& f = fixture();
    NtxIndex index(f.index, false);
    index.setShared(state.range(0) != 0);
    std::mt19937 random(2);
    std::vector<QByteArray> targets;
    for (int i = 0; i < 100000; ++i) {
        // 40 bytes cover SURNAME, NAME and the first 3 bytes of PATRON, so each seek is by a
        // partial key.
        targets.push_back(f.keys[random() % f.keys.size()].key.left(40));
    }
    NtxIndex::Cursor c;
    for (auto _ : state) {
        for (const QByteArray& t : targets) {
            benchmark::DoNotOptimize(index.seek(c, t));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
}
BENCHMARK(Seek)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same through the cursor: key expressions evaluated per row, visibility checked per move.
void TableScan(benchmark::State& state) {
    Fixture& f = fixture();
    melta::xbase::Table t;
    t.open(f.table, melta::xbase::OpenMode::ReadOnly);
    Stopwatch watch;
    for (auto _ : state) {
        double sum = 0;
        for (t.first(); !t.eof(); t.skip()) {
            sum += t.asDouble(u"SUMMA");
        }
        benchmark::DoNotOptimize(sum);
    }
    // The goal is a scan within one and a half times the raw block read.
    reportRatio(state, watch.seconds(), gRawReadSeconds, 1.5);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TableScan)->Unit(benchmark::kMillisecond);

void TableCreateIndex(benchmark::State& state) {
    Fixture& f = fixture();
    melta::xbase::Table t;
    t.open(f.table, melta::xbase::OpenMode::Exclusive);
    const QString path = f.dir.filePath(QStringLiteral("table.ntx"));
    Stopwatch watch;
    for (auto _ : state) {
        t.createIndex(path, Fixture::header().keyExpression);
        // Closes the index just made, so that each iteration starts with none open and writes the
        // same path again.
        t.closeIndexes();
    }
    reportRatio(state, watch.seconds(), gExtractSortSeconds, 1.5);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TableCreateIndex)->Unit(benchmark::kMillisecond);

void TableSeek(benchmark::State& state) {
    Fixture& f = fixture();
    melta::xbase::Table t;
    t.open(f.table, melta::xbase::OpenMode::Shared);
    t.attachIndex(f.index);
    // Orders count from 1, so this selects the index attached just above.
    t.setOrder(1);
    std::mt19937 random(3);
    std::vector<QString> targets;
    for (int i = 0; i < 100000; ++i) {
        // 65 bytes are SURNAME, NAME, PATRON and TAB_N, 20 + 17 + 20 + 8, so a seek looks for a
        // person's rows whatever the month or code. The seek takes text, and the conversion from
        // OEM bytes is done here, outside the timing.
        targets.push_back(melta::text::fromOem(f.keys[random() % f.keys.size()].key.left(65)));
    }
    for (auto _ : state) {
        for (const QString& key : targets) {
            benchmark::DoNotOptimize(t.seek(key));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
}
BENCHMARK(TableSeek)->Unit(benchmark::kMillisecond);

// 200 000 appends to a new table, exclusive, with its dox_fiom index open.
void TableAppend(benchmark::State& state) {
    Fixture& f = fixture();
    DbfFile source(f.table, false);
    QByteArray record;
    // All source records are held in memory so that reading them does not count as appending.
    std::vector<QByteArray> rows;
    for (std::uint32_t r = 1; r <= source.recordCount(); ++r) {
        source.readRecord(r, record);
        rows.push_back(record);
    }
    const QString table = f.dir.filePath(QStringLiteral("APPEND.DBF"));
    const QString index = f.dir.filePath(QStringLiteral("append.ntx"));
    for (auto _ : state) {
        // Each iteration starts from a newly created, empty table; creating it and its index is
        // not timed.
        state.PauseTiming();
        melta::xbase::Table t;
        melta::xbase::Table::create(table, doxodFields());
        t.open(table, melta::xbase::OpenMode::Exclusive);
        t.createIndex(index, Fixture::header().keyExpression);
        t.setOrder(1);
        state.ResumeTiming();
        for (const QByteArray& row : rows) {
            t.append();
            // Decoding the source fields falls inside the timed part, together with setting them
            // and posting the row.
            for (int i = 0; i < static_cast<int>(source.fields().size()); ++i) {
                t.setValue(i, source.decode(row, i));
            }
            t.post();
        }
        // Closing is untimed, so whatever work is left until then does not show in the figure.
        state.PauseTiming();
        t.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TableAppend)->Unit(benchmark::kMillisecond);

}  // namespace
