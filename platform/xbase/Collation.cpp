/*
 * Compares text keys by one table of byte weights shared by the whole process; setCollation
 * replaces it, and until then each byte weighs its own value.
 */
#include "platform/xbase/Collation.h"

#include <algorithm>
#include <cstring>

namespace melta::xbase {
namespace {

CollationTable identityTable() {
    CollationTable table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<std::uint8_t>(i);
    }
    return table;
}

CollationTable& currentTable() {
    static CollationTable table = identityTable();
    return table;
}

}  // namespace

// Data already sorted by the old weights may no longer match comparisons made after this call.
void setCollation(const CollationTable& weights) {
    currentTable() = weights;
}

const CollationTable& collation() {
    return currentTable();
}

// Equal bytes weigh the same, so runs of them are passed over eight at a time and only the
// first differing bytes are weighed.
int collateCompare(QByteArrayView a, QByteArrayView b) {
    const CollationTable& w = currentTable();
    const qsizetype n = std::min(a.size(), b.size());
    const char* pa = a.data();
    const char* pb = b.data();
    qsizetype i = 0;
    while (true) {
        // Blocks are tested only for equality, so the machine's byte order does not matter; the
        // differing byte is then found singly.
        for (; i + 8 <= n; i += 8) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, pa + i, 8);
            std::memcpy(&y, pb + i, 8);
            if (x != y) {
                break;
            }
        }
        while (i < n && pa[i] == pb[i]) {
            ++i;
        }
        if (i == n) {
            break;
        }
        const int wa = w[static_cast<std::uint8_t>(pa[i])];
        const int wb = w[static_cast<std::uint8_t>(pb[i])];
        if (wa != wb) {
            return wa - wb;
        }
        // Different bytes of equal weight count as equal, so the scan goes on after them.
        ++i;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace melta::xbase
