/*
 * Checks how companion programs and the report viewer are started from the program folder. A
 * report program gets a key and the current card number while the main window is hidden and the
 * tables are closed; afterwards the tables are reopened on the same card. Reports go to the viewer
 * or, failing that, to the built-in preview. The children are shell scripts whose logs reveal
 * their folder and arguments, and the tables, messages and preview are replaced through global
 * setters that TearDown must undo.
 */
#include "core/CommVar.h"
#include "core/WorkingTables.h"
#include "core/forms/M_LibRun.h"
#include "platform/report/PreparedReport.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

#include "support/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// A stand-in for the data modules: one real person table, closed and reopened on demand.
class StandInTables : public WorkingTables {
public:
    // Opens the table at once, so the event list starts with "open" before a test has done
    // anything.
    explicit StandInTables(QString path) : path_(std::move(path)) { reopen(); }
    void closeAll() override {
        spis.close();
        events << QStringLiteral("close");
    }
    void reopen() override {
        spis.open(path_);
        // Reopening lands on the first record, so the earlier card comes back only if the caller
        // saves its number and calls goToCard.
        spis.first();
        events << QStringLiteral("open");
    }
    // Record numbers start at 1, which leaves 0 free to mean that there is no current card.
    std::uint32_t currentCard() const override { return spis.eof() ? 0 : spis.recNo(); }
    void goToCard(std::uint32_t recNo) override { spis.goTo(recNo); }

    xbase::Table spis;
    QStringList events;

private:
    QString path_;
};

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        sys::setProgramFolder(dir.path());
        sPathProg = dir.path() + QLatin1Char('/');
        ProgIni = std::make_unique<ini::IniFile>(dir.filePath(QStringLiteral("MELTA.INI")));
        const QString spisPath = dir.filePath(QStringLiteral("SPIS.DBF"));
        xbase::Table::create(spisPath, {{QStringLiteral("SURNAME"), 'C', 20, 0}});
        {
            xbase::Table t;
            t.open(spisPath);
            for (int i = 1; i <= 20; ++i) {
                t.append();
                t.setString(u"SURNAME", QStringLiteral("ЛИЦО %1").arg(i));
                t.post();
            }
        }
        tables = std::make_unique<StandInTables>(spisPath);
        // Only the address is passed on and the fixture keeps ownership, so TearDown resets it to
        // null.
        SetWorkingTables(tables.get());
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m;
            return ui::Ok;
        });
        mainWindow = std::make_unique<QWidget>();
        mainWindow->show();
    }
    void TearDown() override {
        ui::setMessageHandler(previous);
        SetWorkingTables(nullptr);
        SetPreviewShower(nullptr);
        ProgIni.reset();
        sPathProg.clear();
        sys::setProgramFolder({});
    }

    // A program of the folder: a shell script that logs its folder and arguments.
    void program(const QString& name, bool executable = true) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The log name is relative, so the file turns up in the temporary folder only if the child
        // was started there. Its first line is the folder, its second the arguments. The sleep
        // keeps the child alive long enough for a timer to sample the state meanwhile.
        f.write("#!/bin/sh\npwd > \"" + name.toUtf8() + ".log\"\necho \"$@\" >> \"" +
                name.toUtf8() + ".log\"\nsleep 0.3\n");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        // Without the execute right the file exists but cannot be started, a different case from a
        // missing program.
        if (executable)
            p |= QFile::ExeOwner;
        f.setPermissions(p);
    }
    QStringList log(const QString& name) const {
        QFile f(dir.filePath(name + QStringLiteral(".log")));
        // If the child never ran the list is empty, and value(1) on it yields an empty string
        // instead of failing.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    std::unique_ptr<StandInTables> tables;
    std::unique_ptr<QWidget> mainWindow;
    QList<ui::Message> messages;
    ui::MessageHandler previous;
};

// Adds one page per call, so the page count tells how often the preview was used.
void recordPreview(report::PreparedReport& r) {
    r.pages.append(report::PreparedPage());
}

}  // namespace

