#pragma once
// The texts of the viewer's export dialogs and filter descriptions, by their numbers. Every
// dialog of the picture and Excel filters takes its captions from here, so that one text is
// written once. An unknown number gives the empty text.

#include <QString>

namespace melta::viewer {

enum MlfrFilterText : int {
    frxExportOptions = 59200,
    frxAllPages = 59201,
    frxPagesFrom = 59202,
    frxPagesTo = 59203,
    frxWrongPageNumber = 59204,
    frxEmfDescription = 59210,
    frxXlsDescription = 59211,
    frxJpegDescription = 59212,
    frxBmpDescription = 59213,
    frxNewSheets = 59230,
    frxSaveFormat = 59231,
    frxNoFormat = 59232,
    frxFormatCellText = 59233,
    frxFonts = 59234,
    frxFrames = 59235,
    frxFills = 59236,
    frxMergeCells = 59237,
    frxConvertToNumber = 59239,
    frxRemoveBlankRC = 59240,
    frxOpenExcel = 59241,
    frxSaveColor = 59250,
    frxQuality = 59251,
    frxOpenImage = 59252,
};

QString frLoadStr(int id);

}  // namespace melta::viewer
