/*
 * Writes the yearly income statements of the selected persons to a text file and copies it to the
 * folder the user confirms. FileGNIBild asks for the conditions, then has the person blocks
 * written to tmp.txt. The header carries the number of persons, known only after that pass, so a
 * second file is made from the header and the finished blocks. The register and the copy follow
 * only when both files were written whole. The person table is filtered throughout and is released
 * at the end.
 */
#include "app/ndfl/FileGNI.h"

#include "app/ndfl/FormReport.h"
#include "app/ndfl/GniTables.h"
#include "app/ndfl/ReestrGNI.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/StampClock.h"
#include "core/allvar.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormPathFile.h"
#include "core/forms/TFormYslov.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

int iniInt(const char* key, int def) {
    return ProgIni ? ProgIni->readInteger(kMain, QString::fromLatin1(key), def) : def;
}

// Stores the sums on the current person row; the row must already be in place. N_SPRAV is written
// only where the table has that field.
void storeTotals(xbase::Table& spis, const TRecOneMesNDFL& r, int number) {
    spis.edit();
    spis.setMoney(u"SUMDOX", r.Doxod + r.Divid + r.Vigod + r.Imush);
    spis.setMoney(u"NALOGYD", Money::fromInt(TotalWithheld(r)));
    spis.setMoney(u"NALOGYD_F", Money::fromInt(TotalComputed(r)));
    if (spis.fieldIndex(u"N_SPRAV"))
        spis.setInteger(u"N_SPRAV", number);
    spis.post();
}

// Counts the rows the current filter lets through and leaves the table at its end, so the caller
// must go back to the first row.
int countRows(xbase::Table& t) {
    int count = 0;
    for (t.first(); !t.eof(); t.skip())
        ++count;
    return count;
}

// Opens a file of the program folder for writing, trying twice.
bool openForWriting(QFile& file) {
    // An existing file is made writable before removal, since a read-only one could otherwise
    // block it.
    if (QFileInfo::exists(file.fileName())) {
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(file.fileName());
    }
    return file.open(QIODevice::WriteOnly) || file.open(QIODevice::WriteOnly);
}

bool finish(QFile& file) {
    // close() ignores errors from flushing, so the flush is done first and its result kept.
    const bool flushed = file.flush();
    file.close();
    return flushed && file.error() == QFileDevice::NoError;
}

void refuse(const QString& path) {
    ui::warning(QStringLiteral("Отказ в записи файла ") + LowerLatin(path));
}

// tmp.txt: the blocks; false (with the message shown) when it could not be written whole.
bool writeBlocks(TSpisDModule& module, const GniFirma& firma, const GniConditions& c,
                 const QString& path, int& count, QString& header) {
    QFile file(path);
    if (!openForWriting(file)) {
        refuse(path);
        return false;
    }
    SpisNdflSource source(module);
    const bool written = ListGNIBild(module, source, firma, c, CurFilSpis, file, count);
    // finish() stands first in the test so that the file is closed even when writing the blocks
    // failed.
    if (!finish(file) || !written) {
        refuse(path);
        return false;
    }
    header = ShapkaGNI(firma, count, StampNow(), iVersProg);
    return true;
}

// tmp_z.txt: the header line, then tmp.txt as it stands.
bool writeWithHeader(const QString& blocks, const QString& header, const QString& path) {
    QFile in(blocks);
    QFile out(path);
    // The blocks are opened first; if that fails, the old target file is left untouched.
    if (!in.open(QIODevice::ReadOnly) || !openForWriting(out)) {
        refuse(path);
        return false;
    }
    const QByteArray body = in.readAll();
    const bool ok = in.error() == QFileDevice::NoError && WriteLnOem(out, header) &&
                    out.write(body) == body.size();
    if (!finish(out) || !ok) {
        refuse(path);
        return false;
    }
    return true;
}

void copyToTarget(const QString& source, const QString& fileName) {
    const bool confirmed = PathFileGNI(fileName);
    // The folder is read after PathFileGNI returns, so a change made to the setting by then takes
    // effect.
    const QString folder = WithOneBackslash(
        ProgIni->readString(kMain, QStringLiteral("sPathGNI"), QStringLiteral("A:\\")));
    const QString target = folder + fileName;
    bool copied = false;
    if (confirmed) {
        QDir().mkpath(sys::resolvePath(folder));
        copied = sys::copyFileOver(source, target) && sys::pathExists(target);
    }
    // An unconfirmed dialog ends here just like a failed copy, with the refusal message.
    if (!copied) {
        refuse(target);
        return;
    }
    TFormAskFile form(sys::resolvePath(target), true);
    form.exec();
}

}  // namespace

QString LowerLatin(const QString& path) {
    QString lower = path;
    for (QChar& c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return lower;
}

GniConditions ReadGniConditions() {
    GniConditions c;
    c.startMonth = iniInt("iStartMes", 1);
    c.lastMonth = iniInt("iLastMes", 12);
    c.fileNumber = iniInt("iNomerFileGNI", 1);
    c.firstNumber = iniInt("iNomerSprStart", 1);
    // The setting holds the date as a day number, which is converted here.
    c.docDate = DayNumberToDate(iniInt("iDateSost", 1));
    return c;
}

bool ListGNIBild(TSpisDModule& module, NdflSource& source, const GniFirma& firma,
                 const GniConditions& c, const QString& filter, QIODevice& out, int& count) {
    xbase::Table& spis = module.ApTableSpis.table();
    spis.setFilter(filter);
    count = countRows(spis);
    int number = c.firstNumber;
    int written = 0;
    // Rows are edited during the walk, so the loop also stops after the number of rows counted
    // beforehand. With a first number of 5 and three rows, the statements are numbered 5, 6 and 7.
    for (spis.first(); !spis.eof() && written < count; spis.skip(), ++written, ++number) {
        const GniFigures figures = CollectGniFigures(source, c.startMonth, c.lastMonth);
        storeTotals(spis, figures.rec, number);
        const QString block =
            OneMenGNI(firma, ReadGniCard(spis), figures, sOtchGod, number, c.docDate);
        // Stopping here leaves the totals already posted for earlier rows in the table.
        if (!WriteLnOem(out, block))
            return false;
    }
    if (!WriteLnOem(out, QStringLiteral("===")))
        return false;
    spis.setFilter(filter);
    spis.first();
    return true;
}

void FileGNIBild(TSpisDModule& module) {
    bYslovOk = YslovBild(true, true, true);
    if (!bYslovOk)
        return;
    const GniConditions c = ReadGniConditions();
    xbase::Table& spis = module.ApTableSpis.table();
    RunFormTask([&] {
        xbase::Table& firmaTable = module.ApTFirma.table();
        firmaTable.first();
        const GniFirma firma = ReadGniFirma(firmaTable);
        const QString blocks = sPathProg + QStringLiteral("tmp.txt");
        const QString whole = sPathProg + QStringLiteral("tmp_z.txt");
        int count = 0;
        QString header;
        const bool ready = writeBlocks(module, firma, c, blocks, count, header) &&
                           writeWithHeader(blocks, header, whole);
        if (ready) {
            spis.first();
            // The filter is still set at this point, so the register sees the same persons as the
            // file.
            ReestrGNI(module, count);
            copyToTarget(whole, FileNameGNI(firma.inn, c.fileNumber));
        }
    });
    // Runs after success and failure alike, so the whole list of persons is visible again.
    spis.setFilter(QString());
    spis.first();
}

}  // namespace melta
