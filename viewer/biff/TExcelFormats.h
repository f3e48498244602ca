#pragma once
// The number formats of a workbook: format number and format text, written as FORMAT
// records in the order of addition. The workbook adds its eight rouble formats at creation.

#include "viewer/biff/BiffStream.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace melta::biff {

class TExcelFormats {
public:
    int AddFormat(std::int32_t number, const QString& text);
    int Count() const { return int(formats_.size()); }
    std::int32_t Number(int i) const { return formats_[std::size_t(i)].number; }
    QString Text(int i) const { return formats_[std::size_t(i)].text; }
    void WriteFormats(BiffStream& stream) const;

private:
    struct Entry {
        std::int32_t number;
        QString text;
    };
    std::vector<Entry> formats_;
};

}  // namespace melta::biff
