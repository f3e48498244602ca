/*
 * Keeps boundary positions sorted and unique through one binary search, which serves both lookup
 * and insertion. A miss still yields the place where the value belongs: among 0, 10, 20 a search
 * for 15 returns 2.
 */
#include "viewer/biff/TCoordinates.h"

#include <QFile>
#include <QTextStream>

namespace melta::biff {

int TCoordinates::Search(int start, std::int32_t position, bool* found) const {
    int lo = start;
    int hi = Count() - 1;
    *found = false;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        if (Position(mid) < position) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (Position(mid) == position) {
                *found = true;
                // With hi already at mid - 1, this ends the loop and makes the match the result.
                lo = mid;
            }
        }
    }
    return lo;
}

int TCoordinates::Add(std::int32_t position) {
    bool found = false;
    const int at = Search(0, position, &found);
    if (!found) {
        // Later entries move up by one with their flags, so indexes handed out earlier may no
        // longer name the same boundary.
        entries_.insert(entries_.begin() + at, Entry{position, 0});
    }
    return at;
}

int TCoordinates::IndexOfFrom(int start, std::int32_t position) const {
    bool found = false;
    const int at = Search(start < 0 ? 0 : start, position, &found);
    return found ? at : -1;
}

void TCoordinates::SetFlag(int i, std::uint8_t flag) {
    Entry& e = entries_[std::size_t(i)];
    if (e.flag != flag) {
        e.flag = flag;
    }
}

bool TCoordinates::Dump(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    for (int i = 0; i < Count(); ++i) {
        out << QStringLiteral("%1= %2 v=%3\n").arg(i).arg(Position(i)).arg(Flag(i) & 0x7F);
    }
    return true;
}

}  // namespace melta::biff
