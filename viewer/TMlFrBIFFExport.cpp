/*
 * Turns the chosen pages of a prepared report into an Excel workbook. exportReport settles the
 * options and pages, then feeds each page and its objects to one BiffExportRun, saves the book and
 * may open it. BeginPage must come before the page's objects, since it provides the sheet and the
 * vertical offset they are placed with. Each visible memo with some height adds its edges to the
 * sheet's grid and then becomes a new cell or joins one already there.
 */
#include "viewer/TMlFrBIFFExport.h"

#include "viewer/BiffCellRules.h"
#include "viewer/TMlfrBIFFExportForm.h"
#include "viewer/ViewerMessages.h"
#include "viewer/biff/TExcelBIFF8.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace melta::viewer {

using namespace BiffCellRules;
using biff::CellRect;
using biff::TExcelBIFF8;
using biff::TExcelSheetItem;
using biff::TExcelXFEntry;

namespace {

// One export: the workbook being filled, page by page.
class BiffExportRun {
public:
    BiffExportRun(const TMlFrBIFFExport& filter, const QString& path)
        : filter_(filter), book_(path) {
        // The options are read into the book here, once, so the dialog must have finished before a
        // run is made.
        book_.SetOptions(filter.OptionsWord());
        book_.SetSheetPrefix(filter.SheetPrefix);
    }

    // Places a page on a sheet of its own, or below the page before it and below all that
    // stands on the sheet already.
    void BeginPage(const report::PreparedPage& page, int pageNumber) {
        // The first page gets a sheet even with CreateNewSheet off, because there is no current
        // sheet yet. That sheet then carries the number of the first exported page.
        if (filter_.CreateNewSheet || !book_.CurrentSheet()) {
            book_.Sheets().AddSheet(filter_.SheetPrefix + QString::number(pageNumber));
            book_.CurrentSheet()->SetLandscape(page.orientation == report::Orientation::Landscape);
            offset_ = 0;
            lowest_ = 0;
        } else {
            // A memo may reach below its page, so the page height alone is not enough: with offset
            // 0, height 1000 and a lowest edge of 1040 the next page starts at 1040, with a lowest
            // edge of 900 at 1000.
            offset_ = std::max(offset_ + previousHeight_, double(lowest_));
        }
        previousHeight_ = page.size.height();
    }

    void Object(const report::ReportObject& object) {
        if (object.kind != report::ObjectKind::Memo || !object.visible) {
            return;
        }
        const QRectF& r = object.rect;
        // Each edge is rounded by itself, with the offset already added, rather than rounding a
        // place and a size. Memos that share an edge thus get the same grid boundary instead of
        // two boundaries one unit apart.
        const CellRect rect{int(std::lround(r.left())), int(std::lround(offset_ + r.top())),
                            int(std::lround(r.right())), int(std::lround(offset_ + r.bottom()))};
        // Rounding can flatten a thin memo: a top of 10.1 and a bottom of 10.4 both become 10, and
        // the memo is left out before it touches the grid.
        if (rect.Bottom == rect.Top) {
            return;
        }
        lowest_ = std::max(lowest_, rect.Bottom);
        TExcelSheetItem& sheet = *book_.CurrentSheet();
        sheet.AddRowBoundary(rect.Top);
        sheet.AddRowBoundary(rect.Bottom);
        sheet.AddColumnBoundary(rect.Left);
        sheet.AddColumnBoundary(rect.Right);
        Memo(object, rect, EntryOf(object));
    }

    bool Save(QString* error) {
        if (filter_.onWorkbook) {
            filter_.onWorkbook(book_);
        }
        return book_.Save(error);
    }

private:
    TExcelXFEntry EntryOf(const report::ReportObject& object) {
        TExcelXFEntry entry;
        // Parts whose option is off keep the defaults of the entry.
        if (filter_.SaveFrame) {
            entry.Borders =
                BorderWord(object.frameSides,
                           BorderLine(FrameStyleCode(object.frameStyle), object.frameWidth));
            entry.BorderColor = object.frameColor;
        }
        if (filter_.SaveFill && object.fill != report::kNoColor) {
            entry.FillColor = object.fill;
            entry.Fill = true;
        }
        return entry;
    }

