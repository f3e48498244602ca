// The workbook globals, the compound file around them, and the file read back by LibreOffice.
#include "BiffRecords.h"

#include "viewer/biff/CompoundFile.h"
#include "viewer/biff/TExcelBIFF8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace melta::biff;
using biff_test::countOf;
using biff_test::Record;
using biff_test::u16;
using biff_test::u32;
using biff_test::withNumber;

namespace {

// The same factors that the grid tests below expect of a workbook written without any: 15 twips
// and 30 width units per report unit.
const BiffFactors kFactors{15, 30};

// A file that cannot be opened reads as an empty array, so the failure shows in the caller's
// comparison.
QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(Workbook, OneEmptySheet) {
    TExcelBIFF8 book(QString(), kFactors);
    book.Sheets().AddSheet(QStringLiteral("Лист1"));
    const QByteArray stream = book.WorkbookStream();
    const auto globals = biff_test::substream(stream, 0);
    std::vector<int> numbers;
    for (const Record& r : globals) {
        numbers.push_back(r.number);
    }
    // The order matters as well as the numbers: the index checks below rely on it, with record 92
    // at place 4, 317 at 7 and 61 at 14.
    const std::vector<int> head{2057, 225, 193, 226, 92, 66,  353, 317, 156, 25, 18,
                                19,   431, 444, 61,  64, 141, 34,  14,  439, 218};
    // Must stop the test when it fails: the iterator sums below would run past the end of a
    // shorter list.
    ASSERT_GT(numbers.size(), head.size());
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + long(head.size())), head);
    const std::vector<int> tail{659, 659, 659, 659, 659, 659, 352, 133, 140, 252, 255, 10};
    EXPECT_EQ(std::vector<int>(numbers.end() - long(tail.size()), numbers.end()), tail);
    // These counts of fonts, number formats and cell formats are the fixed base that later tests
    // build on: an added font is record 4 and an added XF is record 21.
    EXPECT_EQ(countOf(globals, 49), 4);
    EXPECT_EQ(countOf(globals, 1054), 8);
    EXPECT_EQ(countOf(globals, 224), 21);
    EXPECT_EQ(countOf(globals, 146), 0);
    EXPECT_EQ(globals[7].data, biff_test::hex("0000"));  // TABID
    EXPECT_EQ(globals[4].data, QByteArray(110, ' '));
    EXPECT_EQ(globals[14].data, biff_test::hex("7800 7800 4C3B 8322 3800 0000 0000 0100 5802"));
    // The shared string table starts with two 32-bit counts, total and unique, both zero while no
    // text was added.
    EXPECT_EQ(withNumber(globals, 252)[0].data, QByteArray(8, '\0'));
    const auto xf = withNumber(globals, 224);
    // The third word tells the kinds apart: 0x0001 makes XF 15 a cell format under style 0, while
    // 0xFFF5 in the next two has the style bit (bit 2) set and no parent.
    EXPECT_EQ(xf[15].data, biff_test::hex("0000 0000 0100 20 00 00 00 00000000 00000000 C020"));
    EXPECT_EQ(xf[16].data, biff_test::hex("0100 2C00 F5FF 20 00 00 F8 00000000 00000000 C020"));
    EXPECT_EQ(xf[3].data, biff_test::hex("0200 0000 F5FF 20 00 00 F4 00000000 00000000 C020"));
    // The first word joins the built-in flag in its high bit with an XF index: 0x8010 names XF 16,
    // and 0x8000 below names XF 0.
    EXPECT_EQ(withNumber(globals, 659)[0].data, biff_test::hex("1080 04 FF"));
    EXPECT_EQ(withNumber(globals, 659)[2].data, biff_test::hex("0080 00 FF"));
    EXPECT_EQ(withNumber(globals, 1054)[4].data.left(2), biff_test::hex("2A00"));
    const Record bound = withNumber(globals, 133)[0];
    // A BOUNDSHEET record begins with the stream offset of its sheet's first record, so the sheet
    // is found the way a reader finds it.
    const auto sheet = biff_test::substream(stream, u32(bound.data, 0));
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet[0].number, 2057);
    EXPECT_EQ(u16(sheet[0].data, 2), 0x0010);
    // The closing record has no data, only its 4-byte header, so the sheet must end exactly where
    // the stream does.
    EXPECT_EQ(sheet.back().offset + 4, stream.size());
}

