/*
 * Turns values into the bytes an NTX index stores and is searched with. Stored keys are cut or
 * padded to exactly the key length, numbers with leading zeros and the rest with trailing spaces,
 * which lets fixed-width bytes stand for the value's order. Search keys share that conversion,
 * except that text stays unpadded and so works as a prefix.
 */
#include "platform/xbase/NtxKey.h"

#include "platform/text/CodePage.h"
#include "platform/text/Money.h"

#include <cmath>

namespace melta::xbase {

int naturalKeyLength(const Value& value) {
    switch (value.type) {
        case Value::Type::Numeric:
            return value.width > 0 ? value.width : 10;
        case Value::Type::Date:
            return 8;
        case Value::Type::Logical:
            return 1;
        default:
            // Counted in converted bytes, not QString characters; empty text gives 0.
            return static_cast<int>(text::toOem(value.text).size());
    }
}

QByteArray numericKey(double number, int length, int decimals) {
    const bool negative = number < 0;
    const double magnitude = std::fabs(number);
    // Rounded as numeric fields are written, so a key matches the stored digits.
    auto digits = [&](int places) {
        if (places <= 4 && magnitude < 9e14) {
            return Money::fromDouble(magnitude).toString(places).toLatin1();
        }
        return QByteArray::number(magnitude, 'f', places);
    };
    QByteArray text = digits(decimals);
    // Too wide a number gives up its decimals first: 12345.67 at length 5 with 2 decimals becomes
    // 12345, while 123456 still overflows and becomes 99.99.
    if (decimals > 0 && text.size() > length) {
        text = digits(0);
    }
    if (text.size() > length) {
        text = QByteArray(length, '9');
        if (decimals > 0 && decimals < length - 1) {
            text[length - decimals - 1] = '.';
        }
    }
    QByteArray key = QByteArray(length - text.size(), '0') + text;
    // A negative that rounds to zero must share the key of plain zero, so the sign counts only if
    // a nonzero digit is left.
    bool zero = true;
    for (char c : key) {
        if (c >= '1' && c <= '9') {
            zero = false;
        }
    }
    if (negative && !zero) {
        for (char& c : key) {
            if (c >= '0' && c <= '9') {
                // Maps 0..9 to the bytes 44..35, all below '0', so negatives precede positives and
                // larger magnitudes come first: 1 becomes '+', 2 becomes '*'.
                c = static_cast<char>(92 - c);
            }
        }
    }
    return key;
}

QByteArray keyBytes(const Value& value, int keyLength, int decimals) {
    switch (value.type) {
        case Value::Type::Numeric:
            return numericKey(value.number, keyLength, decimals);
        case Value::Type::Date: {
            QByteArray key = value.date.isValid() ? value.date.toString(u"yyyyMMdd").toLatin1()
                                                  : QByteArray(8, ' ');
            key.resize(keyLength, ' ');
            return key;
        }
        case Value::Type::Logical: {
            QByteArray key(keyLength, ' ');
            key[0] = value.logical ? 'T' : 'F';
            return key;
        }
        default: {
            QByteArray key = text::toOem(value.text).left(keyLength);
            key.resize(keyLength, ' ');
            return key;
        }
    }
}

QByteArray keyOfRow(const Expression& key, const RowSource& row, int keyLength, int decimals) {
    if (key.resultType() != Value::Type::Character) {
        return keyBytes(key.evaluate(row), keyLength, decimals);
    }
    QByteArray bytes = key.evaluateOem(row);
    bytes.truncate(keyLength);
    bytes.resize(keyLength, ' ');
    return bytes;
}

QByteArray seekBytes(const Value& value, int keyLength, int decimals) {
    if (value.type == Value::Type::Character) {
        // Padding here would make "AB" miss "ABC", since the index cuts its keys to the prefix's
        // length.
        return text::toOem(value.text).left(keyLength);
    }
    if (value.type == Value::Type::Date && !value.date.isValid()) {
        return QByteArray(8, ' ');
    }
    return keyBytes(value, keyLength, decimals);
}

}  // namespace melta::xbase
