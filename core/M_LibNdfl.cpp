/*
 * Sums the income lines held in the shared ListDoxMes and derives a person's yearly tax figures.
 * The list routines only read ListDoxMes, so it must have been built for the right person first;
 * RecManNDFL rebuilds it itself, which changes what they answer afterwards.
 */
#include "core/M_LibNdfl.h"

#include "core/DoxList.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"

namespace melta {
namespace {

Money yearTotal(const TRecDoxKod& line) {
    Money total;
    for (int m = 0; m < 12; ++m) {
        total += line.Summa[m];
    }
    return total;
}

}  // namespace

void ArrDoxNalog(int lastMonth, int firstMonth, TArr12& sums) {
    InitArr12(sums);
    for (const TRecDoxKod& line : ListDoxMes) {
        if (!line.YesDox || !line.Opn || !line.Group.text().isEmpty()) {
            continue;
        }
        // The months are clamped to 1..12 to stay inside the arrays, and a first month after the
        // last adds nothing. Note that lastMonth comes first in the parameters.
        for (int m = std::max(firstMonth, 1); m <= std::min(lastMonth, 12); ++m) {
            sums[m - 1] += line.Summa[m - 1] - line.SumSkid[m - 1];
        }
    }
}

bool IsGroupDox(const QString& group) {
    const QString wanted = group.left(1);
    for (const TRecDoxKod& line : ListDoxMes) {
        // Months that cancel out to a zero total count as no income.
        if (line.YesDox && line.Opn && line.Group.text() == wanted && !yearTotal(line).isZero()) {
            return true;
        }
    }
    return false;
}

void ListSumKod(bool firstColumn, std::vector<TSumKodItem>& list) {
    for (const TRecDoxKod& line : ListDoxMes) {
        if (!line.YesDox) {
            continue;
        }
        const QString kod = line.Kod.text();
        TSumKodItem* item = nullptr;
        // The list is not cleared, so one call per column over two builds of ListDoxMes puts both
        // totals side by side under the same code.
        for (TSumKodItem& candidate : list) {
            if (candidate.Kod.text() == kod) {
                item = &candidate;
                break;
            }
        }
        if (!item) {
            list.push_back({});
            item = &list.back();
            item->Kod.assign(kod);
        }
        (firstColumn ? item->Sum1 : item->Sum2) += yearTotal(line);
    }
}

Money NalYdPredGod(NdflSource& source, int mode) {
    if (mode != 1) {
        return Money();
    }
    const auto row = source.mesRow(source.card().key, 0);
    if (!row) {
        return Money();
    }
    // Each amount is rounded before adding: three times 10.40 gives 30, whereas rounding the sum
    // 31.20 would give 31.
    return Money::fromInt(RoundInt(row->doxMesYd)) + Money::fromInt(RoundInt(row->nadMesYd)) +
           Money::fromInt(RoundInt(row->priMesYd));
}

void RecManNDFL(NdflSource& source, int firstMonth, int lastMonth, TRecOneMesNDFL& record) {
    const NdflCard card = source.card();
    const int hired = MesDataIn(card.dataIn);
    if (firstMonth < hired) {
        firstMonth = hired;
    }
    const int lastDox = MesLastDox(source, card.key, card.dataOut);
    if (lastMonth > lastDox) {
        lastMonth = lastDox;
    }
    // Built from month 1 even when the record starts later: asked for 1..12 with hiring in March
    // and last income in October, the list covers 1..10 and the record 3..10.
    ListDoxBild(source, 1, lastMonth);
    OneMenNdflMes(source, card.key, lastMonth, firstMonth, record);
}

}  // namespace melta
