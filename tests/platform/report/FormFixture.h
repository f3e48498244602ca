/*
 * Builds the sample report in two halves that meet by name: formXml() gives the template with its
 * picture inlined, and FormData gives the records and variables its expressions ask for. attach()
 * registers the data with a Report, and preparedForm() runs the whole path of loading, attaching
 * and preparing and returns the finished pages. The data sets answer from the record they stand
 * on. A band, field or variable renamed on one side has to be matched on the other and in the
 * tests that look it up.
 */
#pragma once
// A small form with every band kind and object kind over two user data sets: six persons in
// two departments, each with two items. Shared by the preparation, rendering, file, export
// and preview tests.

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace melta::report::fixture {

// Draws the logo in memory, a blue square with a white hole, and returns it as base64 text so that
// it can stand inside the XML.
inline QByteArray pictureBase64() {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(2, 2, 20, 20, QColor(0, 0, 160));
    p.fillRect(8, 8, 8, 8, Qt::white);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

inline QByteArray formXml() {
    // The widths fit the page: 560 less two margins of 20 leaves 520, which the columns 40 + 240 +
    // 120 + 120 fill exactly. In height, 500 less the margins and the 20 of the page footer leaves
    // 440; the list needs more than that and runs on to a second page.
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Form">
  <page name="Sheet1" width="560" height="500" left="20" top="20" right="20" bottom="20">
    <band kind="reportTitle" name="Title" height="44">
      <memo name="TitleText" x="40" y="4" width="440" height="22" font="Times New Roman"
            fontSize="14" fontStyle="bold" align="center">Ведомость за [Period]</memo>
      <picture name="Logo" x="0" y="2" width="24" height="24">@PICTURE@</picture>
      <line x="0" y="34" width="520" height="0" frameWidth="2"/>
    </band>
    <band kind="pageHeader" name="PageHead" height="20">
      <memo x="0" y="0" width="40" height="20" frame="all" fill="0xE0E0E0" align="center">№</memo>
      <memo x="40" y="0" width="240" height="20" frame="all" fill="0xE0E0E0" align="center">Фамилия</memo>
      <memo x="280" y="0" width="120" height="20" frame="all" fill="0xE0E0E0" align="center">Сумма</memo>
      <memo x="400" y="0" width="120" height="20" frame="all" fill="0xE0E0E0" align="center">Примечание</memo>
    </band>
    <band kind="masterHeader" name="Head" height="18">
      <memo x="0" y="0" width="520" height="18" font="Arial" fontStyle="italic">Список работников</memo>
    </band>
    <band kind="groupHeader" name="DeptHead" height="18" condition="People.&quot;DEPT&quot;">
      <memo x="0" y="0" width="520" height="18" fontStyle="bold">Отдел: [People."DEPT"]</memo>
    </band>
    <band kind="masterData" name="Row" height="20" dataSet="People">
      <memo x="0" y="0" width="40" height="20" frame="all" align="right">[LINE#]</memo>
      <memo name="Surname" x="40" y="0" width="240" height="20" frame="all">[People."NAME"]</memo>
      <memo name="Amount" x="280" y="0" width="120" height="20" frame="all" align="right"
            format="#,##0.00" fill="0x00FFFF">[People."SUM"]</memo>
      <memo name="Note" x="400" y="0" width="120" height="20" frame="all" fill="0xFFFF00">[Note]</memo>
    </band>
    <band kind="detailHeader" name="ItemHead" height="14">
      <memo x="60" y="0" width="220" height="14" fontSize="7" fontStyle="italic">позиции:</memo>
    </band>
    <band kind="detailData" name="ItemRow" height="16" dataSet="Items">
      <memo x="60" y="0" width="220" height="16" fontSize="8" fontColor="0x800000">[Items."ITEM"]</memo>
      <memo x="280" y="0" width="120" height="16" fontSize="8" align="right">[Items."QTY"]</memo>
    </band>
    <band kind="detailFooter" name="ItemTotal" height="16">
      <memo x="60" y="0" width="220" height="16" fontSize="8" frame="top" frameStyle="dot">штук</memo>
      <memo x="280" y="0" width="120" height="16" fontSize="8" align="right" frame="top" frameStyle="dot">[SUM(Items."QTY")]</memo>
    </band>
    <band kind="groupFooter" name="DeptTotal" height="20">
      <memo x="40" y="0" width="240" height="20" align="right">Итого по отделу:</memo>
      <memo name="DeptSum" x="280" y="0" width="120" height="20" align="right" frame="bottom"
            frameStyle="double" frameWidth="2" format="#,##0.00">[SUM(People."SUM")]</memo>
    </band>
    <band kind="masterFooter" name="Total" height="22">
      <memo x="40" y="2" width="240" height="20" fontStyle="bold" align="right">Всего:</memo>
      <memo name="AllSum" x="280" y="2" width="120" height="20" fontStyle="bold" align="right"
            format="#,##0.00|, ">[SUM(People."SUM")]</memo>
    </band>
    <band kind="reportSummary" name="Summary" height="60" child="Signature">
      <rect name="Box" x="0" y="4" width="520" height="50" fill="0xF0F0FF" frameColor="0x808080"/>
      <frame x="6" y="8" width="200" height="42" frameStyle="dash" frameColor="0x0000FF"/>
      <memo x="10" y="10" width="190" height="38" wordWrap="true" fontSize="8">Длинный текст, который переносится на вторую строку по ширине.</memo>
      <memo name="Pages" x="300" y="12" width="210" height="20" align="right" valign="center">Страниц: [TOTALPAGES]</memo>
    </band>
    <band kind="child" name="Signature" height="24">
      <memo x="0" y="4" width="520" height="18">Бухгалтер ____________ [Accountant]</memo>
    </band>
    <band kind="pageFooter" name="Foot" height="20">
      <memo name="PageNo" x="320" y="2" width="200" height="16" align="right" fontSize="8">Страница [PAGE#] из [TOTALPAGES]</memo>
    </band>
  </page>
  <page name="Sheet2" width="420" height="300" orientation="landscape" left="20" top="20" right="20" bottom="20">
    <band kind="reportTitle" name="Title2" height="40">
      <memo name="Second" x="0" y="0" width="380" height="40" frame="all" frameWidth="3"
            align="center" valign="center" fontSize="12">Лист 2: [Period]</memo>
    </band>
  </page>
</report>
)";
    xml.replace("@PICTURE@", pictureBase64());
    return xml;
}

// One record of People. Persons of one department must stand next to each other in the list, as a
// group starts anew when its condition changes from row to row.
struct Person {
    QString name;
    QString dept;
    double sum;
};

// The two data sets of the form and the variables it reads.
class FormData {
public:
    // Changing a sum here changes the totals the tests expect: 17000.75 for the first department,
    // 8100.74 for the second and 25101.49 together.
    std::vector<Person> people{
        {QStringLiteral("Иванов Иван"), QStringLiteral("Бухгалтерия"), 1200.5},
        {QStringLiteral("Петров Пётр"), QStringLiteral("Бухгалтерия"), 800},
        {QStringLiteral("Сидорова Анна"), QStringLiteral("Бухгалтерия"), 15000.25},
        {QStringLiteral("Кузнецов Олег"), QStringLiteral("Цех"), 3000},
        {QStringLiteral("Смирнова Ольга"), QStringLiteral("Цех"), 4100.75},
        {QStringLiteral("Попов Денис"), QStringLiteral("Цех"), 999.99},
    };
    UserDataSet peopleSet;
    UserDataSet itemSet{2};

    // The callbacks capture this, so a copied FormData would still answer from the original
    // object's records; keep one object and pass it by reference.
    FormData() {
        // recNo() is used below as an index into people, so the record count must not exceed its
        // size. After changing the list, set the count again.
        peopleSet.setRecordCount(int(people.size()));
        peopleSet.onValue = [this](const QString& f) -> QVariant {
            const Person& p = people[std::size_t(peopleSet.recNo())];
            if (f == QLatin1String("NAME")) {
                return p.name;
            }
            if (f == QLatin1String("DEPT")) {
                return p.dept;
            }
            if (f == QLatin1String("SUM")) {
                return p.sum;
            }
            return QVariant();
        };
        itemSet.onValue = [this](const QString& f) -> QVariant {
            if (f == QLatin1String("ITEM")) {
                return QStringLiteral("позиция %1").arg(itemSet.recNo() + 1);
            }
            if (f == QLatin1String("QTY")) {
                // Both positions count from zero: the third person has 2 + 0 + 1 = 3 and 2 + 1 + 1
                // = 4, which makes an item total of 7.
                return peopleSet.recNo() + itemSet.recNo() + 1;
            }
            return QVariant();
        };
    }

    // The data sets are handed over by address and read while the report is prepared, so this
    // object has to be alive at that time.
    void attach(Report& report) {
        report.addDataSet(QStringLiteral("People"), &peopleSet);
        report.addDataSet(QStringLiteral("Items"), &itemSet);
        report.variables().set(QStringLiteral("Period"), QStringLiteral("I квартал 2004 г."));
        // Set although empty: a variable that has not been set makes the preparation fail, while
        // an empty one prints as nothing.
        report.variables().set(QStringLiteral("Note"), QString());
        report.variables().set(QStringLiteral("Accountant"), QStringLiteral("Смирнова О. П."));
    }
};

// The form prepared over its data.
inline PreparedReport preparedForm() {
    Variables vars;
    Report report(&vars);
    FormData data;
    QString error;
    // EXPECT is used since the fatal ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(report.tmpl().loadXml(formXml(), &error));
    data.attach(report);
    EXPECT_TRUE(report.prepare(&error)) << error.toStdString();
    // Returned by value, so the caller's pages do not depend on the report and data that end here.
    return report.prepared();
}

}  // namespace melta::report::fixture
