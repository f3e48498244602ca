/*
 * Builds the sample folder and reads it back in two ways: record by record through DbfFile, and
 * through the Table engine with its indexes. What is read is compared with the built-in table
 * structures and reference books, and the people, their months of income and the settings are
 * checked against each other. Most of the cases share one folder built for the suite, so the case
 * that changes a card works on a copy. The others need no folder or make their own: check digits,
 * a folder for another year, and the command-line program.
 */
#include "core/KDokMod.h"
#include "core/RefBook.h"
#include "core/TableStructures.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QString and not in the unnamed one below. With it a failed comparison prints readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace melta;

namespace {

// One demo folder for the whole program: building it takes a moment.
class DemoFolderTest : public ::testing::Test {
protected:
    // Runs once before the first case of the suite. The folder is held by pointer so that
    // TearDownTestSuite decides when it is deleted, instead of leaving that to the destruction of
    // statics at program exit.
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
        // DBF records are numbered from 1. Nothing here skips rows marked as deleted, so the size
        // of the result is the full record count.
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

// A differing field count ends the check at once, because the loop indexes both lists with the
// same number. ASSERT leaves only this helper; the calling case goes on with its next table.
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
        // A template is itself a table with one row per field of the table it describes, so its
        // row count must equal the field count.
        const auto fields = rows(QStringLiteral("MAIN\\") + s.templateName());
        ASSERT_EQ(fields.size(), s.fields.size()) << s.file.toStdString();
        for (int i = 0; i < s.fields.size(); ++i) {
            // Character values come back padded to the field width, hence the trimming. FIELD_TYPE
            // is a single letter and needs none.
            EXPECT_EQ(fields[i]["FIELD_NAME"].text.trimmed(), s.fields[i].info.name);
            EXPECT_EQ(fields[i]["FIELD_TYPE"].text, QString(QLatin1Char(s.fields[i].info.type)));
            EXPECT_EQ(fields[i]["FIELD_LEN"].number, s.fields[i].info.length);
            EXPECT_EQ(fields[i]["FIELD_DEC"].number, s.fields[i].info.decimals);
        }
        // A structure without a folder has just its template, so there is no table to look for.
        if (s.folder == TableFolder::None)
            continue;
        const QString table = path(tableFolderPath(s.folder, 2004) + s.file);
        ASSERT_TRUE(QFile::exists(table)) << table.toStdString();
        expectStructure(table, s);
        // The further copies are named by their path from the program folder and must have the
        // same fields.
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
        // The rows are compared by index below, so a differing count has to stop the case.
        ASSERT_EQ(table.size(), book.rowCount()) << c.table;
        for (int r = 0; r < book.rowCount(); ++r)
            for (int f = 0; f < book.fields().size(); ++f) {
                // A const QMap returns the value by copy, and the reference keeps that copy alive.
                // An unknown field name gives a default value instead of an error, and then shows
                // up as a mismatch with the book.
                const auto& want = book.row(r)[f];
                const auto& got = table[r][book.fields()[f]];
                // Text, number and logical are all compared whatever the field type. Members that
                // a type doesn't use have to be equal on both sides too.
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
        // Group 0 is men born before 1953 and women born before 1957, group 1 is the others born
        // before 1967, and group 2 is the rest. A man born in 1955 falls into group 1, a woman of
        // the same year into group 0. All three groups must occur among the cards.
        groups.insert(born.year() < (man ? 1953 : 1957) ? 0 : born.year() < 1967 ? 1 : 2);
        // The conditions are added as 0 or 1, so each counter ends as the number of cards that
        // meet its condition.
        nonResidents += !c["REZIDENT"].logical;
        disabled += c["INVAL"].logical;
        hired += c["DATA_IN"].date.year() == 2004;
        // An empty date reads as invalid, which here means a person who still works.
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
    // UNIC links a card to its rows in the other tables, so thirty cards need thirty different
    // values.
    EXPECT_EQ(unics.size(), 30);

    // Each person has a wage or benefit row in every month of work and none outside it.
    QMap<QString, QSet<int>> months;
    // Gathers per person the months that have a row with YES_DOX set. Being a set, it counts
    // several rows of one month once.
    for (const auto& d : rows(QStringLiteral("work\\YEAR2004\\DOXOD.DBF")))
        if (d["YES_DOX"].logical)
            months[d["UNIC"].text.trimmed()].insert(static_cast<int>(d["MES"].number));
    for (const auto& c : cards) {
        // Someone hired before 2004 starts at month 1, someone never dismissed ends at 12. Hired
        // in March and dismissed in September 2004 gives the months 3 to 9. Only the month of
        // DATA_OUT is used, so this relies on dismissals falling in 2004.
        const int first = c["DATA_IN"].date.year() == 2004 ? c["DATA_IN"].date.month() : 1;
        const int last = c["DATA_OUT"].date.isValid() ? c["DATA_OUT"].date.month() : 12;
        QSet<int> expected;
        for (int m = first; m <= last; ++m)
            expected.insert(m);
        // For a person without any income row value() returns an empty set, so the comparison
        // fails and names the person.
        EXPECT_EQ(months.value(c["UNIC"].text.trimmed()), expected)
            << c["SURNAME"].text.toStdString();
    }
    int disabledRows = 0;
    for (const auto& i : rows(QStringLiteral("work\\YEAR2004\\INVAL.DBF")))
        disabledRows += unics.contains(i["UNIC"].text.trimmed());
    // Rows that belong to a known person must be as many as the cards with the INVAL flag.
    EXPECT_EQ(disabledRows, disabled);
    EXPECT_EQ(rows(QStringLiteral("work\\YEAR2004\\FIRMES.DBF")).size(), 12);
}

TEST_F(DemoFolderTest, OrganisationAndSettings) {
    const auto firma = rows(QStringLiteral("tabl\\FIRMA.DBF"));
    ASSERT_EQ(firma.size(), 1);
    // An organisation's INN has ten digits, a person's has twelve.
    EXPECT_EQ(firma[0]["INN"].text.trimmed().size(), 10);
    EXPECT_EQ(rows(QStringLiteral("tabl\\SHOP.DBF")).size(), 2);
    ini::IniFile ini(path(QStringLiteral("MELTA.INI")));
    // The setting holds the year counted from 1998, so 6 is 2004.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 0), 6);
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("sHomeKladr"), {}),
              QStringLiteral("7700000000000"));
}

