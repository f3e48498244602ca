#pragma once
// What the pension fund's person runs share: the person filter stored in [SZV] sFilSpis and
// the person data set of a template over the SZV-4 person walk.

#include "platform/report/DataSet.h"

#include <QString>

namespace melta::xbase {
class Table;
}

namespace melta {

class Szv4Walk;

// The filter of [SZV] sFilSpis. Throws std::runtime_error with the user's message for a
// stored filter that is refused.
QString SzvPersonFilter();

// frDBDataSetSpis: moves with the walk; fields are the card's, without trailing blanks.
class Szv4PersonSet : public report::DataSet {
public:
    Szv4PersonSet(Szv4Walk& walk, const xbase::Table& spis) : walk_(walk), spis_(spis) {}
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    Szv4Walk& walk_;
    const xbase::Table& spis_;
};

}  // namespace melta
