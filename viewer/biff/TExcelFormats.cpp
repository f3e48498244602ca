#include "viewer/biff/TExcelFormats.h"

namespace melta::biff {

int TExcelFormats::AddFormat(std::int32_t number, const QString& text) {
    formats_.push_back(Entry{number, text});
    return Count() - 1;
}

// FORMAT (1054)
// | offset | size | meaning                                               |
// | 0      | 2    | format number                                         |
// | 2      | var  | format text: 2-byte count, option byte 1, UTF-16LE    |
void TExcelFormats::WriteFormats(BiffStream& stream) const {
    for (const Entry& e : formats_) {
        const qint64 start = stream.BeginRecord(1054);
        stream.WriteWord(std::uint16_t(e.number));
        stream.WriteUnicode(e.text);
        stream.EndRecord(start);
    }
}

}  // namespace melta::biff
