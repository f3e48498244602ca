/*
 * Moves a cursor over dBASE rows and carries edits from a buffer in memory to the file and its
 * indexes. Getters decode that buffer; setters change only it, once append or edit has left
 * Browse, and post writes it and returns to Browse. Moves first post what is pending, take a Hold
 * and do their index work inside guarded, which may run its lambda again after a stale index is
 * replaced. Row number, buffer and index cursor in d_ have to agree, so code that lands on a row
 * by number calls placeCursor afterwards.
 */
#include "platform/xbase/Table.h"

#include "platform/xbase/Table_p.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/FileLock.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/NtxKey.h"
#include "platform/xbase/RecordView.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace melta::xbase {
namespace {

// A source field's value for a target field of the same name and another type, as dBASE's
// append from converts it: through its text.
Value converted(const Value& v, char type) {
    // Text is the middle form for each pair of types: the number 20240131 without decimals becomes
    // "20240131" and, for a D field, 31 January 2024. Text that does not parse gives 0 or a null
    // date, not an error, so a logical copied to an N field is 0.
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
            // The first letter decides, in either case: "yes" and "True" are true, while blank
            // text is false.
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

}  // namespace

// ---------------------------------------------------------------------------------------

Table::Table() : d_(std::make_unique<Impl>(*this)) {}

Table::~Table() {
    // An exception leaving a destructor would end the program. A pending edit is dropped here, so
    // a caller who wants it kept posts before the table goes.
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
        // type[0] needs a non-empty string, so an empty type is passed on as a blank.
        f.type = type.isEmpty() ? ' ' : type[0].toLatin1();
        const Value len = structure.decode(record, lenAt);
        const Value dec = structure.decode(record, decAt);
        f.length = len.type == Value::Type::Numeric ? static_cast<int>(len.number) : 0;
        f.decimals = dec.type == Value::Type::Numeric ? static_cast<int>(dec.number) : 0;
        // A C field too long for one length byte keeps the high part in its decimals: length 44
        // with decimals 1 means 44 + 1 * 256 = 300 characters.
        if (f.type == 'C' && f.decimals > 0) {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        fields.append(f);
    }
    // Reached only when the whole structure has been read, so a missing column leaves an existing
    // file at path as it was.
    refuseOpenTable(path);
    DbfFile::create(path, fields);
}

bool Table::isLockedByOther(const QString& path) {
    return lock::heldByOther(path);
}

bool Table::isLockedByOther() const {
    d_->requireOpen();
    return lock::heldByOther(d_->dbf->fd());
}

void Table::open(const QString& path, OpenMode mode) {
    // The old table goes first, so a failed open leaves this object closed and not on the previous
    // file.
    close();
    auto dbf = std::make_unique<DbfFile>(path, mode != OpenMode::ReadOnly);
    // Read locks on the mode byte coexist, so Shared and ReadOnly opens admit one another, while
    // the write lock of Exclusive conflicts with both. Until the lock is held the new file belongs
    // to the local pointer, and a throw closes it.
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
    // Browse has to be set before first(), whose postPending would otherwise call post. The
    // deletedHidden flag and the new row defaults are not reset here and carry over to the next
    // file.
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
    // Both flags together make isEmpty() true on a closed table.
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
    return d_->dbf->fieldIndex(name);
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
        // The file about to be replaced must not stay attached. QFileInfo compares files, not
        // spellings, so a relative and a full path match. Later orders move down: with three
        // attached, recreating the first turns 2 and 3 into 1 and 2 and returns 3, which is why
        // the controlling order falls back to natural.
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
    // The order joins the list before the check because rebuild takes a position in orders. If
    // openOrder throws, the list is unchanged. The controlling order stays as it was until
    // setOrder is called with the returned number.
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
    // The old cursor belongs to another index; placeCursor looks up the current row in the new
    // one. A pending edit is not posted here.
    d_->cursor = NtxIndex::Cursor();
    Impl::Hold hold(*d_, F_RDLCK);
    // guarded returns what its lambda returns, so one without a result gives a dummy 0. As the
    // lambda can run more than once, it must bear repeating.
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
    // The bounds are turned into key bytes for the controlling index, so they mean nothing under
    // another order. The cursor does not move: until the next move the current row may lie outside
    // the scope.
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
    // parse runs before the assignment, so a bad expression throws and leaves the earlier filter
    // and its text in force. The current row is not tested against the new filter here.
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

void Table::postPending() {
    // If the write in post fails, the state is still Edit or Insert and the move has not begun, so
    // the entered values remain for another try or cancel().
    if (d_->state != State::Browse) {
        post();
    }
}

void Table::first() {
    d_->requireOpen();
    postPending();
    Impl::Hold hold(*d_, F_RDLCK, !d_->natural());
    d_->refresh();
    d_->found = false;
    const bool any = d_->guarded([&] { return d_->goFirst(); });
    if (!any) {
        d_->setEof();
    }
    // With no visible row both eof and bof are set, the pair isEmpty() looks for.
    d_->bof = !any;
}

void Table::last() {
    d_->requireOpen();
    postPending();
    Impl::Hold hold(*d_, F_RDLCK, !d_->natural());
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
    postPending();
    Impl::Hold hold(*d_, F_RDLCK, !d_->natural());
    if (!d_->natural()) {
        d_->refresh();
    }
    d_->found = false;
    if (count == 0 && !d_->eof) {
        // Reads the current row again.
        QByteArray record;
        if (d_->readRow(d_->recNo, record)) {
            d_->buffer = record;
        }
        return;
    }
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
            // Coming back from eof, landing on the last row uses up one step: with ten visible
            // rows in natural order, skip(-3) from eof goes to 10, 9 and then 8.
            if (d_->eof) {
                if (!d_->guarded([&] { return d_->goLast(); })) {
                    d_->setEof();
                    d_->bof = true;
                    return;
                }
                continue;
            }
            if (!d_->guarded([&] { return d_->step(false); })) {
                // The failed step found nothing earlier, so recNo still names the row to stay on.
                // Its buffer is read again and the index cursor tied to it, so that the next skip
                // starts from this row.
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
    postPending();
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    d_->found = false;
    QByteArray record;
    if (!d_->readRow(recNo, record)) {
        d_->setEof();
        return;
    }
    // land comes first: placeCursor takes no row number and works from the row that land made
    // current.
    d_->land(recNo, std::move(record));
    d_->guarded([&] {
        d_->placeCursor();
        return 0;
    });
}

bool Table::seek(const Value& key, bool soft) {
    d_->requireOrder();
    postPending();
    Impl::Hold hold(*d_, F_RDLCK);
    d_->refresh();
    const QByteArray wanted = d_->seekValue(key);
    // Below the scope the search starts at its top.
    const QByteArray start = d_->beforeTop(wanted) ? d_->scopeTop : wanted;
    // The index is looked up afresh on each try: a stale one is replaced in between.
    const bool reached = d_->guarded(
        [&] { return d_->settleIndexed(d_->current().index->seek(d_->cursor, start), true); });
    // The comparison is with the wanted key, not with start, so a search moved up to the scope's
    // top does not count as found by itself. Wanting "AB", a row with key "ABC" is found and one
    // with "AC" is not. The cursor must also stand on the very row that became current.
    d_->found = reached && d_->current().index->comparePrefix(d_->cursor.key(), wanted) == 0 &&
                d_->cursor.recNo() == d_->recNo;
    // Without soft, the following row that the search reached is given up for eof.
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
    // Parsed before the cursor moves, so a bad condition leaves the current row and any pending
    // edit alone.
    const Expression test = Expression::parse(condition, *this);
    first();
    while (!d_->eof) {
        if (test.isTrue(*this)) {
            // Set only at the end, because first and skip clear the flag on their way.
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
        // Provisional: another cursor may append first, so the number that holds is the one
        // writeNew returns in post.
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
    // Other opens can append rows to a shared file, so the count is read again; an exclusive open
    // has no such company.
    if (d_->shared()) {
        d_->dbf->refreshCount();
    }
    return d_->dbf->recordCount();
}

std::uint32_t Table::liveCount() const {
    // The count is taken once and every row up to it is read, so the cost grows with the file and
    // rows appended meanwhile are left out.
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
    // Without a full record in the buffer the fields read as those of a blank row. blank is
    // declared outside the expression because record is a reference and needs it alive until
    // decode.
    QByteArray blank;
    const QByteArray& record = d_->buffer.size() == d_->dbf->recordLength()
                                   ? d_->buffer
                                   : (blank = d_->dbf->blankRecord());
    return d_->dbf->decode(record, index);
}

Value Table::value(QStringView name) const {
    return value(d_->field(name));
}

QString Table::asString(int index) const {
    const Value v = value(index);
    switch (v.type) {
        case Value::Type::Numeric:
            // Taken from the stored text and not from v.number, so "   12.50" gives "12.50" with
            // its last zero.
            return QString::fromLatin1(d_->dbf->rawField(d_->buffer, index)).trimmed();
        case Value::Type::Date:
            return v.date.isValid() ? v.date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        case Value::Type::Logical:
            return v.logical ? QStringLiteral("T") : QStringLiteral("F");
        default: {
            QString text = v.text;
            qsizetype end = text.size();
            // Only blanks at the end go; leading blanks belong to the text.
            while (end > 0 && text[end - 1] == u' ') {
                --end;
            }
            text.truncate(end);
            return text;
        }
    }
}

double Table::asDouble(int index) const {
    const Value v = value(index);
    return v.type == Value::Type::Numeric ? v.number : 0.0;
}

int Table::asInteger(int index) const {
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A field that is not
    // numeric gives 0, as in asDouble.
    return static_cast<int>(std::llround(asDouble(index)));
}

QDate Table::asDate(int index) const {
    const Value v = value(index);
    return v.type == Value::Type::Date ? v.date : QDate();
}

bool Table::asBool(int index) const {
    const Value v = value(index);
    return v.type == Value::Type::Logical && v.logical;
}

Money Table::asMoney(int index) const {
    d_->checkIndex(index);
    // A field of another type, or digits that Money cannot parse, gives a default Money and no
    // error.
    if (d_->dbf->fields()[index].info.type != 'N') {
        return Money();
    }
    const QByteArray raw = d_->dbf->rawField(d_->buffer, index);
    return Money::parse(QString::fromLatin1(raw)).value_or(Money());
}

QString Table::asString(QStringView name) const {
    return asString(d_->field(name));
}

double Table::asDouble(QStringView name) const {
    return asDouble(d_->field(name));
}

int Table::asInteger(QStringView name) const {
    return asInteger(d_->field(name));
}

QDate Table::asDate(QStringView name) const {
    return asDate(d_->field(name));
}

bool Table::asBool(QStringView name) const {
    return asBool(d_->field(name));
}

Money Table::asMoney(QStringView name) const {
    return asMoney(d_->field(name));
}

void Table::setValue(int index, const Value& value) {
    d_->checkIndex(index);
    d_->requireEditing();
    // Only the buffer changes; the file and the indexes see the value at post.
    d_->dbf->encode(d_->buffer, index, value);
}

void Table::setString(int index, const QString& text) {
    d_->checkIndex(index);
    const FieldInfo& f = d_->dbf->fields()[index].info;
    switch (f.type) {
        case 'N': {
            // Going through Money keeps the decimal digits typed, with no detour through a binary
            // double.
            const std::optional<Money> m = Money::parse(text.trimmed());
            if (!m) {
                throw XbaseError(QStringLiteral("\"%1\" не является числом (поле %2 таблицы %3)")
                                     .arg(text, f.name, d_->path));
            }
            setMoney(index, *m);
            return;
        }
        case 'D': {
            const QString t = text.trimmed();
            QDate date;
            if (!t.isEmpty()) {
                // The two formats cannot be confused, since the first needs its dots: "31.01.2024"
                // and "20240131" give the same day. Empty text skips both and passes on a null
                // date.
                date = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
                if (!date.isValid()) {
                    date = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
                }
                if (!date.isValid()) {
                    throw XbaseError(QStringLiteral("\"%1\" не является датой (поле %2 таблицы %3)")
                                         .arg(text, f.name, d_->path));
                }
            }
            setDate(index, date);
            return;
        }
        case 'L': {
            const QString t = text.trimmed().toUpper();
            // The whole text has to match, and other text stores false without an error, unlike
            // the N and D cases. In converted the first letter is enough.
            setBool(index, t == u"T" || t == u"Y" || t == u".T." || t == u"1");
            return;
        }
        default:
            setValue(index, Value::character(text));
    }
}

void Table::setDouble(int index, double number) {
    setValue(index, Value::numeric(number));
}

void Table::setInteger(int index, int number) {
    setDouble(index, number);
}

void Table::setDate(int index, const QDate& date) {
    setValue(index, Value::ofDate(date));
}

void Table::setBool(int index, bool flag) {
    setValue(index, Value::ofLogical(flag));
}

void Table::setMoney(int index, const Money& amount) {
    d_->checkIndex(index);
    d_->requireEditing();
    const FieldInfo& f = d_->dbf->fields()[index].info;
    if (f.type != 'N') {
        throw XbaseError(
            QStringLiteral("Значение неверного типа для поля %1 таблицы %2").arg(f.name, d_->path));
    }
    // The text gets as many decimals as the field has, but at most four: a field with 2 gets two
    // digits after the point, one with 6 gets four.
    const int decimals = std::min(f.decimals, 4);
    d_->dbf->encodeNumberText(d_->buffer, index, amount.toString(decimals).toLatin1());
}

void Table::setValue(QStringView name, const Value& value) {
    setValue(d_->field(name), value);
}

void Table::setString(QStringView name, const QString& text) {
    setString(d_->field(name), text);
}

void Table::setDouble(QStringView name, double number) {
    setDouble(d_->field(name), number);
}

void Table::setInteger(QStringView name, int number) {
    setInteger(d_->field(name), number);
}

void Table::setDate(QStringView name, const QDate& date) {
    setDate(d_->field(name), date);
}

void Table::setBool(QStringView name, bool flag) {
    setBool(d_->field(name), flag);
}

void Table::setMoney(QStringView name, const Money& amount) {
    setMoney(d_->field(name), amount);
}

// --- Editing ---

void Table::setNewRowDefaults(RowDefaults defaults) {
    d_->defaults = std::move(defaults);
}

void Table::append() {
    d_->requireWritable();
    postPending();
    // Rows are numbered from 1, so 0 can mean that cancel has no row to return to. Saved after
    // postPending, so it names the row just posted, if there was one.
    d_->savedRecNo = d_->eof ? 0 : d_->recNo;
    d_->buffer = d_->dbf->blankRecord();
    // The state changes before the callback because the setters it uses require Edit or Insert.
    d_->state = State::Insert;
    if (d_->defaults) {
        d_->defaults(*this);
    }
}

void Table::edit() {
    d_->requireWritable();
    // A second edit() must not read the row again, or the values already set would be lost.
    if (d_->state != State::Browse) {
        return;
    }
    if (d_->eof) {
        append();
        return;
    }
    // Reads the row afresh, so editing starts from what others have posted. The hold ends with
    // this method and post writes the whole buffer, so when two cursors edit one row the later
    // post stays.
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
    // Left until the write has succeeded, so a failure keeps the row in edit.
    d_->state = State::Browse;
    d_->land(r, d_->buffer);
    d_->found = false;
    // A new or changed key can put the row elsewhere in the index, so its place is looked up
    // again. The filter is not consulted: the posted row stays current even when it does not meet
    // it.
    d_->guarded([&] {
        d_->placeCursor();
        return 0;
    });
}

void Table::cancel() {
    d_->requireOpen();
    const State was = d_->state;
    // Must come before goTo, whose postPending would otherwise post the very row being dropped.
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
    // A row still being inserted has never reached the file, so there is nothing to mark.
    if (d_->state == State::Insert) {
        cancel();
        return;
    }
    // Drops a pending edit. The record is read from the file again below, so unposted values are
    // not written along with the mark.
    d_->state = State::Browse;
    if (d_->eof) {
        return;
    }
    {
        // The inner block releases this write hold before skip and last take their own read holds.
        Impl::Hold hold(*d_, F_WRLCK);
        QByteArray record;
        d_->dbf->readRecord(d_->recNo, record);
        record[0] = '*';
        d_->dbf->writeRecord(d_->recNo, record);
        d_->buffer = record;
    }
    if (d_->deletedHidden) {
        // Movement starts from the row just marked. If nothing visible follows, last() steps back
        // to the final visible row, or sets eof and bof when none is left.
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

// The packed rows go to a new file that takes the table's place in one step, so a crash
// leaves either the old table or the packed one. The open then moves to the new file and
// takes its exclusive lock again.
void Table::pack() {
    d_->requireExclusive();
    // A pending edit is dropped, not posted. Were it kept, first() below would post it under a row
    // number that packing may have given to another row.
    d_->state = State::Browse;
    const QString temporary = d_->path + QStringLiteral(".pack");
    d_->dbf->writePacked(temporary);
    auto packed = std::make_unique<DbfFile>(temporary, true);
    struct stat st {};
    // The new file takes over the old one's permission bits, since the rename would otherwise
    // change who may open the table.
    if (::fstat(d_->dbf->fd(), &st) == 0) {
        ::fchmod(packed->fd(), st.st_mode & 07777);
    }
    // Locked while it still has its temporary name, so that no other open can get in once the
    // rename makes it visible as the table.
    if (!lock::tryLock(packed->fd(), F_WRLCK, lock::kModeByte)) {
        packed.reset();
        QFile::remove(temporary);
        throw XbaseError(QStringLiteral("Не удается упаковать таблицу %1").arg(d_->path));
    }
    if (::rename(QFile::encodeName(temporary).constData(),
                 QFile::encodeName(d_->path).constData()) != 0) {
        // Saved at once, because closing and removing the file can overwrite errno before the
        // message is built.
        const int error = errno;
        packed.reset();
        QFile::remove(temporary);
        throw XbaseError(QStringLiteral("Не удается упаковать таблицу %1: %2")
                             .arg(d_->path, QString::fromLocal8Bit(std::strerror(error))));
    }
    // The file was opened under its temporary name, which no longer exists after the rename.
    packed->setPath(d_->path);
    d_->dbf = std::move(packed);
    // Packing closes the gaps and renumbers the rows, so old index entries would point at the
    // wrong ones.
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
    postPending();
    DbfFile source(sourcePath, false);
    // Field numbers of the source for each field of this table, by name.
    std::vector<int> from(d_->dbf->fields().size(), -1);
    for (std::size_t i = 0; i < from.size(); ++i) {
        const FieldInfo& mine = d_->dbf->fields()[i].info;
        for (std::size_t j = 0; j < source.fields().size(); ++j) {
            if (source.fields()[j].info.name == mine.name) {
                // Unmatched fields keep -1 and stay blank in the new rows. The search runs on to
                // the end, so of several source fields with one name the last is taken.
                from[i] = static_cast<int>(j);
            }
        }
    }
    std::optional<Expression> test;
    if (!condition.trimmed().isEmpty()) {
        QByteArray blank = source.blankRecord();
        // The condition is resolved against the source's fields, not this table's. Parsing comes
        // before any row is read, so a blank record numbered 0 is enough.
        test = Expression::parse(condition, RecordView(source, blank, 0));
    }
    // Fixed before the first append, so a table appended to itself copies its present rows and
    // does not chase the new ones.
    const std::uint32_t count = source.recordCount();
    int appended = 0;
    QByteArray record;
    // One hold covers the whole run, not one for each row.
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
            // Values of equal type go across as decoded; converted takes over only when the types
            // differ.
            if (source.fields()[from[i]].info.type != type) {
                v = converted(v, type);
            }
            d_->dbf->encode(row, static_cast<int>(i), v);
        }
        // Each row is written on its own, so if a later one fails, those before it stay in the
        // table.
        d_->writeNew(row);
        ++appended;
    }
    // The new entries can shift the index pages under the cursor, so its position is dropped. The
    // current row and buffer stay as they were.
    d_->cursor = NtxIndex::Cursor();
    return appended;
}

}  // namespace melta::xbase
