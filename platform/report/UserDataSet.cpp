#include "platform/report/UserDataSet.h"

namespace melta::report {

void UserDataSet::first() {
    recNo_ = 0;
    if (onFirst) {
        onFirst();
    }
}

void UserDataSet::next() {
    ++recNo_;
    if (onNext) {
        onNext();
    }
}

bool UserDataSet::eof() const {
    if (recordCount_ >= 0 && recNo_ >= recordCount_) {
        return true;
    }
    if (onCheckEof) {
        return onCheckEof();
    }
    // With neither a count nor a callback the set holds one record.
    return recordCount_ < 0 && recNo_ >= 1;
}

QVariant UserDataSet::value(const QString& field) const {
    return onValue ? onValue(field) : QVariant();
}

}  // namespace melta::report
