/*
 * Lays each page out as lines of characters and saves the joined pages through QSaveFile. pageText
 * takes the rows from pageTextRows, turns each memo's left edge and width into a column and a
 * number of characters, and has put write the memo's lines into the row's lines. Vertical gaps
 * between rows are not kept: a row takes as many lines as its memo with the most.
 */
#include "platform/report/export/TextExport.h"

#include "platform/report/export/PageTextRows.h"

#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace melta::report {

namespace {

// Writes text into line at column, moving right past what is already there so that two
// texts keep a blank between them.
void put(QString& line, int column, const QString& text) {
    // Trailing blanks are only padding, so a text may start inside them.
    QString trimmedLine = line;
    while (trimmedLine.endsWith(QLatin1Char(' '))) {
        trimmedLine.chop(1);
    }
    if (!trimmedLine.isEmpty() && column <= trimmedLine.size()) {
        // After "abc", column 2 or 3 becomes 4, which leaves one blank; column 4 stays.
        column = int(trimmedLine.size()) + 1;
    }
    if (line.size() < column + text.size()) {
        line = line.leftJustified(column + text.size(), QLatin1Char(' '));
    }
    line.replace(column, text.size(), text);
}

}  // namespace

QString TextExport::pageText(const PreparedPage& page, double charWidth) {
    QStringList out;
    for (const TextRow& row : pageTextRows(page)) {
        QVector<QString> lines;
        for (const ReportObject* cell : row.cells) {
            // With charWidth 7, a memo at 70 and 100 wide starts at column 10 and spans 14
            // characters.
            const int column = qMax(0, int(std::lround(cell->rect.left() / charWidth)));
            const int width = qMax(1, int(std::lround(cell->rect.width() / charWidth)));
            const QStringList cellLines = cell->lines();
            for (int i = 0; i < cellLines.size(); ++i) {
                const QString text = cellLines[i].trimmed();
                int at = column;
                // Text that fills or exceeds the width starts at the memo's left column. In a
                // width of 14, "12345" moves 9 columns when right-aligned and 4 when centred.
                if (text.size() < width && cell->hAlign == HAlign::Right) {
                    at = column + width - int(text.size());
                } else if (text.size() < width && cell->hAlign == HAlign::Center) {
                    at = column + (width - int(text.size())) / 2;
                }
                // Memos in a row may differ in their number of lines, so the list grows as needed.
                if (lines.size() <= i) {
                    lines.resize(i + 1);
                }
                put(lines[i], at, text);
            }
        }
        for (QString& line : lines) {
            while (line.endsWith(QLatin1Char(' '))) {
                line.chop(1);
            }
            out << line;
        }
    }
    return out.join(QLatin1Char('\n'));
}

bool TextExport::exportReport(const PreparedReport& report, const QString& path, QString* error) {
    QStringList pagesText;
    for (int p : pagesToExport(report)) {
        pagesText << pageText(report.pages[p], charWidth);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write((pagesText.join(QStringLiteral("\n\f")) + QLatin1Char('\n')).toUtf8()) < 0 ||
        !file.commit()) {
        *error = cannotWrite(path);
        return false;
    }
    return true;
}

}  // namespace melta::report
