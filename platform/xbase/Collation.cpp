#include "platform/xbase/Collation.h"

#include <algorithm>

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

void setCollation(const CollationTable& weights) {
    currentTable() = weights;
}

const CollationTable& collation() {
    return currentTable();
}

int collateCompare(QByteArrayView a, QByteArrayView b) {
    const CollationTable& w = currentTable();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = w[static_cast<std::uint8_t>(a[i])];
        const int wb = w[static_cast<std::uint8_t>(b[i])];
        if (wa != wb) {
            return wa - wb;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace melta::xbase
