/*
 * Drives the in-place cell editor TForm2 through real widgets and key events, and checks its font
 * size rule, what it shows for a report cell, and what it gives back. A cell goes in through
 * showCell together with a zoom, the edited text comes out of value(), and the dialog result tells
 * whether the edit was kept. A new form is built for each test or case, so no text or result
 * carries over.
 */
#include "ViewerFixture.h"

#include "viewer/TForm2.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextEdit>

using namespace melta::viewer;

TEST(CellEditor, FontSizeIsTruncatedAtTheZoom) {
    struct Case {
        double size, zoom;
        int expected;
    };
    // 9 x 1.5 is 13.5 and gives 13, so fractions are dropped, not rounded. 2 x 0.25 is 0.5 and
    // would drop to 0, but the size stays at least 1.
    const Case cases[] = {{9, 1.5, 13}, {10, 1.0, 10}, {8, 0.75, 6}, {10, 0.25, 2}, {2, 0.25, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(EditorFontSize(c.size, c.zoom), c.expected) << c.size << " x " << c.zoom;
    }
}

TEST(CellEditor, ShowsTheCellInItsFontAndAlignment) {
    melta::report::ReportObject cell;
    cell.text = "a\nb";
    cell.font.family = "Liberation Serif";
    cell.font.size = 9;
    cell.font.style = melta::report::kBold;
    const std::pair<melta::report::HAlign, Qt::Alignment> aligns[] = {
        {melta::report::HAlign::Left, Qt::AlignLeft},
        {melta::report::HAlign::Right, Qt::AlignRight},
        {melta::report::HAlign::Center, Qt::AlignHCenter},
        {melta::report::HAlign::Justify, Qt::AlignLeft},
    };
    // Justified cells are expected to be edited left-aligned.
    for (const auto& [align, expected] : aligns) {
        TForm2 editor;
        cell.hAlign = align;
        editor.showCell(cell, 1.5);
        EXPECT_EQ(editor.memo()->document()->defaultTextOption().alignment(), expected);
        EXPECT_EQ(editor.memo()->font().pointSize(), 13);
        EXPECT_TRUE(editor.memo()->font().bold());
        EXPECT_EQ(editor.memo()->toPlainText(), "a\nb");
    }
}

TEST(CellEditor, EnterAcceptsAndLinesAreJoined) {
    TForm2 editor;
    editor.show();
    editor.memo()->setFocus();
    QTest::keyClicks(editor.memo(), "12");
    // Return with Shift held must accept as well, and must not add a line break to the value.
    QTest::keyClick(editor.memo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.value(), "12");

    TForm2 twoLines;
    twoLines.memo()->setPlainText("первая\nвторая");
    // Lines are joined with nothing between them, not even a blank.
    EXPECT_EQ(twoLines.value(), "перваявторая");
}

TEST(CellEditor, BracketsTypedOrPastedBecomeBlanks) {
    TForm2 editor;
    editor.show();
    editor.memo()->setFocus();
    QTest::keyClicks(editor.memo(), "[a]b");
    EXPECT_EQ(editor.value(), " a b");
    editor.memo()->clear();
    QApplication::clipboard()->setText("[SUM(x)]");
    // Pasted text does not arrive as key presses, so the brackets must be replaced on this path
    // too.
    editor.memo()->paste();
    EXPECT_EQ(editor.value(), " SUM(x) ");
}

TEST(CellEditor, EscapeDropsTheEdit) {
    TForm2 editor;
    editor.show();
    QTest::keyClicks(editor.memo(), "x");
    QTest::keyClick(editor.memo(), Qt::Key_Escape);
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}
