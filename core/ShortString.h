#pragma once
// A counted text of at most N characters stored in N + 1 bytes: a length byte, then the
// characters in code page 1251. The text fields of the records exchanged with the
// calculation library have this form, so the records keep their fixed sizes. A longer text
// is cut to its first N characters when stored.

#include "platform/text/CodePage.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace melta {

template <int N>
struct ShortString {
    static_assert(N > 0 && N < 256);

    std::uint8_t length = 0;
    char chars[N] = {};

    QString text() const {
        const int n = std::min<int>(length, N);
        return text::fromAnsi(QByteArrayView(chars, n));
    }
    void assign(const QString& value) {
        const QByteArray bytes = text::toAnsi(value.left(N));
        length = static_cast<std::uint8_t>(bytes.size());
        std::memset(chars, 0, sizeof chars);
        std::memcpy(chars, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
};

}  // namespace melta
