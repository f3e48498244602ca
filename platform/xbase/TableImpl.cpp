#include "platform/xbase/Table_p.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/RecordView.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace melta::xbase {
namespace {

// Small indexes are counted whole when attached; larger ones are checked as they are read.
constexpr qint64 kCensusLimit = 4 * 1024 * 1024;

}  // namespace

bool Table::Impl::visible(QByteArrayView record, std::uint32_t r) const {
    if (deletedHidden && record[0] == '*') {
        return false;
    }
    if (filter) {
        RecordView view(*dbf, record, r);
        return filter->isTrue(view);
    }
    return true;
}

// --- Keys ---
QByteArray Table::Impl::keyOf(const Order& o, QByteArrayView record, std::uint32_t r) const {
    RecordView view(*dbf, record, r);
    const NtxIndex::Header& h = o.index->header();
    return keyOfRow(*o.key, view, h.keyLength, h.decimals);
}

bool Table::Impl::inOrder(const Order& o, QByteArrayView record, std::uint32_t r) const {
    if (!o.condition) {
        return true;
    }
    RecordView view(*dbf, record, r);
    return o.condition->isTrue(view);
}

// Reads the row of the index cursor; an entry past the table's end is a stale index.
bool Table::Impl::readIndexed(QByteArray& record) {
    const std::uint32_t r = cursor.recNo();
    if (r == 0 || r > dbf->recordCount()) {
        throw StaleIndex{order};
    }
    dbf->readRecord(r, record);
    return true;
}

// From the index cursor forward (or back) to the first visible row within scope.
bool Table::Impl::settleIndexed(bool more, bool forward) {
    NtxIndex& index = *current().index;
    QByteArray& record = spare;
    while (more) {
        if (forward ? afterBottom(cursor.key()) : beforeTop(cursor.key())) {
            return false;
        }
        readIndexed(record);
        if (visible(record, cursor.recNo())) {
            landSpare(cursor.recNo());
            return true;
        }
        more = forward ? index.next(cursor) : index.prev(cursor);
    }
    return false;
}

bool Table::Impl::settleNatural(std::uint32_t r, bool forward) {
    QByteArray& record = spare;
    std::uint32_t count = dbf->recordCount();
    while (r >= 1) {
        if (r > count) {
            // Past the count read last: another open may have appended since.
            if (!forward || !shared() || (count = dbf->refreshCount()) < r) {
                break;
            }
        }
        dbf->readRecord(r, record);
        if (visible(record, r)) {
            landSpare(r);
            return true;
        }
        r = forward ? r + 1 : r - 1;
    }
    return false;
}

bool Table::Impl::goFirst() {
    if (order == 0) {
        return settleNatural(1, true);
    }
    NtxIndex& index = *current().index;
    const bool more = hasScope ? index.seek(cursor, scopeTop) : index.first(cursor);
    return settleIndexed(more, true);
}

bool Table::Impl::goLast() {
    if (order == 0) {
        refresh();
        return settleNatural(dbf->recordCount(), false);
    }
    NtxIndex& index = *current().index;
    bool more = false;
    if (hasScope) {
        more = index.seekAfter(cursor, scopeBottom) ? index.prev(cursor) : index.last(cursor);
    } else {
        more = index.last(cursor);
    }
    return settleIndexed(more, false);
}

// Puts the index cursor on the entry of the current row (or where its key would be).
void Table::Impl::placeCursor() {
    if (order == 0 || eof) {
        return;
    }
    Order& o = current();
    const QByteArray key = keyOf(o, buffer, recNo);
    if (!o.index->find(cursor, key, recNo)) {
        o.index->seek(cursor, key);
    }
}

// One step; false when it ran off the end (the row stays where it was).
bool Table::Impl::step(bool forward) {
    if (order == 0) {
        return settleNatural(forward ? recNo + 1 : recNo - 1, forward);
    }
    NtxIndex& index = *current().index;
    if (cursor.atEnd() || cursor.recNo() != recNo) {
        placeCursor();
        if (forward && !cursor.atEnd() && cursor.recNo() != recNo) {
            // The row is not in the index: the cursor is already past its place.
            return settleIndexed(true, true);
        }
    }
    bool more = false;
    if (forward) {
        more = index.next(cursor);
    } else {
        // Past every key: the row before is the last entry.
        more = cursor.atEnd() ? index.last(cursor) : index.prev(cursor);
    }
    return settleIndexed(more, forward);
}

