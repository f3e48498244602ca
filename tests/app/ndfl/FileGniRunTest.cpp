// "Реестр и Запись сведений для ГНИ" (F6) of the main window over the sample folder: the file
// written to the target, the cards' totals, the register, and the runs that must write nothing.
#include "app/DataPreparation.h"
#include "app/TFormMain.h"
#include "app/ndfl/FileGNI.h"
#include "app/ndfl/GniFormat.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/StampClock.h"
#include "core/forms/M_LibRun.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormPathFile.h"
#include "core/forms/TFormYslov.h"
#include "demo/DemoFolder.h"
#include "platform/report/PreparedReport.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include "support/Application.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace melta;

namespace {

int gRegisterPages = -1;
void capturePreview(report::PreparedReport& r) {
    gRegisterPages = r.pageCount();
}

// What the modal dialogs of the run are answered.
struct Answers {
    bool conditionsOk = true;
    int choice = 0;  // marked cards
    bool folderOk = true;
    QStringList seen;
};

class FileGniRun : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        dDateSost = QDateTime(QDate(2005, 2, 10), QTime(9, 0));
        SetStampClock([] { return QDateTime(QDate(2005, 2, 11), QTime(12, 34, 56)); });
        SetPreviewShower(&capturePreview);
        gRegisterPages = -1;
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return ui::Ok;
        });
        spis = std::make_unique<TSpisDModule>();
        sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
        OpenWorkTables(*spis, *sprav);
        window = std::make_unique<TFormMain>(DataModules{spis.get(), sprav.get()});
        window->show();
    }
    void TearDown() override {
        window.reset();
        CloseAllApTable(*spis);
        CloseAllApTable(*sprav);
        sprav.reset();
        spis.reset();
        ui::setMessageHandler(previous);
        SetPreviewShower(nullptr);
        SetStampClock({});
        ResetCommVar();
        sys::setProgramFolder({});
    }
    xbase::Table& cards() { return spis->ApTableSpis.table(); }
    void mark(const QList<int>& recNos) {
        for (int r : recNos) {
            cards().goTo(std::uint32_t(r));
            cards().edit();
            cards().setInteger(u"INSERT", 1);
            cards().post();
        }
    }
    // Presses F6's item and answers each dialog as it comes.
    void run() {
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* form = qobject_cast<TFormYslov*>(modal)) {
                answers.seen << QStringLiteral("conditions");
                if (!answers.conditionsOk) {
                    form->reject();
                    return;
                }
                form->setChoice(answers.choice);
                form->ButtonOKClick();
            } else if (auto* path = qobject_cast<TFormPathFile*>(modal)) {
                answers.seen << QStringLiteral("folder");
                answers.folderOk ? path->accept() : path->reject();
            } else if (auto* ask = qobject_cast<TFormAskFile*>(modal)) {
                answers.seen << QStringLiteral("written");
                ask->accept();
            }
        });
        timer.start();
        window->item(QStringLiteral("AllToFile"))->trigger();
        timer.stop();
    }
    QString firmaInn() {
        xbase::Table& firma = spis->ApTFirma.table();
        firma.first();
        return firma.asString(u"INN").trimmed();
    }
    QString targetPath(const QString& folder = QStringLiteral("A")) {
        return dir.filePath(folder + QLatin1Char('/') + FileNameGNI(firmaInn(), 1));
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList fileLines(const QString& path) {
        return QString::fromUtf8(
                   QByteArray(read(path)))  // ASCII tags only are compared through this
            .split(QStringLiteral("\r\n"));
    }

    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
    Answers answers;
    std::unique_ptr<TSpisDModule> spis;
    std::unique_ptr<TDModSprav> sprav;
    std::unique_ptr<TFormMain> window;
};

QString fromOem(const QByteArray& bytes) {
    return OemToAnsiStr(bytes);
}

}  // namespace

TEST_F(FileGniRun, WritesTheGoldenFileOfTheMarkedCards) {
    mark({1, 4});
    ProgIni->writeInteger("Main", "iNomerSprStart", 5);
    run();
    EXPECT_EQ(answers.seen, (QStringList{"conditions", "folder", "written"}));
    const QByteArray written = read(targetPath());
    const QByteArray golden =
        read(QStringLiteral(MELTA_SOURCE_DIR "/tests/app/ndfl/golden/S_marked.txt"));
    if (written != golden) {
        QFile out(QStringLiteral(MELTA_SOURCE_DIR "/tests/app/ndfl/golden/S_marked.new"));
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
    }
    EXPECT_FALSE(written.isEmpty());
    EXPECT_EQ(written, golden) << fromOem(written).toStdString();
    EXPECT_EQ(gRegisterPages, 1);
    EXPECT_TRUE(cards().filter().isEmpty());
}

TEST_F(FileGniRun, StoresTheTotalsInTheCards) {
    mark({1, 4});
    run();
    cards().goTo(1);
    EXPECT_EQ(cards().asMoney(u"SUMDOX"), Money::fromInt(505500));
    EXPECT_EQ(cards().asMoney(u"NALOGYD_F"), Money::fromInt(65715));
    EXPECT_EQ(cards().asMoney(u"NALOGYD"), Money::fromInt(65715));
    // The file in the program folder stays, the header first.
    EXPECT_EQ(read(dir.filePath("tmp_z.txt")), read(targetPath()));
    EXPECT_TRUE(read(dir.filePath("tmp.txt")).startsWith(AnsiToOemStr(QStringLiteral("ИдДок:"))));
}

TEST_F(FileGniRun, AFilterOfNobodyGivesAnEmptyFileAndRegister) {
    run();  // no card is marked
    const QString text = fromOem(read(targetPath()));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nКолДок:0\r\nСлужИнф:4.09\r\n@@@\r\n===\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("@@@\r\n===\r\n")));
    EXPECT_EQ(gRegisterPages, 1);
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
    EXPECT_EQ(gRegisterPages, -1);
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
    EXPECT_TRUE(QDir(dir.path()).entryList({"Disk*"}, QDir::AllEntries).size() == 1);
}

TEST_F(FileGniRun, ADeclinedFolderKeepsAnEarlierFile) {
    mark({1});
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
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override {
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
    EXPECT_EQ(count, 2);
}
