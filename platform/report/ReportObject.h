#pragma once
// One object of a report: a memo (text with [expressions]), a line, a frame, a rectangle or a
// picture, placed in report units (96 per inch). The same structure serves the template, where
// the text is still to be evaluated, and the prepared page, where it is the printed text and
// the position is on the page. Colours are the original's BGR values (red in the low byte);
// kNoColor means "none". An object is a plain value: copying it copies everything.

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace melta::report {

using Bgr = std::uint32_t;
inline constexpr Bgr kNoColor = 0x1FFFFFFF;
inline constexpr Bgr kYellow = 0x00FFFF;
inline constexpr Bgr kAqua = 0xFFFF00;
inline constexpr Bgr kBlack = 0;

// The QColor of a BGR value; an invalid QColor for kNoColor.
QColor colorFromBgr(Bgr value);

enum class ObjectKind : std::uint8_t { Memo = 1, Line = 2, Frame = 3, Rectangle = 4, Picture = 5 };

// Frame sides as bits.
enum FrameSide : std::uint8_t {
    kFrameLeft = 1,
    kFrameTop = 2,
    kFrameRight = 4,
    kFrameBottom = 8,
    kFrameAll = 15
};
enum class FrameStyle : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, Double = 4 };
enum class HAlign : std::uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };
enum class VAlign : std::uint8_t { Top = 0, Center = 1, Bottom = 2 };

enum FontStyleBit : std::uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    std::uint8_t style = 0;
    Bgr color = kBlack;

    bool operator==(const ReportFont&) const = default;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect;  // report units
    std::uint8_t frameSides = 0;
    FrameStyle frameStyle = FrameStyle::Solid;
    double frameWidth = 1;
    Bgr frameColor = kBlack;
    Bgr fill = kNoColor;
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool stretch = false;  // a memo grows downwards to hold its text
    bool visible = true;
    bool literal = false;  // the text is printed as it stands, never evaluated
    QString format;        // display format of numbers and dates, e.g. "0.00", "#,##0.00"
    QString text;          // lines joined with '\n'
    QByteArray picture;    // encoded image (PNG, JPEG, BMP) of a picture object

    // The first line of the text: the object's value as callers read it.
    QString value() const { return text.section(QLatin1Char('\n'), 0, 0); }
    QStringList lines() const { return text.split(QLatin1Char('\n')); }
    // Replaces the text by one literal line.
    void setLiteralText(const QString& line) {
        text = line;
        literal = true;
    }
    // A memo filled yellow or aqua: a cell the user may type into.
    bool isEditableCell() const {
        return kind == ObjectKind::Memo && (fill == kYellow || fill == kAqua);
    }

    bool operator==(const ReportObject&) const = default;
};

}  // namespace melta::report
