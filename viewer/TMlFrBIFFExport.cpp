#include "viewer/TMlFrBIFFExport.h"

#include "viewer/BiffCellRules.h"
#include "viewer/TMlfrBIFFExportForm.h"
#include "viewer/ViewerMessages.h"
#include "viewer/biff/TExcelBIFF8.h"

#include <QApplication>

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
        book_.SetOptions(filter.OptionsWord());
        book_.SetSheetPrefix(filter.SheetPrefix);
    }

    // Places a page below the pages before it, or on a sheet of its own.
    void BeginPage(const report::PreparedPage& page, int pageNumber) {
        if (filter_.CreateNewSheet || !book_.CurrentSheet()) {
            book_.Sheets().AddSheet(filter_.SheetPrefix + QString::number(pageNumber));
            book_.CurrentSheet()->SetLandscape(page.orientation == report::Orientation::Landscape);
            offset_ = 0;
        } else {
            offset_ += previousHeight_;
        }
        previousHeight_ = page.size.height();
    }

    void Object(const report::ReportObject& object) {
        if (object.kind != report::ObjectKind::Memo || !object.visible) {
            return;
        }
        const QRectF& r = object.rect;
        const CellRect rect{int(std::lround(r.left())), int(std::lround(offset_ + r.top())),
                            int(std::lround(r.right())), int(std::lround(offset_ + r.bottom()))};
        if (rect.Bottom == rect.Top) {
            return;
        }
        TExcelSheetItem& sheet = *book_.CurrentSheet();
        sheet.AddRowBoundary(rect.Top);
        sheet.AddRowBoundary(rect.Bottom);
        sheet.AddColumnBoundary(rect.Left);
        sheet.AddColumnBoundary(rect.Right);
        Memo(object, rect, EntryOf(object));
    }

    // A workbook holds at least one sheet, also when no page was in the range.
    bool Save(QString* error) {
        if (!book_.CurrentSheet()) {
            book_.Sheets().AddSheet(filter_.SheetPrefix + QLatin1Char('1'));
        }
        if (filter_.onWorkbook) {
            filter_.onWorkbook(book_);
        }
        return book_.Save(error);
    }

private:
    TExcelXFEntry EntryOf(const report::ReportObject& object) {
        TExcelXFEntry entry;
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

    void Memo(const report::ReportObject& object, const CellRect& rect, TExcelXFEntry entry) {
        biff::TExcelSheetCells& cells = book_.CurrentSheet()->Cells();
        const int target = filter_.MergeCell ? cells.MergeInto(rect) : -1;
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
        if (target < 0) {
            const int format =
                filter_.SaveFormat ? book_.XF().AddXF(entry) : biff::TExportCells::kDefaultFormat;
            const Content content = ContentOf(lines.join(QLatin1Char('\n')), cellText);
            cells.AddCell(rect, format, content.kind, content.index);
            return;
        }
        JoinInto(target, lines, cellText, entry.Font);
    }

    struct Content {
        std::uint8_t kind;
        std::int32_t index;
    };
    // A number when the text reads as one, else the stored text; blank for the empty text.
    Content ContentOf(const QString& numberText, const QString& cellText) {
        if (const std::optional<double> number = NumberOf(numberText, filter_.decimalSeparator)) {
            return {biff::kCellNumber, book_.Numbers().AddNumber(*number)};
        }
        const int index = book_.SST().AddPlain(cellText);
        return {index < 0 ? std::uint8_t(biff::kCellBlank) : std::uint8_t(biff::kCellPlainText),
                index};
    }

    // The memo's text joins the cell it overlaps; the cell keeps its format.
    void JoinInto(int target, const QStringList& lines, const QString& cellText, int font) {
        biff::TExcelSheetCells& cells = book_.CurrentSheet()->Cells();
        switch (cells.Kind(target)) {
            case biff::kCellPlainText:
                cells.SetContent(target, book_.SST().AppendPlain(cells.Content(target), cellText));
                break;
            case biff::kCellRichText:
                cells.SetContent(target, book_.SST().AppendRich(cells.Content(target), cellText,
                                                                {biff::TextRun{0, font}}));
                break;
            case biff::kCellNumber:
            case biff::kCellNumberToo: {
                const QString joined = NumberText(book_.Numbers().Value(cells.Content(target))) +
                                       QLatin1Char(' ') + lines.join(QLatin1Char(' '));
                cells.SetKind(target, biff::kCellPlainText);
                cells.SetContent(target, book_.SST().AddPlain(joined));
                break;
            }
            default: {
                // An empty cell placed earlier takes the text instead of losing it.
                const Content content = ContentOf(lines.join(QLatin1Char('\n')), cellText);
                if (content.kind != biff::kCellBlank) {
                    cells.SetKind(target, content.kind);
                    cells.SetContent(target, content.index);
                }
                break;
            }
        }
    }

    const TMlFrBIFFExport& filter_;
    TExcelBIFF8 book_;
    double offset_ = 0;
    double previousHeight_ = 0;
};

}  // namespace

TMlFrBIFFExport::TMlFrBIFFExport(DesktopOpener* opener)
    : opener_(opener ? opener : &DesktopOpener::standard()) {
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
    for (const auto& [on, bit] : bits) {
        if (on) {
            word |= bit;
        }
    }
    return word;
}

bool TMlFrBIFFExport::exportReport(const report::PreparedReport& report, const QString& path,
                                   QString* error) {
    if (showDialog && askOptions && !askOptions(*this)) {
        return true;
    }
    BiffExportRun run(*this, path);
    int pageNumber = 0;
    for (int p : pagesToExport(report)) {
        ++pageNumber;
        if (range.skips(pageNumber)) {
            continue;
        }
        const report::PreparedPage& page = report.pages[p];
        run.BeginPage(page, pageNumber);
        for (const report::ReportObject& object : page.objects) {
            run.Object(object);
        }
    }
    if (!run.Save(error)) {
        return false;
    }
    if (OpenExcel) {
        switch (opener_->open(path)) {
            case DesktopOpener::Result::Opened:
                break;
            case DesktopOpener::Result::NoApplication:
                showError(QStringLiteral("Excel не установлен."));
                break;
            case DesktopOpener::Result::Failed:
                showError(QStringLiteral("Ошибка при открытии Excel."));
                break;
        }
    }
    return true;
}

}  // namespace melta::viewer
