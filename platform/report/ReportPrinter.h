#pragma once
// Printing a prepared report through QPrinter, page by page at each page's own size and
// orientation. With no printer installed the choice falls to a PDF file, which is also how
// the PDF export writes.

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QVector>

class QPrinter;
class QWidget;

namespace melta::report {

class ReportPrinter {
public:
    // Prints the given pages (every visible page when empty) on a printer already set up;
    // false with a message when the printer cannot start.
    static bool print(const PreparedReport& report, QPrinter& printer, const QVector<int>& pages,
                      const RenderOptions& options, QString* error);
    // Asks for the printer and the pages with the print dialog (for a PDF file when no
    // printer is installed) and prints. False when the user cancelled or printing failed
    // (then *error holds the message).
    static bool printWithDialog(const PreparedReport& report, QWidget* parent,
                                const RenderOptions& options, QString* error);
};

}  // namespace melta::report
