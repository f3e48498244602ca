// The card check over a card of the sample folder made clean first, then spoilt one field at a
// time; and the house-number test against the sample classifier.
#include "ChecksFixture.h"

#include "app/checks/CheckHouse.h"
#include "app/checks/CheckKart.h"

using namespace melta;

namespace {

// Runs CheckKart over one card and compares the lines it leaves in LastOtch.txt. SetUp overwrites
// the first card of the sample with values that pass, and each test then spoils or empties some of
// them through set() and reads the remarks through check(). The tests share the current record of
// cards(): set() writes to it and CheckKart gets the same table, so a test must not move off the
// first card between the two. The HouseList test at the end needs no tables.
class CheckKartTest : public test::ChecksFixture {
protected:
    // The base SetUp must run first: it builds the folder and creates sprav, which OpenKladr
    // needs. The values hang together, so changing one can raise a remark about another: REZIDENT
    // T goes with KOD_STATE 643, and house 14 is in the list of the street named by STREET and
    // CODE_STREE.
    void SetUp() override {
        ChecksFixture::SetUp();
        OpenKladr(*sprav, true);
        cards().first();
        set({{"SURNAME", "ИВАНОВ"},
             {"NAME", "ИВАН"},
             {"PATRON", "ИВАНОВИЧ"},
             {"GRAJD", "643"},
             {"INN", demo::innWithCheck("7701234567")},
             {"KOD_DOC", "21"},
             {"PASP", "45 01 123456"},
             {"DAT_BORN", "15.05.1970"},
             {"KOD_STATE", "643"},
             {"KOD_REGION", "77"},
             {"DISTRICT", "МОСКВА Г"},
             {"TOWN", ""},
             {"PUNKT", "МОСКВА Г"},
             {"STREET", "ТВЕРСКАЯ УЛ"},
             {"CODE_STREE", "77000000000000200"},
             {"HOUSE", "14"},
             {"KOR", ""},
             {"REZIDENT", "T"},
             {"NOM_PF", "112-233-445 95"}});
    }
    // CheckKart writes through MakeTxtFile, and the file is read back without its empty lines, so
    // an empty list means that no text was written. The bool that CheckKart returns goes to faults
    // when the caller passes a pointer.
    QStringList check(bool* faults = nullptr) {
        return protocolOf([this] { return CheckKart(cards(), *sprav, kToday); }, faults);
    }
};

}  // namespace

TEST_F(CheckKartTest, ACleanCardHasNoRemarks) {
    // Starts as true so that the expectation below holds only if the check itself returned false.
    bool faults = true;
    EXPECT_EQ(check(&faults), QStringList());
    EXPECT_FALSE(faults);
}

