/*
 * Runs the viewer's main form inside the test process, with a fake opener in place of the desktop
 * and a message sink in place of message boxes. A test calls start() to load and show the report,
 * then clicks cells through edit() or triggers toolbar actions. It then compares the report in
 * memory, the value tables on disk, the collected messages and the paths handed to the opener.
 * Since the editor and the print question are modal, whatever answers them is queued on a timer
 * before the call that opens them.
 */
#include "FakeOpener.h"

#include "ViewerFixture.h"

#include "platform/report/Variables.h"
#include "platform/report/preview/PreviewPageView.h"
#include "platform/report/preview/PreviewWindow.h"
#include "viewer/DesktopOpener.h"
#include "viewer/RtfAdvExport.h"
#include "viewer/TForm1.h"
#include "viewer/TForm2.h"
#include "viewer/TMlFrBIFFExport.h"
#include "viewer/ViewerMessages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

using namespace melta::viewer;
using melta::report::ObjectRef;
using melta::viewer::fixture::FakeOpener;
using melta::viewer::fixture::readValueTable;
using melta::viewer::fixture::Rows;

namespace {

class ViewerRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown() has to replace it before the fixture is
        // destroyed.
        setMessageSink([this](const QString& text) { messages.append(text); });
    }
    void TearDown() override { setMessageSink({}); }

    // The default arguments give two folder and table pairs, one for each highlight colour; a
    // shorter list leaves the tables out. A failed ASSERT in here ends only start(), and the test
    // body goes on.
    void start(const QStringList& arguments = {"ved.frp", "Work\\", "AV_ESN.dbf", "Work\\",
                                               "AV_ALL.dbf"}) {
        run = std::make_unique<TForm1>(&opener);
        run->prepareRun(ViewerCommandLine::fromArguments(arguments));
        ASSERT_TRUE(run->loadReport(folder.frp()));
        run->preview()->show();
        // Positions on screen are compared later, so the window has to be really shown before a
        // test reads geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(run->preview()));
    }

    // Clicks the cell and, when the editor opens, types the keys and Enter. False when no
    // editor opened.
    bool edit(ObjectRef ref, const QString& keys, QRect* editorRect = nullptr) {
        // The click handler blocks while the modal editor is open, so the typing is queued first
        // and runs in the editor's own event loop. If no editor opens, the processEvents() call
        // below runs the timer, which finds no TForm2 and leaves the result false. That call also
        // matters because the lambda refers to locals of this function and must have run before it
        // returns.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<TForm2*>(QApplication::activeModalWidget());
            if (!editor) {
                return;
            }
            opened = true;
            // The geometry has to be read while the editor is still open, before Enter closes it.
            if (editorRect) {
                *editorRect = editor->geometry();
            }
            // With the old text selected, the first typed character replaces it instead of being
            // added to it.
            editor->memo()->selectAll();
            for (QChar c : keys) {
                // Each character goes as a key press with no key code, only its text, so Cyrillic
                // letters and spaces are typed without depending on a keyboard layout. "1 234,00"
                // makes eight such events.
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(editor->memo(), &key);
            }
            QTest::keyClick(editor->memo(), Qt::Key_Return);
        });
        run->frReport2ObjectClick(ref);
        QApplication::processEvents();
        return opened;
    }

    // Finds a toolbar button by its visible text. The result is null when no text matches, and the
    // tests trigger it without checking, so a renamed button has to be renamed here too.
    QAction* action(const QString& text) const {
        for (QAction* a : run->preview()->findChild<QToolBar*>()->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }

    melta::viewer::fixture::ProgramFolder folder;
    FakeOpener opener;
    QStringList messages;
    // Declared last so that it is destroyed first: the form holds a pointer to the opener above.
    std::unique_ptr<TForm1> run;
};

}  // namespace

