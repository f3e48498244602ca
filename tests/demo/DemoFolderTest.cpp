#include "core/RefBook.h"
#include "core/TableStructures.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/DbfFile.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QTemporaryDir>

using namespace melta;

namespace {

// One demo folder for the whole program: building it takes a moment.
class DemoFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        demo::buildDemoFolder(dir_->path());
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static QString path(const QString& name) { return sys::resolvePath(dir_->path(), name); }

    // Every row of a table as field name -> value.
    static QList<QMap<QString, xbase::Value>> rows(const QString& name) {
        xbase::DbfFile file(path(name), false);
        QList<QMap<QString, xbase::Value>> all;
        QByteArray record;
        for (std::uint32_t r = 1; r <= file.recordCount(); ++r) {
            file.readRecord(r, record);
            QMap<QString, xbase::Value> row;
            for (int i = 0; i < static_cast<int>(file.fields().size()); ++i)
                row[file.fields()[i].info.name] = file.decode(record, i);
            all.append(row);
        }
        return all;
    }

    static QTemporaryDir* dir_;
};

QTemporaryDir* DemoFolderTest::dir_ = nullptr;

void expectStructure(const QString& path, const TableStructure& s) {
    xbase::DbfFile file(path, false);
    ASSERT_EQ(static_cast<int>(file.fields().size()), s.fields.size()) << path.toStdString();
    for (int i = 0; i < s.fields.size(); ++i) {
        const auto& got = file.fields()[i].info;
        const auto& want = s.fields[i].info;
        EXPECT_EQ(got.name, want.name) << path.toStdString();
        EXPECT_EQ(got.type, want.type) << path.toStdString() << " " << want.name.toStdString();
        EXPECT_EQ(got.length, want.length) << path.toStdString() << " " << want.name.toStdString();
        EXPECT_EQ(got.decimals, want.decimals)
            << path.toStdString() << " " << want.name.toStdString();
    }
}

}  // namespace

// Every table lies in its folder with every field of its structure, and every template
// describes its table field by field.
TEST_F(DemoFolderTest, EveryTableAndTemplateHasItsStructure) {
    for (const auto& s : TableStructures::builtIn().tables()) {
        const QString tmpl = path(QStringLiteral("MAIN\\") + s.templateName());
        ASSERT_TRUE(QFile::exists(tmpl)) << tmpl.toStdString();
        const auto fields = rows(QStringLiteral("MAIN\\") + s.templateName());
        ASSERT_EQ(fields.size(), s.fields.size()) << s.file.toStdString();
        for (int i = 0; i < s.fields.size(); ++i) {
            EXPECT_EQ(fields[i]["FIELD_NAME"].text.trimmed(), s.fields[i].info.name);
            EXPECT_EQ(fields[i]["FIELD_TYPE"].text, QString(QLatin1Char(s.fields[i].info.type)));
            EXPECT_EQ(fields[i]["FIELD_LEN"].number, s.fields[i].info.length);
            EXPECT_EQ(fields[i]["FIELD_DEC"].number, s.fields[i].info.decimals);
        }
        if (s.folder == TableFolder::None)
            continue;
        const QString table = path(tableFolderPath(s.folder, 2004) + s.file);
        ASSERT_TRUE(QFile::exists(table)) << table.toStdString();
        expectStructure(table, s);
        for (const QString& other : s.also)
            expectStructure(path(other), s);
    }
    for (const char* name :
         {"tabl\\SPIS.DBF", "tabl\\INVAL.DBF", "tabl\\EXT_SPIS.DBF", "tabl\\TESN.DBF",
          "work\\YEAR2005\\TESN.DBF", "work\\YEAR2005\\T_PFR.DBF"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(name)))) << name;
}

// The scales read back from the tables hold the rows of the law's sources; tabl\ carries the
// newest year's ESN scale.
TEST_F(DemoFolderTest, ScalesReadBackAsTheirSources) {
    const struct {
        const char* table;
        const char* book;
    } cases[] = {{"work\\YEAR2004\\TESN.DBF", "TESN_2004"},
                 {"work\\YEAR2005\\TESN.DBF", "TESN_2005"},
                 {"work\\YEAR2004\\T_PFR.DBF", "T_PFR_2004"},
                 {"work\\YEAR2005\\T_PFR.DBF", "T_PFR_2005"},
                 {"tabl\\TESN.DBF", "TESN_2005"},
                 {"PRIMER\\work\\YEAR2004\\TESN.DBF", "TESN_2004"}};
    for (const auto& c : cases) {
        const RefBook book = RefBook::builtIn(QString::fromLatin1(c.book));
        const auto table = rows(QString::fromLatin1(c.table));
        ASSERT_EQ(table.size(), book.rowCount()) << c.table;
        for (int r = 0; r < book.rowCount(); ++r)
            for (int f = 0; f < book.fields().size(); ++f) {
                const auto& want = book.row(r)[f];
                const auto& got = table[r][book.fields()[f]];
                EXPECT_EQ(got.text.trimmed(), want.text) << c.table << " row " << r;
                EXPECT_DOUBLE_EQ(got.number, want.number) << c.table << " row " << r;
                EXPECT_EQ(got.logical, want.logical) << c.table << " row " << r;
            }
        EXPECT_EQ(table.last()["BAZ"].number, 999999999) << c.table;
    }
}

