// The texts of the income-statement file built from values: file names, identifiers, the
// address, the sections a person gets and the settlement of the tax.
#include "app/ndfl/GniFormat.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Compares the texts of FileNameGNI, ShapkaGNI and OneMenGNI with exact expected lines, using
// values built in memory. firma(), card() and salary() return complete starting values, of which a
// test changes what it is about. block() turns them into one person's block, and lineOf() picks a
// single tagged line out of it. The helpers return new values on each call, so a change made in
// one test cannot reach another. Dates and times are fixed because they are part of the output.
Money rub(int roubles) {
    return Money::fromInt(roubles);
}

GniFirma firma() {
    GniFirma f;
    f.inn = QStringLiteral("7707083893");
    f.kpp = QStringLiteral("770701001");
    f.kodGni = QStringLiteral("7707");
    f.name = QStringLiteral("ООО \"ВЕСНА\"");
    f.okato = QStringLiteral("45286555000");
    f.surname = QStringLiteral("ИВАНОВА");
    f.name2 = QStringLiteral("МАРИЯ");
    f.patron = QStringLiteral("ПЕТРОВНА");
    return f;
}

// The INN is one that OneMenGNI accepts for a person, and this decides which lines it may leave
// out. Tests that need the fuller block clear it or replace it. rezident keeps its default, which
// the tests treat as a resident.
GniCard card() {
    GniCard c;
    c.inn = QStringLiteral("500100732259");
    c.nomPf = QStringLiteral("112-233-445 95");
    c.surname = QStringLiteral("ПЕТРОВ");
    c.name = QStringLiteral("ИВАН");
    c.patron = QStringLiteral("СЕРГЕЕВИЧ");
    c.kodDoc = QStringLiteral("21");
    c.pasp = QStringLiteral("45 02 123456");
    c.datBorn = QDate(1970, 3, 5);
    c.kodRegion = QStringLiteral("50");
    c.district = QStringLiteral("ЛЮБЕРЕЦКИЙ Р-Н");
    c.town = QStringLiteral("ЛЮБЕРЦЫ Г");
    c.street = QStringLiteral("ЛЕНИНА УЛ");
    c.house = QStringLiteral("5");
    c.flat = QStringLiteral("12");
    c.facePi = 140000;
    return c;
}

// Months count from 1 and the arrays from 0, so month 3 fills Summa[2]; month must be 1 to 12.
// With dox false the line is a deduction: code 103 with 400 comes out as Вычет:103,400.00.
TRecDoxKod line(const char* kod, const char* skid, bool dox, const char* group, int month, int sum,
                int skidSum = 0) {
    TRecDoxKod l;
    l.Kod.assign(QString::fromLatin1(kod));
    l.KodSkid.assign(QString::fromLatin1(skid));
    l.YesDox = dox;
    l.Group.assign(QString::fromLatin1(group));
    l.Summa[month - 1] = rub(sum);
    l.SumSkid[month - 1] = rub(skidSum);
    return l;
}

QStringList lines(const QString& block) {
    return block.split(QStringLiteral("\r\n"));
}

// Returns the first line that begins with the tag, or a null string if there is none. Qt treats
// null and empty strings as equal, so expecting QString() means that the line is left out.
QString lineOf(const QString& block, const QString& tag) {
    for (const QString& l : lines(block))
        if (l.startsWith(tag))
            return l;
    return {};
}

// The year and the number go into the identifier: 2004 and 7 give its ending 200400000007.
QString block(const GniCard& c, const GniFigures& f, int number = 7) {
    return OneMenGNI(firma(), c, f, QStringLiteral("2004"), number, QDate(2005, 2, 10));
}

// A resident with a salary of 10000 a month from January to March and 400 of deduction.
GniFigures salary() {
    GniFigures f;
    f.first = 1;
    f.last = 3;
    for (int m = 1; m <= 3; ++m) {
        // Only the first month adds a line; February and March are written into that same line.
        // Code 2000 thus gives one income of 30000 and not three of 10000.
        TRecDoxKod l = line("2000", "", true, "", m, 10000);
        if (f.lines.empty())
            f.lines.push_back(l);
        else
            f.lines[0].Summa[m - 1] = rub(10000);
        f.monthly[m - 1] = rub(10000);
    }
    f.lines.push_back(line("103", "", false, "", 1, 400));
    f.basic = true;
    // The totals are set by hand and must agree with the lines: 3 x 10000 = 30000, less 400 =
    // 29600, and 13 % of that is 3848.
    f.rec.Doxod = rub(30000);
    f.rec.DoxObl = rub(29600);
    f.rec.DoxIs = rub(3848);
    f.rec.DoxYd = rub(3848);
    return f;
}

}  // namespace

