#pragma once
// The collation of text keys: one weight per byte of code page 866. Index keys, seeks and
// string comparisons of expressions compare text byte by byte by these weights. The system
// hands its table to the engine once at load; until then the weights are the bytes themselves.

#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace melta::xbase {

using CollationTable = std::array<std::uint8_t, 256>;

void setCollation(const CollationTable& weights);
const CollationTable& collation();

// <0, 0, >0 as a compares with b by the weights; a shorter text that is a prefix sorts first.
int collateCompare(QByteArrayView a, QByteArrayView b);

}  // namespace melta::xbase
