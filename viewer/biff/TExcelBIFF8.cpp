#include "viewer/biff/TExcelBIFF8.h"

#include "viewer/biff/CompoundFile.h"

#include <QDir>

namespace melta::biff {

TExcelBIFF8::TExcelBIFF8(const QString& fileName, const BiffFactors& factors)
    : fileName_(fileName), factors_(factors), fonts_(palette_), xf_(palette_) {
    const char16_t* texts[] = {
        u"#,##0\"р.\";\\-#,##0\"р.\"",
        u"#,##0\"р.\";[Red]\\-#,##0\"р.\"",
        u"#,##0.00\"р.\";\\-#,##0.00\"р.\"",
        u"#,##0.00\"р.\";[Red]\\-#,##0.00\"р.\"",
        u"_-* #,##0\"р.\"_-;\\-* #,##0\"р.\"_-;_-* \"-\"\"р.\"_-;_-@_-",
        u"_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* \"-\"_р_._-;_-@_-",
        u"_-* #,##0.00\"р.\"_-;\\-* #,##0.00\"р.\"_-;_-* \"-\"??\"р.\"_-;_-@_-",
        u"_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* \"-\"??_р_._-;_-@_-"};
    const int numbers[] = {5, 6, 7, 8, 42, 41, 44, 43};
    for (int i = 0; i < 8; ++i) {
        formats_.AddFormat(numbers[i], QString::fromUtf16(texts[i]));
    }
}

TExcelSheetItem* TExcelBIFF8::CurrentSheet() {
    return sheets_.Count() == 0 ? nullptr : &sheets_.Sheet(sheets_.Count() - 1);
}

// The globals up to the fonts:
// | record            | data                                                        |
// | 2057 BOF          | 0600, 0005 globals, build 0F46, year 07CC, 4 bytes 0 twice |
// | 225 INTERFACEHDR  | 1200 (UTF-16)                                               |
// | 193 MMS           | 0                                                           |
// | 226 INTERFACEEND  | no data                                                     |
// | 92 WRITEACCESS    | 110 blanks                                                  |
// | 66 CODEPAGE       | 1200                                                        |
// | 353 DSF           | 0                                                           |
// | 317 TABID         | 0, 1, 2, ... one word per sheet                             |
// | 156 FNGROUPCOUNT  | 14                                                          |
// | 25, 18, 19, 431, 444 (window protection, protection, password, revision       |
// |                   | protection and its password)  0 each                        |
// | 61 WINDOW1        | x 120, y 120, width 15180, height 8835, options 56, active  |
// |                   | sheet 0, first tab 0, selected tabs 1, tab ratio 600        |
// | 64 BACKUP 0, 141 HIDEOBJ 0, 34 1904 0, 14 PRECISION 1, 439 REFRESHALL 0,        |
// | 218 BOOKBOOL 0                                                                  |
void TExcelBIFF8::WriteGlobalsHead(BiffStream& stream) const {
    stream.WriteRecordHeader(2057, 16);
    stream.WriteHexBytes("0006 0500 460F CC07 00000000 00000000");
    stream.WriteRecord(225, hexBytes("B004"));
    stream.WriteRecord(193, hexBytes("0000"));
    stream.WriteRecord(226);
    stream.WriteRecord(92, QByteArray(110, ' '));
    stream.WriteRecord(66, hexBytes("B004"));
    stream.WriteRecord(353, hexBytes("0000"));
    stream.WriteRecordHeader(317, std::uint16_t(2 * sheets_.Count()));
    for (int i = 0; i < sheets_.Count(); ++i) {
        stream.WriteWord(std::uint16_t(i));
    }
    stream.WriteRecord(156, hexBytes("0E00"));
    for (std::uint16_t number : {25, 18, 19, 431, 444}) {
        stream.WriteRecord(number, hexBytes("0000"));
    }
    stream.WriteRecordHeader(61, 18);
    for (std::uint16_t v : {120, 120, 15180, 8835, 56, 0, 0, 1, 600}) {
        stream.WriteWord(v);
    }
    stream.WriteRecord(64, hexBytes("0000"));
    stream.WriteRecord(141, hexBytes("0000"));
    stream.WriteRecord(34, hexBytes("0000"));
    stream.WriteRecord(14, hexBytes("0100"));
    stream.WriteRecord(439, hexBytes("0000"));
    stream.WriteRecord(218, hexBytes("0000"));
}

// The 21 fixed XF records (layout of TExcelXF::WriteXF):
// | format  | font | number format | type       | align | used | borders | pattern |
// | 0       | 0    | 0             | FFF5 style | 20    | 00   | 0       | 20C0    |
// | 1, 2    | 1    | 0             | FFF5       | 20    | F4   | 0       | 20C0    |
// | 3, 4    | 2    | 0             | FFF5       | 20    | F4   | 0       | 20C0    |
// | 5 - 14  | 0    | 0             | FFF5       | 20    | F4   | 0       | 20C0    |
// | 15      | 0    | 0             | 0001 cell  | 20    | 00   | 0       | 20C0    |
// | 16 - 20 | 1    | 44,42,9,43,41 | FFF5       | 20    | F8   | 0       | 20C0    |
void TExcelBIFF8::WriteFixedXF(BiffStream& stream) const {
    auto xf = [&](std::uint16_t font, std::uint16_t format, std::uint16_t type, std::uint8_t used) {
        stream.WriteRecordHeader(224, 20);
        stream.WriteWord(font);
        stream.WriteWord(format);
        stream.WriteWord(type);
        stream.WriteByte(0x20);
        stream.WriteByte(0);
        stream.WriteByte(0);
        stream.WriteByte(used);
        stream.WriteDWord(0);
        stream.WriteDWord(0);
        stream.WriteWord(0x20C0);
    };
    xf(0, 0, 0xFFF5, 0x00);
    xf(1, 0, 0xFFF5, 0xF4);
    xf(1, 0, 0xFFF5, 0xF4);
    xf(2, 0, 0xFFF5, 0xF4);
    xf(2, 0, 0xFFF5, 0xF4);
    for (int i = 5; i <= 14; ++i) {
        xf(0, 0, 0xFFF5, 0xF4);
    }
    xf(0, 0, 0x0001, 0x00);
    for (std::uint16_t format : {44, 42, 9, 43, 41}) {
        xf(1, format, 0xFFF5, 0xF8);
    }
}

// STYLE (659)
// | offset | size | meaning                          |
// | 0      | 2    | 8000 + cell format                |
// | 2      | 1    | built-in style number             |
// | 3      | 1    | level 255                         |
void TExcelBIFF8::WriteStyles(BiffStream& stream) const {
    const std::uint8_t styles[6][2] = {{16, 4}, {17, 7}, {0, 0}, {18, 5}, {19, 3}, {20, 6}};
    for (const auto& s : styles) {
        stream.WriteRecordHeader(659, 4);
        stream.WriteWord(std::uint16_t(0x8000 + s[0]));
        stream.WriteByte(s[1]);
        stream.WriteByte(255);
    }
}

// The globals, then the sheets:
// head (WriteGlobalsHead), FONT, FORMAT, the fixed XF then the dynamic XF, STYLE, PALETTE
// (only with colours outside the standard palette), 352 USESELFS 1, BOUNDSHEET per sheet,
// 140 COUNTRY 7 and 7, SST with its CONTINUE records, 255 EXTSST with no data, 10 EOF;
// then one substream per sheet. 1. The palette is resolved before any record is written.
// 2. A BOUNDSHEET's position field is patched when its sheet is written.
QByteArray TExcelBIFF8::WorkbookStream() {
    BiffStream stream;
    palette_.Resolve();
    WriteGlobalsHead(stream);
    fonts_.WriteFonts(stream);
    formats_.WriteFormats(stream);
    WriteFixedXF(stream);
    xf_.WriteXF(stream);
    WriteStyles(stream);
    palette_.WritePalette(stream);
    stream.WriteRecord(352, hexBytes("0100"));
    sheets_.WriteBoundSheets(stream);
    stream.WriteRecord(140, hexBytes("0700 0700"));
    if (!dumpFolder_.isEmpty()) {
        sst_.Dump(QDir(dumpFolder_).filePath(QStringLiteral("sst.txt")));
    }
    sst_.WriteSST(stream);
    stream.WriteRecord(255);
    stream.WriteRecord(10);
    sheets_.WriteSheets(stream, Context());
    return stream.Bytes();
}

SheetWriteContext TExcelBIFF8::Context() const {
    SheetWriteContext context;
    context.Options = options_;
    context.Factors = factors_;
    context.Strings = &sst_;
    context.Numbers = &numbers_;
    context.CellFormats = xf_.Count();
    context.DumpFolder = dumpFolder_;
    return context;
}

bool TExcelBIFF8::Save(QString* error) {
    for (int i = 0; i < sheets_.Count(); ++i) {
        TExcelSheetItem& sheet = sheets_.Sheet(i);
        sheet.Prepare(Context());
        const QString refused = sheet.CheckLimits();
        if (!refused.isEmpty()) {
            if (error != nullptr) {
                *error = refused;
            }
            return false;
        }
    }
    return CompoundFile::Write(fileName_, QStringLiteral("Workbook"), WorkbookStream(), error);
}

}  // namespace melta::biff
