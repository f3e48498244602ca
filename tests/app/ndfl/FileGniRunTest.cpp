// "Реестр и Запись сведений для ГНИ" (F6) of the main window over the sample folder: the file
// written to the target, the cards' totals, the register, and the runs that must write nothing.
#include "NdflWindow.h"

#include "app/ndfl/FileGNI.h"
#include "core/SpisNdflSource.h"

#include <QBuffer>

using namespace melta;

namespace {

// Starts the main window's AllToFile item and inspects what it leaves behind: the target file, the
// temporary files, the totals in the cards, the register in the preview and the list of dialogs
// asked. A test marks cards and sets the prepared answers or settings first, then calls run(),
// then reads the results. One test bypasses the window and calls ListGNIBild with a device that
// fills up.
class FileGniRun : public test::NdflWindow {
protected:
    void run() { trigger("AllToFile"); }
    QString firmaInn() {
        xbase::Table& firma = spis->ApTFirma.table();
        firma.first();
        return firma.asString(u"INN").trimmed();
    }
    QString targetPath(const QString& folder = QStringLiteral("A")) {
        return dir.filePath(folder + QLatin1Char('/') + FileNameGNI(firmaInn(), 1));
    }
    // A file that cannot be opened reads as empty bytes, the same as an empty file. A comparison
    // of two read() results therefore needs its own check that something was read.
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QString fromOem(const QByteArray& bytes) {
    return OemToAnsiStr(bytes);
}

}  // namespace

TEST_F(FileGniRun, WritesTheGoldenFileOfTheMarkedCards) {
    mark({1, 4});
    // Numbering starts from this setting, so the two marked cards appear in the register as 5 and
    // 6.
    ProgIni->writeInteger("Main", "iNomerSprStart", 5);
    run();
    EXPECT_EQ(answers.seen, (QStringList{"conditions", "folder", "written"}));
    const QByteArray written = read(targetPath());
    const QByteArray golden =
        read(QStringLiteral(MELTA_SOURCE_DIR "/tests/app/ndfl/golden/S_marked.txt"));
    // On a mismatch the real output is stored beside the golden file, so the two can be compared
    // with a diff tool.
    if (written != golden) {
        QFile out(QStringLiteral(MELTA_SOURCE_DIR "/tests/app/ndfl/golden/S_marked.new"));
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
    }
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, golden) << fromOem(written).toStdString();
    EXPECT_EQ(test::shownReport().pageCount(), 1);
    const QStringList shown = shownTexts();
    for (const QString& text : {QStringLiteral("5"), QStringLiteral("ИВАНОВ И. И."),
                                QStringLiteral("6"), QStringLiteral("КУЗНЕЦОВА О. И."),
                                QStringLiteral("714300.00"), QStringLiteral("92768.00")})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString();
    // The run narrows the cards with a filter and must take it off again, or the window would go
    // on showing only part of them.
    EXPECT_TRUE(cards().filter().isEmpty());
}

TEST_F(FileGniRun, StoresTheTotalsInTheCards) {
    mark({1, 4});
    run();
    cards().goTo(1);
    // 13 % of 505500 is 65715, and the run stores that sum in both tax fields.
    EXPECT_EQ(cards().asMoney(u"SUMDOX"), Money::fromInt(505500));
    EXPECT_EQ(cards().asMoney(u"NALOGYD_F"), Money::fromInt(65715));
    EXPECT_EQ(cards().asMoney(u"NALOGYD"), Money::fromInt(65715));
    // The file in the program folder stays, the header first.
    EXPECT_EQ(read(dir.filePath("tmp_z.txt")), read(targetPath()));
    // tmp.txt holds the persons' blocks alone: it opens with a block's ИдДок: line, where the
    // complete file opens with ИдФайл:. The expected text is converted because the file is in the
    // OEM code page.
    EXPECT_TRUE(read(dir.filePath("tmp.txt")).startsWith(AnsiToOemStr(QStringLiteral("ИдДок:"))));
}

TEST_F(FileGniRun, AFilterOfNobodyGivesAnEmptyFileAndRegister) {
    run();  // no card is marked
    const QString text = fromOem(read(targetPath()));
    // The header's closing @@@ is followed at once by the final ===, so no person's block stands
    // between them.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nКолДок:0\r\nСлужИнф:4.09\r\n@@@\r\n===\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("@@@\r\n===\r\n")));
    EXPECT_EQ(test::shownReport().pageCount(), 1);
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("ИВАНОВ И. И.")));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Итого")));
}

