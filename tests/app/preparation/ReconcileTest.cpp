#include "app/Reconcile.h"

#include "demo/InstallationWriter.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/Table.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// A program folder with tabl\T.DBF (A, B, X and three rows, the second deleted) and the
// template MAIN\T.STR (A, B, C).
class Reconcile : public ::testing::Test {
protected:
    void SetUp() override {
        sys::setProgramFolder(dir.path());
        writer = std::make_unique<demo::InstallationWriter>(dir.path());
        TableStructure s;
        s.file = QStringLiteral("T.DBF");
        s.fields = {{{QStringLiteral("A"), 'C', 10, 0}, true, {}},
                    {{QStringLiteral("B"), 'N', 5, 0}, true, {}},
                    {{QStringLiteral("C"), 'D', 8, 0}, true, {}}};
        writer->writeTemplate(s, QStringLiteral("MAIN\\T.STR"));
        QDir().mkpath(dir.filePath(QStringLiteral("tabl")));
        xbase::Table::create(table(), {{QStringLiteral("A"), 'C', 10, 0},
                                       {QStringLiteral("B"), 'N', 5, 0},
                                       {QStringLiteral("X"), 'C', 4, 0},
                                       {QStringLiteral("MES"), 'N', 2, 0}});
        xbase::Table t;
        t.open(table(), xbase::OpenMode::Exclusive);
        for (int i = 1; i <= 3; ++i) {
            t.append();
            t.setString(u"A", QStringLiteral("СТРОКА%1").arg(i));
            t.setInteger(u"B", i * 10);
            t.setString(u"X", QStringLiteral("x"));
            t.setInteger(u"MES", i);
            t.post();
        }
        t.goTo(2);
        t.deleteRecord();
        t.close();
    }
    void TearDown() override { sys::setProgramFolder({}); }

    QString table() const { return dir.filePath(QStringLiteral("tabl/T.DBF")); }
    QByteArray bytes() const {
        QFile f(table());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Overwrites the stored text of a field of a record.
    void patch(int recNo, int fieldOffset, const QByteArray& text) {
        QByteArray b = bytes();
        const int header = quint8(b[8]) | quint8(b[9]) << 8;
        const int length = quint8(b[10]) | quint8(b[11]) << 8;
        b.replace(header + (recNo - 1) * length + 1 + fieldOffset, text.size(), text);
        QFile f(table());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
    }

    QTemporaryDir dir;
    std::unique_ptr<demo::InstallationWriter> writer;
};

}  // namespace

