/*
 * Runs the Excel exports on small hand-made reports and checks the result from two sides: the
 * workbook in memory, copied by the onWorkbook callback during the export, and the written file,
 * read back record by record. Later tests drive the option dialogs, with a queued timer acting on
 * the form while its modal loop runs. The dialogs' messages and their question about the file
 * association go through global hooks, which are set before and cleared after each of those tests.
 * The last test has LibreOffice convert a written file.
 */
#include "FakeOpener.h"
#include "biff/WorkbookReader.h"

#include "viewer/CheckExt.h"
#include "viewer/ExportPageGroup.h"
#include "viewer/TMlFrBIFFExport.h"
#include "viewer/TMlFrExcelExport.h"
#include "viewer/TMlfrBIFFExportForm.h"
#include "viewer/TMlfrXLSExportForm.h"
#include "viewer/ViewerMessages.h"
#include "viewer/biff/TExcelBIFF8.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace melta::viewer;
using melta::biff::CellRect;
using melta::biff::TExcelBIFF8;
using melta::report::PreparedPage;
using melta::report::PreparedReport;
using melta::report::ReportObject;
using melta::viewer::fixture::FakeOpener;

namespace {

// The rectangle is given as left, top, width and height, while the CellRect values compared later
// hold left, top, right and bottom. The kind stays at the default of ReportObject, which the
// export takes as a memo.
ReportObject memo(QRectF rect, const QString& text) {
    ReportObject o;
    o.rect = rect;
    o.text = text;
    return o;
}

// The page size is left at its default; tests in which pages stand below each other build their
// own pages with a height.
PreparedReport onePage(const QVector<ReportObject>& objects) {
    PreparedReport report;
    PreparedPage page;
    page.objects = objects;
    report.pages.append(page);
    return report;
}

// What the export put into each sheet: the cells' rectangles and contents as text.
struct Cell {
    CellRect rect;
    int kind;
    QString value;  // the text, or the number printed
    int format;
};
struct Sheet {
    QString name;
    QVector<Cell> cells;
};

// Exports to one book.xls in a temporary folder, with a fake in place of the desktop opener. The
// filter takes the address of opener, so opener has to stay declared before it.
class BiffExport : public ::testing::Test {
protected:
    void SetUp() override {
        filter.showDialog = false;
        filter.onWorkbook = [this](TExcelBIFF8& book) {
            // A test may export several times; without clearing, the sheets of an earlier workbook
            // would be counted again.
            sheets.clear();
            for (int s = 0; s < book.Sheets().Count(); ++s) {
                auto& sheet = book.Sheets().Sheet(s);
                Sheet read{sheet.Name(), {}};
                const auto& cells = sheet.Cells();
                for (int i = 0; i < cells.CellCount(); ++i) {
                    // The content of a cell is an index whose meaning depends on the kind: into
                    // the shared strings for a text, into the number list for a number. Cells of
                    // other kinds keep an empty value.
                    const int kind = cells.Kind(i);
                    QString value;
                    if (kind == melta::biff::kCellPlainText) {
                        value = book.SST().PlainText(cells.Content(i));
                    } else if (kind == melta::biff::kCellNumber) {
                        value = QString::number(book.Numbers().Value(cells.Content(i)), 'g', 15);
                    }
                    read.cells.append(Cell{cells.Rect(i), kind, value, cells.Format(i)});
                }
                sheets.append(read);
            }
            // Copies the wrap flag of each cell format, in the order of the format list.
            wraps.clear();
            for (int k = 0; k < book.XF().Count(); ++k) {
                wraps.append(book.XF().Entry(k).Wrap);
            }
        };
    }
    // Exports over the same book.xls each time, so written() reads the latest export. It is for
    // exports expected to succeed; those that must be refused call exportReport directly.
    bool run(const PreparedReport& report) {
        QString error;
        const bool ok = filter.exportReport(report, dir.filePath("book.xls"), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        EXPECT_TRUE(QFileInfo(dir.filePath("book.xls")).size() > 0);
        return ok;
    }
    // The workbook as written, read back from its records.
    biff_test::ReadBook written() const { return biff_test::readBook(dir.filePath("book.xls")); }
    // The texts of the first sheet's cells in record order (blank cells left out).
    QStringList writtenTexts() const {
        QStringList texts;
        const biff_test::ReadBook book = written();
        // A file that cannot be read is reported here with its reason. value(0) below then gives
        // an empty sheet when there is none, and the caller sees a wrong list instead of a crash.
        EXPECT_TRUE(book.error.isEmpty()) << book.error.toStdString();
        for (const biff_test::ReadCell& c : book.sheets.value(0).cells) {
            if (c.record != 513) {
                texts.append(c.text);
            }
        }
        return texts;
    }
    QTemporaryDir dir;
    FakeOpener opener;
    TMlFrBIFFExport filter{&opener};
    QVector<Sheet> sheets;
    QVector<bool> wraps;
};

}  // namespace

// With ConvertToNumber a text that reads as a number becomes a number cell, unless it is an
// identifier: digits with a leading zero or more than 15 significant digits (a double holds
// no more) stay text; without ConvertToNumber every text stays text.
TEST_F(BiffExport, TextsThatReadAsNumbersBecomeNumbers) {
    struct Case {
        QString text;
        QChar separator;
        bool convert;
        int record;  // of the written cell: 515 NUMBER, 253 LABELSST, 513 BLANK
        QString value;
    };
    // The limit is 15 significant digits with both parts counted: 1234567890.12345 has 15 and
    // converts, 1234567890.123456 has 16 and stays. Zeros ending the fraction do not count, so
    // 1.50000000000000000 becomes 1.5. The literal with the control character is in two pieces
    // because b is a hexadecimal digit and would be read into the \x escape; the export turns that
    // character into a blank.
    const Case cases[] = {
        {"1234.5", ',', true, 515, "1234.5"},
        {"1234,5", '.', true, 515, "1234.5"},
        {"-5", '.', true, 515, "-5"},
        {"0", '.', true, 515, "0"},
        {"0,5", '.', true, 515, "0.5"},
        {"123456789012345", '.', true, 515, "123456789012345"},
        {"1234567890.12345", '.', true, 515, "1234567890.12345"},
        {"1.50000000000000000", '.', true, 515, "1.5"},
        {"0274012345", '.', true, 253, "0274012345"},  // an INN
        {"0012", '.', true, 253, "0012"},
        {"-0012", '.', true, 253, "-0012"},
        {"12345678901234567", '.', true, 253, "12345678901234567"},
        {"40702810900000000001", '.', true, 253, "40702810900000000001"},
        {"1234567890.123456", '.', true, 253, "1234567890.123456"},
        {"1 234,50", '.', true, 253, "1 234,50"},
        {"12 345", '.', true, 253, "12 345"},
        {"5-", '.', true, 253, "5-"},
        {"a\x01"
         "b",
         '.', true, 253, "a b"},
        {"", '.', true, 513, ""},
        {"1234.5", '.', false, 253, "1234.5"},
        {"-5", '.', false, 253, "-5"},
        {"0274012345", '.', false, 253, "0274012345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + (c.convert ? " converted" : " kept"));
        filter.decimalSeparator = c.separator;
        filter.ConvertToNumber = c.convert;
        // One memo per workbook, so the single written cell can be checked by its record type and
        // not by its text alone: 1234.5 looks the same as a number and as a string.
        ASSERT_TRUE(run(onePage({memo({10, 10, 50, 20}, c.text)})));
        const biff_test::ReadBook book = written();
        ASSERT_EQ(book.sheets.size(), 1);
        ASSERT_EQ(book.sheets[0].cells.size(), 1);
        EXPECT_EQ(book.sheets[0].cells[0].record, c.record);
        EXPECT_EQ(book.sheets[0].cells[0].text, c.value);
    }
}

// The formatted form keeps the line feed and marks the cell as wrapped. The plain form puts a
// blank between the lines.
TEST_F(BiffExport, LinesJoinByLineFeedInTheFormattedFormAndByBlankInThePlain) {
    filter.SaveFormat = true;
    ASSERT_TRUE(run(onePage({memo({0, 0, 50, 40}, "a\nb"), memo({60, 0, 50, 40}, "c")})));
    EXPECT_EQ(sheets[0].cells[0].value, "a\nb");
    EXPECT_EQ(sheets[0].cells[0].format, 0);
    EXPECT_EQ(wraps, (QVector<bool>{true, false}));  // only the two-line memo wraps

    filter.SaveFormat = false;
    ASSERT_TRUE(run(onePage({memo({0, 0, 50, 40}, "a\nb")})));
    EXPECT_EQ(sheets[0].cells[0].value, "a b");
    // Cells of the plain form share format 15, the default cell format of the workbook, instead of
    // formats made for the memos.
    EXPECT_EQ(sheets[0].cells[0].format, 15);
}

TEST_F(BiffExport, OverlappingMemosJoinOneCellWithMergeCell) {
    filter.MergeCell = true;
    filter.ConvertToNumber = true;
    // The pairs overlap on purpose: 42 spans 0 to 40 across and kg 30 to 70, so the joined cell
    // spans 0 to 70. The second pair overlaps both ways and joins to 0, 100, 60, 130.
    ReportObject number = memo({0, 0, 40, 20}, "42");
    ReportObject unit = memo({30, 0, 40, 20}, "kg");
    ReportObject first = memo({0, 100, 40, 20}, "first");
    ReportObject second = memo({20, 110, 40, 20}, "second");
    ReportObject empty = memo({0, 200, 40, 20}, "");
    ReportObject late = memo({10, 200, 40, 20}, "late");
    ASSERT_TRUE(run(onePage({number, unit, first, second, empty, late})));
    ASSERT_EQ(sheets[0].cells.size(), 3);
    EXPECT_EQ(sheets[0].cells[0].value, "42 kg");
    // Alone, 42 would be a number cell under ConvertToNumber; once a unit is joined to it, the
    // cell has to become text.
    EXPECT_EQ(sheets[0].cells[0].kind, melta::biff::kCellPlainText);
    EXPECT_EQ(sheets[0].cells[0].rect, (CellRect{0, 0, 70, 20}));
    EXPECT_EQ(sheets[0].cells[1].value, "first second");
    EXPECT_EQ(sheets[0].cells[1].rect, (CellRect{0, 100, 60, 130}));
    // An empty cell placed earlier takes the text instead of losing it.
    EXPECT_EQ(sheets[0].cells[2].value, "late");

    filter.MergeCell = false;
    // The same overlapping pair stays two cells when merging is off.
    ASSERT_TRUE(run(onePage({number, unit})));
    EXPECT_EQ(sheets[0].cells.size(), 2);
}

// A text joined to one cell makes a string of its own; other cells with the old text keep it.
TEST_F(BiffExport, JoiningATextLeavesOtherCellsWithTheSameTextAlone) {
    filter.MergeCell = true;
    // Both forms are tried, as the rule must hold with and without formatting.
    for (bool format : {false, true}) {
        filter.SaveFormat = format;
        // Two cells start with the same text x, and y joins the second. If the string they share
        // were changed in place, the first cell would read x y as well.
        ASSERT_TRUE(run(onePage({memo({0, 0, 40, 20}, "x"), memo({0, 100, 40, 20}, "x"),
                                 memo({20, 100, 40, 20}, "y"), memo({0, 200, 40, 20}, "x y")})));
        EXPECT_EQ(writtenTexts(), (QStringList{"x", "x y", "x y"})) << format;
    }
}

// A memo over two cells joins the first; grown, that cell takes in the second as well, and
// without merging a memo at the place of another joins it.
TEST_F(BiffExport, CellsJoinUntilNoneOverlapsAndNoPlaceIsWrittenTwice) {
    // Across, a spans 0 to 50, b 60 to 110 and c 40 to 70. Joining c to a makes 0 to 70, which now
    // reaches b, so the join has to be repeated and ends at 0 to 110. d and e have the same top
    // left corner.
    const QVector<ReportObject> memos{memo({0, 0, 50, 20}, "a"), memo({60, 0, 50, 20}, "b"),
                                      memo({40, 0, 30, 20}, "c"), memo({0, 50, 50, 20}, "d"),
                                      memo({0, 50, 80, 10}, "e")};
    filter.SaveFormat = true;
    filter.MergeCell = true;
    ASSERT_TRUE(run(onePage(memos)));
    EXPECT_EQ(writtenTexts(), (QStringList{"a c b", "d e"}));
    // Two merged areas are expected, one for each joined cell.
    const biff_test::ReadSheet sheet = written().sheets.value(0);
    ASSERT_EQ(sheet.merges.size(), 2);
    // Columns at 0 40 50 60 70 80 110: the first area spans the six of them.
    EXPECT_EQ(sheet.merges[0].lastCol - sheet.merges[0].firstCol, 5);

    filter.MergeCell = false;
    ASSERT_TRUE(run(onePage(memos)));
    // The texts come in the order of the columns, so c at 40 stands before b at 60. d and e are
    // joined even now, since both would be written to the same cell.
    EXPECT_EQ(writtenTexts(), (QStringList{"a", "c", "b", "d e"}));
}

TEST_F(BiffExport, PagesGetSheetsOrStandBelowEachOther) {
    PreparedReport report;
    for (int n = 1; n <= 5; ++n) {
        PreparedPage page;
        // Each page has a different height, so the offset checked below shows which page it was
        // taken from.
        page.size = QSizeF(300, 100 * n);
        page.objects.append(memo({10, 5, 50, 20}, QStringLiteral("p%1").arg(n)));
        report.pages.append(page);
    }
    // The range counts pages from 1 and includes both ends, so pages 2 and 3 of the five are
    // exported.
    filter.range = {2, 3};
    filter.CreateNewSheet = true;
    ASSERT_TRUE(run(report));
    ASSERT_EQ(sheets.size(), 2);
    // The number in a sheet name is that of the page in the report, not its place among the
    // exported pages.
    EXPECT_EQ(sheets[0].name, "Лист2");
    EXPECT_EQ(sheets[1].name, "Лист3");
    EXPECT_EQ(sheets[1].cells[0].value, "p3");
    EXPECT_EQ(sheets[1].cells[0].rect.Top, 5);

    // On one sheet the first exported page starts at the top, the next below it.
    filter.CreateNewSheet = false;
    ASSERT_TRUE(run(report));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].name, "Лист2");
    ASSERT_EQ(sheets[0].cells.size(), 2);
    EXPECT_EQ(sheets[0].cells[0].rect.Top, 5);
    // The offset is the height of page 2 alone, 200. Page 1 is outside the range and adds nothing;
    // with it the top would be 305.
    EXPECT_EQ(sheets[0].cells[1].rect.Top, 200 + 5);
}

