#pragma once
// The person the calculation library stands on (SpisGoTo has moved it to the card) as the
// source of the PFR and FSS-4 figures: its ESN month records, headcount shares and sex.

#include "reports/pfr/PfAvFigures.h"

#include <cstdint>

namespace melta {

class LibraryPersonSource : public Fss4PersonSource {
public:
    // recNo: the card's record number in SPIS.DBF, for OneMenChisl.
    explicit LibraryPersonSource(std::int32_t recNo) : recNo_(recNo) {}

    TRecOneMesESN allMes(int last, int first) override;
    void chisl(int first, TRecOneMesESN& r) override;
    bool isMan() override;

private:
    std::int32_t recNo_;
};

}  // namespace melta