TEST(Workbook, EachBoundSheetPointsAtItsSheet) {
    TExcelBIFF8 book(QString(), kFactors);
    for (int p = 1; p <= 3; ++p) {
        TExcelSheetItem& s =
            book.Sheets().Sheet(book.Sheets().AddSheet(QStringLiteral("Лист%1").arg(p)));
        // The sheets get 10, 20 and 30 rows, so their substreams differ in length and an offset
        // worked out from the wrong sheet does not match.
        for (int r = 0; r < 10 * p; ++r) {
            s.AddRowBoundary(10 * r + 10);
        }
    }
    // The current sheet is the one added last.
    EXPECT_EQ(book.CurrentSheet(), &book.Sheets().Sheet(2));
    const QByteArray stream = book.WorkbookStream();
    const auto globals = biff_test::substream(stream, 0);
    EXPECT_EQ(withNumber(globals, 317)[0].data, biff_test::hex("0000 0100 0200"));
    const auto bounds = withNumber(globals, 133);
    ASSERT_EQ(bounds.size(), 3u);
    // Sheets lie end to end behind the globals: each starts right after the 4-byte closing record
    // of the substream before it.
    qint64 expected = globals.back().offset + 4;
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(u32(bounds[std::size_t(p)].data, 0), std::uint32_t(expected));
        const auto sheet = biff_test::substream(stream, expected);
        EXPECT_EQ(sheet[0].number, 2057);
        EXPECT_EQ(countOf(sheet, 520), 10 * (p + 1));
        expected = sheet.back().offset + 4;
    }
    // Without any sheet there is no current one, and the caller gets a null pointer.
    EXPECT_EQ(TExcelBIFF8(QString(), kFactors).CurrentSheet(), nullptr);
}

// Fonts and cell formats of the export land in the globals, after the fixed records, with
// the palette of their own colours after the styles.
TEST(Workbook, DynamicFontsFormatsAndPaletteFollowTheFixedOnes) {
    TExcelBIFF8 book(QString(), kFactors);
    melta::report::ReportFont f;
    f.family = QStringLiteral("Times New Roman");
    f.color = 0x123456;
    TExcelXFEntry e;
    e.Font = book.Fonts().AddFont(f);
    e.FillColor = 0x00FF00;
    e.Fill = true;
    // AddXF counts from 0 among the added formats; in the file this one stands at 21, behind the
    // fixed ones.
    EXPECT_EQ(book.XF().AddXF(e), 0);
    book.Sheets().AddSheet(QStringLiteral("Лист1"));
    const auto globals = biff_test::substream(book.WorkbookStream(), 0);
    const auto fonts = withNumber(globals, 49);
    ASSERT_EQ(fonts.size(), 5u);
    // The font's colour takes palette entry 63, the last one, while the green fill below resolves
    // to entry 11. One colour of its own is enough to bring in the palette record.
    EXPECT_EQ(u16(fonts[4].data, 4), 63);
    const auto xf = withNumber(globals, 224);
    ASSERT_EQ(xf.size(), 22u);
    // The fifth font is named 5, not 4, because BIFF font numbering leaves out index 4.
    EXPECT_EQ(u16(xf[21].data, 0), 5);
    // Bits 0-6 hold the pattern colour, here 11, and bits 7-13 the background, here 64 (64 << 7 is
    // 0x2000).
    EXPECT_EQ(u16(xf[21].data, 18), 0x2000 | 11);
    std::vector<int> numbers;
    for (const Record& r : globals) {
        numbers.push_back(r.number);
    }
    const auto at = std::find(numbers.begin(), numbers.end(), 146);
    ASSERT_NE(at, numbers.end());
    EXPECT_EQ(*(at - 1), 659);
    EXPECT_EQ(*(at + 1), 352);
}