    // With MergeCell the memo joins the first cell it overlaps, which then takes in every
    // cell it has grown over; without, it joins a cell at its very place. Either way no grid
    // place gets two cells.
    void Memo(const report::ReportObject& object, const CellRect& rect, TExcelXFEntry entry) {
        biff::TExcelSheetCells& cells = book_.CurrentSheet()->Cells();
        // A negative target means that no cell was found to join, and the memo gets a cell of its
        // own.
        const int target =
            filter_.MergeCell ? cells.MergeInto(rect) : cells.FindPlace(rect.Top, rect.Left);
        QStringList lines = object.lines();
        for (QString& line : lines) {
            line.replace(QChar(1), QLatin1Char(' '));
        }
        entry.Font = filter_.SaveFont ? book_.Fonts().AddFont(object.font) : 0;
        const TextFormat text =
            TextCellFormat(AlignmentCode(object), lines.size() > 1, filter_.SaveTextCellFormat);
        entry.Alignment = text.alignment;
        entry.Rotation = text.rotation;
        entry.Wrap = text.wrap;
        const QString cellText =
            lines.join(filter_.SaveFormat ? QLatin1Char('\n') : QLatin1Char(' '));
        // Evaluated only where the content is really stored, so a memo that merely extends another
        // cell's text adds no number or string of its own. The number test gets the lines parted
        // by line feeds whatever SaveFormat says.
        const auto content = [&] { return ContentOf(lines.join(QLatin1Char('\n')), cellText); };
        if (target < 0) {
            // Without SaveFormat the entry is dropped, and the cell carries the default format
            // instead of an index into the book's formats.
            const int format =
                filter_.SaveFormat ? book_.XF().AddXF(entry) : biff::TExportCells::kDefaultFormat;
            const Content c = content();
            cells.AddCell(rect, format, c.kind, c.index);
            return;
        }
        JoinInto(target, cellText, lines.join(QLatin1Char(' ')), entry.Font, content);
        if (filter_.MergeCell) {
            AbsorbOverlaps(target);
        }
    }

    struct Content {
        std::uint8_t kind;
        std::int32_t index;
    };
    // With ConvertToNumber a number when the text reads as one, else the stored text; blank
    // for the empty text.
    Content ContentOf(const QString& numberText, const QString& cellText) {
        if (const std::optional<double> number =
                filter_.ConvertToNumber ? NumberOf(numberText, filter_.decimalSeparator)
                                        : std::nullopt) {
            return {biff::kCellNumber, book_.Numbers().AddNumber(*number)};
        }
        // A negative index from the string table is what marks the cell as blank.
        const int index = book_.SST().AddPlain(cellText);
        return {index < 0 ? std::uint8_t(biff::kCellBlank) : std::uint8_t(biff::kCellPlainText),
                index};
    }

    // A text joins the target cell after a blank; the cell keeps its format. After a number
    // the cell becomes the text of the number, a blank and afterNumber. An empty cell takes
    // the content instead; an empty text changes nothing.
    void JoinInto(int target, const QString& text, const QString& afterNumber, int font,
                  const std::function<Content()>& content) {
        biff::TExcelSheetCells& cells = book_.CurrentSheet()->Cells();
        if (text.isEmpty()) {
            return;
        }
        switch (cells.Kind(target)) {
            case biff::kCellPlainText:
                // Appending yields an index that may differ from the old one, so it is written
                // back to the cell.
                cells.SetContent(target, book_.SST().AppendPlain(cells.Content(target), text));
                break;
            case biff::kCellRichText:
                cells.SetContent(target, book_.SST().AppendRich(cells.Content(target), text,
                                                                {biff::TextRun{0, font}}));
                break;
            case biff::kCellNumber:
            case biff::kCellNumberToo: {
                const QString joined = NumberText(book_.Numbers().Value(cells.Content(target))) +
                                       QLatin1Char(' ') + afterNumber;
                // Kind and content change together, because the kind decides whether the index
                // points into the numbers or the strings. If NumberText gives "5" for the old
                // value, joining "kg" leaves the text "5 kg".
                cells.SetKind(target, biff::kCellPlainText);
                cells.SetContent(target, book_.SST().AddPlain(joined));
                break;
            }
            default: {
                const Content c = content();
                cells.SetKind(target, c.kind);
                cells.SetContent(target, c.index);
                break;
            }
        }
    }

    // The grown cell takes in every cell it now overlaps, until no two cells overlap; of each
    // pair the earlier cell stays and the later one's text follows its own.
    void AbsorbOverlaps(int cell) {
        biff::TExcelSheetCells& cells = book_.CurrentSheet()->Cells();
        // The united rectangle can reach cells that neither of the two touched, so the search
        // starts again after each join. Every pass removes one cell, which brings the loop to an
        // end.
        for (int other = cells.FindOverlap(cells.Rect(cell), cell); other >= 0;
             other = cells.FindOverlap(cells.Rect(cell), cell)) {
            // The lower index stays, so it remains right even if the removal moves later cells
            // down. If cell 5 meets cell 2, cell 2 grows, cell 5 goes, and the search continues
            // from 2.
            const int keep = std::min(cell, other);
            const int gone = std::max(cell, other);
            cells.SetRect(keep, cells.Rect(keep).United(cells.Rect(gone)));
            // Text, kind and content are read before the cell is removed. Handing on the stored
            // content lets an empty cell take over a number as a number, not as its text.
            const QString text = TextOf(gone);
            const Content content{cells.Kind(gone), cells.Content(gone)};
            JoinInto(keep, text, text, FontOf(gone), [content] { return content; });
            cells.RemoveCell(gone);
            cell = keep;
        }
    }

