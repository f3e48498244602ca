/*
 * Checks PostFin, which takes a month's set of persons (SPI) and incomes (DOX) from another source
 * into the year tables SPIS, DOXOD, MES and MES_ESN. The tests write such a set to IN, receive it
 * and then count rows in the year tables or compare their bytes. Incoming files end up in SOURCE
 * even when the set is refused, so a test that receives again has to write them again. A refusal
 * is reported in the outcome's messages, with PostRefusal last where the set itself or the tables
 * were at fault.
 */
#include "WorkFolder.h"

#include "app/reception/PostFin.h"
#include "platform/xbase/XbaseError.h"
#include "support/TableHolder.h"

#include <QRegularExpression>

using namespace melta;
using melta::test::Row;

namespace {

class PostFinTest : public melta::test::WorkFolder {
protected:
    // Source "Z" and the IN folder are fixed here; the test that needs another folder calls
    // PostFin itself.
    PostOutcome receive(int month, bool editSpis = false, const PostProgress& progress = {}) {
        return PostFin(*spis, *tables, {in(), QStringLiteral("Z"), month, editSpis}, progress);
    }
    // The card of that surname, read into the fields asked.
    Row card(const QString& surname, const QStringList& fields) {
        // Opens the year table separately and read-only, so the cursors of the working tables do
        // not move. A surname that is not found gives a Row without fields.
        xbase::Table t;
        t.open(year("SPIS.DBF"), xbase::OpenMode::ReadOnly);
        Row r;
        if (t.locate(QStringLiteral("RTRIM(SURNAME)=\"%1\"").arg(surname)))
            for (const QString& f : fields)
                r[f] = t.asString(f);
        return r;
    }
    QString of(const Row& p, const char* field) { return p.at(QString::fromLatin1(field)); }
    // Month 3 is fixed in the filter, so tests that count with it must receive March.
    QString personFilter(const Row& p) {
        return QStringLiteral("RTRIM(SURNAME)=\"%1\" .AND. MES=3").arg(of(p, "SURNAME"));
    }