// Each case spoils the clean card, checks it and puts the old values back, so the cases do not
// depend on their order.
TEST_F(CheckKartTest, EachSpoiltFieldGivesItsRemarkAndTheTrailer) {
    // Two cases rest on check digits. In 112-233-445 the digits times 9 down to 1 add up to
    // 9+8+14+12+15+12+12+8+5 = 95, so 95 passes and 96 fails. For 7701234567 the standard INN
    // weights give the check digits 03, so 80 fails. Positions in the remarks count from 1 and
    // include separators: the A of 112-23A is the 7th symbol, the letter of "45 01 12345А" the
    // 12th.
    const struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, QString>> fields;
        QString remark;
    } cases[] = {
        {"lower-case surname", {{"SURNAME", "Иванов"}}, ">>>Ошибка в написанни фамилии"},
        {"Latin surname", {{"SURNAME", "IVANOV"}}, ">>>В фамилии иностранные буквы"},
        {"lower-case name", {{"NAME", "иван"}}, ">>>Ошибка в написанни имени"},
        {"Latin patronymic", {{"PATRON", "IVANOVICH"}}, ">>>В отчестве иностранные буквы"},
        {"bad INN", {{"INN", "770123456780"}}, ">>>Ошибка в ИНН"},
        {"unknown document", {{"KOD_DOC", "77"}}, ">>>Ошибка в типе документа 77"},
        {"no number", {{"PASP", ""}}, ">>>Отсутствуют серия и номер документа"},
        {"letter in number",
         {{"PASP", "45 01 12345А"}},
         ">>>Ошибка в 12-ом символе \"А\" серии и номера документа 45 01 12345А. (Шаблон: 99 99 "
         "999999)"},
        {"born today", {{"DAT_BORN", "15.03.2005"}}, ">>>Ошибка в дате рождения"},
        {"born 36 500 days back",
         {{"DAT_BORN", kToday.addDays(-36500).toString("dd.MM.yyyy")}},
         ">>>Ошибка в дате рождения"},
        {"insurance check number",
         {{"NOM_PF", "112-233-445 96"}},
         ">>>Ошибка в страховом номере ПФР \"112-233-445 96\""},
        {"insurance letter",
         {{"NOM_PF", "112-23A-445 95"}},
         ">>>Ошибка в 7-ом символе (символ \"A\") страхового номера ПФР \"112-23A-445 95\""},
        {"no such house", {{"HOUSE", "15"}}, ">>>На данной улице нет дома 15"},
        {"street without type", {{"STREET", "ТВЕРСКАЯ"}}, ">>>Неверно указан тип улицы ТВЕРСКАЯ"},
        {"street not in the classifier",
         {{"STREET", "ПОЛЕВАЯ УЛ"}},
         ">>>Не найдена в основном справочнике улица ПОЛЕВАЯ УЛ для МОСКВА Г"},
        {"unknown district", {{"DISTRICT", "ТУЛА Г"}}, ">>>Не найден в справочнике район ТУЛА Г"},
        {"Latin house", {{"HOUSE", "14B"}}, ">>>В номере дома латинские символы"},
        {"non-resident in Russia",
         {{"REZIDENT", "F"}},
         ">>>Противоречие: Нерезидент <-> в адресе страна проживания Россия"},
        {"resident abroad",
         {{"KOD_STATE", "398"}},
         ">>>Противоречие: Резидент <-> в адресе страна не Россия"},
    };
    // The old values are read between edit() and cancel(), so nothing is written before set()
    // spoils the card.
    for (const Case& c : cases) {
        cards().edit();
        // Must name every field that some case changes. A field missing here would stay spoilt
        // after its case and add its remark to the cases that follow.
        const QStringList all = {"SURNAME",  "NAME",     "PATRON",   "INN",   "KOD_DOC",
                                 "PASP",     "DAT_BORN", "NOM_PF",   "HOUSE", "STREET",
                                 "DISTRICT", "REZIDENT", "KOD_STATE"};
        QHash<QString, QString> before;
        for (const QString& f : all)
            before[f] = cards().asString(f);
        cards().cancel();
        set(c.fields);
        bool faults = false;
        const QStringList lines = check(&faults);
        EXPECT_TRUE(faults) << c.name;
        // Looks for the remark among the lines instead of comparing the whole list, so a field
        // that upsets several checks at once may give further remarks.
        EXPECT_TRUE(lines.contains(c.remark)) << c.name << "\n" << lines.join('\n').toStdString();
        // The emptiness test comes first because last() must not be called on an empty list.
        EXPECT_TRUE(!lines.isEmpty() &&
                    lines.last().startsWith(QStringLiteral("Протокол проверки карточки: ")))
            << c.name;
        // set() has already posted the spoilt values, so they are undone by a second edit and post
        // and not by cancel().
        cards().edit();
        for (const QString& f : all)
            cards().setString(f, before[f]);
        cards().post();
    }
    // One day later than 36 500 days back is a possible birth date.
    set({{"DAT_BORN", kToday.addDays(-36499).toString("dd.MM.yyyy")}});
    // Counted from 15.03.2005, 36 500 days back is 09.04.1905, which the table above expects to be
    // refused; 36 499 days back is 10.04.1905 and passes. The rest of the card is clean again by
    // now, so the whole list can be compared.
    EXPECT_EQ(check(), QStringList());
}

