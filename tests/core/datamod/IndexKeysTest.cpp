/*
 * Checks that each listed index walks its table in the order of its key. A case names the index,
 * picks its component, supplies rows and builds the key of a row in C++. The test writes the rows,
 * opens the component so that its indexes are built, and compares the walk with a separate sort of
 * the C++ keys by the same collation. The key builders repeat the layout of the index keys, so a
 * change to an index key has to be made here as well.
 */
#include "WorkFolder.h"

#include "Rows.h"
#include "core/SpisDModule.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Collation.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <functional>

namespace melta {
namespace {

using test::date;
using test::flag;
using test::number;
using test::text;
using xbase::Table;

// Pads on the right and cuts what is too long, so the result has exactly the given width.
QString padR(const QString& s, int width) {
    return s.leftJustified(width, QLatin1Char(' '), true);
}
// Pads on the left. A text that is too long loses its end, not its beginning.
QString padL(const QString& s, int width) {
    return s.rightJustified(width, QLatin1Char(' '), true);
}
// Right alignment makes text order agree with number order for values that are not negative: month
// 3 becomes " 3" and sorts before "11", which a bare "3" would not.
QString str(const Table& t, const char* field, int width) {
    return padL(QString::number(t.asInteger(QString::fromLatin1(field))), width);
}
// Year, month and day in this order sort as dates do. A missing date becomes eight blanks, which
// keeps the key's length and sorts before any digit.
QString dtos(const Table& t, const char* field) {
    const QDate d = t.asDate(QString::fromLatin1(field));
    return d.isNull() ? QString(8, QLatin1Char(' ')) : d.toString(QStringLiteral("yyyyMMdd"));
}
// Fills the value up to the declared field length, so that the next part of a joined key starts at
// a fixed place. The field must exist in the table, as the index found for it is used without a
// check.
QString field(const Table& t, const char* name) {
    const QString f = QString::fromLatin1(name);
    return padR(t.asString(f), t.fieldInfo(*t.fieldIndex(f)).length);
}
QString personKey(const Table& t) {
    return field(t, "SURNAME") + field(t, "NAME") + field(t, "PATRON") + field(t, "TAB_N");
}

using KeyOf = std::function<QString(const Table&)>;

// One index under test. The component is given as a function because each test creates its own
// module, long after the cases are built. The key function returns the text that the index is
// expected to sort the row by.
struct KeyCase {
    const char* name;
    std::function<TableComponent&(TSpisDModule&)> component;
    KeyOf key;
    bool unique;
    QList<test::FieldValues> rows;

