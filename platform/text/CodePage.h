#pragma once
// Code pages at the edges of the program. Inside, every text is a QString; on disk, table
// text fields are code page 866, MELTA.INI and the "Windows code page" files are 1251.
// Both conversions are exact for each of the 256 codes of a page; a character with no place
// in the target page is written as "?".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace melta::text {

enum class CodePage { Oem866, Ansi1251 };

QString decode(QByteArrayView bytes, CodePage page);
QByteArray encode(QStringView text, CodePage page);

QString fromOem(QByteArrayView bytes);
QByteArray toOem(QStringView text);
QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(QStringView text);

}  // namespace melta::text
