/*
 * Checks the successor of a card key, the text protocol and the deletion of files by mask.
 * MakeTxtFile opens the protocol, runs a routine whose ProtLine and WriteLn calls write into it,
 * closes it and returns the routine's result. The open protocol, the indent iOtstup and the
 * program folder are shared by the whole process, so a test that sets one of them puts it back
 * before it ends.
 */
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace melta;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folders are made first, since QFile creates a file but not its path. A failed ASSERT
// leaves only this function, not the test that called it.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(NextUnic, Successors) {
    struct Case {
        QString key;
        QString next;
    };
    // The key is brought to eight characters and its last one raised by one: "1" is filled with
    // blanks, and the final blank (32) becomes "!" (33). A "~" cannot be raised, so it is dropped,
    // the 7 before it becomes 8 and a blank fills the end.
    const Case cases[] = {
        {QStringLiteral("12345678"), QStringLiteral("12345679")},
        {QStringLiteral("1"), QStringLiteral("1      !")},
        {QString(), QStringLiteral("       !")},
        {QStringLiteral("1234567~"), QStringLiteral("1234568 ")},   // the ~ (126) is dropped
        {QStringLiteral("123456789"), QStringLiteral("12345679")},  // cut to 8 first
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextUnic(c.key), c.next) << c.key.toStdString();
}

// No character of this key can be raised, so there is no successor to compare with; only the range
// of the random number can be checked.
TEST(NextUnic, AllDeleteCharactersGiveARandomNumber) {
    const QString next = NextUnic(QString(8, QChar(127)));
    bool ok = false;
    const qlonglong n = next.toLongLong(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 99999998);
}

TEST(Protocol, LinesIn866WithFaultMarksAndResult) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastOtch.txt"));
    const bool result = MakeTxtFile(
        [] {
            // Each ProtLine receives the result so far and returns it. The line beginning with
            // ">>>" turns it false, and the plain line at the end does not turn it back.
            bool ok = ProtLine(QString(), true);
            ok = ProtLine(QStringLiteral(">>>Ошибка в ИНН"), ok);
            // The indent puts two blanks before the "x" and is set back to 0 before the next line.
            iOtstup = 2;
            WriteLnOtst(QStringLiteral("x"));
            iOtstup = 0;
            return ProtLine(QString(), ok);
        },
        path);
    EXPECT_FALSE(result);  // a fault line keeps the chain false
    EXPECT_FALSE(ProtocolFile() != nullptr);
    EXPECT_EQ(readAll(path),
              QByteArray("\r\n>>>\x8e\xe8\xa8\xa1\xaa\xa0 \xa2 \x88\x8d\x8d\r\n  x\r\n\r\n"));
}

TEST(Protocol, FileIsClosedWhenTheRoutineFailsAndEmptiedWhenReused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastOtch.txt"));
    EXPECT_THROW(MakeTxtFile(
                     [] {
                         WriteLnOem(QStringLiteral("старый"));
                         throw std::runtime_error("stop");
                         // Never reached, but it gives the lambda the return type bool; without it
                         // the type would be void and the routine would not fit MakeTxtFile.
                         return true;
                     },
                     path),
                 std::runtime_error);
    EXPECT_FALSE(ProtocolFile() != nullptr);
    // The second routine writes nothing, so the file is empty only if opening it discards the line
    // of the first run.
    EXPECT_TRUE(MakeTxtFile([] { return true; }, path));
    EXPECT_TRUE(readAll(path).isEmpty());
}

// A protocol that cannot be made or written to its end is an error naming the file, never a
// "no faults found".
TEST(Protocol, FailedCreateOrWriteIsReportedWithTheFile) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/x.txt"));
    try {
        MakeTxtFile([] { return false; }, missing);
        ADD_FAILURE() << "no error";
    } catch (const TextFileError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удается создать файл ") + missing))
            << e.what();
    }
    // /dev/full takes the lines into the buffer and refuses them on the way to the disk.
    const QString full = QStringLiteral("/dev/full");
    // The write error must come through whichever result the routine returns, so neither true nor
    // false may hide it.
    for (bool routineResult : {false, true}) {
        try {
            MakeTxtFile(
                [routineResult] {
                    WriteLnOem(QStringLiteral("строка"));
                    return routineResult;
                },
                full);
            ADD_FAILURE() << "no error";
        } catch (const TextFileError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ошибка записи файла /dev/full")))
                << e.what();
        }
        EXPECT_EQ(ProtocolFile(), nullptr);
    }
    // A line the open protocol refuses stops the writing routine at once.
    QFile readOnly(dir.filePath(QStringLiteral("ro.txt")));
    // Opened for writing first only to create the file; opened again for reading, it refuses the
    // line.
    ASSERT_TRUE(readOnly.open(QIODevice::WriteOnly));
    readOnly.close();
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    SetProtocolFile(&readOnly);
    EXPECT_THROW(ProtLine(QStringLiteral(">>>Ошибка"), true), TextFileError);
    // The protocol points to a local QFile, so it has to be cleared before that object goes out of
    // scope.
    SetProtocolFile(nullptr);
    EXPECT_TRUE(ProtLine(QString(), true)) << "no protocol open: nothing to write";
}

TEST(DelFilesMask, DeletesBelowTheFolderByMask) {
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    touch(dir.filePath(QStringLiteral("work/YEAR2004/SPIS_FIO.NTX")));
    touch(dir.filePath(QStringLiteral("work/YEAR2004/sub/a.ntx")));
    touch(dir.filePath(QStringLiteral("work/YEAR2004/SPIS.DBF")));
    touch(dir.filePath(QStringLiteral("kladr/k_punkt.ntx")));
    QString error;
    // The lower-case mask also takes SPIS_FIO.NTX, and the search goes down into sub. SPIS.DBF
    // stays because of the mask, the kladr file because of the folder.
    EXPECT_TRUE(
        DelFilesMask(dir.filePath(QStringLiteral("work")), QStringLiteral("*.ntx"), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("work/YEAR2004/SPIS_FIO.NTX"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("work/YEAR2004/sub/a.ntx"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("work/YEAR2004/SPIS.DBF"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kladr/k_punkt.ntx"))));
    sys::setProgramFolder({});
}

TEST(DelFilesMask, RefusesDangerousFolders) {
    QTemporaryDir program;
    QTemporaryDir outside;
    sys::setProgramFolder(program.path());
    touch(outside.filePath(QStringLiteral("keep.ntx")));
    QDir(program.path()).mkpath(QStringLiteral("work"));
    // The text begins with the program folder but leads out of it: /tmp/A/work/../../B is /tmp/B.
    // Comparing the beginnings of the paths is not enough; the path has to be resolved first.
    const QString escaping = program.filePath(QStringLiteral("work/../..")) + QLatin1Char('/') +
                             QDir(outside.path()).dirName();
    for (const QString& folder :
         {QString(), QStringLiteral("  "), QStringLiteral("/"), outside.path(), escaping}) {
        QString error;
        EXPECT_FALSE(DelFilesMask(folder, QStringLiteral("*.*"), &error)) << folder.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(outside.filePath(QStringLiteral("keep.ntx"))));
    sys::setProgramFolder({});
}
