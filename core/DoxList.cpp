/*
 * Sums one person's income rows by code and month and works out the monthly standard deductions.
 * ListDoxBild drives the work: AddDoxKod merges the rows into both lists, FillDoxFlags marks the
 * lines, AutoVichBild replaces the deductions when the card asks for it, and SetKodOut swaps in
 * the output codes last. The income limits are tested through DoxNalogGod, which reads the shared
 * ListDoxGod, so VichLgotMes and VichChildMes need a build for the same person beforehand.
 */
#include "core/DoxList.h"

#include "core/Ml_Tool.h"

#include <algorithm>

namespace melta {

DoxList ListDoxGod;
DoxList ListDoxMes;

namespace {

constexpr int kCodeWidth = 4;

bool linesMatch(const TRecDoxKod& line, const QString& kod, const QString& kodSkid, bool yesDox) {
    if (line.YesDox != yesDox || line.Kod.text() != kod) {
        return false;
    }
    const QString lineSkid = line.KodSkid.text();
    return lineSkid == kodSkid || kodSkid.isEmpty() || lineSkid.isEmpty() || !line.YesDox;
}

MonthVich lgotOfMonth(const NdflCard& card, const NdflRates& rates, int month) {
    // Values 1, 3, 5 and 9 are settled without looking at the income. Any other value gets code
    // 103, with an amount only while the income to date does not exceed the limit; income equal to
    // the limit still qualifies.
    switch (card.lgot) {
        case 1:
            return {};
        case 3:
        case 5:
            return {QStringLiteral("104"), rates.law.lgot104};
        case 9:
            return {QStringLiteral("105"), rates.law.lgot105};
        default:
            break;
    }
    const bool withinLimit = DoxNalogGod(month) <= rates.doxodLgot;
    return {QStringLiteral("103"), withinLimit ? rates.law.lgot103 : Money()};
}

MonthVich childOfMonth(const NdflCard& card, const NdflRates& rates, int month) {
    MonthVich vich{card.singlRod ? QStringLiteral("102") : QStringLiteral("101"), Money()};
    if (DoxNalogGod(month) > rates.childLimit) {
        return vich;
    }
    const NdflLaw& law = rates.law;
    const int children = card.child + (law.countDisabledChildren ? card.childInv : 0);
    // With child 2, childInv 1 and the law's flag on, the amount for one child is multiplied by 3;
    // with the flag off, by 2.
    vich.summa = (card.singlRod ? law.childSingleParent : law.childPerChild) *
                 static_cast<std::int64_t>(children);
    return vich;
}

}  // namespace

void AddDoxKod(const QString& kod, const QString& kodSkid, bool yesDox, Money summa, Money sumSkid,
               int month, DoxList& list) {
    if (kod.isEmpty() || summa.isZero() || month < 1 || month > 12) {
        return;
    }
    const QString code = kod.left(kCodeWidth);
    const QString skid = kodSkid.left(kCodeWidth);
    for (TRecDoxKod& line : list) {
        if (linesMatch(line, code, skid, yesDox)) {
            line.Summa[month - 1] += summa;
            line.SumSkid[month - 1] += sumSkid;
            if (line.KodSkid.text().isEmpty()) {
                line.KodSkid.assign(skid);
            }
            return;
        }
    }
    TRecDoxKod line;
    line.Kod.assign(code);
    line.KodSkid.assign(skid);
    line.Summa[month - 1] = summa;
    line.SumSkid[month - 1] = sumSkid;
    line.YesDox = yesDox;
    list.push_back(line);
}

void FillDoxFlags(NdflSource& source, DoxList& list) {
    for (TRecDoxKod& line : list) {
        line.NoOblag = false;
        line.Opn = true;
        line.Group.assign(QString());
        const QString kod = line.Kod.text();
        if (kod.isEmpty()) {
            continue;
        }
        if (const auto info = source.vidDox(kod)) {
            line.NoOblag = info->noOblag;
            line.Opn = info->opn;
            line.Group.assign(info->group.left(1));
        }
    }
}

void SetKodOut(NdflSource& source) {
    for (TRecDoxKod& line : ListDoxMes) {
        const QString kod = line.Kod.text();
        if (!line.YesDox || kod.isEmpty()) {
            continue;
        }
        if (const auto info = source.vidDox(kod)) {
            // Lines are not merged again after the swap, so two income codes with the same output
            // code stay two lines.
            line.Kod.assign(info->kodOut.left(kCodeWidth));
        }
    }
}

void ListDoxBild(NdflSource& source, int startMonth, int lastMonth) {
    const NdflCard card = source.card();
    ListDoxGod.clear();
    ListDoxMes.clear();
    for (const DoxRow& row : source.doxRows(card.key, lastMonth)) {
        if (row.mes < 1 || row.mes > lastMonth) {
            continue;
        }
        AddDoxKod(row.kod, row.kodSkid, row.yesDox, row.summa, row.sumSkid, row.mes, ListDoxGod);
        if (row.mes >= startMonth) {
            AddDoxKod(row.kod, row.kodSkid, row.yesDox, row.summa, row.sumSkid, row.mes,
                      ListDoxMes);
        }
    }
    // The flags must be set before AutoVichBild runs, because the income limits count only lines
    // with Opn set and an empty Group.
    FillDoxFlags(source, ListDoxGod);
    FillDoxFlags(source, ListDoxMes);
    if (card.autoVich) {
        AutoVichBild(source, startMonth, lastMonth, card.rezident);
    }
    SetKodOut(source);
}

void AutoVichBild(NdflSource& source, int startMonth, int lastMonth, bool rezident) {
    const NdflCard card = source.card();
    // When the last month of work lies before startMonth the loop below does not run, but the old
    // deduction lines are removed all the same.
    const int last = std::min(MesDataOut(card.dataOut), lastMonth);
    std::erase_if(ListDoxMes, [](const TRecDoxKod& line) { return !line.YesDox; });
    if (!rezident) {
        return;
    }
    for (int m = std::max(startMonth, 1); m <= last; ++m) {
        for (const MonthVich& vich :
             {lgotOfMonth(card, source.rates(), m), childOfMonth(card, source.rates(), m)}) {
            if (vich.summa > Money()) {
                AddDoxKod(vich.kod, QString(), false, vich.summa, Money(), m, ListDoxMes);
            }
        }
    }
}

MonthVich VichLgotMes(NdflSource& source, int month) {
    return lgotOfMonth(source.card(), source.rates(), month);
}

MonthVich VichChildMes(NdflSource& source, int month) {
    return childOfMonth(source.card(), source.rates(), month);
}

Money DoxNalogGod(int month) {
    Money base;
    for (const TRecDoxKod& line : ListDoxGod) {
        if (!line.YesDox || !line.Opn || !line.Group.text().isEmpty()) {
            continue;
        }
        for (int m = 1; m <= std::min(month, 12); ++m) {
            base += line.Summa[m - 1] - line.SumSkid[m - 1];
        }
    }
    // The floor applies to the total, not to each line, so a line with more deductions than income
    // lowers the others: 5000 - 0 and 1000 - 4000 give 2000.
    return base > Money() ? base : Money();
}

}  // namespace melta
