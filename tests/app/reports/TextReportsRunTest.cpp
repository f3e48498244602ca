// The text reports of the "Отчёты" menu over the sample folder: LastOtch.txt as kept, the
// viewer shown only after a written report.
#include "ReportsWindow.h"

#include "core/LibZE.h"

using namespace melta;

namespace {

// Runs the report items of the main window and checks LastOtch.txt together with the dialogs that
// appeared. A test marks people, sets the months in answers and triggers an item; the base class
// answers the conditions dialog and closes the viewer, noting both in answers.seen. Whole reports
// are compared byte for byte with kept files, while single rows are looked for in the text that
// written() decodes. The derived fixture repeats the statement over a folder of 2005.
class TextReportsRun : public test::ReportsWindow {
protected:
    // The file is in the DOS code page, so it is converted before it can be compared with the
    // literals here. expectGolden uses the raw bytes instead.
    QString written() const { return OemToAnsiStr(bytes(QStringLiteral("LastOtch.txt"))); }
    // Keeps the written file beside the build for a look when it differs from the kept one.
    void expectGolden(const QString& name) {
        const QByteArray got = bytes(QStringLiteral("LastOtch.txt"));
        const QByteArray kept = test::golden(name);
        if (got != kept) {
            QFile out(QDir::tempPath() + QStringLiteral("/got_") + name);
            if (out.open(QIODevice::WriteOnly))
                out.write(got);
        }
        EXPECT_EQ(got, kept) << name.toStdString();
    }
};

}  // namespace