    const demo::DemoPerson first = demo::demoPersons().first();
    // Built from first, which has to be declared above it, as members are initialised in the order
    // of declaration. This person already has a card in the sample.
    const Row known = person(first);
    // A person without a card in the sample. UNIC, DISTRICT, PUNKT and DOP_ADRS are empty on
    // purpose, so that the reception has to fill them in.
    const Row stranger = {
        {"SURNAME", "НОВИЧКОВ"}, {"NAME", "ПЕТР"}, {"PATRON", "ИЛЬИЧ"},  {"TAB_N", "777"},
        {"TOWN", "Т"},           {"STREET", "С"},  {"DISTRICT", ""},     {"PUNKT", ""},
        {"DOP_ADRS", ""},        {"UNIC", ""},     {"DOX_MES_IS", "130"}};
};

TEST_F(PostFinTest, AMonthIsReadyOnlyWithBothFiles) {
    writeSet(in() + "ZSPI0403.DBF", "FSPI____.STR", {known});
    EXPECT_EQ(PostFileName("Z", "SPI", 3), QStringLiteral("ZSPI0403.DBF"));
    EXPECT_FALSE(PostMonthReady(in(), "Z", 3));
    // An income table without rows is enough: the month is ready once both files exist. Another
    // source letter or month stays not ready.
    writeSet(in() + "ZDOX0403.DBF", "FDOX____.STR", {});
    EXPECT_TRUE(PostMonthReady(in(), "Z", 3));
    EXPECT_FALSE(PostMonthReady(in(), "F", 3));
    EXPECT_FALSE(PostMonthReady(in(), "Z", 4));
}

TEST_F(PostFinTest, ReceivingAMonthTwiceReplacesOnlyTheSourcesRows) {
    // Counts the person's March rows before the reception. There must be some, or the later check
    // that they survive would prove nothing.
    const int handRows = rows("DOXOD.DBF", personFilter(known));
    ASSERT_GT(handRows, 0);
    const int cards = rows("SPIS.DBF", "1=1");
    // The second round must replace the first one's rows: the known person ends with 2 rows of
    // source Z, not 4, and the new person with 1.
    for (int round = 0; round < 2; ++round) {
        writeMonth(3, {known, stranger},
                   {income(known, "1000"), income(known, "200", "2010"), income(stranger, "500")});
        const PostOutcome out = receive(3);
        ASSERT_TRUE(out.received) << out.messages.join('\n').toStdString();
        EXPECT_TRUE(out.messages.isEmpty());
        EXPECT_FALSE(PostMonthReady(in(), "Z", 3));
        EXPECT_TRUE(QFile::exists(sys::resolvePath("SOURCE\\ZSPI0403.DBF")));
    }
    EXPECT_EQ(rows("DOXOD.DBF", personFilter(known) + " .AND. ISTOCH=\"Z\""), 2);
    EXPECT_EQ(rows("DOXOD.DBF", personFilter(known) + " .AND. ISTOCH<>\"Z\""), handRows);
    EXPECT_EQ(rows("DOXOD.DBF", personFilter(stranger)), 1);
    // One more card after two rounds, so the second round found the card that the first had added.
    EXPECT_EQ(rows("SPIS.DBF", "1=1"), cards + 1);
    EXPECT_EQ(rows("MES.DBF", personFilter(stranger)), 1);
    const Row added = card("НОВИЧКОВ", {"UNIC", "DISTRICT", "PUNKT", "DOP_ADRS", "GRAJD"});
    // A drawn code: up to 8 digits, no leading zeros.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]{0,7}$|^0$"))
                    .match(added.at("UNIC").trimmed())
                    .hasMatch())
        << added.at("UNIC").toStdString();
    // The code drawn for the new card must also be the one in the person's other rows, since
    // MES_ESN is searched by UNIC.
    EXPECT_EQ(rows("MES_ESN.DBF", QStringLiteral("UNIC=\"%1\" .AND. MES=3").arg(added.at("UNIC"))),
              1);
    EXPECT_EQ(rows("DOXOD.DBF", personFilter(stranger) +
                                    QStringLiteral(" .AND. UNIC=\"%1\"").arg(added.at("UNIC"))),
              1);
    // The address completed from its parts as they stood.
    EXPECT_EQ(added.at("DOP_ADRS"), QStringLiteral(",Т,,С"));
    // The empty district and settlement take the town's value, but after the address was put
    // together. Filled earlier, they would have given "Т,Т,Т,С" instead of ",Т,,С".
    EXPECT_EQ(added.at("DISTRICT"), QStringLiteral("Т"));
    EXPECT_EQ(added.at("PUNKT"), QStringLiteral("Т"));
    EXPECT_EQ(added.at("GRAJD"), QStringLiteral("643"));
}

TEST_F(PostFinTest, ExistingCardsTakeCardFieldsOnlyWithTheCheckBox) {
    const QStringList fields = {"SHOP", "TOWN", "UNIC"};
    const Row before = card(first.surname, fields);
    struct Case {
        bool editSpis;
        QString shop;
    } cases[] = {{false, before.at("SHOP")}, {true, QStringLiteral("99")}};
    // Without the check box the card keeps its SHOP; with it SHOP becomes 99. TOWN and UNIC stay
    // as they were in both cases.
    for (const Case& c : cases) {
        writeMonth(3, {known}, {income(known, "1000")});
        ASSERT_TRUE(receive(3, c.editSpis).received);
        const Row after = card(first.surname, fields);
        EXPECT_EQ(after.at("SHOP"), c.shop) << c.editSpis;
        EXPECT_EQ(after.at("TOWN"), before.at("TOWN")) << c.editSpis;
        EXPECT_EQ(after.at("UNIC"), before.at("UNIC")) << c.editSpis;
    }
}

