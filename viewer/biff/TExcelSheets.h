#pragma once
// The ordered worksheets of a workbook; the list owns them. Their BOUNDSHEET records go into
// the workbook globals, their substreams after the globals, both in sheet order.

#include "viewer/biff/TExcelSheetItem.h"

#include <memory>
#include <vector>

namespace melta::biff {

class TExcelSheets {
public:
    int AddSheet(const QString& name);
    int Count() const { return int(sheets_.size()); }
    TExcelSheetItem& Sheet(int i) { return *sheets_[std::size_t(i)]; }
    const TExcelSheetItem& Sheet(int i) const { return *sheets_[std::size_t(i)]; }
    void WriteBoundSheets(BiffStream& stream);
    void WriteSheets(BiffStream& stream, const SheetWriteContext& context);

private:
    std::vector<std::unique_ptr<TExcelSheetItem>> sheets_;
};

}  // namespace melta::biff
