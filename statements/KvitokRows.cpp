/*
 * Prepares the contents of a pay statement. BuildKvitokRows sorts the items and lays accruals and
 * withholdings side by side, FillKvitokRow turns one such row into texts, and CalcKvitokFigures
 * works out the totals separately from the rows.
 */
#include "statements/KvitokRows.h"

#include "core/LibZE.h"
#include "core/Ml_Tool.h"
#include "platform/text/CodePage.h"

#include <algorithm>

namespace melta {
namespace {

constexpr int kCodeWidth = 8;

// Right-justifying makes numeric codes sort by size: "20" comes before "100", which a plain text
// comparison would reverse. Codes longer than eight characters are not cut.
QByteArray paddedCode(const TSumNYItem& item) {
    return text::toAnsi(item.Kod.text().rightJustified(kCodeWidth, QLatin1Char(' ')));
}

QString sumText(Money sum) {
    return sum.isZero() ? QString() : CurrToStr2(sum);
}

}  // namespace

// Kind 0 is an accrual and comes first; every other kind counts as a withholding, and the code
// decides within each group.
int CompareSumNY(const TSumNYItem& a, const TSumNYItem& b) {
    const bool aAccrual = a.Kind == 0;
    const bool bAccrual = b.Kind == 0;
    if (aAccrual != bAccrual) {
        return aAccrual ? -1 : 1;
    }
    const QByteArray ka = paddedCode(a);
    const QByteArray kb = paddedCode(b);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

// Sorts the caller's own vector; items with equal codes keep their order.
QList<TKvitRow> BuildKvitokRows(std::vector<TSumNYItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const TSumNYItem& a, const TSumNYItem& b) {
        return CompareSumNY(a, b) < 0;
    });
    const auto accruals =
        std::count_if(items.begin(), items.end(), [](const TSumNYItem& i) { return i.Kind == 0; });
    const auto withholdings = static_cast<qsizetype>(items.size()) - accruals;
    // One row more than the longer side, so the last row is blank: 3 accruals and 5 withholdings
    // give 6 rows, and no items give 1.
    QList<TKvitRow> rows(std::max<qsizetype>(accruals, withholdings) + 1);
    int nachRow = 0;
    int yderRow = 0;
    for (const TSumNYItem& item : items) {
        if (item.Kind == 0) {
            TKvitRow& row = rows[nachRow++];
            row.kodNach = item.Kod.text();
            row.nameNach = item.Name.text();
            row.sumNach = item.Summa;
        } else {
            TKvitRow& row = rows[yderRow++];
            row.kodYder = item.Kod.text();
            row.nameYder = item.Name.text();
            row.sumYder = item.Summa;
        }
    }
    return rows;
}

// An index outside the rows gives empty texts.
KvitRowTexts FillKvitokRow(const QList<TKvitRow>& rows, int index) {
    KvitRowTexts t;
    if (index < 0 || index >= rows.size()) {
        return t;
    }
    const TKvitRow& row = rows.at(index);
    t.kodYder = row.kodYder;
    t.nameYder = row.nameYder;
    t.sumYder = sumText(row.sumYder);
    t.kodNach = row.kodNach;
    t.nameNach = row.nameNach;
    t.sumNach = sumText(row.sumNach);
    return t;
}

KvitokFigures CalcKvitokFigures(int month, const QString& year, const TRecOneMesNDFL& n,
                                const TRecOneMesESN& e, Money accruals, Money withholdings) {
    KvitokFigures f;
    f.mesc = NameMes(month, 1) + QLatin1Char(' ') + year;
    f.nachisl = accruals;
    f.doxod_m = n.DoxMes;
    f.ndfl_m = n.DoxMesYd + n.NadMesYd + n.PriMesYd;
    // The month's tax is added to the withholdings passed in, so those must not include it
    // already: accruals 10000, withholdings 500 and tax 1300 give yder 1800 and vedomost 8200.
    f.yder = withholdings + f.ndfl_m;
    f.vedomost = f.nachisl - f.yder;
    f.vichet = n.Vich;
    f.ndfl_g = n.DoxYd + n.NadYd + n.PriYd;
    f.doxod = n.Doxod + n.Divid + n.Vigod;
    f.skid = n.Skid;
    const Money taxable = n.DoxObl + n.DivObl + n.VigObl;
    // A negative taxable total is shown as zero.
    f.obldox = taxable > Money() ? taxable : Money();
    f.pensiya = e[2];
    f.pfrstr = e[22];
    f.pfrnak = e[23];
    // Takes out the two parts reported as pfrstr and pfrnak, so the three figures together equal
    // the sum of elements 18 to 21.
    f.socnalog = e[18] + e[19] + e[20] + e[21] - (e[22] + e[23]);
    return f;
}

}  // namespace melta
