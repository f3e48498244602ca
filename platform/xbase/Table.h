#pragma once
// A Table is a cursor over one dBASE file: its own current row, controlling order (natural
// or one of the attached NTX indexes), scope, filter and edit buffer. Several cursors over
// one file, in one process or in several, see each other's posted rows. Deleted rows are
// hidden unless asked otherwise. Text is QString here and code page 866 on disk.
// Every write keeps the crash order: the record, then its index entries, then the header
// count. Callers own what the rows mean: defaults of new rows come from their callback, and
// the choice of indexes and folders is theirs. Every failure is an XbaseError whose Russian
// message names the file or expression.

#include "platform/text/Money.h"
#include "platform/xbase/Expression.h"
#include "platform/xbase/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace melta::xbase {

enum class OpenMode {
    Shared,     // others may open it shared too; writes take a short update lock
    Exclusive,  // nobody else may open it; needed for pack and zap
    ReadOnly,   // shared, never written
};

struct IndexOptions {
    QString forCondition;  // only rows meeting it are in the index; empty: every row
    bool unique = false;   // the first row of each key is kept
    bool descending = false;
};

class Table : public RowSource {
public:
    enum class State { Closed, Browse, Edit, Insert };
    using RowDefaults = std::function<void(Table&)>;

    Table();
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- Files (no open table needed) ---
    // A new empty table with these fields; an existing file is replaced unless some open
    // holds it.
    static void create(const QString& path, const QList<FieldInfo>& fields);
    // A new empty table whose fields are the rows of a "structure extended" table
    // (FIELD_NAME, FIELD_TYPE, FIELD_LEN, FIELD_DEC).
    static void createFrom(const QString& path, const QString& structurePath);
    // True when some open (in this process or another) holds the file.
    static bool isLockedByOther(const QString& path);
    // For an open table: true when some open other than this one holds its file.
    bool isLockedByOther() const;

    // --- Open and close ---
    void open(const QString& path, OpenMode mode = OpenMode::Shared);
    void close();  // an unposted edit is cancelled
    bool isOpen() const;
    const QString& path() const;
    OpenMode mode() const;
    State state() const;

    // --- Structure ---
    int fieldCount() const;
    QList<FieldInfo> fields() const;
    std::optional<int> fieldIndex(QStringView name) const override;
    FieldInfo fieldInfo(int index) const override;

    // --- Orders: 0 is natural order, 1..indexCount() the attached indexes ---
    // Builds ntxPath over every row (replacing the file) and attaches it; returns its order.
    int createIndex(const QString& ntxPath, const QString& keyExpression,
                    const IndexOptions& options = {});
    // Attaches an existing file; one found not to match the table (an append cut short,
    // entries past the last row, fewer or more entries than rows where every row belongs,
    // damaged pages) is rebuilt. Returns its order. An index is kept up to date only while it
    // is attached.
    int attachIndex(const QString& ntxPath);
    void closeIndexes();  // natural order afterwards
    int indexCount() const;
    void setOrder(int order);  // keeps the current row
    int order() const;
    QString indexKey(int order) const;
    QString indexPath(int order) const;
    void reindex();  // rebuilds every attached index

    // --- Scope (on the controlling order): keys from top to bottom, where a bottom key
    // matches every key beginning with it. Cleared by setOrder. ---
    void setScope(const Value& top, const Value& bottom);
    void setScope(const QString& top, const QString& bottom);
    void clearScope();
    bool hasScope() const;

    // --- Filter: an expression rows must meet; empty for none. ---
    void setFilter(const QString& expression);
    const QString& filter() const;
    void setDeletedHidden(bool hidden);  // true by default
    bool deletedHidden() const;

    // --- Movement ---
    // first/last: the first/last visible row; eof (and bof) when there is none. skip: one
    // visible row at a time; past the last row eof, before the first bof with the cursor
    // staying on the first row; skip(-1) from eof goes to the last row. Moves post a pending
    // edit and clear found().
    void first();
    void last();
    void skip(int count = 1);
    // Goes to a row by number whatever the filter; a number out of range gives eof.
    void goTo(std::uint32_t recNo);
    // Seeks the key (a prefix of the index key for text) in the controlling order. Found: on
    // the first visible row whose key begins with it. Not found: eof, or with soft on the
    // first visible row after it (eof when none).
    bool seek(const Value& key, bool soft = false);
    bool seek(const QString& key, bool soft = false);
    // The first visible row in the current order meeting condition; eof when none.
    bool locate(const QString& condition);
    bool eof() const;
    bool bof() const;
    bool found() const;
    bool isEmpty() const;                  // no visible row
    std::uint32_t recNo() const override;  // recordCount() + 1 at eof
    bool deleted() const override;

    // --- Counts ---
    std::uint32_t recordCount() const;  // the header count, deleted rows included
    std::uint32_t liveCount() const;    // rows not marked deleted

    // --- Fields of the current row (the edit buffer while editing) ---
    Value fieldValue(int index) const override;
    Value value(int index) const;
    Value value(QStringView name) const;
    // Text without trailing blanks (C), the number as stored (N), dd.MM.yyyy (D), T/F (L).
    QString asString(int index) const;
    QString asString(QStringView name) const;
    double asDouble(int index) const;
    double asDouble(QStringView name) const;
    int asInteger(int index) const;
    int asInteger(QStringView name) const;
    QDate asDate(int index) const;  // null for the empty date
    QDate asDate(QStringView name) const;
    bool asBool(int index) const;
    bool asBool(QStringView name) const;
    Money asMoney(int index) const;  // exact, from the stored digits
    Money asMoney(QStringView name) const;

    // Setters need Edit or Insert state. setString reads a number, a date (dd.MM.yyyy or
    // YYYYMMDD, empty for none) or a logical (T/Y) for fields of those types; a value that does
    // not fit its field is refused and the row keeps its value.
    void setValue(int index, const Value& value);
    void setValue(QStringView name, const Value& value);
    void setString(int index, const QString& text);
    void setString(QStringView name, const QString& text);
    void setDouble(int index, double number);
    void setDouble(QStringView name, double number);
    void setInteger(int index, int number);
    void setInteger(QStringView name, int number);
    void setDate(int index, const QDate& date);
    void setDate(QStringView name, const QDate& date);
    void setBool(int index, bool flag);
    void setBool(QStringView name, bool flag);
    void setMoney(int index, const Money& amount);
    void setMoney(QStringView name, const Money& amount);

    // --- Editing ---
    // Called by append() with the table in Insert state on a blank row.
    void setNewRowDefaults(RowDefaults defaults);
    // append/edit post a pending edit first; edit at eof (no row) appends instead. post
    // writes the row (an appended one becomes the current row) and keeps the attached
    // indexes; cancel drops the buffer and returns to the row before.
    void append();
    void edit();
    void post();
    void cancel();
    // Marks the current row deleted; when deleted rows are hidden the cursor moves on to the
    // next visible row (the previous one at the end).
    void deleteRecord();
    void recall();  // clears the deletion mark of the current row
    // Exclusive opens only: drop deleted rows / every row, then rebuild attached indexes.
    void pack();
    void zap();
    // Appends the rows of another table that meet condition (every row when empty and not
    // deleted), copying fields by name. Returns the number of rows appended.
    int appendFrom(const QString& sourcePath, const QString& condition = {});

private:
    void postPending();  // posts a pending append or edit before the cursor moves on

    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace melta::xbase
