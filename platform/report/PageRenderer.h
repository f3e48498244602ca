#pragma once
// Draws a prepared page: fills, memo texts, frames, lines and pictures, in the objects' order.
// The one renderer behind the preview, printing and every picture or PDF export, so that what
// is seen is what is printed. Printing may drop fills (highlighted cells stay off the paper)
// and colours (everything in black).

#include "platform/report/PreparedReport.h"

#include <QImage>
#include <QPainter>

namespace melta::report {

struct RenderOptions {
    bool dropFills = false;
    bool dropColors = false;
};

class PageRenderer {
public:
    // Draws page with its top-left at the painter's origin; scale is device pixels per report
    // unit (1 at 96 dots per inch). The painter's state is restored afterwards.
    static void render(QPainter& painter, const PreparedPage& page, double scale,
                       const RenderOptions& options = {});
    // The page as a picture at the given resolution, on white.
    static QImage toImage(const PreparedPage& page, double dpi = 96,
                          const RenderOptions& options = {},
                          QImage::Format format = QImage::Format_RGB32);
};

}  // namespace melta::report
