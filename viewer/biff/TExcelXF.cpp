/*
 * Collects cell formats without repeats and writes them as XF records. AddXF turns colours into
 * palette indexes, then returns the index of an equal entry or appends a new one. WriteXF looks
 * the indexes up as colour codes, so the palette has to be resolved between the last AddXF and the
 * writing.
 */
#include "viewer/biff/TExcelXF.h"

namespace melta::biff {

namespace {

// Format is left out, so an entry that differs only in its number format gets the earlier entry's
// index and is written with that entry's number format.
bool sameFormat(const TExcelXF::Stored& a, const TExcelXF::Stored& b) {
    return a.Font == b.Font && a.Borders == b.Borders && a.BorderColorIndex == b.BorderColorIndex &&
           a.FillColorIndex == b.FillColorIndex && a.Rotation == b.Rotation &&
           a.Alignment == b.Alignment && a.Wrap == b.Wrap && a.Fill == b.Fill;
}

}  // namespace

int TExcelXF::AddXF(const TExcelXFEntry& entry) {
    // The colours are added before the search because stored entries are compared by palette
    // index, not by BGR value.
    const Stored stored{entry.Font,
                        entry.Format,
                        entry.Borders,
                        palette_.AddColor(entry.BorderColor),
                        palette_.AddColor(entry.FillColor),
                        entry.Rotation,
                        entry.Alignment,
                        entry.Wrap,
                        entry.Fill};
    const int found = FindXF(stored);
    if (found >= 0) {
        return found;
    }
    entries_.push_back(stored);
    return Count() - 1;
}

int TExcelXF::FindXF(const Stored& entry) const {
    for (int i = 0; i < Count(); ++i) {
        if (sameFormat(entries_[std::size_t(i)], entry)) {
            return i;
        }
    }
    return -1;
}

// XF (224), a cell format
// | offset | size | meaning                                                             |
// | 0      | 2    | font entry index + 1                                                |
// | 2      | 2    | number format                                                       |
// | 4      | 2    | 1: cell format, locked, parent style 0                              |
// | 6      | 1    | alignment byte, OR 08 when wrapped                                  |
// | 7      | 1    | rotation                                                            |
// | 8      | 1    | 0                                                                   |
// | 9      | 1    | used attributes: 20 borders set, OR 40 filled                       |
// | 10     | 4    | line styles (bits 0-15), border colour code in 16-22 and 23-29      |
// | 14     | 4    | border colour code in 0-6 and 7-13, fill pattern in 26-31           |
// | 18     | 2    | filled: fill colour code OR 2000; not filled: 20C0                  |
void TExcelXF::WriteXF(BiffStream& stream) const {
    for (const Stored& e : entries_) {
        // Each colour field is seven bits wide; a larger code would spill into the neighbouring
        // bits.
        const std::uint32_t border = palette_.Code(e.BorderColorIndex) & 0x7F;
        const std::uint32_t fill = palette_.Code(e.FillColorIndex) & 0x7F;
        stream.WriteRecordHeader(224, 20);
        stream.WriteWord(std::uint16_t(e.Font + 1));
        stream.WriteWord(std::uint16_t(e.Format));
        stream.WriteWord(1);
        stream.WriteByte(std::uint8_t((e.Alignment & 0xFF) | (e.Wrap ? 0x08 : 0)));
        stream.WriteByte(e.Rotation);
        stream.WriteByte(0);
        stream.WriteByte(std::uint8_t((e.Borders != 0 ? 0x20 : 0) | (e.Fill ? 0x40 : 0)));
        // Thin left and right lines (0x0011) with border code 8 give 0x04080011.
        stream.WriteDWord(std::uint32_t(e.Borders) | (border << 16) | (border << 23));
        stream.WriteDWord(border | (border << 7) | (std::uint32_t(e.Fill ? 1 : 0) << 26));
        // A filled cell with code 0x0A gives 0x200A; without a fill the stored fill colour is
        // ignored.
        stream.WriteWord(e.Fill ? std::uint16_t(fill | 0x2000) : std::uint16_t(0x20C0));
    }
}

}  // namespace melta::biff