TEST_F(Launch, ReportProgramRunsWithKeyAndCardWhileTablesAreClosed) {
    EXPECT_EQ(ReportProgramName(), QStringLiteral("Blank_04"));
    EXPECT_EQ(StatementProgramName(), QStringLiteral("Ml_Zor04"));
    program(QStringLiteral("Blank_04"));
    tables->spis.goTo(17);
    // The window system is answered while the child runs: this timer sees the state.
    QList<bool> tableOpen, windowShown;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        tableOpen << tables->spis.isOpen();
        windowShown << mainWindow->isVisible();
    });
    // The script sleeps 300 ms, so a 50 ms period gives several samples, provided that events are
    // still processed during the wait.
    probe.start(50);
    EXPECT_TRUE(RunOtchMain(mainWindow.get(), QStringLiteral("AVESN")));
    probe.stop();
    // The canonical path is expected because pwd may print a temporary folder with its symbolic
    // links resolved.
    EXPECT_EQ(log(QStringLiteral("Blank_04")),
              (QStringList{QDir(dir.path()).canonicalPath(), QStringLiteral("AVESN 17")}));
    // With no samples the two checks below would pass without proving anything.
    ASSERT_FALSE(tableOpen.isEmpty());
    EXPECT_FALSE(tableOpen.contains(true));
    EXPECT_FALSE(windowShown.contains(true));
    EXPECT_EQ(tables->events, (QStringList{"open", "close", "open"}));
    EXPECT_EQ(tables->spis.recNo(), 17u);  // back on the same card
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Launch, PayStatementProgramByItsOwnName) {
    program(QStringLiteral("Ml_Zor04"));
    tables->spis.goTo(3);
    EXPECT_TRUE(RunOtchForm(mainWindow.get(), QStringLiteral("VEDOM"), StatementProgramName()));
    EXPECT_EQ(log(QStringLiteral("Ml_Zor04")).value(1), QStringLiteral("VEDOM 3"));
}

TEST_F(Launch, MissingProgramIsReportedAndNothingTouched) {
    EXPECT_FALSE(RunOtchMain(mainWindow.get(), QStringLiteral("AVESN")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Отсутствует модуль ") + dir.path() + QStringLiteral("/Blank_04."));
    EXPECT_EQ(messages[0].buttons, ui::Ok | ui::Help);
    EXPECT_EQ(messages[0].helpContext, 64);
    // The only event is the fixture's own opening, so the program is looked for before the tables
    // are closed.
    EXPECT_EQ(tables->events, QStringList{"open"});
    EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(Launch, ProgramThatCannotStartIsReportedAndTablesReopened) {
    program(QStringLiteral("Blank_04"), false);
    tables->spis.goTo(5);
    EXPECT_FALSE(RunOtchMain(mainWindow.get(), QStringLiteral("AVESN")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Ошибка вызова DOS сеанса"));
    // Here the file is found, so the tables are already closed when the start fails. They must be
    // reopened on card 5 and the window shown again.
    EXPECT_EQ(tables->events, (QStringList{"open", "close", "open"}));
    EXPECT_EQ(tables->spis.recNo(), 5u);
    EXPECT_TRUE(mainWindow->isVisible());
}

// One report passes through all the steps, so its page count accumulates: it grows when the
// preview is used and stands still when the viewer takes over.
TEST_F(Launch, ReportsGoToTheViewerOnlyWhenPresentAndSwitchedOn) {
    SetPreviewShower(&recordPreview);
    report::PreparedReport r;
    ShowOtchFR(r);  // no viewer: the program's own preview
    EXPECT_EQ(r.pageCount(), 1);

    program(QStringLiteral("Viewrep"));
    ShowOtchFR(r);
    EXPECT_EQ(r.pageCount(), 1);
    // The viewer receives a bare file name, which works because it runs in the folder where the
    // report was saved.
    EXPECT_EQ(log(QStringLiteral("Viewrep")).value(1), QStringLiteral("ved.frp"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ved.frp"))));
    EXPECT_EQ(tables->events, QStringList{"open"});  // the tables stay open for the viewer

    ShowOtchFRReestr(r);  // off by default
    EXPECT_EQ(r.pageCount(), 2);
    // The register has a switch of its own, off unless set, while bFrView counts as on until it is
    // turned off below.
    ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bFRViewReestr"), true);
    ShowOtchFRReestr(r);
    EXPECT_EQ(r.pageCount(), 2);

    ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bFrView"), false);
    ShowOtchFR(r);
    EXPECT_EQ(r.pageCount(), 3);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Launch, ViewerThatCannotStartFallsBackToThePreview) {
    SetPreviewShower(&recordPreview);
    program(QStringLiteral("Viewrep"), false);
    report::PreparedReport r;
    ShowOtchFR(r);
    // The failed start is reported and the report still reaches the user, through exactly one
    // preview call.
    EXPECT_EQ(r.pageCount(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Ошибка вызова DOS сеанса"));
}
