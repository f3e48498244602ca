/*
 * Paints a prepared page through QPainter. toImage creates a white picture of the right size and
 * resolution and hands it to render, which scales the painter so that report units can be used as
 * coordinates and passes the objects on in their stored order, later ones covering earlier ones.
 * For each object the fill comes first, then text or picture, then the frame, so that a fill
 * cannot hide its own frame; an invalid colour means that the part is not drawn.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/FontMap.h"
#include "platform/report/MemoLayout.h"

#include <cmath>

namespace melta::report {

namespace {

Qt::PenStyle penStyle(FrameStyle style) {
    switch (style) {
        case FrameStyle::Dash:
            return Qt::DashLine;
        case FrameStyle::Dot:
            return Qt::DotLine;
        case FrameStyle::DashDot:
            return Qt::DashDotLine;
        default:
            return Qt::SolidLine;
    }
}

QColor colorOf(Bgr value, bool dropColors) {
    const QColor c = colorFromBgr(value);
    if (!c.isValid()) {
        // An invalid colour stands for nothing to draw and has to stay invalid; turned into black
        // it would make an absent frame or text appear.
        return c;
    }
    return dropColors ? QColor(Qt::black) : c;
}

void drawEdge(QPainter& p, QPointF a, QPointF b, const ReportObject& o, const QColor& color) {
    QPen pen(color, o.frameWidth, penStyle(o.frameStyle), Qt::FlatCap);
    if (o.frameStyle != FrameStyle::Double) {
        p.setPen(pen);
        p.drawLine(a, b);
        return;
    }
    // Two thin lines a frame width apart.
    pen.setStyle(Qt::SolidLine);
    pen.setWidthF(qMax(0.5, o.frameWidth / 2));
    p.setPen(pen);
    const QPointF d = (a.y() == b.y()) ? QPointF(0, o.frameWidth) : QPointF(o.frameWidth, 0);
    p.drawLine(a - d / 2, b - d / 2);
    p.drawLine(a + d / 2, b + d / 2);
}

void drawFrame(QPainter& p, const ReportObject& o, bool dropColors) {
    const QColor color = colorOf(o.frameColor, dropColors);
    if (!color.isValid() || o.frameWidth <= 0 || o.frameSides == 0) {
        return;
    }
    const QRectF r = o.rect;
    if (o.frameSides & kFrameLeft) {
        drawEdge(p, r.topLeft(), r.bottomLeft(), o, color);
    }
    if (o.frameSides & kFrameTop) {
        drawEdge(p, r.topLeft(), r.topRight(), o, color);
    }
    if (o.frameSides & kFrameRight) {
        drawEdge(p, r.topRight(), r.bottomRight(), o, color);
    }
    if (o.frameSides & kFrameBottom) {
        drawEdge(p, r.bottomLeft(), r.bottomRight(), o, color);
    }
}

void drawObject(QPainter& p, const ReportObject& o, double deviceDpi, const RenderOptions& opt) {
    if (!o.visible) {
        return;
    }
    if (o.kind == ObjectKind::Line) {
        const QColor color = colorOf(o.frameColor, opt.dropColors);
        if (color.isValid()) {
            // The minimum keeps the width above 0, which Qt draws as a cosmetic line one device
            // pixel wide at whatever scale.
            p.setPen(QPen(color, qMax(0.1, o.frameWidth), penStyle(o.frameStyle), Qt::FlatCap));
            p.drawLine(o.rect.topLeft(), o.rect.bottomRight());
        }
        return;
    }
    if (!opt.dropFills && o.kind != ObjectKind::Frame) {
        const QColor fill = colorOf(o.fill, opt.dropColors);
        if (fill.isValid()) {
            p.fillRect(o.rect, fill);
        }
    }
    if (o.kind == ObjectKind::Memo && !o.text.isEmpty()) {
        const QColor color = colorOf(o.font.color, opt.dropColors);
        if (color.isValid()) {
            // Saving and restoring keeps the clip to this memo; without it the intersected clip
            // would shrink from object to object.
            p.save();
            p.setClipRect(o.rect, Qt::IntersectClip);
            p.setFont(toQFont(o.font, deviceDpi));
            p.setPen(color);
            p.drawText(memoTextRect(o), memoTextFlags(o), o.text);
            p.restore();
        }
    } else if (o.kind == ObjectKind::Picture && !o.picture.isEmpty()) {
        const QImage image = QImage::fromData(o.picture);
        if (!image.isNull()) {
            p.drawImage(o.rect,
                        opt.dropColors ? image.convertToFormat(QImage::Format_Grayscale8) : image);
        }
    }
    drawFrame(p, o, opt.dropColors);
}

}  // namespace

void PageRenderer::render(QPainter& painter, const PreparedPage& page, double scale,
                          const RenderOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    for (const ReportObject& object : page.objects) {
        drawObject(painter, object, deviceDpi, options);
    }
    painter.restore();
}

QImage PageRenderer::toImage(const PreparedPage& page, double dpi, const RenderOptions& options,
                             QImage::Format format) {
    const double scale = dpi / 96.0;
    // At 192 dpi the scale is 2 and a page of 794 by 1123 becomes 1588 by 2246 pixels. At least
    // one pixel is kept, since a QImage of zero size is null and cannot be painted on.
    QImage image(qMax(1, int(std::lround(page.size.width() * scale))),
                 qMax(1, int(std::lround(page.size.height() * scale))), format);
    const int dpm = int(std::lround(dpi / 0.0254));
    // Set before painting, because render reads the device's resolution for the fonts.
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter, page, scale, options);
    painter.end();
    return image;
}

}  // namespace melta::report
