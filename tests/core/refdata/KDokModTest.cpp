/*
 * Checks how the address classifier is chosen, indexed and searched, and how a person's address
 * gets its codes. Most cases run over a demo installation in a temporary folder, with the module
 * built on that folder and its settings. Cases that search through the classifier build the
 * indexes first, and one leaves them out on purpose. The cases about the presence and size of
 * files work without the fixture, on files that have a length but no real content.
 */
#include "core/KDokMod.h"
#include "core/TableStructures.h"
#include "demo/InstallationWriter.h"
#include "platform/sys/Paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

// Makes a failed comparison print the text of a QString. GoogleTest finds it by argument-dependent
// lookup, so it has to stay in the global namespace, where QString lives.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace melta;

namespace {

// Stands in for the progress bar and keeps the whole history of positions, so a test can check the
// steps in between and not just the last one.
class FakeProgress : public IndexProgress {
public:
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    int position() const override { return pos; }
    int maximum() const override { return 100; }
    void setPosition(int p) override {
        pos = p;
        steps.append(p);
    }
    bool visible = false;
    int pos = 0;
    QList<int> steps;
};

// An installation with the reduced classifier, the module over it, and its settings.
class KDokModTest : public ::testing::Test {
protected:
    // The order matters: writeAll() fills the folder, then the settings are opened on it, and the
    // module is built last from both. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        demo::InstallationWriter(dir_.path()).writeAll();
        ini_ = std::make_unique<ini::IniFile>(path(QStringLiteral("MELTA.INI")));
        mod_ = std::make_unique<TDModSprav>(dir_.path(), *ini_);
    }
    QString path(const QString& name) const { return sys::resolvePath(dir_.path(), name); }
    // The null argument runs the builders without a progress bar.
    void indexAll() {
        mod_->KladrIndexPunkt(nullptr);
        mod_->KladrIndexStreet(nullptr);
        mod_->KladrIndexHouse(nullptr);
    }
    // The codes an index holds, in its order.
    QStringList codesOf(TableComponent& t, int order) {
        // The table is opened and closed again on each call, so one check leaves no order or
        // position behind for the next. Orders count from 1, and codes are trimmed of the padding
        // of the field.
        t.open();
        t.table().setOrder(order);
        QStringList codes;
        for (t.table().first(); !t.table().eof(); t.table().skip())
            codes.append(t.table().asString(QStringLiteral("CODE")).trimmed());
        t.close();
        return codes;
    }

    // Destroyed in reverse order: the module goes before the settings it was given by reference,
    // and the folder goes last, when nothing uses its files.
    QTemporaryDir dir_;
    std::unique_ptr<ini::IniFile> ini_;
    std::unique_ptr<TDModSprav> mod_;
};

}  // namespace

