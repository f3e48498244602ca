#include "core/Collate.h"

#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QStringList>
#include <QTemporaryDir>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace melta {
namespace {

// An index keyed on a name puts Latin names first and Cyrillic names in alphabetical order,
// capitals before small letters, by the weights rather than the 866 codes.
TEST(CollateIndex, NamesIndexInAlphabeticalOrder) {
    CollateInit();
    QTemporaryDir dir;
    const QString path = dir.filePath("NAMES.DBF");
    xbase::Table::create(path, {{"NAME", 'C', 10, 0}});
    xbase::Table t;
    t.open(path);
    for (const char* name : {"ЯБЛОКО", "рак", "Smith", "АБВ", "пирог", "Adams", "Ёж", "Жук"}) {
        t.append();
        t.setString(u"NAME", QString::fromUtf8(name));
        t.post();
    }
    t.setOrder(t.createIndex(dir.filePath("names.ntx"), "NAME"));
    QStringList walked;
    for (t.first(); !t.eof(); t.skip()) {
        walked.append(t.asString(u"NAME"));
    }
    // In code page 866 "Ё" (F0) lies after every letter; its weight puts it before "А", as in
    // code page 1251.
    EXPECT_EQ(walked,
              (QStringList{"Adams", "Smith", "Ёж", "АБВ", "Жук", "ЯБЛОКО", "пирог", "рак"}));
}

}  // namespace
}  // namespace melta