TEST_F(TextReportsRun, PaymentsStatementOfTheFirstQuarter) {
    // The stored setting and the variable are given the same value, so the two agree during the
    // run and the output matches the kept file.
    ProgIni->writeInteger("Main", "Otst", 2);
    iOtstup = 2;
    markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ВАСИЛЬЕВ")});
    answers.firstMonth = 1;
    answers.lastMonth = 3;
    trigger("ItemOtchDok");
    // The order matters: the conditions are asked first, and the viewer opens only once there is a
    // report to show.
    EXPECT_EQ(answers.seen, (QStringList{"conditions", "viewer"}));
    expectGolden(QStringLiteral("SpravVypl2004.txt"));
    EXPECT_TRUE(written().contains(QStringLiteral("  За период с 1 по 3 мес.2004 года\r\n")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(TextReportsRun, PaymentsStatementWithoutDisabledPersons) {
    markOnly({QStringLiteral("ЗАХАРОВА")});
    answers.firstMonth = 3;
    answers.lastMonth = 3;
    trigger("ItemOtchDok");
    const QStringList lines = written().split(QStringLiteral("\r\n"));
    // Finds the first row whose label begins this way. If there is none the result is empty, so
    // the comparison fails and prints the expected row.
    const auto line = [&lines](const QString& label) {
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("| ") + label))
                return l;
        return QString();
    };
    EXPECT_EQ(line(QStringLiteral("Доходы")),
              QStringLiteral("| Доходы...................|   12500.00|           |   12500.00|"));
    // P = 0: the budget ESN itself, nothing from the relief of disabled persons.
    EXPECT_EQ(line(QStringLiteral("Исчислено в бюджет")),
              QStringLiteral("| Исчислено в бюджет.......|    3500.00|           |    3500.00|"));
    // The blanks belong to the label, which is indented in the report; without them the search
    // would not find this row.
    EXPECT_EQ(line(QStringLiteral("      от льгот")),
              QStringLiteral("|       от льгот инвалидам.|           |           |           |"));
}

TEST_F(TextReportsRun, OnlyOtherWorkersLeaveTheMainColumnBlank) {
    // The false makes both chosen people other workers, so nothing may land in the main column.
    markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ВАСИЛЬЕВ")}, false);
    answers.firstMonth = 1;
    answers.lastMonth = 3;
    trigger("ItemOtchDok");
    const QStringList lines = written().split(QStringLiteral("\r\n"));
    int rows = 0;
    for (const QString& l : lines) {
        // Keeps the rows of the table only: frame lines and text do not begin with a bar and a
        // blank, and the heading is known by its word.
        if (!l.startsWith(QStringLiteral("| ")) || l.contains(QStringLiteral("Наименование")))
            continue;
        ++rows;
        // The label with its frame takes 28 characters and each amount 12 with its bar, so the
        // columns begin at 28, 40 and 52. The main one must be 11 blanks and a bar.
        EXPECT_EQ(l.mid(28, 12), QStringLiteral("           |")) << l.toStdString();
        // With no main workers the other column and the total must be the same text.
        EXPECT_EQ(l.mid(40, 12), l.mid(52, 12)) << l.toStdString();
    }
    // Guards the loop: without a count it would also pass if no row had been recognised.
    EXPECT_EQ(rows, 32);
    EXPECT_TRUE(written().contains(
        QStringLiteral("| Доходы...................|           |   76800.00|   76800.00|")));
}

TEST_F(TextReportsRun, CancelledConditionsWriteNothing) {
    answers.conditionsOk = false;
    for (const char* item : {"ItemOtchDok", "ItemSvodDox"}) {
        SCOPED_TRACE(item);
        // The list grows from run to run, so it is emptied to show the dialogs of this item alone.
        answers.seen.clear();
        trigger(item);
        EXPECT_EQ(answers.seen, QStringList{"conditions"});
        // bytes() gives an empty array for a file that does not exist as well as for an empty one;
        // either satisfies this check.
        EXPECT_TRUE(bytes(QStringLiteral("LastOtch.txt")).isEmpty());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(TextReportsRun, CodeSummaryOfTheFirstQuarter) {
    markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ВАСИЛЬЕВ")});
    cards().first();
    answers.firstMonth = 1;
    answers.lastMonth = 3;
    trigger("ItemSvodDox");
    EXPECT_EQ(answers.seen, (QStringList{"conditions", "viewer"}));
    expectGolden(QStringLiteral("SvodDox2004.txt"));
}

TEST_F(TextReportsRun, CodeSummaryOfOtherWorkersShowsZeroMainSums) {
    markOnly({QStringLiteral("ЗАХАРОВА")}, false);
    answers.firstMonth = 1;
    answers.lastMonth = 1;
    trigger("ItemSvodDox");
    // Unlike the payments statement, which leaves a zero blank, this report prints it as 0.00.
    EXPECT_TRUE(written().contains(QStringLiteral(
        "| 2000|Оплата труда по трудовому дого|       0.00|   12500.00|   12500.00|\r\n")))
        << written().toStdString();
}

TEST_F(TextReportsRun, PaperReceptionProtocol) {
    ProgIni->writeInteger("Main", "Otst", 3);
    iOtstup = 3;
    trigger("ItemProtBook");
    // This item asks for no conditions: the viewer is the only dialog.
    EXPECT_EQ(answers.seen, QStringList{"viewer"});
    expectGolden(QStringLiteral("ProtBook2004.txt"));
}

namespace {

class TextReportsRun2005 : public TextReportsRun {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the year is already in place
    // when SetUp runs.
    TextReportsRun2005() { demoOptions.year = 2005; }
};

}  // namespace

// After 2004 the budget rows follow the ESN record's own figures.
TEST_F(TextReportsRun2005, PaymentsStatementOf2005) {
    markOnly({QStringLiteral("ЗАХАРОВА"), QStringLiteral("ВАСИЛЬЕВ")});
    answers.firstMonth = 1;
    answers.lastMonth = 3;
    trigger("ItemOtchDok");
    // The people and months are those of the 2004 statement, but the setting Otst is left as it is
    // in the folder, so the kept files may differ in more than the sums.
    expectGolden(QStringLiteral("SpravVypl2005.txt"));
}
