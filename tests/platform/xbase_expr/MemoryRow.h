#pragma once
// A row in memory for expression tests: a structure of fields, one value per field, a record
// number and a deletion mark. Text values are padded to the field width as a table holds them.

#include "platform/xbase/Expression.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace melta::xbase::testing {

class MemoryRow : public RowSource {
public:
    MemoryRow(std::initializer_list<FieldInfo> fields);

    MemoryRow& set(const QString& name, const QString& text);
    MemoryRow& set(const QString& name, double number);
    MemoryRow& set(const QString& name, QDate date);
    MemoryRow& setLogical(const QString& name, bool value);
    MemoryRow& setRaw(const QString& name, Value value);  // as given, even of another type
    MemoryRow& setRecNo(std::uint32_t recNo);
    MemoryRow& setDeleted(bool deleted);

    std::optional<int> fieldIndex(QStringView name) const override;
    FieldInfo fieldInfo(int index) const override;
    Value fieldValue(int index) const override;
    std::uint32_t recNo() const override { return recNo_; }
    bool deleted() const override { return deleted_; }

private:
    int require(const QString& name) const;

    std::vector<FieldInfo> fields_;
    std::vector<Value> values_;
    std::uint32_t recNo_ = 1;
    bool deleted_ = false;
};

}  // namespace melta::xbase::testing
