// melta_44's main window over the sample folder with the built Ml_Zor04 and the library in
// its program folder: the "Ведомости" items are enabled, and one of them runs the real
// program on the current card, whose report reaches a stand-in viewer; the window comes back
// on the same card.
#include "app/DataPreparation.h"
#include "app/TFormMain.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/report/FrpFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "support/Application.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace melta {
namespace {

// Tries a hard link first, which costs no copying, and falls back to a copy, for example when the
// temporary folder is on another file system. Neither way replaces an existing target, so the
// destination must not exist yet.
bool placeFile(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
           QFile::copy(from, to);
}

// The items are checked twice around the arrival of the program files, then one is triggered and
// the report it made is read back from the file the viewer script leaves. Settings have to be open
// before ProgIni is written, and the tables before the window is built.
TEST(StatementMenu, AStatementItemRunsMlZor04OnTheCurrentCard) {
    test::application();
    CollateInit();
    QTemporaryDir dir;
    demo::buildDemoFolder(dir.path());
    sys::setProgramFolder(dir.path());
    ASSERT_TRUE(OpenProgramSettings(dir.path()));
    QStringList messages;
    // Collects the texts and answers OK, so that no message box waits for a user. The handler
    // refers to a local list and must be replaced before this test returns.
    const ui::MessageHandler previous = ui::setMessageHandler([&messages](const ui::Message& m) {
        messages << m.text;
        return ui::Ok;
    });
    // The conditions: the current card only; the program answers its windows by itself.
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iFilSpis"), 1);
    // The variable belongs to the whole process, and a started program inherits it. It is removed
    // at the end so that it doesn't reach later tests.
    qputenv("MELTA_ML_ZOR04_UNATTENDED", QFile::encodeName(dir.path()));

    auto spis = std::make_unique<TSpisDModule>();
    auto sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
    OpenWorkTables(*spis, *sprav);
    {
        // The window gets bare pointers to both modules. The inner block destroys it before their
        // tables are closed and before the modules go.
        TFormMain window(DataModules{spis.get(), sprav.get()});
        window.show();
        window.FormActivate();
        const QStringList items = {"ItemRPVed", "ItemRachVed", "ItemPlVed",
                                   "ItemKvit",  "ItemSrZarpl", "ItemKassOrd"};
        // The folder holds neither the program nor the library yet, so the six items must be
        // disabled.
        for (const QString& name : items) {
            EXPECT_FALSE(window.item(name)->isEnabled()) << name.toStdString();
        }
        ASSERT_TRUE(placeFile(QStringLiteral(ZOR_PATH), dir.filePath("Ml_Zor04")));
        ASSERT_TRUE(placeFile(QStringLiteral(DLL_PATH), dir.filePath("libMl04_Dll.so")));
        QFile viewer(dir.filePath("Viewrep"));
        ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
        // The script copies the file named by its first argument to seen.frp in its working
        // directory. The load below looks in the temporary folder, so the viewer must be started
        // there.
        viewer.write("#!/bin/sh\ncp \"$1\" seen.frp\n");
        viewer.close();
        // A newly written file has no execute permission, and the script couldn't be started
        // without it.
        viewer.setPermissions(viewer.permissions() | QFile::ExeOwner);
        // The items don't follow the folder by themselves here; a second activation makes the
        // window look at the files again.
        window.FormActivate();
        for (const QString& name : items) {
            EXPECT_TRUE(window.item(name)->isEnabled()) << name.toStdString();
        }

        xbase::Table& cards = spis->ApTableSpis.table();
        // Record 7 is the current card of the window's own table. Its surname is read before the
        // run, to compare with the printed row afterwards.
        cards.goTo(7);
        const QString surname = cards.asString(u"SURNAME").trimmed();
        window.item(QStringLiteral("ItemRPVed"))->trigger();

        report::PreparedReport seen;
        QString error;
        // The file is read straight after trigger() returns, so the item has to wait until both
        // the program and the viewer are done.
        ASSERT_TRUE(report::FrpFile::load(dir.filePath("seen.frp"), &seen, &error))
            << error.toStdString() << messages.join('\n').toStdString();
        QStringList rows;
        bool title = false;
        for (const report::PreparedPage& page : seen.pages) {
            for (const report::ReportObject& o : page.objects) {
                title = title || o.text == QStringLiteral("РАСЧЕТНО-ПЛАТЕЖНАЯ ВЕДОМОСТЬ");
                if (o.name == QStringLiteral("FamIO")) {
                    rows << o.text;
                }
            }
        }
        EXPECT_TRUE(title);
        ASSERT_EQ(rows.size(), 1);  // the card the window stood on
        EXPECT_TRUE(rows[0].startsWith(surname + QLatin1Char(' '))) << rows[0].toStdString();
        EXPECT_TRUE(cards.isOpen());
        EXPECT_EQ(cards.recNo(), 7u);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    // The environment, message handler, common variables and program folder outlive the test, so
    // each is put back here.
    qunsetenv("MELTA_ML_ZOR04_UNATTENDED");
    CloseAllApTable(*spis);
    CloseAllApTable(*sprav);
    ui::setMessageHandler(previous);
    ResetCommVar();
    sys::setProgramFolder({});
}

}  // namespace
}  // namespace melta