TEST(GniFormat, FileNames) {
    // The name is S, the five INN digits before the check digits, and the number in two digits.
    // 7707083893 has one check digit and gives 08389, then 07; 500100732259 has two and gives
    // 07322, then 12.
    EXPECT_EQ(FileNameGNI(QStringLiteral("7707083893"), 7), QStringLiteral("S0838907.txt"));
    EXPECT_EQ(FileNameGNI(QStringLiteral("500100732259"), 12), QStringLiteral("S0732212.txt"));
}

TEST(GniFormat, IdentifiersArePaddedWithStars) {
    struct Case {
        QString inn, kpp, file, doc;
    } cases[] = {
        {"7707083893", "770701001", "ИдФайл:7707083893**77070100120050210123456",
         "ИдДок:7707083893**770701001200400000007"},
        {"500100732259", "", "ИдФайл:500100732259*********20050210123456",
         "ИдДок:500100732259*********200400000007"},
    };
    // The INN is filled up to 12 places and the KPP to 9, so a ten-digit INN gets two stars and an
    // empty KPP becomes nine. The parts that follow then start at the same position for both kinds
    // of INN.
    for (const Case& c : cases) {
        GniFirma f = firma();
        f.inn = c.inn;
        f.kpp = c.kpp;
        const QString header =
            ShapkaGNI(f, 3, QDateTime(QDate(2005, 2, 10), QTime(12, 34, 56)), 409);
        EXPECT_EQ(lines(header).first(), c.file);
        EXPECT_EQ(
            lines(OneMenGNI(f, card(), {}, QStringLiteral("2004"), 7, QDate(2005, 2, 10))).first(),
            c.doc);
    }
}

TEST(GniFormat, HeaderLinesInOrder) {
    GniFirma f = firma();
    const QDateTime at(QDate(2005, 2, 10), QTime(9, 5, 0));
    // The time 9:05:00 must appear as 090500 to keep the identifier's length, and 409 is printed
    // as 4.09. With no phone number set, the ТелОтпр: line is absent.
    EXPECT_EQ(ShapkaGNI(f, 0, at, 409),
              QStringLiteral("ИдФайл:7707083893**77070100120050210090500\r\n"
                             "ТипИнф:ДОХОД2003\r\nИМНС:7707\r\nНаимОтпр:ООО \"ВЕСНА\"\r\n"
                             "ОКАТО:45286555000\r\nФИООтпр:ИВАНОВА,МАРИЯ,ПЕТРОВНА\r\n"
                             "КолДок:0\r\nСлужИнф:4.09\r\n@@@"));
    f.telefon = QStringLiteral("1234567");
    EXPECT_TRUE(ShapkaGNI(f, 2, at, 409).contains(QStringLiteral("\r\nТелОтпр:1234567\r\n")));
}

TEST(GniFormat, InsuranceNumberDocumentAndBirth) {
    GniCard c = card();
    // The card has a space before the last two digits, while the file wants a dash there.
    EXPECT_EQ(lineOf(block(c, {}), "НомСтрСвид:"), QStringLiteral("НомСтрСвид:112-233-445-95"));
    EXPECT_EQ(lineOf(block(c, {}), "УдЛичн:"), QStringLiteral("УдЛичн:21,45 02 123456"));
    EXPECT_EQ(lineOf(block(c, {}), "ДатаРожд:"), QStringLiteral("ДатаРожд:05.03.1970"));
    c.nomPf.clear();
    c.pasp.clear();
    c.datBorn = QDate();
    EXPECT_EQ(lineOf(block(c, {}), "НомСтрСвид:"), QString());
    EXPECT_EQ(lineOf(block(c, {}), "УдЛичн:"), QString());  // a valid INN stands for them
    EXPECT_EQ(lineOf(block(c, {}), "ДатаРожд:"), QString());
    c.inn = QStringLiteral("7707083893");  // not a person's INN
    EXPECT_EQ(lineOf(block(c, {}), "ИННФЛ:"), QString());
    // Without a valid INN these lines are written even when the card has no data for them: a bare
    // comma for the document and a date of zeros for the birth.
    EXPECT_EQ(lineOf(block(c, {}), "УдЛичн:"), QStringLiteral("УдЛичн:,"));
    EXPECT_EQ(lineOf(block(c, {}), "ДатаРожд:"), QStringLiteral("ДатаРожд:00.00.0000"));
}

