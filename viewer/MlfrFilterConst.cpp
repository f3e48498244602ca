#include "viewer/MlfrFilterConst.h"

#include <QHash>

namespace melta::viewer {

QString frLoadStr(int id) {
    static const QHash<int, QString> texts = {
        {frxExportOptions, QStringLiteral("Параметры экспорта")},
        {frxAllPages, QStringLiteral("&экспортировать все страницы")},
        {frxPagesFrom, QStringLiteral("&с")},
        {frxPagesTo, QStringLiteral("&по")},
        {frxWrongPageNumber, QStringLiteral("Неправильный номер страницы: ")},
        {frxEmfDescription, QStringLiteral("Рисунок SVG (*.svg)")},
        {frxXlsDescription, QStringLiteral("Книга Excel (*.xls)")},
        {frxJpegDescription, QStringLiteral("Рисунок в формате JPEG (*.jpg)")},
        {frxBmpDescription, QStringLiteral("Рисунок в формате BMP (*.bmp)")},
        {frxNewSheets, QStringLiteral("создавать &лист на каждую страницу")},
        {frxSaveFormat, QStringLiteral("Сохранять &формат:")},
        {frxNoFormat, QStringLiteral("&Не сохранять формат:")},
        {frxFormatCellText, QStringLiteral("&текста в ячейках")},
        {frxFonts, QStringLiteral("&шрифтов")},
        {frxFrames, QStringLiteral("&рамок")},
        {frxFills, QStringLiteral("&заливки ячееек")},
        {frxMergeCells, QStringLiteral("&объединять ячейки")},
        {frxConvertToNumber, QStringLiteral("&преобразовывать в числа")},
        {frxRemoveBlankRC, QStringLiteral("&удалать пустые строки и столбцы")},
        {frxOpenExcel, QStringLiteral("после экспорта откр&ыть в Excel")},
        {frxSaveColor, QStringLiteral("со&хранять цвет")},
        {frxQuality, QStringLiteral("качество изобра&жения:  ")},
        {frxOpenImage, QStringLiteral("откр&ыть рисунок")},
    };
    return texts.value(id);
}

}  // namespace melta::viewer