// On one sheet a page starts below the page before it, also below what stands out of it.
TEST_F(BiffExport, APageOnASharedSheetStartsBelowEverythingAboveIt) {
    PreparedReport report;
    // The first memo reaches from 90 to 140 on a page only 100 high. Were the second page placed
    // at 100, its memo would overlap the first one.
    for (const ReportObject& object : {memo({0, 90, 50, 50}, "a"), memo({0, 0, 50, 20}, "b")}) {
        PreparedPage page;
        page.size = QSizeF(300, 100);
        page.objects.append(object);
        report.pages.append(page);
    }
    // Merging makes a wrong offset visible: overlapping memos would come out as the one text "a
    // b".
    filter.SaveFormat = filter.MergeCell = true;
    ASSERT_TRUE(run(report));
    EXPECT_EQ(writtenTexts(), (QStringList{"a", "b"}));
}

// A sheet holds at most 256 columns and 65536 rows and a name of at most 31 characters: a
// page that does not fit is refused with a message and no file is written.
TEST_F(BiffExport, WhatASheetCannotHoldIsRefused) {
    // Each of the 300 memos stands beside the one before it and needs a column of its own, which
    // is more than 256.
    QVector<ReportObject> wide;
    for (int i = 0; i < 300; ++i) {
        wide.append(memo({5.0 * i, 0, 5, 20}, QString::number(i)));
    }
    // The gap between the two memos has to be filled with rows of limited height. Over 65536 rows
    // it would take about 549 units a row, and the export must refuse that.
    const QVector<ReportObject> tall{memo({0, 0, 50, 10}, "top"),
                                     memo({0, 36000000, 50, 10}, "bottom")};
    struct Case {
        QVector<ReportObject> objects;
        bool format;
        QString prefix;
        QString message;
    };
    // The last two cases use a page without objects, so that only the sheet name can be refused.
    // The page number is part of the name: 31 characters and the 1 make 32.
    const Case cases[] = {
        {wide, true, "Лист", "Лист Лист1: больше 256 столбцов, книга Excel их не вмещает."},
        {wide, false, "Лист", "Лист Лист1: больше 256 столбцов, книга Excel их не вмещает."},
        {tall, true, "Лист", "Лист Лист1: больше 65536 строк, книга Excel их не вмещает."},
        {onePage({}).pages[0].objects, true, QString(31, 'x'),
         "Имя листа длиннее 31 знака: " + QString(31, 'x') + "1"},
        {onePage({}).pages[0].objects, true, "a/b", "Недопустимое имя листа: a/b1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        filter.SaveFormat = c.format;
        filter.SheetPrefix = c.prefix;
        QString error;
        // run() expects success, so the export is called directly. It writes to a name that no
        // successful export uses, which makes the check for a missing file meaningful.
        EXPECT_FALSE(filter.exportReport(onePage(c.objects), dir.filePath("big.xls"), &error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("big.xls")));
    }
    // The longest name that still fits: 30 characters and the page number make 31.
    filter.SheetPrefix = QString(30, 'x');
    ASSERT_TRUE(run(onePage({memo({0, 0, 50, 10}, "x")})));
    EXPECT_EQ(written().sheets.value(0).name, QString(30, 'x') + "1");
}

// The first object is a memo of height zero and the second has a height but is a line. The export
// still succeeds and leaves a sheet without cells.
TEST_F(BiffExport, ObjectsWithoutHeightAndOtherKindsMakeNoCells) {
    ReportObject flat = memo({0, 0, 40, 0}, "flat");
    ReportObject line = memo({0, 0, 40, 20}, "");
    line.kind = melta::report::ObjectKind::Line;
    ASSERT_TRUE(run(onePage({flat, line})));
    EXPECT_TRUE(sheets[0].cells.isEmpty());
}

// The workbook is already written when it is to be opened, so a failed opening is told to the user
// while the export still returns true. A folder that does not exist makes the export itself fail.
TEST_F(BiffExport, OpeningTheWorkbookAndItsFailures) {
    QStringList told;
    filter.showError = [&](const QString& text) { told.append(text); };
    filter.OpenExcel = true;
    const std::pair<DesktopOpener::Result, QStringList> cases[] = {
        {DesktopOpener::Result::Opened, {}},
        {DesktopOpener::Result::NoApplication, {NoProgramMessage(dir.filePath("book.xls"))}},
        {DesktopOpener::Result::Failed, {"Ошибка при открытии Excel."}},
    };
    for (const auto& [result, messages] : cases) {
        told.clear();
        opener.opened.clear();
        opener.result = result;
        ASSERT_TRUE(run(onePage({memo({0, 0, 40, 20}, "x")})));
        // The opener is asked exactly once with the path of the workbook, whatever it answers.
        EXPECT_EQ(opener.opened, QStringList{dir.filePath("book.xls")});
        EXPECT_EQ(told, messages);
    }
    QString error;
    EXPECT_FALSE(filter.exportReport(onePage({}), "/nonexistent-folder/x.xls", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(BiffExport, OptionsWordHasOneBitPerOption) {
    EXPECT_EQ(filter.OptionsWord(), 0);
    filter.SaveFormat = filter.SaveFill = filter.ConvertToNumber = true;
    // Set in two steps to show that the bits are separate: three options give three bits, and the
    // other four fill the rest up to 127.
    EXPECT_EQ(filter.OptionsWord(), 1 | 16 | 64);
    filter.SaveTextCellFormat = filter.SaveFont = filter.SaveFrame = filter.MergeCell = true;
    EXPECT_EQ(filter.OptionsWord(), 127);
}

// This export has only three choices and passes them on to the workbook writer it holds, which is
// looked at through writer().
TEST(ExcelExport, ChoicesSteerTheWorkbookWriter) {
    QTemporaryDir dir;
    FakeOpener opener;
    TMlFrExcelExport filter(&opener);
    EXPECT_EQ(filter.description(), "Книга Excel (*.xls)");
    filter.showDialog = false;
    filter.saveFormatting = true;
    filter.newSheets = true;
    filter.openExcel = true;
    int sheets = 0;
    filter.writer().onWorkbook = [&](TExcelBIFF8& book) { sheets = book.Sheets().Count(); };
    QString error;
    PreparedReport report = onePage({memo({0, 0, 40, 20}, "x")});
    // A second page is needed to tell the two layouts apart: two sheets with newSheets, one
    // without.
    report.pages.append(report.pages[0]);
    ASSERT_TRUE(filter.exportReport(report, dir.filePath("a.xls"), &error));
    EXPECT_EQ(sheets, 2);
    // Saving the formatting switches on all seven options of the writer; without it a single one,
    // 64, remains.
    EXPECT_EQ(filter.writer().OptionsWord(), 127);
    EXPECT_EQ(opener.opened, QStringList{dir.filePath("a.xls")});

    filter.saveFormatting = filter.newSheets = filter.openExcel = false;
    ASSERT_TRUE(filter.exportReport(report, dir.filePath("a.xls"), &error));
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(filter.writer().OptionsWord(), 64);
    // Still the one opening of the first export: the second ran with openExcel off, and the list
    // was not cleared.
    EXPECT_EQ(opener.opened.size(), 1);
}

class ExcelForms : public ::testing::Test {
protected:
    void SetUp() override {
        setMessageSink([this](const QString& text) { messages.append(text); });
        // The hook reads association when it is called, so a test can change the member before it
        // opens a form.
        setFileTypeQuery([this](const QString&) { return association; });
    }
    void TearDown() override {
        // Both hooks are global and hold a pointer to this fixture, so they must be cleared before
        // it is destroyed.
        setMessageSink({});
        setFileTypeQuery({});
    }
    template <typename Form, typename Filter>
    bool ask(Filter& filter, std::function<void(Form&)> steps) {
        // Has to be queued before Form::ask, which returns only when the dialog closes; the timer
        // then fires inside its event loop. The steps must end by closing the form, or ask() does
        // not return. The ASSERT leaves only the lambda.
        QTimer::singleShot(0, [steps] {
            auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            steps(*form);
        });
        return Form::ask(filter);
    }
    QStringList messages;
    QString association = QStringLiteral("calc.desktop");
};

TEST_F(ExcelForms, WorkbookDialogOpensOnTheFormattedFormWithTheUsualChoices) {
    TMlFrBIFFExport filter;
    // The dialog opens on its own usual choices and not on those of the filter: the fill box is
    // unchecked below although SaveFill is set here, and accepting the dialog turns SaveFill off.
    filter.SaveFill = true;
    EXPECT_TRUE(ask<TMlfrBIFFExportForm>(filter, [](TMlfrBIFFExportForm& form) {
        EXPECT_EQ(form.windowTitle(), "Параметры экспорта");
        EXPECT_TRUE(form.rbSaveFormat->isChecked());
        EXPECT_TRUE(form.cbFont->isEnabled());
        EXPECT_FALSE(form.cbConvertToNumer->isEnabled());
        EXPECT_TRUE(form.cbFormatCellText->isChecked());
        EXPECT_TRUE(form.cbMergeCells->isChecked());
        EXPECT_FALSE(form.cbFill->isChecked());
        EXPECT_TRUE(form.cbNewSheets->isChecked());
        EXPECT_TRUE(form.cbOpen->isChecked());
        EXPECT_TRUE(form.cbOpen->isEnabled());
        EXPECT_TRUE(form.cbRemoveBlankRC->isHidden());
        // Conversion to numbers belongs to the plain form and the font to the formatted one, so
        // switching the form swaps which of the two boxes is enabled.
        form.rbNoFormat->setChecked(true);
        EXPECT_FALSE(form.cbFont->isEnabled());
        EXPECT_TRUE(form.cbConvertToNumer->isEnabled());
        form.cbNewSheets->setChecked(false);
        form.pageGroup->rbExportRangePage->setChecked(true);
        form.pageGroup->eFromPage->setText("2");
        // A page number out of range must give a message and keep the dialog open, so the first
        // click leaves the form visible and the second, with 4, closes it.
        form.pageGroup->eToPage->setText("99999");
        form.ButtonOk->click();
        EXPECT_TRUE(form.isVisible());
        form.pageGroup->eToPage->setText("4");
        form.ButtonOk->click();
    }));
    EXPECT_EQ(messages, QStringList{"Неправильный номер страницы: 99999"});
    EXPECT_FALSE(filter.SaveFormat);
    EXPECT_FALSE(filter.SaveFill);
    EXPECT_FALSE(filter.CreateNewSheet);
    // The font box was disabled when the dialog was accepted, yet its check mark is still handed
    // to the filter.
    EXPECT_TRUE(filter.SaveFont);
    EXPECT_EQ(filter.range.first, 2);
    EXPECT_EQ(filter.range.last, 4);
}

TEST_F(ExcelForms, OpeningBoxNeedsASpreadsheetProgramAndCancelKeepsTheBoxes) {
    // Empties the association before the form is made; with no program for the file type the form
    // disables the opening box.
    association.clear();
    TMlFrBIFFExport filter;
    EXPECT_FALSE(ask<TMlfrBIFFExportForm>(filter, [](TMlfrBIFFExportForm& form) {
        EXPECT_FALSE(form.cbOpen->isEnabled());
        form.cbFrame->setChecked(false);
        form.ButtonCancel->click();
    }));
    // Cancelling makes ask() return false, but the changed boxes reach the filter all the same.
    // The page range is left as it was.
    EXPECT_FALSE(filter.SaveFrame);
    EXPECT_TRUE(filter.SaveFormat);
    EXPECT_EQ(filter.range.first, 1);
    EXPECT_EQ(filter.range.last, 0);
}

TEST_F(ExcelForms, AutomationDialogHandsItsThreeChoicesBack) {
    TMlFrExcelExport filter;
    filter.newSheets = true;
    // This dialog starts from the filter's values, as the checked newSheets box shows, and hands
    // its boxes back even on cancel.
    EXPECT_FALSE(ask<TMlfrXLSExportForm>(filter, [](TMlfrXLSExportForm& form) {
        EXPECT_EQ(form.windowTitle(), "Опции экспорта");
        EXPECT_FALSE(form.cbSaveFormating->isChecked());
        EXPECT_TRUE(form.cbNewSheets->isChecked());
        form.cbSaveFormating->setChecked(true);
        form.cbOpen->setChecked(true);
        form.ButtonCancel->click();
    }));
    EXPECT_TRUE(filter.saveFormatting);
    EXPECT_TRUE(filter.newSheets);
    EXPECT_TRUE(filter.openExcel);
}

// The workbook as a spreadsheet program reads it: LibreOffice turns it into CSV.
TEST(BiffExportFile, ASpreadsheetProgramReadsTheCells) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test needs an installed LibreOffice and is skipped where soffice is not in the search
    // path.
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    QTemporaryDir dir;
    TMlFrBIFFExport filter;
    filter.showDialog = false;
    filter.SaveFormat = filter.SaveFont = filter.SaveFrame = filter.MergeCell = true;
    filter.SaveTextCellFormat = filter.ConvertToNumber = true;
    // The title spans both columns below it, 0 to 200 over 0 to 100 and 100 to 200, so its cell is
    // merged from two.
    ReportObject title = memo({0, 0, 200, 20}, "Ведомость");
    title.font.style = melta::report::kBold;
    title.frameSides = melta::report::kFrameAll;
    ReportObject name = memo({0, 20, 100, 20}, "Иванов");
    ReportObject amount = memo({100, 20, 100, 20}, "1234,5");
    amount.hAlign = melta::report::HAlign::Right;
    QString error;
    const QString xls = dir.filePath("book.xls");
    ASSERT_TRUE(filter.exportReport(onePage({title, name, amount}), xls, &error));

    QProcess convert;
    // A profile inside the temporary folder keeps the conversion apart from a LibreOffice already
    // running for the same user. The filter numbers ask for a comma between fields, a double quote
    // around texts and UTF-8.
    convert.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                            "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                            dir.path(), xls});
    // Given up to two minutes, since the first start with a new profile can take long.
    ASSERT_TRUE(convert.waitForFinished(120000));
    QFile csv(dir.filePath("book.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    const QStringList rows = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 2);
    // Only the beginning is compared, because the merged title is followed by the empty field of
    // the second column.
    EXPECT_TRUE(rows[0].startsWith("Ведомость")) << rows[0].toStdString();
    // The amount went in as 1234,5 and comes out with a point and no quotes, so it was read as a
    // number; a text with a comma would be quoted.
    EXPECT_EQ(rows[1].trimmed(), "Иванов,1234.5") << rows[1].toStdString();
}
