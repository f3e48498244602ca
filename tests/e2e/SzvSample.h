#pragma once
// The pension fund's sample of the end-to-end runs: three full-year cards of the demo folder
// marked, the second with two periods, the third with a privileged one.

#include "ProgramFolder.h"

#include "demo/DemoFolder.h"
#include "platform/xbase/Table.h"

#include <QFile>
#include <QList>

namespace melta::test {

// The first three full-year employees of the sample.
inline QStringList SzvSampleUnics() {
    QStringList unics;
    for (const demo::DemoPerson& p : demo::demoPersons()) {
        if (p.resident && p.hired.year() < 2004 && !p.dismissed.isValid() && unics.size() < 3) {
            unics << p.unic;
        }
    }
    return unics;
}

// Marks the three cards and returns their record numbers; withoutNumber clears the insurance
// number of the first.
inline QList<int> MarkSzvSample(ProgramFolder& f, bool withoutNumber = false) {
    f.setIni("Main", "NomVers", "409");  // as melta_44 keeps it
    const QStringList unics = SzvSampleUnics();
    QList<int> recNos{0, 0, 0};
    xbase::Table spis;
    spis.open(f.file("work/YEAR2004/SPIS.DBF"), xbase::OpenMode::Exclusive);
    for (spis.first(); !spis.eof(); spis.skip()) {
        const int at = static_cast<int>(unics.indexOf(spis.asString(u"UNIC").trimmed()));
        spis.edit();
        spis.setString(u"INSERT", at >= 0 ? "1" : "0");
        if (at == 0 && withoutNumber) {
            spis.setString(u"NOM_PF", "");
        }
        spis.post();
        if (at >= 0) {
            recNos[at] = static_cast<int>(spis.recNo());
        }
    }
    spis.close();
    xbase::Table staj;
    staj.open(f.file("work/YEAR2004/STAJ.DBF"), xbase::OpenMode::Exclusive);
    for (staj.first(); !staj.eof(); staj.skip()) {
        const QString unic = staj.asString(u"UNIC").trimmed();
        if (unic == unics[1]) {
            staj.edit();
            staj.setDate(u"D_END", QDate(2004, 6, 30));
            staj.post();
        } else if (unic == unics[2]) {
            staj.edit();
            staj.setString(u"YSL", "ПДРК");
            staj.setString(u"VS_KOD", "ВЫСЛЕТ");
            staj.post();
        }
    }
    staj.append();
    staj.setString(u"UNIC", unics[1]);
    staj.setDate(u"D_BEGIN", QDate(2004, 7, 1));
    staj.setDate(u"D_END", QDate(2004, 12, 31));
    staj.setString(u"ST_KOD", "УЧОТВПУ");
    staj.post();
    staj.close();
    QFile::remove(f.file("work/YEAR2004/staj.ntx"));
    QFile::remove(f.file("work/YEAR2004/STAJ.NTX"));
    return recNos;
}

}  // namespace melta::test