// The grid of a workbook written without given factors: its COLINFO and ROW records.
QByteArray gridRecords() {
    // The braces are needed: with round brackets this line would declare a function instead of a
    // workbook.
    TExcelBIFF8 book{QString()};
    book.SetOptions(kSaveFormat);
    TExcelSheetItem& s = book.Sheets().Sheet(book.Sheets().AddSheet(QStringLiteral("Лист1")));
    // Boundaries are positions, not sizes: columns ending at 100 and 250 are 100 and 150 wide, and
    // rows ending at 20 and 50 are 20 and 30 high.
    for (int p : {100, 250}) {
        s.AddColumnBoundary(p);
        s.AddRowBoundary(p / 5);
    }
    const QByteArray stream = book.WorkbookStream();
    const Record bound = withNumber(biff_test::substream(stream, 0), 133)[0];
    QByteArray grid;
    for (const Record& r : biff_test::substream(stream, u32(bound.data, 0))) {
        // The data is joined in stream order, COLINFO (125) before ROW (520); the offsets in the
        // test that reads it depend on that.
        if (r.number == 125 || r.number == 520) {
            grid += r.data;
        }
    }
    return grid;
}

// Run by the test below in a child process with other screen settings: writes its grid.
TEST(Workbook, GridOfAnotherScreen) {
    // In an ordinary run the variable is unset and the test is skipped; only the parent test sets
    // it, to the path where it expects the grid.
    const QString out = qEnvironmentVariable("MELTA_BIFF_GRID_OUT");
    if (out.isEmpty()) {
        GTEST_SKIP() << "run by WidthsAndHeightsDoNotFollowTheScreen";
    }
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gridRecords());
}

// Rows are 15 twips and columns 30 width units per report unit (7 pixels of a character at
// 96 dpi), whatever the screen and its fonts.
TEST(Workbook, WidthsAndHeightsDoNotFollowTheScreen) {
    const QByteArray here = gridRecords();
    // Two COLINFO records of 12 bytes and two ROW records of 16. The fixed offsets below hold only
    // for this size, so a mismatch ends the test here.
    ASSERT_EQ(here.size(), 2 * 12 + 2 * 16);
    EXPECT_EQ(u16(here, 4), 3000);       // column 0: 100 units
    EXPECT_EQ(u16(here, 12 + 4), 4500);  // column 1: 150 units
    EXPECT_EQ(u16(here, 24 + 6), 300);   // row 0: 20 units
    EXPECT_EQ(u16(here, 40 + 6), 450);   // row 1: 30 units

    QTemporaryDir dir;
    // Qt takes the font resolution from the environment when the application starts, so each
    // setting needs a process of its own. The two values lie on either side of 96.
    for (const char* dpi : {"72", "144"}) {
        const QString out = dir.filePath(QStringLiteral("grid%1").arg(dpi));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MELTA_BIFF_GRID_OUT"), out);
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(dpi));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        // Runs this same executable with the filter set to the test above. If the two names drift
        // apart, the child writes no file and the comparison below fails on an empty array.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Workbook.GridOfAnotherScreen")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(readFile(out), here) << dpi;
    }
}

