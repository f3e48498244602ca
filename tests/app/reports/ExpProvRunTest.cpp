// "Экспорт проводок в "1C:Бухгалтерию"" of the main window over the sample folder: the
// dialog, MeltaExp.txt as kept, the question about an existing file, and the runs that must
// write nothing.
#include "ReportsWindow.h"

#include "app/reports/ExpProv.h"
#include "core/allvar.h"

#include <QLineEdit>

using namespace melta;

namespace {

// Runs the export and import items of the main window from end to end and checks the file, the
// messages and the settings they leave. SetUp marks two people, chooses January to March and fills
// in three accounts; a test changes answers or reply, triggers the item and looks at the result.
// The dialogs are answered by the base class, which adds a word to answers.seen for each one, so
// that list shows which dialogs appeared and in what order.
class ExpProvRun : public test::ReportsWindow {
protected:
    void SetUp() override {
        ReportsWindow::SetUp();
        markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ВАСИЛЬЕВ")});
        answers.firstMonth = 1;
        answers.lastMonth = 3;
        // Called after the dialog's other fields are filled and just before its OK button is
        // pressed, so these accounts replace whatever the dialog showed.
        answers.exportDialog = [](TFormYslExp1C& form) {
            form.EditCh[kChZatr]->setText(QStringLiteral("44"));
            form.EditCh[kChNDFL]->setText(QStringLiteral("68.1"));
            form.EditCh[kChESN_Bj]->setText(QStringLiteral("69.2.1"));
        };
    }
    QByteArray file() const { return bytes(QStringLiteral("MeltaExp.txt")); }
    void expectGolden(const QString& name) {
        const QByteArray kept = test::golden(name);
        if (file() != kept) {
            // On a difference the file just written is put into the temporary folder, where it can
            // be compared with the kept one.
            QFile out(QDir::tempPath() + QStringLiteral("/got_") + name);
            if (out.open(QIODevice::WriteOnly))
                out.write(file());
        }
        EXPECT_EQ(file(), kept) << name.toStdString();
    }
    QString done() const {
        return QStringLiteral("Процедура записи фaйла ") + sPathProg +
               QStringLiteral("MeltaExp.txt закончена");
    }
};

}  // namespace

TEST_F(ExpProvRun, PostingsOfEachPerson) {
    answers.sum1C = 1;
    trigger("ItemExpProv");
    EXPECT_EQ(answers.seen, QStringList{"export"});
    expectGolden(QStringLiteral("MeltaExpPersons.txt"));
    EXPECT_EQ(messages, QStringList{done()});
    // The dialog kept its answers.
    EXPECT_EQ(ProgIni->readString("ChetExport", "sChNDFL", {}), QStringLiteral("68.1"));
    EXPECT_EQ(ProgIni->readInteger("Main", "iSum1C", 0), 1);
    // answers.choice stays 0, the item for marked cards, and is stored as this filter.
    EXPECT_EQ(ProgIni->readString("Main", "sFilSpis", {}), QStringLiteral("INSERT = 1"));
}

TEST_F(ExpProvRun, PostingsOfTheSummedSet) {
    answers.sum1C = 0;
    trigger("ItemExpProv");
    expectGolden(QStringLiteral("MeltaExpSummary.txt"));
    EXPECT_EQ(messages, QStringList{done()});
}

TEST_F(ExpProvRun, AnExistingFileIsReplacedOrAddedTo) {
    trigger("ItemExpProv");
    // One run over a folder without the file; the later runs are measured against these bytes.
    const QByteArray once = file();
    ASSERT_FALSE(once.isEmpty());
    reply = ui::No;
    // Leaves the question as the first message of the next run. value(0) gives an empty string if
    // nothing was shown, so the checks fail without a crash.
    messages.clear();
    trigger("ItemExpProv");
    // "No" adds to the file: the same postings follow the first ones byte for byte.
    EXPECT_EQ(file(), once + once);
    EXPECT_TRUE(messages.value(0).startsWith(QStringLiteral("Обновить или дополнить файл ")));
    EXPECT_TRUE(messages.value(0).endsWith(QStringLiteral("MeltaExp.txt. Обновить?")));
    reply = ui::Yes;
    trigger("ItemExpProv");
    // "Yes" replaces the doubled file, so the result is one run again.
    EXPECT_EQ(file(), once);
}

TEST_F(ExpProvRun, CancelledDialogWritesNothingAndKeepsTheSettings) {
    // Taken before the dialog opens, so a single setting written on cancel would show as a
    // difference.
    const QByteArray ini = bytes(QStringLiteral("MELTA.INI"));
    answers.conditionsOk = false;
    trigger("ItemExpProv");
    EXPECT_EQ(answers.seen, QStringList{"export"});
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("MeltaExp.txt"))));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(bytes(QStringLiteral("MELTA.INI")), ini);
}

TEST_F(ExpProvRun, FolderThatCannotBeWrittenGivesNoSuccess) {
    // MELTA.INI is a file, so no folder can exist beneath it and opening the output there has to
    // fail.
    const QString folder = path(QStringLiteral("MELTA.INI")) + QStringLiteral("\\out\\");
    ProgIni->writeString("Main", "sPathSoftOut", folder);
    trigger("ItemExpProv");
    // Exactly one message means that the success text did not follow the failure; it also guards
    // the index below.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              QStringLiteral("Файл ") + folder + QStringLiteral("MeltaExp.txt не записан."));
}

TEST_F(ExpProvRun, ImportDialogLeadsToTheReception) {
    // A value other than the expected "Z", so the check below proves that the item sets it even
    // when the dialog is cancelled.
    sPrefPost = QStringLiteral("F");
    answers.importOk = false;
    trigger("ItemImport1C");
    EXPECT_EQ(answers.seen, QStringList{"import"});
    EXPECT_EQ(sPrefPost, QStringLiteral("Z"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    answers.importOk = true;
    trigger("ItemImport1C");
    // seen collects over both runs, so index 1 is the dialog of the second. What is recorded after
    // it is not checked.
    EXPECT_EQ(answers.seen.value(1), QStringLiteral("import"));
}