TEST(DemoIdentifiers, CheckDigits) {
    // Nine digits get one check digit. The weights 2, 4, 10, 3, 5, 9, 4, 6, 8 give 267, and 267
    // mod 11 = 3.
    EXPECT_EQ(demo::innWithCheck(QStringLiteral("770708389")), QStringLiteral("7707083893"));
    // Ten digits get two. The first sum is 148, and 148 mod 11 = 5; the second sum takes in that 5
    // and is 141, and 141 mod 11 = 9.
    EXPECT_EQ(demo::innWithCheck(QStringLiteral("5001007322")), QStringLiteral("500100732259"));
    // The digits are weighted from 9 down to 1: 9 + 8 + 14 + 12 + 15 + 12 + 12 + 8 + 5 = 95, which
    // is below 100 and so is the check number itself. All zeros give 00, padded to two digits.
    EXPECT_EQ(demo::insuranceNumberOf(QStringLiteral("112233445")),
              QStringLiteral("112-233-445 95"));
    EXPECT_EQ(demo::insuranceNumberOf(QStringLiteral("000000000")),
              QStringLiteral("000-000-000 00"));
}

// Through the engine: each table opens and every field of its structure reads on every row;
// a table made from its template has the same fields.
TEST_F(DemoFolderTest, TablesOpenThroughTheEngineAndTemplatesCreateThem) {
    // The tables made from templates go here, which keeps the shared folder as it was built.
    QTemporaryDir scratch;
    for (const auto& s : TableStructures::builtIn().tables()) {
        const QString made = scratch.filePath(s.file);
        xbase::Table::createFrom(made, path(QStringLiteral("MAIN\\") + s.templateName()));
        expectStructure(made, s);
        if (s.folder == TableFolder::None)
            continue;
        xbase::Table t;
        t.open(path(tableFolderPath(s.folder, 2004) + s.file), xbase::OpenMode::ReadOnly);
        int rows = 0;
        // Counts rows while reading every field. The local counter hides the fixture's rows()
        // inside this loop.
        for (t.first(); !t.eof(); t.skip(), ++rows)
            for (const auto& f : s.fields) {
                const xbase::Value v = t.value(f.info.name);
                // Checked both ways: a C field must give a character value, and a field of another
                // type must not.
                EXPECT_EQ(v.type == xbase::Value::Type::Character, f.info.type == 'C')
                    << s.file.toStdString() << "." << f.info.name.toStdString();
            }
        // The engine's walk has to visit as many rows as it reports live.
        EXPECT_EQ(rows, static_cast<int>(t.liveCount())) << s.file.toStdString();
    }
}

