/*
 * Draws one prepared page on a grey ground and turns mouse positions into object indexes. Page
 * units become widget pixels by multiplying with zoom_ and adding pageOrigin(); objectRect() goes
 * that way and objectAt() goes back, so both must use the same origin. page_ is borrowed and must
 * stay valid until the next setPage().
 */
#include "platform/report/preview/PreviewPageView.h"

#include "platform/report/PageRenderer.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace melta::report {

namespace {
constexpr int kBorder = 10;  // grey space around the page, in screen pixels
}

PreviewPageView::PreviewPageView(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
}

void PreviewPageView::setPage(const PreparedPage* page, int pageIndex) {
    page_ = page;
    pageIndex_ = pageIndex;
    // The mark is an index into the old page's objects, so it cannot be carried over.
    marked_ = -1;
    resize(sizeHint());
    update();
}

void PreviewPageView::setZoom(double zoom) {
    zoom_ = qBound(0.1, zoom, 10.0);
    resize(sizeHint());
    update();
}

void PreviewPageView::setMarked(int objectIndex) {
    marked_ = objectIndex;
    update();
}

QSize PreviewPageView::sizeHint() const {
    if (!page_) {
        return QSize(2 * kBorder, 2 * kBorder);
    }
    return QSize(int(std::ceil(page_->size.width() * zoom_)) + 2 * kBorder,
                 int(std::ceil(page_->size.height() * zoom_)) + 2 * kBorder);
}

QPointF PreviewPageView::pageOrigin() const {
    const QSize hint = sizeHint();
    // A widget wider than its hint centres the page: width 500 with hint 420 gives x = 40 + 10 =
    // 50.
    return QPointF(qMax(kBorder, (width() - hint.width()) / 2 + kBorder), kBorder);
}

QRect PreviewPageView::objectRect(int objectIndex) const {
    if (!page_ || objectIndex < 0 || objectIndex >= page_->objects.size()) {
        return QRect();
    }
    const QRectF r = page_->objects[objectIndex].rect;
    const QPointF o = pageOrigin();
    return QRectF(o + r.topLeft() * zoom_, r.size() * zoom_).toAlignedRect();
}

int PreviewPageView::objectAt(const QPoint& point) const {
    if (!page_) {
        return -1;
    }
    const QPointF unit = (QPointF(point) - pageOrigin()) / zoom_;
    // Backwards, so that of overlapping objects the one latest in the list wins; lines are passed
    // over.
    for (int i = int(page_->objects.size()) - 1; i >= 0; --i) {
        const ReportObject& o = page_->objects[i];
        if (o.visible && o.kind != ObjectKind::Line && o.rect.contains(unit)) {
            return i;
        }
    }
    return -1;
}

void PreviewPageView::paintEvent(QPaintEvent*) {
    if (!page_) {
        return;
    }
    QPainter painter(this);
    const QPointF o = pageOrigin();
    const QRectF paper(o, page_->size * zoom_);
    painter.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
    painter.fillRect(paper, Qt::white);
    painter.translate(o);
    PageRenderer::render(painter, *page_, zoom_);
    // objectRect() already includes the origin, so the translation must be gone before the mark is
    // drawn.
    painter.resetTransform();
    if (marked_ >= 0) {
        painter.setPen(QPen(QColor(0, 0, 255), 2));
        painter.setBrush(QColor(0, 0, 255, 40));
        painter.drawRect(objectRect(marked_));
    }
}

void PreviewPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int index = objectAt(event->position().toPoint());
    if (index >= 0 && onObjectClick) {
        onObjectClick(index);
    }
}

void PreviewPageView::mouseMoveEvent(QMouseEvent* event) {
    const int index = objectAt(event->position().toPoint());
    // An index of 0 or more implies a page, since objectAt() gives -1 without one.
    const bool editable = index >= 0 && page_->objects[index].isEditableCell();
    setCursor(editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace melta::report
