/*
 * Appends cards from another year's SPIS.DBF to this year's. CopyOldKart first counts the
 * candidates in a separate read-only table, asks, and then points ApTOldSpis at the other year's
 * folder. The copying itself runs inside RunStaged, with ApTableSpis as the table changed and
 * ApTOldSpis as the source.
 */
#include "app/CopyOldKart.h"

#include "app/TableStage.h"
#include "app/reception/PostFin.h"
#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

#include <QFileInfo>

namespace melta {

QString OldYearFolder(const QString& year) {
    return QStringLiteral("WORK\\YEAR") + year + QLatin1Char('\\');
}

QString NoOldCardsMessage(const QString& year) {
    return QStringLiteral("За ") + year + QStringLiteral(" год НЕТ списка карточек.");
}

int CopyOldKart(TSpisDModule& m, WorkingTables& tables, const OldCardsRequest& r) {
    const QString folder = OldYearFolder(r.year);
    const QString oldPath = sys::resolvePath(folder + QStringLiteral("SPIS.DBF"));
    if (!QFileInfo(oldPath).isFile()) {
        ui::warning(NoOldCardsMessage(r.year));
        return -1;
    }
    int n = 0;
    {
        // The inner scope ends the table's life before the question, so this handle is gone when
        // ApTOldSpis opens the same file.
        xbase::Table old;
        old.open(oldPath, xbase::OpenMode::ReadOnly);
        n = r.only ? 1 : int(old.liveCount());
    }
    if (ui::confirm(QStringLiteral("Принять карточки в количестве %1 шт. ?").arg(n)) != ui::Yes)
        return -1;
    TableComponent& oldCards = m.ApTOldSpis;
    // Closed before its folder changes, as it may still be open on another year.
    oldCards.close();
    oldCards.setFolder(folder);
    int copied = 0;
    RunStaged(tables, {&m.ApTableSpis}, {&oldCards}, sPathWorkGod + QStringLiteral("OLDSTAGE\\"),
              [&] {
                  xbase::Table& old = oldCards.table();
                  xbase::Table& cards = m.ApTableSpis.table();
                  // seek looks up through the current index order, so the order has to be chosen
                  // before the loop.
                  cards.setOrder(1);
                  if (r.only)
                      old.goTo(r.only);
                  else
                      old.first();
                  // n ends the walk as well: for a single card it is 1, so the loop stops after
                  // the record that goTo reached. Cards already present count towards n but not
                  // towards copied, so 10 looked at with 4 known gives 6.
                  for (int i = 0; i < n && !old.eof(); ++i, old.skip()) {
                      if (cards.seek(ReceivedPersonKey(old, cards)))
                          continue;
                      AppendCardFrom(old, cards);
                      ++copied;
                  }
              });
    return copied;
}

}  // namespace melta
