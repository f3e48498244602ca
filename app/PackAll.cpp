/*
 * Runs the same walk over DOXOD and then MES inside one RunStaged call. Each step settles a whole
 * group of rows: it seeks the group's key in the cards, then the bare name, and the outcome
 * decides whether the group is passed over, deleted or renumbered.
 */
#include "app/PackAll.h"

#include "app/TableStage.h"
#include "app/reception/PostFin.h"
#include "core/CommVar.h"
#include "core/M_LibRows.h"
#include "core/SpisDModule.h"
#include "platform/xbase/Table.h"

#include <cmath>

namespace melta {
namespace {

using xbase::Table;

// Rows are walked in the order of the person key, so the rows of one person stand together.
class OrphanWalk {
public:
    OrphanWalk(Table& rows, Table& cards, std::function<void(std::uint32_t)> progress)
        : rows_(rows), cards_(cards), progress_(std::move(progress)) {}

    void run() {
        rows_.setOrder(1);
        rows_.first();
        while (!rows_.eof() && rows_.recNo() <= rows_.recordCount()) {
            progress_(rows_.recNo());
            step();
        }
    }

private:
    QString key() const { return ReceivedPersonKey(rows_, cards_); }

    void step() {
        const QString k = key();
        const QString f = KeyFIO(rows_);
        if (cards_.seek(k)) {
            skipWhile([&] { return key() == k; });
        } else if (!cards_.seek(f)) {
            deleteWhile([&] { return KeyFIO(rows_) == f; });
        } else if (const QString tabN = cards_.asString(u"TAB_N"); !tabN.trimmed().isEmpty()) {
            // Writing TAB_N takes the row out of key k, so each seek finds another row until none
            // is left: three rows need three rounds and a fourth, failing seek.
            while (rows_.seek(k)) {
                rows_.edit();
                rows_.setString(u"TAB_N", tabN);
                rows_.post();
            }
            // The loop ends on a failed seek, so the cursor is placed anew for run() to go on
            // from.
            rows_.seek(k, true);
        } else {
            deleteWhile([&] { return key() == k; });
        }
    }
    template <class Same>
    void skipWhile(Same same) {
        while (!rows_.eof() && same())
            rows_.skip();
    }
    template <class Same>
    void deleteWhile(Same same) {
        // There is no skip here: deleteRecord has to bring up the next row itself.
        while (!rows_.eof() && rows_.recNo() <= rows_.recordCount() && same())
            rows_.deleteRecord();
    }

    Table& rows_;
    Table& cards_;
    std::function<void(std::uint32_t)> progress_;
};

}  // namespace

void PackAll(TSpisDModule& m, WorkingTables& tables, const std::function<void(int)>& progress) {
    const auto report = [&](int value) {
        if (progress)
            progress(value);
    };
    RunStaged(tables, {&m.ApTDoxod, &m.ApTMes}, {&m.ApTableSpis},
              sPathWorkGod + QStringLiteral("PACKSTAGE\\"), [&] {
                  Table& cards = m.ApTableSpis.table();
                  cards.setOrder(1);
                  Table& doxod = m.ApTDoxod.table();
                  doxod.reindex();
                  // At least 1, so the divisor is not zero for an empty table. Record 30 of 120
                  // reports 30 / 120 * 50 = 12.5, rounded to 13.
                  const double doxCount = std::max<std::uint32_t>(doxod.recordCount(), 1);
                  OrphanWalk(doxod, cards, [&](std::uint32_t at) {
                      report(int(std::lround(at / doxCount * 50)));
                  }).run();
                  Table& mes = m.ApTMes.table();
                  // Record 1 of 3 reports 50 + 2 / 4 * 50 = 75, and record 3 reports 100.
                  const double mesCount = mes.recordCount() + 1.0;
                  OrphanWalk(mes, cards, [&](std::uint32_t at) {
                      report(50 + int(std::lround((at + 1) / mesCount * 50)));
                  }).run();
              });
    report(100);
}

}  // namespace melta
