// Blank_04 started with the keys ANKREP, ANKEDIT, IMPORTNDFL02 and ANK2DBF over the sample.
#include "ProgramFolder.h"

#include "platform/ini/IniFile.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

QString logOf(const ProgramRun& run) {
    return run.log.join(QLatin1Char('\n'));
}

// The cards are counted by walking the table, so the expected numbers follow the sample data and
// need no change when cards are added to it.
int cardCount(const ProgramFolder& f) {
    xbase::Table spis;
    spis.open(f.file(QStringLiteral("work/YEAR2004/SPIS.DBF")), xbase::OpenMode::ReadOnly);
    int n = 0;
    for (spis.first(); !spis.eof(); spis.skip()) {
        ++n;
    }
    return n;
}

// ANKREP over all cards with the form item given; the pack's lines in code page 866.
QStringList runAnkRep(ProgramFolder& f, int adv, ProgramRun* out) {
    // The program reads its conditions from the ini file, so they are written before it starts.
    // The value 2 takes every card, iADV is the zero-based form, so 1 means "ОБМН", and the
    // questionnaires are numbered from 5.
    f.setIni(QStringLiteral("ANK"), QStringLiteral("iLica"), QStringLiteral("2"));
    f.setIni(QStringLiteral("ANK"), QStringLiteral("iADV"), QString::number(adv));
    f.setIni(QStringLiteral("ANK"), QStringLiteral("iNomAnk"), QStringLiteral("5"));
    *out = f.runBlank({QStringLiteral("ANKREP")}, QStringLiteral("answer yes\npreview ank.frp\n"));
    const QStringList files = QDir(f.file(QStringLiteral("A"))).entryList(QDir::Files);
    // Exactly one file may lie in the folder, otherwise it is unclear which one this run wrote.
    // The failure is added by hand because the fatal assertions work only in functions that return
    // nothing. The caller then gets an empty list.
    if (files.size() != 1) {
        ADD_FAILURE() << "files: " << files.join(' ').toStdString() << "\n"
                      << logOf(*out).toStdString();
        return {};
    }
    QFile file(f.file(QStringLiteral("A/") + files[0]));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The text ends with a line end, so the split leaves an empty last item. Removing it makes the
    // size of the list the true number of records.
    QStringList lines = text::fromOem(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

}  // namespace

TEST(AnketaKeys, AnkRepWritesThePackOfEveryCard) {
    ProgramFolder f;
    ProgramRun run;
    const QStringList lines = runAnkRep(f, 1, &run);
    EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
    const int cards = cardCount(f);
    // Four opening records come before one line for each card. The size is asserted because the
    // lines are read by index below.
    ASSERT_EQ(lines.size(), 4 + cards) << logOf(run).toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("\"ТИПД\",\"ОБМН\",%1").arg(cards));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\"ОБМН\",5,")));
    // Numbering starts at 5, so the last of n cards has the number 5 + n - 1, which is 4 + n. With
    // three cards the numbers are 5, 6 and 7.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("\"ОБМН\",%1,").arg(4 + cards)));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",\"МЕЛТА\",\"3.33\"")) ||
                lines[0].contains(QStringLiteral("\"4.")))
        << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QLatin1Char(';')));
    // The preview line carries a count one higher than the number of cards.
    EXPECT_EQ(run.lines(QStringLiteral("preview: %1 ank.frp").arg(1 + cards)).size(), 1)
        << logOf(run).toStdString();
    EXPECT_EQ(run.lines(QStringLiteral("message: Записать сформированные данные в файл ")).size(),
              1);
    // The file-written dialog names the pack it wrote.
    EXPECT_EQ(run.lines(QStringLiteral("written: Файл ")).size(), 1) << logOf(run).toStdString();
    // every card got its questionnaire row, and the conditions are kept
    xbase::Table ank;
    ank.open(f.file(QStringLiteral("ank/ANK.DBF")), xbase::OpenMode::ReadOnly);
    int rows = 0;
    for (ank.first(); !ank.eof(); ank.skip()) {
        ++rows;
    }
    // The sample may already hold questionnaire rows of its own, so the table has at least as many
    // rows as there are cards, not exactly as many.
    EXPECT_GE(rows, cards);
    ini::IniFile ini(f.file(QStringLiteral("MELTA.INI")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("ANK"), QStringLiteral("iADV"), -1), 1);
}

TEST(AnketaKeys, AnkEditOpensTheCardsEditorAndRefusesAMissingCard) {
    ProgramFolder f;
    const ProgramRun one = f.runBlank({QStringLiteral("ANKEDIT"), QStringLiteral("1")}, {});
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.lines(QStringLiteral("window: Редактирование карточки")).size(), 1)
        << logOf(one).toStdString();
    EXPECT_TRUE(one.lines(QStringLiteral("message: ")).isEmpty()) << logOf(one).toStdString();

    // A number that no card has brings up a message in place of the editor window, and the program
    // still ends with code 0.
    const ProgramRun none = f.runBlank({QStringLiteral("ANKEDIT"), QStringLiteral("9999")}, {});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.lines(QStringLiteral("message: Нет карточки с номером 9999.")).size(), 1)
        << logOf(none).toStdString();
    EXPECT_TRUE(none.lines(QStringLiteral("window: ")).isEmpty());

    {
        // Emptying the table needs exclusive access, and the block closes it again before the
        // program opens it.
        xbase::Table spis;
        spis.open(f.file(QStringLiteral("work/YEAR2004/SPIS.DBF")), xbase::OpenMode::Exclusive);
        spis.zap();
    }
    // The index file was built for the rows just removed, so it goes too, and the next run starts
    // without it.
    QFile::remove(f.file(QStringLiteral("work/YEAR2004/spis_fio.ntx")));
    const ProgramRun empty = f.runBlank({QStringLiteral("ANKEDIT"), QStringLiteral("1")}, {});
    EXPECT_TRUE(empty.lines(QStringLiteral("window: ")).isEmpty()) << logOf(empty).toStdString();
}