TEST_F(DemoFolderTest, PersonsOfEveryKindWithAYearOfIncomes) {
    const auto cards = rows(QStringLiteral("work\\YEAR2004\\SPIS.DBF"));
    ASSERT_EQ(cards.size(), 30);
    QSet<int> groups;
    int nonResidents = 0, disabled = 0, hired = 0, dismissed = 0, children = 0, reductions = 0;
    QSet<QString> unics;
    for (const auto& c : cards) {
        const QDate born = c["DAT_BORN"].date;
        const bool man = c["MAN"].logical;
        groups.insert(born.year() < (man ? 1953 : 1957) ? 0 : born.year() < 1967 ? 1 : 2);
        nonResidents += !c["REZIDENT"].logical;
        disabled += c["INVAL"].logical;
        hired += c["DATA_IN"].date.year() == 2004;
        dismissed += c["DATA_OUT"].date.isValid();
        children += c["CHILD"].number > 0;
        reductions += !c["SKID_ESN"].text.trimmed().isEmpty();
        unics.insert(c["UNIC"].text.trimmed());
    }
    EXPECT_EQ(groups.size(), 3);
    EXPECT_GE(nonResidents, 1);
    EXPECT_GE(disabled, 2);
    EXPECT_GE(hired, 3);
    EXPECT_GE(dismissed, 3);
    EXPECT_GE(children, 5);
    EXPECT_GE(reductions, 5);
    EXPECT_EQ(unics.size(), 30);

    // Each person has a wage or benefit row in every month of work and none outside it.
    QMap<QString, QSet<int>> months;
    for (const auto& d : rows(QStringLiteral("work\\YEAR2004\\DOXOD.DBF")))
        if (d["YES_DOX"].logical)
            months[d["UNIC"].text.trimmed()].insert(static_cast<int>(d["MES"].number));
    for (const auto& c : cards) {
        const int first = c["DATA_IN"].date.year() == 2004 ? c["DATA_IN"].date.month() : 1;
        const int last = c["DATA_OUT"].date.isValid() ? c["DATA_OUT"].date.month() : 12;
        QSet<int> expected;
        for (int m = first; m <= last; ++m)
            expected.insert(m);
        EXPECT_EQ(months.value(c["UNIC"].text.trimmed()), expected)
            << c["SURNAME"].text.toStdString();
    }
    int disabledRows = 0;
    for (const auto& i : rows(QStringLiteral("work\\YEAR2004\\INVAL.DBF")))
        disabledRows += unics.contains(i["UNIC"].text.trimmed());
    EXPECT_EQ(disabledRows, disabled);
    EXPECT_EQ(rows(QStringLiteral("work\\YEAR2004\\FIRMES.DBF")).size(), 12);
}

TEST_F(DemoFolderTest, OrganisationAndSettings) {
    const auto firma = rows(QStringLiteral("tabl\\FIRMA.DBF"));
    ASSERT_EQ(firma.size(), 1);
    EXPECT_EQ(firma[0]["INN"].text.trimmed().size(), 10);
    EXPECT_EQ(rows(QStringLiteral("tabl\\SHOP.DBF")).size(), 2);
    ini::IniFile ini(path(QStringLiteral("MELTA.INI")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 0), 6);
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("sHomeKladr"), {}),
              QStringLiteral("7700000000000"));
}

TEST(DemoIdentifiers, CheckDigits) {
    EXPECT_EQ(demo::innWithCheck(QStringLiteral("770708389")), QStringLiteral("7707083893"));
    EXPECT_EQ(demo::innWithCheck(QStringLiteral("5001007322")), QStringLiteral("500100732259"));
    EXPECT_EQ(demo::insuranceNumberOf(QStringLiteral("112233445")),
              QStringLiteral("112-233-445 95"));
    EXPECT_EQ(demo::insuranceNumberOf(QStringLiteral("000000000")),
              QStringLiteral("000-000-000 00"));
}
