// The person and period records of an SZV-4 pack, the address forms, the texts the printed
// forms show, the privileged rows, and whole packs against kept files in code page 866.
#include "Szv4Pack.h"

#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>

using namespace melta;

namespace {

// District and settlement repeat the region's name, so the address forms have repeats to drop.
Szv4Address moscow() {
    Szv4Address a;
    a.kodState = 643;
    a.facePi = 123456;
    a.kodRegion = "77";
    a.district = "МОСКВА Г";
    a.town = "";
    a.punkt = "МОСКВА Г";
    a.street = "ЛЕНИНА УЛ";
    a.house = "5";
    a.kor = "2";
    a.flat = "17";
    return a;
}

// Amounts are given in hundredths and stored in ten-thousandths, hence the factor 100: 123456
// becomes 1234.56.
TRecSZV4 figures(std::int64_t insKop, std::int64_t fundKop, int bm, int bd, int zm, int zd) {
    TRecSZV4 r{};
    r.PfrIns = Money::fromRaw(insKop * 100);
    r.PfrFund = Money::fromRaw(fundKop * 100);
    r.BlistMes = bm;
    r.BlistDay = bd;
    r.BezzpMes = zm;
    r.BezzpDay = zd;
    return r;
}

// What the walk would gather for one card: the arguments of PersonLines kept together.
struct PackPerson {
    Szv4Person card;
    TRecSZV4 figures;
    std::vector<TStajPeriod> periods;
};

// Tests pick these persons by index, so their order matters. The first has one plain period and an
// address; the second has two periods, the later one with codes, and no address; the third has a
// privileged period, a quote in the surname, no patronymic and a foreign address.
std::vector<PackPerson> persons() {
    const QString moscowFile = AdresForms(moscow(), "МОСКВА Г").file;
    PackPerson one{
        {"123-456-789 01", "ИВАНОВ", "ИВАН", "ИВАНОВИЧ", QDate(1960, 5, 1), "", {}, moscowFile},
        figures(123456, 23450, 1, 5, 0, 0),
        {period(QDate(2004, 1, 1), QDate(2004, 12, 31))}};
    TStajPeriod study = period(QDate(2004, 6, 1), QDate(2004, 12, 31));
    study.StKod.assign("УЧОТВПУ");
    study.StParam1 = 2;
    study.Terr.assign("РКС");
    // Ten-thousandths again: 15000 is written as 1.50 in the period record.
    study.RKoef = Money::fromRaw(15000);
    PackPerson two{
        {"234-567-890 12", "ПЕТРОВА", "АННА", "СЕРГЕЕВНА", QDate(1970, 2, 3), "", {}, ""},
        figures(5000000, 0, 0, 0, 1, 3),
        {period(QDate(2004, 1, 1), QDate(2004, 5, 31)), study}};
    TStajPeriod lgot =
        period(QDate(2004, 1, 1), QDate(2004, 12, 31), "ПДРК", "ВЫСЛЕТ", "23200000-1754б");
    lgot.VsParam1 = 12;
    lgot.VsParam3 = Money::fromRaw(1234500);
    Szv4Address foreign;
    foreign.kodState = 40;
    foreign.punkt = "ВЕНА";
    foreign.street = "РИНГ";
    foreign.house = "1";
    PackPerson three{{"345-678-901 23",
                      "О\"НИЛ",
                      "ПЁТР",
                      "",
                      QDate(1950, 7, 8),
                      "",
                      {},
                      AdresForms(foreign, "").file},
                     figures(99, 1, 0, 0, 0, 0),
                     {lgot}};
    return {one, two, three};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The file form keeps a fixed place for each part, so an omitted part leaves its comma behind,
// while the readable form simply skips it. A name that repeats its neighbour is written once: a
// settlement equal to the town is dropped, and so is a district equal to the town. Country 643
// leaves the first place empty.
TEST(AdresPF, FileAndReadableForms) {
    Szv4Address spb = moscow();
    spb.kodRegion = "78";
    spb.district = "САНКТ-ПЕТЕРБУРГ Г";
    spb.punkt = "КОЛПИНО";
    Szv4Address village;
    village.kodRegion = "50";
    village.district = "ИСТРИНСКИЙ Р-Н";
    village.town = "ИСТРА Г";
    village.punkt = "ИСТРА Г";
    village.house = "3";
    Szv4Address sameDistrict = village;
    sameDistrict.district = "ИСТРА Г";
    sameDistrict.punkt = "";
    // A foreign address has a shorter file form without index, region, district and town. Its
    // country code is padded to three digits in the file, 040, but shown as 40 in the readable
    // text.
    Szv4Address foreign;
    foreign.kodState = 40;
    foreign.punkt = "ВЕНА";
    foreign.street = "РИНГ";
    foreign.flat = "4";
    const struct {
        const char* name;
        Szv4Address address;
        const char* region;
        const char* file;
        const char* readable;
    } cases[] = {
        {"region 77 equal to the district", moscow(), "МОСКВА Г",
         ",123456,МОСКВА Г,,,,ЛЕНИНА УЛ,5,2,17",
         "123456, МОСКВА Г, ЛЕНИНА УЛ, Д. 5, КОРП. 2, КВ. 17"},
        {"region 78 keeps another settlement", spb, "САНКТ-ПЕТЕРБУРГ Г",
         ",123456,САНКТ-ПЕТЕРБУРГ Г,,,КОЛПИНО,ЛЕНИНА УЛ,5,2,17",
         "123456, САНКТ-ПЕТЕРБУРГ Г, КОЛПИНО, ЛЕНИНА УЛ, Д. 5, КОРП. 2, КВ. 17"},
        {"settlement equal to the town", village, "МОСКОВСКАЯ ОБЛ",
         ",,МОСКОВСКАЯ ОБЛ,ИСТРИНСКИЙ Р-Н,ИСТРА Г,,,3,,",
         "МОСКОВСКАЯ ОБЛ, ИСТРИНСКИЙ Р-Н, ИСТРА Г, Д. 3"},
        {"district equal to the town", sameDistrict, "", ",,,,ИСТРА Г,,,3,,", "ИСТРА Г, Д. 3"},
        {"foreign country 40", foreign, "", "040,ВЕНА,РИНГ,,,4", "40, ВЕНА, РИНГ, КВ. 4"},
        {"every part empty", Szv4Address{}, "", "", ""},
    };
    for (const auto& c : cases) {
        const AddressForms f = AdresForms(c.address, QString::fromUtf8(c.region));
        EXPECT_EQ(f.file, QString::fromUtf8(c.file)) << c.name;
        EXPECT_EQ(f.readable, QString::fromUtf8(c.readable)) << c.name;
    }
    // A house number with nothing before it is shown bare, without the prefix that it gets after
    // other parts.
    Szv4Address houseOnly;
    houseOnly.house = "7";
    EXPECT_EQ(AdresForms(houseOnly, "").readable, QStringLiteral("7"));
}

// Zero parts are left out together with their unit. The space after a number belongs to that
// number, so it stays even when nothing follows.
TEST(Szv4Texts, PeriodAndLeaveCells) {
    TStajPeriod p{};
    EXPECT_EQ(StDopText(p), QString());
    // The carriage return separates the counts from the amount and is written even when both are
    // empty.
    EXPECT_EQ(VsDopText(p), QStringLiteral("\r"));
    p.StParam1 = 2;
    EXPECT_EQ(StDopText(p), QStringLiteral("2м "));
    p.StParam2 = 10;
    p.StParam3.assign("1/2");
    EXPECT_EQ(StDopText(p), QStringLiteral("2м 10дн 1/2"));
    p.StParam1 = 0;
    EXPECT_EQ(StDopText(p), QStringLiteral("10дн 1/2"));
    p.VsParam1 = 120;
    p.VsParam2 = 3;
    p.VsParam3 = Money::fromRaw(12345);
    EXPECT_EQ(VsDopText(p), QStringLiteral("120ч 3м \r1.23"));
    p.VsParam1 = 0;
    EXPECT_EQ(VsDopText(p), QStringLiteral("3м \r1.23"));

    // LeaveText reads the global VidKorrPF, which an earlier test may have left at 1, the value
    // that turns its result into an empty text.
    ResetPfrRun();
    EXPECT_EQ(LeaveText(0, 0), QString());
    EXPECT_EQ(LeaveText(1, 5), QStringLiteral("1 мес. 5 дн."));
    EXPECT_EQ(LeaveText(0, 12), QStringLiteral("0 мес. 12 дн."));
    VidKorrPF = 1;
    EXPECT_EQ(LeaveText(1, 5), QString());
    ResetPfrRun();
}

// Rows are told apart by their three codes and not by dates, so the two ПДРК periods share one row
// with count 2. New rows are added in the order in which their codes first appear, and a period
// without codes adds none.
TEST(Szv4LgotRows, EqualCodesCountedInOneRow) {
    LgotRows rows;
    rows.add(period(QDate(2004, 1, 1), QDate(2004, 3, 1)));  // not privileged
    rows.add(period(QDate(2004, 1, 1), QDate(2004, 3, 1), "ПДРК"));
    rows.add(period(QDate(2004, 4, 1), QDate(2004, 5, 1), "ПДРК"));
    rows.add(period(QDate(2004, 1, 1), QDate(2004, 3, 1), "", "ВЫСЛЕТ"));
    rows.add(period(QDate(2004, 1, 1), QDate(2004, 3, 1), "", "", "2320"));
    ASSERT_EQ(rows.rows().size(), 3u);
    EXPECT_EQ(rows.rows()[0].ysl, QStringLiteral("ПДРК"));
    EXPECT_EQ(rows.rows()[0].count, 2);
    EXPECT_EQ(rows.rows()[1].vsKod, QStringLiteral("ВЫСЛЕТ"));
    EXPECT_EQ(rows.rows()[2].posKod, QStringLiteral("2320"));
    // With the three rows above, these 120 different codes would make 123 rows; the list has to
    // stop at kMaxRows.
    for (int i = 0; i < 120; ++i) {
        rows.add(period(QDate(2004, 1, 1), QDate(2004, 3, 1), "Y",
                        QString::number(i).toUtf8().constData()));
    }
    EXPECT_EQ(rows.rows().size(), static_cast<size_t>(LgotRows::kMaxRows));
}

// The document number is NomDokStartPF + KolChelPF - 1, here 5 + 2 - 1 = 6. KolChelPF must
// therefore already include the person being written. The lines also depend on FormaPF, VidKorrPF
// and TipFormPF, which the test changes step by step.
TEST_F(Szv4PackFixture, PersonRecordsOfEachForm) {
    const std::vector<PackPerson> p = persons();
    NomDokStartPF = 5;
    KolChelPF = 2;
    FormaPF = 41;
    EXPECT_EQ(
        PersonLines(p[1].card, p[1].figures, p[1].periods, 0),
        (QStringList{
            "\"ИН41\",6,\"234-567-890 12\",\"ПЕТРОВА\",\"АННА\",\"СЕРГЕЕВНА\",2004,\"\","
            "50000.00,0.00,0.00,0,0,1,3,\"15/02/2005\",2",
            "\"СТАЖ\",1,\"01/01/2004\",\"31/05/2004\",\"\",\"\",\"\",0,0,\"\",\"\",0,0,0.00,"
            "\"\",0.00,0",
            "\"СТАЖ\",2,\"01/06/2004\",\"31/12/2004\",\"\",\"\",\"УЧОТВПУ\",2,0,\"\",\"\",0,0,"
            "0.00,\"РКС\",1.50,0"}));
    // With VidKorrPF 1 the person record stays but is emptied: address, amounts, leave and the
    // number of periods are blank or zero, and no period records follow.
    VidKorrPF = 1;
    EXPECT_EQ(
        PersonLines(p[0].card, p[0].figures, p[0].periods, 0),
        QStringList{"\"ИН41\",6,\"123-456-789 01\",\"ИВАНОВ\",\"ИВАН\",\"ИВАНОВИЧ\",2004,\"\","
                    "0.00,0.00,0.00,0,0,0,0,\"15/02/2005\",0"});
    VidKorrPF = 0;
    EXPECT_EQ(PersonLines(p[0].card, p[0].figures, {}, 0),
              QStringList{"\"ИН41\",6,\"123-456-789 01\",\"ИВАНОВ\",\"ИВАН\",\"ИВАНОВИЧ\",2004,"
                          "\",123456,МОСКВА Г,,,,ЛЕНИНА УЛ,5,2,17\",1234.56,234.50,0.00,1,5,0,0,"
                          "\"15/02/2005\",0"});
    FormaPF = 42;
    // Form 42 has no period records: the dates of the one period stand inside the person record,
    // and a missing end is written as an empty text.
    const std::vector<TStajPeriod> open{period(QDate(2004, 3, 1), QDate())};
    EXPECT_EQ(PersonLines(p[0].card, p[0].figures, open, 0),
              QStringList{"\"ИН42\",6,\"123-456-789 01\",\"ИВАНОВ\",\"ИВАН\",\"ИВАНОВИЧ\",2004,"
                          "\",123456,МОСКВА Г,,,,ЛЕНИНА УЛ,5,2,17\",1234.56,234.50,0.00,"
                          "\"01/03/2004\",\"\",1,5,0,0,\"15/02/2005\""});
    // Form 43 gives a single record with its own layout. The quote in the surname becomes an
    // apostrophe, and the old coefficient 17000 is written as 1.70. The period passed in adds no
    // record.
    FormaPF = 43;
    Szv4Person conv = p[2].card;
    conv.oldTerr = "РКС";
    conv.oldRk = Money::fromRaw(17000);
    TipFormPF = 1;
    VidKorrPF = 1;
    EXPECT_EQ(PersonLines(conv, p[2].figures, p[2].periods, 0),
              QStringList{"\"КОНВ\",6,\"ОТМН\",\"345-678-901 23\",\"О'НИЛ\",\"ПЁТР\",\"\","
                          "\"СТАНДАРТ\",\"08/07/1950\",0,0,0,\"РКС\",1.70,"});
    // A form outside 41, 42 and 43 gives no lines at all.
    FormaPF = 0;
    EXPECT_TRUE(PersonLines(conv, p[2].figures, p[2].periods, 0).isEmpty());
}

// Plays the part of the walk by hand: head, persons, totals, final file. The cases write to the
// same target name, so each one also replaces the pack of the case before it.
TEST_F(Szv4PackFixture, WholePacksEqualTheKeptFiles) {
    const struct {
        const char* name;
        int forma;
        int vid;
        std::vector<int> taken;
    } cases[] = {
        {"szv4_41.txt", 41, 2, {0, 1, 2}},
        {"szv4_41_otmn.txt", 41, 1, {0, 1, 2}},
        {"szv4_42.txt", 42, 0, {0}},
    };
    const std::vector<PackPerson> all = persons();
    for (const auto& c : cases) {
        // Clears the person count and the sums of the case before, which would otherwise carry on
        // into the numbers and totals of this pack.
        ResetPfrRun();
        sVersOtch = "3.33";
        NomPachPF = 123;
        DateSostPF = static_cast<int>(dayOf(2005, 2, 15));
        GodPF = 2004;
        KatPF = "НР";
        FormaPF = c.forma;
        VidKorrPF = c.vid;
        // Has to come before the persons are appended, as it begins the work file to which
        // AppendPfLines adds.
        ASSERT_TRUE(WriteHeadPFToFile(firma()));
        for (int i : c.taken) {
            const PackPerson& p = all[static_cast<size_t>(i)];
            // Raised before PersonLines is called, because the document number is computed from
            // it.
            ++KolChelPF;
            // With VidKorrPF 1 the person records carry zero amounts, so the totals must stay zero
            // as well.
            if (VidKorrPF != 1) {
                SumStrPF += p.figures.PfrIns;
                SumNakPF += p.figures.PfrFund;
            }
            ASSERT_TRUE(AppendPfLines(PersonLines(p.card, p.figures, p.periods, 0)));
        }
        // Set before the final write, which takes the totals of the pack line from these two. For
        // the three persons of form 41 they are 1234.56 + 50000.00 + 0.99 = 51235.55 and 234.50 +
        // 0.01 = 234.51, which the pack line rounds to 51236.00 and 235.00.
        PackStrPF = SumStrPF;
        PackNakPF = SumNakPF;
        // Any message from the writer fails the test, as this run has no reason to show one.
        WriteFilePFToDisk(firma(), {[](const QString& m) { FAIL() << m.toStdString(); }, [] {}});
        const QByteArray actual = readAll(folder() + "/A/01234500.123");
        const QByteArray kept =
            readAll(QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/szv4/units/") + c.name);
        // The actual bytes are saved only on a difference, so that they can be compared with the
        // kept file outside the test.
        if (actual != kept) {
            QFile out(QDir::currentPath() + "/" + c.name + ".actual");
            if (out.open(QIODevice::WriteOnly)) {
                out.write(actual);
            }
        }
        EXPECT_EQ(actual, kept) << c.name << ": see " << c.name << ".actual\n"
                                << text::fromOem(actual).toStdString();
    }
}
