/*
 * Checks how the CheckPSN checking program is installed from a distribution zip, by calling
 * SetCheckPSN and through the main window's menu item. The fixture puts a program file holding
 * "old" in place and points the installer command in ProgIni at a small shell script. The zip goes
 * to SetCheckPSN, which runs that command, and the script's NP.EXE ends up as CheckPSN.EXE. As
 * each zip member holds its own name, the content of CheckPSN.EXE shows whether the new program
 * arrived or the old one stayed.
 */
#include "WorkFolder.h"

#include "app/CheckPsnSetup.h"
#include "app/OpenFileChoice.h"
#include "app/TFormMain.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/ZipArchive.h"

#include <QAction>

using namespace melta;

namespace {

class CheckPsnSetup : public melta::test::WorkFolder {
protected:
    void SetUp() override {
        WorkFolder::SetUp();
        QDir(dir.path()).mkpath("CHECKPSN");
        write(dir.path() + "/CHECKPSN/CheckPSN.EXE", "old");
        // The stand-in installer leaves what it is given as NP.EXE in its current folder.
        write(dir.path() + "/np1.sh", "#!/bin/sh\ncp \"$1\" NP.EXE\n");
        // The script path is quoted inside the command, so a folder name with a blank in it stays
        // one argument. The file to install reaches the script as its first argument.
        ProgIni->writeString("Main", kRunNP1Key, "/bin/sh \"" + dir.path() + "/np1.sh\"");
    }
    void TearDown() override {
        // The choosers set by the tests refer to local variables of the test, so they must not
        // outlive it.
        SetOpenFileChooser({});
        WorkFolder::TearDown();
    }
    // ASSERT_TRUE needs a function returning void. On failure it leaves this helper but not the
    // calling test.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A distribution zip in IN\ holding the members named (each holding its name).
    QString zip(const QStringList& members, const QString& name = "cpsn400.zip") {
        QDir(in()).mkpath("members");
        // Files from an earlier call stay in the members folder. The list handed to writeZip names
        // what goes into the archive.
        for (const QString& m : members)
            write(in() + "members/" + m, m.toUtf8());
        const QString path = in() + name;
        EXPECT_TRUE(sys::writeZip(path, in() + "members", members).ok());
        return path;
    }
    QByteArray program() const { return bytes(dir.path() + "/CHECKPSN/CheckPSN.EXE"); }
};

// The order of the cases matters: the failing ones run first and must leave "old" in place, the
// successful one replaces it. The checks after the loop look at what that last case left.
TEST_F(CheckPsnSetup, TheInstallerLeavesTheNewProgramOrTheOldOneStays) {
    struct Case {
        const char* name;
        QStringList members;
        QString command;  // empty: the stand-in
        bool ok;
    } cases[] = {
        {"zip without the installer", {"README.TXT"}, {}, false},
        {"installer that fails", {"NP1.EX_"}, "/bin/sh -c \"exit 3\"", false},
        {"no command for the installer", {"NP1.EX_"}, " ", false},
        {"the installer", {"NP1.EX_", "README.TXT"}, {}, true},
    };
    for (const Case& c : cases) {
        messages.clear();
        // A single blank is not empty, so it is written as the command; that is how the case
        // without an installer command is made.
        if (!c.command.isEmpty())
            ProgIni->writeString("Main", kRunNP1Key, c.command);
        EXPECT_EQ(SetCheckPSN(zip(c.members)), c.ok) << c.name;
        EXPECT_EQ(program(), c.ok ? QByteArray("NP1.EX_") : QByteArray("old")) << c.name;
        // Looks at the closing message alone, so other messages may come before it.
        EXPECT_EQ(messages.last(), c.ok ? "Успешно завершен прием проверочной программы CheckPSN"
                                        : "Неудачно завершен прием проверочной программы CheckPSN")
            << c.name;
        // Puts the script back, otherwise the command of one case would still be set for the next
        // case that names none.
        ProgIni->writeString("Main", kRunNP1Key, "/bin/sh \"" + dir.path() + "/np1.sh\"");
    }
    EXPECT_EQ(ProgIni->readString("Main", "sPathCheckPSN", {}),
              sPathProg + "CHECKPSN\\CheckPSN.EXE");
    // The checking program's classifier copies come from the program's own.
    EXPECT_EQ(bytes(dir.path() + "/CHECKPSN/ETKLADR/kladr.dbf"),
              bytes(sys::resolvePath("KLADR\\K_TOWN.DBF")));
    // The distribution zip is kept next to the program.
    EXPECT_TRUE(QFile::exists(dir.path() + "/CHECKPSN/cpsn400.zip"));
}

// Answers No, then Yes, then Yes with a wrong file. After No the question is the only message and
// the file chooser has not been called.
TEST_F(CheckPsnSetup, TheItemAsksChoosesAndInstalls) {
    const QString path = zip({"NP1.EX_"});
    QStringList captions;
    SetOpenFileChooser([&](const QString& caption, const QString&, const QString&) {
        captions << caption;
        return path;
    });
    TFormMain window(DataModules{spis.get(), sprav.get()});
    answer = ui::No;
    window.item("ItemSetCheckPSN")->trigger();
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(messages, QStringList{"Начать прием проверочной программы CheckPSN?"});
    answer = ui::Yes;
    window.item("ItemSetCheckPSN")->trigger();
    // One caption after two triggers: the chooser opened for the Yes alone.
    EXPECT_EQ(captions, QStringList{"Выбор файла инсталляции программы CheckPSN"});
    EXPECT_EQ(program(), QByteArray("NP1.EX_"));
    // Another extension ends the installation without a word.
    messages.clear();
    // The file is a proper zip with the installer inside, so the extension is the one thing that
    // can make it unacceptable.
    const QString other = zip({"NP1.EX_"}, "cpsn400.arj");
    SetOpenFileChooser([&](const QString&, const QString&, const QString&) { return other; });
    // The previous step installed the new program, so the old content is restored to make a wrong
    // installation visible.
    write(dir.path() + "/CHECKPSN/CheckPSN.EXE", "old");
    window.item("ItemSetCheckPSN")->trigger();
    // The one message is the opening question.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(program(), QByteArray("old"));
}

}  // namespace