// The same emptied card is checked twice, with the INN from SetUp and then without it, so the
// difference in remarks comes from the INN alone.
TEST_F(CheckKartTest, AValidInnExcusesAnEmptyDocumentBirthDateAndAddress) {
    set({{"KOD_DOC", ""},
         {"PASP", ""},
         {"DAT_BORN", ""},
         {"KOD_REGION", ""},
         {"DISTRICT", ""},
         {"TOWN", ""},
         {"PUNKT", ""},
         {"STREET", ""},
         {"HOUSE", ""}});
    EXPECT_EQ(check(), QStringList());
    set({{"INN", ""}});
    const QStringList lines = check();
    // The remark ends in a space because the document code is appended to it and is empty here;
    // compare "документа 77" in the table of cases.
    EXPECT_TRUE(lines.contains(">>>Ошибка в типе документа ")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(">>>Ошибка в дате рождения"));
    EXPECT_TRUE(lines.contains(">>>Ошибка в коде области"));
}

// REZIDENT is set to F together with the foreign KOD_STATE, since a resident abroad is a
// contradiction with a remark of its own.
TEST_F(CheckKartTest, AForeignAddressInLowerCaseGivesOneRemarkPerField) {
    set({{"KOD_STATE", "398"},
         {"REZIDENT", "F"},
         {"DISTRICT", "Almaty"},
         {"TOWN", "Almaty"},
         {"PUNKT", "Almaty"},
         {"STREET", ""}});
    const QStringList lines = check();
    // The count is 3 for DISTRICT, TOWN and PUNKT, which hold the same text; the empty STREET adds
    // none.
    EXPECT_EQ(lines.count(">>>Ошибка в наименовании Almaty"), 3) << lines.join('\n').toStdString();
}

// The names carry characters that have a meaning of their own in a search expression, so they show
// whether a name is quoted properly before it is looked up.
TEST_F(CheckKartTest, OwnListNamesWithQuotesAndBracketsAreFound) {
    const QString punkt = QStringLiteral("ЖУКОВКА \"СТАРАЯ\" (ДАЧИ) П");
    const QString street = QStringLiteral("\"НОВАЯ\" (ЗАПАДНАЯ) УЛ");
    // appendRow opens the files through a table of its own, so the classifier and the two own
    // lists are closed before the rows are added. OpenKladr with true then opens them again with
    // the new rows in place.
    OpenKladr(*sprav, false);
    sprav->ApTM_Punkt.close();
    sprav->ApTM_Street.close();
    appendRow("tabl\\M_TOWN.DBF", {{"PUNKT", punkt}});
    appendRow("tabl\\M_STREET.DBF", {{"STREET", street}});
    OpenKladr(*sprav, true);

    set({{"STREET", street}});
    QStringList lines = check();
    // A street from the own list is accepted but still reported, with a request for a copy of the
    // passport page. That differs from the "Не найдена" remark for ПОЛЕВАЯ УЛ, which is in neither
    // list.
    EXPECT_TRUE(lines.contains(">>>Улица " + street +
                               " занесена через доп. справочник. Иметь ксерокопию прописки из "
                               "паспорта."))
        << lines.join('\n').toStdString();

    set({{"PUNKT", punkt}});
    lines = check();
    EXPECT_TRUE(lines.contains(">>>Нас. пункт " + punkt +
                               " занесен через доп. справочник. Иметь ксерокопию прописки из "
                               "паспорта."))
        << lines.join('\n').toStdString();

    // A name with both kinds of quote cannot be searched: it is not found.
    const QString both = QStringLiteral("\"ЗАРЯ\" 'ЛЕС' П");
    set({{"PUNKT", both}});
    lines = check();
    EXPECT_TRUE(lines.contains(">>>Не найден в справочнике нас. пункт " + both + " для МОСКВА Г, "))
        << lines.join('\n').toStdString();
}

