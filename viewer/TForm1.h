#pragma once
// One run of the viewer: the prepared report it shows, the two value tables of its command
// line, the export filters it offers and its preview. A click on a yellow or aqua cell opens
// the cell editor; the accepted text replaces the cell's text in the pages, becomes the report
// variable of the cell's name, and is written to table Y (yellow) or table B (aqua), where the
// calling program finds it on its next build. Printing first clears the highlight fills
// (yellow, aqua and red) for the rest of the run. The Word button exports the report through
// the improved rich-text filter into TMP\frWord.rtf of the program folder and opens it; the
// Excel button exports it through the workbook filter into TMP\frExcel.xls, which opens it
// when the filter's OpenExcel is on.
//
// Every failure is told in a Russian message box; the run never ends with an exception.

#include "platform/report/PreparedReport.h"
#include "platform/report/export/ExportRegistry.h"
#include "viewer/ValueTable.h"
#include "viewer/ViewerCommandLine.h"
#include "viewer/ViewerSettings.h"

#include <functional>
#include <memory>

namespace melta::report {
class PreviewWindow;
}

namespace melta::viewer {

class DesktopOpener;
class RtfAdvExport;
class TMlFrBIFFExport;

class TForm1 {
public:
    // The opener of exported documents; the desktop's by default.
    explicit TForm1(DesktopOpener* opener = nullptr);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Loads the file, binds the tables and shows the preview modally until it is closed.
    // Always false, as the callers expect; failed() tells whether the report was shown.
    bool OpenAndShowReport(const QString& fileName, const QString& yFolder, const QString& yTable,
                           const QString& bFolder, const QString& bTable);
    bool failed() const { return failed_; }

    // The steps of OpenAndShowReport apart: settings, tables and preview (not yet shown);
    // then the report file. False (after its message) when the file is missing or damaged.
    void prepareRun(const ViewerCommandLine& commandLine);
    bool loadReport(const QString& fileName);

    void frReport2ObjectClick(const report::ObjectRef& view);
    void frReport2PrintReport();
    // Makes every yellow, aqua and red fill transparent; other fills stay.
    void ClearHighlightFills();
    void XlsButtonClick();
    void WordButtonClick();
    // Exports the whole report with the first filter whose description holds the text into
    // TMP\<baseName><extension> of the program folder (created when missing); the filter's own
    // finish opens it. Nothing happens without pages or without such a filter.
    void ExportIntoTmp(const QString& description, const QString& baseName);

    report::PreparedReport& report() { return report_; }
    report::PreviewWindow* preview() const { return preview_.get(); }
    report::ExportRegistry& registry() { return registry_; }
    RtfAdvExport* rtfAdvExport() const { return rtfAdv_; }
    TMlFrBIFFExport* biffExport() const { return biff_; }
    const ValueTable& ApTableY() const { return tableY_; }
    const ValueTable& ApTableB() const { return tableB_; }
    const ViewerSettings& settings() const { return settings_; }

    // Runs once the preview is on the screen (a script of the tests drives the run from here).
    std::function<void(TForm1&)> onPreviewShown;

private:
    void createPreview();

    report::PreparedReport report_;
    report::ExportRegistry registry_;
    RtfAdvExport* rtfAdv_ = nullptr;
    TMlFrBIFFExport* biff_ = nullptr;
    ValueTable tableY_;
    ValueTable tableB_;
    ViewerSettings settings_;
    std::unique_ptr<report::PreviewWindow> preview_;
    bool failed_ = false;
};

}  // namespace melta::viewer
