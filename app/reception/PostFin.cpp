#include "app/reception/PostFin.h"

#include "app/TableStage.h"
#include "core/CommVar.h"
#include "core/LibZETables.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "core/WorkingTables.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace melta {
namespace {

using xbase::Table;

const QString kSource = QStringLiteral("SOURCE\\");
const QString kSpiWork = QStringLiteral("FSPI____.DBF");
const QString kDoxWork = QStringLiteral("FDOX____.DBF");

// The month as the two-character tail of an index key, filled with a space and not a zero: 3 gives
// " 3", 12 gives "12". File names use a zero instead, see PostFileName.
QString monthText(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char(' '));
}

// A file that is not there counts as removed; false means it exists and could not be deleted.
bool removeIfPresent(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// QFile::rename does not overwrite, so takePair clears the target name first. When renaming fails,
// the file is copied and the original deleted; false may then leave both in place.
bool moveFile(const QString& from, const QString& to) {
    if (QFile::rename(from, to))
        return true;
    return sys::copyFileOver(from, to) && QFile::remove(from);
}

// Brings two spellings of a folder to one form for comparison: absolute, links resolved when the
// folder exists, no trailing slash, upper case. A folder that does not exist has an empty
// canonical path and keeps its absolute one.
QString comparable(const QString& folder) {
    QString path = QFileInfo(sys::resolvePath(folder.trimmed())).absoluteFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        path = canonical;
    while (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    return path.toUpper();
}

// The fields a persons file and an incomes file must carry.
const QStringList kSpiFields = {"SURNAME",  "NAME", "PATRON", "TAB_N",  "DOP_ADRS",
                                "DISTRICT", "TOWN", "PUNKT",  "STREET", "GRAJD"};
const QStringList kDoxFields = {"SURNAME", "NAME", "PATRON", "TAB_N", "YES_DOX"};

// fieldIndex gives an optional, so the test is for presence, and a field at index 0 counts as
// present. Throws XbaseError when the file cannot be opened as a table.
bool carriesFields(const QString& path, const QStringList& fields) {
    Table t;
    t.open(path, xbase::OpenMode::ReadOnly);
    for (const QString& field : fields)
        if (!t.fieldIndex(field))
            return false;
    return true;
}

// The component pointed at a working table in the year folder, put back as it was after.
class WorkTable {
public:
    // The old folder and file name are read in the initializers, before the body points the
    // component elsewhere; the destructor needs them.
    WorkTable(TableComponent& c, const QString& file)
        : c_(c), folder_(c.folder()), file_(c.fileName()) {
        c_.close();
        c_.setFolder(sPathWorkGod);
        c_.setFileName(file);
    }
    ~WorkTable() {
        c_.close();
        c_.setFolder(folder_);
        c_.setFileName(file_);
    }
    // A copy would restore the component a second time, so copying is forbidden.
    WorkTable(const WorkTable&) = delete;
    WorkTable& operator=(const WorkTable&) = delete;

    // Creates the table from its template, opens it and appends the received file, which is
    // deleted after.
    void fill(const QString& received) {
        const QString path = c_.realPath();
        // The order matters: the table must exist before it is opened, and the received file is
        // deleted only once its rows have been appended.
        Table::createFrom(path,
                          sys::resolvePath(QStringLiteral("MAIN\\") + TemplateOf(c_.fileName())));
        c_.open();
        c_.table().appendFrom(received);
        c_.table().first();
        if (!QFile::remove(received))
            throw xbase::XbaseError(QStringLiteral("Не удалось удалить ") + received);
    }
    Table& table() { return c_.table(); }

private:
    TableComponent& c_;
    QString folder_;
    QString file_;
};

// Keeps references to the module, the request and the progress callback, so all three must outlive
// it. Call persons() before incomes().
class Reception {
public:
    Reception(TSpisDModule& m, const PostRequest& r, const PostProgress& progress)
        : m_(m), r_(r), progress_(progress) {}

    void persons(Table& spi);
    void incomes(Table& dox);

private:
    void deleteEarlierIncomes(const QString& key);
    static void completeRow(Table& spi);
    void matchCard(Table& spi, const QString& key);
    void monthRow(Table& spi, const QString& key);
    void esnRow(Table& spi);
    void report(int value) {
        if (progress_)
            progress_(value);
    }

    TSpisDModule& m_;
    const PostRequest& r_;
    const PostProgress& progress_;
};

// Deletes what this source delivered earlier for one person and month; rows of other sources stay.
// The key must be padded to the widths of DOXOD, because the month text is appended straight to it
// to form the scope.
void Reception::deleteEarlierIncomes(const QString& key) {
    Table& dox = m_.ApTDoxod.table();
    dox.setOrder(1);
    const QString scope = key + monthText(r_.month);
    dox.setScope(scope, scope);
    dox.first();
    while (!dox.eof()) {
        // There is no skip after a deletion: the loop relies on deleteRecord leaving the cursor on
        // the following row, and a skip here would pass over one.
        if (dox.asString(u"ISTOCH") == r_.prefix)
            dox.deleteRecord();
        else
            dox.skip();
    }
    dox.clearScope();
}

// Fills blank fields of the received row itself, so the card, MES and MES_ESN rows copied from it
// later get the completed values.
void Reception::completeRow(Table& spi) {
    const auto text = [&](const char* f) { return spi.asString(QString::fromLatin1(f)); };
    spi.edit();
    // The address is joined before DISTRICT and PUNKT are filled from TOWN, otherwise the town
    // would be repeated in it. With only TOWN "A" and STREET "B" given, it becomes ",A,,B"
    // (padding aside), and then DISTRICT and PUNKT become "A".
    if (text("DOP_ADRS").trimmed().isEmpty())
        spi.setString(u"DOP_ADRS", text("DISTRICT") + QLatin1Char(',') + text("TOWN") +
                                       QLatin1Char(',') + text("PUNKT") + QLatin1Char(',') +
                                       text("STREET"));
    if (text("DISTRICT").trimmed().isEmpty())
        spi.setString(u"DISTRICT", text("TOWN"));
    if (text("PUNKT").trimmed().isEmpty())
        spi.setString(u"PUNKT", text("TOWN"));
    if (text("GRAJD").trimmed().isEmpty())
        spi.setString(u"GRAJD", QStringLiteral("643"));
    spi.post();
}

// Finds or creates the person's card and leaves the cards table on it, which monthRow and esnRow
// depend on. An existing card is changed only when editSpis is set.
void Reception::matchCard(Table& spi, const QString& key) {
    Table& cards = m_.ApTableSpis.table();
    cards.setOrder(1);
    if (!cards.seek(key)) {
        AppendCardFrom(spi, cards);
        // Sought again so that the cursor surely stands on the new card after the append.
        cards.seek(key);
    } else if (r_.editSpis) {
        CopySpisNoAdres(spi, cards);
        PostIfEdit(cards);
    }
}

// One MES row per person and month: an existing row is overwritten, a missing one is appended with
// its key fields.
void Reception::monthRow(Table& spi, const QString& key) {
    Table& mes = m_.ApTMes.table();
    mes.setOrder(1);
    if (!mes.seek(key + monthText(r_.month))) {
        mes.append();
        for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N"})
            mes.setString(QString::fromLatin1(f), spi.asString(QString::fromLatin1(f)));
        mes.setInteger(u"MES", r_.month);
    }
    CopyRecFields(spi, mes);
    // Set again after the copy, since the set may carry a MES of its own that differs from the
    // month being received.
    mes.setInteger(u"MES", r_.month);
    if (mes.fieldIndex(u"UNIC"))
        mes.setString(u"UNIC", m_.ApTableSpis.table().asString(u"UNIC"));
    mes.post();
}

// Like monthRow, but the row is found by the card's UNIC and the month instead of by name and
// number, so matchCard must have run for this person.
void Reception::esnRow(Table& spi) {
    Table& cards = m_.ApTableSpis.table();
    Table& esn = m_.ApTMesESN.table();
    esn.setOrder(1);
    const QString unic = KeyUnic(cards.asString(u"UNIC"));
    if (!esn.seek(unic + monthText(r_.month))) {
        esn.append();
        esn.setInteger(u"MES", r_.month);
    }
    CopyRecFields(spi, esn);
    // The row stays the card's and the month's whatever the set carries.
    esn.setString(u"UNIC", unic);
    esn.setInteger(u"MES", r_.month);
    esn.post();
}

void Reception::persons(Table& spi) {
    // At least 1, so the division below cannot be by zero; a double, so it is not an integer
    // division.
    const double count = std::max<std::uint32_t>(spi.recordCount(), 1);
    for (spi.first(); !spi.eof(); spi.skip()) {
        // Persons take the first 90 points of the scale. With 4 rows, row 1 reports 22.5 rounded
        // to 23 and row 4 reports 90; incomes() reports 100.
        report(int(std::lround(spi.recNo() / count * 90)));
        // The key is built anew for each target table, because its parts are padded to that
        // table's own field widths.
        const QString key = ReceivedPersonKey(spi, m_.ApTDoxod.table());
        deleteEarlierIncomes(key);
        completeRow(spi);
        matchCard(spi, ReceivedPersonKey(spi, m_.ApTableSpis.table()));
        monthRow(spi, ReceivedPersonKey(spi, m_.ApTMes.table()));
        esnRow(spi);
    }
}

// Runs after all persons are done: were the two mixed, a person listed twice in the set would have
// the new incomes deleted by deleteEarlierIncomes at the second row.
void Reception::incomes(Table& dox) {
    report(100);
    Table& cards = m_.ApTableSpis.table();
    Table& doxod = m_.ApTDoxod.table();
    for (dox.first(); !dox.eof(); dox.skip()) {
        // Uses the cards order that matchCard set. An income whose person has no card is still
        // stored, with an empty UNIC.
        const bool found = cards.seek(ReceivedPersonKey(dox, cards));
        doxod.append();
        CopyRecFields(dox, doxod);
        doxod.setBool(u"YES_DOX", dox.asBool(u"YES_DOX"));
        // The source and month come from the request and are written after the copy, so values in
        // the set cannot replace them. deleteEarlierIncomes finds the rows by these two at the
        // next reception.
        doxod.setString(u"ISTOCH", r_.prefix);
        doxod.setInteger(u"MES", r_.month);
        // The row belongs to the card its key found, whatever UNIC the set carries.
        doxod.setString(u"UNIC", found ? cards.asString(u"UNIC") : QString());
        doxod.post();
    }
    doxod.setOrder(1);
}

// Steps 4 and 5: the pair kept in SOURCE\ and moved into the year folder.
bool takePair(const PostRequest& r, const QString& f1, const QString& f2) {
    const QString year = sys::resolvePath(sPathWorkGod);
    for (const QString& f : {f1, f2})
        if (!removeIfPresent(sys::resolvePath(kSource + f)) ||
            !removeIfPresent(QDir(year).filePath(f)))
            return false;
    for (const QString& f : {f1, f2})
        if (!sys::copyFileOver(sys::resolvePath(r.folder + f), sys::resolvePath(kSource + f)))
            return false;
    for (const QString& f : {f1, f2})
        if (!moveFile(sys::resolvePath(r.folder + f), QDir(year).filePath(f)))
            return false;
    return true;
}

}  // namespace

// A field the target lacks gets width 0. Every field named here must exist in row, which
// carriesFields checks for received files.
QString ReceivedPersonKey(const Table& row, const Table& target) {
    const auto part = [&](const char* name) {
        const QString field = QString::fromLatin1(name);
        const std::optional<int> at = target.fieldIndex(field);
        return FieldText{row.asString(field), at ? target.fieldInfo(*at).length : 0};
    };
    return KeyFIOTab(part("SURNAME"), part("NAME"), part("PATRON"), part("TAB_N"));
}

void AppendCardFrom(const Table& source, Table& cards) {
    cards.append();
    // Saved before the copy, because a source with a blank UNIC would wipe the number that
    // append() gave.
    const QString unic = cards.asString(u"UNIC");
    CopyRecFields(source, cards);
    if (cards.asString(u"UNIC").trimmed().isEmpty())
        cards.setString(u"UNIC", unic);
    cards.post();
}

// For year "2024", prefix "F", kind "SPI" and month 3 the name is "FSPI2403.DBF".
QString PostFileName(const QString& prefix, const QString& kind, int month) {
    return prefix + kind + sOtchGod.mid(2, 2) +
           QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral(".DBF");
}

bool PostMonthReady(const QString& folder, const QString& prefix, int month) {
    return QFileInfo(sys::resolvePath(folder + PostFileName(prefix, QStringLiteral("SPI"), month)))
               .isFile() &&
           QFileInfo(sys::resolvePath(folder + PostFileName(prefix, QStringLiteral("DOX"), month)))
               .isFile();
}

QString TemplateOf(const QString& file) {
    return QFileInfo(file).completeBaseName() + QStringLiteral(".STR");
}

QString PostRefusal() {
    return QStringLiteral("Отказ в приеме данные за месяц.");
}

PostOutcome PostFin(TSpisDModule& m, WorkingTables& tables, const PostRequest& r,
                    const PostProgress& progress) {
    PostOutcome out;
    // Must come before takePair, whose first pass deletes these names from SOURCE\: receiving from
    // that folder would erase the very files to be received.
    if (comparable(r.folder) == comparable(kSource)) {
        out.messages << QStringLiteral("Каталог \"") + sPathProg + kSource +
                            QStringLiteral(" запрещен для получения данных\"") +
                            QStringLiteral(". Расположите данные для приема в другом каталоге.");
        return out;
    }
    const QString f1 = PostFileName(r.prefix, QStringLiteral("SPI"), r.month);
    const QString f2 = PostFileName(r.prefix, QStringLiteral("DOX"), r.month);
    const QString year = sys::resolvePath(sPathWorkGod);
    // Read while the tables are still open; every path after closeAll() below has to reopen them
    // and return to this card.
    const std::uint32_t card = tables.currentCard();
    tables.closeAll();
    if (!QDir().mkpath(sys::resolvePath(kSource)) || !takePair(r, f1, f2)) {
        out.messages << PostRefusal();
        tables.reopen();
        tables.goToCard(card);
        return out;
    }
    try {
        // Declared inside the try so that both components are closed and restored before the
        // handler and the file removal below run.
        WorkTable spi(m.ApTPostSpi, kSpiWork);
        WorkTable dox(m.ApTPostDox, kDoxWork);
        try {
            const QString p1 = QDir(year).filePath(f1);
            const QString p2 = QDir(year).filePath(f2);
            if (!carriesFields(p1, kSpiFields) || !carriesFields(p2, kDoxFields))
                throw xbase::XbaseError(QString());
            // The empty text is never shown: the handler below replaces any failure of loading,
            // this one included, with a single message.
            spi.fill(p1);
            dox.fill(p2);
        } catch (const xbase::XbaseError&) {
            throw xbase::XbaseError(QStringLiteral("Ошибочный набор данных"));
        }
        if (spi.table().isEmpty())
            throw xbase::XbaseError(QStringLiteral("Пустой набор данных"));
        TableStage stage({&m.ApTableSpis, &m.ApTMes, &m.ApTMesESN, &m.ApTDoxod},
                         sPathWorkGod + QStringLiteral("POSTSTAGE\\"));
        if (!stage.begin())
            throw xbase::XbaseError(stage.message());
        // Opened only after begin() has succeeded; closeAll() had closed the working tables.
        for (TableComponent* c : {&m.ApTableSpis, &m.ApTMes, &m.ApTMesESN, &m.ApTDoxod})
            c->open();
        Reception reception(m, r, progress);
        reception.persons(spi.table());
        reception.incomes(dox.table());
        // Reached only when every row went through. An exception from a table or from the progress
        // callback skips it, and received stays false.
        if (!stage.commit())
            throw xbase::XbaseError(stage.message());
        out.received = true;
    } catch (const xbase::XbaseError& e) {
        if (!e.message().isEmpty())
            out.messages << e.message();
        out.messages << PostRefusal();
    }
    // Runs after success and failure alike. The received files are usually gone by now, as fill()
    // deletes them, so the result of the removal is ignored.
    for (const QString& f : {kSpiWork, kDoxWork, f1, f2})
        QFile::remove(QDir(year).filePath(f));
    tables.reopen();
    tables.goToCard(card);
    return out;
}

}  // namespace melta
