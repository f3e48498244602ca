#pragma once
// A sorted set of boundary positions (report units) with one flag byte per boundary: the
// left and right edges of report objects become column boundaries, their top and bottom edges
// row boundaries, and a cell is named by the indexes of its top and left boundary.
// Invariant: positions strictly ascending, no duplicates. The list keeps no reference to
// anything; the caller decides what a flag means (the sheet writer marks "a cell starts here").

#include <QString>

#include <cstdint>
#include <vector>

namespace melta::biff {

class TCoordinates {
public:
    // The index of an equal entry, or the entry is inserted at its sorted place with flag 0.
    int Add(std::int32_t position);
    // The index of the entry, or -1.
    int IndexOf(std::int32_t position) const { return IndexOfFrom(0, position); }
    // The same, searching from index start on.
    int IndexOfFrom(int start, std::int32_t position) const;

    int Count() const { return int(entries_.size()); }
    std::int32_t Position(int i) const { return entries_[std::size_t(i)].position; }
    std::uint8_t Flag(int i) const { return entries_[std::size_t(i)].flag; }
    void SetFlag(int i, std::uint8_t flag);

    // One line "<index>= <position> v=<flag without bit 7>" per entry; false when the file
    // cannot be written.
    bool Dump(const QString& fileName) const;

private:
    struct Entry {
        std::int32_t position;
        std::uint8_t flag;
    };
    // The first index not less than the value, from start on; *found when it is equal.
    int Search(int start, std::int32_t position, bool* found) const;

    std::vector<Entry> entries_;
};

}  // namespace melta::biff