// The limit is exclusive: 14000000 bytes do not count as the full classifier, 14000001 do. Size
// alone decides here, as the file holds no table.
TEST(Kladr, FullClassifierCountsOnlyAboveFourteenMillionBytes) {
    QTemporaryDir dir;
    ini::IniFile ini(dir.filePath(QStringLiteral("MELTA.INI")));
    // The setting names the settlement table itself; the street and house tables are looked for
    // beside it.
    const QString full = dir.filePath(QStringLiteral("RUS/KLADR.DBF"));
    // QFile creates a file but not its folder.
    QDir(dir.path()).mkpath(QStringLiteral("RUS"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"), full));
    EXPECT_FALSE(IsKladr(ini, dir.path()));  // missing
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(14000000));
    f.close();
    EXPECT_FALSE(IsKladr(ini, dir.path()));
    // On a closed file resize() works by name, so the size can change between checks without
    // reopening.
    ASSERT_TRUE(f.resize(14000001));
    EXPECT_TRUE(IsKladr(ini, dir.path()));

    EXPECT_FALSE(IsKladrStreet(ini, dir.path()));
    EXPECT_FALSE(IsKladrDoma(ini, dir.path()));
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    // Presence is enough for streets and houses, and the module's paths further down repeat this
    // mix of upper and lower case.
    QFile(dir.filePath(QStringLiteral("RUS/street.dbf"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("RUS/DOMA.DBF"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(IsKladrStreet(ini, dir.path()));
    EXPECT_TRUE(IsKladrDoma(ini, dir.path()));
    ASSERT_TRUE(f.resize(100));
    EXPECT_FALSE(IsKladrStreet(ini, dir.path()));  // needs the full classifier too
    EXPECT_TRUE(IsKladrDoma(ini, dir.path()));     // does not

    // An empty setting disconnects the full classifier whatever lies in the folders.
    QTemporaryDir other;
    ini::IniFile cleared(other.filePath(QStringLiteral("MELTA.INI")));
    ASSERT_TRUE(
        cleared.writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"), QString()));
    QFile(other.filePath(QStringLiteral("doma.dbf"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(IsKladr(cleared, other.path()));
    EXPECT_FALSE(IsKladrDoma(cleared, other.path()));
    EXPECT_TRUE(KladrPath(cleared, other.path()).isEmpty());

    // The module then takes its classifier tables from the full classifier's folder.
    ASSERT_TRUE(f.resize(14000001));
    TDModSprav mod(dir.path(), ini);
    // Settlements and regions are two components over one and the same file.
    EXPECT_EQ(mod.ApTK_Punkt.realPath(), full);
    EXPECT_EQ(mod.ApTK_Reg.realPath(), full);
    EXPECT_EQ(mod.ApTK_Street.realPath(), dir.filePath(QStringLiteral("RUS/street.dbf")));
    EXPECT_EQ(mod.ApTK_House.realPath(), dir.filePath(QStringLiteral("RUS/DOMA.DBF")));
}

TEST_F(KDokModTest, ReducedClassifierServesTheDemoFolder) {
    EXPECT_FALSE(IsKladr(*ini_, dir_.path()));
    // Settlements, districts and regions share one table; what tells them apart is the index each
    // one uses.
    for (TableComponent* t : {&mod_->ApTK_Punkt, &mod_->ApTK_Dist, &mod_->ApTK_Reg})
        EXPECT_EQ(t->realPath(), path(QStringLiteral("kladr\\K_TOWN.DBF")));
    EXPECT_EQ(mod_->ApTK_Street.realPath(), path(QStringLiteral("kladr\\K_AVENUE.DBF")));
    EXPECT_EQ(mod_->ApTK_House.realPath(), path(QStringLiteral("kladr\\K_HOUSE.DBF")));
    indexAll();
    // The index files are expected beside their tables in the kladr folder; the streamed name
    // tells which one is absent.
    for (const char* f : {"k_punkt.ntx", "k_dist.ntx", "k_distnm.ntx", "k_region.ntx",
                          "k_street.ntx", "k_house.ntx"})
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("kladr\\") + QLatin1String(f)))) << f;
    EXPECT_FALSE(IsKladrNtx(dir_.path()));  // far too small for the full classifier
}

// Each conditioned index holds exactly the rows of its condition, in key order.
TEST_F(KDokModTest, ConditionedIndexesHoldOnlyTheirRows) {
    // Order 2 of the district table goes by name, so ОДИНЦОВО Г (5002600100000) comes before
    // ОДИНЦОВСКИЙ Р-Н (5002600000000), the reverse of their order by code.
    indexAll();
    // A code is read as region (2 digits), district (3), town (3), settlement (3) and two more:
    // 5002600000300 is region 50, district 026, no town, settlement 003. The region index keeps
    // the codes with zeros after the region.
    EXPECT_EQ(codesOf(mod_->ApTK_Reg, 1),
              (QStringList{"4700000000000", "5000000000000", "7700000000000", "7800000000000"}));
    // Regions, districts, towns of a region, and towns of a district whose town part is 001.
    EXPECT_EQ(codesOf(mod_->ApTK_Dist, 1),
              (QStringList{"4700000000000", "4700400000000", "4700400100000", "5000000000000",
                           "5000002300000", "5002600000000", "5002600100000", "7700000000000",
                           "7700000200000", "7800000000000", "7800000300000", "7800000400000"}));
    // By name within the region: districts and towns, and every row of Moscow and St Petersburg.
    EXPECT_EQ(codesOf(mod_->ApTK_Dist, 2),
              (QStringList{"4700400100000", "4700400000000", "5002600100000", "5002600000000",
                           "5000002300000", "7700000200000", "7700000000000", "7800000400000",
                           "7800000300000", "7800000000000"}));
    // Settlements: rows with a town or settlement part, and every row of 77 and 78.
    EXPECT_EQ(codesOf(mod_->ApTK_Punkt, 1),
              (QStringList{"4700400000200", "4700400100000", "5000002300000", "5002600000300",
                           "5002600100000", "7700000000000", "7700000200000", "7800000000000",
                           "7800000300000", "7800000400000"}));
    // A street code has 17 digits and starts with the 11 of its settlement: 50026000003000100 lies
    // in settlement 5002600000300. Streets and houses are checked by their number rather than by a
    // full list.
    const QStringList streets = codesOf(mod_->ApTK_Street, 1);
    EXPECT_EQ(streets.size(), 11);
    EXPECT_FALSE(streets.contains(QStringLiteral("50026000003000100")));  // the "ДОМ" row
    EXPECT_EQ(codesOf(mod_->ApTK_House, 1).size(), 4);
}

TEST_F(KDokModTest, IndexBuildersMoveTheProgressBar) {
    FakeProgress hidden;
    mod_->KladrIndexPunkt(&hidden);
    // The positions are set although the bar is hidden, and the build must not make it visible.
    EXPECT_EQ(hidden.steps, (QList<int>{10, 37, 62, 81, 92}));
    EXPECT_FALSE(hidden.visible);

    FakeProgress shown;
    shown.visible = true;
    // Starts in the middle, as if other work had moved the bar before. Each of the two builds then
    // adds one step, and the bar ends at 99, short of the maximum.
    shown.pos = 50;
    mod_->KladrIndexStreet(&shown);
    mod_->KladrIndexHouse(&shown);
    EXPECT_EQ(shown.steps, (QList<int>{90, 99}));
    EXPECT_TRUE(shown.visible);
}

TEST_F(KDokModTest, NameRegion) {
    indexAll();
    EXPECT_EQ(mod_->NameRegion(QStringLiteral("77")), QStringLiteral("МОСКВА Г"));
    EXPECT_EQ(mod_->NameRegion(QStringLiteral("50")), QStringLiteral("МОСКОВСКАЯ ОБЛ"));
    EXPECT_EQ(mod_->NameRegion(QStringLiteral("78")), QStringLiteral("САНКТ-ПЕТЕРБУРГ Г"));
    // An empty code and an unknown one both give an empty name rather than an error.
    EXPECT_EQ(mod_->NameRegion(QString()), QString());
    EXPECT_EQ(mod_->NameRegion(QStringLiteral("99")), QString());
    // The region table is not left open after the calls, whether the code was found or not.
    EXPECT_FALSE(mod_->ApTK_Reg.active());

    mod_->ApTK_Street.open();
    // The key of the street index is the first 11 digits of the code followed by the name, so the
    // search stays within one settlement, here 5002600100000.
    ASSERT_TRUE(mod_->ApTK_Street.seek(QStringLiteral("50026001000МАРШАЛА ЖУКОВА УЛ")));
    EXPECT_EQ(NameTp(mod_->ApTK_Street.table(), 50), QStringLiteral("МАРШАЛА ЖУКОВА УЛ"));
    // The second argument cuts the name to a width: eight characters are the seven letters of the
    // first word and the space after it.
    EXPECT_EQ(NameTp(mod_->ApTK_Street.table(), 8), QStringLiteral("МАРШАЛА "));
    EXPECT_EQ(Code2(mod_->ApTK_Street.table()), QStringLiteral("50"));
}

TEST_F(KDokModTest, ExperienceBooksAndOwnListsOpen) {
    mod_->OpenSprStaj();
    for (TableComponent* t :
         {&mod_->ApTTerr, &mod_->ApTYslTr, &mod_->ApTSprStaj, &mod_->ApTVisl, &mod_->ApTDopStaj}) {
        // Fatal, unlike the next check, because isEmpty() needs an open table.
        ASSERT_TRUE(t->active()) << t->fileName().toStdString();
        EXPECT_FALSE(t->table().isEmpty()) << t->fileName().toStdString();
    }
    EXPECT_EQ(mod_->ApTTerr.table().asString(QStringLiteral("KOD")), QStringLiteral("РКС"));
    mod_->CloseSprStaj();
    EXPECT_FALSE(mod_->ApTTerr.active());

    mod_->ApTM_Street.open();
    // Opening the table must leave its index file in place; the search by name below relies on it.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tabl\\m_punk_s.ntx"))));
    EXPECT_TRUE(mod_->ApTM_Street.seek(QStringLiteral("ЛЕСНАЯ")));
    mod_->ApTM_Street.close();
    mod_->ApTM_Punkt.open();
    EXPECT_EQ(mod_->ApTM_Punkt.table().indexCount(), 1);
}

namespace {

// Filled by position: first what is written to the card, then what SetKladrCodes() should leave
// there. The texts are UTF-8 and are converted when the card is stored.
struct Card {
    const char* name;
    int state;
    const char* region;
    const char* district;
    const char* punkt;
    const char* street;
    const char* codeDis;
    const char* codePunkt;
    const char* codeStreet;
    int postal;
    // Expected afterwards.
    const char* wantGrajd;
    const char* wantDis;
    const char* wantPunkt;
    const char* wantStreet;
    int wantPostal;
    // In these cases true exactly when the call itself filled an empty CODE_PUNKT; a code that was
    // already there, or none found, gives false. wantLStreet follows CODE_STREE in the same way,
    // and adding 00 to a short code does not count as finding it.
    bool wantLKladr;
    bool wantLStreet;
};

}  // namespace

// Each card is stored, coded once and compared field by field. Cards one and two have the same
// address: the first call finds the codes but leaves FACE_PI at 0, while a card that comes with
// its street code gets the postal index 125009.
TEST_F(KDokModTest, SetKladrCodesCodesTheCardsAddress) {
    indexAll();
    // Short codes are completed with 00 and not looked up by name: 50026000000 becomes
    // 5002600000000 although no district is called НЕТ ТАКОГО, and the 15 digits 770000000000001
    // become 77000000000000100. A postal index already present, 119002, stays. State 0 is handled
    // like 643, while 276 leaves GRAJD and all codes empty.
    const Card cards[] = {
        {"Moscow, first coding", 643, "77", "МОСКВА Г", "МОСКВА Г", "ТВЕРСКАЯ УЛ", "", "", "", 0,
         "643", "7700000000000", "7700000000000", "77000000000000200", 0, true, true},
        {"Moscow, street coded before: postal index", 643, "77", "МОСКВА Г", "МОСКВА Г",
         "ТВЕРСКАЯ УЛ", "7700000000000", "7700000000000", "77000000000000200", 0, "643",
         "7700000000000", "7700000000000", "77000000000000200", 125009, false, false},
        {"Russia as 0, the district's town", 0, "50", "ОДИНЦОВО Г", "ОДИНЦОВО Г", "МОЖАЙСКОЕ Ш", "",
         "", "", 0, "643", "5002600100000", "5002600100000", "50026001000000100", 0, true, true},
        {"Settlement of a district", 643, "50", "ОДИНЦОВСКИЙ Р-Н", "ЖУКОВКА Д", "", "", "", "", 0,
         "643", "5002600000000", "5002600000300", "", 0, true, false},
        {"Town of a district is no settlement of the district", 643, "50", "ОДИНЦОВСКИЙ Р-Н",
         "ОДИНЦОВО Г", "", "", "", "", 0, "643", "5002600000000", "", "", 0, false, false},
        {"Foreign country", 276, "", "BERLIN", "", "UNTER DEN LINDEN", "", "", "", 0, "", "", "",
         "", 0, false, false},
        {"Short district code not searched again", 643, "50", "НЕТ ТАКОГО", "ЖУКОВКА Д", "",
         "50026000000", "", "", 0, "643", "5002600000000", "5002600000300", "", 0, true, false},
        {"Unknown street", 643, "78", "САНКТ-ПЕТЕРБУРГ Г", "САНКТ-ПЕТЕРБУРГ Г", "ВЫДУМАННАЯ УЛ", "",
         "", "", 0, "643", "7800000000000", "7800000000000", "", 0, true, false},
        {"Short street code gains 00", 643, "77", "МОСКВА Г", "МОСКВА Г", "АРБАТ УЛ",
         "7700000000000", "7700000000000", "770000000000001", 119002, "643", "7700000000000",
         "7700000000000", "77000000000000100", 119002, false, false},
    };
    const auto& structure = TableStructures::builtIn().get(QStringLiteral("SPIS"));
    const QString spisPath = dir_.filePath(QStringLiteral("SPIS.DBF"));
    // A table of its own in the root of the folder, with the built-in structure, so its rows are
    // just the cards of this test.
    xbase::Table::create(spisPath, structure.fieldInfos());
    xbase::Table spis;
    spis.open(spisPath);
    for (const Card& c : cards) {
        spis.append();
        spis.setInteger(QStringLiteral("KOD_STATE"), c.state);
        spis.setString(QStringLiteral("KOD_REGION"), QString::fromUtf8(c.region));
        spis.setString(QStringLiteral("DISTRICT"), QString::fromUtf8(c.district));
        spis.setString(QStringLiteral("PUNKT"), QString::fromUtf8(c.punkt));
        spis.setString(QStringLiteral("STREET"), QString::fromUtf8(c.street));
        spis.setString(QStringLiteral("CODE_DIS"), QString::fromUtf8(c.codeDis));
        spis.setString(QStringLiteral("CODE_PUNKT"), QString::fromUtf8(c.codePunkt));
        spis.setString(QStringLiteral("CODE_STREE"), QString::fromUtf8(c.codeStreet));
        spis.setInteger(QStringLiteral("FACE_PI"), c.postal);
        // The card is stored first, since SetKladrCodes() receives the table and works on its
        // current record.
        spis.post();
        const auto recNo = spis.recNo();
        mod_->SetKladrCodes(spis);
        // The call must leave the table on the same card. These checks are not fatal, so one
        // failing card does not hide the others, and the name says which it was.
        EXPECT_EQ(spis.recNo(), recNo) << c.name;
        EXPECT_EQ(spis.asString(QStringLiteral("GRAJD")).trimmed(), QString::fromUtf8(c.wantGrajd))
            << c.name;
        EXPECT_EQ(spis.asString(QStringLiteral("CODE_DIS")).trimmed(), QString::fromUtf8(c.wantDis))
            << c.name;
        EXPECT_EQ(spis.asString(QStringLiteral("CODE_PUNKT")).trimmed(),
                  QString::fromUtf8(c.wantPunkt))
            << c.name;
        EXPECT_EQ(spis.asString(QStringLiteral("CODE_STREE")).trimmed(),
                  QString::fromUtf8(c.wantStreet))
            << c.name;
        EXPECT_EQ(spis.asInteger(QStringLiteral("FACE_PI")), c.wantPostal) << c.name;
        EXPECT_EQ(spis.asBool(QStringLiteral("L_KLADR")), c.wantLKladr) << c.name;
        EXPECT_EQ(spis.asBool(QStringLiteral("L_KL_STREE")), c.wantLStreet) << c.name;
    }
    // Coding changes cards in place and must not add any.
    EXPECT_EQ(spis.recordCount(), std::size(cards));
}

// The address is that of the first card above, but indexAll() is not called. GRAJD needs no search
// and is still set to 643; the codes stay empty and the call returns normally.
TEST_F(KDokModTest, MissingIndexesLeaveTheAddressUncoded) {
    const auto& structure = TableStructures::builtIn().get(QStringLiteral("SPIS"));
    const QString spisPath = dir_.filePath(QStringLiteral("SPIS.DBF"));
    xbase::Table::create(spisPath, structure.fieldInfos());
    xbase::Table spis;
    spis.open(spisPath);
    spis.append();
    spis.setInteger(QStringLiteral("KOD_STATE"), 643);
    spis.setString(QStringLiteral("KOD_REGION"), QStringLiteral("77"));
    spis.setString(QStringLiteral("DISTRICT"), QStringLiteral("МОСКВА Г"));
    spis.setString(QStringLiteral("PUNKT"), QStringLiteral("МОСКВА Г"));
    spis.post();
    mod_->SetKladrCodes(spis);
    EXPECT_EQ(spis.asString(QStringLiteral("GRAJD")), QStringLiteral("643"));
    EXPECT_TRUE(spis.asString(QStringLiteral("CODE_DIS")).isEmpty());
    EXPECT_TRUE(spis.asString(QStringLiteral("CODE_PUNKT")).isEmpty());
}

// Both size limits are exclusive: 10000000 bytes for settlements and 30000000 for streets are
// still too small, one byte more is enough. For houses, districts and regions the cases test
// presence only. k_distnm.ntx is never made, yet the first case counts as complete, so it is not
// required.
TEST(Kladr, IndexesCountAsCompleteOnlyWithTheFullSizes) {
    const struct {
        const char* name;
        // A size of -1 means that the file is not created.
        qint64 punkt, street;
        bool house, dist, region;
        bool complete;
    } cases[] = {
        {"all there", 10000001, 30000001, true, true, true, true},
        {"settlement index small", 10000000, 30000001, true, true, true, false},
        {"street index small", 10000001, 30000000, true, true, true, false},
        {"no house index", 10000001, 30000001, false, true, true, false},
        {"no district index", 10000001, 30000001, true, false, true, false},
        {"no region index", 10000001, 30000001, true, true, false, false},
        {"no settlement index", -1, 30000001, true, true, true, false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that an index made for one cannot complete the next.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("kladr"));
        // A fatal assertion returns from the lambda only: the failure is recorded and the case
        // goes on. It also requires the lambda to return void.
        auto make = [&](const char* file, qint64 size) {
            if (size < 0)
                return;
            QFile f(dir.filePath(QStringLiteral("kladr/") + QLatin1String(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(size));
        };
        make("k_punkt.ntx", c.punkt);
        make("k_street.ntx", c.street);
        make("k_house.ntx", c.house ? 1024 : -1);
        make("k_dist.ntx", c.dist ? 1024 : -1);
        make("k_region.ntx", c.region ? 1024 : -1);
        EXPECT_EQ(IsKladrNtx(dir.path()), c.complete) << c.name;
    }
}