// A cell names a cell format that the workbook holds: one whose format is not in the table
// (or any cell of the plain form) gets the default cell format 15.
TEST(Workbook, CellsNameOnlyCellFormatsThatExist) {
    for (const bool formatted : {true, false}) {
        TExcelBIFF8 book(QString(), kFactors);
        book.SetOptions(formatted ? kSaveFormat : 0);
        EXPECT_EQ(book.XF().AddXF(TExcelXFEntry{}), 0);
        TExcelSheetItem& s = book.Sheets().Sheet(book.Sheets().AddSheet(QStringLiteral("Лист1")));
        // Only 0 is in the table, which holds one format. The 15 is also an index into that table,
        // not the workbook's XF 15, so it falls back like 1 and -1 do.
        const int formats[] = {0, 1, -1, 15};
        for (int i = 0; i < 4; ++i) {
            // Each cell stands in a row of its own, so the BLANK records come back in the order of
            // the formats.
            s.AddRowBoundary(10 * i + 10);
            s.AddColumnBoundary(50);
            s.Cells().AddCell({0, 10 * i, 50, 10 * i + 10}, formats[i], kCellBlank, -1);
        }
        const QByteArray stream = book.WorkbookStream();
        const Record bound = withNumber(biff_test::substream(stream, 0), 133)[0];
        std::vector<int> xf;
        for (const Record& r : withNumber(biff_test::substream(stream, u32(bound.data, 0)), 513)) {
            xf.push_back(u16(r.data, 4));
        }
        // Table index 0 becomes XF 21, the first after the fixed 21. Without kSaveFormat even that
        // cell gets 15.
        EXPECT_EQ(
            xf, formatted ? (std::vector<int>{21, 15, 15, 15}) : (std::vector<int>{15, 15, 15, 15}))
            << formatted;
    }
}

TEST(Workbook, OptionsArePlainBits) {
    TExcelBIFF8 book(QString(), kFactors);
    book.SetOptions(kSaveFormat | kMergeCell);
    EXPECT_TRUE(book.HasOption(kSaveFormat));
    EXPECT_TRUE(book.HasOption(kSaveFormat | kMergeCell));
    // Asking for several options at once needs all of them set: kSaveFormat is on here, but
    // kSaveFont is not.
    EXPECT_FALSE(book.HasOption(kSaveFormat | kSaveFont));
}

TEST(CompoundFileLayout, HeaderAndDirectory) {
    // The sizes stand on both sides of 4096: a shorter stream goes into the mini stream in 64-byte
    // pieces, one of 4096 or more into ordinary 512-byte sectors.
    struct Case {
        const char* name;
        int size;
        bool mini;
    } cases[] = {{"small stream in the mini stream", 1500, true},
                 {"just below the cutoff", 4095, true},
                 {"at the cutoff", 4096, false},
                 {"large stream", 300000, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QByteArray data(k.size, '\0');
        for (int i = 0; i < k.size; ++i) {
            // The i / 256 part shifts the pattern in every block of 256 bytes. Without it all
            // sectors would hold the same bytes, and sectors chained in the wrong order would go
            // unnoticed.
            data[i] = char(i * 7 + i / 256);
        }
        const QByteArray file = CompoundFile::Build(QStringLiteral("Workbook"), data);
        ASSERT_EQ(file.size() % 512, 0);
        EXPECT_EQ(file.left(8), biff_test::hex("D0CF11E0A1B11AE1"));
        // Little-endian words: minor version 0x3E, major version 3, the byte order mark, then the
        // sector sizes as powers of two, 9 for 512 and 6 for 64.
        EXPECT_EQ(file.mid(24, 10), biff_test::hex("3E00 0300 FEFF 0900 0600"));
        EXPECT_EQ(u32(file, 56), 4096u);
        EXPECT_EQ(u32(file, 40), 0u);
        EXPECT_EQ(u32(file, 68), 0xFFFFFFFEu);
        const int fatSectors = int(u32(file, 44));
        // A FAT sector maps 128 sectors with 4 bytes each, and the FAT's own sectors count too.
        // The header is not a sector, hence the -1; 129 sectors need 2 FAT sectors.
        EXPECT_EQ(fatSectors, int((file.size() / 512 - 1 + 127) / 128));
        EXPECT_EQ(u32(file, 64), k.mini ? 1u : 0u);
        // Sector 0 starts right behind the 512-byte header, so sector n lies at 512 + 512 * n.
        const QByteArray dir = file.mid(512 + 512 * qint64(u32(file, 48)), 512);
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData()), 10),
                  QStringLiteral("Root Entry"));
        // Name lengths are in bytes and include the closing zero: 11 characters make 22 here, and
        // 9 make 18 for the stream's entry, 128 bytes further on.
        EXPECT_EQ(u16(dir, 64), 22);
        EXPECT_EQ(dir[66], char(5));
        EXPECT_EQ(u32(dir, 76), 1u);
        EXPECT_EQ(u16(dir, 128 + 64), 18);
        EXPECT_EQ(dir[128 + 66], char(2));
        EXPECT_EQ(u32(dir, 128 + 68), 0xFFFFFFFFu);
        EXPECT_EQ(u32(dir, 128 + 120), std::uint32_t(k.size));
        // The root entry's size is that of the mini stream, rounded up to whole 64-byte pieces:
        // 1500 gives 1536, and 4095 gives 4096.
        EXPECT_EQ(u32(dir, 120), k.mini ? std::uint32_t((k.size + 63) / 64 * 64) : 0u);
        const auto back = biff_test::readCompound(file);
        EXPECT_EQ(back.error, QString());
        EXPECT_EQ(back.name, QStringLiteral("Workbook"));
        EXPECT_TRUE(back.data == data);
    }
}

