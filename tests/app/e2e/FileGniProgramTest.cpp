// The built melta_44 writes the income-statement file of the marked cards of the sample
// folder through F6's item, every dialog confirmed as the settings fill it.
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/xbase/Table.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// /proc/self/exe leads to the running test binary, so the program is looked for in the same build
// folder whatever the working directory is.
QString program() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/melta_44");
}

// A file that cannot be opened reads as empty. Callers must rule that out, or two missing files
// would compare as equal.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two lines that carry the moment of the run (the file's stamp and the date of the
// documents) in a fixed form, so the rest compares byte for byte.
QByteArray withoutMoment(QByteArray text) {
    // Splitting at \n leaves the \r at the end of each line, so both replacements put it back.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        // Cuts the last 15 bytes, the 14 digits of a yyyyMMddhhmmss stamp and the \r, and keeps
        // whatever stands before them.
        if (line.startsWith("\x88\xa4\x94\xa0\xa9\xab:"))  // "ИдФайл:" in 866
            line = line.left(line.size() - 15) + "yyyyMMddhhmmss\r";
        // The label takes 8 bytes, one for each character in code page 866, and all that follows
        // it is replaced.
        if (line.startsWith("\x84\xa0\xe2\xa0\x84\xae\xaa:"))  // "ДатаДок:"
            line = line.left(8) + "dd.mm.yyyy\r";
    }
    return lines.join('\n');
}

}  // namespace

// Prepares the folder, runs the program as a separate process and compares the file it leaves in A
// with the golden one.
TEST(FileGniProgram, TheMarkedCardsGoToTheGoldenFile) {
    QTemporaryDir dir;
    melta::demo::buildDemoFolder(dir.path());
    {
        // The block closes the table and the settings before the program opens the same files.
        melta::xbase::Table spis;
        spis.open(dir.filePath(QStringLiteral("work/YEAR2004/SPIS.DBF")));
        // Marks the records 1 and 4, the cards that the golden file is made of.
        for (std::uint32_t r : {1u, 4u}) {
            spis.goTo(r);
            spis.edit();
            spis.setInteger(u"INSERT", 1);
            spis.post();
        }
        spis.close();
        melta::ini::IniFile ini(dir.filePath(QStringLiteral("MELTA.INI")));
        ASSERT_TRUE(ini.writeInteger("Main", "iFilSpis", 0));
        ASSERT_TRUE(ini.writeInteger("Main", "iNomerSprStart", 5));
    }
    const QString target = dir.filePath(QStringLiteral("melta_44"));
    // A hard link cannot cross file systems, and the temporary folder may lie on another one; then
    // the program is copied.
    ASSERT_TRUE(::link(QFile::encodeName(program()).constData(),
                       QFile::encodeName(target).constData()) == 0 ||
                QFile::copy(program(), target));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Names the item that the program presses by itself; the offscreen platform lets it run
    // without a display.
    env.insert(QStringLiteral("MELTA_44_SELFTEST"), QStringLiteral("AllToFile"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());
    p.start(target, {});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("item: AllToFile"))) << out.toStdString();
    // A message box would be printed with this prefix, so the run must get through without one.
    EXPECT_FALSE(out.contains(QStringLiteral("message: "))) << out.toStdString();

    const QStringList written = QDir(dir.filePath(QStringLiteral("A"))).entryList(QDir::Files);
    ASSERT_EQ(written, QStringList{QStringLiteral("S0000101.txt")}) << out.toStdString();
    const QByteArray file = read(dir.filePath(QStringLiteral("A/S0000101.txt")));
    const QByteArray golden =
        read(QStringLiteral(MELTA_SOURCE_DIR "/tests/app/ndfl/golden/S_marked.txt"));
    // Without this a lost golden file and an unreadable result would both be empty and pass the
    // comparison.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(withoutMoment(file), withoutMoment(golden));
    // withoutMoment() blanks the document date on both sides, so today's date is looked for
    // separately in the raw file.
    EXPECT_TRUE(
        file.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1()));
}
