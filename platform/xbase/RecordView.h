#pragma once
// RecordView: what an expression sees of one record buffer of a DbfFile. It borrows both;
// the caller keeps them alive while the view is used.

#include "platform/xbase/DbfFile.h"
#include "platform/xbase/Expression.h"

#include <QByteArrayView>

namespace melta::xbase {

class RecordView : public RowSource {
public:
    RecordView(const DbfFile& file, QByteArrayView record, std::uint32_t recNo)
        : file_(file), record_(record), recNo_(recNo) {}

    std::optional<int> fieldIndex(QStringView name) const override;
    FieldInfo fieldInfo(int index) const override;
    Value fieldValue(int index) const override;
    bool storedText(int index, QByteArrayView& bytes) const override;
    std::uint32_t recNo() const override { return recNo_; }
    bool deleted() const override { return !record_.isEmpty() && record_[0] == '*'; }

private:
    const DbfFile& file_;
    QByteArrayView record_;
    std::uint32_t recNo_;
};

}  // namespace melta::xbase