TEST(AnketaKeys, ImportsReadTheirFilesIntoTheReceptionTables) {
    ProgramFolder f;
    ProgramRun rep;
    // The pack to be imported is made by a first run with form 0, so this test also shows that the
    // program can read back what it writes.
    const QStringList pack = runAnkRep(f, 0, &rep);
    ASSERT_FALSE(pack.isEmpty());
    // runAnkRep returned lines, so the folder holds exactly one file, and this is its name.
    const QString name = QDir(f.file(QStringLiteral("A"))).entryList(QDir::Files).value(0);
    const ProgramRun back =
        f.runBlank({QStringLiteral("ANK2DBF")}, QStringLiteral("open A/") + name + '\n');
    EXPECT_EQ(back.exitCode, 0);
    // The four opening records are not persons: a pack of ten lines adds six rows.
    EXPECT_EQ(back.lines(QStringLiteral("message: Добавлено %1 строк").arg(pack.size() - 4)).size(),
              1)
        << logOf(back).toStdString();
    const QStringList tables = QDir(f.file(QStringLiteral("POST_BOX"))).entryList(QDir::Files);
    // Letter case is ignored here because the file system may keep or change it.
    EXPECT_TRUE(tables.contains(QStringLiteral("ZSPI0401.DBF"), Qt::CaseInsensitive) &&
                tables.contains(QStringLiteral("ZDOX0401.DBF"), Qt::CaseInsensitive))
        << tables.join(' ').toStdString();

    QFile ndfl(f.file(QStringLiteral("S1234501.txt")));
    ASSERT_TRUE(ndfl.open(QIODevice::WriteOnly));
    // The separators cut the text into a head and two persons. The second person has a surname
    // with no commas after it and still counts, while the separator right before the closing line
    // adds nothing.
    ndfl.write(
        text::toOem(QStringLiteral("ИНН:1\r\n@@@\r\nФИО:Иванов,Иван,Иванович\r\n@@@\r\n"
                                   "ФИО:Петров\r\n@@@\r\n===\r\n")));
    ndfl.close();
    const ProgramRun income =
        f.runBlank({QStringLiteral("IMPORTNDFL02")}, QStringLiteral("open S1234501.txt\n"));
    EXPECT_EQ(income.lines(QStringLiteral("message: Добавлено 2 строк")).size(), 1)
        << logOf(income).toStdString();
    // With no answer in the script the open dialog counts as cancelled: it is shown once, and no
    // message follows.
    const ProgramRun cancelled = f.runBlank({QStringLiteral("IMPORTNDFL02")}, {});
    EXPECT_EQ(cancelled.lines(QStringLiteral("open dialog: ")).size(), 1);
    EXPECT_TRUE(cancelled.lines(QStringLiteral("message: ")).isEmpty());
}

// melta_44's items start Blank_04 with their keys: the card editor on the current card, the
// questionnaires over every card.
TEST(AnketaKeys, MainProgramItemsStartTheirKeys) {
    ProgramFolder f;
    const ProgramRun edit = f.runMain(QStringLiteral("ItemAnkEditDLL"), {});
    EXPECT_EQ(edit.exitCode, 0) << edit.output.toStdString();
    // The space after the key matters: it shows that something follows ANKEDIT on the command
    // line, as the editor needs a card number. The check is fatal, since the window below depends
    // on it.
    ASSERT_EQ(edit.lines(QStringLiteral("arguments: ANKEDIT ")).size(), 1)
        << logOf(edit).toStdString();
    EXPECT_EQ(edit.lines(QStringLiteral("window: Редактирование карточки")).size(), 1)
        << logOf(edit).toStdString();

    f.setIni(QStringLiteral("ANK"), QStringLiteral("iLica"), QStringLiteral("2"));
    // The answer "no" goes to the question about writing the file, so the preview and the question
    // appear but no pack is written.
    const ProgramRun rep =
        f.runMain(QStringLiteral("ItemAnkRepDLL"), QStringLiteral("answer no\n"));
    EXPECT_EQ(rep.exitCode, 0) << rep.output.toStdString();
    EXPECT_EQ(rep.lines(QStringLiteral("arguments: ANKREP")).size(), 1) << logOf(rep).toStdString();
    EXPECT_EQ(rep.lines(QStringLiteral("preview: ")).size(), 1) << logOf(rep).toStdString();
    EXPECT_EQ(rep.lines(QStringLiteral("message: Записать сформированные данные в файл ")).size(),
              1);
    // Both a missing folder and an empty one are accepted, since the program may create the folder
    // before it asks.
    EXPECT_FALSE(QDir(f.file(QStringLiteral("A"))).exists() &&
                 !QDir(f.file(QStringLiteral("A"))).entryList(QDir::Files).isEmpty());
}
