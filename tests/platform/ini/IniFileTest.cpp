/*
 * Runs IniFile on real files in a temporary folder and checks both the values read back and, in
 * many tests, the exact bytes left on disk. Each test starts with an empty folder; writeBytes()
 * lays down a starting file where one is needed and readBytes() fetches the result past IniFile.
 * Other tests open two objects on one path, put a folder where the file should be, or kill a
 * writing child process, to fix how writes behave when the file changes or fails underneath.
 */
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace melta::ini {
namespace {

// A file that is missing or cannot be opened reads as empty, so the byte comparison in the caller
// fails.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a bare return. That ends only this
// helper, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only a name: the file does not exist until a test writes it.
    QString path() const { return dir.filePath(QStringLiteral("MELTA.INI")); }
};

TEST_F(IniFileTest, KeysAndSectionsIgnoreCaseAndTheRestSurvives) {
    writeBytes(path(),
               "; settings of the bookkeeper\r\n"
               "[Firma]\r\n"
               "Name=\"OOO Romashka\"\r\n"
               "\r\n"
               "[Main]\r\n"
               "OtchGod=6\r\n"
               "bFRView=0\r\n"
               "\r\n"
               "[ESN]\r\n"
               "iTipKartESN=2\r\n");
    IniFile ini(path());
    // Section and key are both spelt in another case than in the file, so this must change the
    // line bFRView=0 and not add a second one.
    ASSERT_TRUE(ini.writeBool(QStringLiteral("main"), QStringLiteral("bFrView"), true));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("MAIN"), QStringLiteral("Otst"), 10));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Main"), QStringLiteral("bFRView"), false));
    // The quotes are taken off for the reader but stay in the file, as the bytes below show.
    EXPECT_EQ(ini.readString(QStringLiteral("firma"), QStringLiteral("NAME"), QString()),
              QStringLiteral("OOO Romashka"));
    // The existing spelling stays, a new key goes after the last entry of its section.
    EXPECT_EQ(readBytes(path()),
              "; settings of the bookkeeper\r\n"
              "[Firma]\r\n"
              "Name=\"OOO Romashka\"\r\n"
              "\r\n"
              "[Main]\r\n"
              "OtchGod=6\r\n"
              "bFRView=1\r\n"
              "Otst=10\r\n"
              "\r\n"
              "[ESN]\r\n"
              "iTipKartESN=2\r\n");
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsCreatedOnFirstWrite) {
    IniFile ini(path());
    // Reading returns the default and must not create the file, which the check on exists()
    // confirms.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 6), 6);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("Main")));
    EXPECT_FALSE(QFile::exists(path()));
    // The value equals the default used above and is still stored: a write does not depend on what
    // a read would have given.
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 6));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("SZV"), QStringLiteral("sPath"), QStringLiteral("a")));
    EXPECT_EQ(readBytes(path()), "[Main]\r\nOtchGod=6\r\n\r\n[SZV]\r\nsPath=a\r\n");
    // The folder holds nothing else, so a write leaves no helper file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("MELTA.INI")});
}

