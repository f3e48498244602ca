// A workbook written the way the export fills it, opened by LibreOffice and read back.
#include "viewer/biff/TExcelBIFF8.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace melta::biff;
using melta::report::ReportFont;

namespace {

// Wraps the workbook so that a test can name a cell by rectangle, kind, content and format. The
// first factor scales row heights and the second column widths. A test registers formats, strings
// and numbers first, because cell() takes only the indices those calls return, and calls Save
// last.
struct Book {
    TExcelBIFF8 book;
    explicit Book(const QString& path) : book(path, BiffFactors{15, 30}) {
        book.SetOptions(kSaveFormat | kSaveFont | kSaveFrame | kSaveFill | kMergeCell);
    }
    // The font goes in first, since the format entry refers to it by index. The result is the
    // index to pass to cell().
    int format(const ReportFont& font, std::uint16_t borders, Bgr fill) {
        TExcelXFEntry e;
        e.Font = book.Fonts().AddFont(font);
        e.Borders = borders;
        e.FillColor = fill;
        // kNoColor marks a format without a background, so the fill flag follows from the colour
        // and callers pass no separate flag.
        e.Fill = fill != melta::report::kNoColor;
        e.Alignment = 0x21;  // bottom, left
        return book.XF().AddXF(e);
    }
    // The rectangle is left, top, right, bottom in report units. Its edges join the sheet's row
    // and column boundaries, and the sorted boundaries form the grid. An edge of any other object
    // that falls inside a rectangle therefore makes the cell span several rows or columns.
    void cell(TExcelSheetItem& s, CellRect r, std::uint8_t kind, int content, int format) {
        s.AddRowBoundary(r.Top);
        s.AddRowBoundary(r.Bottom);
        s.AddColumnBoundary(r.Left);
        s.AddColumnBoundary(r.Right);
        s.Cells().AddCell(r, format, kind, content);
    }
};

ReportFont font(double size, std::uint8_t style, Bgr color) {
    ReportFont f;
    f.family = QStringLiteral("Arial");
    f.size = size;
    f.style = style;
    f.color = color;
    return f;
}

// Runs one conversion and returns the text of the result. The result is looked up as
// lo/book.<extension>, so the workbook must be named book.xls. If no output file appears, the
// returned string is empty and the caller's checks see that.
QString convert(const QString& soffice, const QString& file, const QString& to,
                const QString& dir) {
    QProcess p;
    // A profile inside the temporary directory keeps this run apart from a LibreOffice the user
    // has open, which would otherwise take over the command, and from the user's settings.
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=") +
                 QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("profile"))).toString(),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), to,
             QStringLiteral("--outdir"), QDir(dir).filePath(QStringLiteral("lo")), file});
    p.waitForFinished(180000);
    // The target may carry filter options after a colon; "csv:Text - txt..." gives the extension
    // csv, and plain fods gives fods.
    const QString ext = to.section(QLatin1Char(':'), 0, 0);
    QFile out(QDir(dir).filePath(QStringLiteral("lo/book.") + ext));
    out.open(QIODevice::ReadOnly);
    return QString::fromUtf8(out.readAll());
}

// The automatic style of the cell that holds the text.
QString styleOf(const QString& fods, const QString& text) {
    // The pattern has no closing tag, so the text is matched as the start of a paragraph. That
    // lets "жирный " find a cell whose paragraph goes on with a span.
    const QRegularExpression cell(
        QStringLiteral("table:style-name=\"(ce\\d+)\"[^>]*>\\s*<text:p>") +
        QRegularExpression::escape(text));
    const QRegularExpressionMatch m = cell.match(fods);
    if (!m.hasMatch()) {
        return {};
    }
    // Cells refer to a style by table:style-name, so searching for style:name skips them and finds
    // the definition. The slice ends before its closing tag, and a missing style gives an empty
    // string, which contains no property.
    const qsizetype at = fods.indexOf(QStringLiteral("style:name=\"%1\"").arg(m.captured(1)));
    return at < 0 ? QString()
                  : fods.mid(at, fods.indexOf(QStringLiteral("</style:style>"), at) - at);
}

