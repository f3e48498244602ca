#include "core/Collate.h"

namespace melta {
namespace {

// Weights of the codes B0..DF and F0..FF, sixteen a row; the letters 80..AF and E0..EF follow
// a rule and the codes below 80 weigh themselves.
constexpr std::uint8_t kBoxRows[3][16] = {
    {0x80, 0x81, 0x82, 0x83, 0x84, 0xC1, 0xC2, 0xC0, 0xA9, 0x85, 0x86, 0x87, 0x88, 0xA2, 0xA5,
     0x89},
    {0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0xE3, 0xC3, 0x90, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98,
     0xA4},
    {0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0xD7, 0xCD, 0xCE, 0xCF, 0x99, 0x9A, 0x9B, 0x9C, 0xA6, 0xCC,
     0x9D},
};
constexpr std::uint8_t kLastRow[16] = {0xA8, 0xB8, 0xF7, 0xBE, 0xB6, 0xA7, 0x9F, 0xB8,
                                       0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x9E, 0xA0};

xbase::CollationTable buildTable() {
    xbase::CollationTable table{};
    for (int code = 0; code < 256; ++code) {
        int weight = code;
        if (code >= 0x80 && code <= 0xAF) {
            weight = code + 0x40;  // А..Я, а..п
        } else if (code >= 0xB0 && code <= 0xDF) {
            weight = kBoxRows[(code - 0xB0) / 16][code % 16];
        } else if (code >= 0xE0 && code <= 0xEF) {
            weight = code + 0x10;  // р..я
        } else if (code >= 0xF0) {
            weight = kLastRow[code - 0xF0];
        }
        table[code] = static_cast<std::uint8_t>(weight);
    }
    return table;
}

}  // namespace

const xbase::CollationTable& CollateTable() {
    static const xbase::CollationTable table = buildTable();
    return table;
}

void CollateInit() {
    xbase::setCollation(CollateTable());
}

}  // namespace melta