// --- Indexes ---
Table::Impl::Order Table::Impl::openOrder(const QString& ntxPath) {
    Order o;
    o.path = ntxPath;
    o.index = std::make_unique<NtxIndex>(
        ntxPath, mode != OpenMode::ReadOnly || QFileInfo(ntxPath).isWritable());
    o.index->setShared(shared());
    o.key = Expression::parse(o.index->header().keyExpression, self);
    if (!o.index->header().forExpression.isEmpty()) {
        o.condition = Expression::parse(o.index->header().forExpression, self);
    }
    return o;
}

bool Table::Impl::forEachRecord(
    const std::function<bool(QByteArrayView, std::uint32_t)>& visit) const {
    constexpr std::uint32_t kChunk = 2048;
    const std::uint32_t count = dbf->recordCount();
    const int length = dbf->recordLength();
    QByteArray chunk;
    for (std::uint32_t from = 1; from <= count; from += kChunk) {
        const std::uint32_t n = std::min(kChunk, count - from + 1);
        dbf->readRecords(from, n, chunk);
        for (std::uint32_t i = 0; i < n; ++i) {
            const QByteArrayView record(chunk.constData() + static_cast<qsizetype>(i) * length,
                                        length);
            if (!visit(record, from + i)) {
                return false;
            }
        }
    }
    return true;
}

void Table::Impl::buildFile(const QString& ntxPath, const QString& keyText,
                            const IndexOptions& options) {
    const Expression key = Expression::parse(keyText, self);
    std::optional<Expression> condition;
    if (!options.forCondition.trimmed().isEmpty()) {
        condition = Expression::parse(options.forCondition, self);
    }
    const QByteArray blank = dbf->blankRecord();
    const Value sample = key.evaluate(RecordView(*dbf, blank, 0));
    NtxIndex::Header h;
    h.keyExpression = keyText;
    h.forExpression = options.forCondition.trimmed();
    h.keyLength = naturalKeyLength(sample);
    h.decimals = sample.type == Value::Type::Numeric ? sample.decimals : 0;
    h.unique = options.unique;
    h.descending = options.descending;
    if (h.keyLength < 1 || h.keyLength > 250) {
        throw XbaseError(QStringLiteral("Недопустимая длина ключа (%1) индекса %2: %3")
                             .arg(h.keyLength)
                             .arg(ntxPath, keyText));
    }
    if (text::toOem(keyText).size() > 255 || text::toOem(h.forExpression).size() > 255) {
        throw XbaseError(QStringLiteral("Слишком длинное выражение индекса %1").arg(ntxPath));
    }
    std::vector<NtxIndex::Entry> entries;
    const std::uint32_t count = dbf->recordCount();
    entries.reserve(count);
    forEachRecord([&](QByteArrayView record, std::uint32_t r) {
        RecordView view(*dbf, record, r);
        if (!condition || condition->isTrue(view)) {
            entries.push_back({keyOfRow(key, view, h.keyLength, h.decimals), r});
        }
        return true;
    });
    NtxIndex::build(ntxPath, h, std::move(entries));
}

void Table::Impl::rebuild(int i) {
    Order& o = orders[i];
    const NtxIndex::Header h = o.index->header();
    IndexOptions options{h.forExpression, h.unique, h.descending};
    o.index.reset();
    buildFile(o.path, h.keyExpression, options);
    orders[i] = openOrder(o.path);
    cursor = NtxIndex::Cursor();
}

// Whether an attached index can be trusted: no torn append, and for a small file every
// entry points into the table and there are as many entries as rows.
bool Table::Impl::matches(Order& o) {
    if (dbf->hasTornTail()) {
        return false;
    }
    // The key a blank row gives has the file's length (a changed structure changes it).
    const QByteArray blank = dbf->blankRecord();
    const Value sample = o.key->evaluate(RecordView(*dbf, blank, 0));
    if (naturalKeyLength(sample) != o.index->header().keyLength) {
        return false;
    }
    if (QFileInfo(o.path).size() > kCensusLimit) {
        return true;
    }
    try {
        const NtxIndex::Census census = o.index->census();
        const NtxIndex::Header& h = o.index->header();
        if (census.maxRecNo > dbf->recordCount()) {
            return false;
        }
        // An index of every row is vouched for by its count (a failed update mends or
        // removes it at once, so a stale key never stays with the count right); one that
        // leaves rows out is walked against them.
        const bool everyRow = h.forExpression.isEmpty() && !h.unique;
        if (everyRow) {
            return census.keys == dbf->recordCount();
        }
        return entriesAgree(o);
    } catch (const XbaseError&) {
        return false;
    }
}

