#pragma once
// The sample folder opened for work with the main window over it, for the data checks: the
// messages are answered as told and kept, the protocol is read back as lines.

#include "app/DataPreparation.h"
#include "app/TFormMain.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/M_LibTables.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormPeriod.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

#include "support/Application.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace melta::test {

class ChecksFixture : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return reply;
        });
        // The program's own data module, which the ESN check reaches through the global.
        SpisDModule = std::make_unique<TSpisDModule>();
        spis = SpisDModule.get();
        sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
        OpenWorkTables(*spis, *sprav);
    }
    void TearDown() override {
        window.reset();
        CloseAllApTable(*spis);
        CloseAllApTable(*sprav);
        sprav.reset();
        SpisDModule.reset();
        spis = nullptr;
        ui::setMessageHandler(previous);
        ResetCommVar();
        sys::setProgramFolder({});
    }
    void openWindow() {
        window = std::make_unique<TFormMain>(DataModules{spis, sprav.get()});
        window->setCheckDay([] { return kToday; });
        window->show();
    }
    xbase::Table& cards() { return spis->ApTableSpis.table(); }
    QString path(const char* name) const {
        return sys::resolvePath(dir.path(), QString::fromLatin1(name));
    }
    // The lines of a text file in code page 866.
    QStringList linesOf(const char* name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return OemToAnsiStr(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The lines a check writes into LastOtch.txt, and whether it said it found remarks.
    QStringList protocolOf(const std::function<bool()>& check, bool* faults = nullptr) {
        const bool result = MakeTxtFile(check, path("LastOtch.txt"));
        if (faults)
            *faults = result;
        return linesOf("LastOtch.txt");
    }
    // Sets fields of the current card and posts.
    void set(std::initializer_list<std::pair<const char*, QString>> fields) {
        cards().edit();
        for (const auto& [field, value] : fields)
            cards().setString(QString::fromLatin1(field), value);
        cards().post();
    }
    void goTo(const QString& surname) {
        for (cards().first(); !cards().eof(); cards().skip())
            if (cards().asString(u"SURNAME").trimmed() == surname)
                return;
        ADD_FAILURE() << surname.toStdString();
    }
    // Presses the item; the period dialog is confirmed and the text viewer closed, each seen.
    void trigger(const char* item) {
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* period = qobject_cast<TFormPeriod*>(modal)) {
                seen << QStringLiteral("period");
                period->ButtonOKClick();
            } else if (auto* viewer = qobject_cast<TFormTwoTxtStr*>(modal)) {
                seen << QStringLiteral("protocol");
                viewer->close();
            }
        });
        timer.start();
        window->item(QString::fromLatin1(item))->trigger();
        timer.stop();
    }
    // Appends a row to a table file of the folder.
    void appendRow(const char* file, std::initializer_list<std::pair<const char*, QString>> row) {
        xbase::Table t;
        t.open(path(file));
        t.append();
        for (const auto& [field, value] : row)
            t.setString(QString::fromLatin1(field), value);
        t.post();
        t.close();
    }

    static inline const QDate kToday = QDate(2005, 3, 15);
    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
    QStringList seen;
    ui::Button reply = ui::Yes;
    TSpisDModule* spis = nullptr;
    std::unique_ptr<TDModSprav> sprav;
    std::unique_ptr<TFormMain> window;
};

}  // namespace melta::test
