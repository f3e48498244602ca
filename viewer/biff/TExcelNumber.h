#pragma once
// The numeric values of a workbook's number cells, in order of addition, not deduplicated;
// a number cell names its value by index.

#include <vector>

namespace melta::biff {

class TExcelNumber {
public:
    int AddNumber(double value) {
        values_.push_back(value);
        return Count() - 1;
    }
    // 0 for an index out of range.
    double Value(int i) const { return i >= 0 && i < Count() ? values_[std::size_t(i)] : 0.0; }
    int Count() const { return int(values_.size()); }

private:
    std::vector<double> values_;
};

}  // namespace melta::biff
