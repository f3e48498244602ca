// The questionnaire data module over a program folder, a whole pack against a kept file, and
// the import of packs and income-statement files into the reception tables.
#include "AnkFolder.h"

#include "platform/text/CodePage.h"
#include "reports/pfr/AnkDataMod.h"
#include "reports/pfr/AnkFile.h"
#include "reports/pfr/AnkPrint.h"
#include "reports/pfr/CallAnk.h"
#include "reports/pfr/Txt2Dbf.h"

#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <csignal>

using namespace melta;

namespace {

// A file that cannot be opened reads as empty, so a check against it only means something when the
// expected bytes are not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pack of the module's persons as the run writes it, each given a questionnaire row.
QStringList pack(TDataModule1& dm, int form, int first, const QDate& date) {
    // The first pass creates the questionnaire rows and counts the persons. AnkPackLines comes
    // after it because it takes the finished count and needs the rows in place.
    int count = 0;
    for (dm.spisFirst(); !dm.taSPIS.table().eof(); dm.spisNext()) {
        dm.ensureAnkRow();
        ++count;
    }
    AnkRun run;
    run.FormAnk = form;
    run.NomAnkStart = first;
    run.DateAnk = date;
    return AnkPackLines(dm, run, count);
}

// Collects what an import would show to the user. The callback keeps a pointer to this object, so
// the object must live until the import returns. The second callback is left empty.
struct Messages {
    QStringList shown;
    ImportUi ui() {
        return {[this](const QString& t) { shown << t; }, {}};
    }
};

}  // namespace

