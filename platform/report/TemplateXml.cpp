/*
 * Reads and writes report templates as XML. The reader goes down from report to page, band and
 * object, checking each element's attributes before using them, and stops at the first fault,
 * which readTemplateXml() turns into a message and an empty template. The writer walks the same
 * levels in the same order. Both sides must agree on tags, attribute names and words, because the
 * reader refuses what it does not know: a new attribute needs a place in the writer, in a
 * checkAttributes() list and in the code that reads it.
 */
#include "platform/report/TemplateXml.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace melta::report {

namespace {

constexpr double kMaxCoordinate = 100000;  // about 26 metres: no real form is larger
constexpr int kMaxPages = 1000;
// Counted per page, while kMaxObjects is counted over the whole template. The checks run before
// the item is added, so the 10000th band is accepted and the next one fails.
constexpr int kMaxBands = 10000;
constexpr int kMaxObjects = 100000;

// Carries the finished message from Reader::fail() to readTemplateXml(). It does not derive from
// std::exception, so a handler for that type would not catch it.
struct Fault {
    QString text;
};

// Each read method for an element starts with the parser on that element's start tag and returns
// with it on the matching end tag. The loops over child elements rely on this to find the next
// sibling.
class Reader {
public:
    explicit Reader(const QByteArray& xml) : xml_(xml) {}

    void read(Template* out) {
        // Empty or malformed input also ends here, since no start element can then be read.
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report")) {
            fail(QStringLiteral("ожидается элемент report"));
        }
        checkAttributes({"name", "doublePass"});
        out->name = attr("name");
        out->doublePass = boolean("doublePass", false);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("page")) {
                fail(QStringLiteral("неизвестный элемент %1").arg(xml_.name()));
            }
            if (out->pages.size() >= kMaxPages) {
                fail(QStringLiteral("слишком много страниц"));
            }
            out->pages.append(readPage());
        }
        // The loop above ends both at the closing tag and on a syntax error, so the error has to
        // be asked for; otherwise a broken file would pass as a short template.
        checkXml();
        if (out->pages.isEmpty()) {
            fail(QStringLiteral("в шаблоне нет страниц"));
        }
    }

    // Reports the line the parser has reached. The line number is filled in first and the text
    // last, so a percent sign in text quoted from the file is not taken for a placeholder. Being
    // noreturn, it may stand at the end of a function that returns a value.
    [[noreturn]] void fail(const QString& what) {
        throw Fault{QStringLiteral("Ошибка в шаблоне отчета (строка %1): %2.")
                        .arg(xml_.lineNumber())
                        .arg(what)};
    }

