/*
 * Turns layout faults into lines of text that a test can compare with an empty string. Two checks
 * take a prepared page and look at visible memos only: one measures number-like lines against the
 * memo's text area, the other compares framed memos pair by pair. The third walks the bands of a
 * template, before any data is involved. They share one description of a memo, by name, text and
 * rectangle, and return an empty list when they find nothing.
 */
#include "PageChecks.h"

#include "platform/report/Band.h"
#include "platform/report/FontMap.h"
#include "platform/report/MemoLayout.h"
#include "reports/frame/TypedValues.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace melta::test {
namespace {

// Only the resolution of this one-pixel image matters: font metrics taken against it do not depend
// on the screen. 3780 dots per metre × 0.0254 is 96 per inch.
const QImage& reference() {
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(3780);  // 96 per inch
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

QString describe(const report::ReportObject& o) {
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(o.name, o.text)
        .arg(o.rect.x())
        .arg(o.rect.y())
        .arg(o.rect.width())
        .arg(o.rect.height());
}

bool isMemo(const report::ReportObject& o) {
    return o.kind == report::ObjectKind::Memo && o.visible;
}

}  // namespace

QStringList CutNumbers(const report::PreparedPage& page) {
    // Takes "12 345,67" and "-5", but not an empty line, a lone minus or text with letters.
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9 .,]*$"));
    QStringList faults;
    for (const report::ReportObject& o : page.objects) {
        if (!isMemo(o)) {
            continue;
        }
        const QFontMetricsF metrics(report::toQFont(o.font), &reference());
        const double room = report::memoTextRect(o).width();
        for (const QString& line : o.lines()) {
            const QString t = line.trimmed();
            // The 0.01 absorbs rounding. The first line that is too wide ends the search, so a
            // memo is listed once.
            if (number.match(t).hasMatch() && metrics.horizontalAdvance(t) > room + 0.01) {
                faults << describe(o);
                break;
            }
        }
    }
    return faults;
}

QStringList OverlappingCells(const report::PreparedPage& page) {
    QStringList faults;
    const QVector<report::ReportObject>& objects = page.objects;
    for (int i = 0; i < objects.size(); ++i) {
        const report::ReportObject& a = objects[i];
        if (!isMemo(a) || a.frameSides == 0) {
            continue;
        }
        for (int j = i + 1; j < objects.size(); ++j) {
            const report::ReportObject& b = objects[j];
            if (!isMemo(b) || b.frameSides == 0) {
                continue;
            }
            const QRectF common = a.rect.intersected(b.rect);
            // Neighbours that share a border pass: cells at 0–30 and 29–59 have 1 unit in common.
            // The overlap has to exceed 1.5 in both directions.
            if (common.width() > 1.5 && common.height() > 1.5) {
                faults << describe(a) + QStringLiteral(" under ") + describe(b);
            }
        }
    }
    return faults;
}

QStringList UnnamedHighlightedCells(const report::Template& tmpl) {
    QStringList faults;
    for (const report::TemplatePage& page : tmpl.pages) {
        for (const report::Band& band : page.bands) {
            for (const report::ReportObject& o : band.objects) {
                if (o.kind == report::ObjectKind::Memo && o.isEditableCell() &&
                    (o.name.trimmed().isEmpty() || IsMemoName(o.name))) {
                    faults << page.name + QLatin1Char('/') + describe(o);
                }
            }
        }
    }
    return faults;
}

}  // namespace melta::test
