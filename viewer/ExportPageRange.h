#pragma once
// The pages an export dialog asks for: a first and a last page number, each 0 for "no limit",
// counted from 1 over the pages the export goes through. The dialogs read them from two fields
// of digits; an empty field is 0, a field that is not a number up to 65535 is refused with its
// text, and "all pages" is the range 1..0. A range that keeps no page is refused by the
// filters with noPageMessage, and no file is written.

#include <QString>
#include <QVector>

#include <cstdint>

namespace melta::viewer {

struct ExportPageRange {
    std::uint16_t first = 0;
    std::uint16_t last = 0;

    // Page number (1-based) lies outside the range.
    bool skips(int pageNumber) const {
        return (first != 0 && pageNumber < first) || (last != 0 && pageNumber > last);
    }

    static ExportPageRange allPages() { return ExportPageRange{1, 0}; }

    // The pages of the list (in their order) that the range keeps.
    QVector<int> pick(const QVector<int>& pages) const;
    // Why a range keeps none of count pages: "Неправильный номер страницы: " and the number
    // that leaves none (the first page beyond the last one, else the last page before the
    // first one).
    QString noPageMessage(int count) const;

    enum class Field { None, From, To };
    // The range of the two fields; Field names the refused one (out keeps its old value then).
    static Field read(const QString& fromText, const QString& toText, ExportPageRange* out);
};

}  // namespace melta::viewer
