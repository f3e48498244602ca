#pragma once
// A program folder for the viewer: the engine tests' form prepared into ved.frp, and the value
// tables work/AV_ESN.dbf (yellow) and work/AV_ALL.dbf (aqua) with the fields NAME and VALUE.

#include "platform/report/FormFixture.h"
#include "platform/report/FrpFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace melta::viewer::fixture {

using Rows = std::vector<std::pair<QString, QString>>;

using report::fixture::preparedForm;

inline void createValueTable(const QString& path, const Rows& rows = {}) {
    xbase::Table::create(path, {xbase::FieldInfo{QStringLiteral("NAME"), 'C', 20, 0},
                                xbase::FieldInfo{QStringLiteral("VALUE"), 'C', 60, 0}});
    xbase::Table t;
    t.open(path);
    for (const auto& [name, value] : rows) {
        t.append();
        t.setString(u"NAME", name);
        t.setString(u"VALUE", value);
        t.post();
    }
    t.close();
}

// Every row of a value table as (NAME, VALUE), in file order.
inline Rows readValueTable(const QString& path) {
    Rows rows;
    xbase::Table t;
    t.open(path, xbase::OpenMode::ReadOnly);
    for (t.first(); !t.eof(); t.skip()) {
        rows.emplace_back(t.asString(u"NAME"), t.asString(u"VALUE"));
    }
    return rows;
}

class ProgramFolder {
public:
    ProgramFolder() {
        EXPECT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        createValueTable(yellowTable());
        createValueTable(aquaTable());
        QString error;
        EXPECT_TRUE(report::FrpFile::save(preparedForm(), frp(), &error)) << error.toStdString();
        sys::setProgramFolder(dir.path());
    }
    ~ProgramFolder() { sys::setProgramFolder(QString()); }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString frp() const { return path(QStringLiteral("ved.frp")); }
    QString yellowTable() const { return path(QStringLiteral("work/AV_ESN.dbf")); }
    QString aquaTable() const { return path(QStringLiteral("work/AV_ALL.dbf")); }

    QTemporaryDir dir;
};

}  // namespace melta::viewer::fixture
