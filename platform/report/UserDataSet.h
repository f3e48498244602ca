#pragma once
// A data set driven by its owner: either callbacks (First, Next, CheckEOF), as the reports'
// own event handlers do, or a plain record count, or both (a count ends the walk when the
// CheckEOF callback has not ended it before). Field values come from the onValue callback.
// The data set counts its records from 0 (recNo), so callbacks can index arrays by it.

#include "platform/report/DataSet.h"

#include <functional>

namespace melta::report {

class UserDataSet : public DataSet {
public:
    UserDataSet() = default;
    explicit UserDataSet(int recordCount) : recordCount_(recordCount) {}

    std::function<void()> onFirst;
    std::function<void()> onNext;
    std::function<bool()> onCheckEof;  // true: past the last record
    std::function<QVariant(const QString& field)> onValue;

    void setRecordCount(int count) { recordCount_ = count; }  // -1: no limit by count
    int recordCount() const { return recordCount_; }
    int recNo() const { return recNo_; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    int recordCount_ = -1;
    int recNo_ = 0;
};

}  // namespace melta::report