TEST_F(FileGniRun, CancelWritesNothingAndChangesNoCard) {
    mark({1});
    answers.conditionsOk = false;
    run();
    EXPECT_EQ(answers.seen, QStringList{"conditions"});
    EXPECT_FALSE(QFile::exists(dir.filePath("tmp.txt")));
    EXPECT_FALSE(QFile::exists(targetPath()));
    cards().goTo(1);
    EXPECT_TRUE(cards().asMoney(u"SUMDOX").isZero());
    // No register may be shown either, since the run ends at its first dialog.
    EXPECT_EQ(test::shownCount(), 0);
}

TEST_F(FileGniRun, ATargetThatCannotBeWrittenIsRefused) {
    mark({1});
    // The target folder's place is taken by a file: nothing can be written there.
    QFile blocker(dir.filePath("Disk"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProgIni->writeString("Main", "sPathGNI", "Disk\\");
    run();
    const QString name = FileNameGNI(firmaInn(), 1).toLower();
    EXPECT_TRUE(messages.contains(QStringLiteral("Отказ в записи файла disk\\") + name))
        << messages.join('|').toStdString();
    EXPECT_EQ(answers.seen, (QStringList{"conditions", "folder"}));
    // The blocker must still be the only entry of that name: the failed run made no folder or file
    // next to it.
    EXPECT_TRUE(QDir(dir.path()).entryList({"Disk*"}, QDir::AllEntries).size() == 1);
}

TEST_F(FileGniRun, ADeclinedFolderKeepsAnEarlierFile) {
    mark({1});
    // QFile does not create folders, so A must exist before the earlier file can be opened for
    // writing.
    QDir(dir.path()).mkpath("A");
    QFile earlier(targetPath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    answers.folderOk = false;
    run();
    EXPECT_EQ(read(targetPath()), QByteArray("earlier"));
    EXPECT_TRUE(messages.contains(QStringLiteral("Отказ в записи файла a:\\") +
                                  FileNameGNI(firmaInn(), 1).toLower()))
        << messages.join('|').toStdString();
}

namespace {

// A device that takes the first bytes and refuses the rest, as a full disk does.
class FullDevice : public QIODevice {
public:
    // Opens itself, because QIODevice refuses writes to a device that is not open.
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
        // A piece larger than the room left is refused whole, not cut to fit. With room for 100
        // bytes, a piece of 60 is taken and a following one of 50 gets -1, while 40 bytes stay
        // free.
        if (size > room_)
            return -1;
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

}  // namespace

TEST_F(FileGniRun, ALineThatCannotBeWrittenStopsTheBlocks) {
    mark({1, 4});
    SpisNdflSource source(*spis);
    FullDevice device(100);
    int count = 0;
    EXPECT_FALSE(ListGNIBild(*spis, source, {}, ReadGniConditions(), QStringLiteral("INSERT = 1"),
                             device, count));
    // Both marked cards are counted although the call failed, so the count says nothing about how
    // many blocks were written.
    EXPECT_EQ(count, 2);
}

TEST_F(FileGniRun, FaultyRequisitesAskBeforeTheRun) {
    xbase::Table& firma = spis->ApTFirma.table();
    firma.first();
    firma.edit();
    firma.setString(u"INN", QStringLiteral("7701000018"));  // a wrong check digit
    firma.post();
    const QString question =
        QStringLiteral("Обнаружены ошибки в реквизитах организации. Продолжать?");
    // Answering No ends the run before the conditions dialog, so no dialog is recorded and tmp.txt
    // is not made.
    reply = ui::No;
    run();
    EXPECT_TRUE(messages.contains(question));
    EXPECT_TRUE(answers.seen.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("tmp.txt")));

    // The first run left the same question in the list; without clearing, the next check would
    // pass even if the second run did not ask.
    messages.clear();
    reply = ui::Yes;
    run();
    EXPECT_TRUE(messages.contains(question));
    EXPECT_EQ(answers.seen.value(0), QStringLiteral("conditions"));
}

TEST_F(FileGniRun, TheRegistersLastRowStandsWithItsSummary) {
    answers.choice = 3;  // all 30 cards: the last row and the summary do not fit on page 1
    run();
    const report::PreparedReport& shown = test::shownReport();
    // Must stop the test on failure, since pages[1] is read next and would lie outside the list if
    // there were one page.
    ASSERT_EQ(shown.pageCount(), 2);
    QStringList last;
    for (const auto& object : shown.pages[1].objects)
        last << object.text;
    EXPECT_TRUE(last.contains(QStringLiteral("30"))) << last.join('|').toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Итого")));
    // Row 29 stays on page 1: only the last row moves over to keep the summary company.
    EXPECT_FALSE(last.contains(QStringLiteral("29")));
}
