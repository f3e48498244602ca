/*
 * Checks how a text in code page 866 is cut into pages, and how the viewer window shows, prints
 * and hands on those pages. The page tests work on bytes in memory. The window tests first write
 * such bytes to a file in a temporary folder and open a form on it, so both kinds draw on the same
 * line builder. Message boxes, the raw printer command and the opening of file URLs are replaced
 * by hooks that outlive a test, so a test that sets one has to put it back before its own
 * variables go.
 */
#include "core/forms/TFormTwoTxtStr.h"
#include "core/forms/TxtPages.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RawPrinter.h"

#include "support/Application.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Lines "строка 1" .. "строка n" in 866, CR LF each; a form feed put into the given lines.
QByteArray numberedLines(int n, const QList<int>& formFeedLines = {}) {
    QByteArray out;
    for (int i = 1; i <= n; ++i) {
        QByteArray line = text::toOem(QStringLiteral("строка %1").arg(i));
        if (formFeedLines.contains(i))
            line.prepend('\f');
        out += line + "\r\n";
    }
    return out;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    // The name is fixed, so a second call in the same folder overwrites the first file. The file
    // is closed when f goes out of scope on return, so the bytes are on disk before a form reads
    // them.
    const QString path = dir.filePath(QStringLiteral("LastOtch.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

TEST(TxtPages, SixtyLinesAPage) {
    const TxtPages pages(numberedLines(125));
    // 125 lines make 60 + 60 + 5.
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.pageLines(1).size(), 60);
    EXPECT_EQ(pages.pageLines(2).size(), 60);
    EXPECT_EQ(pages.pageLines(3).size(), 5);
    EXPECT_EQ(pages.pageLines(2).first(), QStringLiteral("строка 61"));
    EXPECT_EQ(pages.pageLines(3).last(), QStringLiteral("строка 125"));
    // pageStart counts bytes in the source text, not lines or characters. Page 2 starts after 9
    // lines of 10 bytes and 51 lines of 11 bytes, at 651.
    EXPECT_EQ(pages.pageStart(2), numberedLines(60).size());
    // A text that ends exactly on a page boundary gets no empty page after it, and an empty text
    // has no page at all.
    EXPECT_EQ(TxtPages(numberedLines(120)).pageCount(), 2);
    EXPECT_EQ(TxtPages(QByteArray()).pageCount(), 0);
}

TEST(TxtPages, FormFeedLineEndsItsPageAndShowsAsBlank) {
    const TxtPages pages(numberedLines(30, {10}));
    ASSERT_EQ(pages.pageCount(), 2);
    const QStringList first = pages.pageLines(1);
    ASSERT_EQ(first.size(), 10);
    // The form feed byte is shown as one space, so the text of that line moves right by one.
    EXPECT_EQ(first.last(), QStringLiteral(" строка 10"));
    EXPECT_EQ(pages.pageLines(2).first(), QStringLiteral("строка 11"));
}

TEST(TxtPages, AtMost1999Pages) {
    // Every line carries a form feed and so fills a page by itself: 2100 lines would make 2100
    // pages.
    QByteArray bytes;
    for (int i = 0; i < 2100; ++i)
        bytes += "\fpage\r\n";
    const TxtPages pages(bytes);
    EXPECT_EQ(pages.pageCount(), 1999);
    // The last page still holds its single line, so the lines past the limit are dropped and not
    // gathered on page 1999.
    EXPECT_EQ(pages.pageLines(1999), QStringList{QStringLiteral(" page")});
}

TEST(TxtPages, LastLineWithoutLineEnd) {
    const TxtPages pages(QByteArray("a\r\nb"));
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.pageLines(1), (QStringList{"a", "b"}));
}

TEST(TxtPages, RawPagesAreExactlyTheChosenOnesEachWithOneFormFeed) {
    const TxtPages pages(numberedLines(125));
    const QByteArray raw = pages.rawPages(2, 3);
    EXPECT_EQ(raw.count('\f'), 2);
    // The expected job is the source bytes between the page starts, still in 866 with their CR LF,
    // and one form feed after each of the two pages.
    const QByteArray expected =
        numberedLines(125).mid(pages.pageStart(2), pages.pageStart(3) - pages.pageStart(2)) + "\f" +
        numberedLines(125).mid(pages.pageStart(3)) + "\f";
    EXPECT_EQ(raw, expected);
    EXPECT_EQ(pages.rawPages(3, 9).count('\f'), 1);  // clamped to the last page
}

class ViewerTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is made.
    void SetUp() override { melta::test::application(); }
    // A new fixture object is made for each test, so every test has an empty folder of its own,
    // removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(ViewerTest, PagesWithButtonsAndLabel) {
    TFormTwoTxtStr form(writeFile(dir, numberedLines(125)));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Просмотр текста"));
    EXPECT_EQ(form.pageLabel(), QStringLiteral("Стр. 1(3)"));
    // The window joins lines with a bare line feed, although the file has CR LF.
    EXPECT_TRUE(form.shownText().startsWith(QStringLiteral("строка 1\nстрока 2\n")));
    // Going back from page 1 and forward from page 3 leaves the page as it is.
    form.ButtonPriorClick();
    EXPECT_EQ(form.currentPage(), 1);
    form.ButtonLastClick();
    EXPECT_EQ(form.pageLabel(), QStringLiteral("Стр. 3(3)"));
    form.ButtonNextClick();
    EXPECT_EQ(form.currentPage(), 3);
    form.ButtonPriorClick();
    EXPECT_EQ(form.pageLabel(), QStringLiteral("Стр. 2(3)"));
    QStringList hints;
    // The buttons are recognised by their hints, so a changed hint text breaks this test.
    for (auto* b : form.findChildren<QToolButton*>())
        hints << b->toolTip();
    EXPECT_TRUE(hints.contains(QStringLiteral("Печать на матричном принтере")));
    EXPECT_TRUE(hints.contains(QStringLiteral("К последней странице")));
}

