#pragma once
// Small fixtures of the report program's tests: a form template with highlighted cells, and
// the value tables of a program folder.

#include "platform/xbase/Table.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <utility>
#include <vector>

namespace melta::test {

// One page: "a1" yellow, "b1" aqua, "Memo1" yellow with its own text, "plain" without fill,
// "hint" with red text; then a data band over the data set "Inval" with the disabled-person
// variables.
inline QByteArray cellsTemplateXml() {
    return QByteArrayLiteral(R"(<report name="frAV_ESN">
  <page name="p1">
    <band kind="reportTitle" name="Title" height="120">
      <memo name="a1" x="10" y="10" width="120" height="20" fill="0x00FFFF">[a1]</memo>
      <memo name="b1" x="140" y="10" width="120" height="20" fill="0xFFFF00">[b1]</memo>
      <memo name="Memo1" x="270" y="10" width="120" height="20" fill="0x00FFFF">own</memo>
      <memo name="plain" x="10" y="40" width="120" height="20">[plain]</memo>
      <memo name="hint" x="140" y="40" width="120" height="20" fontColor="0x0000FF">hint</memo>
    </band>
    <band kind="masterData" name="Rows" height="20" dataSet="Inval">
      <memo name="row" x="10" y="0" width="600" height="20">[fioInv];[GroupInv];[InvDoxMes1];[DateInv]</memo>
    </band>
    <band kind="reportSummary" name="Sum" height="20">
      <memo name="total" x="10" y="0" width="600" height="20">[sInvDoxGod];[sInvDoxMes1]</memo>
    </band>
  </page>
</report>)");
}

using ValueRows = std::vector<std::pair<QString, QString>>;

// A NAME/VALUE table at path with the rows.
inline void CreateValueTable(const QString& path, const ValueRows& rows = {}) {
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
}

// The rows of a value table in table order.
inline ValueRows ReadValueTable(const QString& path) {
    ValueRows rows;
    xbase::Table t;
    t.open(path, xbase::OpenMode::ReadOnly);
    for (t.first(); !t.eof(); t.skip()) {
        rows.emplace_back(t.asString(u"NAME").trimmed(), t.asString(u"VALUE").trimmed());
    }
    return rows;
}

// Work\AV_ESN.dbf, AV_PF.dbf, AV_ALL.dbf and FSS4.DBF, empty, in the program folder.
inline void CreateValueTables(const QString& programFolder) {
    QDir(programFolder).mkpath(QStringLiteral("work"));
    for (const char* name : {"AV_ESN.dbf", "AV_PF.dbf", "AV_ALL.dbf", "FSS4.DBF"}) {
        const QString path = programFolder + QStringLiteral("/work/") + QString::fromLatin1(name);
        if (!QFile::exists(path)) {
            CreateValueTable(path);
        }
    }
}

}  // namespace melta::test
