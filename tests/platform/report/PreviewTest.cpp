/*
 * Drives the preview window over a prepared form of three pages and reads the outcome back through
 * widget state, pixels, the system-wide widget list and the report itself. The fixture prepares
 * the form, keeps the resulting pages and opens a window that points at them. A test can therefore
 * change a page or object directly and then call refresh() to have the window show it. Toolbar
 * buttons are looked up by their Russian captions and triggered as actions, while clicks and keys
 * go to the widgets as simulated events. The modal cell editor is driven from timers queued before
 * the blocking call.
 */
#include "FormFixture.h"

#include "platform/report/export/TextExport.h"
#include "platform/report/preview/CellEditor.h"
#include "platform/report/preview/PreviewPageView.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace melta::report;

namespace {

class Preview : public ::testing::Test {
protected:
    // The variables, data and Report are locals and end with SetUp; only the prepared pages are
    // kept, so tests run without any data source behind them. A fatal assertion here makes gtest
    // skip the test body, which would otherwise use a null window.
    void SetUp() override {
        Variables vars;
        Report report(&vars);
        fixture::FormData data;
        QString error;
        ASSERT_TRUE(report.tmpl().loadXml(fixture::formXml(), &error));
        data.attach(report);
        ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
        prepared = report.prepared();
        window = std::make_unique<PreviewWindow>(&prepared);
        window->show();
        // Later checks click, grab pixels and compare screen positions, so the window has to be
        // really on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Recognises the label by the start of its text, so a null string means no label begins with
    // that word.
    QString pageLabel() const {
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (l->text().startsWith(QStringLiteral("Страница"))) {
                return l->text();
            }
        }
        return QString();
    }

