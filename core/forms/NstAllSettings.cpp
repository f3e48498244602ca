/*
 * Loads the program settings from the ini file into one structure and turns such a structure back
 * into an ordered list of writes. Reading fills in a default wherever a key has no value, and for
 * the tax figures that default depends on the reporting year read just before them. Writing
 * produces the list only and leaves storing it to the caller. Two helpers serve the same settings:
 * one finds the latest year with scales, the other converts a tariff percentage to its stored
 * integer.
 */
#include "core/forms/NstAllSettings.h"

#include "core/RefBook.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace melta {

namespace {

const QString kMain = QStringLiteral("Main");

// Gives the text form in which NstAllWrites stores booleans.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace

NstAllSettings ReadNstAll(const ini::IniFile& ini, const QString& prog) {
    NstAllSettings s;
    // The three lambdas are bound to the Main section; keys of FRView, FSS and ESN are read
    // directly from ini further down.
    auto text = [&ini](const QString& key, const QString& def) {
        return ini.readString(kMain, key, def);
    };
    auto number = [&ini](const QString& key, int def) { return ini.readInteger(kMain, key, def); };
    auto on = [&ini](const QString& key, bool def) { return ini.readBool(kMain, key, def); };
    s.sPathGNI = text(QStringLiteral("sPathGNI"), QStringLiteral("A:\\"));
    // The folder is joined by plain concatenation, so prog has to end with its separator:
    // "C:\Melta\" gives "C:\Melta\POST_BOX\".
    s.sPathPostBox = text(QStringLiteral("sPathPostBox"), prog + QStringLiteral("POST_BOX\\"));
    s.bAutoNDFL = on(QStringLiteral("bAutoNDFL"), true);
    s.bAutoESN = on(QStringLiteral("bAutoESN"), false);
    s.OtchGod = number(QStringLiteral("OtchGod"), kDefaultOtchGod);
    s.Otst = number(QStringLiteral("Otst"), 10);
    // OtchGod has to be read before this point because it selects the law: 6 means 2004, so the
    // figures for year digit 4 become the defaults below. Rates already stored in the file win
    // over them, so a different OtchGod alone doesn't change those.
    const NdflLaw& law = NstAllLaw(s.OtchGod);
    s.Nalog13 = number(QStringLiteral("13Nalog"), law.basicRate);
    s.DividNalog = number(QStringLiteral("DividNalog"), law.dividendRate);
    s.NerezNalog = number(QStringLiteral("NerezNalog"), law.nonResidentRate);
    s.Nalog35 = number(QStringLiteral("35Nalog"), law.benefitRate);
    s.DoxodLgot = number(QStringLiteral("DoxodLgot"), law.doxodLgot);
    s.DoxLgotChild = number(QStringLiteral("DoxLgotChild"), law.doxLgotChild);
    s.bVeriHouse = on(QStringLiteral("bVeriHouse"), true);
    s.bAutoStaj = on(QStringLiteral("bAutoStaj"), true);
    s.iAdrPFasFile = number(QStringLiteral("iAdrPFasFile"), 0);
    s.sKodLgotESN = text(QStringLiteral("sKodLgotESN"), QString());
    s.sPathKLADR = text(QStringLiteral("sPathKLADR"), prog + QStringLiteral("KLADR\\kladr.dbf"));
    s.sPathCheckPSN =
        text(QStringLiteral("sPathCheckPSN"), prog + QStringLiteral("CHECKPSN\\checkpsn.exe"));
    s.sPathSoftOut = text(QStringLiteral("sPathSoftOut"), prog);
    s.sPathSORT = text(QStringLiteral("sPathSORT"), prog);
    s.bFRView = on(QStringLiteral("bFRView"), true);
    s.bFRViewReestr = on(QStringLiteral("bFRViewReestr"), false);
    s.bPropExport = ini.readBool(QStringLiteral("FRView"), QStringLiteral("bPropExport"), false);
    s.iTTravm = ini.readInteger(QStringLiteral("FSS"), QStringLiteral("iTTravm"), 2);
    s.bSign = ini.readBool(QStringLiteral("ESN"), QStringLiteral("bSign"), true);
    return s;
}

// Lists the same keys that ReadNstAll reads, under the same sections. A new setting needs an entry
// in both functions, or it would be lost between saving and the next read. Values equal to their
// defaults are listed too, so once the writes are stored, later changes to the defaults no longer
// show through.
QList<SettingWrite> NstAllWrites(const NstAllSettings& s) {
    auto n = [](int v) { return QString::number(v); };
    return {
        {kMain, QStringLiteral("sPathGNI"), s.sPathGNI},
        {kMain, QStringLiteral("sPathPostBox"), s.sPathPostBox},
        {kMain, QStringLiteral("bAutoNDFL"), flag(s.bAutoNDFL)},
        {kMain, QStringLiteral("bAutoESN"), flag(s.bAutoESN)},
        {kMain, QStringLiteral("OtchGod"), n(s.OtchGod)},
        {kMain, QStringLiteral("Otst"), n(s.Otst)},
        {kMain, QStringLiteral("NerezNalog"), n(s.NerezNalog)},
        {kMain, QStringLiteral("DividNalog"), n(s.DividNalog)},
        {kMain, QStringLiteral("13Nalog"), n(s.Nalog13)},
        {kMain, QStringLiteral("DoxodLgot"), n(s.DoxodLgot)},
        {kMain, QStringLiteral("DoxLgotChild"), n(s.DoxLgotChild)},
        {kMain, QStringLiteral("sPathSORT"), s.sPathSORT},
        {kMain, QStringLiteral("sPathKLADR"), s.sPathKLADR},
        {kMain, QStringLiteral("sPathCheckPSN"), s.sPathCheckPSN},
        {kMain, QStringLiteral("35Nalog"), n(s.Nalog35)},
        {kMain, QStringLiteral("bAutoStaj"), flag(s.bAutoStaj)},
        {kMain, QStringLiteral("iAdrPFasFile"), n(s.iAdrPFasFile)},
        {kMain, QStringLiteral("sKodLgotESN"), s.sKodLgotESN},
        {kMain, QStringLiteral("sPathSoftOut"), s.sPathSoftOut},
        {kMain, QStringLiteral("bVeriHouse"), flag(s.bVeriHouse)},
        {kMain, QStringLiteral("bFRView"), flag(s.bFRView)},
        {kMain, QStringLiteral("bFRViewReestr"), flag(s.bFRViewReestr)},
        {QStringLiteral("FRView"), QStringLiteral("bPropExport"), flag(s.bPropExport)},
        {QStringLiteral("FSS"), QStringLiteral("iTTravm"), n(s.iTTravm)},
        {QStringLiteral("ESN"), QStringLiteral("bSign"), flag(s.bSign)},
    };
}

int LastScaleYear(const QString& programFolder) {
    // The floor of the result: without any scales found, the answer is 1998.
    int last = 1998;
    for (const QString& name : RefBook::builtInNames()) {
        if (name.startsWith(QLatin1String("TESN_"))) {
            // "TESN_2004" yields 2004. A suffix that isn't a number converts to 0, which can't
            // raise the maximum.
            last = std::max(last, name.mid(5).toInt());
        }
    }
    QDir work(programFolder);
    // The folder is listed and compared without regard to case, instead of being opened by a fixed
    // name, so "WORK" or "Work" is also found on a case-sensitive file system. A missing folder
    // lists as empty and leaves the built-in maximum standing.
    for (const QString& sub : work.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (sub.compare(QLatin1String("work"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        QDir years(work.filePath(sub));
        for (const QString& y : years.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Eight characters are "YEAR" plus four more, which rules out names such as
            // "YEAR2004_old".
            if (!y.startsWith(QLatin1String("YEAR"), Qt::CaseInsensitive) || y.size() != 8) {
                continue;
            }
            const QDir yearDir(years.filePath(y));
            const QStringList files = yearDir.entryList(QDir::Files);
            const bool hasScale = std::any_of(files.begin(), files.end(), [](const QString& f) {
                return f.compare(QLatin1String("TESN.DBF"), Qt::CaseInsensitive) == 0;
            });
            // Tells a real number from four other characters: "YEAR20x4" passes the length test
            // but fails the conversion and is ignored. A year folder without its scale file
            // doesn't count either.
            bool ok = false;
            const int year = y.mid(4).toInt(&ok);
            if (ok && hasScale) {
                last = std::max(last, year);
            }
        }
    }
    return last;
}

int TariffSetting(double percent) {
    // Rounds to the nearest tenth instead of cutting off, so a value a hair under 0.2 still gives
    // 2; halves go away from zero, and 0.25 gives 3.
    return static_cast<int>(std::lround(percent * 10));
}

}  // namespace melta
