/*
 * Works on the current row of an open table: builds a name key, checks and repairs the stored
 * field text, and turns reference tables into the lookups that the format checks take. The check
 * and the repair read the record's raw bytes through a second DbfFile on the same path, because
 * they judge the text as stored and not the decoded value. The lookups move the current row of
 * their table.
 */
#include "core/M_LibRows.h"

#include "core/ClipStr.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QDate>

namespace melta {
namespace {

bool isNumberText(const QByteArray& raw) {
    // A blank field counts as a number not filled in, while filler such as "***" fails the
    // conversion.
    const QByteArray t = raw.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

bool isDateText(const QByteArray& raw) {
    if (raw.trimmed().isEmpty())
        return true;
    // The text is parsed untrimmed, so all eight places must be filled; "20240230" fails as no
    // real day.
    return QDate::fromString(QString::fromLatin1(raw), QStringLiteral("yyyyMMdd")).isValid();
}

// The stored record of the table's current row; false at eof or when it cannot be read.
bool storedRecord(const xbase::Table& table, xbase::DbfFile*& file, QByteArray& record) {
    if (!table.isOpen() || table.eof())
        return false;
    // The caller owns this object; both callers put it in a unique_ptr as soon as they get true.
    file = new xbase::DbfFile(table.path(), false);
    file->readRecord(table.recNo(), record);
    return true;
}

}  // namespace

QString KeyFIO(const xbase::Table& table) {
    QString key;
    for (const char* name : {"SURNAME", "NAME", "PATRON"}) {
        const QString field = QString::fromLatin1(name);
        // The table must have all three fields, as the index is dereferenced unchecked. Padding to
        // the field width keeps the parts apart: without it "АБ" with "В" and "А" with "БВ" would
        // give the same key.
        const int width = table.fieldInfo(*table.fieldIndex(field)).length;
        key += PadR(table.value(field).text, width);
    }
    return key;
}

bool IsTableValid(const xbase::Table& table) {
    xbase::DbfFile* file = nullptr;
    QByteArray record;
    // Only the current row is judged; a closed table or one at eof counts as not valid.
    if (!storedRecord(table, file, record))
        return false;
    std::unique_ptr<xbase::DbfFile> owner(file);
    for (int i = 0; i < static_cast<int>(file->fields().size()); ++i) {
        const xbase::FieldInfo& f = file->fields()[i].info;
        const QByteArray raw = file->rawField(record, i);
        if ((f.type == 'N' || f.type == 'F') && !isNumberText(raw))
            return false;
        if (f.type == 'D' && !isDateText(raw))
            return false;
        // A blank MES converts to 0 and passes; only a negative month is refused.
        if (f.type == 'N' && f.decimals == 0 && f.name == QStringLiteral("MES") &&
            raw.trimmed().toDouble() < 0)
            return false;
    }
    return true;
}

int FixLogFields(xbase::Table& table) {
    xbase::DbfFile* file = nullptr;
    QByteArray record;
    if (!storedRecord(table, file, record))
        return 0;
    std::unique_ptr<xbase::DbfFile> owner(file);
    int written = 0;
    for (int i = 0; i < static_cast<int>(file->fields().size()); ++i) {
        const xbase::FieldInfo& f = file->fields()[i].info;
        if (f.type != 'L')
            continue;
        const QByteArray raw = file->rawField(record, i);
        // Any other stored byte, a blank or "Y" for instance, is replaced by the flag the table
        // reads from it. The index i serves both the file and the table, so their fields must be
        // in the same order.
        if (raw == "T" || raw == "F")
            continue;
        try {
            const bool value = table.value(i).logical;
            // Edit mode is entered at the first field that needs it, and again after a post in the
            // handler below. The row is left in edit mode for the caller to post.
            if (table.state() == xbase::Table::State::Browse)
                table.edit();
            table.setValue(i, xbase::Value::ofLogical(value));
            ++written;
        } catch (const xbase::XbaseError&) {
            // The field could not take it: post what was written and go on.
            if (table.state() != xbase::Table::State::Browse)
                table.post();
        }
    }
    return written;
}

// A prefix seek in the controlling order; without an index (its file missing) the rows are
// read in turn with the same rule.
bool seekOrScan(xbase::Table& book, const QString& field, const QString& key) {
    // A table with a controlling order must have it on the searched field, since seek gets only
    // the key.
    if (book.order() > 0)
        return book.seek(key);
    // An empty key would match the first row here, so callers have to rule it out. A match leaves
    // the table on the found row, a miss at eof.
    for (book.first(); !book.eof(); book.skip(1))
        if (book.value(field).text.startsWith(key))
            return true;
    return false;
}

DocMaskLookup DocMasksOf(xbase::Table& docs) {
    // The table is captured by reference and must outlive the returned lookup; the same holds for
    // StreetTypesOf.
    return [&docs](const QString& kind) -> std::optional<QString> {
        const QString code = kind.trimmed();
        // The kind's own row: a prefix of another code is not that code.
        if (code.isEmpty() || !seekOrScan(docs, QStringLiteral("KOD"), code) ||
            docs.asString(u"KOD") != code)
            return std::nullopt;
        return docs.asString(u"MASK");
    };
}

StreetTypeLookup StreetTypesOf(xbase::Table& types) {
    return [&types](const QString& shortName) {
        return seekOrScan(types, QStringLiteral("SHORTNAME"), shortName);
    };
}

}  // namespace melta
