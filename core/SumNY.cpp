/*
 * Adds up one person's money by kind and code in a single global list. OneMenNY has BuildSumNY
 * refill the list through AddSumNY, then sums it into two totals, so the list and the totals
 * agree.
 */
#include "core/SumNY.h"

namespace melta {

std::vector<TSumNYItem> ListSumNY;

namespace {
constexpr int kAccruals = 0;
constexpr int kWithholding = 1;
}  // namespace

void AddSumNY(const QString& kod, int kind, Money summa) {
    if (summa.isZero()) {
        return;
    }
    // Codes are told apart by their first 8 characters only: "123456781" and "123456782" share one
    // item.
    const QString code = kod.left(8);
    for (TSumNYItem& item : ListSumNY) {
        if (item.Kind == kind && item.Kod.text() == code) {
            item.Summa += summa;
            return;
        }
    }
    TSumNYItem item;
    item.Kod.assign(code);
    item.Summa = summa;
    item.Kind = static_cast<std::uint8_t>(kind);
    ListSumNY.push_back(item);
}

void BuildSumNY(NdflSource& source, int firstMonth, int lastMonth) {
    ListSumNY.clear();
    const NdflCard card = source.card();
    for (const DoxRow& row : source.doxRows(card.key, lastMonth)) {
        // The source returns months from 1 on, so the lower bound is applied here: for months 3 to
        // 5 it reads 1 to 5 and drops 1 and 2.
        if (row.yesDox && row.mes >= firstMonth && row.mes <= lastMonth) {
            AddSumNY(QString(), kAccruals, row.summa);
        }
    }
    for (const YderRow& row : source.yderRows(card.unic, lastMonth)) {
        if (row.mes >= firstMonth && row.mes <= lastMonth) {
            AddSumNY(row.kodYder, kWithholding, row.summa);
        }
    }
}

void OneMenNY(NdflSource& source, int lastMonth, int firstMonth, Money& accruals,
              Money& withholdings) {
    accruals = Money();
    withholdings = Money();
    if (lastMonth < firstMonth) {
        ListSumNY.clear();
        return;
    }
    BuildSumNY(source, firstMonth, lastMonth);
    for (const TSumNYItem& item : ListSumNY) {
        (item.Kind == kWithholding ? withholdings : accruals) += item.Summa;
    }
}

}  // namespace melta
