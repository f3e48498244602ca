/*
 * Sends prepared pages to a QPrinter, setting the paper anew for each page and scaling report
 * units to the printer's resolution. printWithDialog() lets the user choose a printer and pages,
 * or a PDF file when there is no printer, and hands the resulting list of page indexes to print().
 * Page indexes are 0-based in the code and 1-based in the dialog and the messages.
 */
#include "platform/report/ReportPrinter.h"

#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace melta::report {

namespace {

QPageLayout layoutOf(const PreparedPage& page) {
    // The page size is stored already turned; QPageLayout wants it upright.
    QSizeF upright = page.size;
    const bool landscape = page.orientation == Orientation::Landscape;
    // A landscape page of 1123 x 794 becomes 794 x 1123 here, and the orientation passed to
    // QPageLayout turns it back. Without the swap it would be turned twice.
    if (landscape && upright.width() > upright.height()) {
        upright.transpose();
    }
    // Report units are 1/96 inch and points 1/72, so 794 x 1123 units become 595.5 x 842.25
    // points.
    const QPageSize size(upright * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace

bool ReportPrinter::print(const PreparedReport& report, QPrinter& printer,
                          const QVector<int>& pages, const RenderOptions& options, QString* error) {
    QVector<int> chosen = pages.isEmpty() ? report.visiblePages() : pages;
    // Indexes outside the report are dropped silently; printing fails only when none is left.
    chosen.removeIf([&](int p) { return p < 0 || p >= report.pageCount(); });
    if (chosen.isEmpty()) {
        *error = QStringLiteral("Нет страниц для печати.");
        return false;
    }
    // Puts the origin at the corner of the paper, not of the printable area, because page
    // positions already include the margins.
    printer.setFullPage(true);
    // The first page's layout must be set before begin(), which opens that page.
    printer.setPageLayout(layoutOf(report.pages[chosen.first()]));
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("Не удается начать печать.");
        return false;
    }
    bool first = true;
    for (int p : chosen) {
        const PreparedPage& page = report.pages[p];
        if (!first) {
            // The layout has to be set before newPage(), since a change made while painting takes
            // effect on the next page.
            printer.setPageLayout(layoutOf(page));
            if (!printer.newPage()) {
                painter.end();
                *error = QStringLiteral("Ошибка при печати страницы %1.").arg(p + 1);
                return false;
            }
        }
        first = false;
        // At 600 dpi the scale is 6.25 device pixels per report unit.
        PageRenderer::render(painter, page, printer.resolution() / 96.0, options);
    }
    painter.end();
    return true;
}

bool ReportPrinter::printWithDialog(const PreparedReport& report, QWidget* parent,
                                    const RenderOptions& options, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString path = QFileDialog::getSaveFileName(
            parent, QStringLiteral("Печать в файл PDF"), QStringLiteral("report.pdf"),
            QStringLiteral("Файл PDF (*.pdf)"));
        if (path.isEmpty()) {
            // Cancelling returns false and leaves *error as it was, so a caller can tell it from a
            // failure.
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return print(report, printer, {}, options, error);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    dialog.setMinMax(1, qMax(1, report.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QVector<int> pages;
    if (printer.printRange() == QPrinter::PageRange) {
        for (int p = printer.fromPage(); p <= printer.toPage(); ++p) {
            if (p - 1 < report.pageCount() && report.pages[p - 1].visible) {
                pages.append(p - 1);
            }
        }
        if (pages.isEmpty()) {
            *error = QStringLiteral("Нет страниц для печати.");
            return false;
        }
    }
    const int copies = qMax(1, printer.copyCount());
    // Copies are made by repeating the page list, so the printer's own count goes back to 1;
    // otherwise 3 copies would come out as 9. Two pages in 3 copies print as 0, 1, 0, 1, 0, 1,
    // which keeps each copy together.
    printer.setCopyCount(1);
    QVector<int> all;
    for (int c = 0; c < copies; ++c) {
        all += pages.isEmpty() ? report.visiblePages() : pages;
    }
    return print(report, printer, all, options, error);
}

}  // namespace melta::report
