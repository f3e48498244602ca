#pragma once
// The main window over a sample folder opened for work: the messages are kept and answered
// with `reply`, and a pressed item has its modal dialogs answered by the fixture's answer().

#include "app/DataPreparation.h"
#include "app/TFormMain.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include "support/Application.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace melta::test {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        CollateInit();
        demo::buildDemoFolder(dir.path(), demoOptions);
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        dDateSost = QDateTime(QDate(2005, 2, 10), QTime(9, 0));
        prepare();
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return reply;
        });
        spis = std::make_unique<TSpisDModule>();
        sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
        OpenWorkTables(*spis, *sprav);
        window = std::make_unique<TFormMain>(DataModules{spis.get(), sprav.get()});
        window->show();
    }
    void TearDown() override {
        window.reset();
        CloseAllApTable(*spis);
        CloseAllApTable(*sprav);
        sprav.reset();
        spis.reset();
        ui::setMessageHandler(previous);
        release();
        ResetCommVar();
        sys::setProgramFolder({});
    }
    // What a fixture sets up before the tables open, and puts back once they are closed.
    virtual void prepare() {}
    virtual void release() {}
    // Answers the modal dialog up, if any.
    virtual void answer() = 0;

    xbase::Table& cards() { return spis->ApTableSpis.table(); }
    // Presses the item and answers each dialog as it comes.
    void trigger(const char* item) {
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start();
        QAction* action = window->item(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        timer.stop();
    }

    demo::DemoOptions demoOptions;  // set in a constructor to change the sample
    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
    ui::Button reply = ui::Ok;  // to every message box
    std::unique_ptr<TSpisDModule> spis;
    std::unique_ptr<TDModSprav> sprav;
    std::unique_ptr<TFormMain> window;
};

}  // namespace melta::test
