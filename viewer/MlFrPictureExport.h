#pragma once
// The viewer's picture filters: each exported page becomes one picture at the page's full
// size (one report unit one pixel). The first exported page goes into the chosen file; every
// further page into a file beside it named base + "_" + three digits + the chosen extension,
// the digits being what the member says (furtherPageNumber). Pages outside firstPage..lastPage
// (0 = no limit, counted from 1 over the exported pages) are skipped; a range that keeps no
// page is refused ("Неправильный номер страницы: ") and writes no file. With OpenImage the chosen
// file is opened in the desktop's program afterwards. Each file is written whole: a failed
// write is reported and leaves what stood under the name as it was. The options dialog shows before
// each export while showDialog is on; cancelling it writes nothing.

#include "platform/report/export/ExportFilter.h"
#include "viewer/DesktopOpener.h"
#include "viewer/ExportPageRange.h"

#include <functional>

namespace melta::viewer {

class MlFrPictureExport : public report::ExportFilter {
public:
    enum class Kind { Emf, Bmp, Jpeg };

    MlFrPictureExport(Kind kind, DesktopOpener* opener);

    Kind kind() const { return kind_; }
    bool exportReport(const report::PreparedReport& report, const QString& path,
                      QString* error) override;

    // The file of a further page: number formatted as three digits after the base name.
    static QString furtherPageFileName(const QString& path, int number);
    // The number in the name of a further page, given the pages written before it (at least
    // one) and its page number.
    virtual int furtherPageNumber(int written, int pageNumber) const = 0;

    ExportPageRange range;  // both 0 after construction
    bool OpenImage = false;
    bool ExportImageColor = false;  // BMP and JPEG
    int ExportImageQuality = 100;   // JPEG, 1..100
    bool showDialog = true;

    // The options dialog; false: cancelled. By default the member's own form.
    std::function<bool(MlFrPictureExport&)> askOptions;
    // Where a failed opening is told; by default an error box.
    std::function<void(const QString&)> showError;

protected:
    // The page as the bytes of a picture file; empty when it cannot be drawn.
    virtual QByteArray drawPage(const report::PreparedPage& page) const = 0;

private:
    Kind kind_;
    DesktopOpener* opener_;
};

}  // namespace melta::viewer