TEST_F(AnkFolder, NewQuestionnaireRowGetsItsDefaultsAndEmptyValuesBeforeIt) {
    // This test expects no message from the module, so any text passed here is a failure.
    TDataModule1 dm([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    dm.spisFirst();
    EXPECT_FALSE(dm.ankFound());
    // The values can be asked for before a questionnaire row exists. Sex and birth date then come
    // from the person's card, while the issuing body stays empty.
    const TManAnk before = GetManAnk(dm);
    EXPECT_EQ(before.Priz, QStringLiteral("СТАНДАРТ"));
    EXPECT_EQ(before.Pol, QStringLiteral("Мужской"));
    EXPECT_EQ(before.DataBorn, QStringLiteral("\"01\" января 1970 года"));
    EXPECT_TRUE(before.Mvd.isEmpty());
    EXPECT_FALSE(dm.taAnk.table().asBool(u"RRR"));  // at the end: every field reads empty
    dm.ensureAnkRow();
    ASSERT_TRUE(dm.ankFound());
    const xbase::Table& ank = dm.taAnk.table();
    EXPECT_EQ(ank.asString(u"UNIC"), QStringLiteral("00000011"));
    // A new row takes the sex from the card and starts marked as a changed name, but not as a
    // changed birth date or address.
    EXPECT_TRUE(ank.asBool(u"RRR"));
    EXPECT_TRUE(ank.asBool(u"POL"));
    EXPECT_TRUE(ank.asBool(u"ISNEWFIO"));
    EXPECT_FALSE(ank.asBool(u"ISNEWDBORN"));
    EXPECT_FALSE(ank.asBool(u"ISNEWADRES"));
    // The row just created belongs to the first person. Moving on must look up the second person,
    // who has none yet.
    dm.spisNext();
    EXPECT_FALSE(dm.ankFound());
}

TEST_F(AnkFolder, MissingTableIsNamedBeforeTheOpenFails) {
    QFile::remove(path("tabl\\TYPES.DBF"));
    QStringList shown;
    // The constructor must report the missing table through the callback and then throw, so the
    // user learns the file name before the failure.
    EXPECT_ANY_THROW(TDataModule1 dm([&](const QString& t) { shown << t; }));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Отсутствует файл ")));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("TYPES.DBF")));
}

TEST_F(AnkFolder, PackOfThreeExchangeQuestionnairesMatchesTheKeptFile) {
    TDataModule1 dm;
    // Form 2 is the exchange questionnaire, and numbering starts at 5, so the three persons get 5,
    // 6 and 7.
    const QStringList lines = pack(dm, 2, 5, QDate(2005, 2, 15));
    const xbase::Table& f = dm.Tafirma.table();
    // The last group of 087-101-000001 gives the start of the name, and pack number 1 gives the
    // extension 001.
    const QString name = AnkFileName(f.asString(u"REG_PF"), 1);
    EXPECT_EQ(name, QStringLiteral("00000100.001"));
    const QString target = path("A\\" + name);
    QString error;
    ASSERT_TRUE(WriteAnkLines(target, lines, &error)) << error.toStdString();
    const QByteArray actual = readAll(target);
    const QByteArray kept =
        readAll(QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/anketa/adv2_pack.txt"));
    // On a difference the produced bytes are saved in the current directory, where they can be
    // compared with the kept file. The expectation below still fails.
    if (actual != kept) {
        QFile out(QDir::currentPath() + "/adv2_pack.txt.actual");
        if (out.open(QIODevice::WriteOnly)) {
            out.write(actual);
        }
    }
    EXPECT_EQ(actual, kept);
}

TEST_F(AnkFolder, FailedWriteLeavesTheEarlierFile) {
    const QString target = path("A\\00000100.001");
    QDir().mkpath(path("A"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // A file size limit makes the write fail part way, whoever runs the test.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that the code can handle.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, so it can be raised again without special rights. The 200
    // lines of 80 characters make at least 16000 bytes, well over 4096, so the write stops part
    // way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written =
        WriteAnkLines(target, QStringList(200, QString(80, QLatin1Char('x'))), &error);
    // The limit and the signal handler hold for the whole process, so they are restored before the
    // checks, which may write output themselves.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(target), QByteArray("earlier"));
    // The earlier file must be the only one in the folder, so a failed write may not leave a
    // partial or temporary file behind.
    EXPECT_EQ(QDir(path("A")).entryList(QDir::Files), QStringList{QStringLiteral("00000100.001")});
}

TEST_F(AnkFolder, QuestionnairePackComesBackAsPersons) {
    QString target;
    {
        // The module lives in its own block so that its tables are closed before the import
        // starts.
        TDataModule1 dm;
        dm.spisFirst();
        dm.spisNext();
        dm.ensureAnkRow();  // БЕЛОВА: no address, a comma in "Кем выдан"
        dm.taAnk.table().edit();
        // The comma stands inside a quoted field. A reader that split the line at every comma
        // would shift all the fields after it.
        dm.taAnk.table().setString(u"MBD", QStringLiteral("ОВД Г. ТУЛЫ, ЦЕНТР"));
        dm.taAnk.table().post();
        target = path("A\\adv1.txt");
        QString error;
        ASSERT_TRUE(WriteAnkLines(target, pack(dm, 1, 1, QDate(2005, 2, 15)), &error));
    }
    Messages m;
    EXPECT_EQ(ReadAnkFile(target, m.ui()), kCardCount);
    EXPECT_EQ(m.shown, QStringList{QStringLiteral("Добавлено 3 строк")});
    xbase::Table z;
    // The name is in lower case here and in upper case in the income statement test. The path is
    // expected to find the file either way.
    z.open(path("POST_BOX\\zspi0401.dbf"), xbase::OpenMode::ReadOnly);
    z.first();
    // The table is walked together with the cards, so the import must also keep the order of the
    // pack.
    for (int i = 0; i < kCardCount; ++i, z.skip()) {
        const AnkCard& c = cards()[i];
        ASSERT_FALSE(z.eof());
        EXPECT_EQ(z.asString(u"SURNAME"), QString::fromUtf8(c.surname));
        EXPECT_EQ(z.asString(u"NAME"), QString::fromUtf8(c.name));
        EXPECT_EQ(z.asString(u"PATRON"), QString::fromUtf8(c.patron));
        EXPECT_EQ(z.asBool(u"MAN"), c.man);
        // An unknown birth date does not come back empty but as 01.01.1901.
        EXPECT_EQ(z.asDate(u"DAT_BORN"), c.born.isValid() ? c.born : QDate(1901, 1, 1));
        EXPECT_EQ(z.asString(u"KOD_DOC"), QStringLiteral("21"));
        EXPECT_EQ(z.asInteger(u"KOD_STATE"), 643);
        // The third card has a flat but no street. Its empty street must stay empty, and the flat
        // must not slide into another field.
        EXPECT_EQ(z.asString(u"STREET"), QString::fromUtf8(c.street)) << c.surname;
        EXPECT_EQ(z.asString(u"FLAT"), QString::fromUtf8(c.flat)) << c.surname;
    }
    z.first();
    EXPECT_EQ(z.asString(u"KOD_REGION"), QStringLiteral("77"));
    EXPECT_EQ(z.asInteger(u"FACE_PI"), 125009);
    EXPECT_EQ(z.asString(u"PASP"), QStringLiteral("45 03 123456"));
    z.skip();
    // The hyphen in the series "IV-АИ" comes back as a space, so this passport differs from its
    // card and is checked on its own.
    EXPECT_EQ(z.asString(u"PASP"), QStringLiteral("IV АИ 654321"));
    EXPECT_EQ(z.asString(u"KOD_REGION"), QString());
    EXPECT_TRUE(QFile::exists(path("POST_BOX\\ZDOX0401.DBF")));
}

TEST_F(AnkFolder, BadPacksAreRefusedWithAMessage) {
    // A valid beginning of three lines. Each case that uses it adds the line with the type of the
    // documents, so the refusal depends on what follows.
    const QByteArray head =
        text::toOem(QStringLiteral("\"ЗГЛВ\",\"04.00\",\"МЕЛТА\",\"3.33\"\r\n\"РБТД\",\"РБТД\","
                                   "\"1\",,0,\"\"\r\n\"ПАЧК\",1\r\n"));
    // The first three cases are refused as a whole. In the last one the postal code 12A and the
    // line with 60 extra commas each cost one person, while the third line, though cut short after
    // the sex, is still added. One bad line must not stop the import.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList messages;
    } cases[] = {
        {"exchange pack",
         head + text::toOem(QStringLiteral("\"ТИПД\",\"ОБМН\",0\r\n")),
         {QStringLiteral("Этот файл не содержит анкет")}},
        {"two lines",
         text::toOem(QStringLiteral("\"ЗГЛВ\"\r\n\"РБТД\"\r\n")),
         {QStringLiteral("Этот файл не содержит анкет")}},
        {"empty file", QByteArray(), {QStringLiteral("Этот файл не содержит анкет")}},
        {"a postal code that is no number and a line of too many fields",
         head + text::toOem(QStringLiteral("\"ТИПД\",\"АНКТ\",3\r\n"
                                           "\"АНКТ\",1,\"\",\"ИВАНОВ\",\"И\",\"И\",\"М\",\"\","
                                           "\"01/01/1970\",0,0,0,\"\",\"\",\"\",\"\",\"\",\"\","
                                           "\"\",\"\",\"\",\"\",0,\"\",\"\",\",12A,,,,,,,,\","
                                           "\"\",\"\"\r\n") +
                            QStringLiteral("\"АНКТ\",2,\"\",\"ПЕТРОВ\",\"П\",\"П\"") +
                            QString(60, QLatin1Char(',')) +
                            QStringLiteral("\r\n\"АНКТ\",3,\"\",\"СИДОРОВ\",\"С\","
                                           "\"С\",\"Ж\"\r\n")),
         {QStringLiteral("Не удалось добавить запись \"ИВАНОВ И И\""),
          QStringLiteral("Не удалось добавить запись \"ПЕТРОВ П П\""),
          QStringLiteral("Добавлено 1 строк")}},
    };
    for (const auto& c : cases) {
        const QString file = path("bad.txt");
        QFile f(file);
        // All cases use the same file name, so the content of the earlier case has to be cut off.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        Messages m;
        ReadAnkFile(file, m.ui());
        // The whole list is compared, so the order of the messages and the absence of others are
        // checked too.
        EXPECT_EQ(m.shown, c.messages) << c.name;
    }
}

TEST_F(AnkFolder, IncomeStatementFileByItsTags) {
    const QString file = path("S1234501.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A line of @@@ ends a block and === ends the file. The first block holds the sender's data,
    // the next two give persons, and the block with nothing but a tax number is not added. The
    // name after === must not be read, which leaves two persons.
    f.write(text::toOem(QStringLiteral(
        "ВерсФорм:1.02\r\nИНН:7701\r\n@@@\r\n"
        "ИННФЛ:770123456789999\r\nСтатусФЛ:2\r\nФИО:Иванов\r\nУдЛичн:21,45 03 123456\r\n"
        "ДатаРожд:05.03.1970\r\nНомСтрСвид:112-233-445 95\r\n"
        "АдрМЖ:,125009,77,,,,ТВЕРСКАЯ УЛ,7,,12\r\n@@@\r\n"
        "ФИО:А,Б,В,Г\r\nСтатусФЛ:1\r\nДатаРожд:00.00.0000\r\n@@@\r\n"
        "ИННФЛ:1\r\n@@@\r\n===\r\nФИО:ПОСЛЕ,КОНЦА\r\n")));
    f.close();
    Messages m;
    EXPECT_EQ(ReadNdfl02File(file, m.ui()), 2);
    EXPECT_EQ(m.shown, QStringList{QStringLiteral("Добавлено 2 строк")});
    xbase::Table z;
    z.open(path("POST_BOX\\ZSPI0401.DBF"), xbase::OpenMode::ReadOnly);
    z.first();
    // The stored number has 15 digits and is cut to the first 12.
    EXPECT_EQ(z.asString(u"INN"), QStringLiteral("770123456789"));
    // Status 2 gives a person who is not a resident, and status 1 in the second block gives a
    // resident.
    EXPECT_FALSE(z.asBool(u"REZIDENT"));
    // The name line is split at commas, not at spaces. Without a comma the whole text is the
    // surname, and the name stays empty.
    EXPECT_EQ(z.asString(u"SURNAME"), QStringLiteral("Иванов"));
    EXPECT_EQ(z.asString(u"NAME"), QString());
    // The document line is split at its comma: 21 is the code and the rest is the passport.
    EXPECT_EQ(z.asString(u"KOD_DOC"), QStringLiteral("21"));
    EXPECT_EQ(z.asString(u"PASP"), QStringLiteral("45 03 123456"));
    EXPECT_EQ(z.asDate(u"DAT_BORN"), QDate(1970, 3, 5));
    EXPECT_EQ(z.asString(u"NOM_PF"), QStringLiteral("112-233-445 95"));
    EXPECT_EQ(z.asInteger(u"KOD_STATE"), 643);
    // The address line has region 77 and no town of its own, and the district, town and settlement
    // are all filled with the city.
    EXPECT_EQ(z.asString(u"TOWN"), QStringLiteral("МОСКВА Г"));
    EXPECT_EQ(z.asString(u"DISTRICT"), QStringLiteral("МОСКВА Г"));
    EXPECT_EQ(z.asString(u"PUNKT"), QStringLiteral("МОСКВА Г"));
    EXPECT_EQ(z.asString(u"FLAT"), QStringLiteral("12"));
    z.skip();
    EXPECT_EQ(z.asString(u"SURNAME"), QStringLiteral("А"));
    EXPECT_EQ(z.asString(u"NAME"), QStringLiteral("Б"));
    // Only the first two commas divide the name, so whatever follows the second one stays together
    // in the patronymic.
    EXPECT_EQ(z.asString(u"PATRON"), QStringLiteral("В,Г"));
    EXPECT_TRUE(z.asBool(u"REZIDENT"));
    // A date of zeros gives an empty date here, not the 01.01.1901 of the questionnaire import.
    EXPECT_FALSE(z.asDate(u"DAT_BORN").isValid());
    EXPECT_EQ(z.asString(u"KOD_STATE"), QString());  // no address line: no country either
    // The next step must reach the end of the table, which proves that no third person was
    // written.
    z.skip();
    EXPECT_TRUE(z.eof());
    // Closed first, so that the raw bytes are read from a file no longer held by this table.
    z.close();
    // the table's own bytes are code page 866
    const QByteArray bytes = readAll(path("POST_BOX\\ZSPI0401.DBF"));
    EXPECT_TRUE(bytes.contains(text::toOem(QStringLiteral("Иванов"))));
}

TEST(AnkPrintValues, AddressLineAndPeriod) {
    // The postal code is set right-aligned in six places: 4100 gets two spaces before it, and 0
    // leaves all six blank. The word after it thus starts at the same column.
    EXPECT_EQ(AnkAddressLine(QStringLiteral("125009"), QStringLiteral("МОСКВА Г")),
              QStringLiteral("Индекс 125009   Адрес   МОСКВА Г"));
    EXPECT_EQ(AnkAddressLine(QStringLiteral("0"), QStringLiteral("ТУЛА")),
              QStringLiteral("Индекс          Адрес   ТУЛА"));
    EXPECT_EQ(AnkAddressLine(QStringLiteral("4100"), QString()),
              QStringLiteral("Индекс   4100   Адрес   "));
    // 0 marks all four quarters, 1 the first two and 2 the last two. A missing mark is replaced by
    // three spaces, so the line keeps its length.
    EXPECT_EQ(AnkPeriodText(0), QStringLiteral("I[x]     II[x]     III[x]     IV[x]     "));
    EXPECT_EQ(AnkPeriodText(1), QStringLiteral("I[x]     II[x]     III        IV        "));
    EXPECT_EQ(AnkPeriodText(2), QStringLiteral("I        II        III[x]     IV[x]     "));
}

TEST_F(AnkFolder, PrintHasTheInventoryAndAPagePerPerson) {
    TDataModule1 dm;
    // Every person needs a questionnaire row before printing, as in the pack helper.
    for (dm.spisFirst(); !dm.taSPIS.table().eof(); dm.spisNext()) {
        dm.ensureAnkRow();
    }
    AnkRun run;
    run.FormAnk = 2;
    run.NomAnkStart = 5;
    run.DateAnk = QDate(2005, 2, 15);
    AnkPrint print(dm, run, kCardCount);
    QString error;
    ASSERT_TRUE(print.prepare(&error)) << error.toStdString();
    const report::PreparedReport& r = print.report().prepared();
    // One page for the inventory and one for each person.
    ASSERT_EQ(r.pageCount(), 1 + kCardCount);
    QVariant v;
    ASSERT_TRUE(print.value(QStringLiteral("COLDOK2"), &v));
    EXPECT_EQ(v.toInt(), kCardCount);
    // The name is given in lower case and is still found. For form 2 the number of documents
    // appears under COLDOK2, while COLDOK1 is known but empty.
    ASSERT_TRUE(print.value(QStringLiteral("coldok1"), &v));
    EXPECT_EQ(v.toString(), QString());
    // An unknown name returns false, which differs from a known name with an empty value.
    EXPECT_FALSE(print.value(QStringLiteral("NOSUCHNAME"), &v));
    // ADV-2 pages: no address and no birth date unless marked as changed
    dm.spisFirst();
    // The module was set back to the first person just above, because value reads from the current
    // record and preparing the report has moved it.
    ASSERT_TRUE(print.value(QStringLiteral("VNADRES"), &v));
    EXPECT_EQ(v.toString(), QString());
    ASSERT_TRUE(print.value(QStringLiteral("VNDATABORN"), &v));
    EXPECT_EQ(v.toString(), QString());
    ASSERT_TRUE(print.value(QStringLiteral("FAMOLD"), &v));
    EXPECT_EQ(v.toString(), QStringLiteral("АВДЕЕВ"));
    ASSERT_TRUE(print.value(QStringLiteral("VNDATA"), &v));
    EXPECT_EQ(v.toString(), QStringLiteral("\"15\" февраля 2005 года"));
    // the page of the second person shows its questionnaire number
    QStringList texts;
    // Page 0 is the inventory and page 1 the first person, so index 2 is the second person, whose
    // number is 5 + 1 = 6.
    for (const auto& o : r.pages[2].objects) {
        texts << o.text;
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("№ 6"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("БЕЛОВА"))) << texts.join('|').toStdString();
}