    // Lets a failure message show the case by its name instead of the bytes of the structure.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// Must stay above kCases: both are initialised at start-up in the order they are written, and the
// rows in kCases are built from this list. It mixes Latin and Cyrillic, capital and small letters,
// an empty name and a repeated one.
const QStringList kSurnames = {"Яковлев", "Smith", "Абрамов", "", "Ёлкин", "Абрамов", "adams"};

// The repeated surname Абрамов falls on rows 2 and 5, which differ in name, so the later parts of
// the key have to decide. TAB_N runs 0, 4, 8, 1, 5, 9, 2, out of step with the row numbers.
QList<test::FieldValues> personRows() {
    QList<test::FieldValues> rows;
    for (int i = 0; i < kSurnames.size(); ++i) {
        rows.append({{"SURNAME", text(kSurnames[i])},
                     {"NAME", text(i % 2 ? "Иван" : "Anna")},
                     {"TAB_N", text(QString::number((i * 37) % 11))},
                     {"SHOP", text(i % 3 ? QString::number(i % 3) : QString())}});
    }
    return rows;
}

QList<test::FieldValues> monthRows() {
    QList<test::FieldValues> rows;
    for (int i = 0; i < 12; ++i) {
        rows.append({{"SURNAME", text(kSurnames[i % 3])},
                     {"NAME", text("Иван")},
                     {"TAB_N", text("7")},
                     {"UNIC", text(QString::number(1000 + i % 4))},
                     {"MES", number((i * 5) % 12 + (i % 2 ? 0 : 1))},
                     {"YES_DOX", flag(i % 3 == 0)},
                     {"KOD", text(i % 2 ? "2000" : "1010")},
                     {"KOD_YDER", text(QString::number(i % 3))},
                     {"NOM", number(i % 5)}});
    }
    // Two rows with one key: a unique index keeps the first.
    rows.append(rows.at(0));
    return rows;
}

// Rows with i = 1 and i = 5 have one key: UNIC 57, no begin date, end on 2004-01-15. They must
// come out in record order. UNIC is compared as text, so 123 stands before 57.
QList<test::FieldValues> periodRows() {
    QList<test::FieldValues> rows;
    const QDate dates[] = {QDate(2004, 3, 1), QDate(), QDate(2004, 1, 15), QDate(2003, 12, 31)};
    for (int i = 0; i < 8; ++i) {
        rows.append({{"UNIC", text(QString::number(i % 3 ? 57 : 123))},
                     {"D_BEGIN", xbase::Value::ofDate(dates[i % 4])},
                     {"D_END", xbase::Value::ofDate(dates[(i + 1) % 4])}});
    }
    return rows;
}

// The codes include an empty one, a repeated "12" and "1", which begins both "10" and "12". Filled
// with blanks, "1" sorts before the two longer codes.
QList<test::FieldValues> codeRows(const char* field) {
    QList<test::FieldValues> rows;
    for (const char* code : {"12", "Б2", "1", "A", "", "10", "12"}) {
        rows.append({{field, text(QString::fromUtf8(code))}});
    }
    return rows;
}

// BAZ falls from 800000 to 100000 as the rows go on, so within a group of equal codes the index
// has to turn the record order round.
QList<test::FieldValues> scaleRows() {
    QList<test::FieldValues> rows;
    for (int i = 0; i < 8; ++i) {
        rows.append({{"ORG", text(QString::number(i % 2))},
                     {"FOND", text(QString::number(i % 4))},
                     {"VOZR_GR", text(QString::number(i % 3))},
                     {"L_NAKOP", flag(i % 2 == 0)},
                     {"BAZ", number((8 - i) * 100000)}});
    }
    return rows;
}

// The name has two uses: it is the index file's name without the extension, by which the test
// finds the order, and it becomes part of the test's name, so it must be unique and hold just
// letters, digits and underscores.
const KeyCase kCases[] = {
    {"spis_fio", [](TSpisDModule& m) -> TableComponent& { return m.ApTableSpis; }, personKey, false,
     personRows()},
    {"spis_otf", [](TSpisDModule& m) -> TableComponent& { return m.ApTableSpis; },
     [](const Table& t) {
         // SHOP and TAB_N are aligned to the right here, unlike in the person key, so number 9
         // would come before 10.
         return padL(t.asString(u"SHOP"), 8) + padL(t.asString(u"TAB_N"), 8) + field(t, "SURNAME");
     },
     false, personRows()},
    {"dox_fiom", [](TSpisDModule& m) -> TableComponent& { return m.ApTDoxod; },
     [](const Table& t) {
         return personKey(t) + str(t, "MES", 2) + (t.asBool(u"YES_DOX") ? "T" : "F") +
                field(t, "KOD");
     },
     false, monthRows()},
    {"mes", [](TSpisDModule& m) -> TableComponent& { return m.ApTMes; },
     [](const Table& t) { return personKey(t) + str(t, "MES", 2); }, true, monthRows()},
    {"uni_esn", [](TSpisDModule& m) -> TableComponent& { return m.ApTMesESN; },
     [](const Table& t) { return field(t, "UNIC") + str(t, "MES", 2); }, true, monthRows()},
    {"yder", [](TSpisDModule& m) -> TableComponent& { return m.ApTYder; },
     [](const Table& t) { return field(t, "UNIC") + str(t, "MES", 2) + field(t, "KOD_YDER"); },
     false, monthRows()},
    {"rab", [](TSpisDModule& m) -> TableComponent& { return m.ApTSzvk; },
     [](const Table& t) { return field(t, "UNIC") + str(t, "NOM", 4); }, false, monthRows()},
    {"staj", [](TSpisDModule& m) -> TableComponent& { return m.ApTStaj; },
     [](const Table& t) { return field(t, "UNIC") + dtos(t, "D_BEGIN") + dtos(t, "D_END"); }, false,
     periodRows()},
    {"staj_k", [](TSpisDModule& m) -> TableComponent& { return m.ApTSzvkStaj; },
     [](const Table& t) { return field(t, "UNIC") + dtos(t, "D_BEGIN") + dtos(t, "D_END"); }, false,
     periodRows()},
    {"inval", [](TSpisDModule& m) -> TableComponent& { return m.ApTInval; },
     [](const Table& t) { return field(t, "UNIC"); }, false, codeRows("UNIC")},
    {"ext_spis", [](TSpisDModule& m) -> TableComponent& { return m.ApTExtSpis; },
     [](const Table& t) { return field(t, "UNIC"); }, false, codeRows("UNIC")},
    {"SHOP", [](TSpisDModule& m) -> TableComponent& { return m.ApTShop; },
     [](const Table& t) { return field(t, "KOD"); }, false, codeRows("KOD")},
    {"spr_yder", [](TSpisDModule& m) -> TableComponent& { return m.ApTSprYder; },
     [](const Table& t) { return field(t, "KOD_YDER"); }, true, codeRows("KOD_YDER")},
    {"TESN", [](TSpisDModule& m) -> TableComponent& { return m.ApTTESN; },
     [](const Table& t) { return field(t, "ORG") + field(t, "FOND") + str(t, "BAZ", 9); }, false,
     scaleRows()},
    {"T_PFR", [](TSpisDModule& m) -> TableComponent& { return m.ApTT_PFR; },
     [](const Table& t) {
         // The flag is one letter in the key, so rows with false ("F") come before rows with true
         // ("T").
         return field(t, "ORG") + field(t, "VOZR_GR") + (t.asBool(u"L_NAKOP") ? "T" : "F") +
                str(t, "BAZ", 9);
     },
     false, scaleRows()},
};

// The record numbers of the rows in the order of their keys (ties by record number), one
// per key for a unique index.
QList<std::uint32_t> sortedRecords(Table& t, const KeyOf& key, bool unique) {
    QList<QPair<QByteArray, std::uint32_t>> keys;
    // Record order visits all the rows; under a unique index the walk would already leave out the
    // duplicates that are to be worked out here.
    t.setOrder(0);
    for (t.first(); !t.eof(); t.skip()) {
        // The keys are compared as code page 866 bytes, because the collation weights are looked
        // up by those codes.
        keys.append({text::toOem(key(t)), t.recNo()});
    }
    // The sort has to be stable: rows were gathered by record number, and equal keys must keep
    // that order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return xbase::collateCompare(a.first, b.first) < 0;
    });
    QList<std::uint32_t> records;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Equal keys are neighbours after the sort, so looking at the previous one is enough, and
        // the lowest record number is the one kept.
        if (unique && i > 0 && keys[i].first == keys[i - 1].first) {
            continue;
        }
        records.append(keys[i].second);
    }
    return records;
}

class IndexKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(IndexKeys, WalkMatchesASortOfTheKeys) {
    const KeyCase& c = GetParam();
    test::WorkFolder folder;
    TSpisDModule module;
    folder.createAllTables();
    TableComponent& component = c.component(module);
    {
        Table t;
        t.open(component.realPath());
        for (const test::FieldValues& row : c.rows) {
            t.append();
            for (const auto& [name, value] : row) {
                // One set of rows serves several tables, so a field that this table does not have
                // is passed over.
                if (t.fieldIndex(name)) {
                    t.setValue(name, value);
                }
            }
            t.post();
        }
    }
    // Opened after the rows are written, so the indexes are built over a filled table.
    component.open();
    Table& t = component.table();
    int order = 0;
    for (int i = 1; i <= t.indexCount(); ++i) {
        // The dot ends the name, so that "staj" does not also match staj_k.ntx. Case is ignored
        // because paths may differ in it.
        if (t.indexPath(i).contains(QString::fromLatin1(c.name) + ".", Qt::CaseInsensitive)) {
            order = i;
        }
    }
    ASSERT_GT(order, 0) << c.name;
    const QList<std::uint32_t> expected = sortedRecords(t, c.key, c.unique);
    // Sorting the records above has left the table in record order, so the index is chosen again
    // before the walk.
    t.setOrder(order);
    QList<std::uint32_t> walked;
    for (t.first(); !t.eof(); t.skip()) {
        walked.append(t.recNo());
    }
    EXPECT_EQ(walked, expected);
    if (c.unique) {
        // Rows for a unique index contain a repeated key, so the walk must be shorter than the
        // list; otherwise the index would not have been unique.
        EXPECT_LT(walked.size(), static_cast<qsizetype>(c.rows.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryIndexOfTheModule, IndexKeys, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace melta
