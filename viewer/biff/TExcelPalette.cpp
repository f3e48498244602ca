/*
 * Collects colours as they are asked for and later maps them to palette codes, slot number plus 8.
 * AddColor hands out list indexes that stay valid because entries are not removed or reordered.
 * Resolve works from that list and fills the slots and codes, which Code and WritePalette then
 * read. A colour added after Resolve has code 0 until Resolve runs again.
 */
#include "viewer/biff/TExcelPalette.h"

#include <algorithm>

namespace melta::biff {

namespace {

constexpr Bgr fromRgb(std::uint32_t rgb) {
    // Swaps the red and blue bytes: FF6600 becomes 0066FF.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A colour as a plain value: the high byte dropped.
Bgr plain(Bgr color) {
    return color & 0x00FFFFFF;
}

}  // namespace

const std::array<Bgr, TExcelPalette::kSlots>& TExcelPalette::StandardColors() {
    static const std::array<Bgr, kSlots> colors = [] {
        const std::uint32_t rgb[kSlots] = {
            0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
            0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
            0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
            0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
            0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
            0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
            0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
        std::array<Bgr, kSlots> out{};
        for (int i = 0; i < kSlots; ++i) {
            out[std::size_t(i)] = fromRgb(rgb[i]);
        }
        return out;
    }();
    return colors;
}

int TExcelPalette::AddColor(Bgr color) {
    // The high byte counts here: 00000000 and 01000000 get two indexes, yet Resolve gives both
    // code 8.
    const auto it = std::find(used_.begin(), used_.end(), color);
    if (it != used_.end()) {
        return int(it - used_.begin());
    }
    used_.push_back(color);
    return int(used_.size()) - 1;
}

std::uint8_t TExcelPalette::Code(int index) const {
    return index >= 0 && index < int(codes_.size()) ? codes_[std::size_t(index)] : 0;
}

// Standard colours claim their own slots first, in a pass of their own, so that a colour
// placed in a free slot is never pushed out by a standard colour asked for later.
void TExcelPalette::Resolve() {
    const auto& standard = StandardColors();
    slots_.fill(report::kNoColor);
    custom_ = false;
    codes_.assign(used_.size(), 0);
    std::vector<bool> claimed(kSlots, false);
    std::vector<bool> placed(used_.size(), false);
    for (std::size_t u = 0; u < used_.size(); ++u) {
        // Tested before plain, which would turn 1FFFFFFF into FFFFFF, the standard white. This
        // entry keeps code 0 and reserves slot 0, so black stays there.
        if (used_[u] == report::kNoColor) {
            claimed[0] = true;
            placed[u] = true;
            continue;
        }
        // The first match counts where the standard palette repeats a colour: BGR 800000 is in
        // slots 10 and 24 and gets code 18.
        const auto it = std::find(standard.begin(), standard.end(), plain(used_[u]));
        if (it != standard.end()) {
            const int i = int(it - standard.begin());
            claimed[std::size_t(i)] = true;
            codes_[u] = std::uint8_t(i + 8);
            placed[u] = true;
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        if (claimed[std::size_t(i)]) {
            slots_[std::size_t(i)] = standard[std::size_t(i)];
        }
    }
    for (std::size_t u = 0; u < used_.size(); ++u) {
        if (placed[u]) {
            continue;
        }
        const Bgr value = plain(used_[u]);
        int slot = -1;
        for (int i = 0; i < kSlots; ++i) {
            // Reuses a slot filled earlier in this pass for a colour differing only in the high
            // byte; claimed is not updated here, so such slots still qualify.
            if (!claimed[std::size_t(i)] && slots_[std::size_t(i)] == value) {
                slot = i;
                break;
            }
        }
        if (slot < 0) {
            // Free slots are taken from the top: slot 55, code 63, goes first unless a standard
            // colour claimed it.
            for (int i = kSlots - 1; i >= 0; --i) {
                if (!claimed[std::size_t(i)] && slots_[std::size_t(i)] == report::kNoColor) {
                    slot = i;
                    slots_[std::size_t(i)] = value;
                    custom_ = true;
                    break;
                }
            }
        }
        // With no slot left the colour falls back to code 0.
        codes_[u] = slot < 0 ? 0 : std::uint8_t(slot + 8);
    }
    // The record carries all 56 colours, so slots still unset get their standard values.
    if (custom_) {
        for (int i = 0; i < kSlots; ++i) {
            if (slots_[std::size_t(i)] == report::kNoColor) {
                slots_[std::size_t(i)] = standard[std::size_t(i)];
            }
        }
    }
}

// PALETTE (146)
// | offset | size | meaning                                   |
// | 0      | 2    | number of colours, 56                     |
// | 2      | 4×56 | colour of codes 8..63: red, green, blue, 0 |
void TExcelPalette::WritePalette(BiffStream& stream) const {
    if (!custom_) {
        return;
    }
    stream.WriteRecordHeader(146, 2 + 4 * kSlots);
    stream.WriteWord(kSlots);
    for (Bgr c : slots_) {
        stream.WriteDWord(c & 0x00FFFFFF);
    }
}

}  // namespace melta::biff
