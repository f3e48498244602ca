/*
 * Turns one person's income rows into a record of incomes, bases, exempt amounts and taxes for a
 * range of months. ListBaseESNBild groups the rows into one line per reduction code, FillLgotESN
 * adds the limits, and SumBaseESN adds the lines up into the record. MesESNFromList then fills in
 * the taxes, from stored rows or through AutoMesESN. The bases must be summed first, because
 * SumBaseESN clears the record and the tax steps read the bases from it. VeriESNCard compares the
 * taxes so obtained with a fresh calculation on the scales.
 */
#include "core/MesESN.h"

#include "core/CommVar.h"
#include "core/Ml_Tool.h"

namespace melta {

TListBaseESN ListBaseESN;

namespace {

constexpr int kMonthExempt = EsnRec::MonthExempt;
constexpr int kPeriodExempt = EsnRec::PeriodExempt;
// This is 55, so adding a month of 1..12 reaches cells 56..67; a month counted from 0 would hit
// cell 55, the period's exempt "ВМЕН" amount.
constexpr int kMonthIncome = EsnRec::MonthIncomeBefore;
constexpr int kPeriodBenefit = EsnRec::PeriodBenefit;
constexpr int kMonthBenefit = EsnRec::MonthBenefit;

// Which bases a reduction code leaves, and where its exempt amount is kept.
struct CodeRule {
    int category = -1;  // EsnExempt, -1: none
    int benefit = -1;   // sub-code 0..5, -1: none
    // True means that the exempt part is taken off this base; false leaves the amount in it.
    bool budget = false, pfr = false, medical = false, fss = false;
};

CodeRule ruleOf(const QString& code, bool earlyYear) {
    struct Entry {
        const char16_t* code;
        int category;
        int benefit;
        bool budget, pfr, medical, fss;
    };
    // The flags follow the order budget, PFR, medical, FSS. Benefit sub-codes carry both a
    // category and a sub-code, so a "БОЛН" amount is counted in the benefit total and in its own
    // cell. "ИНОС" has no category: it lowers the PFR base without showing up among the exempt
    // amounts.
    static const Entry kTable[] = {
        {u"ПРОЧ", kExemptOther, -1, true, true, true, true},
        {u"1НАТ", kExemptNat, -1, true, true, true, true},
        {u"2ПМЩ", kExemptHelp, -1, true, true, true, true},
        {u"3МДК", kExemptHelp, -1, true, true, true, true},
        {u"4ПРФ", kExemptUnion, -1, true, true, true, true},
        {u"6ПРБ", kExemptProfit, -1, true, true, true, true},
        {u"7СУД", kExemptCourt, -1, true, true, false, false},
        {u"8СЛЖ", kExemptTravel, -1, true, true, true, true},
        {u"9ДОГ", kExemptCivil, -1, false, false, false, true},
        {u"ВМЕН", kExemptImputed, -1, true, false, true, true},
        {u"ПОСБ", kExemptBenefit, -1, true, true, true, true},
        {u"БОЛН", kExemptBenefit, 0, true, true, true, true},
        {u"РАНО", kExemptBenefit, 1, true, true, true, true},
        {u"БЕРМ", kExemptBenefit, 2, true, true, true, true},
        {u"РОЖД", kExemptBenefit, 3, true, true, true, true},
        {u"1,5Л", kExemptBenefit, 4, true, true, true, true},
        {u"ПОГР", kExemptBenefit, 5, true, true, true, true},
        {u"ИНОС", -1, -1, false, true, false, false},
    };
    if (code == u"5ИНВ") {
        // Disabled persons' payments leave the bases only in the years up to 2004; later the
        // relief is deducted from the tax instead.
        return {kExemptInvalid, -1, earlyYear, false, earlyYear, earlyYear};
    }
    for (const Entry& e : kTable) {
        // The match is exact. Every code in the table has four characters, the length to which the
        // list's codes are cut.
        if (code == QStringView(e.code)) {
            return {e.category, e.benefit, e.budget, e.pfr, e.medical, e.fss};
        }
    }
    // An unknown or empty code leaves no base and has no category, so its amount is taxed in full.
    return {};
}

// Exempt part of one month's amount under the line's limit.
Money exemptOf(const TRecBaseESN& line, Money amount, Money exemptSoFar) {
    // No limit means that the whole amount is exempt.
    if (line.maxSum <= Money()) {
        return amount;
    }
    // Limit for the period: with 4000 allowed and 3000 already used, an amount of 1500 gets 1000,
    // and later amounts get 0. A monthly limit, below, ignores what was used before. In both cases
    // a negative amount passes through unchanged and so reduces the exempt total.
    if (line.lGod) {
        return exemptSoFar + amount <= line.maxSum ? amount : line.maxSum - exemptSoFar;
    }
    return amount <= line.maxSum ? amount : line.maxSum;
}

void zero(TRecOneMesESN& R) {
    InitRecOneMesESN(R);
}

}  // namespace

EsnSettings CurrentEsnSettings() {
    EsnSettings s;
    // Without a reporting year the default of 2004 stays, and with it the rules of the early
    // years.
    s.year = OtchGodYear() > 0 ? OtchGodYear() : s.year;
    if (ProgIni) {
        const QString main = QStringLiteral("Main");
        s.autoEsn = ProgIni->readBool(main, QStringLiteral("bAutoESN"), false);
        s.kodLgotEsn = ProgIni->readString(main, QStringLiteral("sKodLgotESN"), QString());
    }
    return s;
}

void ListBaseESNBild(EsnInput& input, const EsnSettings& settings, int from, int to,
                     const QString& personKey, TListBaseESN& list) {
    list.clear();
    for (const EsnIncomeRow& row : input.incomeRows(personKey, from, to)) {
        // The month is used as an index into twelve amounts below, so a row outside 1..12 must not
        // get through.
        if (!row.yesDox || row.month < 1 || row.month > 12) {
            continue;
        }
        // Rows whose codes share the first four characters fall into one line; rows without a code
        // share a line with an empty one, which FillLgotESN names later.
        const QString code = row.kodEsnSk.left(4);
        auto line = std::find_if(list.begin(), list.end(),
                                 [&](const TRecBaseESN& l) { return l.code == code; });
        if (line == list.end()) {
            TRecBaseESN fresh;
            fresh.code = code;
            list.append(fresh);
            line = list.end() - 1;
        }
        line->amounts[row.month - 1] += row.summa;
    }
    FillLgotESN(input, settings, list);
}

void FillLgotESN(EsnInput& input, const EsnSettings& settings, TListBaseESN& list) {
    // The code from the settings, when given, takes precedence over the one on the person's card.
    const QString defaultCode =
        settings.kodLgotEsn.isEmpty() ? input.person().skidEsn : settings.kodLgotEsn;
    for (TRecBaseESN& line : list) {
        // Reset first, so that a code without a reduction row ends up with no limit, counted over
        // the period and taking part in the ESN.
        line.maxSum = Money();
        line.lGod = true;
        line.noAll = false;
        if (line.code.isEmpty()) {
            line.code = defaultCode.left(4);
        }
        // With no default code either, the line stays unnamed and ruleOf leaves it fully taxed.
        if (line.code.isEmpty()) {
            continue;
        }
        if (const auto found = input.reduction(line.code)) {
            line.maxSum = found->maxSum;
            line.lGod = found->lGod;
            line.noAll = found->noAll;
        }
    }
}

// Example: "2ПМЩ" with a period limit of 4000, 3000 in January and 2000 in February, range 1..2.
// The exempt parts are 3000 and 1000, so the period has income 5000, exempt 4000 and base 1000,
// and the month has income 2000, exempt 1000 and base 1000.
void SumBaseESN(const TListBaseESN& list, const EsnSettings& settings, int last, int first,
                TRecOneMesESN& R) {
    zero(R);
    if (last < first) {
        return;
    }
    // The bounds are clamped after the test above. A range 0..0 passes that test, becomes 1..0 and
    // sums nothing, so the record stays zero.
    first = std::max(first, 1);
    last = std::min(last, 12);
    for (const TRecBaseESN& line : list) {
        // Such a line is left out of the incomes as well, not only out of the bases.
        if (line.noAll) {
            continue;
        }
        // Declared outside the loop on purpose: afterwards amt and ex still hold the last month
        // and feed the month cells, while tot and cum hold the whole range and feed the period
        // cells.
        Money cum, tot, amt, ex;
        for (int m = first; m <= last; ++m) {
            amt = line.amounts[m - 1];
            tot += amt;
            ex = exemptOf(line, amt, cum);
            cum += ex;
            R[kMonthIncome + m] += amt;
        }
        R[EsnRec::PeriodIncome] += tot;
        R[EsnRec::MonthIncome] += amt;

        const CodeRule rule = ruleOf(line.code, settings.earlyYear());
        if (rule.category >= 0) {
            R[kMonthExempt + rule.category] += ex;
            R[kPeriodExempt + rule.category] += cum;
        }
        if (rule.benefit >= 0) {
            R[kMonthBenefit + rule.benefit] += ex;
            R[kPeriodBenefit + rule.benefit] += cum;
        }
        // Same order as the four base cells. For "7СУД" with 1000 and no limit, the budget and PFR
        // bases get 0, the medical and FSS bases 1000.
        const std::array<bool, 4> excluded{rule.budget, rule.pfr, rule.medical, rule.fss};
        for (int b = 0; b < 4; ++b) {
            R[EsnRec::PeriodBudgetBase + b] += tot - (excluded[b] ? cum : Money());
            R[EsnRec::MonthBudgetBase + b] += amt - (excluded[b] ? ex : Money());
        }
    }
}

void ScaleESNToMonth(EsnInput& input, const EsnSettings& settings, int month, TRecOneMesESN& R) {
    // Up to 2004 the month's TARIF mark chooses the scale; later years take the regressive one
    // regardless of the mark. AutoMesESN may pass month 0, for which there is no FIRMES row and
    // the answer is false.
    const bool regressive = settings.earlyYear() ? input.firmesTarif(month) : true;
    const EsnPerson p = input.person();
    const EsnScaleSet scales = input.scales(0, PensAgeGroup(p.datBorn, p.man));
    const TScaleESNResult res = CalcESNScale(R, regressive, scales, settings.earlyYear());
    for (int i = 0; i < 6; ++i) {
        R[EsnRec::PeriodTax + i] = res.amounts[i];
    }
    // The scale result holds the six taxes first and the four reliefs from index 6 on.
    for (int i = 0; i < 4; ++i) {
        R[EsnRec::PeriodRelief + i] = res.amounts[6 + i];
    }
}

// Taxes come as differences of cumulative results, each summed from the start month of work: a up
// to the month before first, b up to the month before last, c up to last. For work since January
// and a range 4..6, cumulative taxes of 300, 500 and 600 give 600 - 300 = 300 for the period and
// 600 - 500 = 100 for June. R must already hold the bases of first..last, and the list must reach
// back to the start of work.
void AutoMesESN(EsnInput& input, const EsnSettings& settings, const TListBaseESN& list, int last,
                int first, TRecOneMesESN& R) {
    const int w = MesDataIn(input.person().dataIn, settings.year);
    TRecOneMesESN a, b, c;
    SumBaseESN(list, settings, first - 1, w, a);
    ScaleESNToMonth(input, settings, first - 1, a);
    SumBaseESN(list, settings, last - 1, w, b);
    ScaleESNToMonth(input, settings, last - 1, b);
    SumBaseESN(list, settings, last, w, c);
    ScaleESNToMonth(input, settings, last, c);

    for (int i = 0; i < 6; ++i) {
        R[EsnRec::PeriodTax + i] = c[EsnRec::PeriodTax + i] - a[EsnRec::PeriodTax + i];
        R[EsnRec::MonthTax + i] = c[EsnRec::PeriodTax + i] - b[EsnRec::PeriodTax + i];
    }
    for (int i = 0; i < 4; ++i) {
        R[EsnRec::PeriodRelief + i] = c[EsnRec::PeriodRelief + i] - a[EsnRec::PeriodRelief + i];
        R[EsnRec::MonthRelief + i] = c[EsnRec::PeriodRelief + i] - b[EsnRec::PeriodRelief + i];
    }
    R[EsnRec::MonthPfrImputedInsurance] = R[EsnRec::MonthPfrImputedFunded] = Money();
    // "ВМЕН" payments stay in the PFR base, so their part of the contribution is split off in
    // proportion: a contribution of 140 on a base of 1000, of which 500 is "ВМЕН", gives 70. A
    // zero base would mean dividing by zero, so the shares then stay zero.
    if (!R[EsnRec::MonthPfrBase].isZero()) {
        R[EsnRec::MonthPfrImputedInsurance] =
            (c[EsnRec::PeriodPfrInsurance] - b[EsnRec::PeriodPfrInsurance]) *
            R[EsnRec::MonthExemptImputed] / R[EsnRec::MonthPfrBase];
        R[EsnRec::MonthPfrImputedFunded] =
            (c[EsnRec::PeriodPfrFunded] - b[EsnRec::PeriodPfrFunded]) *
            R[EsnRec::MonthExemptImputed] / R[EsnRec::MonthPfrBase];
    }
    // Not cleared here as the month's shares are: SumBaseESN has already left these cells at zero.
    if (!R[EsnRec::PeriodPfrBase].isZero()) {
        R[EsnRec::PeriodPfrImputedInsurance] = R[EsnRec::PeriodPfrInsurance] *
                                               R[EsnRec::PeriodExemptImputed] /
                                               R[EsnRec::PeriodPfrBase];
        R[EsnRec::PeriodPfrImputedFunded] =
            R[EsnRec::PeriodPfrFunded] * R[EsnRec::PeriodExemptImputed] / R[EsnRec::PeriodPfrBase];
    }
}

namespace {

void readStoredTaxes(EsnInput& input, const QString& unic, int last, int first, TRecOneMesESN& R) {
    for (int m = first; m <= last; ++m) {
        // A month without a stored row counts as zero taxes.
        const EsnMonthTaxes taxes = input.storedMonth(unic, m).value_or(EsnMonthTaxes{});
        for (int i = 0; i < 6; ++i) {
            // Overwritten on each turn, so after the loop the month cells hold the last month,
            // while the period cells below add up; they must be zero on entry.
            R[EsnRec::MonthTax + i] = taxes[i];
        }
        R[EsnRec::MonthPfrImputedInsurance] = R[EsnRec::MonthPfrImputedFunded] = Money();
        if (!R[EsnRec::MonthPfrBase].isZero()) {
            R[EsnRec::MonthPfrImputedInsurance] = R[EsnRec::MonthPfrInsurance] *
                                                  R[EsnRec::MonthExemptImputed] /
                                                  R[EsnRec::MonthPfrBase];
            R[EsnRec::MonthPfrImputedFunded] =
                R[EsnRec::MonthPfrFunded] * R[EsnRec::MonthExemptImputed] / R[EsnRec::MonthPfrBase];
        }
        // Eight cells, not six: the two "ВМЕН" shares follow the taxes directly in both the month
        // and the period block.
        for (int i = 0; i < 8; ++i) {
            R[EsnRec::PeriodTax + i] += R[EsnRec::MonthTax + i];
        }
    }
}

}  // namespace

void OneMenAllMesESN(EsnInput& input, const EsnSettings& settings, int last, int first,
                     TRecOneMesESN& R, TListBaseESN& list) {
    zero(R);
    // The record is then all zero and the caller's list is left as it was.
    if (last < first) {
        return;
    }
    const EsnPerson p = input.person();
    const int dataIn = MesDataIn(p.dataIn, settings.year);
    // Built from the start of work, not from first, because automatic mode needs the earlier
    // months for its cumulative sums: a start in February with a range 4..6 gathers 2..6.
    ListBaseESNBild(input, settings, dataIn > 0 ? dataIn : 1, last, p.key, list);
    MesESNFromList(input, settings, list, last, first, R);
}

void MesESNFromList(EsnInput& input, const EsnSettings& settings, const TListBaseESN& list,
                    int last, int first, TRecOneMesESN& R) {
    SumBaseESN(list, settings, last, first, R);
    if (last < first) {
        return;
    }
    if (settings.autoEsn) {
        AutoMesESN(input, settings, list, last, first, R);
    } else {
        readStoredTaxes(input, input.person().unic, last, first, R);
    }
}

bool VeriESNCard(EsnInput& input, const EsnSettings& settings, int lastMonth, int lastDox,
                 const std::function<void(const QString&)>& protLine, TListBaseESN& list) {
    const EsnPerson p = input.person();
    const int n = std::min(lastDox, lastMonth);
    const int dataIn = MesDataIn(p.dataIn, settings.year);
    const int s = std::max(dataIn, 1);
    if (p.noEsn) {
        return false;
    }
    // Used only for the wording of the protocol; it repeats the choice ScaleESNToMonth makes for
    // the recalculation.
    const bool regressive = settings.earlyYear() ? input.firmesTarif(n) : true;

    TRecOneMesESN stored, check;
    OneMenAllMesESN(input, settings, n, s, stored, list);
    // Both sides cover the same months: a start month below 1 is raised to 1 by SumBaseESN here
    // and by s above.
    SumBaseESN(list, settings, n, dataIn, check);
    ScaleESNToMonth(input, settings, n, check);
    const QString defaultCode = settings.kodLgotEsn.isEmpty() ? p.skidEsn : settings.kodLgotEsn;
    const auto reduction = input.reduction(defaultCode);
    const QString reductionName = reduction ? reduction->name : QString();

    // In the order of the period tax cells, as the loop below uses one index for both.
    static const char16_t* const kFaults[6] = {
        u"Ошибка в исчислении ЕСН в Бюджет ",
        u"Ошибка в исчислении ЕСН в ФФОМС ",
        u"Ошибка в исчислении ЕСН в TФОМС ",
        u"Ошибка в исчислении ЕСН в ФСС ",
        u"Ошибка в исчислении ЕСН в ПФР страховая часть ",
        u"Ошибка в исчислении ЕСН в ПФР накопительная часть ",
    };
    bool written = false;
    for (int i = 0; i < 6; ++i) {
        // The comparison is exact, without a tolerance. The line shows the stored amount, then
        // "#", then the recalculated one.
        if (stored[EsnRec::PeriodTax + i] != check[EsnRec::PeriodTax + i]) {
            protLine(QString::fromUtf16(kFaults[i]) + stored[EsnRec::PeriodTax + i].toString(2) +
                     QStringLiteral("#") + check[EsnRec::PeriodTax + i].toString(2) +
                     QStringLiteral(" по проверке"));
            written = true;
        }
    }
    // The closing lines are written only after a difference, so a card that agrees adds nothing to
    // the protocol.
    if (!written) {
        return false;
    }
    const QString indent(5, QLatin1Char(' '));
    protLine(QStringLiteral("------"));
    protLine(indent + QStringLiteral("Проверка с 1 по ") + QString::number(n) +
             QStringLiteral(" месяц."));
    protLine(indent + QStringLiteral("По настройке есть отметка о ") +
             (regressive ? QStringLiteral("Регрессивной") : QStringLiteral("Максимальной")) +
             QStringLiteral(" ставке ЕСН."));
    if (reductionName != QStringLiteral("-")) {
        protLine(indent + QStringLiteral("Использовано условие (льгота)") + reductionName);
    }
    protLine(indent + QStringLiteral("Протокол проверки карточки: ") + p.key);
    return true;
}

// Court, travel, civil-contract and disabled persons' amounts are not part of this sum; profit and
// "ВМЕН" payments are taken off separately in EsnLine0100Base.
Money EsnNotTaxedExempt(const TRecOneMesESN& R) {
    return R[EsnRec::PeriodExemptBenefit] + R[EsnRec::PeriodExemptNat] +
           R[EsnRec::PeriodExemptHelp] + R[EsnRec::PeriodExemptUnion] +
           R[EsnRec::PeriodExemptOther];
}

// A code belongs to one category, so no amount is subtracted twice. Income of 10000 with 1000
// profit payments, 500 material help and 2000 "ВМЕН" gives 6500.
Money EsnLine0100Base(const TRecOneMesESN& R) {
    return R[EsnRec::PeriodIncome] - R[EsnRec::PeriodExemptProfit] - EsnNotTaxedExempt(R) -
           R[EsnRec::PeriodExemptImputed];
}

}  // namespace melta
