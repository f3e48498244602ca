/*
 * Runs two passes over the owned sheets; WriteBoundSheets must come before WriteSheets, because
 * each WriteSheet patches the position field of the BOUNDSHEET record written in the first pass.
 */
#include "viewer/biff/TExcelSheets.h"

namespace melta::biff {

int TExcelSheets::AddSheet(const QString& name) {
    sheets_.push_back(std::make_unique<TExcelSheetItem>(name));
    return Count() - 1;
}

void TExcelSheets::WriteBoundSheets(BiffStream& stream) {
    for (auto& sheet : sheets_) {
        sheet->WriteBoundSheet(stream);
    }
}

void TExcelSheets::WriteSheets(BiffStream& stream, const SheetWriteContext& context) {
    for (auto& sheet : sheets_) {
        sheet->WriteSheet(stream, context);
    }
}

}  // namespace melta::biff
