/*
 * Checks the reception of the KLADR address classifier by ReceiveKladr, from a multi-volume arj
 * archive, from unpacked tables and through the menu item. The fixture builds a classifier big
 * enough to be accepted out of the small sample tables and can pack it with the arj program. The
 * tests then compare the tables in the kladr folder byte for byte with the source and look at the
 * messages, the sPathKLADR setting and the rebuilt index. Refused sets must give their own
 * messages.
 */
#include "WorkFolder.h"

#include "app/KladrTasks.h"
#include "app/OpenFileChoice.h"
#include "app/TFormMain.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Process.h"

#include <QAction>
#include <QtEndian>

using namespace melta;

namespace {

class KladrReception : public melta::test::WorkFolder {
protected:
    void TearDown() override {
        SetOpenFileChooser({});
        WorkFolder::TearDown();
    }
    // A full classifier in folder: the sample's settlements grown past the size that tells a
    // full classifier (blank rows added), its streets and houses.
    void classifier(const QString& folder) {
        QDir().mkpath(folder);
        QByteArray town = bytes(sys::resolvePath("kladr\\K_TOWN.DBF"));
        // The header fields read below lie within the first 32 bytes, so a missing or cut table
        // stops here.
        ASSERT_GT(town.size(), 32);
        // In a DBF header the number of records is at byte 4, the header length at byte 8 and the
        // record length at byte 10, all little-endian.
        const quint32 count = qFromLittleEndian<quint32>(town.constData() + 4);
        const quint16 header = qFromLittleEndian<quint16>(town.constData() + 8);
        const quint16 length = qFromLittleEndian<quint16>(town.constData() + 10);
        // Takes exactly the counted records, which leaves out the end-of-file mark; it is added
        // again after the new rows. The cast makes the product 64 bits wide.
        QByteArray rows = town.mid(header, qsizetype(count) * length);
        // The 1 makes up for the remainder lost in the division. With records of 100 bytes, 141001
        // rows are added, which is 14100100 bytes.
        const quint32 added = 14100000 / length + 1;
        // A record of blanks is valid: its first byte, the deletion mark, is a blank for a live
        // row.
        rows += QByteArray(qsizetype(added) * length, ' ');
        QByteArray grown = town.left(header) + rows + QByteArray(1, '\x1a');
        // The header must count the new rows too, or readers would stop after the original ones.
        qToLittleEndian<quint32>(count + added, grown.data() + 4);
        write(folder + "/kladr.dbf", grown);
        // The program's own tables are written under the names used in the distribution.
        write(folder + "/street.dbf", bytes(sys::resolvePath("kladr\\K_AVENUE.DBF")));
        write(folder + "/doma.dbf", bytes(sys::resolvePath("kladr\\K_HOUSE.DBF")));
    }
    static void write(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // The distribution packed by arj into IN\: KLADR.ARJ and the volumes .A01 to .A05.
    QString distribution() {
        // Packs without compression (-m0), as the blank rows would otherwise shrink to almost
        // nothing and fill no further volumes. Over 14.1 million bytes in volumes of 2500K take
        // six files, the .ARJ and .A01 to .A05. The arj program must be installed for the tests
        // that call this.
        classifier(in() + "dist");
        sys::ProcessStatus status;
        EXPECT_TRUE(sys::runProgramWait("arj",
                                        {"a", "-m0", "-v2500K", "-y", in() + "KLADR.ARJ",
                                         "kladr.dbf", "street.dbf", "doma.dbf"},
                                        in() + "dist", &status));
        EXPECT_EQ(status.exitCode, 0);
        return in() + "KLADR.ARJ";
    }
    // The default "?" tells a missing setting from one stored as empty.
    QString kladr() const { return ProgIni->readString("Main", "sPathKLADR", "?"); }

    // Messages are compared whole, so the blank before the full stop is part of the expected text.
    const QString installed = "Установка справочников КЛАДР завершена .";
    const QString failed = "Cбой при установке справочников КЛАДР.";
};

TEST_F(KladrReception, TheArchiveIsUnpackedIntoKladr) {
    const QString arj = distribution();
    // Makes sure that the archive really was split up to its last volume.
    ASSERT_TRUE(QFile::exists(in() + "KLADR.A05"));
    EXPECT_TRUE(ReceiveKladr(*sprav, arj));
    EXPECT_EQ(messages, QStringList{installed});
    EXPECT_EQ(bytes(dir.path() + "/kladr/kladr.dbf"), bytes(in() + "dist/kladr.dbf"));
    EXPECT_EQ(bytes(dir.path() + "/kladr/street.dbf"), bytes(in() + "dist/street.dbf"));
    EXPECT_EQ(kladr(), sPathProg + "KLADR\\kladr.dbf");
    // The index exists after the reception, so the tables were not just copied.
    EXPECT_TRUE(QFile::exists(sys::resolvePath("kladr\\k_punkt.ntx")));
}

// Two ways to be incomplete: the first volume has another name, or a middle volume is gone. Both
// give a specific message followed by the general one.
TEST_F(KladrReception, IncompleteDistributionsAreRefused) {
    const QString arj = distribution();
    QFile::rename(in() + "KLADR.ARJ", in() + "OTHER.ARJ");
    EXPECT_FALSE(ReceiveKladr(*sprav, in() + "OTHER.ARJ"));
    EXPECT_EQ(messages, QStringList({"Не обнаружены файлы KLADR.ARJ или BASE.ARJ из комплекта для "
                                     "установки справочника КЛАДР.",
                                     failed}));
    // The first volume gets its name back, so the missing .A03 is the one fault of the second
    // attempt.
    QFile::rename(in() + "OTHER.ARJ", arj);
    QFile::remove(in() + "KLADR.A03");
    messages.clear();
    EXPECT_FALSE(ReceiveKladr(*sprav, arj));
    EXPECT_EQ(messages, QStringList({"Не обнаружен файл " + in() + "KLADR.A03" +
                                         " из комплекта для установки справочника КЛАДР.",
                                     failed}));
    // Neither attempt has left a classifier in the kladr folder.
    EXPECT_FALSE(QFile::exists(dir.path() + "/kladr/kladr.dbf"));
}

TEST_F(KladrReception, AnUnpackedClassifierIsCopiedOrInKladrOnlyReindexed) {
    struct Case {
        const char* name;
        QString folder;
    } cases[] = {{"another folder", in() + "dist"}, {"kladr itself", dir.path() + "/kladr"}};
    for (const Case& c : cases) {
        messages.clear();
        classifier(c.folder);
        // Read before the reception, because in the second case source and target are the same
        // file and a later comparison would prove nothing.
        const QByteArray before = bytes(c.folder + "/kladr.dbf");
        // Without this the index left by the first case would satisfy the check in the second.
        QFile::remove(sys::resolvePath("kladr\\k_punkt.ntx"));
        EXPECT_TRUE(ReceiveKladr(*sprav, c.folder + "/kladr.dbf")) << c.name;
        EXPECT_EQ(messages, QStringList{installed}) << c.name;
        EXPECT_EQ(bytes(dir.path() + "/kladr/kladr.dbf"), before) << c.name;
        EXPECT_FALSE(QFile::exists(dir.path() + "/kladr/o_kladr.dbf")) << c.name;
        EXPECT_TRUE(QFile::exists(sys::resolvePath("kladr\\k_punkt.ntx"))) << c.name;
    }
}

TEST_F(KladrReception, AnOldClassifierIsDisconnected) {
    // The sample's reduced settlements are no full classifier.
    QDir().mkpath(in() + "small");
    // Both names get the same small table; its size is what the refusal is about.
    for (const char* f : {"kladr.dbf", "street.dbf"})
        write(in() + "small/" + f, bytes(sys::resolvePath("kladr\\K_TOWN.DBF")));
    EXPECT_FALSE(ReceiveKladr(*sprav, in() + "small/kladr.dbf"));
    EXPECT_EQ(messages, QStringList{"Отказ в подключении справочников КЛАДР. Возможно справочники "
                                    "старой версии."});
    // An empty value and not "?": the setting is there but holds no path.
    EXPECT_EQ(kladr(), QString());
}

// The menu item asks first and then runs the same reception, so the question comes before the
// final message. An unpacked table is chosen, which spares this test the arj program.
TEST_F(KladrReception, TheItemAsksAndTakesTheChosenFile) {
    classifier(in() + "dist");
    SetOpenFileChooser([&](const QString& caption, const QString&, const QString&) {
        EXPECT_EQ(caption, "Расположение упакованных справочников KLADR");
        return in() + "dist/kladr.dbf";
    });
    TFormMain window(DataModules{spis.get(), sprav.get()});
    window.item("ItemKLADRAdd")->trigger();
    EXPECT_EQ(messages, QStringList({"Начать прием справочника нас. пунктов KLADR (для адресной "
                                     "части личных сведений)?",
                                     installed}));
    EXPECT_EQ(bytes(dir.path() + "/kladr/kladr.dbf"), bytes(in() + "dist/kladr.dbf"));
}

}  // namespace