TEST_F(ViewerRun, YellowCellGoesToTableYAquaCellToTableB) {
    start();
    const ObjectRef amount = run->report().find("Amount");
    const ObjectRef note = run->report().find("Note");
    ASSERT_TRUE(edit(amount, "1 234,00"));
    ASSERT_TRUE(edit(note, "Примечание"));
    EXPECT_EQ(run->report().object(amount)->text, "1 234,00");
    EXPECT_EQ(run->report().object(note)->text, "Примечание");
    // The edit also reaches the global report variables; the cell is called Amount, and its
    // variable is looked up as AMOUNT.
    EXPECT_EQ(melta::report::Variables::global().text("AMOUNT"), "1 234,00");
    EXPECT_EQ(readValueTable(folder.yellowTable()), (Rows{{"Amount", "1 234,00"}}));
    EXPECT_EQ(readValueTable(folder.aquaTable()), (Rows{{"Note", "Примечание"}}));
    // A second edit of the same cell replaces its row.
    ASSERT_TRUE(edit(amount, "[5]"));
    // Typing "[5]" leaves " 5 " in the cell, while the table gives back " 5": the leading space
    // survives and the trailing one does not.
    EXPECT_EQ(run->report().object(amount)->text, " 5 ");
    EXPECT_EQ(readValueTable(folder.yellowTable()), (Rows{{"Amount", " 5"}}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ViewerRun, MouseClickOnACellOpensTheEditorOverIt) {
    start();
    const ObjectRef note = run->report().find("Note");
    melta::report::PreviewPageView* view = run->preview()->pageView();
    QRect editorRect;
    // Unlike edit(), this test goes through a real mouse click on the page view, so it also covers
    // turning a view position into an object. The timer comes first because mouseClick() does not
    // return until the editor closes.
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<TForm2*>(QApplication::activeModalWidget())) {
            editorRect = editor->geometry();
            editor->memo()->setPlainText("мышь");
            // This is the keypad Enter, where edit() sends the main Return key; both must accept
            // the text.
            QTest::keyClick(editor->memo(), Qt::Key_Enter);
        }
    });
    QTest::mouseClick(view, Qt::LeftButton, {}, view->objectRect(note.index).center());
    EXPECT_EQ(editorRect.topLeft(), run->preview()->objectRectOnScreen(note).topLeft());
    EXPECT_EQ(run->report().object(note)->text, "мышь");
    EXPECT_EQ(readValueTable(folder.aquaTable()), (Rows{{"Note", "мышь"}}));
}

TEST_F(ViewerRun, OnlyExactYellowAndAquaMemosAreEditable) {
    start();
    auto& objects = run->report().pages[0].objects;
    const ObjectRef amount = run->report().find("Amount");
    run->report().object(amount)->fill = 0x00FFFE;  // near-yellow
    melta::report::ReportObject box;
    box.kind = melta::report::ObjectKind::Rectangle;
    box.fill = melta::report::kYellow;
    box.rect = QRectF(0, 0, 10, 10);
    // Appended last, so the loop below can address the box as the object at size() - 1. It has the
    // right colour but is not a memo.
    objects.append(box);
    run->preview()->refresh();
    // The copy is taken after the test's own changes, so the comparison at the end shows only what
    // the three clicks did.
    const melta::report::PreparedReport before = run->report();
    int header = -1;
    for (int i = 0; i < objects.size(); ++i) {
        if (objects[i].fill == 0xE0E0E0) {
            header = i;
        }
    }
    // Without a grey object the loop would test an invalid index, so the test stops here.
    ASSERT_GE(header, 0);
    for (ObjectRef ref : {amount, ObjectRef{0, header}, ObjectRef{0, int(objects.size()) - 1}}) {
        EXPECT_FALSE(edit(ref, "x")) << ref.index;
    }
    EXPECT_EQ(run->report(), before);
    EXPECT_TRUE(readValueTable(folder.yellowTable()).empty());
}

TEST_F(ViewerRun, WithoutATableTheCellChangesAndTheWriteFails) {
    // Only the report file is given, so there is no table to write to. The typed text still stays
    // in the cell, and the failed write gives exactly one message.
    start({"ved.frp"});
    const ObjectRef amount = run->report().find("Amount");
    ASSERT_TRUE(edit(amount, "7"));
    EXPECT_EQ(run->report().object(amount)->text, "7");
    EXPECT_EQ(messages, QStringList{"Ошибка записи в таблицу."});
}

