#pragma once
// The rules by which the Excel workbook filter turns one report object into a cell's look and
// content: the line style of its frame, the alignment code and rotation of its text, and
// whether its text reads as a number. Plain functions of their arguments, kept apart from the
// filter so that each rule is tested on its own. Alignment codes are the report's: horizontal
// in bits 0-1 (0 left, 1 right, 2 centre, 3 justified), 4 vertical text, 8 middle, 16 bottom.

#include "platform/report/ReportObject.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace melta::viewer {

namespace BiffCellRules {

// The report's frame styles by their codes: 0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot, 5 double.
int FrameStyleCode(report::FrameStyle style);

// The workbook's line style for a frame of that style code and width (0 for an unknown code).
std::uint8_t BorderLine(int frameStyle, double frameWidth);

// The four sides' line styles in one word: left bits 0-3, right 4-7, top 8-11, bottom 12-15.
std::uint16_t BorderWord(std::uint8_t frameSides, std::uint8_t line);

// The report alignment code of an object.
int AlignmentCode(const report::ReportObject& object);

struct TextFormat {
    std::uint16_t alignment = 0x20;  // horizontal bits 0-2, vertical bits 4-6
    std::uint8_t rotation = 0;
    bool wrap = false;
};
// The cell's alignment from the object's: taken over with saveTextCellFormat, otherwise
// bottom and general; the wrap flag in both cases.
TextFormat TextCellFormat(int alignment, bool wrap, bool saveTextCellFormat);

// The number a text reads as with the given decimal separator, or with the other one of "."
// and "," put in its place; nullopt when it stays text. Blanks may stand around the number,
// not inside it. Identifiers stay text: digits with a leading zero ("0012", an INN) and
// numbers of more than 15 significant digits, which a double cannot keep.
std::optional<double> NumberOf(const QString& text, QChar decimalSeparator);

// A number put in front of a text that joins its cell: general form, up to 15 digits.
QString NumberText(double value);

}  // namespace BiffCellRules

}  // namespace melta::viewer
