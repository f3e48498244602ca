/*
 * Keeps the cells of a sheet in a vector and finds them by place through an index of horizontal
 * bands. Adding, growing or moving a cell enters its index in every band it covers; entries of
 * bands it has left stay until Reindex. The searches therefore take only candidates from the bands
 * and test the current rectangle. Removing and sorting change cell indexes, so both rebuild the
 * bands, and indexes held by callers may then name other cells.
 */
#include "viewer/biff/TExportCells.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace melta::biff {

namespace {

constexpr std::int32_t kBandHeight = 64;

// Rounds down below zero too, so that every band is 64 units high: -1 and -64 fall in band -1, -65
// in band -2.
std::int32_t bandOf(std::int32_t y) {
    return y >= 0 ? y / kBandHeight : -((-y + kBandHeight - 1) / kBandHeight);
}

}  // namespace

CellRect CellRect::Occupied() const {
    return CellRect{Left, Top, std::max(Right, Left + 1), std::max(Bottom, Top + 1)};
}

bool CellRect::Intersects(const CellRect& other) const {
    return std::min(Right, other.Right) > std::max(Left, other.Left) &&
           std::min(Bottom, other.Bottom) > std::max(Top, other.Top);
}

CellRect CellRect::United(const CellRect& other) const {
    return CellRect{std::min(Left, other.Left), std::min(Top, other.Top),
                    std::max(Right, other.Right), std::max(Bottom, other.Bottom)};
}

int TExportCells::AddCell(const CellRect& rect, std::int32_t format, std::uint8_t kind,
                          std::int32_t content) {
    cells_.push_back(Cell{rect, format, content, kind});
    IndexCell(CellCount() - 1);
    return CellCount() - 1;
}

int TExportCells::MergeInto(const CellRect& rect) {
    const int best = FindOverlap(rect);
    if (best >= 0) {
        Cell& c = cells_[std::size_t(best)];
        // The union takes the rectangle as given, not its Occupied form, so one without size does
        // not add an extra unit to the cell.
        c.rect = c.rect.United(rect);
        // The grown cell may reach new bands, where later searches have to find it.
        IndexCell(best);
    }
    return best;
}

int TExportCells::FindOverlap(const CellRect& rect, int except) const {
    const CellRect r = rect.Occupied();
    int best = -1;
    // Bottom is exclusive, hence the - 1: a rectangle from 0 to 64 lies in band 0 only.
    for (std::int32_t band = bandOf(r.Top); band <= bandOf(r.Bottom - 1); ++band) {
        const auto it = bands_.find(band);
        if (it == bands_.end()) {
            continue;
        }
        for (int i : it->second) {
            // Growing or moving a cell can append a low index after higher ones, so the lists are
            // not sorted and the lowest match has to be sought through all of them.
            if (i != except && (best < 0 || i < best) &&
                cells_[std::size_t(i)].rect.Occupied().Intersects(r)) {
                best = i;
            }
        }
    }
    return best;
}

int TExportCells::FindPlace(std::int32_t top, std::int32_t left) const {
    // One band is enough, since IndexCell always enters a cell in the band of its Top.
    const auto it = bands_.find(bandOf(top));
    if (it == bands_.end()) {
        return -1;
    }
    int best = -1;
    for (int i : it->second) {
        const CellRect& r = cells_[std::size_t(i)].rect;
        if (r.Top == top && r.Left == left && (best < 0 || i < best)) {
            best = i;
        }
    }
    return best;
}

void TExportCells::RemoveCell(int i) {
    if (InRange(i)) {
        cells_.erase(cells_.begin() + i);
        // Every index after i has shifted, so the numbers held in the bands are no longer right.
        Reindex();
    }
}

void TExportCells::IndexCell(int i) {
    const CellRect r = cells_[std::size_t(i)].rect.Occupied();
    for (std::int32_t band = bandOf(r.Top); band <= bandOf(r.Bottom - 1); ++band) {
        std::vector<int>& list = bands_[band];
        // Skips a repeat only at the end of the list; an earlier one may remain, which does not
        // change the lowest index a search returns.
        if (list.empty() || list.back() != i) {
            list.push_back(i);
        }
    }
}

void TExportCells::Reindex() {
    bands_.clear();
    for (int i = 0; i < CellCount(); ++i) {
        IndexCell(i);
    }
}

int TExportCells::AddMerge(const MergeArea& area) {
    merges_.push_back(area);
    return MergeCount() - 1;
}

CellRect TExportCells::Rect(int i) const {
    return InRange(i) ? cells_[std::size_t(i)].rect : CellRect{-1, -1, -1, -1};
}

void TExportCells::SetRect(int i, const CellRect& rect) {
    if (InRange(i)) {
        cells_[std::size_t(i)].rect = rect;
        IndexCell(i);
    }
}

std::uint8_t TExportCells::Kind(int i) const {
    return InRange(i) ? cells_[std::size_t(i)].kind : std::uint8_t(kCellBlank);
}

void TExportCells::SetKind(int i, std::uint8_t kind) {
    // A negative index becomes a huge size_t, so at() throws for it as well.
    cells_.at(std::size_t(i)).kind = kind;
}

std::int32_t TExportCells::Format(int i) const {
    return InRange(i) ? cells_[std::size_t(i)].format : kDefaultFormat;
}

std::int32_t TExportCells::Content(int i) const {
    return InRange(i) ? cells_[std::size_t(i)].content : -1;
}

void TExportCells::SetContent(int i, std::int32_t content) {
    cells_.at(std::size_t(i)).content = content;
}

MergeArea TExportCells::GetMergeArea(int i) const {
    return i >= 0 && i < MergeCount() ? merges_[std::size_t(i)] : MergeArea{};
}

void TExportCells::SortCells() {
    std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
        if (a.rect.Top != b.rect.Top) {
            return a.rect.Top < b.rect.Top;
        }
        return a.rect.Left < b.rect.Left;
    });
    Reindex();
}

bool TExportCells::Dump(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    for (int i = 0; i < CellCount(); ++i) {
        const CellRect& r = cells_[std::size_t(i)].rect;
        out << QStringLiteral("%1: Top=%2 Left=%3\n").arg(i).arg(r.Top).arg(r.Left);
    }
    return true;
}

void TExportCells::Clear() {
    cells_.clear();
    merges_.clear();
    // Bands left behind would name cells that no longer exist, and the searches read cells_
    // without a range check.
    bands_.clear();
}

}  // namespace melta::biff
