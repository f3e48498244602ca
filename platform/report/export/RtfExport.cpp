/*
 * Writes the pages as one RTF document, each page a section and each object it can show an
 * absolutely placed paragraph. The body is built first, because frameParagraph registers fonts and
 * colours in Tables as it meets them; the header with the finished tables is then put in front.
 * Pictures, hidden objects and slanted lines are left out. Text and font names pass through
 * escape, so the final conversion to Latin-1 loses nothing.
 */
#include "platform/report/export/RtfExport.h"

#include "platform/report/FontMap.h"
#include "platform/report/MemoLayout.h"

#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace melta::report {

namespace {

// 15 twips a unit puts 96 units to an inch of 1440 twips; 10.5 units round to 158.
int twips(double units) {
    return int(std::lround(units * 15));
}

// Collects the fonts and colours in use and hands out their indexes, adding an entry on first use.
// Entries are only appended, so an index already written into the body stays right.
class Tables {
public:
    int font(const QString& family) {
        // Looked up after mapping, so families that map to the same font share one entry.
        const QString f = mappedFamily(family);
        int i = int(fonts_.indexOf(f));
        if (i < 0) {
            fonts_.append(f);
            i = int(fonts_.size()) - 1;
        }
        return i;
    }
    int color(Bgr value) {
        int i = int(colors_.indexOf(value));
        if (i < 0) {
            colors_.append(value);
            i = int(colors_.size()) - 1;
        }
        return i + 1;  // 0 is the automatic colour
    }
    QString header() const {
        QString out = QStringLiteral("{\\fonttbl");
        for (int i = 0; i < fonts_.size(); ++i) {
            out += QStringLiteral("{\\f%1\\fnil\\fcharset204 %2;}")
                       .arg(i)
                       .arg(RtfExport::escape(fonts_[i]));
        }
        // The empty entry before this semicolon is colour 0, which is why color() counts from 1.
        out += QStringLiteral("}\n{\\colortbl;");
        for (Bgr c : colors_) {
            // Red sits in the low byte: 0x0000FF gives red 255, green 0, blue 0.
            out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg(c & 0xFF)
                       .arg((c >> 8) & 0xFF)
                       .arg((c >> 16) & 0xFF);
        }
        return out + QStringLiteral("}\n");
    }

private:
    QStringList fonts_;
    QVector<Bgr> colors_;
};

QString borders(std::uint8_t sides, double width, int color) {
    QString out;
    const std::pair<int, const char*> kSides[] = {
        {kFrameTop, "t"}, {kFrameLeft, "l"}, {kFrameBottom, "b"}, {kFrameRight, "r"}};
    for (const auto& [bit, name] : kSides) {
        if (sides & bit) {
            // The width is at least 1 twip, even for a frame width of 0; a width of 2 gives 30.
            out += QStringLiteral("\\brdr%1\\brdrs\\brdrw%2\\brdrcf%3")
                       .arg(QLatin1String(name))
                       .arg(qMax(1, twips(width)))
                       .arg(color);
        }
    }
    return out;
}

QString frameParagraph(const ReportObject& o, Tables& t) {
    QRectF r = o.rect.normalized();
    std::uint8_t sides = o.frameSides;
    if (o.kind == ObjectKind::Line) {
        // A line becomes a single border of an empty frame: the top one when it is less than a
        // unit high, otherwise the left one. The rectangle is then widened to at least one unit
        // each way, so the frame has a size.
        sides = r.height() < 1 ? kFrameTop : kFrameLeft;
        r.setHeight(qMax(1.0, r.height()));
        r.setWidth(qMax(1.0, r.width()));
    }
    // The minus sign after \absh asks for an exact height; a positive value would be a minimum and
    // let the frame grow with its text.
    QString out = QStringLiteral("{\\pard\\pvpg\\phpg\\posx%1\\posy%2\\absw%3\\absh-%4")
                      .arg(twips(r.left()))
                      .arg(twips(r.top()))
                      .arg(qMax(1, twips(r.width())))
                      .arg(qMax(1, twips(r.height())));
    if (colorFromBgr(o.frameColor).isValid()) {
        out += borders(sides, o.frameWidth, t.color(o.frameColor));
    }
    if (colorFromBgr(o.fill).isValid() && o.kind != ObjectKind::Frame &&
        o.kind != ObjectKind::Line) {
        out += QStringLiteral("\\cbpat%1").arg(t.color(o.fill));
    }
    if (o.kind == ObjectKind::Memo) {
        // Indexed by hAlign, so the order must match the HAlign enum.
        static const char* const kAlign[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        out += QLatin1String(kAlign[int(o.hAlign)]);
        out += QStringLiteral("\\li%1\\ri%1").arg(twips(kMemoPadding));
        // \fs counts half points: a size of 10.5 is written as 21.
        out += QStringLiteral("{\\f%1\\fs%2")
                   .arg(t.font(o.font.family))
                   .arg(int(std::lround(o.font.size * 2)));
        if (colorFromBgr(o.font.color).isValid()) {
            out += QStringLiteral("\\cf%1").arg(t.color(o.font.color));
        }
        if (o.font.style & kBold) {
            out += QStringLiteral("\\b");
        }
        if (o.font.style & kItalic) {
            out += QStringLiteral("\\i");
        }
        if (o.font.style & kUnderline) {
            out += QStringLiteral("\\ul");
        }
        // The blank ends the last control word and is not shown; without it, text starting with a
        // letter or digit would run into that word.
        out += QLatin1Char(' ') + RtfExport::escape(o.text) + QLatin1Char('}');
    }
    return out + QStringLiteral("\\par}\n");
}

}  // namespace

QString RtfExport::escape(const QString& text) {
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\') + c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

QByteArray RtfExport::toRtf(const PreparedReport& report, const QVector<int>& pages) {
    Tables tables;
    QString body;
    bool first = true;
    for (int p : pages) {
        const PreparedPage& page = report.pages[p];
        // \sect closes the section before it, so it stands between pages and not ahead of the
        // first.
        if (!first) {
            body += QStringLiteral("\\sect");
        }
        first = false;
        body += QStringLiteral(
                    "\\sectd\\sbkpage%1\\pgwsxn%2\\pghsxn%3"
                    "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n")
                    .arg(page.orientation == Orientation::Landscape ? QStringLiteral("\\lndscpsxn")
                                                                    : QString())
                    .arg(twips(page.size.width()))
                    .arg(twips(page.size.height()));
        for (const ReportObject& o : page.objects) {
            if (!o.visible || o.kind == ObjectKind::Picture) {
                continue;
            }
            if (o.kind == ObjectKind::Line && o.rect.width() > 0.5 && o.rect.height() > 0.5) {
                continue;  // a slanted line has no form in rich text
            }
            body += frameParagraph(o, tables);
        }
        // An unframed paragraph ends each section, so even a page without objects has one.
        body += QStringLiteral("\\pard\\par\n");
    }
    const QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n") +
                        tables.header() + body + QStringLiteral("}\n");
    return out.toLatin1();
}

bool RtfExport::exportReport(const PreparedReport& report, const QString& path, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toRtf(report, pagesToExport(report))) < 0 ||
        !file.commit()) {
        *error = cannotWrite(path);
        return false;
    }
    return true;
}

}  // namespace melta::report
