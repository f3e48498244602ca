#include "platform/xbase/Table.h"

#include "platform/xbase/DbfFile.h"
#include "platform/xbase/FileLock.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/NtxKey.h"
#include "platform/xbase/RecordView.h"
#include "platform/xbase/XbaseError.h"

#include <QFileInfo>

#include <fcntl.h>

#include <cmath>

namespace melta::xbase {
namespace {

// An index found not to match its table while moving over it.
struct StaleIndex {
    int order;
};

// A source field's value for a target field of the same name and another type, as dBASE's
// append from converts it: through its text.
Value converted(const Value& v, char type) {
    QString text;
    switch (v.type) {
        case Value::Type::Numeric:
            text = QString::number(v.number, 'f', v.decimals);
            break;
        case Value::Type::Date:
            text = v.date.isValid() ? v.date.toString(QStringLiteral("yyyyMMdd")) : QString();
            break;
        case Value::Type::Logical:
            text = v.logical ? QStringLiteral("T") : QStringLiteral("F");
            break;
        default:
            text = v.text.trimmed();
    }
    switch (type) {
        case 'N':
            return Value::numeric(text.toDouble());
        case 'D':
            return Value::ofDate(QDate::fromString(text, QStringLiteral("yyyyMMdd")));
        case 'L': {
            const QString t = text.toUpper();
            return Value::ofLogical(t.startsWith(u'T') || t.startsWith(u'Y'));
        }
        default:
            return Value::character(text);
    }
}

// A table some open holds is not written over by a new one.
void refuseOpenTable(const QString& path) {
    if (lock::heldByOther(path)) {
        throw XbaseError(QStringLiteral("Таблица %1 открыта, создать ее заново нельзя").arg(path));
    }
}

// Small indexes are counted whole when attached; larger ones are checked as they are read.
constexpr qint64 kCensusLimit = 4 * 1024 * 1024;

}  // namespace

struct Table::Impl {
    struct Order {
        QString path;
        std::unique_ptr<NtxIndex> index;
        std::optional<Expression> key;
        std::optional<Expression> condition;
    };

    Table& self;
    QString path;
    OpenMode mode = OpenMode::Shared;
    State state = State::Closed;
    std::unique_ptr<DbfFile> dbf;
    std::vector<Order> orders;
    int order = 0;
    NtxIndex::Cursor cursor;
    bool hasScope = false;
    QByteArray scopeTop;
    QByteArray scopeBottom;
    std::optional<Expression> filter;
    QString filterText;
    bool deletedHidden = true;
    std::uint32_t recNo = 0;
    bool eof = true;
    bool bof = true;
    bool found = false;
    QByteArray buffer;
    std::uint32_t savedRecNo = 0;
    RowDefaults defaults;
    int lockDepth = 0;

    explicit Impl(Table& t) : self(t) {}

    // --- Guards ---
    void requireOpen() const {
        if (!dbf) {
            throw XbaseError(QStringLiteral("Таблица не открыта"));
        }
    }
    void requireWritable() const {
        requireOpen();
        if (mode == OpenMode::ReadOnly) {
            throw XbaseError(QStringLiteral("Таблица %1 открыта только для чтения").arg(path));
        }
    }
    void requireExclusive() const {
        requireWritable();
        if (mode != OpenMode::Exclusive) {
            throw XbaseError(
                QStringLiteral("Для этой операции таблицу %1 нужно открыть монопольно").arg(path));
        }
    }
    bool shared() const { return mode != OpenMode::Exclusive; }