TEST(LibreOffice, ReadsBackCellsMergesFontsBordersAndFills) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    Book b(path);
    TExcelSheetItem& s = b.book.Sheets().Sheet(b.book.Sheets().AddSheet(QStringLiteral("Лист1")));
    // Colours hold red in the lowest byte: 0x0000FF is read back as #ff0000 and 0x123456 as
    // #563412. The borders hold one hex digit for each side, so 0x1111 is a thin line all round
    // and 0x3333 below a dashed one.
    const int boldRed = b.format(font(12, melta::report::kBold, 0x0000FF), 0x1111, 0x123456);
    const int plain = b.format(font(10, 0, 0), 0, melta::report::kNoColor);
    const int dashed = b.format(font(10, 0, 0), 0x3333, 0x00FFFF);
    b.cell(s, {10, 10, 110, 30}, kCellPlainText, b.book.SST().AddPlain(QStringLiteral("Итого")),
           boldRed);
    b.cell(s, {110, 10, 170, 30}, kCellNumber, b.book.Numbers().AddNumber(1234.5), plain);
    s.AddRowBoundary(50);  // the merged text spans two rows and two columns
    // The rectangle crosses the column boundary 110 and the row boundary 50, so it covers columns
    // 1-2 and rows 2-3.
    b.cell(s, {10, 30, 170, 70}, kCellPlainText,
           b.book.SST().AddPlain(QStringLiteral("Объединённая")), dashed);
    // Runs are attached by the index of the rich string, so the string is added before them. Run
    // positions count characters: "жирный " has seven, and the second run starts at 7 with the
    // normal font.
    const int rich = b.book.SST().AddRich(QStringLiteral("жирный обычный"));
    const int boldFont = b.book.Fonts().AddFont(font(10, melta::report::kBold, 0));
    const int normalFont = b.book.Fonts().AddFont(font(10, 0, 0));
    b.book.SST().AddRuns(RunGroup{rich, {{0, boldFont}, {7, normalFont}}});
    b.cell(s, {10, 70, 110, 90}, kCellRichText, rich,
           b.format(font(10, melta::report::kBold, 0), 0, melta::report::kNoColor));
    TExcelSheetItem& s2 = b.book.Sheets().Sheet(b.book.Sheets().AddSheet(QStringLiteral("Лист2")));
    b.cell(s2, {20, 20, 60, 40}, kCellPlainText, b.book.SST().AddPlain(QStringLiteral("второй")),
           plain);
    QString error;
    ASSERT_TRUE(b.book.Save(&error)) << error.toStdString();

    // The filter options are character codes for the comma and the double quote, then the UTF-8
    // character set that convert() decodes. CSV carries the first sheet alone, so the second is
    // checked in the fods output.
    const QString csv = convert(
        soffice, path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), dir.path());
    // The first boundary is at 10 both ways, so the margin before it becomes an empty row 0 and
    // column 0. The fourth line is empty because it is the lower half of the merged area.
    EXPECT_EQ(csv, QStringLiteral(",,\n,Итого,1234.5\n,Объединённая,\n,,\n,жирный обычный,\n"));
    const QString fods = convert(soffice, path, QStringLiteral("fods"), dir.path());
    ASSERT_FALSE(fods.isEmpty());
    EXPECT_TRUE(fods.contains(QStringLiteral("table:name=\"Лист2\"")));
    EXPECT_TRUE(fods.contains(QStringLiteral("<text:p>второй</text:p>")));
    // The float type shows that the number arrived as a number and not as text that looks like
    // one.
    EXPECT_TRUE(
        fods.contains(QStringLiteral("office:value-type=\"float\" office:value=\"1234.5\"")));

    const QString total = styleOf(fods, QStringLiteral("Итого"));
    for (const char* property :
         {"fo:background-color=\"#563412\"", "fo:border=\"0.74pt solid #000000\"",
          "fo:color=\"#ff0000\"", "fo:font-weight=\"bold\"", "fo:font-size=\"12pt\"",
          "style:font-name=\"Arial\""}) {
        EXPECT_TRUE(total.contains(QString::fromUtf8(property))) << property;
    }
    const QString merged = styleOf(fods, QStringLiteral("Объединённая"));
    EXPECT_TRUE(merged.contains(QStringLiteral("fo:background-color=\"#ffff00\"")));
    EXPECT_TRUE(merged.contains(QStringLiteral("fine-dashed")));
    EXPECT_TRUE(
        fods.contains(QStringLiteral("table:number-columns-spanned=\"2\" "
                                     "table:number-rows-spanned=\"2\"")));
    // The second run of the rich text is a span in its own font; the first is the cell's.
    EXPECT_TRUE(fods.contains(QStringLiteral("<text:p>жирный <text:span")));
    EXPECT_TRUE(styleOf(fods, QStringLiteral("жирный "))
                    .contains(QStringLiteral("fo:font-weight=\"bold\"")));
}