// The progress callback throws at its second call, when the reception is already under way. Card
// editing is switched on so that changes to existing cards would have to be undone as well.
TEST_F(PostFinTest, AFailureLeavesTheYearTablesAsTheyWere) {
    const QStringList files = {"SPIS.DBF", "MES.DBF", "MES_ESN.DBF", "DOXOD.DBF"};
    std::map<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = bytes(year(f));
    writeMonth(3, {stranger, known}, {income(known, "1000"), income(stranger, "500")});
    int calls = 0;
    const PostOutcome out = receive(3, true, [&](int) {
        if (++calls == 2)
            throw xbase::XbaseError(QStringLiteral("Сбой записи"));
    });
    EXPECT_FALSE(out.received);
    // The exception does not leave PostFin: its text becomes the first message and the refusal
    // follows.
    EXPECT_EQ(out.messages, QStringList({"Сбой записи", PostRefusal()}));
    // Compares whole files, so even a changed header byte would count as a difference.
    for (const QString& f : files)
        EXPECT_EQ(bytes(year(f)), before[f]) << f.toStdString();
    EXPECT_TRUE(QFile::exists(sys::resolvePath("SOURCE\\ZDOX0403.DBF")));
    // The working tables are open again on the same tables.
    EXPECT_TRUE(spis->ApTableSpis.active());
    EXPECT_EQ(spis->ApTableSpis.realPath(), year("SPIS.DBF"));
}

TEST_F(PostFinTest, ATableAnotherProgramHoldsRefusesTheReception) {
    writeMonth(3, {known}, {income(known, "1000")});
    // The holder is forked with none of this process's tables open, so that it holds only its
    // own.
    tables->closeAll();
    // The holder has to start between closeAll and reopen.
    melta::test::TableHolder holder(year("DOXOD.DBF"));
    tables->reopen();
    const PostOutcome out = receive(3);
    EXPECT_FALSE(out.received);
    // Stops here if the number is wrong, because the next lines index both messages.
    ASSERT_EQ(out.messages.size(), 2);
    EXPECT_TRUE(out.messages[0].contains("DOXOD.DBF")) << out.messages[0].toStdString();
    EXPECT_EQ(out.messages[1], PostRefusal());
    // The holder lets go of the table before its rows are counted.
    holder.finish();
    EXPECT_EQ(rows("DOXOD.DBF", personFilter(known) + " .AND. ISTOCH=\"Z\""), 0);
}

TEST_F(PostFinTest, BadSetsAreRefused) {
    struct Case {
        const char* name;
        QList<Row> persons;
        bool missingField;
        QString message;
    } cases[] = {
        {"empty", {}, false, QStringLiteral("Пустой набор данных")},
        {"without GRAJD", {{{"SURNAME", "А"}}}, true, QStringLiteral("Ошибочный набор данных")},
    };
    for (const Case& c : cases) {
        const QString path = in() + "ZSPI0405.DBF";
        if (c.missingField) {
            // Creates the persons table by hand with two fields, so GRAJD is missing. An income
            // table is still written, as a month needs both files.
            xbase::Table::create(path, {{"SURNAME", 'C', 20, 0}, {"NAME", 'C', 17, 0}});
            writeSet(in() + "ZDOX0405.DBF", "FDOX____.STR", {});
        } else {
            writeMonth(5, c.persons, {});
        }
        const PostOutcome out = receive(5);
        EXPECT_FALSE(out.received) << c.name;
        EXPECT_EQ(out.messages, QStringList({c.message, PostRefusal()})) << c.name;
        EXPECT_TRUE(QFile::exists(sys::resolvePath("SOURCE\\ZSPI0405.DBF"))) << c.name;
    }
}

// The folder is given in lower case and still recognised as SOURCE, so letter case plays no part
// in the comparison. The refusal is the one message here, without PostRefusal.
TEST_F(PostFinTest, TheSourceFolderIsRefusedBeforeAnyFileIsTouched) {
    QDir(dir.path()).mkdir("SOURCE");
    const QString source = dir.path() + "/SOURCE/";
    writeMonth(3, {known}, {income(known, "1000")}, source);
    const PostOutcome out =
        PostFin(*spis, *tables, {sPathProg + "source\\", QStringLiteral("Z"), 3, false});
    EXPECT_FALSE(out.received);
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_EQ(out.messages[0], QStringLiteral("Каталог \"") + sPathProg +
                                   "SOURCE\\ запрещен для получения данных\". Расположите данные "
                                   "для приема в другом каталоге.");
    // Both files are still in place and the month is still ready, so nothing was moved or removed.
    EXPECT_TRUE(PostMonthReady(source, "Z", 3));
}

}  // namespace
