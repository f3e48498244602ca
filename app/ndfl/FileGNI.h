#pragma once
// The income-statement file for the tax inspectorate ("Реестр и Запись сведений для ГНИ"):
// the person blocks of the chosen cards with their totals stored back in the cards, the
// header placed before them, the register printed, and the file copied to the folder the
// user confirms.
//
// Order of the run, each step checked before the next:
//   1. the conditions; Cancel stops with nothing written and no card changed;
//   2. tmp.txt in the program folder: the person blocks and "===" (each card's SUMDOX,
//      NALOGYD, NALOGYD_F stored as its block is made);
//   3. tmp_z.txt: the header, then tmp.txt;
//   4. the register;
//   5. the copy of tmp_z.txt to the target, made beside it and renamed over the final name.
// A line that cannot be written ends the run with "Отказ в записи файла " and the path; a
// file with a lost line is never copied. tmp.txt and tmp_z.txt stay after the run.

#include "app/ndfl/GniFormat.h"

#include <QDate>
#include <QIODevice>
#include <QString>

namespace melta {

class NdflSource;
class TSpisDModule;

// The conditions of one run, as the conditions dialog stored them.
struct GniConditions {
    int startMonth = 1;
    int lastMonth = 12;
    int fileNumber = 1;
    int firstNumber = 1;
    QDate docDate;
};
GniConditions ReadGniConditions();

// Writes the blocks of the SPIS cards passing `filter`, in table order, numbered from the
// first number, then "===", into out; each card gets its totals stored. count is the number
// of cards announced. False as soon as a line cannot be written.
bool ListGNIBild(TSpisDModule& module, NdflSource& source, const GniFirma& firma,
                 const GniConditions& conditions, const QString& filter, QIODevice& out,
                 int& count);

// The whole run from the conditions dialog on.
void FileGNIBild(TSpisDModule& module);

// The path with its Latin letters in lower case, as the system's messages show it.
QString LowerLatin(const QString& path);

}  // namespace melta