TEST_F(DemoFolderTest, StartUpIndexFilesAreThere) {
    for (const char* f :
         {"tabl\\spr_dok.ntx", "tabl\\short.ntx", "tabl\\vid_dox.ntx", "tabl\\vid_skid.ntx",
          "tabl\\vid_vich.ntx", "tabl\\vid_vpl.ntx", "tabl\\spr_vpl.ntx", "tabl\\TESN.ntx",
          "tabl\\T_PFR.ntx", "tabl\\state.ntx", "kladr\\k_punkt.ntx", "kladr\\k_street.ntx",
          "kladr\\k_dist.ntx", "kladr\\k_distnm.ntx", "kladr\\k_region.ntx", "kladr\\k_house.ntx"})
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(f)))) << f;
    // The scale index orders each scale by its upper bounds.
    xbase::Table tesn;
    tesn.open(path(QStringLiteral("work\\YEAR2004\\TESN.DBF")), xbase::OpenMode::ReadOnly);
    tesn.attachIndex(path(QStringLiteral("tabl\\TESN.ntx")));
    tesn.setOrder(1);
    // The scale code alone is enough to land on the first row of that scale; the next row in index
    // order then has the next higher bound.
    ASSERT_TRUE(tesn.seek(QStringLiteral("00")));
    EXPECT_EQ(tesn.asInteger(QStringLiteral("BAZ")), 100000);
    tesn.skip();
    EXPECT_EQ(tesn.asInteger(QStringLiteral("BAZ")), 300000);
}

// The folder opens through the reference data module: the reduced classifier is chosen,
// a card of the sample is coded, regions are named, the experience books open.
TEST_F(DemoFolderTest, OpensThroughTheReferenceModule) {
    ini::IniFile ini(path(QStringLiteral("MELTA.INI")));
    // Both checks must say no, which is why the module settles on K_TOWN.DBF below.
    EXPECT_FALSE(IsKladr(ini, dir_->path()));
    EXPECT_FALSE(IsKladrNtx(dir_->path()));
    TDModSprav sprav(dir_->path(), ini);
    EXPECT_EQ(sprav.ApTK_Punkt.realPath(), path(QStringLiteral("kladr\\K_TOWN.DBF")));
    // The classifier tables stay open while the card is coded and the region is named, and are
    // closed afterwards.
    sprav.OpenKladrTables();

    QTemporaryDir scratch;
    // SetKladrCodes writes into the card, so it gets a copy and the shared folder keeps its
    // original codes.
    const QString copy = scratch.filePath(QStringLiteral("SPIS.DBF"));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("work\\YEAR2004\\SPIS.DBF")), copy));
    xbase::Table spis;
    spis.open(copy);
    spis.first();
    // The codes expected below belong to this street, so another first card would make them
    // meaningless.
    ASSERT_EQ(spis.asString(QStringLiteral("STREET")), QStringLiteral("ТВЕРСКАЯ УЛ"));
    sprav.SetKladrCodes(spis);
    // For Moscow the district and the settlement get the same 13-digit code. The street code has
    // 17 digits, with 0002 as the street's number before the final 00.
    EXPECT_EQ(spis.asString(QStringLiteral("CODE_DIS")), QStringLiteral("7700000000000"));
    EXPECT_EQ(spis.asString(QStringLiteral("CODE_PUNKT")), QStringLiteral("7700000000000"));
    EXPECT_EQ(spis.asString(QStringLiteral("CODE_STREE")), QStringLiteral("77000000000000200"));
    EXPECT_EQ(sprav.NameRegion(spis.asString(QStringLiteral("KOD_REGION"))),
              QStringLiteral("МОСКВА Г"));
    sprav.CloseKladrTables();

    sprav.OpenSprStaj();
    EXPECT_FALSE(sprav.ApTSprStaj.table().isEmpty());
    sprav.CloseSprStaj();
}