// More than 109 FAT sectors: the rest are listed in DIFAT sectors.
TEST(CompoundFileLayout, LargeStreamsUseDifatSectors) {
    // 8 MB fill 16384 sectors, which alone take 128 FAT sectors. The header lists 109 of them, and
    // one DIFAT sector has room for 127 more, so one is enough.
    QByteArray data(8 * 1024 * 1024, '\0');
    for (int i = 0; i < data.size(); i += 4096) {
        data[i] = char(i / 4096);
    }
    const QByteArray file = CompoundFile::Build(QStringLiteral("Workbook"), data);
    EXPECT_GT(u32(file, 44), 109u);
    EXPECT_EQ(u32(file, 72), 1u);
    // Sector numbers start at 0, so equal values mean that the DIFAT sector comes right after a
    // FAT that fills the first sectors.
    EXPECT_EQ(u32(file, 68), u32(file, 44));
    const auto back = biff_test::readCompound(file);
    EXPECT_EQ(back.error, QString());
    EXPECT_TRUE(back.data == data);
}

TEST(WorkbookFile, SaveReplacesAnExistingFileAndReportsFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xls"));
    {
        // The inner block closes the old file, so its content is on disk before Save replaces it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'z'));
    }
    TExcelBIFF8 book(path, kFactors);
    book.Sheets().AddSheet(QStringLiteral("Лист1"));
    QString error;
    ASSERT_TRUE(book.Save(&error)) << error.toStdString();
    const auto back = biff_test::readCompound(readFile(path));
    EXPECT_EQ(back.error, QString());
    // The bytes of a BOF record header: number 0x0809 (2057) and length 16.
    EXPECT_EQ(back.data.left(4), biff_test::hex("0908 1000"));
    // Save must leave nothing else in the folder, such as a temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.xls")});

    TExcelBIFF8 lost(dir.filePath(QStringLiteral("no/such/folder/out.xls")), kFactors);
    lost.Sheets().AddSheet(QStringLiteral("Лист1"));
    EXPECT_FALSE(lost.Save(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удается записать файл ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("out.xls")));
}

TEST(WorkbookFile, DumpsOnlyWhenAskedFor) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xls"));
    TExcelBIFF8 quiet(path, kFactors);
    quiet.Sheets().AddSheet(QStringLiteral("Лист1"));
    ASSERT_TRUE(quiet.Save());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    TExcelBIFF8 book(path, kFactors);
    book.SetDumpFolder(dir.path());
    book.SST().AddPlain(QStringLiteral("Итого"));
    book.Sheets().AddSheet(QStringLiteral("Лист1"));
    ASSERT_TRUE(book.Save());
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // The sort is case-sensitive, which puts the capitalised names first whatever order the folder
    // listing used.
    files.sort();
    EXPECT_EQ(files, (QStringList{"Col.txt", "Row.txt", "cells.txt", "out.xls", "sst.txt"}));
    // The heading for rich texts is written even when there are none.
    EXPECT_EQ(QString::fromUtf8(readFile(dir.filePath("sst.txt"))),
              QStringLiteral("SST text\n\n  0= Итого\n\nSST rtf\n\n"));
}

}  // namespace