TEST_F(IniFileTest, ValueForms) {
    writeBytes(path(),
               "[Main]\n"
               "  Blanks  =   12  \n"
               "Quoted=' x '\n"
               "Word=abc\n"
               "Empty=\n"
               "Big=99999999999\n"
               ";Hidden=1\n"
               "NoEquals\n");
    IniFile ini(path());
    const QString main = QStringLiteral("Main");
    // Blanks around the key and the value are dropped, while those inside quotes, in the next
    // check, are kept.
    EXPECT_EQ(ini.readInteger(main, QStringLiteral("blanks"), -1), 12);
    EXPECT_EQ(ini.readString(main, QStringLiteral("Quoted"), QString()), QStringLiteral(" x "));
    // Text that is no number gives the caller's default, for integers and booleans alike.
    EXPECT_EQ(ini.readInteger(main, QStringLiteral("Word"), -1), -1);
    EXPECT_TRUE(ini.readBool(main, QStringLiteral("Word"), true));
    // A key with nothing after the equals sign exists, so it gives an empty string and not the
    // default "d".
    EXPECT_EQ(ini.readString(main, QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_TRUE(ini.valueExists(main, QStringLiteral("Empty")));
    // 99999999999 does not fit a 32-bit integer; the default comes back, not a cut-off number.
    EXPECT_EQ(ini.readInteger(main, QStringLiteral("Big"), -1), -1);
    // A line starting with a semicolon is a comment, and a line without an equals sign is no key.
    EXPECT_FALSE(ini.valueExists(main, QStringLiteral("Hidden")));
    EXPECT_FALSE(ini.valueExists(main, QStringLiteral("NoEquals")));
    // A file with bare line feeds keeps them.
    ASSERT_TRUE(ini.writeString(main, QStringLiteral("Word"), QStringLiteral("def")));
    EXPECT_TRUE(
        readBytes(path()).startsWith("[Main]\n  Blanks  =   12  \nQuoted=' x '\nWord=def\n"));
}

TEST_F(IniFileTest, TextIsCodePage1251AndLineBreaksCannotAddKeys) {
    IniFile ini(path());
    const QString firma = QStringLiteral("Firma");
    ASSERT_TRUE(ini.writeString(firma, QStringLiteral("Boss"), QStringLiteral("Ёлкин")));
    // One byte a letter, five for the name, with A8 for Ё; UTF-8 would take ten.
    EXPECT_EQ(readBytes(path()), "[Firma]\r\nBoss=\xA8\xEB\xEA\xE8\xED\r\n");
    // The carriage return and the line feed each become a blank, hence the two blanks expected
    // below. Written as they are, they would start a new line, and OtchGod=1 would become a key of
    // its own.
    ASSERT_TRUE(ini.writeString(firma, QStringLiteral("Name"), QStringLiteral("x\r\nOtchGod=1")));
    EXPECT_FALSE(ini.valueExists(firma, QStringLiteral("OtchGod")));
    EXPECT_EQ(ini.readString(firma, QStringLiteral("Name"), QString()),
              QStringLiteral("x  OtchGod=1"));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
    IniFile host(path());
    IniFile library(path());
    const QString main = QStringLiteral("Main");
    // The library object reads before the host writes, so values it remembered from this read
    // would show up as a stale 1 in the next check.
    EXPECT_EQ(library.readInteger(main, QStringLiteral("iStartMes"), 1), 1);
    ASSERT_TRUE(host.writeInteger(main, QStringLiteral("iStartMes"), 4));
    EXPECT_EQ(library.readInteger(main, QStringLiteral("ISTARTMES"), 1), 4);
    ASSERT_TRUE(library.writeInteger(main, QStringLiteral("iLastMes"), 6));
    // The host writes after the library has added iLastMes. If it wrote out an older copy of the
    // file, that key would be lost, which the next line checks.
    ASSERT_TRUE(host.writeInteger(main, QStringLiteral("iStartMes"), 5));
    EXPECT_EQ(host.readInteger(main, QStringLiteral("iLastMes"), 0), 6);
    EXPECT_EQ(library.readInteger(main, QStringLiteral("iStartMes"), 0), 5);
}

// Entries written together give the file that writing them one by one gives.
TEST_F(IniFileTest, EntriesWrittenTogetherAsOneByOne) {
    const QByteArray start = "; kept\r\n[Values]\r\nП000100010=1\r\n\r\n[Other]\r\nx=1\r\n";
    // The batch covers a new key in an existing section, a section that is not there yet, a
    // section named in another case, and a second key for the section the batch itself created.
    // The key already in the file starts with a Latin P and these with a Cyrillic П, so it is a
    // different key and keeps its value.
    const std::vector<IniEntry> entries{
        {QStringLiteral("Values"), QStringLiteral("П000100020"), QStringLiteral("2")},
        {QStringLiteral("Types"), QStringLiteral("П000100020"), QStringLiteral("6")},
        {QStringLiteral("values"), QStringLiteral("п000100010"), QStringLiteral("3")},
        {QStringLiteral("Types"), QStringLiteral("П000100010"), QStringLiteral("100")},
    };
    const QString single = dir.filePath(QStringLiteral("single.ini"));
    writeBytes(single, start);
    IniFile one(single);
    for (const IniEntry& e : entries) {
        ASSERT_TRUE(one.writeString(e.section, e.key, e.value));
    }
    writeBytes(path(), start);
    IniFile all(path());
    ASSERT_TRUE(all.writeEntries(entries));
    EXPECT_EQ(readBytes(path()), readBytes(single));
    // Written with a small п and found with a capital one: case is ignored for Cyrillic keys too.
    EXPECT_EQ(all.readString(QStringLiteral("Values"), QStringLiteral("П000100010"), QString()),
              QStringLiteral("3"));

    // A folder with the file's name makes the path impossible to write, even for root, so the
    // batch must report failure.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MELTA.INI")));
    EXPECT_FALSE(all.writeEntries(entries));
}

TEST_F(IniFileTest, WhatCannotBeReadIsNeverReplaced) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("MELTA.INI")));
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 6), 6);
    EXPECT_FALSE(ini.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 6));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    // The parent folder is missing, and a write does not create it.
    IniFile nowhere(dir.filePath(QStringLiteral("missing/MELTA.INI")));
    EXPECT_FALSE(nowhere.writeInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 6));
}

// A writer killed at any moment leaves either the old or the new file, never a part of one.
TEST_F(IniFileTest, KilledWriterNeverLeavesATruncatedFile) {
    constexpr int kKeys = 200;
    {
        // Every key is present with 0 before the first kill. The child writes only positive
        // numbers, so a later read of -1 can only mean that a key was lost or damaged.
        IniFile ini(path());
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_TRUE(ini.writeInteger(QStringLiteral("Main"), QStringLiteral("k%1").arg(k), 0));
        }
    }
    // The wait grows from 2 ms in round 0 to 30.5 ms in round 19, so the kill falls at different
    // points of a write.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test runner and run
            // the remaining tests a second time.
            IniFile ini(path());
            for (int n = 1;; ++n) {
                ini.writeInteger(QStringLiteral("Main"), QStringLiteral("k%1").arg(n % kKeys), n);
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 1500));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone before the file is read, and leaves no
        // zombie process.
        int status = 0;
        ::waitpid(child, &status, 0);
        IniFile ini(path());
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_GE(ini.readInteger(QStringLiteral("Main"), QStringLiteral("k%1").arg(k), -1), 0)
                << "round " << round << " key " << k;
        }
        // A complete last line shows that the end of the file was not cut off.
        ASSERT_TRUE(readBytes(path()).endsWith("\r\n"));
    }
}

}  // namespace
}  // namespace melta::ini
