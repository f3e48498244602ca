#pragma once
// The program-wide settings of the settings dialog: every key with its section and default,
// read from MELTA.INI into one value (the NDFL defaults are the figures of the year's law in
// NdflRates), and the list of writes "Сохранить" makes, in the order
// it makes them. Other modules name a key and find its meaning and default here.
//
// clang-format off
// | section | key           | default                            | meaning                      |
// |---------|---------------|------------------------------------|------------------------------|
// | Main    | sPathGNI      | "A:\"                              | files for the tax inspection |
// | Main    | sPathPostBox  | program folder + "POST_BOX\"       | received data                |
// | Main    | bAutoNDFL     | 1                                  | NDFL months computed         |
// | Main    | bAutoESN      | 0                                  | ESN months computed          |
// | Main    | OtchGod       | 6                                  | reporting year - 1998        |
// | Main    | Otst          | 10                                 | left margin of text reports  |
// | Main    | 13Nalog       | NdflLaw::basicRate                 | basic NDFL rate, %           |
// | Main    | DividNalog    | NdflLaw::dividendRate              | dividend rate, %             |
// | Main    | NerezNalog    | NdflLaw::nonResidentRate           | non-resident rate, %         |
// | Main    | 35Nalog       | NdflLaw::benefitRate               | material benefit rate, %     |
// | Main    | DoxodLgot     | NdflLaw::doxodLgot                 | own deduction income limit   |
// | Main    | DoxLgotChild  | NdflLaw::doxLgotChild              | child deduction income limit |
// | Main    | bVeriHouse    | 1                                  | address check: house number  |
// | Main    | bAutoStaj     | 1                                  | one experience period itself |
// | Main    | iAdrPFasFile  | 0                                  | PFR address layout           |
// | Main    | sKodLgotESN   | ""                                 | default ESN reduction code   |
// | Main    | sPathKLADR    | program folder + "KLADR\kladr.dbf" | address classifier           |
// | Main    | sPathCheckPSN | folder + "CHECKPSN\checkpsn.exe"   | PFR checking program         |
// | Main    | sPathSoftOut  | program folder                     | files to other programs      |
// | Main    | sPathSORT     | program folder                     | kept unchanged               |
// | Main    | bFRView       | 1                                  | reports through the viewer   |
// | Main    | bFRViewReestr | 0                                  | the register through it      |
// | FRView  | bPropExport   | 0                                  | viewer asks export options   |
// | FSS     | iTTravm       | 2                                  | accident tariff, tenths of % |
// | ESN     | bSign         | 1                                  | signing dates in forms       |
// clang-format on

#include "core/NdflRates.h"
#include "platform/ini/IniFile.h"

#include <QList>
#include <QString>

namespace melta {

// The default of OtchGod (the reporting year less 1998).
inline constexpr int kDefaultOtchGod = 6;

// The law of the reporting year OtchGod, whose figures are the defaults of the NDFL keys.
inline const NdflLaw& NstAllLaw(int otchGod) {
    return NdflLawOfYearDigit((1998 + otchGod) % 10);
}

struct NstAllSettings {
    QString sPathGNI, sPathPostBox;
    bool bAutoNDFL = true, bAutoESN = false;
    int OtchGod = kDefaultOtchGod;
    int Otst = 10;
    int Nalog13 = NstAllLaw(kDefaultOtchGod).basicRate;
    int DividNalog = NstAllLaw(kDefaultOtchGod).dividendRate;
    int NerezNalog = NstAllLaw(kDefaultOtchGod).nonResidentRate;
    int Nalog35 = NstAllLaw(kDefaultOtchGod).benefitRate;
    int DoxodLgot = NstAllLaw(kDefaultOtchGod).doxodLgot;
    int DoxLgotChild = NstAllLaw(kDefaultOtchGod).doxLgotChild;
    bool bVeriHouse = true, bAutoStaj = true;
    int iAdrPFasFile = 0;
    QString sKodLgotESN, sPathKLADR, sPathCheckPSN, sPathSoftOut, sPathSORT;
    bool bFRView = true, bFRViewReestr = false, bPropExport = false;
    int iTTravm = 2;
    bool bSign = true;
};

// Every key with its default; programFolder is sPathProg (with its trailing separator).
NstAllSettings ReadNstAll(const ini::IniFile& ini, const QString& programFolder);

struct SettingWrite {
    QString section, key, value;
};
// The writes of "Сохранить", in order; booleans as "1" / "0".
QList<SettingWrite> NstAllWrites(const NstAllSettings& s);

// The years the dialog offers: 1998 up to the last year with ESN scales, either built into
// the program or in a year folder of the installation (work\YEAR<yyyy>\TESN.DBF).
int LastScaleYear(const QString& programFolder);

// [FSS] iTTravm of the tariff shown in percent (0.2 -> 2).
int TariffSetting(double percent);

}  // namespace melta