private:
    void checkXml() {
        if (xml_.hasError()) {
            fail(xml_.errorString());
        }
    }

    // Makes a misspelt attribute an error where it would otherwise quietly give the default. The
    // comparison respects case, so "Width" is refused where "width" is known.
    void checkAttributes(std::initializer_list<const char*> known) {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            bool ok = false;
            for (const char* k : known) {
                ok = ok || a.name() == QLatin1String(k);
            }
            if (!ok) {
                fail(QStringLiteral("неизвестный атрибут %1").arg(a.name()));
            }
        }
    }

    // The default stands for a missing attribute only; one that is present but empty gives the
    // empty string.
    QString attr(const char* name, const QString& def = QString()) {
        const QXmlStreamAttributes attrs = xml_.attributes();
        return attrs.hasAttribute(QLatin1String(name)) ? attrs.value(QLatin1String(name)).toString()
                                                       : def;
    }

    bool has(const char* name) { return xml_.attributes().hasAttribute(QLatin1String(name)); }

    double number(const char* name, double def, double low = -kMaxCoordinate,
                  double high = kMaxCoordinate) {
        if (!has(name)) {
            return def;
        }
        bool ok = false;
        const double v = attr(name).toDouble(&ok);
        // Both limits are allowed values. The isfinite() test is needed because NaN compares false
        // with either limit and would slip through. The default is returned earlier without a
        // range check.
        if (!ok || !std::isfinite(v) || v < low || v > high) {
            fail(QStringLiteral("неверное число в атрибуте %1").arg(QLatin1String(name)));
        }
        return v;
    }

    // Takes true, false, 1 and 0 in any letter case. Blanks are not trimmed, and other words such
    // as "yes" are a fault.
    bool boolean(const char* name, bool def) {
        if (!has(name)) {
            return def;
        }
        const QString v = attr(name).toLower();
        if (v == QLatin1String("true") || v == QLatin1String("1")) {
            return true;
        }
        if (v == QLatin1String("false") || v == QLatin1String("0")) {
            return false;
        }
        fail(QStringLiteral("неверное логическое значение в атрибуте %1").arg(name));
    }

    // Accepts "none", hexadecimal with 0x, or decimal, as a BGR value: "0x0000FF" and "255" are
    // both pure red.
    Bgr color(const char* name, Bgr def) {
        if (!has(name)) {
            return def;
        }
        const QString v = attr(name).trimmed().toLower();
        if (v == QLatin1String("none")) {
            return kNoColor;
        }
        bool ok = false;
        const qulonglong c = v.startsWith(QLatin1String("0x")) ? v.mid(2).toULongLong(&ok, 16)
                                                               : v.toULongLong(&ok, 10);
        // Parsed in 64 bits so that a value too large is seen before the cast; 0x100000000 would
        // otherwise become 0, which is black.
        if (!ok || c > 0xFFFFFFFFull) {
            fail(QStringLiteral("неверный цвет в атрибуте %1").arg(name));
        }
        return Bgr(c);
    }

    // Looks the attribute up in a list of word and value pairs. The attribute is lower-cased
    // before comparing, so the words in the list must be lower case or they never match.
    template <typename E, std::size_t N>
    E choice(const char* name, E def, const std::pair<const char*, E> (&options)[N]) {
        if (!has(name)) {
            return def;
        }
        const QString v = attr(name).toLower();
        for (const auto& [text, value] : options) {
            if (v == QLatin1String(text)) {
                return value;
            }
        }
        fail(QStringLiteral("неверное значение атрибута %1").arg(name));
    }

    TemplatePage readPage() {
        checkAttributes({"name", "width", "height", "orientation", "left", "top", "right", "bottom",
                         "visible"});
        TemplatePage page;
        page.name = attr("name");
        page.size = QSizeF(number("width", 794, 1), number("height", 1123, 1));
        page.orientation = choice("orientation", Orientation::Portrait,
                                  {std::pair{"portrait", Orientation::Portrait},
                                   std::pair{"landscape", Orientation::Landscape}});
        page.margins = QMarginsF(number("left", 38, 0), number("top", 38, 0),
                                 number("right", 38, 0), number("bottom", 38, 0));
        page.visible = boolean("visible", true);
        // Equal is refused too, so some printable area is left: on a page 794 wide, margins of 397
        // and 397 fail, while the default 38 and 38 leave 718.
        if (page.margins.top() + page.margins.bottom() >= page.size.height() ||
            page.margins.left() + page.margins.right() >= page.size.width()) {
            fail(QStringLiteral("поля страницы больше самой страницы"));
        }
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("band")) {
                fail(QStringLiteral("неизвестный элемент %1").arg(xml_.name()));
            }
            if (page.bands.size() >= kMaxBands) {
                fail(QStringLiteral("слишком много полос"));
            }
            page.bands.append(readBand());
        }
        checkXml();
        return page;
    }

    Band readBand() {
        checkAttributes({"kind", "name", "height", "dataSet", "count", "condition", "child",
                         "startNewPage", "stretch", "repeat", "onFirstPage", "onLastPage"});
        Band band;
        if (!bandKindFromName(attr("kind"), &band.kind)) {
            fail(QStringLiteral("неизвестный вид полосы \"%1\"").arg(attr("kind")));
        }
        band.name = attr("name");
        band.height = number("height", 0, 0);
        band.dataSet = attr("dataSet");
        // The range includes -1, the default for a missing attribute, because the writer puts the
        // count out even when it is -1. The upper limit keeps the conversion to int in range.
        band.recordCount = int(number("count", -1, -1, 1000000));
        band.condition = attr("condition");
        band.child = attr("child");
        band.startNewPage = boolean("startNewPage", false);
        band.stretch = boolean("stretch", false);
        band.repeatOnEveryPage = boolean("repeat", false);
        band.printOnFirstPage = boolean("onFirstPage", true);
        band.printOnLastPage = boolean("onLastPage", true);
        while (xml_.readNextStartElement()) {
            // A script does not count towards the object limit and may stand anywhere among the
            // objects. If a band has several, the last one is kept.
            if (xml_.name() == QLatin1String("script")) {
                band.script = xml_.readElementText();
                checkXml();
                continue;
            }
            // The counter belongs to the Reader, so it goes on from band to band and page to page.
            if (++objectCount_ > kMaxObjects) {
                fail(QStringLiteral("слишком много объектов"));
            }
            band.objects.append(readObject());
        }
        checkXml();
        return band;
    }

    ReportObject readObject() {
        ReportObject o;
        // The name is a view into the parser's current token, so it must be used before the parser
        // moves on.
        const auto tag = xml_.name();
        if (tag == QLatin1String("memo")) {
            o.kind = ObjectKind::Memo;
        } else if (tag == QLatin1String("line")) {
            o.kind = ObjectKind::Line;
        } else if (tag == QLatin1String("frame")) {
            o.kind = ObjectKind::Frame;
        } else if (tag == QLatin1String("rect")) {
            o.kind = ObjectKind::Rectangle;
        } else if (tag == QLatin1String("picture")) {
            o.kind = ObjectKind::Picture;
        } else {
            fail(QStringLiteral("неизвестный элемент %1").arg(tag));
        }
        checkAttributes({"name",       "x",          "y",          "width",  "height",   "frame",
                         "frameStyle", "frameWidth", "frameColor", "fill",   "font",     "fontSize",
                         "fontStyle",  "fontColor",  "align",      "valign", "wordWrap", "stretch",
                         "visible",    "literal",    "format"});
        o.name = attr("name");
        o.rect =
            QRectF(number("x", 0), number("y", 0), number("width", 0, 0), number("height", 0, 0));
        const bool outline = o.kind == ObjectKind::Frame || o.kind == ObjectKind::Rectangle;
        // A frame or rectangle without the attribute gets all four sides, other kinds get none. An
        // empty outline therefore has to be asked for with frame="none".
        o.frameSides = has("frame") ? sides(attr("frame")) : (outline ? kFrameAll : 0);
        o.frameStyle =
            choice("frameStyle", FrameStyle::Solid,
                   {std::pair{"solid", FrameStyle::Solid}, std::pair{"dash", FrameStyle::Dash},
                    std::pair{"dot", FrameStyle::Dot}, std::pair{"dashdot", FrameStyle::DashDot},
                    std::pair{"double", FrameStyle::Double}});
        o.frameWidth = number("frameWidth", 1, 0, 100);
        o.frameColor = color("frameColor", kBlack);
        o.fill = color("fill", kNoColor);
        o.font.family = attr("font", QStringLiteral("Arial"));
        o.font.size = number("fontSize", 10, 1, 500);
        o.font.style = fontStyle(attr("fontStyle"));
        o.font.color = color("fontColor", kBlack);
        o.hAlign =
            choice("align", HAlign::Left,
                   {std::pair{"left", HAlign::Left}, std::pair{"right", HAlign::Right},
                    std::pair{"center", HAlign::Center}, std::pair{"justify", HAlign::Justify}});
        o.vAlign = choice("valign", VAlign::Top,
                          {std::pair{"top", VAlign::Top}, std::pair{"center", VAlign::Center},
                           std::pair{"bottom", VAlign::Bottom}});
        o.wordWrap = boolean("wordWrap", true);
        o.stretch = boolean("stretch", false);
        o.visible = boolean("visible", true);
        o.literal = boolean("literal", false);
        o.format = attr("format");
        // Must come after the last attribute is read: it moves the parser to the end tag, where
        // the attributes are gone. A nested element inside an object is a parser error, which
        // checkXml() reports.
        const QString body = xml_.readElementText();
        checkXml();
        if (o.kind == ObjectKind::Picture) {
            // Base64 broken over several lines still decodes, because fromBase64() by default
            // skips characters outside its alphabet.
            o.picture = QByteArray::fromBase64(body.trimmed().toLatin1());
        } else {
            // Not trimmed: blanks and line breaks belong to the printed text.
            o.text = body;
        }
        return o;
    }

    // Joins the words into one bit mask: "left top" gives 1 | 2 = 3 and "all" gives 15. "none"
    // adds no bit, so "none left" is the same as "left".
    std::uint8_t sides(const QString& text) {
        std::uint8_t bits = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString w = word.toLower();
            if (w == QLatin1String("left")) {
                bits |= kFrameLeft;
            } else if (w == QLatin1String("top")) {
                bits |= kFrameTop;
            } else if (w == QLatin1String("right")) {
                bits |= kFrameRight;
            } else if (w == QLatin1String("bottom")) {
                bits |= kFrameBottom;
            } else if (w == QLatin1String("all")) {
                bits |= kFrameAll;
            } else if (w != QLatin1String("none")) {
                fail(QStringLiteral("неизвестная сторона рамки \"%1\"").arg(word));
            }
        }
        return bits;
    }

    // Works like sides(): "bold underline" gives 1 | 4 = 5. There is no word for a plain font; an
    // empty or missing attribute means that.
    std::uint8_t fontStyle(const QString& text) {
        std::uint8_t bits = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString w = word.toLower();
            if (w == QLatin1String("bold")) {
                bits |= kBold;
            } else if (w == QLatin1String("italic")) {
                bits |= kItalic;
            } else if (w == QLatin1String("underline")) {
                bits |= kUnderline;
            } else if (w == QLatin1String("strikeout")) {
                bits |= kStrikeOut;
            } else {
                fail(QStringLiteral("неизвестный стиль шрифта \"%1\"").arg(word));
            }
        }
        return bits;
    }

    QXmlStreamReader xml_;
    int objectCount_ = 0;
};

