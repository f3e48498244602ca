/*
 * Builds the pages as one HTML document in a string, then saves it through QSaveFile, which
 * replaces the target only on commit. toHtml opens a table for each page and fills it from
 * pageTextRows, and cellHtml turns each memo into a cell styled inline. Positions and widths are
 * not carried over, only the order of rows and cells.
 */
#include "platform/report/export/HtmlExport.h"

#include "platform/report/FontMap.h"
#include "platform/report/export/PageTextRows.h"

#include <QSaveFile>

namespace melta::report {

namespace {

// name() gives the #rrggbb form that CSS takes; cellHtml calls this only for colours it has found
// valid.
QString cssColor(Bgr value) {
    return colorFromBgr(value).name();
}

QString cellHtml(const ReportObject& o) {
    QString style;
    switch (o.hAlign) {
        case HAlign::Right:
            style += QStringLiteral("text-align:right;");
            break;
        case HAlign::Center:
            style += QStringLiteral("text-align:center;");
            break;
        // Other alignments get no rule and fall to the browser's default for a cell, which is
        // left.
        default:
            break;
    }
    if (o.font.style & kBold) {
        style += QStringLiteral("font-weight:bold;");
    }
    if (o.font.style & kItalic) {
        style += QStringLiteral("font-style:italic;");
    }
    style += QStringLiteral("font-family:'%1';font-size:%2pt;")
                 .arg(mappedFamily(o.font.family))
                 .arg(o.font.size);
    if (colorFromBgr(o.font.color).isValid()) {
        style += QStringLiteral("color:%1;").arg(cssColor(o.font.color));
    }
    if (colorFromBgr(o.fill).isValid()) {
        style += QStringLiteral("background-color:%1;").arg(cssColor(o.fill));
    }
    // Escaping comes before line breaks become tags, or the tags themselves would be escaped and
    // shown as text.
    QString text = o.text.toHtmlEscaped();
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<td style=\"%1\">%2</td>").arg(style, text);
}

}  // namespace

QString HtmlExport::toHtml(const PreparedReport& report, const QVector<int>& pages) {
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Отчет</title></head>"
        "<body>\n");
    bool first = true;
    for (int p : pages) {
        // The break goes between pages, so the first page is not pushed onto a second sheet.
        if (!first) {
            out += QStringLiteral("<div style=\"page-break-before:always\"></div>\n");
        }
        first = false;
        out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
        for (const TextRow& row : pageTextRows(report.pages[p])) {
            out += QStringLiteral("<tr>");
            for (const ReportObject* cell : row.cells) {
                out += cellHtml(*cell);
            }
            out += QStringLiteral("</tr>\n");
        }
        out += QStringLiteral("</table>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

bool HtmlExport::exportReport(const PreparedReport& report, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(toHtml(report, pagesToExport(report)).toUtf8()) < 0 || !file.commit()) {
        *error = cannotWrite(path);
        return false;
    }
    return true;
}

}  // namespace melta::report