    // The text a cell gives to the cell that takes it in.
    QString TextOf(int cell) {
        const biff::TExcelSheetCells& cells = book_.CurrentSheet()->Cells();
        switch (cells.Kind(cell)) {
            case biff::kCellPlainText:
                return book_.SST().PlainText(cells.Content(cell));
            case biff::kCellRichText:
                return book_.SST().RichText(cells.Content(cell));
            case biff::kCellNumber:
            case biff::kCellNumberToo:
                return NumberText(book_.Numbers().Value(cells.Content(cell)));
            default:
                return {};
        }
    }

    int FontOf(int cell) {
        const int format = book_.CurrentSheet()->Cells().Format(cell);
        // Cells made without SaveFormat have no entry to look up, and an index outside the table
        // is not followed either; both fall back to font 0.
        return filter_.SaveFormat && format >= 0 && format < book_.XF().Count()
                   ? book_.XF().Entry(format).Font
                   : 0;
    }

    // Held by reference: the filter must outlive the run, which it does as the run is a local of
    // the filter's own exportReport.
    const TMlFrBIFFExport& filter_;
    TExcelBIFF8 book_;
    // Added to the top and bottom of each memo of the current page; it grows only while pages
    // share a sheet.
    double offset_ = 0;
    double previousHeight_ = 0;
    std::int32_t lowest_ = 0;  // the lowest edge on the current sheet
};

}  // namespace

TMlFrBIFFExport::TMlFrBIFFExport(DesktopOpener* opener)
    : opener_(opener ? opener : &DesktopOpener::standard()) {
    // The parent window is looked up when the dialog or the message is shown, not when the filter
    // is made.
    askOptions = [](TMlFrBIFFExport& filter) {
        return TMlfrBIFFExportForm::ask(filter, QApplication::activeWindow());
    };
    showError = [](const QString& text) { errorBox(QApplication::activeWindow(), text); };
}

TMlFrBIFFExport::~TMlFrBIFFExport() = default;

std::uint16_t TMlFrBIFFExport::OptionsWord() const {
    std::uint16_t word = 0;
    const std::pair<bool, std::uint16_t> bits[] = {
        {SaveFormat, biff::kSaveFormat},
        {SaveTextCellFormat, biff::kSaveTextCellFormat},
        {SaveFont, biff::kSaveFont},
        {SaveFrame, biff::kSaveFrame},
        {SaveFill, biff::kSaveFill},
        {MergeCell, biff::kMergeCell},
        {ConvertToNumber, biff::kConvertToNumber},
    };
    // The bits are independent and combine by OR: SaveFormat (1) with SaveFont (4) gives 5.
    for (const auto& [on, bit] : bits) {
        if (on) {
            word |= bit;
        }
    }
    return word;
}

bool TMlFrBIFFExport::exportReport(const report::PreparedReport& report, const QString& path,
                                   QString* error) {
    // Cancelling counts as success with error left untouched, so the caller cannot tell it from a
    // finished export by the result.
    if (showDialog && askOptions && !askOptions(*this)) {
        return true;
    }
    const QVector<int> all = pagesToExport(report);
    const QVector<int> chosen = range.pick(all);
    if (chosen.isEmpty()) {
        *error = range.noPageMessage(int(all.size()));
        return false;
    }
    BiffExportRun run(*this, path);
    for (int p : chosen) {
        const report::PreparedPage& page = report.pages[p];
        // The number is the page's place among all exportable pages, not among the chosen ones:
        // with pages 0, 2 and 5 exportable, choosing only 5 still gives number 3.
        run.BeginPage(page, int(all.indexOf(p)) + 1);
        for (const report::ReportObject& object : page.objects) {
            run.Object(object);
        }
    }
    if (!run.Save(error)) {
        return false;
    }
    if (OpenExcel) {
        // The file is already written at this point, so trouble with opening it goes to showError
        // and the export still returns true.
        OpenWritten(*opener_, path, QStringLiteral("Ошибка при открытии Excel."), showError);
    }
    return true;
}

}  // namespace melta::viewer
