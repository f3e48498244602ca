/*
 * Finds a cell's rows in a value table by a normalised key and stores the new text there.
 * WriteBackValue opens the table, walks it once comparing ValueKey of both names, then updates the
 * matches or appends a row. Engine errors become a false result with a message.
 */
#include "viewer/ValueTable.h"

#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"
#include "viewer/ViewStr.h"

#include <QList>

namespace melta::viewer {

namespace {

constexpr int kKeyWidth = 20;

// Strips blanks only; tabs and other white space stay part of the name.
QString trimmedRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    return text.left(end);
}

}  // namespace

QString ValueKey(const QString& name) {
    // Trimming comes before padding, so "a1" and "A1  " both give 18 blanks followed by "A1".
    return PadL(trimmedRight(name.toUpper()), kKeyWidth);
}

ValueTable::ValueTable(QString folder, QString table)
    : folder_(std::move(folder)), table_(std::move(table)) {}

QString ValueTable::path() const {
    if (!isBound()) {
        return QString();
    }
    // The two parts are joined as they stand, so folder_ has to bring its own closing separator.
    return sys::resolvePath(sys::programFolder(), folder_ + table_);
}

bool WriteBackValue(const ValueTable& table, const QString& name, const QString& value,
                    QString* detail) {
    if (!table.isBound() || name.isEmpty()) {
        if (detail) {
            *detail = table.isBound() ? QStringLiteral("Объект без имени.")
                                      : QStringLiteral("Таблица значений не задана.");
        }
        return false;
    }
    try {
        xbase::Table t;
        t.open(table.path(), xbase::OpenMode::Shared);
        const QString key = ValueKey(name);
        // Matches are collected over the whole table first, since only a full walk shows whether a
        // row must be appended.
        QList<std::uint32_t> rows;
        for (t.first(); !t.eof(); t.skip()) {
            if (ValueKey(t.asString(u"NAME")) == key) {
                rows.append(t.recNo());
            }
        }
        if (rows.isEmpty()) {
            t.append();
            // The name is stored as given, not as its key; the key is built anew at each
            // comparison.
            t.setString(u"NAME", name);
            t.setString(u"VALUE", value);
            t.post();
        }
        for (std::uint32_t row : rows) {
            t.goTo(row);
            t.edit();
            t.setString(u"VALUE", value);
            t.post();
        }
        t.close();
        return true;
    } catch (const xbase::XbaseError& e) {
        if (detail) {
            *detail = e.message();
        }
        return false;
    }
}

}  // namespace melta::viewer
