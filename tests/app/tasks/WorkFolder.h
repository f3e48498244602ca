/*
 * Gives a test a temporary folder with sample data, the opened data modules and recorded message
 * boxes, so that tasks run as they would in the program. SetUp builds the folder, points the
 * global program folder and settings at it, and opens the tables; TearDown undoes this in reverse
 * dependency order. Derived fixtures create their window after the base SetUp and drop it before
 * the base TearDown. Received tables are written with writeSet, and results are read back with
 * rows and bytes.
 */
#pragma once
// The sample working folder of 2004 opened for work, a reception folder beside it and the
// writer of reception sets: the tests build every received table by code.

#include "app/DataPreparation.h"
#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_LibTables.h"
#include "core/SpisDModule.h"
#include "core/allvar.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

#include "support/Application.h"
#include "support/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace melta::test {

// One received row: field name -> text.
using Row = std::map<QString, QString>;

class WorkFolder : public ::testing::Test {
protected:
    // The order matters: the folder must exist before the settings are read from it, and the
    // settings must be open before TDModSprav takes a reference to ProgIni.
    void SetUp() override {
        application();
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        // The handler reads answer at the moment of the call, so a test may change it between two
        // questions.
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return answer;
        });
        spis = std::make_unique<TSpisDModule>();
        sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
        OpenWorkTables(*spis, *sprav);
        tables = std::make_unique<DataModuleTables>(DataModules{spis.get(), sprav.get()});
        QDir(dir.path()).mkdir(QStringLiteral("IN"));
        sPrefPost = QStringLiteral("Z");
    }
    void TearDown() override {
        // The tables are closed while their modules still exist, and the helper built on the
        // module pointers goes before the modules. The handler captured this object, so the former
        // one is put back before the fixture dies.
        CloseAllApTable(*spis);
        CloseAllApTable(*sprav);
        tables.reset();
        sprav.reset();
        spis.reset();
        ui::setMessageHandler(previous);
        ResetCommVar();
        sys::setProgramFolder({});
    }

    // The path ends with a slash, so file names can be appended directly.
    QString in() const { return dir.path() + QStringLiteral("/IN/"); }
    QString year(const QString& file) const { return sys::resolvePath(sPathWorkGod + file); }

    // A reception table made from its template with the rows given.
    void writeSet(const QString& path, const QString& templateName, const QList<Row>& rows) {
        // The columns come from the .STR template in MAIN, so a row may name only fields that the
        // template has.
        xbase::Table::createFrom(path, sys::resolvePath(QStringLiteral("MAIN\\") + templateName));
        xbase::Table t;
        t.open(path, xbase::OpenMode::Exclusive);
        for (const Row& row : rows) {
            t.append();
            for (const auto& [field, text] : row)
                t.setString(field, text);
            t.post();
        }
    }
    void writeMonth(int month, const QList<Row>& persons, const QList<Row>& incomes,
                    const QString& folder = {}) {
        const QString f = folder.isEmpty() ? in() : folder;
        // The month is padded to two digits: 3 gives 0403, and the files become ZSPI0403.DBF and
        // ZDOX0403.DBF.
        const QString yymm = QStringLiteral("04%1").arg(month, 2, 10, QLatin1Char('0'));
        writeSet(f + "ZSPI" + yymm + ".DBF", "FSPI____.STR", persons);
        writeSet(f + "ZDOX" + yymm + ".DBF", "FDOX____.STR", incomes);
    }

    // The first sample person as a received row, and one of its incomes.
    static Row person(const demo::DemoPerson& p) {
        return {{"SURNAME", p.surname}, {"NAME", p.name},  {"PATRON", p.patron},
                {"TAB_N", p.tabN},      {"TOWN", "ТВЕРЬ"}, {"SHOP", "99"}};
    }
    static Row income(const Row& person, const QString& sum, const QString& kod = "2000") {
        Row r;
        // The four identifying fields are copied from the person's row. Map::at throws if one is
        // absent, so a half-filled person cannot slip through.
        for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N"})
            r[f] = person.at(f);
        r["YES_DOX"] = "T";
        r["KOD"] = kod;
        r["SUMMA"] = sum;
        return r;
    }

    // The rows of a year table that meet the filter.
    int rows(const QString& file, const QString& filter) {
        // The file is opened anew for reading, so the count comes from the stored table and leaves
        // the cursor and filter of the modules' tables alone. first and skip visit only rows that
        // pass the filter.
        xbase::Table t;
        t.open(year(file), xbase::OpenMode::ReadOnly);
        t.setFilter(filter);
        int n = 0;
        for (t.first(); !t.eof(); t.skip())
            ++n;
        return n;
    }
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        // A file that cannot be opened gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first and so destroyed last: the folder is removed from disk after the members
    // below it are gone.
    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
    ui::Button answer = ui::Yes;
    std::unique_ptr<TSpisDModule> spis;
    std::unique_ptr<TDModSprav> sprav;
    std::unique_ptr<DataModuleTables> tables;
};

}  // namespace melta::test
