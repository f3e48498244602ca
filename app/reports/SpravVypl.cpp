/*
 * Adds up payments, taxes and contributions for main and other workers and prints them as a table
 * of fixed width. SpravVyplBild asks for the conditions, SpravVyplData walks the persons, and
 * SpravVyplLines lays out the finished rows. Rows go by number: personRows computes the basic
 * ones, SpravVyplAdd adds them to a column, and sumRows derives others from the column's totals.
 * SpravVyplFinish must come after the last person, because it fills the grand total and the column
 * for all persons. Years before 2005 have their own rules for the budget rows.
 */
#include "app/reports/SpravVypl.h"

#include "app/reports/OtchTxt.h"
#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/EsnLaw.h"
#include "core/LawPeriod.h"
#include "core/M_Lib.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormYslov.h"

namespace melta {
namespace {

// A table line is 2 + 25 + 1 characters for the label and 3 times 12 for the amounts, 64 in all; a
// change to a column width must change this too.
constexpr int kWidth = 64;
const QString kEquals = Replicate(QLatin1Char('='), kWidth);
const QString kDashes = Replicate(QLatin1Char('-'), kWidth);

QString cell(Money value) {
    return value.isZero() ? Space(11) : PadL(value.toString(2), 11);
}

// The values of one person for the rows that are not sums of other rows.
struct PersonRows {
    // The index is the row number, up to 40; a row that personRows does not set stays zero.
    std::array<Money, 41> v{};
};

PersonRows personRows(const TRecOneMesNDFL& n, const TRecOneMesESN& e, const SpravVyplSettings& s) {
    using namespace EsnRec;
    PersonRows p;
    auto& v = p.v;
    const bool early = IsYearBefore2005(s.year);
    v[1] = n.Doxod;
    v[2] = n.Divid;
    v[7] = n.Vigod;
    v[4] = n.DoxIs;
    v[5] = n.NadIs;
    v[8] = n.PriIs;
    v[21] = e[PeriodIncome];
    v[24] = e[PeriodExemptInvalid];
    v[22] = e[PeriodExemptBenefit];
    v[28] = e[PeriodExemptImputed];
    v[29] = e[PeriodIncome] - e[PeriodExemptImputed];
    v[11] = e[PeriodPfrInsurance];
    v[12] = e[PeriodPfrFunded];
    const bool imputed = e[PeriodExemptImputed] > Money();
    const Money imputedShares = e[PeriodPfrImputedInsurance] + e[PeriodPfrImputedFunded];
    v[26] = e[PeriodPfrInsurance] + e[PeriodPfrFunded] - (imputed ? imputedShares : Money());
    const Money relief = e[PeriodExemptInvalid] + e[PeriodExemptCourt] + e[PeriodExemptTravel];
    const long double budgetRelief = kEsnDisabledReliefRates.rates[0];
    if (!early) {
        // Built so that row 14 less rows 26 and 25 gives row 19: with tax 600, shares 1400, relief
        // 100 and imputed shares 300, row 14 is 1800, row 26 is 1100, row 25 is 100, and 600
        // remains.
        v[14] = e[PeriodBudgetTax] + e[PeriodPfrInsurance] + e[PeriodPfrFunded] +
                e[PeriodReliefBudget] - (imputed ? imputedShares : Money());
        v[25] = e[PeriodReliefBudget];
        v[19] = e[PeriodBudgetTax];
    } else if (relief > Money()) {
        // Before 2005 a person with relief counts half the budget tax, and row 25 is worked out
        // from the exempt amounts. Row 19 is left to sumRows.
        v[14] = e[PeriodBudgetTax] * 0.5L + e[PeriodPfrInsurance] + e[PeriodPfrFunded] -
                imputedShares + relief * budgetRelief;
        v[25] = relief * budgetRelief;
    } else {
        v[14] = e[PeriodBudgetTax];
    }
    v[15] = e[PeriodFssTax];
    v[16] = e[PeriodFfomsTax];
    v[17] = e[PeriodTfomsTax];
    // The exemption for the disabled is added in full only for early years; a share of it is taken
    // off in every year.
    const Money accidentBase = e[PeriodFssBase] + e[PeriodExemptProfit] + e[PeriodExemptImputed] +
                               (early ? e[PeriodExemptInvalid] : Money()) -
                               e[PeriodExemptInvalid] * kAccidentDisabledShare.share;
    // The rate is in tenths of a percent: 2 on a base of 10000.00 gives 20.00.
    v[30] = accidentBase * (s.accidentTenths / 1000.0L);
    return p;
}

// The sum rows of one column from its running totals.
void sumRows(SpravVyplRows& rows, int c, bool early) {
    auto r = [&rows, c](int row) -> Money& { return rows[std::size_t(row)][std::size_t(c)]; };
    r(3) = r(1) + r(2) + r(7);
    r(10) = r(4) + r(5) + r(8);
    r(13) = r(11) + r(12);
    if (early)
        r(19) = r(14) - r(26) - r(25);
    // Benefits above the tax make this negative, which lowers row 18: 500 less 800 gives -300.
    r(23) = r(15) - r(22);
    r(18) = r(13) + r(19) + r(23) + r(16) + r(17);
}

}  // namespace

void SpravVyplAdd(SpravVyplRows& rows, SpravVyplColumn column, const TRecOneMesNDFL& ndfl,
                  const TRecOneMesESN& esn, const SpravVyplSettings& settings) {
    const PersonRows p = personRows(ndfl, esn, settings);
    // A new basic row must be listed here, or its values never reach the totals. Row 19 is added
    // apart, since for early years sumRows derives it.
    for (int row : {1, 2, 7, 4, 5, 8, 21, 24, 22, 28, 29, 11, 12, 26, 14, 25, 15, 16, 17, 30})
        rows[std::size_t(row)][column] += p.v[std::size_t(row)];
    const bool early = IsYearBefore2005(settings.year);
    if (!early)
        rows[19][column] += p.v[19];
    sumRows(rows, column, early);
}

void SpravVyplFinish(SpravVyplRows& rows) {
    for (int c : {kColMain, kColOther}) {
        Money& total = rows[40][std::size_t(c)];
        total = Money();
        // Row 18 is left out because its parts 13, 19, 23, 16 and 17 are already here and would
        // count twice.
        for (int row : {10, 13, 16, 17, 19, 23, 30})
            total += rows[std::size_t(row)][std::size_t(c)];
    }
    for (SpravVyplLine& line : rows)
        line[kColAll] = line[kColMain] + line[kColOther];
}

QString SpravVyplRow(const QString& label, const SpravVyplLine& row) {
    QString line = QStringLiteral("| ") + PadR(label, 25, QLatin1Char('.')) + QLatin1Char('|');
    for (const Money& value : row)
        line += cell(value) + QLatin1Char('|');
    return line;
}

QStringList SpravVyplLines(const SpravVyplRows& rows, int firstMonth, int lastMonth,
                           const QString& year, const QDate& date) {
    QStringList out{
        QStringLiteral("Справка по выплатам, налогам и сборам"),
        OtchTxtPeriod(firstMonth, lastMonth, year),
        Space(10),
        QStringLiteral("Дата составления: ") + date.toString(QStringLiteral("dd.MM.yyyy")),
        kEquals,
        QStringLiteral("| ") + PadR(QStringLiteral("Наименование показателя"), 25) +
            QLatin1Char('|') + PadL(QStringLiteral("Основные"), 11) + QLatin1Char('|') +
            PadL(QStringLiteral("НЕ основные"), 11) + QLatin1Char('|') +
            PadL(QStringLiteral("По всем"), 11) + QLatin1Char('|'),
        kEquals};
    const auto row = [&](int number, const char* label) {
        out << SpravVyplRow(QString::fromUtf8(label), rows[std::size_t(number)]);
    };
    const auto empty = [&](int blanks) {
        // The blanks push the words to the right: 19 blanks and 6 characters fill the 25 of the
        // label, while 18 leave one dot. The zero line prints empty cells.
        out << SpravVyplRow(Space(blanks) + QStringLiteral("в т.ч."), SpravVyplLine{});
    };
    const auto gap = [&] { out << QStringLiteral(" ") << kEquals; };
    row(1, "Доходы");
    row(2, "Сумма дивидендов");
    row(7, "Суммы облаг. 35%");
    out << kDashes;
    row(3, "Итого доход физ. лиц");
    out << kDashes;
    row(4, "Налог на доходы");
    row(5, "Налог на дивиденды");
    row(8, "Налог на суммы по 35%");
    out << kDashes;
    row(10, "Итого налог на доходы");
    out << kEquals;
    gap();
    row(21, "Выплаты Всего");
    empty(19);
    row(24, "выплаты инвалидам ");
    row(22, "больн/лист и пособия ФСС");
    row(28, "выпл.  от ВМЕН. и УПРЩ.");
    row(29, "выпл. без ВМЕН. и УПРЩ.");
    out << kEquals;
    gap();
    row(11, "ПФР страховая часть");
    row(12, "ПФР накопительная часть");
    row(13, "Подлежит уплате ПФР (с+н)");
    empty(18);
    row(26, "   ПФР без ВМЕН и УПРОЩ");
    out << kDashes;
    row(14, "Исчислено в бюджет");
    empty(18);
    // Row 26 appears a second time, now as the deduction between row 14 and row 19.
    row(26, "      вычет в ПФР");
    row(25, "      от льгот инвалидам");
    row(19, "Итого уплата в бюджет");
    out << kDashes;
    row(15, "Исчислено в ФСС");
    row(22, "Пособия и больничные");
    row(23, "Подлежит уплате в ФСС");
    out << kDashes;
    row(16, "Подлежит уплате в ФФОМС");
    row(17, "Подлежит уплате в ТФОМС");
    out << kDashes;
    row(18, "Подлежит уплате ЕСН Всего");
    out << kDashes;
    row(30, "Начислено от несч. случаев");
    out << kEquals;
    row(40, "Итого все платежи ");
    out << kEquals;
    return out;
}

void SpravVyplData(TSpisDModule& module, SpravVyplRows& rows) {
    rows = {};
    SpravVyplSettings settings;
    settings.year = OtchGodYear();
    if (ProgIni)
        settings.accidentTenths =
            ProgIni->readInteger(QStringLiteral("FSS"), QStringLiteral("iTTravm"), 2);
    module.OpenBaseForESN();
    SpisEsnInput input(module);
    const EsnSettings esnSettings = CurrentEsnSettings();
    TListBaseESN list;
    ForEachOtchTxtPerson(module, [&](const OtchTxtPerson& p) {
        TRecOneMesESN esn;
        OneMenAllMesESN(input, esnSettings, p.last, p.first, esn, list);
        SpravVyplAdd(rows, p.main ? kColMain : kColOther, p.ndfl, esn, settings);
    });
    SpravVyplFinish(rows);
    module.CloseBaseForESN();
}

bool SpravVyplBild(TSpisDModule& module) {
    bYslovOk = YslovBild(true, false, false);
    // Returning false keeps RunOtchTxt from opening the viewer.
    if (!bYslovOk)
        return false;
    // Read after the dialog has returned, from the same settings the walk uses, so the printed
    // period matches the figures.
    const OtchTxtConditions c = ReadOtchTxtConditions();
    SpravVyplRows rows;
    SpravVyplData(module, rows);
    for (const QString& line : SpravVyplLines(rows, c.startMonth, c.lastMonth, sOtchGod, c.date))
        WriteLnOtst(line);
    return true;
}

}  // namespace melta
