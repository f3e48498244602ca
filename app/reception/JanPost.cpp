/*
 * Turns January's data into a temporary set of files for February to December and hands their
 * folder to the caller's window. JanPostBild keeps a fixed order: two base files are built from
 * templates and the program's tables, the person file gets its January tax figures, both are
 * copied for each month, and the base files are deleted. The set lives only as long as the window
 * runs; removeSets clears it afterwards, or when a step throws XbaseError.
 */
#include "app/reception/JanPost.h"

#include "app/reception/PostFin.h"
#include "core/CommVar.h"
#include "core/Ml_Tool.h"
#include "core/SpisDModule.h"
#include "core/allvar.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta {
namespace {

using xbase::Table;

const QStringList kJanuaryFields = {"DOX_MES_IS", "DOX_MES_YD", "NAD_MES_IS",
                                    "NAD_MES_YD", "PRI_MES_IS", "PRI_MES_YD"};

QString inJan(const QString& file) {
    return sys::resolvePath(JanFolder() + file);
}

// A set table made from its template and filled from a year table, the component of that
// table closed meanwhile and opened again after.
void buildSet(const QString& file, TableComponent& from, const QString& condition) {
    const QString path = inJan(file);
    Table::createFrom(path, sys::resolvePath(QStringLiteral("MAIN\\") + TemplateOf(file)));
    // The state is remembered so that a table that was closed before stays closed. Closing comes
    // first because appendFrom below reads the same file by its path.
    const bool wasOpen = from.active();
    from.close();
    {
        Table set;
        set.open(path, xbase::OpenMode::Exclusive);
        set.appendFrom(from.realPath(), condition);
    }
    if (wasOpen)
        from.open();
}

// Each person's January tax figures from MES.DBF; a person without a January row keeps
// what the card carried.
void januaryFigures(TableComponent& mesComponent) {
    if (!mesComponent.active())
        mesComponent.open();
    Table& mes = mesComponent.table();
    mes.setOrder(1);
    Table set;
    set.open(inJan(QStringLiteral("FSPI____.DBF")), xbase::OpenMode::Exclusive);
    for (set.first(); !set.eof(); set.skip()) {
        // The key is the person's key followed by the month in two characters, hence the blank
        // before the 1; it relies on the order chosen above.
        if (!mes.seek(ReceivedPersonKey(set, mes) + QStringLiteral(" 1")))
            continue;
        set.edit();
        // A figure is copied only when both tables have the field.
        for (const QString& field : kJanuaryFields)
            if (set.fieldIndex(field) && mes.fieldIndex(field))
                set.setValue(field, mes.value(field));
        set.post();
    }
}

void copyMonths() {
    // Starts at 2 because January is the source; eleven months by two kinds make 22 files. A
    // failed copy throws, which makes JanPostBild clear the folder.
    for (int month = 2; month <= 12; ++month) {
        for (const char* kind : {"SPI", "DOX"}) {
            const QString name =
                PostFileName(QStringLiteral("F"), QString::fromLatin1(kind), month);
            QFile::remove(inJan(name));
            if (!sys::copyFileOver(inJan(QStringLiteral("F%1____.DBF").arg(QLatin1String(kind))),
                                   inJan(name)))
                throw xbase::XbaseError(QStringLiteral("Ошибка копирования файла ") + inJan(name));
        }
    }
}

void removeSets() {
    const QString folder = sys::resolvePath(JanFolder());
    QDir dir(folder);
    for (const QString& f :
         dir.entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files))
        dir.remove(f);
    // The folder goes only when nothing but tables was in it.
    if (dir.isEmpty())
        QDir().rmdir(folder);
}

}  // namespace

QString JanFolder() {
    return QStringLiteral("JAN\\");
}

bool JanPostBild(TSpisDModule& m, const std::function<void(const QString&)>& openWindow) {
    if (ui::confirm(QStringLiteral("Подготовить данные января к повторению в остальные месяца?")) !=
        ui::Yes)
        return false;
    if (!QDir().mkpath(sys::resolvePath(JanFolder())))
        return false;
    try {
        // Leftovers of an earlier run are removed before the base files are created anew.
        QFile::remove(inJan(QStringLiteral("FSPI____.DBF")));
        QFile::remove(inJan(QStringLiteral("FDOX____.DBF")));
        buildSet(QStringLiteral("FSPI____.DBF"), m.ApTableSpis, {});
        buildSet(QStringLiteral("FDOX____.DBF"), m.ApTDoxod, QStringLiteral("MES=1"));
        januaryFigures(m.ApTMes);
        copyMonths();
        // The base files have served their purpose once copied; the window should find only the
        // monthly ones.
        QFile::remove(inJan(QStringLiteral("FSPI____.DBF")));
        QFile::remove(inJan(QStringLiteral("FDOX____.DBF")));
    } catch (const xbase::XbaseError&) {
        removeSets();
        throw;
    }
    // Must match the prefix copyMonths gave the file names, and be set before the window opens.
    sPrefPost = QStringLiteral("F");
    openWindow(JanFolder());
    // The files vanish as soon as openWindow returns, so it must have finished with them by then.
    removeSets();
    return true;
}

}  // namespace melta
