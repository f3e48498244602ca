// Any text handed to the expression parser either parses or is refused with an XbaseError;
// a parsed tree evaluates over rows or is refused the same way. Nothing else may happen.
#include "platform/text/CodePage.h"
#include "platform/xbase/Expression.h"
#include "platform/xbase/XbaseError.h"

#include <QDate>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using melta::xbase::FieldInfo;
using melta::xbase::Value;

// A row of five fixed fields that cover types C, N, D and L. One flag picks the values: blank
// gives spaces, zero, a null date and false; filled gives text, a negative number, a real date and
// true.
class FuzzRow : public melta::xbase::RowSource {
public:
    explicit FuzzRow(bool filled) : filled_(filled) {}

    // The position found here is the index that fieldInfo() and fieldValue() take.
    std::optional<int> fieldIndex(QStringView name) const override {
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            if (name.compare(kFields[i].name, Qt::CaseInsensitive) == 0) {
                return static_cast<int>(i);
            }
        }
        return std::nullopt;
    }
    // at() throws std::out_of_range for an index outside 0 to 4. exercise() does not catch that,
    // so a bad index from the evaluator ends the run.
    FieldInfo fieldInfo(int index) const override { return kFields.at(index); }
    Value fieldValue(int index) const override {
        const FieldInfo& f = kFields.at(index);
        switch (f.type) {
            case 'C':
                // Padded or cut to the exact field width: the 9 characters become 20 for NAME and
                // 13 for CODE.
                return Value::character((filled_ ? QStringLiteral("Иванов 12") : QString())
                                            .leftJustified(f.length, QLatin1Char(' '), true));
            case 'N':
                return Value::numeric(filled_ ? -1234.5 : 0, f.length, f.decimals);
            case 'D':
                return Value::ofDate(filled_ ? QDate(2004, 12, 31) : QDate());
            default:
                return Value::ofLogical(filled_);
        }
    }
    // The filled row has the largest 32-bit record number.
    std::uint32_t recNo() const override { return filled_ ? 4294967295u : 1; }
    bool deleted() const override { return filled_; }

private:
    inline static const std::array<FieldInfo, 5> kFields = {
        FieldInfo{QStringLiteral("NAME"), 'C', 20, 0},
        FieldInfo{QStringLiteral("CODE"), 'C', 13, 0},
        FieldInfo{QStringLiteral("SUMMA"), 'N', 12, 2},
        FieldInfo{QStringLiteral("DATA"), 'D', 8, 0},
        FieldInfo{QStringLiteral("FLAG"), 'L', 1, 0},
    };
    bool filled_;
};

void exercise(const QString& text) {
    const FuzzRow blank(false);
    const FuzzRow filled(true);
    try {
        const melta::xbase::Expression e = melta::xbase::Expression::parse(text, blank);
        // The inner try keeps a refusal on the blank row from skipping the filled one.
        for (const FuzzRow* row : {&blank, &filled}) {
            try {
                e.evaluate(*row);
            } catch (const melta::xbase::XbaseError&) {
            }
        }
    } catch (const melta::xbase::XbaseError&) {
    }
    // Quoting has its own try, so it also runs on text that the parser refused.
    try {
        melta::xbase::quoteLiteral(text);
    } catch (const melta::xbase::XbaseError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The same bytes are tried as UTF-8 and as OEM text, since one input gives different
    // characters in each.
    exercise(QString::fromUtf8(bytes));
    exercise(melta::text::fromOem(bytes));
    return 0;
}