TEST_F(ViewerRun, EditorLiesOverTheCellScrolledIntoSight) {
    start();
    run->preview()->resize(420, 300);
    run->preview()->setZoom(1.5);
    // The last yellow cell of the first page lies below the window at this size.
    const auto refs = run->report().findAll("Amount");
    // Ends up as the last Amount cell on page 0, since each later match on that page overwrites
    // the earlier one.
    ObjectRef low = refs.first();
    for (ObjectRef r : refs) {
        if (r.page == 0) {
            low = r;
        }
    }
    // Lets the new size and zoom take effect before the click works out where the cell is.
    QApplication::processEvents();
    QRect editorRect;
    ASSERT_TRUE(edit(low, "1", &editorRect));
    QWidget* viewport = run->preview()->scrollArea()->viewport();
    const QRect visible(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    // Read after the edit on purpose: opening the editor scrolls the page, and only the position
    // after scrolling can match the editor's.
    const QRect cell = run->preview()->objectRectOnScreen(low);
    EXPECT_EQ(editorRect.topLeft(), cell.topLeft());
    // The editor is as wide as the cell and 4 pixels taller, and even with that extra height it
    // must fit inside the visible part of the page.
    EXPECT_EQ(editorRect.size(), QSize(cell.width(), cell.height() + 4));
    EXPECT_TRUE(visible.contains(editorRect)) << editorRect.y() << " " << visible.bottom();
}

TEST_F(ViewerRun, WindowTooSmallForTheCellRefusesTheEdit) {
    start();
    // At zoom 2.0 the cell does not fit a window of 200 by 150, so the click must give the
    // message, open no editor and leave the text alone.
    run->preview()->resize(200, 150);
    run->preview()->setZoom(2.0);
    QApplication::processEvents();
    const ObjectRef amount = run->report().find("Amount");
    const QString before = run->report().object(amount)->text;
    EXPECT_FALSE(edit(amount, "1"));
    EXPECT_EQ(messages, QStringList{"При таком размере окна редактирование недопустимо."});
    EXPECT_EQ(run->report().object(amount)->text, before);
}

TEST_F(ViewerRun, PrintingClearsExactlyTheHighlightFills) {
    start();
    auto& objects = run->report().pages[0].objects;
    objects[0].fill = 0x0000FF;  // red: a cell being edited in the report program
    objects[1].fill = melta::report::kBlack;
    objects[2].fill = 0xFFFFFF;  // white
    // Worked out before printing, for every page: yellow, aqua and red become kNoColor, and any
    // other fill, black and white included, stays as it is.
    std::vector<melta::report::Bgr> expected;
    for (const auto& page : run->report().pages) {
        for (const auto& o : page.objects) {
            const bool highlight = o.fill == melta::report::kYellow ||
                                   o.fill == melta::report::kAqua || o.fill == 0x0000FF;
            expected.push_back(highlight ? melta::report::kNoColor : o.fill);
        }
    }
    ASSERT_TRUE(run->report().find("Amount").isValid());
    // The print button clears, then asks where to print; the question is cancelled here.
    QTimer::singleShot(50, [] {
        // The trigger() call below blocks in the modal question, so this timer closes it from
        // inside that event loop.
        if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
        }
    });
    action("Печать")->trigger();
    std::vector<melta::report::Bgr> fills;
    for (const auto& page : run->report().pages) {
        for (const auto& o : page.objects) {
            fills.push_back(o.fill);
        }
    }
    EXPECT_EQ(fills, expected);
    EXPECT_EQ(objects[2].fill, 0xFFFFFFu);
    // No cell is editable for the rest of the run.
    EXPECT_FALSE(edit(run->report().find("Amount"), "1"));
}

TEST_F(ViewerRun, WordButtonWritesTheRtfIntoTmpAndOpensIt) {
    struct Case {
        DesktopOpener::Result result;
        QStringList messages;
    };
    // Each way the opener can end has its own outcome: no message on success, a message naming the
    // file when no program handles it, and a general one on failure. The file is written in all
    // three cases, and the later rounds write over the one left by the round before.
    const Case cases[] = {
        {DesktopOpener::Result::Opened, {}},
        {DesktopOpener::Result::NoApplication, {NoProgramMessage(folder.path("TMP/frWord.rtf"))}},
        {DesktopOpener::Result::Failed, {"Ошибка при открытии Word."}},
    };
    start();
    ASSERT_FALSE(QDir(folder.path("TMP")).exists());
    // Moved off the first page so that the check at the end of each round can tell that exporting
    // leaves the current page alone.
    run->preview()->setCurrentPage(1);
    for (const Case& c : cases) {
        // Messages and opened paths pile up over the rounds, so both are emptied to leave just
        // this round's.
        messages.clear();
        opener.opened.clear();
        opener.result = c.result;
        action("Word")->trigger();
        const QString rtf = folder.path("TMP/frWord.rtf");
        EXPECT_EQ(opener.opened, QStringList{rtf});
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("{\\rtf"));
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(run->preview()->currentPage(), 1);
    }
}