TEST(GniFormat, Addresses) {
    struct Case {
        const char* name;
        int state;
        QString region, district, town, punkt, expected;
    } cases[] = {
        {"Moscow", 643, "77", "МОСКВА Г", "МОСКВА Г", "", "АдрМЖ:,140000,77,,,,ЛЕНИНА УЛ,5,,12"},
        {"region", 0, "50", "ЛЮБЕРЕЦКИЙ Р-Н", "ЛЮБЕРЦЫ Г", "ЛЮБЕРЦЫ Г",
         "АдрМЖ:,140000,50,ЛЮБЕРЕЦКИЙ Р-Н,ЛЮБЕРЦЫ Г,,ЛЕНИНА УЛ,5,,12"},
        {"town as district", 0, "50", "ЛЮБЕРЦЫ Г", "ЛЮБЕРЦЫ Г", "",
         "АдрМЖ:,140000,50,,ЛЮБЕРЦЫ Г,,ЛЕНИНА УЛ,5,,12"},
        {"foreign", 398, "", "АЛМАТЫ", "АЛМАТЫ", "", "АдрМЖ:398,,,,,,ЛЕНИНА УЛ,5,,12"},
    };
    // State 643 leaves the first field empty, as 0 does, while 398 is written and empties the
    // index, region and places. A district equal to the town, or a punkt equal to it, is not
    // repeated. For region 77 the town itself is dropped too.
    for (const Case& c : cases) {
        GniCard p = card();
        p.kodState = c.state;
        p.kodRegion = c.region;
        p.district = c.district;
        p.town = c.town;
        p.punkt = c.punkt;
        p.inn.clear();  // the address is always written without a valid INN
        EXPECT_EQ(lineOf(block(p, {}), "АдрМЖ:"), c.expected) << c.name;
    }
    // With a valid INN and no upper-case place the address is left out.
    GniCard p = card();
    p.kodRegion.clear();
    p.district = QStringLiteral("Люберцы");
    p.town.clear();
    EXPECT_EQ(lineOf(block(p, {}), "АдрМЖ:"), QString());
}

TEST(GniFormat, ResidentWithSalary) {
    const QString b = block(card(), salary());
    const QStringList l = lines(b);
    const int from = l.indexOf(QStringLiteral("ДоходВид:2000,30000.00,0,0.00"));
    // indexOf gives -1 when the line is not found; stopping here prints the whole block in place
    // of a confusing list difference.
    ASSERT_GE(from, 0) << b.toStdString();
    // Comparing everything from the income line to the end fixes the order of the sections and
    // also catches an extra line. Incomes keep two decimals, while tax is printed in whole
    // roubles.
    EXPECT_EQ(
        l.mid(from),
        (QStringList{"ДоходВид:2000,30000.00,0,0.00",
                     "ДоходМес:10000.00,10000.00,10000.00,0.00,0.00,0.00,0.00,0.00,0.00,"
                     "0.00,0.00,0.00",
                     "Вычет:103,400.00", "СГДСумм:30000.00", "ОблСумм:29600.00", "НИОблСумм:3848",
                     "НУОблСумм:3848", "НИОбщСумм:3848", "НУОбщСумм:3848", "@@@"}));
}

TEST(GniFormat, PersonWithoutIncomes) {
    const QString b = block(card(), {});
    // The two overall tax lines are written even with no incomes; the income sections are left
    // out.
    EXPECT_TRUE(b.endsWith(QStringLiteral("НИОбщСумм:0\r\nНУОбщСумм:0\r\n@@@")));
    EXPECT_FALSE(b.contains(QStringLiteral("ДоходВид:")));
    EXPECT_FALSE(b.contains(QStringLiteral("СГДСумм:")));
}