// Writes a colour in a form color() reads back. Yellow, 0x00FFFF, is "ffff" as a number, is padded
// to six digits and comes out as "0x00FFFF"; black comes out as "0x000000". The upper-casing
// covers the digits only, not the 0x.
QString hex(Bgr c) {
    if (c == kNoColor) {
        return QStringLiteral("none");
    }
    return QStringLiteral("0x") +
           QString::number(c, 16).rightJustified(6, QLatin1Char('0')).toUpper();
}

QString num(double v) {
    return QString::number(v, 'g', 12);
}

// The tags must be those readObject() tests for. The last return serves a value outside the enum.
const char* objectTag(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Memo:
            return "memo";
        case ObjectKind::Line:
            return "line";
        case ObjectKind::Frame:
            return "frame";
        case ObjectKind::Rectangle:
            return "rect";
        case ObjectKind::Picture:
            return "picture";
    }
    return "memo";
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o) {
    // Indexed by the enum's number, so the order must follow the enum: HAlign::Right is 1 and
    // finds "right". A new enum value needs a word here and in the choice() list of readObject(),
    // or the index runs past the array.
    static const char* const kStyles[] = {"solid", "dash", "dot", "dashdot", "double"};
    static const char* const kAligns[] = {"left", "right", "center", "justify"};
    static const char* const kVAligns[] = {"top", "center", "bottom"};
    w.writeStartElement(QLatin1String(objectTag(o.kind)));
    if (!o.name.isEmpty()) {
        w.writeAttribute(QStringLiteral("name"), o.name);
    }
    w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), num(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), num(o.rect.height()));
    QStringList sides;
    const std::pair<int, const char*> kSides[] = {
        {kFrameLeft, "left"}, {kFrameTop, "top"}, {kFrameRight, "right"}, {kFrameBottom, "bottom"}};
    // Sides are written one by one, so kFrameAll comes out as "left top right bottom" and reads
    // back as 1 | 2 | 4 | 8 = 15.
    for (const auto& [bit, name] : kSides) {
        if (o.frameSides & bit) {
            sides << QLatin1String(name);
        }
    }
    // "none" has to be written out, because leaving the attribute off would give a frame or
    // rectangle all its sides on reading.
    w.writeAttribute(QStringLiteral("frame"),
                     sides.isEmpty() ? QStringLiteral("none") : sides.join(QLatin1Char(' ')));
    w.writeAttribute(QStringLiteral("frameStyle"), QLatin1String(kStyles[int(o.frameStyle)]));
    w.writeAttribute(QStringLiteral("frameWidth"), num(o.frameWidth));
    w.writeAttribute(QStringLiteral("frameColor"), hex(o.frameColor));
    w.writeAttribute(QStringLiteral("fill"), hex(o.fill));
    w.writeAttribute(QStringLiteral("font"), o.font.family);
    w.writeAttribute(QStringLiteral("fontSize"), num(o.font.size));
    QStringList style;
    const std::pair<int, const char*> kFontBits[] = {
        {kBold, "bold"}, {kItalic, "italic"}, {kUnderline, "underline"}, {kStrikeOut, "strikeout"}};
    for (const auto& [bit, name] : kFontBits) {
        if (o.font.style & bit) {
            style << QLatin1String(name);
        }
    }
    // Left out for a plain font, since fontStyle() knows no word for it.
    if (!style.isEmpty()) {
        w.writeAttribute(QStringLiteral("fontStyle"), style.join(QLatin1Char(' ')));
    }
    w.writeAttribute(QStringLiteral("fontColor"), hex(o.font.color));
    w.writeAttribute(QStringLiteral("align"), QLatin1String(kAligns[int(o.hAlign)]));
    w.writeAttribute(QStringLiteral("valign"), QLatin1String(kVAligns[int(o.vAlign)]));
    w.writeAttribute(QStringLiteral("wordWrap"), o.wordWrap ? "true" : "false");
    w.writeAttribute(QStringLiteral("stretch"), o.stretch ? "true" : "false");
    w.writeAttribute(QStringLiteral("visible"), o.visible ? "true" : "false");
    w.writeAttribute(QStringLiteral("literal"), o.literal ? "true" : "false");
    if (!o.format.isEmpty()) {
        w.writeAttribute(QStringLiteral("format"), o.format);
    }
    // Must follow the last attribute, as writing text closes the start tag. The writer escapes
    // characters such as < and &, so memo text needs no treatment of its own.
    w.writeCharacters(o.kind == ObjectKind::Picture ? QString::fromLatin1(o.picture.toBase64())
                                                    : o.text);
    w.writeEndElement();
}

}  // namespace