bool Table::Impl::entriesAgree(Order& o) {
    NtxIndex& index = *o.index;
    const std::uint32_t count = dbf->recordCount();
    std::vector<QByteArray> indexed(count + 1);
    NtxIndex::Cursor c;
    for (bool more = index.first(c); more; more = index.next(c)) {
        const std::uint32_t r = c.recNo();
        if (r == 0 || r > count || !indexed[r].isNull()) {
            return false;
        }
        indexed[r] = c.key();
    }
    return forEachRecord([&](QByteArrayView record, std::uint32_t r) {
        if (!inOrder(o, record, r)) {
            return indexed[r].isNull();
        }
        const QByteArray key = keyOf(o, record, r);
        if (!indexed[r].isNull()) {
            return indexed[r] == key;
        }
        // A unique index keeps one row of a key: another row must hold it.
        return index.header().unique && index.seek(c, key) &&
               index.comparePrefix(c.key(), key) == 0;
    });
}

void Table::Impl::recoverIndexes() noexcept {
    for (int i = static_cast<int>(orders.size()) - 1; i >= 0; --i) {
        try {
            rebuild(i);
        } catch (...) {
            // Gone, so that the next open builds it, and no longer kept up here.
            ::unlink(QFile::encodeName(orders[i].path).constData());
            orders.erase(orders.begin() + i);
            if (order == i + 1) {
                order = 0;
                hasScope = false;
            } else if (order > i + 1) {
                --order;
            }
        }
    }
    cursor = NtxIndex::Cursor();
}

// The crash order of a change:
//   1. the record is written (an append puts it past the count, with the end byte);
//   2. then its index entries;
//   3. then, for an append, the header count.
// A process killed before 3 leaves a tail past the count that no reader shows, and the next
// attach of an index sees the tail and rebuilds the index. Keys are computed before 1, so a
// faulty key expression leaves the files as they were.
std::uint32_t Table::Impl::writeNew(const QByteArray& record) {
    refresh();
    const std::uint32_t r = dbf->recordCount() + 1;
    std::vector<KeyChange> keys(orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        keys[i].isIn = inOrder(orders[i], record, r);
        if (keys[i].isIn) {
            keys[i].newKey = keyOf(orders[i], record, r);
        }
    }
    dbf->writeTail(r, record);
    try {
        for (std::size_t i = 0; i < orders.size(); ++i) {
            if (keys[i].isIn) {
                orders[i].index->insert(keys[i].newKey, r);
            }
        }
    } catch (const XbaseError&) {
        // The tail past the count is not a row: the indexes are made again without it.
        recoverIndexes();
        throw;
    }
    dbf->writeCount(r);
    return r;
}

void Table::Impl::writeOver(std::uint32_t r, const QByteArray& record) {
    QByteArray old;
    dbf->readRecord(r, old);
    std::vector<KeyChange> keys(orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        KeyChange& k = keys[i];
        k.wasIn = inOrder(orders[i], old, r);
        k.isIn = inOrder(orders[i], record, r);
        k.oldKey = k.wasIn ? keyOf(orders[i], old, r) : QByteArray();
        k.newKey = k.isIn ? keyOf(orders[i], record, r) : QByteArray();
    }
    dbf->writeRecord(r, record);
    try {
        for (std::size_t i = 0; i < orders.size(); ++i) {
            const KeyChange& k = keys[i];
            if (k.wasIn == k.isIn && k.oldKey == k.newKey) {
                continue;
            }
            if (k.wasIn) {
                orders[i].index->remove(k.oldKey, r);
            }
            if (k.isIn) {
                orders[i].index->insert(k.newKey, r);
            }
        }
    } catch (const XbaseError&) {
        recoverIndexes();
        throw;
    }
}

}  // namespace melta::xbase
