/*
 * Turns a memo's alignment and padding into Qt flags and a text rectangle, and measures the height
 * its text takes with those same two results, so measuring and drawing agree on wrapping.
 */
#include "platform/report/MemoLayout.h"

#include "platform/report/FontMap.h"

#include <QFontMetricsF>
#include <QImage>

namespace melta::report {

int memoTextFlags(const ReportObject& memo) {
    int flags = 0;
    switch (memo.hAlign) {
        case HAlign::Left:
            flags |= Qt::AlignLeft;
            break;
        case HAlign::Right:
            flags |= Qt::AlignRight;
            break;
        case HAlign::Center:
            flags |= Qt::AlignHCenter;
            break;
        case HAlign::Justify:
            flags |= Qt::AlignJustify;
            break;
    }
    switch (memo.vAlign) {
        case VAlign::Top:
            flags |= Qt::AlignTop;
            break;
        case VAlign::Center:
            flags |= Qt::AlignVCenter;
            break;
        case VAlign::Bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    if (memo.wordWrap) {
        flags |= Qt::TextWordWrap;
    }
    return flags;
}

QRectF memoTextRect(const ReportObject& memo) {
    // Padding is taken off the left and right sides only: a memo from x 10 to 110 holds text from
    // 12 to 108.
    return memo.rect.adjusted(kMemoPadding, 0, -kMemoPadding, 0);
}

double memoNeededHeight(const ReportObject& memo) {
    static const QImage reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);  // 96 per inch
        image.setDotsPerMeterY(3780);
        return image;
    }();
    const QFontMetricsF metrics(toQFont(memo.font), &reference);
    QRectF area = memoTextRect(memo);
    // The area is made far taller than a text needs, and vertical alignment is masked out below
    // because it shifts the text without changing its height.
    area.setHeight(1e6);
    const QRectF used =
        metrics.boundingRect(area, memoTextFlags(memo) & ~Qt::AlignVertical_Mask, memo.text);
    return used.height() + 2;
}

}  // namespace melta::report
