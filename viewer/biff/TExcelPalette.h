#pragma once
// The colours a workbook uses and the palette codes they get. Fonts and cell formats ask for
// colours while a report is converted (AddColor gives an index into the used-colour list);
// Resolve, once before any record is written, gives every used colour a palette code (8 to
// 63); a colour outside the standard BIFF8 palette takes a slot of its own, and the PALETTE
// record is written only then. Colours are BGR values (red in the low byte), 1FFFFFFF = none.

#include "platform/report/ReportObject.h"
#include "viewer/biff/BiffStream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace melta::biff {

using report::Bgr;

class TExcelPalette {
public:
    static constexpr int kSlots = 56;
    // The default colour palette of BIFF8 (codes 8 to 63), as BGR values.
    static const std::array<Bgr, kSlots>& StandardColors();

    // The index of the colour in the used-colour list, adding it when it is new.
    int AddColor(Bgr color);
    int ColorCount() const { return int(used_.size()); }
    Bgr Color(int index) const { return used_[std::size_t(index)]; }
    // The palette code of a used colour after Resolve; 0 for an index out of range.
    std::uint8_t Code(int index) const;
    void Resolve();
    bool HasCustomColors() const { return custom_; }
    // The colour of slot i (code i + 8) after Resolve; kNoColor for an unset slot.
    Bgr Slot(int i) const { return slots_[std::size_t(i)]; }
    // The PALETTE record, only when a colour outside the standard palette is used.
    void WritePalette(BiffStream& stream) const;

private:
    std::vector<Bgr> used_;
    std::vector<std::uint8_t> codes_;
    std::array<Bgr, kSlots> slots_{};
    bool custom_ = false;
};

}  // namespace melta::biff