TEST_F(ViewerTest, MissingFileGivesAnEmptyViewer) {
    TFormTwoTxtStr form(dir.filePath(QStringLiteral("none.txt")));
    EXPECT_EQ(form.pageCount(), 0);
    EXPECT_TRUE(form.shownText().isEmpty());
}

TEST_F(ViewerTest, RawPrintSendsThe866PagesToThePrinterCommand) {
    const QString path = writeFile(dir, numberedLines(125, {1}));
    // With sh -c the first word after the script becomes $0, so the job path is what cat writes
    // to. A printer name added after it is $1, which the script does not use.
    const QString job = dir.filePath(QStringLiteral("job.prn"));
    // A stand-in for lp: the job on standard input goes to a file; the printer name follows.
    ui::RawPrinter::setCommand(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), job});
    TFormTwoTxtStr form(path);
    form.showPage(3);
    EXPECT_TRUE(form.printPagesRaw(QStringLiteral("matrix"), 1, 2));
    // The command is shared by all forms, and without the reset later tests would still print into
    // this file.
    ui::RawPrinter::resetCommand();
    QFile f(job);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray printed = f.readAll();
    EXPECT_EQ(printed, form.pages().rawPages(1, 2));
    EXPECT_TRUE(printed.startsWith(" " + text::toOem(QStringLiteral("строка 1")) + "\r\n"));
    EXPECT_EQ(form.currentPage(), 3);  // the page shown before
}

TEST_F(ViewerTest, PrinterThatFailsIsReported) {
    ui::RawPrinter::setCommand(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("exit 3")});
    QStringList shown;
    // The handler answers at once, so no modal box waits for a user. It writes to a local list and
    // must be replaced before the test ends.
    auto previous = ui::setMessageHandler([&](const ui::Message& m) {
        shown << m.text;
        return ui::Ok;
    });
    TFormTwoTxtStr form(writeFile(dir, numberedLines(5)));
    EXPECT_FALSE(form.printPagesRaw(QString(), 1, 1));
    ui::setMessageHandler(previous);
    ui::RawPrinter::resetCommand();
    // The number in the message is the exit code of the command, here 3 from "exit 3".
    EXPECT_EQ(shown, QStringList{QStringLiteral("Ошибка принтера 3")});
}

TEST_F(ViewerTest, DriverPrintingGivesOnePrinterPagePerChosenPage) {
    TFormTwoTxtStr form(writeFile(dir, numberedLines(125)));
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The page shown lies outside the printed range, so the result depends on the arguments and
    // not on the current page.
    form.showPage(1);
    form.printPages(printer, 2, 3);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The page tree of a PDF gives its number of pages as /Count, so searching the bytes is
    // enough.
    EXPECT_TRUE(bytes.contains("/Count 2")) << "two pages";
}

TEST_F(ViewerTest, UnreadableFileIsReported) {
    const QString path = writeFile(dir, numberedLines(3));
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // An account such as root can read the file whatever its permissions, and then there is no
    // error to report.
    if (QFile f(path); f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights to read any file";
    QStringList shown;
    auto previous = ui::setMessageHandler([&](const ui::Message& m) {
        shown << m.text;
        return ui::Ok;
    });
    ViewTxtFile(path);
    ui::setMessageHandler(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Ошибка чтения файла ") + path + "."});
}

namespace {

// Takes the file URLs the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt calls this slot by the name given to setUrlHandler. That needs Q_OBJECT here and the .moc
    // file included at the end.
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

TEST_F(ViewerTest, EditorGetsADecodedCopyInTheTmpFolder) {
    UrlCatcher catcher;
    // With the handler set, a file URL comes to the catcher and no real editor starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TFormTwoTxtStr form(writeFile(dir, numberedLines(2, {2})));
    form.setProgramFolder(dir.path());
    const QString copy = form.openInEditor();
    // Done before the first ASSERT, which could leave the test early and let Qt keep a pointer to
    // a catcher that is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("Doc")));
    EXPECT_EQ(QFileInfo(copy).dir().dirName(), QStringLiteral("TMP"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), copy);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The copy is UTF-8 and keeps CR LF and the form feed itself, where the page view has a space.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("строка 1\r\n\fстрока 2\r\n"));
}

#include "TxtPagesTest.moc"
