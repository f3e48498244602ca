// The table engine's speed over 200 000 rows of DOXOD's shape: a full scan, an index build on
// its longest key beside a plain sort of the same keys, and 100 000 seeks.

#include "platform/text/CodePage.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/Table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using melta::xbase::DbfFile;
using melta::xbase::FieldInfo;
using melta::xbase::NtxIndex;
using melta::xbase::Value;

constexpr int kRows = 200000;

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

struct Fixture {
    QTemporaryDir dir;
    QString table;
    QString index;
    std::vector<NtxIndex::Entry> keys;  // SURNAME+NAME+PATRON+TAB_N+STR(MES,2)+T/F+KOD

    Fixture() {
        table = dir.filePath(QStringLiteral("DOXOD.DBF"));
        index = dir.filePath(QStringLiteral("dox_fiom.ntx"));
        DbfFile::create(table, doxodFields());
        DbfFile file(table, true);
        std::mt19937 random(1);
        const QStringList surnames = {QStringLiteral("Иванов"),  QStringLiteral("Петрова"),
                                      QStringLiteral("Сидоров"), QStringLiteral("Smith"),
                                      QStringLiteral("Яковлев"), QStringLiteral("Абрамов")};
        QByteArray r = file.blankRecord();
        for (int i = 1; i <= kRows; ++i) {
            const int person = static_cast<int>(random() % 20000);
            file.encode(r, 1, Value::character(QString::number(person)));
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
            QByteArray key = file.rawField(r, 3) + file.rawField(r, 4) + file.rawField(r, 5) +
                             file.rawField(r, 1) + file.rawField(r, 11) + (i % 3 != 0 ? "T" : "F") +
                             file.rawField(r, 7);
            keys.push_back({key, static_cast<std::uint32_t>(i)});
        }
        file.writeCount(kRows);
        NtxIndex::build(index, header(), keys);
    }

    static NtxIndex::Header header() {
        NtxIndex::Header h;
        h.keyExpression =
            QStringLiteral("SURNAME+NAME+PATRON+TAB_N+STR(MES,2)+IIF(YES_DOX,\"T\",\"F\")+KOD");
        h.keyLength = 72;
        return h;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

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
        std::vector<NtxIndex::Entry> keys = f.keys;
        std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            const int c = melta::xbase::collateCompare(a.key, b.key);
            return c != 0 ? c < 0 : a.recNo < b.recNo;
        });
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(SortKeys)->Unit(benchmark::kMillisecond);

void BuildIndex(benchmark::State& state) {
    Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("build.ntx"));
    for (auto _ : state) {
        NtxIndex::build(path, Fixture::header(), f.keys);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BuildIndex)->Unit(benchmark::kMillisecond);

void Seek(benchmark::State& state) {
    Fixture& f = fixture();
    NtxIndex index(f.index, false);
    index.setShared(state.range(0) != 0);
    std::mt19937 random(2);
    std::vector<QByteArray> targets;
    for (int i = 0; i < 100000; ++i) {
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
    for (auto _ : state) {
        double sum = 0;
        for (t.first(); !t.eof(); t.skip()) {
            sum += t.asDouble(u"SUMMA");
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TableScan)->Unit(benchmark::kMillisecond);

void TableCreateIndex(benchmark::State& state) {
    Fixture& f = fixture();
    melta::xbase::Table t;
    t.open(f.table, melta::xbase::OpenMode::Exclusive);
    const QString path = f.dir.filePath(QStringLiteral("table.ntx"));
    for (auto _ : state) {
        t.createIndex(path, Fixture::header().keyExpression);
        t.closeIndexes();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TableCreateIndex)->Unit(benchmark::kMillisecond);

void TableSeek(benchmark::State& state) {
    Fixture& f = fixture();
    melta::xbase::Table t;
    t.open(f.table, melta::xbase::OpenMode::Shared);
    t.attachIndex(f.index);
    t.setOrder(1);
    std::mt19937 random(3);
    std::vector<QString> targets;
    for (int i = 0; i < 100000; ++i) {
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

}  // namespace
