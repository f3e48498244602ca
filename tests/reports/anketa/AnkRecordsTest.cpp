// The person values and the records of the questionnaires, built from values in code.
#include "reports/frame/VarOtch.h"
#include "reports/pfr/AnkFile.h"
#include "reports/pfr/AnkOtch.h"

#include <gtest/gtest.h>

using namespace melta;

// The printer has to sit in the namespace QString itself lives in, because the test library finds
// PrintTo by argument-dependent lookup. The two macros keep that true when Qt is built inside a
// namespace of its own. With it a failed comparison shows the text in quotes instead of a list of
// characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

TEST(AnkRecords, DatePropisAnkKeepsTheLeadingZeroOfTheDay) {
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2003, 3, 5), "\"05\" марта 2003 года"},
        {QDate(1970, 1, 1), "\"01\" января 1970 года"},
        {QDate(2004, 12, 31), "\"31\" декабря 2004 года"},
        {QDate(), ""},
    };
    // The day always takes two digits, so 5 March comes out as "05" inside its own quotes, and a
    // null date gives an empty text rather than a row of zeros.
    for (const auto& c : cases) {
        EXPECT_EQ(DatePropisAnk(c.date), QString::fromUtf8(c.text)) << c.text;
    }
}

// The last argument picks the form: true gives the comma-separated file form, where empty parts
// keep their places, and false gives the readable form, where empty parts vanish with their
// commas. The file form has ten places at home and six abroad, where the postal index, region,
// district and town places are left out: country 112 gives "112,МИНСК,ЛЕНИНА,7,,9".
TEST(AnkRecords, AdresAnkInBothForms) {
    const QString moscow = QStringLiteral("МОСКВА Г");
    // Several parts depend on each other. With code 77 the district, town and settlement are
    // dropped when they repeat the region, but with code 50 a district of the same name stays, so
    // equal names alone do not remove it. A district equal to its town gives way to the town.
    // Country 643 and country 0 both leave the country place empty, and country 5 is padded to
    // "005" in the file form only. A house that opens the readable text has no "Д." before it.
    const struct {
        const char* name;
        Szv4Address address;
        QString region;
        const char* file;
        const char* readable;
    } cases[] = {
        {"Moscow",
         {0, 123456, "77", "МОСКВА Г", "МОСКВА Г", "МОСКВА Г", "ТВЕРСКАЯ УЛ", "1", "2", "3"},
         moscow,
         ",123456,МОСКВА Г,,,,ТВЕРСКАЯ УЛ,1,2,3",
         "МОСКВА Г, ТВЕРСКАЯ УЛ, Д. 1, КОРП. 2, КВ. 3"},
        {"a region keeps its district and town",
         {643, 141000, "50", "МОСКВА Г", "МЫТИЩИ Г", "МЫТИЩИ Г", "ЛЕСНАЯ УЛ", "5", "", ""},
         moscow,
         ",141000,МОСКВА Г,МОСКВА Г,МЫТИЩИ Г,,ЛЕСНАЯ УЛ,5,,",
         "МОСКВА Г, МОСКВА Г, МЫТИЩИ Г, ЛЕСНАЯ УЛ, Д. 5"},
        {"district equal to town",
         {0, 0, "33", "ВЛАДИМИР Г", "ВЛАДИМИР Г", "", "", "", "", ""},
         QStringLiteral("ВЛАДИМИРСКАЯ ОБЛ"),
         ",,ВЛАДИМИРСКАЯ ОБЛ,,ВЛАДИМИР Г,,,,,",
         "ВЛАДИМИРСКАЯ ОБЛ, ВЛАДИМИР Г"},
        {"abroad",
         {112, 220000, "", "", "", "МИНСК", "ЛЕНИНА", "7", "", "9"},
         QString(),
         "112,МИНСК,ЛЕНИНА,7,,9",
         "112, МИНСК, ЛЕНИНА, Д. 7, КВ. 9"},
        {"abroad with a one-digit country",
         {5, 0, "", "", "", "", "", "", "", ""},
         QString(),
         "005,,,,,",
         "5"},
        {"a house and flat alone",
         {0, 0, "", "", "", "", "", "12", "", "5"},
         QString(),
         ",,,,,,,12,,5",
         "12, КВ. 5"},
        {"no address at all", {}, QString(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdresAnkText(c.address, c.region, true), QString::fromUtf8(c.file)) << c.name;
        EXPECT_EQ(AdresAnkText(c.address, c.region, false), QString::fromUtf8(c.readable))
            << c.name;
    }
}

// The last word is the number, and what precedes it is the series, cut at its first separator, a
// dash or a space. So "I-A-B 1" gives "I" and "A-B". A series without a separator goes into the
// second part, as in "АБ 77", and an empty passport still has the number "0", because the records
// write that field as a bare number.
TEST(AnkRecords, PassportParts) {
    const struct {
        const char* pasp;
        const char* series1;
        const char* series2;
        const char* number;
    } cases[] = {
        {"IV-АИ 123456", "IV", "АИ", "123456"},
        {"45 03 123456", "45", "03", "123456"},
        {"123456", "", "", "123456"},
        {"", "", "", "0"},
        {"АБ 77", "", "АБ", "77"},
        {"I-A-B 1", "I", "A-B", "1"},
    };
    for (const auto& c : cases) {
        const PaspParts p = SplitPaspAnk(QString::fromUtf8(c.pasp));
        EXPECT_EQ(p.series1, QString::fromUtf8(c.series1)) << c.pasp;
        EXPECT_EQ(p.series2, QString::fromUtf8(c.series2)) << c.pasp;
        EXPECT_EQ(p.number, QString::fromUtf8(c.number)) << c.pasp;
    }
}

// The name is the third group of the registration number followed by the pack number in five
// digits, with the dot before the last three. Pack 12 becomes 00012 and so "00.012". A pack number
// longer than five digits keeps its first five: 123456 gives "12.345". With no third group the
// name starts with the pack digits.
TEST(AnkRecords, FileNameFromRegPfAndPack) {
    const struct {
        const char* regPf;
        long long pack;
        const char* name;
    } cases[] = {
        {"087-001-012345", 12, "01234500.012"},
        {"087-001-012345", 10000, "01234510.000"},
        {"087-001-012345", 123456, "01234512.345"},
        {"087-001", 1, "00.001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnkFileName(QString::fromUtf8(c.regPf), c.pack), QString::fromUtf8(c.name));
    }
}

namespace {

// The values are chosen so that changes made on the way to a record can be seen: the office has
// inner double quotes, the telephone has small letters, the index is "0", and the surname differs
// from ankSurname, so a record that takes the wrong one of the two fails.
AnkPerson sample() {
    AnkPerson p;
    p.nomPf = QStringLiteral("112-233-445 95");
    p.surname = QStringLiteral("ИВАНОВ");
    p.name = QStringLiteral("ПЕТР");
    p.patron = QStringLiteral("СЕРГЕЕВИЧ");
    p.ankSurname = QStringLiteral("ПЕТРОВ");
    p.isNewFio = false;
    p.sexLetter = QStringLiteral("М");
    p.datBorn = QDate(1970, 1, 1);
    p.priz = QStringLiteral("СТАНДАРТ");
    p.graj = QStringLiteral("РОССИЯ");
    p.docName = QStringLiteral("ПАСПОРТ РОССИИ");
    p.pasp = QStringLiteral("45 03 123456");
    p.pspDate = QDate(2003, 3, 5);
    p.mvd = QStringLiteral("ОВД \"ТВЕРСКОЙ\"");
    p.address = QStringLiteral(",123456,МОСКВА Г,,,,ТВЕРСКАЯ УЛ,1,2,3");
    p.ftAdres = QStringLiteral("МОСКВА, ЛЕСНАЯ 5");
    p.index = QStringLiteral("0");
    p.telefon = QStringLiteral("123-45-67 доб");
    return p;
}

}  // namespace

TEST(AnkRecords, PersonRecordsOfTheThreeForms) {
    const QDate d(2005, 2, 15);
    // Form 1 writes the current surname ИВАНОВ. Inner double quotes become single ones, since a
    // double quote closes a field, and the telephone goes to upper case. The passport is split
    // into "45", "03" and a bare 123456. The second address gets two commas in front, and the
    // index "0" is not shown.
    EXPECT_EQ(AnkLine(sample(), 5, 1, d),
              QStringLiteral("\"АНКТ\",5,\"15/02/2005\",\"ИВАНОВ\",\"ПЕТР\",\"СЕРГЕЕВИЧ\",\"М\","
                             "\"СТАНДАРТ\",\"01/01/1970\",0,0,0,\"\",\"\",\"\",\"\",\"\","
                             "\"РОССИЯ\",\"ПАСПОРТ РОССИИ\",\"ПАСПОРТ РОССИИ\",\"45\",\"03\","
                             "123456,\"05/03/2003\",\"ОВД 'ТВЕРСКОЙ'\","
                             "\",123456,МОСКВА Г,,,,ТВЕРСКАЯ УЛ,1,2,3\",\",,МОСКВА, ЛЕСНАЯ 5\","
                             "\"123-45-67 ДОБ\""));
    // Emptied values show what each field falls back to: the series become empty texts, the number
    // a bare 0 and the missing date "00/00/0000", while an empty second address loses its leading
    // commas too.
    AnkPerson p = sample();
    p.mrPunkt = QStringLiteral("ТУЛА");
    p.pasp.clear();
    p.pspDate = QDate();
    p.ftAdres.clear();
    // Form 2 opens with the insurance number and carries both names: first the questionnaire's
    // own, ПЕТРОВ with an empty name and patronymic, then the current ИВАНОВ ПЕТР СЕРГЕЕВИЧ.
    EXPECT_EQ(AnkLine(p, 6, 2, d),
              QStringLiteral("\"ОБМН\",6,\"15/02/2005\",\"112-233-445 95\",\"ПЕТРОВ\",\"\",\"\","
                             "\"ИВАНОВ\",\"ПЕТР\",\"СЕРГЕЕВИЧ\",\"\",\"\",\"\",0,0,0,"
                             "\"СТАНДАРТ\",\"ТУЛА\",\"\",\"\",\"\",\"РОССИЯ\",\"\",\"\","
                             "\"ПАСПОРТ РОССИИ\",\"ПАСПОРТ РОССИИ\",\"\",\"\",0,\"00/00/0000\","
                             "\"ОВД 'ТВЕРСКОЙ'\",\",123456,МОСКВА Г,,,,ТВЕРСКАЯ УЛ,1,2,3\",\"\","
                             "\"123-45-67 ДОБ\""));
    // Form 3 is compared only at its two ends. It starts with the questionnaire surname ПЕТРОВ
    // and, unlike form 1, adds the insurance number and a closing word after the telephone.
    EXPECT_TRUE(AnkLine(sample(), 7, 3, d)
                    .startsWith(QStringLiteral("\"ДУБЛ\",7,\"15/02/2005\",\"ПЕТРОВ\",\"\",\"\","
                                               "\"М\",\"СТАНДАРТ\",\"01/01/1970\",0,0,0,"
                                               "\"СТАНДАРТ\",")));
    EXPECT_TRUE(
        AnkLine(sample(), 7, 3, d)
            .endsWith(QStringLiteral("\"123-45-67 ДОБ\",\"112-233-445 95\",\"ПРЕДСТАВЛ\"")));
}

TEST(AnkRecords, OpeningRecords) {
    // The version in the first record comes from this program-wide value, not from an argument, so
    // it must be set before the call. It stays set after the test.
    sVersOtch = QStringLiteral("3.33");
    const PfFirma firma{QStringLiteral("087-001-012345"), QString(), QString(),
                        QStringLiteral("ООО \"Ромашка\"")};
    // The list holds four records, and person lines start after them. The arguments 3 and 2 meet
    // in the last one: form 2 gives "ОБМН", the same word AnkLine writes for it, and 3 is the
    // number of questionnaires. Double quotes in the firm's name turn into single ones here as
    // well.
    EXPECT_EQ(
        WriteHeadAnk(firma, 3, 2, QDate(2005, 2, 15), 1, QStringLiteral("РКС")),
        (QStringList{QStringLiteral("\"ЗГЛВ\",\"04.00\",\"МЕЛТА\",\"3.33\""),
                     QStringLiteral("\"РБТД\",\"РБТД\",\"087-001-012345\",,0,\"ООО 'Ромашка'\""),
                     QStringLiteral("\"ПАЧК\",1,\"ОПИСЬ\",\"ОП61\",\"15/02/2005\",1,0,\"\",\"\","
                                    "\"РКС\",\"\",\"\",0,0,0.00,0.00,0.00,0.00,0.00,0,0"),
                     QStringLiteral("\"ТИПД\",\"ОБМН\",3")}));
}
