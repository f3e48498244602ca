#pragma once
// An Excel 97 workbook built from a report: it owns the palette, fonts, number formats, cell
// formats, shared strings, numbers and sheets, carries the export options and the sheet-name
// prefix, and Save writes it all as a BIFF8 "Workbook" stream inside a compound document.
// The export fills the tables and sheets; the workbook decides nothing about the report. Save
// writes the file whole, replacing an existing one only once the new one is complete; a
// failure leaves a Russian message and any earlier file as it was.

#include "viewer/biff/BiffOptions.h"
#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TExcelFonts.h"
#include "viewer/biff/TExcelFormats.h"
#include "viewer/biff/TExcelNumber.h"
#include "viewer/biff/TExcelPalette.h"
#include "viewer/biff/TExcelSST.h"
#include "viewer/biff/TExcelSheets.h"
#include "viewer/biff/TExcelXF.h"

#include <QString>

namespace melta::biff {

class TExcelBIFF8 {
public:
    explicit TExcelBIFF8(const QString& fileName, const BiffFactors& factors = BiffFactors{});
    TExcelBIFF8(const TExcelBIFF8&) = delete;
    TExcelBIFF8& operator=(const TExcelBIFF8&) = delete;

    QString FileName() const { return fileName_; }
    std::uint16_t Options() const { return options_; }
    void SetOptions(std::uint16_t options) { options_ = options; }
    // True when all the given bits are set.
    bool HasOption(std::uint16_t bits) const { return (options_ & bits) == bits; }
    QString SheetPrefix() const { return prefix_; }
    void SetSheetPrefix(const QString& prefix) { prefix_ = prefix; }
    const BiffFactors& Factors() const { return factors_; }
    // The folder the diagnostic dumps (Row.txt, Col.txt, cells.txt, sst.txt) go to; none
    // are written while it is empty, as it is after construction.
    void SetDumpFolder(const QString& folder) { dumpFolder_ = folder; }

    TExcelPalette& Palette() { return palette_; }
    TExcelFonts& Fonts() { return fonts_; }
    TExcelFormats& Formats() { return formats_; }
    TExcelXF& XF() { return xf_; }
    TExcelSST& SST() { return sst_; }
    TExcelNumber& Numbers() { return numbers_; }
    TExcelSheets& Sheets() { return sheets_; }
    // The last sheet added; nullptr before the first.
    TExcelSheetItem* CurrentSheet();

    // The whole "Workbook" stream: the globals, then every sheet. Call once per workbook.
    QByteArray WorkbookStream();
    // Writes the file; false with a Russian message in *error when it cannot be written or a
    // sheet does not fit a workbook (TExcelSheetItem::CheckLimits), and then no file is written.
    bool Save(QString* error = nullptr);

private:
    SheetWriteContext Context() const;
    void WriteGlobalsHead(BiffStream& stream) const;
    void WriteFixedXF(BiffStream& stream) const;
    void WriteStyles(BiffStream& stream) const;

    QString fileName_;
    std::uint16_t options_ = 0;
    QString prefix_;
    BiffFactors factors_;
    QString dumpFolder_;
    TExcelPalette palette_;
    TExcelFonts fonts_;
    TExcelFormats formats_;
    TExcelXF xf_;
    TExcelSST sst_;
    TExcelNumber numbers_;
    TExcelSheets sheets_;
};

}  // namespace melta::biff