// The builder serves a reporting year after the change of rates as well.
TEST(DemoYear, BuildsTheFolderOfAnotherYear) {
    // This case builds a folder of its own, since the shared one is for 2004.
    QTemporaryDir dir;
    demo::DemoOptions options;
    options.year = 2005;
    options.persons = 5;
    demo::buildDemoFolder(dir.path(), options);
    ini::IniFile ini(dir.filePath(QStringLiteral("MELTA.INI")));
    // 2005 - 1998 = 7.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 0), 7);
    xbase::Table spis;
    spis.open(sys::resolvePath(dir.path(), QStringLiteral("work\\YEAR2005\\SPIS.DBF")),
              xbase::OpenMode::ReadOnly);
    EXPECT_EQ(spis.liveCount(), 5u);
    xbase::Table doxod;
    doxod.open(sys::resolvePath(dir.path(), QStringLiteral("work\\YEAR2005\\DOXOD.DBF")),
               xbase::OpenMode::ReadOnly);
    doxod.first();
    EXPECT_EQ(doxod.asInteger(QStringLiteral("GOD")), 2005);
    // The 2005 scale index is built on the year's own scale.
    xbase::Table tesn;
    tesn.open(sys::resolvePath(dir.path(), QStringLiteral("work\\YEAR2005\\TESN.DBF")),
              xbase::OpenMode::ReadOnly);
    tesn.attachIndex(sys::resolvePath(dir.path(), QStringLiteral("tabl\\TESN.ntx")));
    tesn.setOrder(1);
    ASSERT_TRUE(tesn.seek(QStringLiteral("00")));
    // The first bound tells the scales apart: 280000 in 2005 against 100000 in 2004.
    EXPECT_EQ(tesn.asInteger(QStringLiteral("BAZ")), 280000);
}

// MeltaDemo --help prints its usage and makes no folder; an unknown option is no folder name.
TEST(MeltaDemoProgram, HelpPrintsTheUsageAndMakesNothing) {
    // The program runs with this empty folder as its working directory, so anything it made under
    // a relative name would show up here.
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Asking for help is a success with code 0; an unknown option ends with 2 but prints the same
    // usage.
    for (const Case& c : {Case{{QStringLiteral("--help")}, 0}, Case{{QStringLiteral("-h")}, 0},
                          Case{{QStringLiteral("--bogus")}, 2}}) {
        QProcess demo;
        demo.setWorkingDirectory(dir.path());
        demo.start(QStringLiteral(MELTA_DEMO_PATH), c.args);
        // The exit code and the output mean something only once the process has ended, so a start
        // that fails or a run over 20 seconds stops the case.
        ASSERT_TRUE(demo.waitForFinished(20000));
        EXPECT_EQ(demo.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        // Both streams are joined, so the usage may come on either of them.
        const QString said =
            QString::fromUtf8(demo.readAllStandardOutput() + demo.readAllStandardError());
        EXPECT_TRUE(said.startsWith(QStringLiteral("Использование: MeltaDemo")))
            << said.toStdString();
        // Checked after each run: had "--bogus" been taken as a folder name, the folder would be
        // found here.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}
