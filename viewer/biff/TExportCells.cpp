#include "viewer/biff/TExportCells.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace melta::biff {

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
    return CellCount() - 1;
}

int TExportCells::MergeInto(const CellRect& rect) {
    for (int i = 0; i < CellCount(); ++i) {
        Cell& c = cells_[std::size_t(i)];
        if (c.rect.Intersects(rect)) {
            c.rect = c.rect.United(rect);
            return i;
        }
    }
    return -1;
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
    }
}

std::uint8_t TExportCells::Kind(int i) const {
    return InRange(i) ? cells_[std::size_t(i)].kind : std::uint8_t(kCellBlank);
}

void TExportCells::SetKind(int i, std::uint8_t kind) {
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
}

}  // namespace melta::biff