    // Holds the update byte around an operation (write for changes, read for moves); nested
    // holds of one open keep the outermost.
    class Hold {
    public:
        Hold(Impl& d, short type) : d_(d) {
            if (d_.mode == OpenMode::ReadOnly) {
                type = F_RDLCK;
            }
            if (d_.shared() && d_.lockDepth++ == 0) {
                lock::waitLock(d_.dbf->fd(), type, lock::kUpdateByte, d_.path);
            }
        }
        ~Hold() {
            if (d_.shared() && --d_.lockDepth == 0) {
                lock::unlock(d_.dbf->fd(), lock::kUpdateByte);
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Impl& d_;
    };

    void refresh() {
        if (shared()) {
            dbf->refreshCount();
        }
    }

    // --- Rows ---
    bool readRow(std::uint32_t r, QByteArray& into) const {
        if (r == 0 || r > dbf->recordCount()) {
            return false;
        }
        dbf->readRecord(r, into);
        return true;
    }

    bool visible(const QByteArray& record, std::uint32_t r) const {
        if (deletedHidden && record[0] == '*') {
            return false;
        }
        if (filter) {
            RecordView view(*dbf, record, r);
            return filter->isTrue(view);
        }
        return true;
    }

    void setEof() {
        eof = true;
        recNo = dbf->recordCount() + 1;
        buffer = dbf->blankRecord();
        cursor = NtxIndex::Cursor();
    }

    void land(std::uint32_t r, QByteArray record) {
        recNo = r;
        buffer = std::move(record);
        eof = false;
        bof = false;
    }

    // --- Keys ---
    QByteArray keyOf(const Order& o, const QByteArray& record, std::uint32_t r) const {
        RecordView view(*dbf, record, r);
        const NtxIndex::Header& h = o.index->header();
        return keyBytes(o.key->evaluate(view), h.keyLength, h.decimals);
    }
    bool inOrder(const Order& o, const QByteArray& record, std::uint32_t r) const {
        if (!o.condition) {
            return true;
        }
        RecordView view(*dbf, record, r);
        return o.condition->isTrue(view);
    }

    Order& current() { return orders[order - 1]; }

    bool beforeTop(const QByteArray& key) const {
        return hasScope && current().index->comparePrefix(key, scopeTop) < 0;
    }
    bool afterBottom(const QByteArray& key) const {
        return hasScope && current().index->comparePrefix(key, scopeBottom) > 0;
    }
    const Order& current() const { return orders[order - 1]; }

    // Reads the row of the index cursor; an entry past the table's end is a stale index.
    bool readIndexed(QByteArray& record) {
        const std::uint32_t r = cursor.recNo();
        if (r == 0 || r > dbf->recordCount()) {
            throw StaleIndex{order};
        }
        dbf->readRecord(r, record);
        return true;
    }

    // From the index cursor forward (or back) to the first visible row within scope.
    bool settleIndexed(bool more, bool forward) {
        NtxIndex& index = *current().index;
        QByteArray record;
        while (more) {
            if (forward ? afterBottom(cursor.key()) : beforeTop(cursor.key())) {
                return false;
            }
            readIndexed(record);
            if (visible(record, cursor.recNo())) {
                land(cursor.recNo(), std::move(record));
                return true;
            }
            more = forward ? index.next(cursor) : index.prev(cursor);
        }
        return false;
    }

    bool settleNatural(std::uint32_t r, bool forward) {
        QByteArray record;
        const std::uint32_t count = dbf->recordCount();
        while (r >= 1 && r <= count) {
            dbf->readRecord(r, record);
            if (visible(record, r)) {
                land(r, std::move(record));
                return true;
            }
            r = forward ? r + 1 : r - 1;
        }
        return false;
    }

    bool goFirst() {
        if (order == 0) {
            return settleNatural(1, true);
        }
        NtxIndex& index = *current().index;
        const bool more = hasScope ? index.seek(cursor, scopeTop) : index.first(cursor);
        return settleIndexed(more, true);
    }

    bool goLast() {
        if (order == 0) {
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
    void placeCursor() {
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
    bool step(bool forward) {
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

    template <typename F>
    auto guarded(F&& f) -> decltype(f()) {
        for (int attempt = 0;; ++attempt) {
            try {
                return f();
            } catch (const StaleIndex& stale) {
                if (attempt > 0) {
                    throw XbaseError(QStringLiteral("Индекс %1 не соответствует таблице %2")
                                         .arg(orders[stale.order - 1].path, path));
                }
                rebuild(stale.order - 1);
            }
        }
    }

    // --- Indexes ---
    Order openOrder(const QString& ntxPath) {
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

    void buildFile(const QString& ntxPath, const QString& keyText, const IndexOptions& options) {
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
        if (keyText.toLatin1().size() > 255 || h.forExpression.toLatin1().size() > 255) {
            throw XbaseError(QStringLiteral("Слишком длинное выражение индекса %1").arg(ntxPath));
        }
        std::vector<NtxIndex::Entry> entries;
        const std::uint32_t count = dbf->recordCount();
        entries.reserve(count);
        constexpr std::uint32_t kChunk = 2048;
        const int length = dbf->recordLength();
        QByteArray chunk;
        QByteArray record;
        for (std::uint32_t from = 1; from <= count; from += kChunk) {
            const std::uint32_t n = std::min(kChunk, count - from + 1);
            dbf->readRecords(from, n, chunk);
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::uint32_t r = from + i;
                record = chunk.mid(static_cast<qsizetype>(i) * length, length);
                RecordView view(*dbf, record, r);
                if (condition && !condition->isTrue(view)) {
                    continue;
                }
                entries.push_back({keyBytes(key.evaluate(view), h.keyLength, h.decimals), r});
            }
        }
        NtxIndex::build(ntxPath, h, std::move(entries));
    }

    void rebuild(int i) {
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
    bool matches(Order& o) {
        if (dbf->hasTornTail()) {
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
            const bool everyRow = h.forExpression.isEmpty() && !h.unique;
            return !everyRow || census.keys == dbf->recordCount();
        } catch (const XbaseError&) {
            return false;
        }
    }

    // --- Writing ---
    // The crash order of a change:
    //   1. the record is written (an append puts it past the count, with the end byte);
    //   2. then its index entries;
    //   3. then, for an append, the header count.
    // A process killed before 3 leaves a tail past the count that no reader shows, and the
    // next attach of an index sees the tail and rebuilds it.
    // Keys are computed before anything is written, so a faulty key expression leaves the
    // files as they were.
    struct KeyChange {
        bool wasIn = false;
        bool isIn = false;
        QByteArray oldKey;
        QByteArray newKey;
    };

    std::uint32_t writeNew(const QByteArray& record) {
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
        for (std::size_t i = 0; i < orders.size(); ++i) {
            if (keys[i].isIn) {
                orders[i].index->insert(keys[i].newKey, r);
            }
        }
        dbf->writeCount(r);
        return r;
    }

    void writeOver(std::uint32_t r, const QByteArray& record) {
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
    }

    void requireEditing() const {
        if (state != State::Edit && state != State::Insert) {
            throw XbaseError(QStringLiteral("Таблица %1 не в режиме редактирования").arg(path));
        }
    }

    int field(QStringView name) const {
        requireOpen();
        const std::optional<int> i = self.fieldIndex(name);
        if (!i) {
            throw XbaseError(QStringLiteral("Нет поля %1 в таблице %2").arg(name.toString(), path));
        }
        return *i;
    }

    void checkIndex(int i) const {
        requireOpen();
        if (i < 0 || i >= static_cast<int>(dbf->fields().size())) {
            throw XbaseError(QStringLiteral("Нет поля номер %1 в таблице %2").arg(i).arg(path));
        }
    }

    QByteArray seekValue(const Value& v) const {
        const NtxIndex::Header& h = current().index->header();
        return seekBytes(v, h.keyLength, h.decimals);
    }

    void requireOrder() const {
        requireOpen();
        if (order == 0) {
            throw XbaseError(QStringLiteral("Для таблицы %1 не задан индекс").arg(path));
        }
    }
};

// ---------------------------------------------------------------------------------------

Table::Table() : d_(std::make_unique<Impl>(*this)) {}

Table::~Table() {
    try {
        close();
    } catch (...) {
    }
}

void Table::create(const QString& path, const QList<FieldInfo>& fields) {
    refuseOpenTable(path);
    DbfFile::create(path, fields);
}

void Table::createFrom(const QString& path, const QString& structurePath) {
    DbfFile structure(structurePath, false);
    auto column = [&](const char* name) -> int {
        for (std::size_t i = 0; i < structure.fields().size(); ++i) {
            if (structure.fields()[i].info.name == QLatin1String(name)) {
                return static_cast<int>(i);
            }
        }
        throw XbaseError(QStringLiteral("В таблице структуры %1 нет поля %2")
                             .arg(structurePath, QLatin1String(name)));
    };
    const int nameAt = column("FIELD_NAME");
    const int typeAt = column("FIELD_TYPE");
    const int lenAt = column("FIELD_LEN");
    const int decAt = column("FIELD_DEC");
    QList<FieldInfo> fields;
    QByteArray record;
    for (std::uint32_t r = 1; r <= structure.recordCount(); ++r) {
        structure.readRecord(r, record);
        if (record[0] == '*') {
            continue;
        }
        FieldInfo f;
        f.name = structure.decode(record, nameAt).text.trimmed().toUpper();
        const QString type = structure.decode(record, typeAt).text.trimmed().toUpper();
        f.type = type.isEmpty() ? ' ' : type[0].toLatin1();
        const Value len = structure.decode(record, lenAt);
        const Value dec = structure.decode(record, decAt);
        f.length = len.type == Value::Type::Numeric ? static_cast<int>(len.number) : 0;
        f.decimals = dec.type == Value::Type::Numeric ? static_cast<int>(dec.number) : 0;
        if (f.type == 'C' && f.decimals > 0) {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        fields.append(f);
    }
    refuseOpenTable(path);
    DbfFile::create(path, fields);
}

bool Table::isLockedByOther(const QString& path) {
    return lock::heldByOther(path);
}

void Table::open(const QString& path, OpenMode mode) {
    close();
    auto dbf = std::make_unique<DbfFile>(path, mode != OpenMode::ReadOnly);
    const short type = mode == OpenMode::Exclusive ? F_WRLCK : F_RDLCK;
    if (!lock::tryLock(dbf->fd(), type, lock::kModeByte)) {
        throw XbaseError(
            mode == OpenMode::Exclusive
                ? QStringLiteral("Таблица %1 открыта другой программой, "
                                 "монопольный доступ невозможен")
                      .arg(path)
                : QStringLiteral("Таблица %1 открыта монопольно другой программой").arg(path));
    }
    d_->dbf = std::move(dbf);
    d_->path = path;
    d_->mode = mode;
    d_->state = State::Browse;
    d_->order = 0;
    d_->orders.clear();
    d_->hasScope = false;
    d_->filter.reset();
    d_->filterText.clear();
    d_->found = false;
    first();
}

void Table::close() {
    if (!d_->dbf) {
        return;
    }
    d_->orders.clear();
    d_->cursor = NtxIndex::Cursor();
    d_->dbf.reset();  // closing the descriptor drops only this open's locks
    d_->state = State::Closed;
    d_->order = 0;
    d_->eof = d_->bof = true;
    d_->recNo = 0;
}

bool Table::isOpen() const {
    return d_->dbf != nullptr;
}

const QString& Table::path() const {
    return d_->path;
}

OpenMode Table::mode() const {
    return d_->mode;
}

Table::State Table::state() const {
    return d_->state;
}

int Table::fieldCount() const {
    d_->requireOpen();
    return static_cast<int>(d_->dbf->fields().size());
}

QList<FieldInfo> Table::fields() const {
    d_->requireOpen();
    QList<FieldInfo> out;
    for (const DbfFile::Field& f : d_->dbf->fields()) {
        out.append(f.info);
    }
    return out;
}

std::optional<int> Table::fieldIndex(QStringView name) const {
    if (!d_->dbf) {
        return std::nullopt;
    }
    const auto& fields = d_->dbf->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (name.compare(fields[i].info.name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

FieldInfo Table::fieldInfo(int index) const {
    d_->checkIndex(index);
    return d_->dbf->fields()[index].info;
}

// --- Orders ---

int Table::createIndex(const QString& ntxPath, const QString& keyExpression,
                       const IndexOptions& options) {
    d_->requireOpen();
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    for (std::size_t i = 0; i < d_->orders.size(); ++i) {
        if (QFileInfo(d_->orders[i].path) == QFileInfo(ntxPath)) {
            d_->orders.erase(d_->orders.begin() + static_cast<long>(i));
            d_->order = 0;
            break;
        }
    }
    d_->buildFile(ntxPath, keyExpression, options);
    d_->orders.push_back(d_->openOrder(ntxPath));
    return static_cast<int>(d_->orders.size());
}

int Table::attachIndex(const QString& ntxPath) {
    d_->requireOpen();
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    Impl::Order o = d_->openOrder(ntxPath);
    d_->orders.push_back(std::move(o));
    const int i = static_cast<int>(d_->orders.size()) - 1;
    if (!d_->matches(d_->orders[i])) {
        d_->rebuild(i);
    }
    return i + 1;
}

void Table::closeIndexes() {
    d_->requireOpen();
    d_->orders.clear();
    d_->order = 0;
    d_->hasScope = false;
    d_->cursor = NtxIndex::Cursor();
}

int Table::indexCount() const {
    return static_cast<int>(d_->orders.size());
}

void Table::setOrder(int order) {
    d_->requireOpen();
    if (order < 0 || order > indexCount()) {
        throw XbaseError(
            QStringLiteral("Нет индекса номер %1 у таблицы %2").arg(order).arg(d_->path));
    }
    d_->order = order;
    d_->hasScope = false;
    d_->cursor = NtxIndex::Cursor();
    Impl::Hold hold(*d_, F_RDLCK);
    d_->guarded([&] {
        d_->placeCursor();
        return 0;
    });
}

int Table::order() const {
    return d_->order;
}

QString Table::indexKey(int order) const {
    if (order < 1 || order > indexCount()) {
        return {};
    }
    return d_->orders[order - 1].index->header().keyExpression;
}

QString Table::indexPath(int order) const {
    if (order < 1 || order > indexCount()) {
        return {};
    }
    return d_->orders[order - 1].path;
}

void Table::reindex() {
    d_->requireOpen();
    Impl::Hold hold(*d_, F_WRLCK);
    d_->refresh();
    for (std::size_t i = 0; i < d_->orders.size(); ++i) {
        d_->rebuild(static_cast<int>(i));
    }
}

// --- Scope and filter ---

void Table::setScope(const Value& top, const Value& bottom) {
    d_->requireOrder();
    d_->scopeTop = d_->seekValue(top);
    d_->scopeBottom = d_->seekValue(bottom);
    d_->hasScope = true;
}

void Table::setScope(const QString& top, const QString& bottom) {
    setScope(Value::character(top), Value::character(bottom));
}

void Table::clearScope() {
    d_->hasScope = false;
}

bool Table::hasScope() const {
    return d_->hasScope;
}

void Table::setFilter(const QString& expression) {
    d_->requireOpen();
    if (expression.trimmed().isEmpty()) {
        d_->filter.reset();
        d_->filterText.clear();
        return;
    }
    d_->filter = Expression::parse(expression, *this);
    d_->filterText = expression;
}

const QString& Table::filter() const {
    return d_->filterText;
}

void Table::setDeletedHidden(bool hidden) {
    d_->deletedHidden = hidden;
}

bool Table::deletedHidden() const {
    return d_->deletedHidden;
}

// --- Movement ---

void Table::first() {
    d_->requireOpen();
    if (d_->state != State::Browse) {
        post();
    }
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    d_->found = false;
    const bool any = d_->guarded([&] { return d_->goFirst(); });
    if (!any) {
        d_->setEof();
    }
    d_->bof = !any;
}

void Table::last() {
    d_->requireOpen();
    if (d_->state != State::Browse) {
        post();
    }
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    d_->found = false;
    const bool any = d_->guarded([&] { return d_->goLast(); });
    if (!any) {
        d_->setEof();
        d_->bof = true;
    }
}

void Table::skip(int count) {
    d_->requireOpen();
    if (d_->state != State::Browse) {
        post();
    }
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    d_->found = false;
    const bool forward = count >= 0;
    int steps = forward ? count : -count;
    d_->bof = false;
    while (steps-- > 0) {
        if (forward) {
            if (d_->eof) {
                return;
            }
            if (!d_->guarded([&] { return d_->step(true); })) {
                d_->setEof();
                return;
            }
        } else {
            if (d_->eof) {
                if (!d_->guarded([&] { return d_->goLast(); })) {
                    d_->setEof();
                    d_->bof = true;
                    return;
                }
                continue;
            }
            if (!d_->guarded([&] { return d_->step(false); })) {
                d_->bof = true;
                // Back on the first visible row, as a cursor at its beginning stays.
                const std::uint32_t here = d_->recNo;
                QByteArray record;
                if (d_->readRow(here, record)) {
                    d_->buffer = record;
                }
                d_->guarded([&] {
                    d_->placeCursor();
                    return 0;
                });
                return;
            }
        }
    }
}

void Table::goTo(std::uint32_t recNo) {
    d_->requireOpen();
    if (d_->state != State::Browse) {
        post();
    }
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    d_->found = false;
    QByteArray record;
    if (!d_->readRow(recNo, record)) {
        d_->setEof();
        return;
    }
    d_->land(recNo, std::move(record));
    d_->guarded([&] {
        d_->placeCursor();
        return 0;
    });
}

bool Table::seek(const Value& key, bool soft) {
    d_->requireOrder();
    if (d_->state != State::Browse) {
        post();
    }
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    const QByteArray wanted = d_->seekValue(key);
    NtxIndex& index = *d_->current().index;
    // Below the scope the search starts at its top.
    const QByteArray start = d_->beforeTop(wanted) ? d_->scopeTop : wanted;
    const bool reached =
        d_->guarded([&] { return d_->settleIndexed(index.seek(d_->cursor, start), true); });
    d_->found = reached && index.comparePrefix(d_->cursor.key(), wanted) == 0 &&
                d_->cursor.recNo() == d_->recNo;
    if (!reached || (!d_->found && !soft)) {
        d_->setEof();
    }
    d_->bof = false;
    return d_->found;
}

bool Table::seek(const QString& key, bool soft) {
    return seek(Value::character(key), soft);
}

bool Table::locate(const QString& condition) {
    d_->requireOpen();
    const Expression test = Expression::parse(condition, *this);
    first();
    while (!d_->eof) {
        if (test.isTrue(*this)) {
            d_->found = true;
            return true;
        }
        skip(1);
    }
    d_->found = false;
    return false;
}

bool Table::eof() const {
    return d_->eof;
}

bool Table::bof() const {
    return d_->bof;
}

bool Table::found() const {
    return d_->found;
}

bool Table::isEmpty() const {
    return d_->eof && d_->bof;
}

std::uint32_t Table::recNo() const {
    if (d_->state == State::Insert) {
        return d_->dbf->recordCount() + 1;
    }
    return d_->recNo;
}

bool Table::deleted() const {
    return !d_->buffer.isEmpty() && d_->buffer[0] == '*';
}

// --- Counts ---

std::uint32_t Table::recordCount() const {
    d_->requireOpen();
    if (d_->shared()) {
        d_->dbf->refreshCount();
    }
    return d_->dbf->recordCount();
}

std::uint32_t Table::liveCount() const {
    const std::uint32_t count = recordCount();
    std::uint32_t live = 0;
    QByteArray record;
    for (std::uint32_t r = 1; r <= count; ++r) {
        d_->dbf->readRecord(r, record);
        if (record[0] != '*') {
            ++live;
        }
    }
    return live;
}

// --- Fields ---

Value Table::fieldValue(int index) const {
    return value(index);
}

Value Table::value(int index) const {
    d_->checkIndex(index);
    QByteArray blank;
    const QByteArray& record = d_->buffer.size() == d_->dbf->recordLength()
                                   ? d_->buffer
                                   : (blank = d_->dbf->blankRecord());
    return d_->dbf->decode(record, index);
}

Value Table::value(QStringView name) const {
    return value(d_->field(name));
}

QString Table::asString(QStringView name) const {
    const Value v = value(name);
    switch (v.type) {
        case Value::Type::Numeric:
            return QString::fromLatin1(d_->dbf->rawField(d_->buffer, d_->field(name))).trimmed();
        case Value::Type::Date:
            return v.date.isValid() ? v.date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        case Value::Type::Logical:
            return v.logical ? QStringLiteral("T") : QStringLiteral("F");
        default: {
            QString text = v.text;
            qsizetype end = text.size();
            while (end > 0 && text[end - 1] == u' ') {
                --end;
            }
            text.truncate(end);
            return text;
        }
    }
}

double Table::asDouble(QStringView name) const {
    const Value v = value(name);
    return v.type == Value::Type::Numeric ? v.number : 0.0;
}

int Table::asInteger(QStringView name) const {
    return static_cast<int>(std::llround(asDouble(name)));
}

QDate Table::asDate(QStringView name) const {
    const Value v = value(name);
    return v.type == Value::Type::Date ? v.date : QDate();
}

bool Table::asBool(QStringView name) const {
    const Value v = value(name);
    return v.type == Value::Type::Logical && v.logical;
}

Money Table::asMoney(QStringView name) const {
    const int i = d_->field(name);
    if (d_->dbf->fields()[i].info.type != 'N') {
        return Money();
    }
    const QByteArray raw = d_->dbf->rawField(d_->buffer, i);
    return Money::parse(QString::fromLatin1(raw)).value_or(Money());
}

void Table::setValue(int index, const Value& value) {
    d_->checkIndex(index);
    d_->requireEditing();
    d_->dbf->encode(d_->buffer, index, value);
}

void Table::setValue(QStringView name, const Value& value) {
    setValue(d_->field(name), value);
}

void Table::setString(QStringView name, const QString& text) {
    const int i = d_->field(name);
    const FieldInfo& f = d_->dbf->fields()[i].info;
    switch (f.type) {
        case 'N': {
            const QString t = text.trimmed();
            const std::optional<Money> m = Money::parse(t);
            if (!m) {
                throw XbaseError(QStringLiteral("\"%1\" не является числом (поле %2 таблицы %3)")
                                     .arg(text, f.name, d_->path));
            }
            setMoney(name, *m);
            return;
        }
        case 'D': {
            const QString t = text.trimmed();
            QDate date;
            if (!t.isEmpty()) {
                date = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
                if (!date.isValid()) {
                    date = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
                }
                if (!date.isValid()) {
                    throw XbaseError(QStringLiteral("\"%1\" не является датой (поле %2 таблицы %3)")
                                         .arg(text, f.name, d_->path));
                }
            }
            setDate(name, date);
            return;
        }
        case 'L': {
            const QString t = text.trimmed().toUpper();
            setBool(name, t == u"T" || t == u"Y" || t == u".T." || t == u"1");
            return;
        }
        default:
            setValue(i, Value::character(text));
    }
}

void Table::setDouble(QStringView name, double number) {
    const int i = d_->field(name);
    setValue(i, Value::numeric(number));
}

void Table::setInteger(QStringView name, int number) {
    setDouble(name, number);
}

void Table::setDate(QStringView name, const QDate& date) {
    setValue(name, Value::ofDate(date));
}

void Table::setBool(QStringView name, bool flag) {
    setValue(name, Value::ofLogical(flag));
}

void Table::setMoney(QStringView name, const Money& amount) {
    const int i = d_->field(name);
    const FieldInfo& f = d_->dbf->fields()[i].info;
    d_->requireEditing();
    if (f.type != 'N') {
        throw XbaseError(
            QStringLiteral("Значение неверного типа для поля %1 таблицы %2").arg(f.name, d_->path));
    }
    const int decimals = std::min(f.decimals, 4);
    d_->dbf->encodeNumberText(d_->buffer, i, amount.toString(decimals).toLatin1());
}

// --- Editing ---

void Table::setNewRowDefaults(RowDefaults defaults) {
    d_->defaults = std::move(defaults);
}

void Table::append() {
    d_->requireWritable();
    if (d_->state != State::Browse) {
        post();
    }
    d_->savedRecNo = d_->eof ? 0 : d_->recNo;
    d_->buffer = d_->dbf->blankRecord();
    d_->state = State::Insert;
    if (d_->defaults) {
        d_->defaults(*this);
    }
}

void Table::edit() {
    d_->requireWritable();
    if (d_->state != State::Browse) {
        return;
    }
    if (d_->eof) {
        append();
        return;
    }
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    QByteArray record;
    if (d_->readRow(d_->recNo, record)) {
        d_->buffer = record;
    }
    d_->state = State::Edit;
}

void Table::post() {
    d_->requireOpen();
    if (d_->state == State::Browse || d_->state == State::Closed) {
        return;
    }
    Impl::Hold hold(*d_, F_WRLCK);
    std::uint32_t r = d_->recNo;
    if (d_->state == State::Insert) {
        r = d_->writeNew(d_->buffer);
    } else {
        d_->refresh();
        d_->writeOver(r, d_->buffer);
    }
    d_->state = State::Browse;
    d_->land(r, d_->buffer);
    d_->found = false;
    d_->guarded([&] {
        d_->placeCursor();
        return 0;
    });
}

void Table::cancel() {
    d_->requireOpen();
    const State was = d_->state;
    d_->state = State::Browse;
    if (was == State::Insert) {
        if (d_->savedRecNo != 0) {
            goTo(d_->savedRecNo);
        } else {
            d_->setEof();
        }
    } else if (was == State::Edit) {
        goTo(d_->recNo);
    }
}

void Table::deleteRecord() {
    d_->requireWritable();
    if (d_->state == State::Insert) {
        cancel();
        return;
    }
    d_->state = State::Browse;
    if (d_->eof) {
        return;
    }
    {
        Impl::Hold hold(*d_, F_WRLCK);
        QByteArray record;
        d_->dbf->readRecord(d_->recNo, record);
        record[0] = '*';
        d_->dbf->writeRecord(d_->recNo, record);
        d_->buffer = record;
    }
    if (d_->deletedHidden) {
        skip(1);
        if (d_->eof) {
            last();
        }
    }
}

void Table::recall() {
    d_->requireWritable();
    if (d_->eof || d_->state == State::Insert) {
        return;
    }
    Impl::Hold hold(*d_, F_WRLCK);
    QByteArray record;
    d_->dbf->readRecord(d_->recNo, record);
    record[0] = ' ';
    d_->dbf->writeRecord(d_->recNo, record);
    d_->buffer = record;
}

void Table::pack() {
    d_->requireExclusive();
    d_->state = State::Browse;
    d_->dbf->pack();
    reindex();
    first();
}

void Table::zap() {
    d_->requireExclusive();
    d_->state = State::Browse;
    d_->dbf->zap();
    reindex();
    first();
}

int Table::appendFrom(const QString& sourcePath, const QString& condition) {
    d_->requireWritable();
    if (d_->state != State::Browse) {
        post();
    }
    DbfFile source(sourcePath, false);
    // Field numbers of the source for each field of this table, by name.
    std::vector<int> from(d_->dbf->fields().size(), -1);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const FieldInfo& mine = d_->dbf->fields()[i].info;
        for (std::size_t j = 0; j < source.fields().size(); ++j) {
            if (source.fields()[j].info.name == mine.name) {
                from[i] = static_cast<int>(j);
            }
        }
    }
    std::optional<Expression> test;
    if (!condition.trimmed().isEmpty()) {
        QByteArray blank = source.blankRecord();
        test = Expression::parse(condition, RecordView(source, blank, 0));
    }
    const std::uint32_t count = source.recordCount();
    int appended = 0;
    QByteArray record;
    Impl::Hold hold(*d_, F_WRLCK);
    for (std::uint32_t r = 1; r <= count; ++r) {
        source.readRecord(r, record);
        if (record[0] == '*') {
            continue;
        }
        if (test && !test->isTrue(RecordView(source, record, r))) {
            continue;
        }
        QByteArray row = d_->dbf->blankRecord();
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (from[i] < 0) {
                continue;
            }
            const char type = d_->dbf->fields()[i].info.type;
            Value v = source.decode(record, from[i]);
            if (source.fields()[from[i]].info.type != type) {
                v = converted(v, type);
            }
            d_->dbf->encode(row, static_cast<int>(i), v);
        }
        d_->writeNew(row);
        ++appended;
    }
    d_->cursor = NtxIndex::Cursor();
    return appended;
}

}  // namespace melta::xbase
