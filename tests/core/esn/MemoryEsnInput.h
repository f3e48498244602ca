#pragma once
// An EsnInput held in memory: one person, its income rows, the reduction book, stored month
// taxes, the FIRMES flags and the installed scales of 2004 and 2005.

#include "core/MesESN.h"

#include <QHash>
#include <QMap>

namespace melta::test {

inline Money rub(double roubles) {
    return Money::fromDouble(roubles);
}

// The scales of one year, age group and employer category as a new installation receives them
// (the built-in books TESN_<year> and T_PFR_<year>).
EsnScaleSet lawScales(int year, int ageGroup, int category = 0);

class MemoryEsnInput : public EsnInput {
public:
    EsnPerson card;
    std::vector<EsnIncomeRow> rows;  // in month order
    QHash<QString, EsnReduction> book;
    QMap<int, EsnMonthTaxes> stored;
    QMap<int, bool> tarif;
    int scaleYear = 2005;

    MemoryEsnInput();
    void income(int month, const QString& code, double roubles);

    EsnPerson person() override { return card; }
    std::vector<EsnIncomeRow> incomeRows(const QString& personKey, int from, int to) override;
    std::optional<EsnReduction> reduction(const QString& code) override;
    std::optional<EsnMonthTaxes> storedMonth(const QString& unic, int month) override;
    bool firmesTarif(int month) override { return tarif.value(month, false); }
    EsnScaleSet scales(int category, int ageGroup) override;
};

}  // namespace melta::test
