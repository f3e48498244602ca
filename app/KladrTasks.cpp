#include "app/KladrTasks.h"

#include "app/TableStage.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_LibTables.h"
#include "core/SpisDModule.h"
#include "platform/xbase/Table.h"

namespace melta {

void VklKladrAll(TSpisDModule& spis, TDModSprav& sprav, WorkingTables& tables) {
    RunStaged(tables, {&spis.ApTableSpis}, {}, sPathWorkGod + QStringLiteral("KLADRSTAGE\\"), [&] {
        OpenKladr(sprav, true);
        xbase::Table& cards = spis.ApTableSpis.table();
        cards.setOrder(0);
        for (cards.first(); !cards.eof(); cards.skip()) {
            cards.edit();
            cards.setBool(u"L_KLADR", true);
            cards.setBool(u"L_KL_STREE", true);
            cards.post();
            sprav.SetKladrCodes(cards);
            if (cards.state() != xbase::Table::State::Browse)
                cards.post();
        }
        OpenKladr(sprav, false);
    });
}

}  // namespace melta
