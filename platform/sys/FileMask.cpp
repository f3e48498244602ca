/*
 * Matches a whole name against a mask from left to right, with both sides folded to upper case.
 * matchFrom() walks the two strings together, calls itself to try the possible lengths of a "*",
 * and leaves bracket sets to matchSet().
 */
#include "platform/sys/FileMask.h"

namespace melta::sys {
namespace {

QChar fold(QChar c) {
    return c.toUpper();
}

// Matches the set that opens at mask[at] ("["); sets `next` to the position after "]".
// Returns false with next = -1 when the set is not closed.
bool matchSet(const QString& mask, qsizetype at, QChar c, qsizetype& next) {
    qsizetype i = at + 1;
    bool negate = false;
    if (i < mask.size() && mask[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    for (; i < mask.size(); ++i) {
        // A "]" right after the opening is a member, not the end: "[]a]" matches "]" or "a".
        if (mask[i] == QLatin1Char(']') && !first) {
            next = i + 1;
            return hit != negate;
        }
        first = false;
        const QChar lo = fold(mask[i]);
        // A hyphen makes a range only between two members; in "[a-]" it stands for itself.
        if (i + 2 < mask.size() && mask[i + 1] == QLatin1Char('-') &&
            mask[i + 2] != QLatin1Char(']')) {
            const QChar hi = fold(mask[i + 2]);
            hit = hit || (c >= lo && c <= hi);
            i += 2;
        } else {
            hit = hit || c == lo;
        }
    }
    next = -1;
    return false;
}

bool matchFrom(const QString& name, qsizetype n, const QString& mask, qsizetype m) {
    while (m < mask.size()) {
        const QChar mc = mask[m];
        if (mc == QLatin1Char('*')) {
            while (m < mask.size() && mask[m] == QLatin1Char('*')) {
                ++m;
            }
            if (m == mask.size()) {
                return true;
            }
            // k starts at n, so "*" may be empty: for "ab.txt" and "*.txt" the rest first fits at
            // k = 2.
            for (qsizetype k = n; k <= name.size(); ++k) {
                if (matchFrom(name, k, mask, m)) {
                    return true;
                }
            }
            return false;
        }
        if (n == name.size()) {
            return false;
        }
        const QChar c = fold(name[n]);
        if (mc == QLatin1Char('?')) {
            ++n;
            ++m;
            continue;
        }
        if (mc == QLatin1Char('[')) {
            qsizetype next = 0;
            const bool hit = matchSet(mask, m, c, next);
            if (next >= 0) {
                if (!hit) {
                    return false;
                }
                ++n;
                m = next;
                continue;
            }
        }
        // An unclosed "[" also arrives here and is compared as an ordinary character.
        if (c != fold(mc)) {
            return false;
        }
        ++n;
        ++m;
    }
    return n == name.size();
}

}  // namespace

bool matchesMask(const QString& name, const QString& mask) {
    // Only this exact mask is special; "*.*x" still needs a dot.
    if (mask == QLatin1String("*.*")) {
        return true;
    }
    return matchFrom(name, 0, mask, 0);
}

}  // namespace melta::sys