TEST_F(ViewerRun, ExcelButtonWritesTheWorkbookIntoTmpAndOpensIt) {
    start();
    ASSERT_FALSE(QDir(folder.path("TMP")).exists());
    // With no settings file in the folder, the export must not ask for options.
    EXPECT_FALSE(run->biffExport()->showDialog);
    run->preview()->setCurrentPage(1);
    opener.result = DesktopOpener::Result::NoApplication;
    action("Excel")->trigger();
    const QString xls = folder.path("TMP/frExcel.xls");
    EXPECT_EQ(opener.opened, QStringList{xls});
    QFile file(xls);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A compound document, as spreadsheet programs expect of an .xls file.
    EXPECT_TRUE(file.read(8).startsWith("\xD0\xCF\x11\xE0"));
    EXPECT_EQ(messages, QStringList{NoProgramMessage(xls)});
    EXPECT_EQ(run->preview()->currentPage(), 1);
}

TEST_F(ViewerRun, WithoutPagesOrWithoutTheFilterExportDoesNothing) {
    TForm1 empty(&opener);
    empty.prepareRun(ViewerCommandLine{});
    // No report is loaded into this form, so the button must return before it creates the TMP
    // folder.
    empty.WordButtonClick();
    EXPECT_FALSE(QDir(folder.path("TMP")).exists());
    start();
    // Here a report is loaded but no export filter has this name. TMP is still absent afterwards,
    // so the filter has to be found before the folder is made.
    run->ExportIntoTmp("Lotus 1-2-3", "frLotus");
    EXPECT_FALSE(QDir(folder.path("TMP")).exists());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ViewerRun, PropExportSettingShowsTheOptionsDialogFirst) {
    QFile ini(folder.path("MELTA.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Written before start(), because the form takes the setting over while it is being prepared.
    // The one key switches the dialog on for both the Word and the Excel export.
    ini.write("[frview]\r\nBPROPEXPORT=1\r\n");
    ini.close();
    start();
    ASSERT_TRUE(run->rtfAdvExport()->showDialog);
    int asked = 0;
    run->rtfAdvExport()->askOptions = [&](melta::report::ExportFilter&,
                                          const melta::report::PreparedReport&) {
        ++asked;
        return false;  // cancelled: nothing is written or opened
    };
    action("Word")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(folder.path("TMP/frWord.rtf")));
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_TRUE(run->biffExport()->showDialog);

    ini.remove();
    // A form prepared after the file is gone has both dialogs off again, so the setting is read
    // afresh and not remembered from the earlier form.
    TForm1 plain(&opener);
    plain.prepareRun(ViewerCommandLine{});
    EXPECT_FALSE(plain.rtfAdvExport()->showDialog);
    EXPECT_FALSE(plain.biffExport()->showDialog);
}

TEST_F(ViewerRun, MissingOrDamagedFileIsToldAndNothingIsShown) {
    TForm1 missing(&opener);
    missing.OpenAndShowReport(folder.path("x.frp"), {}, {}, {}, {});
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(messages, QStringList{"Нет файла " + folder.path("x.frp")});

    QFile damaged(folder.frp());
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // ReadWrite keeps the rest of the file, and only the 7 bytes from offset 20 are overwritten.
    // The file is there and can be opened, so the failure comes from reading its contents.
    damaged.seek(20);
    damaged.write("garbage");
    damaged.close();
    messages.clear();
    TForm1 run2(&opener);
    run2.OpenAndShowReport(folder.frp(), {}, {}, {}, {});
    EXPECT_TRUE(run2.failed());
    // An ASSERT, because the lines below read messages[0].
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Ошибка при выводе отчета на экран!\n"));
    // The fixed first line is 35 characters with its line break, so a length over 40 shows that
    // some detail about the error follows it.
    EXPECT_GT(messages[0].size(), 40);
}
