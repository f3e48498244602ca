#include "MemoryEsnInput.h"

namespace melta::test {

EsnScale scaleOf(std::initializer_list<std::array<double, 3>> rows) {
    EsnScale scale;
    for (const auto& r : rows) {
        scale.push_back({rub(r[0]), rub(r[1]), rub(r[2])});
    }
    return scale;
}

EsnScaleSet lawScales(int year, int ageGroup) {
    constexpr double kTop = 999999999;
    EsnScaleSet s;
    s.ageGroup = ageGroup;
    if (year <= 2004) {
        s.esn[0] =
            scaleOf({{100000, 28, 0}, {300000, 15.8, 28000}, {600000, 8, 59600}, {kTop, 2, 83600}});
        s.esn[1] =
            scaleOf({{100000, 0.2, 0}, {300000, 0.1, 200}, {600000, 0.1, 400}, {kTop, 0, 700}});
        s.esn[2] =
            scaleOf({{100000, 3.4, 0}, {300000, 1.9, 3400}, {600000, 0.9, 7200}, {kTop, 0, 9900}});
        s.esn[3] =
            scaleOf({{100000, 4, 0}, {300000, 2.2, 4000}, {600000, 0, 8400}, {kTop, 0, 8400}});
        switch (ageGroup) {
            case 0:
                s.pfrInsurance = scaleOf({{100000, 14, 0},
                                          {300000, 7.9, 14000},
                                          {600000, 3.95, 29800},
                                          {kTop, 0, 41650}});
                s.pfrFunded =
                    scaleOf({{100000, 0, 0}, {300000, 0, 0}, {600000, 0, 0}, {kTop, 0, 0}});
                break;
            case 1:
                s.pfrInsurance = scaleOf({{100000, 12, 0},
                                          {300000, 6.7, 12000},
                                          {600000, 3.35, 25400},
                                          {kTop, 0, 35450}});
                s.pfrFunded = scaleOf(
                    {{100000, 2, 0}, {300000, 1.2, 2000}, {600000, 0.6, 4400}, {kTop, 0, 6200}});
                break;
            default:
                s.pfrInsurance = scaleOf(
                    {{100000, 8, 0}, {300000, 4.5, 8000}, {600000, 2.25, 17000}, {kTop, 0, 23750}});
                s.pfrFunded = scaleOf(
                    {{100000, 6, 0}, {300000, 3.4, 6000}, {600000, 1.7, 12800}, {kTop, 0, 17900}});
        }
        return s;
    }
    s.esn[0] = scaleOf({{280000, 20, 0}, {600000, 7.9, 56000}, {kTop, 2, 81280}});
    s.esn[1] = scaleOf({{280000, 0.8, 0}, {600000, 0.5, 2240}, {kTop, 0, 3840}});
    s.esn[2] = scaleOf({{280000, 2, 0}, {600000, 0.5, 5600}, {kTop, 0, 7200}});
    s.esn[3] = scaleOf({{280000, 3.2, 0}, {600000, 1.1, 8960}, {kTop, 0, 12480}});
    switch (ageGroup) {
        case 0:
            s.pfrInsurance = scaleOf({{280000, 14, 0}, {600000, 5.5, 39200}, {kTop, 0, 56800}});
            s.pfrFunded = scaleOf({{280000, 0, 0}, {600000, 0, 0}, {kTop, 0, 0}});
            break;
        case 1:
            s.pfrInsurance = scaleOf({{280000, 10, 0}, {600000, 3.9, 28000}, {kTop, 0, 40480}});
            s.pfrFunded = scaleOf({{280000, 4, 0}, {600000, 1.6, 11200}, {kTop, 0, 16320}});
            break;
        default:
            s.pfrInsurance = scaleOf({{280000, 8, 0}, {600000, 3.1, 22400}, {kTop, 0, 32320}});
            s.pfrFunded = scaleOf({{280000, 6, 0}, {600000, 2.4, 16800}, {kTop, 0, 24480}});
    }
    return s;
}

MemoryEsnInput::MemoryEsnInput() {
    card.key = QStringLiteral("ИВАНОВ");
    card.unic = QStringLiteral("12345678");
    card.datBorn = QDate(1970, 1, 1);  // group 2
    card.man = true;
}

void MemoryEsnInput::income(int month, const QString& code, double roubles) {
    rows.push_back({month, true, code, rub(roubles)});
}

std::vector<EsnIncomeRow> MemoryEsnInput::incomeRows(const QString&, int from, int to) {
    std::vector<EsnIncomeRow> out;
    for (const EsnIncomeRow& r : rows) {
        if (r.month >= from && r.month <= to) {
            out.push_back(r);
        }
    }
    return out;
}

std::optional<EsnReduction> MemoryEsnInput::reduction(const QString& code) {
    const auto it = book.constFind(code);
    if (it == book.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<EsnMonthTaxes> MemoryEsnInput::storedMonth(const QString&, int month) {
    const auto it = stored.constFind(month);
    if (it == stored.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

EsnScaleSet MemoryEsnInput::scales(int, int ageGroup) {
    return lawScales(scaleYear, ageGroup);
}

}  // namespace melta::test
