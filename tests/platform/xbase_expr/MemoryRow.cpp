/*
 * Holds a table row in two parallel lists, descriptions and values, joined by position. The
 * constructor fills both, the setters replace a value after looking up its name, and an expression
 * reads through fieldIndex first and then by the index it got. The setters return the row itself
 * so that calls can be chained.
 */
#include "MemoryRow.h"

#include <stdexcept>

namespace melta::xbase::testing {

// Unset fields get the empty value of their type: blanks over the full width, 0, a null date. A
// type letter other than C, N or D counts as logical and starts false.
MemoryRow::MemoryRow(std::initializer_list<FieldInfo> fields) : fields_(fields) {
    for (const FieldInfo& f : fields_) {
        switch (f.type) {
            case 'C':
                values_.push_back(Value::character(QString(f.length, QLatin1Char(' '))));
                break;
            case 'N':
                values_.push_back(Value::numeric(0, f.length, f.decimals));
                break;
            case 'D':
                values_.push_back(Value::ofDate(QDate()));
                break;
            default:
                values_.push_back(Value::ofLogical(false));
                break;
        }
    }
}

// A misspelt name in a test throws here, so no setter writes to a wrong position.
int MemoryRow::require(const QString& name) const {
    const std::optional<int> index = fieldIndex(name);
    if (!index) {
        throw std::logic_error("no such field in the test row");
    }
    return *index;
}

MemoryRow& MemoryRow::set(const QString& name, const QString& text) {
    const int i = require(name);
    // The last argument also cuts longer text, so the value has exactly the field width.
    values_[i] = Value::character(text.leftJustified(fields_[i].length, QLatin1Char(' '), true));
    return *this;
}

MemoryRow& MemoryRow::set(const QString& name, double number) {
    const int i = require(name);
    values_[i] = Value::numeric(number, fields_[i].length, fields_[i].decimals);
    return *this;
}

MemoryRow& MemoryRow::set(const QString& name, QDate date) {
    values_[require(name)] = Value::ofDate(date);
    return *this;
}

MemoryRow& MemoryRow::setLogical(const QString& name, bool value) {
    values_[require(name)] = Value::ofLogical(value);
    return *this;
}

MemoryRow& MemoryRow::setRaw(const QString& name, Value value) {
    values_[require(name)] = std::move(value);
    return *this;
}

MemoryRow& MemoryRow::setRecNo(std::uint32_t recNo) {
    recNo_ = recNo;
    return *this;
}

MemoryRow& MemoryRow::setDeleted(bool deleted) {
    deleted_ = deleted;
    return *this;
}

// Returns the first match in any case, or nothing for an unknown name.
std::optional<int> MemoryRow::fieldIndex(QStringView name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (name.compare(fields_[i].name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

FieldInfo MemoryRow::fieldInfo(int index) const {
    return fields_.at(index);
}

Value MemoryRow::fieldValue(int index) const {
    return values_.at(index);
}

}  // namespace melta::xbase::testing