TEST(GniFormat, ResidentWithDividendsOnly) {
    GniFigures f;
    f.lines.push_back(line("1010", "", true, "2", 6, 5000));
    f.group2 = true;
    // 6 % of 5000 is 300. With basic left false, only the dividend section and the overall totals
    // are written.
    f.rec.Divid = rub(5000);
    f.rec.DivObl = rub(5000);
    f.rec.NadIs = rub(300);
    f.rec.NadYd = rub(300);
    const QString b = block(card(), f);
    EXPECT_FALSE(b.contains(QStringLiteral("ДоходВид:")));
    EXPECT_FALSE(b.contains(QStringLiteral("СГДСумм:")));
    EXPECT_TRUE(b.contains(QStringLiteral(
        "ДивСумм:5000.00\r\nДивОбл:5000.00\r\nНИДив:300\r\nНУДив:300\r\nНИОбщСумм:300\r\n")))
        << b.toStdString();
}

TEST(GniFormat, NonResidentGetsEveryIncomeInTheBasicSection) {
    GniCard c = card();
    c.rezident = false;
    GniFigures f;
    f.lines.push_back(line("2000", "", true, "", 2, 8000));
    f.lines.push_back(line("1010", "", true, "2", 2, 1000));
    // Both flags are set, yet the dividend must join the salary: 8000 + 1000 = 9000, taxed at 30 %
    // = 2700. The two codes share one ДоходВид: line, divided by a semicolon, and no monthly line
    // follows.
    f.basic = f.group2 = true;
    f.rec.Doxod = rub(9000);
    f.rec.DoxObl = rub(9000);
    f.rec.DoxIs = rub(2700);
    f.rec.DoxYd = rub(2700);
    const QString b = block(c, f);
    EXPECT_EQ(lineOf(b, "СтатусФЛ:"), QStringLiteral("СтатусФЛ:2"));
    EXPECT_EQ(lineOf(b, "ДоходВид:"),
              QStringLiteral("ДоходВид:2000,8000.00,0,0.00;1010,1000.00,0,0.00"));
    EXPECT_EQ(lineOf(b, "ДоходМес:"), QString());
    EXPECT_EQ(lineOf(b, "ДивСумм:"), QString());
}

TEST(GniFormat, SettlementOfTheTax) {
    struct Case {
        const char* name;
        int carry, computed, withheld;
        bool vzisk;
        QString expected;  // the lines between "НУОбщСумм:" and "@@@"
    } cases[] = {
        {"carry-over 500, shortfall 300", 500, 3800, 3500, false, "ЗачСумм:300\r\nДолгНА:200\r\n"},
        {"carry-over 300, shortfall 500", 300, 4000, 3500, false, "ЗачСумм:300\r\nДолгНП:200\r\n"},
        {"no carry-over, VZISK off", 0, 3800, 3500, false, "ДолгНП:300\r\n"},
        {"no carry-over, VZISK on", 0, 3800, 3500, true, "ВзыскИМНС:300\r\n"},
        {"over-withheld, VZISK on", 0, 3500, 3800, true, ""},
        {"equal", 0, 3500, 3500, false, ""},
    };
    // The shortfall is computed less withheld tax. A carry-over of 500 covers a shortfall of 300
    // and leaves 200 as ДолгНА; one of 300 against 500 leaves 200 as ДолгНП. Without a carry-over,
    // vziskGni decides whether the shortfall goes to ВзыскИМНС or ДолгНП.
    for (const Case& c : cases) {
        GniCard p = card();
        p.vziskGni = c.vzisk;
        GniFigures f;
        f.carryOver = c.carry;
        f.rec.DoxIs = rub(c.computed);
        f.rec.DoxYd = rub(c.withheld);
        const QString b = block(p, f);
        const int at = b.indexOf(QStringLiteral("НУОбщСумм:"));
        // Skips the rest of the НУОбщСумм: line with its line end, two characters. The length
        // below drops the closing @@@, three characters, so an empty result means that no
        // settlement line was written.
        const int from = b.indexOf(QStringLiteral("\r\n"), at) + 2;
        EXPECT_EQ(b.mid(from, b.size() - 3 - from), c.expected) << c.name;
    }
}

TEST(GniFormat, PropertySalesOfResidents) {
    GniFigures f = salary();
    f.lines.push_back(line("1220", "", true, "4", 3, 250000));
    f.lines.push_back(line("1510", "", true, "4", 3, 0));
    f.group4 = true;
    // Code 1510 has a sum of zero and is left out of the list, though its group is 4 as well.
    EXPECT_EQ(lineOf(block(card(), f), "ДохИмущ:"), QStringLiteral("ДохИмущ:1220,250000.00"));
}
