#pragma once
// The widget that shows one prepared page at a zoom, marks a found object and reports clicks
// on objects. It draws the page it is given and keeps no copy of it.

#include "platform/report/PreparedReport.h"

#include <QWidget>

#include <functional>

namespace melta::report {

class PreviewPageView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPageView(QWidget* parent = nullptr);

    void setPage(const PreparedPage* page, int pageIndex);
    int pageIndex() const { return pageIndex_; }
    void setZoom(double zoom);  // 1.0: one report unit per screen pixel
    double zoom() const { return zoom_; }
    void setMarked(int objectIndex);  // -1: none
    // Where an object of the shown page lies in this widget.
    QRect objectRect(int objectIndex) const;
    // The topmost object under a point of this widget, or -1.
    int objectAt(const QPoint& point) const;

    QSize sizeHint() const override;

    std::function<void(int objectIndex)> onObjectClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF pageOrigin() const;

    const PreparedPage* page_ = nullptr;
    int pageIndex_ = -1;
    double zoom_ = 1;
    int marked_ = -1;
};

}  // namespace melta::report