// The only way into the Reader, and the place where its Fault ends. Both pointers must be valid.
// *out is emptied before reading and again after a fault, so pages read before the fault do not
// remain; *error is set only on failure.
bool readTemplateXml(const QByteArray& xml, Template* out, QString* error) {
    Reader reader(xml);
    try {
        *out = Template();
        reader.read(out);
        return true;
    } catch (const Fault& fault) {
        *out = Template();
        *error = fault.text;
        return false;
    }
}

// Most values are written even when they equal the reader's defaults, so a saved template keeps
// its look if a default changes. Attributes left out when empty read back as empty.
QByteArray writeTemplateXml(const Template& tmpl) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The indentation added between elements does no harm on reading, because
    // readNextStartElement() skips text between them.
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("name"), tmpl.name);
    w.writeAttribute(QStringLiteral("doublePass"), tmpl.doublePass ? "true" : "false");
    for (const TemplatePage& page : tmpl.pages) {
        w.writeStartElement(QStringLiteral("page"));
        w.writeAttribute(QStringLiteral("name"), page.name);
        w.writeAttribute(QStringLiteral("width"), num(page.size.width()));
        w.writeAttribute(QStringLiteral("height"), num(page.size.height()));
        w.writeAttribute(QStringLiteral("orientation"),
                         page.orientation == Orientation::Landscape ? "landscape" : "portrait");
        w.writeAttribute(QStringLiteral("left"), num(page.margins.left()));
        w.writeAttribute(QStringLiteral("top"), num(page.margins.top()));
        w.writeAttribute(QStringLiteral("right"), num(page.margins.right()));
        w.writeAttribute(QStringLiteral("bottom"), num(page.margins.bottom()));
        w.writeAttribute(QStringLiteral("visible"), page.visible ? "true" : "false");
        for (const Band& band : page.bands) {
            w.writeStartElement(QStringLiteral("band"));
            // The name written here must be one bandKindFromName() accepts, or readBand() refuses
            // the file.
            w.writeAttribute(QStringLiteral("kind"), bandKindName(band.kind));
            w.writeAttribute(QStringLiteral("name"), band.name);
            w.writeAttribute(QStringLiteral("height"), num(band.height));
            if (!band.dataSet.isEmpty()) {
                w.writeAttribute(QStringLiteral("dataSet"), band.dataSet);
            }
            w.writeAttribute(QStringLiteral("count"), QString::number(band.recordCount));
            if (!band.condition.isEmpty()) {
                w.writeAttribute(QStringLiteral("condition"), band.condition);
            }
            if (!band.child.isEmpty()) {
                w.writeAttribute(QStringLiteral("child"), band.child);
            }
            w.writeAttribute(QStringLiteral("startNewPage"), band.startNewPage ? "true" : "false");
            w.writeAttribute(QStringLiteral("stretch"), band.stretch ? "true" : "false");
            w.writeAttribute(QStringLiteral("repeat"), band.repeatOnEveryPage ? "true" : "false");
            w.writeAttribute(QStringLiteral("onFirstPage"),
                             band.printOnFirstPage ? "true" : "false");
            w.writeAttribute(QStringLiteral("onLastPage"), band.printOnLastPage ? "true" : "false");
            // An empty script gets no element, and a band without one reads back with an empty
            // script.
            if (!band.script.isEmpty()) {
                w.writeTextElement(QStringLiteral("script"), band.script);
            }
            for (const ReportObject& o : band.objects) {
                writeObject(w, o);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

}  // namespace melta::report