TEST_F(Reconcile, KeepsCommonFieldsAddsNewOnesEmptyDropsOthers) {
    ReconcileLog log;
    ASSERT_TRUE(ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("T.DBF"),
                                   QStringLiteral("MAIN\\T.STR"), {}, log))
        << log.error.toStdString();
    xbase::Table t;
    t.open(table(), xbase::OpenMode::ReadOnly);
    QStringList names;
    for (const auto& f : t.fields())
        names << f.name;
    EXPECT_EQ(names, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(t.recordCount(), 2u);  // the deleted row is gone
    t.first();
    EXPECT_EQ(t.asString(u"A").trimmed(), QStringLiteral("СТРОКА1"));
    EXPECT_EQ(t.asInteger(u"B"), 10);
    EXPECT_TRUE(t.asDate(u"C").isNull());
    t.skip();
    EXPECT_EQ(t.asString(u"A").trimmed(), QStringLiteral("СТРОКА3"));
    // The dropped fields are named with the values they held; the added one too.
    EXPECT_EQ(log.protocol,
              (QStringList{">>> tabl\\T.DBF: поля X нет в шаблоне, оно удалено (непустых "
                           "значений: 2)",
                           ">>> tabl\\T.DBF: поля MES нет в шаблоне, оно удалено (непустых "
                           "значений: 2)",
                           "tabl\\T.DBF: поле C шаблона добавлено пустым"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tabl/NEW.DBF"))));
}

TEST_F(Reconcile, MissingTemplateLeavesTableAloneMissingTableIsCreated) {
    const QByteArray before = bytes();
    ReconcileLog log;
    EXPECT_TRUE(ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("T.DBF"),
                                   QStringLiteral("MAIN\\NONE.STR"), {}, log));
    EXPECT_EQ(bytes(), before);

    EXPECT_TRUE(ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("NEWT.DBF"),
                                   QStringLiteral("MAIN\\T.STR"), {}, log));
    xbase::Table t;
    t.open(dir.filePath(QStringLiteral("tabl/NEWT.DBF")), xbase::OpenMode::ReadOnly);
    EXPECT_EQ(t.fieldCount(), 3);
    EXPECT_EQ(t.recordCount(), 0u);
}

TEST_F(Reconcile, UnreadableRowsGoToTheProtocolAndTheRestIsCarried) {
    patch(1, 10, "1x3");  // B of the first row: no number
    patch(3, 19, "-1");   // MES of the third row: negative
    ReconcileLog log;
    ASSERT_TRUE(ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("T.DBF"),
                                   QStringLiteral("MAIN\\T.STR"), {}, log));
    const QStringList rows = log.protocol.filter(QStringLiteral("не прочитана"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral(">>> ")));
    EXPECT_TRUE(rows[0].contains(QStringLiteral("СТРОКА1")));
    EXPECT_TRUE(rows[1].contains(QStringLiteral("СТРОКА3")));
    xbase::Table t;
    t.open(table(), xbase::OpenMode::ReadOnly);
    EXPECT_EQ(t.recordCount(), 0u);  // the only other row was deleted
}

TEST_F(Reconcile, DamagedTableFailsAndIsKept) {
    QFile f(table());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(20);  // a header cut short
    f.close();
    const QByteArray before = bytes();
    ReconcileLog log;
    EXPECT_FALSE(ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("T.DBF"),
                                    QStringLiteral("MAIN\\T.STR"), {}, log));
    EXPECT_FALSE(log.error.isEmpty());
    EXPECT_EQ(bytes(), before);
}

// A read or write that fails anywhere in the run stops it: the old table stays byte for byte
// and nothing is left beside it.
TEST_F(Reconcile, IoFaultAtAnyPointKeepsTheOldTable) {
    namespace fault = xbase::io::fault;
    const QByteArray before = bytes();
    for (const fault::Kind kind : {fault::Kind::Read, fault::Kind::Write}) {
        for (int nth = 1; nth <= 40; ++nth) {
            ReconcileLog log;
            fault::arm(kind, nth, EIO);
            const bool ok = ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("T.DBF"),
                                               QStringLiteral("MAIN\\T.STR"), {}, log);
            const int seen = fault::seen(kind);
            fault::disarm();
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tabl/NEW.DBF"))));
            if (ok) {
                EXPECT_LT(seen, nth) << "a fault was swallowed";
                break;  // past the last read or write of the run
            }
            EXPECT_EQ(bytes(), before) << int(kind) << " " << nth;
            EXPECT_FALSE(log.error.isEmpty());
        }
        // The run that met no fault replaced the table; the next kind starts again.
        QFile f(table());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(before);
    }
}

// A damaged field name in the header: the column is not lost without a word.
TEST_F(Reconcile, RenamedFieldReachesTheProtocol) {
    QByteArray b = bytes();
    b.replace(64, 2, QByteArray("Q\0", 2));  // the second field, B, is now Q
    QFile f(table());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    ReconcileLog log;
    ASSERT_TRUE(ReconcileTableFile(QStringLiteral("tabl\\"), QStringLiteral("T.DBF"),
                                   QStringLiteral("MAIN\\T.STR"), {}, log));
    EXPECT_TRUE(log.protocol.contains(
        ">>> tabl\\T.DBF: поля Q нет в шаблоне, оно удалено (непустых значений: 2)"))
        << log.protocol.join(" | ").toStdString();
    EXPECT_TRUE(log.protocol.contains("tabl\\T.DBF: поле B шаблона добавлено пустым"));
}
