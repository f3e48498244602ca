// Random appends, edits, deletions and recalls through the cursor, checked after every step
// against a plain model: each attached order walks as the model sorts, and seeks land where
// the model says.

#include "platform/xbase/Table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace melta::xbase {
namespace {

// Applies 900 random changes to a Table and to a std::map of rows keyed by record number, then
// compares the two. After each block of 50 steps the map is filtered and sorted into the lists
// both orders should give; walk() reads the same lists through the cursor, and the live names are
// sought one by one. The map takes its keys from the cursor after post(), so the two sides share
// nothing but record numbers and the values written.
struct Row {
    QString name;
    int mes = 0;
    bool deleted = false;
};

QStringList walk(Table& t, int order) {
    t.setOrder(order);
    QStringList out;
    for (t.first(); !t.eof(); t.skip()) {
        out << t.asString(u"NAME");
    }
    return out;
}

TEST(TableModel, RandomChangesKeepEveryOrderInStep) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("M.DBF"));
    Table::create(path, {{QStringLiteral("NAME"), 'C', 60, 0}, {QStringLiteral("MES"), 'N', 2, 0}});
    Table t;
    t.open(path);
    t.createIndex(dir.filePath(QStringLiteral("name.ntx")), QStringLiteral("NAME"));
    t.createIndex(dir.filePath(QStringLiteral("mes.ntx")), QStringLiteral("STR(MES,2)+NAME"),
                  {QStringLiteral("MES > 5")});
    std::mt19937 random(99);
    std::map<std::uint32_t, Row> model;  // by record number
    int serial = 0;
    // The last three digits are the serial, which stays below 900, so no two names are equal and a
    // seek has one right answer. A random 42 with serial 7 gives 42007, padded to N00042007.
    auto freshName = [&] {
        return QStringLiteral("N%1").arg((random() % 10000) * 1000 + serial++, 8, 10, QChar(u'0'));
    };
    for (int step = 0; step < 900; ++step) {
        const int what = static_cast<int>(random() % 10);
        if (what < 4 || model.empty()) {
            t.append();
            const Row row{freshName(), static_cast<int>(random() % 13)};
            t.setString(u"NAME", row.name);
            t.setInteger(u"MES", row.mes);
            t.post();
            model[t.recNo()] = row;
        } else {
            // The pick may be a deleted row, so deleted rows get edited, and a deletion or recall
            // may find nothing to change.
            auto it = model.begin();
            std::advance(it, random() % model.size());
            // A change has to reach both indexes whichever order, or none, is selected.
            t.setOrder(static_cast<int>(random() % 3));
            t.goTo(it->first);
            if (what < 7) {
                t.edit();
                if (random() % 2 == 0) {
                    it->second.name = freshName();
                    t.setString(u"NAME", it->second.name);
                } else {
                    // Going from 5 to 6 brings the row into the second index, from 6 to 5 takes it
                    // out.
                    it->second.mes = static_cast<int>(random() % 13);
                    t.setInteger(u"MES", it->second.mes);
                }
                t.post();
            } else if (what < 9) {
                t.deleteRecord();
                it->second.deleted = true;
            } else {
                t.recall();
                it->second.deleted = false;
            }
        }
        if (step % 50 != 49) {
            continue;
        }
        std::vector<std::pair<QString, QString>> byName;
        std::vector<std::pair<QString, QString>> byMes;
        for (const auto& [recNo, row] : model) {
            if (row.deleted) {
                continue;
            }
            byName.emplace_back(row.name, row.name);
            if (row.mes > 5) {
                // Width 2 copies STR(MES,2): " 7" sorts before "12", which unpadded text would
                // reverse.
                byMes.emplace_back(QStringLiteral("%1").arg(row.mes, 2) + row.name, row.name);
            }
        }
        std::sort(byName.begin(), byName.end());
        std::sort(byMes.begin(), byMes.end());
        QStringList expectName;
        QStringList expectMes;
        for (const auto& p : byName) {
            expectName << p.second;
        }
        for (const auto& p : byMes) {
            expectMes << p.second;
        }
        ASSERT_EQ(walk(t, 1), expectName) << "step " << step;
        ASSERT_EQ(walk(t, 2), expectMes) << "step " << step;
        ASSERT_EQ(t.liveCount(), static_cast<std::uint32_t>(expectName.size()));
        // Seeks: every live name exactly, and soft seeks just after some of them.
        t.setOrder(1);
        for (qsizetype i = 0; i < expectName.size(); ++i) {
            ASSERT_TRUE(t.seek(expectName[i])) << expectName[i].toStdString();
            ASSERT_EQ(t.asString(u"NAME"), expectName[i]);
            // '!' comes right after the blank and the names are all nine characters long, so this
            // key falls between the padded name and the next one.
            ASSERT_FALSE(t.seek(expectName[i] + u'!', true));
            if (i + 1 < expectName.size()) {
                ASSERT_EQ(t.asString(u"NAME"), expectName[i + 1]);
            } else {
                ASSERT_TRUE(t.eof());
            }
        }
    }
}

}  // namespace
}  // namespace melta::xbase
