/*
 * Supplies the tax rates and limits for a reporting year. The year digit selects a row of kLaw,
 * and ReadNdflRates lays the [Main] settings over that row's figures, so the row serves as the set
 * of defaults. The result holds its own copy of the row.
 */
#include "core/NdflRates.h"

#include "core/CommVar.h"

#include <array>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// Sources: Tax Code of the Russian Federation, art. 218 (standard deductions) and art. 224
// (rates), as in force in 2004 and as amended by the law of 20.08.2004 N 112-FZ from 2005.
const std::array<NdflLaw, 2> kLaw = {{
    {.firstYearDigit = 0,
     .dividendRate = 6,
     .childLimitOwnKey = false,
     .childPerChild = Money::fromInt(300),
     .childSingleParent = Money::fromInt(600),
     .countDisabledChildren = false,
     .lgot103 = Money::fromInt(400),
     .lgot104 = Money::fromInt(500),
     .lgot105 = Money::fromInt(3000),
     .grossUpResident = 13,
     .grossUpNonResident = 30,
     .basicRate = 13,
     .benefitRate = 35,
     .nonResidentRate = 30,
     .doxodLgot = 20000,
     .doxLgotChild = 40000},
    {.firstYearDigit = 5,
     .dividendRate = 9,
     .childLimitOwnKey = true,
     .childPerChild = Money::fromInt(600),
     .childSingleParent = Money::fromInt(1200),
     .countDisabledChildren = true,
     .lgot103 = Money::fromInt(400),
     .lgot104 = Money::fromInt(500),
     .lgot105 = Money::fromInt(3000),
     .grossUpResident = 13,
     .grossUpNonResident = 30,
     .basicRate = 13,
     .benefitRate = 35,
     .nonResidentRate = 30,
     .doxodLgot = 20000,
     .doxLgotChild = 40000},
}};

int readInt(const ini::IniFile* ini, const char* key, int defaultValue) {
    return ini ? ini->readInteger(kMain, QString::fromLatin1(key), defaultValue) : defaultValue;
}

}  // namespace

const NdflLaw& NdflLawOfYearDigit(int yearDigit) {
    const NdflLaw* law = &kLaw.front();
    for (const NdflLaw& row : kLaw) {
        // The last row that starts at or before the digit wins, so kLaw must stay in ascending
        // order of firstYearDigit: 4 gives the first row, 7 the second.
        if (yearDigit >= row.firstYearDigit) {
            law = &row;
        }
    }
    return *law;
}

NdflRates ReadNdflRates(const ini::IniFile* ini, int yearDigit) {
    NdflRates rates;
    rates.law = NdflLawOfYearDigit(yearDigit);
    const NdflLaw& law = rates.law;
    rates.basic = readInt(ini, "13Nalog", law.basicRate);
    rates.dividend = readInt(ini, "DividNalog", rates.law.dividendRate);
    rates.benefit = readInt(ini, "35Nalog", law.benefitRate);
    // A benefit rate of zero or less falls back to the law's figure; the other rates are used as
    // read.
    if (rates.benefit <= 0) {
        rates.benefit = law.benefitRate;
    }
    rates.nonResident = readInt(ini, "NerezNalog", law.nonResidentRate);
    rates.doxodLgot = Money::fromInt(readInt(ini, "DoxodLgot", law.doxodLgot));
    // Without a key of its own the child limit follows DoxodLgot, override included: a setting of
    // 25000 moves both limits for digits 0 to 4, while for 5 to 9 the child limit keeps its own
    // default of 40000.
    rates.childLimit = law.childLimitOwnKey
                           ? Money::fromInt(readInt(ini, "DoxLgotChild", law.doxLgotChild))
                           : rates.doxodLgot;
    rates.autoNdfl = ini ? ini->readBool(kMain, QStringLiteral("bAutoNDFL"), true) : true;
    return rates;
}

NdflRates ReadNdflRates() {
    return ReadNdflRates(ProgIni.get(), YearDigit());
}

int YearDigit() {
    // The size test guards at(3). Only the last digit of a four-digit year counts, so 2005 and
    // 2015 select the same row.
    if (sOtchGod.size() < 4 || !sOtchGod.at(3).isDigit()) {
        return 0;
    }
    return sOtchGod.at(3).digitValue();
}

}  // namespace melta
