/*
 * Imports persons from a text file into newly created reception tables. Both readers follow one
 * path: startImport reads the whole file and then creates the tables, the lines are parsed into
 * ImportRow values, and ReceptionTables appends them to the zspi table one by one. A person that
 * cannot be added costs a message and not the rest of the run. The readers return the number of
 * rows added, or -1 when the file or the tables are refused.
 */
#include "reports/pfr/Txt2Dbf.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"
#include "reports/frame/funct.h"
#include "reports/pfr/Txt2DbfParse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta {
namespace {

// Call create first, then write for each row, and finish once to close the table and report the
// count.
class ReceptionTables {
public:
    explicit ReceptionTables(const ImportUi& ui) : ui_(ui) {}

    // Creates both tables and opens the persons table; false after the message.
    bool create() {
        const QString folder = ReceptionFolder();
        const QString real = sys::resolvePath(folder);
        QDir().mkpath(real);
        const QString yy = ReceptionYear();
        // With the year 03 the names are zdox0301.dbf and zspi0301.dbf.
        const QString dox = QStringLiteral("zdox") + yy + QStringLiteral("01.dbf");
        const QString spi = QStringLiteral("zspi") + yy + QStringLiteral("01.dbf");
        if (!make(folder + dox, QStringLiteral("main\\Fdox____.str")) ||
            !make(folder + spi, QStringLiteral("main\\Fspi____.str"))) {
            return false;
        }
        try {
            table_.open(
                sys::resolvePath(folder + QStringLiteral("ZSPI") + yy + QStringLiteral("01.DBF")),
                xbase::OpenMode::Exclusive);
        } catch (const xbase::XbaseError& e) {
            ui_.message(e.message());
            return false;
        }
        return true;
    }

    // Writes the row when it has a surname; a failure names the person and keeps the rest.
    void write(const ImportRow& row) {
        if (row.get(QStringLiteral("SURNAME")).trimmed().isEmpty()) {
            return;
        }
        try {
            table_.append();
            for (const auto& [field, value] : row.flags) {
                table_.setBool(field, value);
            }
            for (const auto& [field, value] : row.texts) {
                // A field the table lacks is skipped, so a row may carry extra texts. Character
                // values are cut to the field's length: ABCD in a field of 3 becomes ABC.
                const std::optional<int> index = table_.fieldIndex(field);
                if (!index) {
                    continue;
                }
                const xbase::FieldInfo info = table_.fieldInfo(*index);
                table_.setString(*index, info.type == 'C' ? value.left(info.length) : value);
            }
            table_.post();
            ++rows_;
        } catch (const xbase::XbaseError&) {
            // A failed row may still be pending; cancelling it keeps it from getting in the way of
            // the next append.
            if (table_.state() != xbase::Table::State::Browse) {
                table_.cancel();
            }
            ui_.message(QStringLiteral("Не удалось добавить запись ") + ImportRowName(row));
        }
    }

    int finish() {
        table_.close();
        ui_.message(QStringLiteral("Добавлено ") + QString::number(rows_) +
                    QStringLiteral(" строк"));
        return rows_;
    }

private:
    bool make(const QString& name, const QString& structure) {
        try {
            xbase::Table::createFrom(sys::resolvePath(name), sys::resolvePath(structure));
        } catch (const xbase::XbaseError& e) {
            const QString file = QFileInfo(name).fileName();
            ui_.message(QStringLiteral("Не могу создать таблицу ") + file.toLower() +
                        QStringLiteral("!"));
            return false;
        }
        return true;
    }

    // Held by reference, so the callbacks must outlive this object.
    const ImportUi& ui_;
    xbase::Table table_;
    int rows_ = 0;
};

// The lines of a file in code page 866; nothing when it cannot be read.
std::optional<QStringList> readLines(const QString& path, const ImportUi& ui) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui.message(QStringLiteral("Не могу открыть файл ") + path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no way to report a failure in its result, so the error state has to be asked
    // for.
    if (file.error() != QFileDevice::NoError) {
        ui.message(QStringLiteral("Не могу прочитать файл ") + path);
        return std::nullopt;
    }
    QStringList lines = text::fromOem(bytes).split(QLatin1Char('\n'));
    // A final line feed would leave an empty extra line: a file of two lines ending in one splits
    // into three parts, and the last is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    return lines;
}

// "АдрМЖ:" into its ten parts and the rules that fill the town of the two federal cities.

// The file's lines with both tables made; nothing (after the messages) when either fails.
std::optional<QStringList> startImport(const QString& path, const ImportUi& ui,
                                       ReceptionTables& tables) {
    std::optional<QStringList> lines = readLines(path, ui);
    // An unreadable file skips create, so no table is made for it.
    if (lines && !tables.create()) {
        tables.finish();
        return std::nullopt;
    }
    return lines;
}

}  // namespace

QString ReceptionFolder() {
    QString folder = ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathPostBox"),
                                         QStringLiteral("POST_BOX\\"));
    // A key that is present but empty also falls back to the default. The separator added below
    // lets callers append a file name directly.
    if (folder.isEmpty()) {
        folder = QStringLiteral("POST_BOX\\");
    }
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('\\');
    }
    return folder;
}

QString ReceptionYear() {
    // OtchGod counts from 1998: 5 gives 2003 and the text 03, with the leading zero kept.
    const int year =
        ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 5) + 1998;
    return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0'));
}

int ReadNdfl02File(const QString& path, const ImportUi& ui) {
    ReceptionTables tables(ui);
    const std::optional<QStringList> lines = startImport(path, ui, tables);
    if (!lines) {
        return -1;
    }
    for (const ImportRow& row : ParseNdfl02Lines(*lines, ui.progress)) {
        tables.write(row);
    }
    return tables.finish();
}

int ReadAnkFile(const QString& path, const ImportUi& ui) {
    ReceptionTables tables(ui);
    const std::optional<QStringList> lines = startImport(path, ui, tables);
    if (!lines) {
        return -1;
    }
    if (!IsAnkPack(*lines)) {
        ui.message(QStringLiteral("Этот файл не содержит анкет"));
        return -1;
    }
    const AnkLookups lookups{&KodDocByPens, &KodRegionByName};
    // The persons start at the fifth line, index 4, whose progress is reported as 5.
    for (qsizetype i = 4; i < lines->size(); ++i) {
        if (ui.progress) {
            ui.progress(static_cast<int>(i + 1));
        }
        ImportRow row = NewImportRow();
        bool filled = false;
        // An XbaseError while filling a row is treated like a refused line, so the loop goes on
        // with the next person.
        try {
            filled = FillAnkRow(row, lines->at(i), lookups);
        } catch (const xbase::XbaseError&) {
            filled = false;
        }
        if (!filled) {
            ui.message(QStringLiteral("Не удалось добавить запись ") + ImportRowName(row));
            continue;
        }
        tables.write(row);
    }
    return tables.finish();
}

}  // namespace melta
