#include "core/NdflRates.h"

#include "core/CommVar.h"

#include <array>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// Sources: Tax Code of the Russian Federation, art. 218 (standard deductions) and art. 224
// (rates), as in force in 2004 and as amended by the law of 20.08.2004 N 112-FZ from 2005.
const std::array<NdflLaw, 2> kLaw = {{
    {0, 6, false, Money::fromInt(300), Money::fromInt(600), false, Money::fromInt(400),
     Money::fromInt(500), Money::fromInt(3000), 13, 30},
    {5, 9, true, Money::fromInt(600), Money::fromInt(1200), true, Money::fromInt(400),
     Money::fromInt(500), Money::fromInt(3000), 13, 30},
}};

// Defaults of the settings that do not change with the period.
constexpr int kBasicRate = 13;
constexpr int kBenefitRate = 35;
constexpr int kNonResidentRate = 30;
constexpr int kDoxodLgot = 20000;
constexpr int kDoxLgotChild = 40000;

int readInt(const ini::IniFile* ini, const char* key, int defaultValue) {
    return ini ? ini->readInteger(kMain, QString::fromLatin1(key), defaultValue) : defaultValue;
}

}  // namespace

const NdflLaw& NdflLawOfYearDigit(int yearDigit) {
    const NdflLaw* law = &kLaw.front();
    for (const NdflLaw& row : kLaw) {
        if (yearDigit >= row.firstYearDigit) {
            law = &row;
        }
    }
    return *law;
}

NdflRates ReadNdflRates(const ini::IniFile* ini, int yearDigit) {
    NdflRates rates;
    rates.law = NdflLawOfYearDigit(yearDigit);
    rates.basic = readInt(ini, "13Nalog", kBasicRate);
    rates.dividend = readInt(ini, "DividNalog", rates.law.dividendRate);
    rates.benefit = readInt(ini, "35Nalog", kBenefitRate);
    if (rates.benefit <= 0) {
        rates.benefit = kBenefitRate;
    }
    rates.nonResident = readInt(ini, "NerezNalog", kNonResidentRate);
    rates.doxodLgot = Money::fromInt(readInt(ini, "DoxodLgot", kDoxodLgot));
    rates.childLimit = rates.law.childLimitOwnKey
                           ? Money::fromInt(readInt(ini, "DoxLgotChild", kDoxLgotChild))
                           : rates.doxodLgot;
    rates.autoNdfl = ini ? ini->readBool(kMain, QStringLiteral("bAutoNDFL"), true) : true;
    return rates;
}

NdflRates ReadNdflRates() {
    return ReadNdflRates(ProgIni.get(), YearDigit());
}

int YearDigit() {
    if (sOtchGod.size() < 4 || !sOtchGod.at(3).isDigit()) {
        return 0;
    }
    return sOtchGod.at(3).digitValue();
}

}  // namespace melta