    // The caption must match exactly. Callers use the result without a null check, so renaming a
    // button means changing its caption here too.
    QAction* action(const QString& text) const {
        for (QAction* a : window->findChild<QToolBar*>()->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }

    // Declared before the window that points to it: members are destroyed in reverse order, so the
    // window goes first.
    PreparedReport prepared;
    std::unique_ptr<PreviewWindow> window;
};

// currentPage() is a zero-based index over all pages, while the label counts only the shown ones.
// With page index 1 hidden, Next goes from 0 to 2 and the label reads 2 of 2.
TEST_F(Preview, PageButtonsMoveOverShownPagesOnly) {
    EXPECT_EQ(window->currentPage(), 0);
    EXPECT_EQ(pageLabel(), QStringLiteral("Страница 1 из 3"));
    action(QStringLiteral("Последняя"))->trigger();
    EXPECT_EQ(window->currentPage(), 2);
    action(QStringLiteral("Следующая"))->trigger();  // nothing after the last
    EXPECT_EQ(window->currentPage(), 2);
    action(QStringLiteral("Первая"))->trigger();
    EXPECT_EQ(window->currentPage(), 0);
    prepared.setPageVisible(1, false);
    window->refresh();
    action(QStringLiteral("Следующая"))->trigger();
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_EQ(pageLabel(), QStringLiteral("Страница 2 из 2"));
    // Page Up skips the hidden page as well, going from index 2 straight back to 0.
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(window->currentPage(), 0);
}

TEST_F(Preview, ZoomScalesThePage) {
    const int width = window->pageView()->width();
    window->setZoom(2.0);
    // 20 pixels of the view's width do not grow with the zoom, so they are taken off before
    // comparing: a view 820 wide should become about 1620. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(window->pageView()->width() - 20, (width - 20) * 2, 2);
    // Starts from the doubled size, so the page has to shrink to meet the check.
    window->fitWholePage();
    const QSize room = window->scrollArea()->viewport()->size();
    EXPECT_LE(window->pageView()->height(), room.height());
}

// Passing true searches from the beginning; without it the search goes on after the last match.
// Case is ignored, as the lower-case word finds the capitalised surname.
TEST_F(Preview, FindShowsThePageOfEachMatchInTurn) {
    EXPECT_TRUE(window->find(QStringLiteral("попов"), true));
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(prepared.object(window->lastFound())->text, QStringLiteral("Попов Денис"));
    EXPECT_TRUE(window->find(QStringLiteral("Страница")));  // the footer of page 1 first
    EXPECT_TRUE(window->find(QStringLiteral("Страница"), true));
    EXPECT_EQ(window->lastFound().page, 0);
    EXPECT_TRUE(window->find(QStringLiteral("Страница")));
    EXPECT_EQ(window->lastFound().page, 1);
    // The search does not wrap round: page index 0 holds a match, yet going on from the one on
    // page index 1 finds nothing.
    EXPECT_FALSE(window->find(QStringLiteral("Страница")));
    EXPECT_FALSE(window->find(QStringLiteral("нет такого текста"), true));
}

TEST_F(Preview, AClickNamesTheObjectAndTellsAnEditableCell) {
    ObjectRef clicked;
    window->onObjectClick = [&](ObjectRef ref) { clicked = ref; };
    const ObjectRef amount = prepared.find(QStringLiteral("Amount"));
    // The view shows page index 0 at the start, and objectRect() takes only an index within a
    // page, so the cell must be on that page for the click to hit it.
    ASSERT_EQ(amount.page, 0);
    const QRect r = window->pageView()->objectRect(amount.index);
    QTest::mouseClick(window->pageView(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(clicked.isValid());
    EXPECT_EQ(prepared.object(clicked)->name, QStringLiteral("Amount"));
    EXPECT_TRUE(prepared.object(clicked)->isEditableCell());
    const QRect surname =
        window->pageView()->objectRect(prepared.find(QStringLiteral("Surname")).index);
    QTest::mouseClick(window->pageView(), Qt::LeftButton, {}, surname.center());
    // The variable still held the editable cell before the second click, so this also fails if
    // that click never reaches the hook.
    EXPECT_FALSE(prepared.object(clicked)->isEditableCell());
    // An editor over the cell lands where the cell is drawn.
    EXPECT_EQ(window->objectRectOnScreen(amount).topLeft(),
              window->pageView()->mapToGlobal(r.topLeft()));
}

// editCell() blocks until the editor closes, so each set of keystrokes is queued beforehand and
// runs inside the editor's own event loop. The lambda may capture locals by reference because they
// outlive that call.
TEST_F(Preview, ACellEditorOpensOverTheCellAndReturnsWhatWasTyped) {
    const ObjectRef amount = prepared.find(QStringLiteral("Amount"));
    window->setZoom(1.5);
    QTest::qWait(20);  // the scroll bars settle, as they have by the time a user clicks
    QRect editorRect;
    QRect cellRect;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<CellEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // Both rectangles are read while the editor is open, so they describe the same moment and
        // scroll position.
        editorRect = editor->geometry();
        cellRect = window->objectRectOnScreen(amount);
        shown = editor->text();
        // No key clears the old text first, yet the result must be exactly what is typed here, so
        // typing has to replace the shown value. The brackets must come back as plain characters.
        QTest::keyClicks(editor->edit(), QStringLiteral("[x] 5"));
        // Return accepts the text; it must not add a line break to the result.
        QTest::keyClick(editor->edit(), Qt::Key_Return);
    });
    EXPECT_EQ(window->editCell(amount), std::optional<QString>(QStringLiteral("[x] 5")));
    EXPECT_EQ(shown, QStringLiteral("1 200.50"));
    EXPECT_EQ(editorRect.topLeft(), cellRect.topLeft());
    EXPECT_EQ(editorRect.width(), cellRect.width());
    EXPECT_EQ(prepared.object(amount)->text, QStringLiteral("1 200.50"));  // left as it was

    QTimer::singleShot(0,
                       [&] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // Cancelling gives no value at all, which a caller can tell apart from an empty string that
    // was typed and accepted.
    EXPECT_FALSE(window->editCell(amount).has_value());
    // A cell that is not yellow or aqua opens nothing.
    EXPECT_FALSE(window->editCell(prepared.find(QStringLiteral("Surname"))).has_value());
}

TEST_F(Preview, AChangedCellIsDrawnAfterRefresh) {
    const ObjectRef amount = prepared.find(QStringLiteral("Amount"));
    // Three pixels in from the corner, to sample the fill rather than the cell's edge.
    const QPoint inside = window->pageView()->objectRect(amount.index).topLeft() + QPoint(3, 3);
    EXPECT_EQ(window->pageView()->grab().toImage().pixelColor(inside), QColor(255, 255, 0));
    // A fill keeps red in its low byte, so 255 is drawn as QColor(255, 0, 0).
    prepared.object(amount)->fill = 255;  // red: the cell being edited
    window->refresh();
    EXPECT_EQ(window->pageView()->grab().toImage().pixelColor(inside), QColor(255, 0, 0));
}

TEST_F(Preview, HooksReplacePrintAndHelpAndAddButtons) {
    int printed = 0;
    int helped = 0;
    int extra = 0;
    window->onPrint = [&] { ++printed; };
    window->onHelp = [&] { ++helped; };
    // The returned action is triggered directly, with no lookup by caption.
    QAction* excel = window->addButton(QStringLiteral("Excel"), [&] { ++extra; });
    action(QStringLiteral("Печать"))->trigger();
    action(QStringLiteral("Помощь"))->trigger();
    excel->trigger();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(helped, 1);
    EXPECT_EQ(extra, 1);
    // The flags name the whole set to show. Print is left out, so its action is hidden but stays
    // in the toolbar, where the lookup still finds it.
    window->setButtons(PreviewWindow::kZoom | PreviewWindow::kFind | PreviewWindow::kClose);
    EXPECT_FALSE(action(QStringLiteral("Печать"))->isVisible());
    EXPECT_TRUE(action(QStringLiteral("Найти"))->isVisible());
}

TEST_F(Preview, ExportWritesThroughTheChosenFilter) {
    QTemporaryDir dir;
    TextExport text;
    // The filter lives on the test's stack, so the window may use it during the call but must not
    // delete it.
    ASSERT_TRUE(window->exportWith(&text, dir.filePath(QStringLiteral("Report.txt"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Report.txt"))));
}

// A PDF is a page as printed: no highlight colours; other files keep them.
TEST_F(Preview, PdfLeavesOutTheHighlightColours) {
    // Stands in for a real format: it counts the highlighted objects it is handed and writes no
    // file. The count adds up over calls, so each format gets its own instance.
    struct Capture : ExportFilter {
        explicit Capture(QString mask) : mask_(std::move(mask)) {}
        QString description() const override { return mask_; }
        QString mask() const override { return mask_; }
        bool exportReport(const PreparedReport& report, const QString&, QString*) override {
            for (const PreparedPage& page : report.pages) {
                for (const ReportObject& o : page.objects) {
                    highlighted += o.fill == kYellow || o.fill == kAqua ? 1 : 0;
                }
            }
            return true;
        }
        QString mask_;
        int highlighted = 0;
    };
    ReportObject cell;
    cell.name = QStringLiteral("typed");
    cell.fill = kYellow;
    cell.rect = QRectF(10, 10, 50, 20);
    // Guarantees at least one yellow cell for the export to drop or keep, whatever the form itself
    // contains.
    prepared.pages[0].objects << cell;
    Capture pdf(QStringLiteral("*.pdf"));
    Capture html(QStringLiteral("*.htm"));
    ASSERT_TRUE(window->exportWith(&pdf, QStringLiteral("x.pdf")));
    ASSERT_TRUE(window->exportWith(&html, QStringLiteral("x.htm")));
    EXPECT_EQ(pdf.highlighted, 0);
    EXPECT_GT(html.highlighted, 0);
    EXPECT_EQ(prepared.pages[0].objects.last().fill, kYellow);  // the preview keeps them
}

// Index -1 stands for no page. Moving must leave it there, and a search must simply fail.
TEST_F(Preview, AnEmptyReportShowsNoPage) {
    PreparedReport empty;
    PreviewWindow w(&empty);
    w.show();
    EXPECT_EQ(w.currentPage(), -1);
    w.nextPage();
    w.lastPage();
    EXPECT_EQ(w.currentPage(), -1);
    EXPECT_FALSE(w.find(QStringLiteral("x")));
}

}  // namespace
