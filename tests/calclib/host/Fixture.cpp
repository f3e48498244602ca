/*
 * Edits a sample folder on disk, its DBF tables and its MELTA.INI, before a test opens it. Callers
 * describe a row in a callback on RowFill; the adapter here turns that into typed writes on the
 * open table, while AppendRow and EditRows own opening, posting and closing it. Both then delete
 * the indexes of year and work folders, because rows changed here would not match the old ones.
 * The income and experience helpers are built on these two and take the person's identity from the
 * demo list.
 */
#include "Fixture.h"

#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFileInfo>

namespace melta::test {
namespace {

// Borrows the open table and writes into its current record, so it is valid only while the table
// is. It does not post: the caller decides whether the changes are kept.
class TableFill : public RowFill {
public:
    explicit TableFill(xbase::Table& t) : t_(t) {}
    void text(const char* f, const QString& v) override { t_.setString(QString::fromLatin1(f), v); }
    void date(const char* f, const QDate& v) override { t_.setDate(QString::fromLatin1(f), v); }
    void number(const char* f, double v) override { t_.setDouble(QString::fromLatin1(f), v); }
    void flag(const char* f, bool v) override { t_.setBool(QString::fromLatin1(f), v); }
    QString textOf(const char* f) const override { return t_.asString(QString::fromLatin1(f)); }

private:
    xbase::Table& t_;
};

// Only the year folders and work\ hold indexes that every open builds when missing.
void removeIndexes(const QString& tablePath) {
    QDir dir = QFileInfo(tablePath).absoluteDir();
    // The folder that directly holds the table decides: for work\YEAR2004\DOXOD.DBF it is
    // YEAR2004, so indexes go; a table in a folder of another name keeps them.
    const QString name = dir.dirName().toUpper();
    if (!name.startsWith(QLatin1String("YEAR")) && name != QLatin1String("WORK")) {
        return;
    }
    for (const QString& name : dir.entryList({QStringLiteral("*.ntx"), QStringLiteral("*.NTX")})) {
        dir.remove(name);
    }
}

}  // namespace

void SetIniKey(const QString& folder, const QString& key, const QString& value) {
    ini::IniFile ini(sys::resolvePath(folder, QStringLiteral("MELTA.INI")));
    if (!value.isEmpty()) {
        ini.writeString(QStringLiteral("Main"), key, value);
        return;
    }
    // Rewritten without the key's line.
    QFile file(ini.path());
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    QByteArray kept;
    for (const QByteArray& line : lines) {
        // Case and outer blanks are ignored. The '=' in the prefix protects longer keys: removing
        // OtchGod leaves a line that starts with OtchGod2= alone.
        if (!line.trimmed().toLower().startsWith(key.toLower().toLatin1() + '=') &&
            !line.isEmpty()) {
            // A piece keeps its '\r', so CRLF line ends survive the rewrite. Empty pieces, such as
            // the one after the last newline, are dropped, or the file would gain a blank line.
            kept += line + '\n';
        }
    }
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(kept);
}

void AppendRow(const QString& folder, const QString& table,
               const std::function<void(RowFill&)>& fill) {
    const QString path = sys::resolvePath(folder, table);
    {
        // The inner block ends the table's life before its index files are deleted.
        xbase::Table t;
        t.open(path, xbase::OpenMode::Exclusive);
        t.append();
        TableFill f(t);
        fill(f);
        t.post();
    }
    removeIndexes(path);
}

void EditRows(const QString& folder, const QString& table,
              const std::function<bool(RowFill&)>& matchAndEdit) {
    const QString path = sys::resolvePath(folder, table);
    {
        xbase::Table t;
        t.open(path, xbase::OpenMode::Exclusive);
        for (t.first(); !t.eof(); t.skip()) {
            // The callback both tests and changes the row, so the edit has to be open before the
            // answer is known; false throws the edit away.
            t.edit();
            TableFill f(t);
            if (matchAndEdit(f)) {
                t.post();
            } else {
                t.cancel();
            }
        }
    }
    removeIndexes(path);
}

// The first match wins. An unknown surname gives a default card and no failure, so a misspelt name
// shows up only as empty fields.
demo::DemoPerson DemoPersonNamed(const QString& surname) {
    for (const demo::DemoPerson& p : demo::demoPersons()) {
        if (p.surname == surname) {
            return p;
        }
    }
    return {};
}

void AppendIncome(const QString& folder, const QString& surname, const QString& kod, int roubles,
                  int month, const QString& reduction) {
    const demo::DemoPerson p = DemoPersonNamed(surname);
    AppendRow(folder, kYearFolder + QStringLiteral("DOXOD.DBF"), [&](RowFill& row) {
        // Last day of the month: for month 2 it goes from 1 February to 1 March and back to 29
        // February 2004; month 12 passes through January 2005 to 31 December.
        row.date("DATA", QDate(2004, month, 1).addMonths(1).addDays(-1));
        row.text("SURNAME", p.surname);
        row.text("NAME", p.name);
        row.text("PATRON", p.patron);
        row.text("TAB_N", p.tabN);
        row.text("SHOP", p.shop);
        row.flag("YES_DOX", true);
        row.text("KOD", kod);
        row.number("SUMMA", roubles);
        row.number("MES", month);
        row.number("GOD", 2004);
        row.text("KOD_ESN_SK", reduction);
        row.text("UNIC", p.unic);
    });
}

void DropExperience(const QString& folder, const QString& surname) {
    const QString unic = DemoPersonNamed(surname).unic;
    EditRows(folder, kYearFolder + QStringLiteral("STAJ.DBF"), [&](RowFill& row) {
        // Both sides are trimmed because DBF text fields are padded with blanks.
        if (row.textOf("UNIC").trimmed() != unic.trimmed()) {
            return false;
        }
        row.text("UNIC", QStringLiteral("NOBODY"));
        return true;
    });
}

// Record numbers start at 1, hence the index plus one; 0 means that no card has this surname.
int DemoRecNo(const QString& surname) {
    const QList<demo::DemoPerson> persons = demo::demoPersons();
    for (int i = 0; i < persons.size(); ++i) {
        if (persons[i].surname == surname) {
            return i + 1;
        }
    }
    return 0;
}

}  // namespace melta::test
