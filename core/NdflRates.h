#pragma once
// The rates and limits of the income tax: the law of each period as a dated table, and the
// [Main] settings of MELTA.INI that override its figures, each with its default. Formulas
// take their figures from an NdflRates value and hold no rate of their own.
//
// The period is chosen by the year digit (the fourth character of the reporting year):
// 0 to 4 are the rules of the years up to 2004, 5 to 9 those from 2005. Reading never fails:
// a missing settings object or key gives the default.

#include "platform/ini/IniFile.h"
#include "platform/text/Money.h"

#include <QString>

namespace melta {

// The figures of the law for one period (Tax Code, chapter 23).
struct NdflLaw {
    int firstYearDigit = 0;              // the period starts at this year digit
    int dividendRate = 0;                // default of [Main] DividNalog, percent (art. 224 p. 4)
    bool childLimitOwnKey = false;       // the child limit is DoxLgotChild, not DoxodLgot
    Money childPerChild;                 // a month, each child (art. 218 p. 1 pp. 4)
    Money childSingleParent;             // a month, each child of a single parent
    bool countDisabledChildren = false;  // CHILD_INV adds to CHILD
    Money lgot103;                       // art. 218 p. 1 pp. 3, within DoxodLgot
    Money lgot104;                       // art. 218 p. 1 pp. 2
    Money lgot105;                       // art. 218 p. 1 pp. 1
    int grossUpResident = 0;             // rates of the gross-up from the amount in hand
    int grossUpNonResident = 0;
    // Defaults of the [Main] settings (art. 224 p. 1, 2 and 3; art. 218 p. 1 pp. 3 and 4).
    int basicRate = 0;        // 13Nalog
    int benefitRate = 0;      // 35Nalog
    int nonResidentRate = 0;  // NerezNalog
    int doxodLgot = 0;        // DoxodLgot, roubles
    int doxLgotChild = 0;     // DoxLgotChild, roubles (read where childLimitOwnKey)
};

// The row of the table for a year digit.
const NdflLaw& NdflLawOfYearDigit(int yearDigit);

struct NdflRates {
    int basic = 0;         // [Main] 13Nalog, residents
    int dividend = 0;      // [Main] DividNalog, residents
    int benefit = 0;       // [Main] 35Nalog, material benefit of residents
    int nonResident = 0;   // [Main] NerezNalog, all three kinds
    Money doxodLgot;       // [Main] DoxodLgot: limit of the 400-rouble deduction
    Money childLimit;      // DoxodLgot or DoxLgotChild, as the period says
    bool autoNdfl = true;  // [Main] bAutoNDFL
    NdflLaw law;
};

// The settings of the period from `ini` (nullptr: every default).
NdflRates ReadNdflRates(const ini::IniFile* ini, int yearDigit);
// The same from ProgIni and the reporting year sOtchGod.
NdflRates ReadNdflRates();

// The fourth character of sOtchGod as a number; 0 when it is not a digit.
int YearDigit();

}  // namespace melta