// The plain form (default cell format, hidden empty rows and columns) with a string table
// long enough to go on in CONTINUE records, one string cut inside its characters.
TEST(LibreOffice, ReadsBackALargeStringTableInThePlainForm) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    // No options are set here, so the workbook is written in its default, plain form.
    TExcelBIFF8 book(path, BiffFactors{15, 30});
    TExcelSheetItem& s = book.Sheets().Sheet(book.Sheets().AddSheet(QStringLiteral("Лист1")));
    // 5005 characters of two bytes take 10010 bytes, more than the 8224 a record can hold, so the
    // string is cut wherever it begins.
    const QString longText = QString(5000, QChar(0x0416)) + QStringLiteral("конец");
    auto cell = [&](CellRect r, std::uint8_t kind, int content) {
        s.AddRowBoundary(r.Top);
        s.AddRowBoundary(r.Bottom);
        s.AddColumnBoundary(r.Left);
        s.AddColumnBoundary(r.Right);
        s.Cells().AddCell(r, TExportCells::kDefaultFormat, kind, content);
    };
    const int rows = 1500;
    // Cells are 10 high and 20 apart, so object i lands in grid row 2 * i and an empty row follows
    // it. Across, 0-100 is column 0, the gap 100-150 is column 1 and the numbers are in column 2.
    for (int i = 0; i < rows; ++i) {
        const int top = 20 * i;
        cell({0, top, 100, top + 10}, kCellPlainText,
             book.SST().AddPlain(i == 700 ? longText : QStringLiteral("строка %1").arg(i)));
        cell({150, top, 200, top + 10}, kCellNumber, book.Numbers().AddNumber(i + 0.25));
    }
    QString error;
    ASSERT_TRUE(book.Save(&error)) << error.toStdString();

    const QString csv = convert(
        soffice, path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), dir.path());
    // Gap rows come out as ",," and are not empty lines, so the split drops just the piece after
    // the last line break. No gap follows the last object: 1500 rows of cells and 1499 gaps make
    // 2999 lines.
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 * rows - 1);
    for (int i = 0; i < rows; ++i) {
        const QString text = i == 700 ? longText : QStringLiteral("строка %1").arg(i);
        ASSERT_EQ(lines[2 * i], QStringLiteral("%1,,%2").arg(text).arg(i + 0.25)) << i;
    }
    const QString fods = convert(soffice, path, QStringLiteral("fods"), dir.path());
    // Column 1 (no cell starts in it) and the rows between the cells are hidden.
    EXPECT_TRUE(fods.contains(QStringLiteral("table:visibility=\"collapse\"")));
}

}  // namespace