// Ч(...) holds the even numbers of a range, Н(...) the odd ones, and a bare range both. So 15 is
// outside Ч(2-20) but inside 1-20.
TEST(HouseList, ItemsAndRanges) {
    const struct {
        const char* list;
        const char* house;
        bool holds;
    } cases[] = {
        {"Ч(2-20)", "14", true}, {"Ч(2-20)", "15", false}, {"Н(1-19)", "15", true},
        {"1-20", "14", true},    {"1-20", "15", true},     {"5-5", "5", false},
        {"1,3,7А", "7а", true},  {"1,3,7А", "7", false},   {"Ч(2-20),1,3", "3", true},
    };
    // The less obvious rows: a range with equal bounds, 5-5, does not hold even 5; letters match
    // in either case, so 7а is found as 7А; and a plain 7 does not match 7А.
    for (const auto& c : cases)
        EXPECT_EQ(HouseInList(QString::fromUtf8(c.list), QString::fromUtf8(c.house)), c.holds)
            << c.list << " " << c.house;
    // A building given as a number is joined with к, one given as a letter is joined directly, and
    // an empty one leaves the number alone.
    EXPECT_EQ(HouseText("12", "2"), QStringLiteral("12к2"));
    EXPECT_EQ(HouseText("12", "А"), QStringLiteral("12А"));
    EXPECT_EQ(HouseText("12", ""), QStringLiteral("12"));
}

// Both outcomes of CheckHouse are covered: an empty message, with the postal index where it is
// asked for, or a remark.
TEST_F(CheckKartTest, CheckHouseOverTheClassifier) {
    // The first 13 digits of the Tverskaya code equal this home code, while those of the
    // Mozhaiskoe code differ. That is why 12А on the first street is refused for its letter and 7
    // with А on the second is looked up.
    const QString home = QStringLiteral("7700000000000");
    const QString tverskaya = QStringLiteral("77000000000000200");
    const QString mozhaiskoe = QStringLiteral("50026001000000100");
    EXPECT_EQ(CheckHouse(*sprav, tverskaya, "14", "", home).message, QString());
    EXPECT_EQ(CheckHouse(*sprav, tverskaya, "14", "", home).postalIndex, QStringLiteral("125009"));
    EXPECT_EQ(CheckHouse(*sprav, tverskaya, "15", "", home).message,
              QStringLiteral(">>>На данной улице нет дома 15"));
    // Letters in the home town are a remark; elsewhere the house is looked up.
    EXPECT_EQ(CheckHouse(*sprav, tverskaya, "12А", "", home).message,
              QStringLiteral(">>>В номере дома обнаружены буквы 12А"));
    EXPECT_EQ(CheckHouse(*sprav, mozhaiskoe, "7", "А", home).message,
              QStringLiteral(">>>На данной улице нет дома 7 корпус А"));
    // 12к2 is counted by its number in the even range; 13к2 is not in the list.
    EXPECT_EQ(CheckHouse(*sprav, mozhaiskoe, "12", "2", home).postalIndex,
              QStringLiteral("143000"));
    EXPECT_EQ(CheckHouse(*sprav, mozhaiskoe, "13", "2", home).message,
              QStringLiteral(">>>На данной улице нет дома 13 корпус 2"));
    // An empty house number has its own remark and is not reported as a house missing from the
    // street.
    EXPECT_EQ(CheckHouse(*sprav, mozhaiskoe, "", "", home).message,
              QStringLiteral(">>>Не указан номер дома в адресе."));
    // A street without house rows tells nothing.
    EXPECT_EQ(CheckHouse(*sprav, QStringLiteral("78000000000000200"), "1", "", home).message,
              QString());
}
