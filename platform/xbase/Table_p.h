#pragma once
// The inside of a Table: the open file, its attached orders and the cursor's state, with the
// moves, key upkeep and writes that the public operations are made of. Used by Table.cpp
// and TableImpl.cpp only.

#include "platform/xbase/DbfFile.h"
#include "platform/xbase/FileLock.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/NtxKey.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <fcntl.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace melta::xbase {

// An index found not to match its table while moving over it.
struct StaleIndex {
    int order;
};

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
    QByteArray spare;  // the buffer a move reads into; it trades places with buffer on landing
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
    // holds of one open keep the outermost. A hold that is not needed takes nothing.
    class Hold {
    public:
        Hold(Impl& d, short type, bool needed = true) : d_(d), taken_(needed && d.shared()) {
            if (d_.mode == OpenMode::ReadOnly) {
                type = F_RDLCK;
            }
            if (taken_ && d_.lockDepth++ == 0) {
                lock::waitLock(d_.dbf->fd(), type, lock::kUpdateByte, d_.path);
            }
        }
        ~Hold() {
            if (taken_ && --d_.lockDepth == 0) {
                lock::unlock(d_.dbf->fd(), lock::kUpdateByte);
            }
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Impl& d_;
        bool taken_;
    };

    // A move in record number order reads single records, each written whole, and takes no
    // lock, as Clipper's readers take none; the count is read once a scan and again when a
    // move runs past it. A move over an index holds the lock (its pages change together).
    bool natural() const { return order == 0; }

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

    bool visible(QByteArrayView record, std::uint32_t r) const;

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
    // Lands on the row read into spare, keeping the old buffer's memory for the next read.
    void landSpare(std::uint32_t r) {
        buffer.swap(spare);
        recNo = r;
        eof = false;
        bof = false;
    }

    // --- Keys ---
    QByteArray keyOf(const Order& o, QByteArrayView record, std::uint32_t r) const;
    bool inOrder(const Order& o, QByteArrayView record, std::uint32_t r) const;

    Order& current() { return orders[order - 1]; }

    bool beforeTop(const QByteArray& key) const {
        return hasScope && current().index->comparePrefix(key, scopeTop) < 0;
    }
    bool afterBottom(const QByteArray& key) const {
        return hasScope && current().index->comparePrefix(key, scopeBottom) > 0;
    }
    const Order& current() const { return orders[order - 1]; }

    // Reads the row of the index cursor; an entry past the table's end is a stale index.
    bool readIndexed(QByteArray& record);

    // From the index cursor forward (or back) to the first visible row within scope.
    bool settleIndexed(bool more, bool forward);
    bool settleNatural(std::uint32_t r, bool forward);
    bool goFirst();
    bool goLast();

    // Puts the index cursor on the entry of the current row (or where its key would be).
    void placeCursor();

    // One step; false when it ran off the end (the row stays where it was).
    bool step(bool forward);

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
    // Every record in record number order, read in chunks, until visit returns false.
    bool forEachRecord(const std::function<bool(QByteArrayView, std::uint32_t)>& visit) const;
    Order openOrder(const QString& ntxPath);
    void buildFile(const QString& ntxPath, const QString& keyText, const IndexOptions& options);
    void rebuild(int i);

    // Whether an attached index can be trusted: no torn append, keys of the file's length,
    // and for a small file every entry points into the table and there are as many entries
    // as rows (for a FOR or unique index: its entries agree with the rows).
    bool matches(Order& o);
    // Every entry is the key of its row, no row twice, and every row that belongs is there
    // (for a unique index: its key is).
    bool entriesAgree(Order& o);
    // After an index update failed half way: each index is built anew from the table, or
    // when that fails too its file is removed, so no entry of the old row survives.
    void recoverIndexes() noexcept;

    // --- Writing (the crash order is kept in TableImpl.cpp) ---
    // Keys are computed before anything is written.
    struct KeyChange {
        bool wasIn = false;
        bool isIn = false;
        QByteArray oldKey;
        QByteArray newKey;
    };

    std::uint32_t writeNew(const QByteArray& record);
    void writeOver(std::uint32_t r, const QByteArray& record);

    // --- Checks ---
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

}  // namespace melta::xbase
