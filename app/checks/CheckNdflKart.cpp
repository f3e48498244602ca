/*
 * Checks one person's yearly income, deductions and tax for consistency. CheckNdflKart works out
 * the months to look at, has the shared list ListDoxMes and a totals record filled, and then runs
 * the methods of NdflCheck over them. The list must be built first, because lines(), dismissal()
 * and limits() read it directly and don't receive it as an argument. Reference books are opened on
 * demand and stay on the row last found, from which limits and allowed codes are read. Each remark
 * updates one flag, which becomes the result.
 */
#include "app/checks/CheckNdflKart.h"

#include "core/DoxList.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/M_LibNdfl.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/NdflRates.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"

namespace melta {
namespace {

// The non-resident income codes that may carry a deduction.
const QString sNerezCodes = QStringLiteral("1530_2720_2730_2740_2760_2770_3100");

// This is a plain substring search, and a blank code is never found. The underscores in the lists
// keep neighbouring codes apart: "1530_2720" does not contain "5302".
bool occursIn(const QString& code, const QString& list) {
    const QString c = code.trimmed();
    return !c.isEmpty() && list.contains(c);
}

xbase::Table& opened(TableComponent& component) {
    if (!component.active())
        component.open();
    return component.table();
}

// On success the book stands on the row found, and incomeLine() reads its other fields right after
// the call. An order already chosen is kept. A book without an index is scanned row by row on KOD.
bool seekBook(TableComponent& component, const QString& key) {
    xbase::Table& t = opened(component);
    if (t.indexCount() > 0 && t.order() == 0)
        t.setOrder(1);
    if (t.order() > 0)
        return t.seek(key);
    for (t.first(); !t.eof(); t.skip())
        if (t.asString(u"KOD") == key)
            return true;
    return false;
}

class NdflCheck {
public:
    // The months are counted from 1 and both ends are included; array accesses therefore use month
    // - 1. The card is held by reference and must outlive the check.
    NdflCheck(TSpisDModule& m, const NdflCard& card, int first, int last)
        : m_(m), card_(card), first_(first), last_(last) {}

    void remark(const QString& line) { ok_ = ProtLine(QStringLiteral(">>>") + line, ok_); }
    bool ok() const { return ok_; }

    void lines();
    void monthIncome(const TArr12& taxable);
    void dismissal(int lastDox);
    void limits(const TArr12& taxable);
    void totals(const TRecOneMesNDFL& r, bool vzisk);

private:
    void incomeLine(const TRecDoxKod& line, Money inc, Money ded);
    void deductionLine(const TRecDoxKod& line, Money inc);

    TSpisDModule& m_;
    const NdflCard& card_;
    int first_, last_;
    bool ok_ = true;
};

// Adds up each line over the period before judging it, so a negative month that others outweigh
// causes no remark here. YesDox separates income lines from deduction lines; the latter keep their
// amount in Summa, which is why only inc is passed on for them.
void NdflCheck::lines() {
    for (const TRecDoxKod& line : ListDoxMes) {
        Money inc, ded;
        for (int month = first_; month <= last_; ++month) {
            inc += line.Summa[month - 1];
            ded += line.SumSkid[month - 1];
        }
        if (line.YesDox)
            incomeLine(line, inc, ded);
        else
            deductionLine(line, inc);
    }
}

// Compares income and deduction first, and only then consults the books. A line can collect
// several remarks, since only an income of zero or less ends the checks early.
void NdflCheck::incomeLine(const TRecDoxKod& line, Money inc, Money ded) {
    const QString kod = line.Kod.text().trimmed();
    const QString skid = line.KodSkid.text().trimmed();
    if (inc < ded)
        remark(QStringLiteral("Обнаружена запись код дохода ") + kod +
               QStringLiteral(" где сумма дохода ") + inc.toString() +
               QStringLiteral(" меньше суммы вычета ") + ded.toString() +
               QStringLiteral(" код вычета ") + skid);
    if (ded < Money())
        remark(QStringLiteral("Сумма вычета на доход отрицательное число: код дохода ") + kod +
               QStringLiteral(" сумма ") + inc.toString() + QStringLiteral(" код вычета ") + skid +
               QStringLiteral(" сумма ") + ded.toString());
    // A non-resident's deduction is accepted only for the income codes in sNerezCodes.
    if (ded > Money() && !card_.rezident && !occursIn(kod, sNerezCodes))
        remark(QStringLiteral("Для дохода ") + kod + QStringLiteral(" вычет ") + skid +
               QStringLiteral(" недопустим для нерезидентов."));
    if (!(inc > Money())) {
        remark(QStringLiteral("Обнаружена запись с отрицательной суммой дохода и кодом дохода: ") +
               kod);
        return;
    }
    if (seekBook(m_.ApTVidSkid, skid)) {
        const std::int64_t maxSum = std::int64_t(m_.ApTVidSkid.table().asDouble(u"MAX_SUM"));
        // MAX_SUM is in whole thousands, and the limit reaches to the end of the last one: 4 gives
        // 4999. A value below 1 stands for no set limit and gives 999999999999, which needs the
        // 64-bit type.
        const Money limit = Money::fromInt((maxSum >= 1 ? maxSum : 999999999) * 1000 + 999);
        if (ded > limit)
            remark(QStringLiteral("Обнаружена запись где сумма вычета больше предельно "
                                  "допустимой величины для этого вида дохода: код дохода ") +
                   kod + QStringLiteral(", код вычета ") + skid + QStringLiteral(" сумма ") +
                   ded.toString() + QStringLiteral(", предельная сумма вычета ") +
                   limit.toString());
    } else {
        remark(QStringLiteral("Обнаружена запись о доходе с неверным кодом вычета на доход: код "
                              "дохода ") +
               kod + QStringLiteral(" код вычета ") + skid);
    }
    if (seekBook(m_.ApTVidDox, kod)) {
        // The income code's row lists its permitted deduction codes in SKIDS. The test matters
        // only when something was really deducted.
        if (!m_.ApTVidDox.table().asString(u"SKIDS").contains(skid) && ded > Money())
            remark(QStringLiteral("Для кода дохода ") + kod + QStringLiteral(" код вычета ") +
                   skid + QStringLiteral(" на доход ошибочен."));
    } else {
        remark(QStringLiteral("Обнаружена запись о доходе с неверным кодом дохода: ") + kod);
    }
    if (!card_.rezident && kod == QLatin1String("4900"))
        remark(QStringLiteral("Обнаружена запись c кодом дохода ") + kod +
               QStringLiteral(" у нерезидента"));
}

// The book and residence tests are skipped for a sum of zero or less, so such a line gets a single
// remark. Otherwise an unknown code and a non-resident's deduction are reported separately.
void NdflCheck::deductionLine(const TRecDoxKod& line, Money inc) {
    const QString kod = line.Kod.text().trimmed();
    if (!(inc > Money())) {
        remark(QStringLiteral("Обнаружена запись с отрицательной суммой вычета и кодом вычета: ") +
               kod);
        return;
    }
    if (!seekBook(m_.ApTVidVich, kod))
        remark(QStringLiteral("Обнаружена запись о вычете с неверным кодом: ") + kod);
    if (!card_.rezident)
        remark(QStringLiteral("Обнаружена запись о вычете у нерезидента: ") + kod);
}

// Covers all twelve months, not just the checked period.
void NdflCheck::monthIncome(const TArr12& taxable) {
    for (int month = 1; month <= 12; ++month)
        if (taxable[month - 1] < Money())
            remark(QStringLiteral("Отрицательная сумма дохода за ") + NameMes(month, 1) +
                   QStringLiteral(" месяц"));
}

// Looks for deductions 101, 102 and 103 given after dismissal. If MesDataOut returns 5 and lastDox
// is 8, months 6, 7 and 8 are examined. lastDox arrives uncapped from the caller, so it is held to
// 12 here to stay inside the array.
void NdflCheck::dismissal(int lastDox) {
    for (const TRecDoxKod& line : ListDoxMes) {
        const QString kod = line.Kod.text().trimmed();
        if (line.YesDox || !occursIn(kod, QStringLiteral("101_102_103")))
            continue;
        for (int month = MesDataOut(card_.dataOut) + 1; month <= std::min(lastDox, 12); ++month)
            if (line.Summa[month - 1] > Money())
                remark(QStringLiteral("В ") + QString::number(month) +
                       QStringLiteral("-м месяце обнаружен вычет c кодом ") + kod +
                       QStringLiteral(" хотя сотрудник уволен ") +
                       card_.dataOut.toString(QStringLiteral("dd.MM.yyyy")));
    }
}

// Income limits of the standard deductions (Tax Code, art. 218 p. 1 pp. 3 and 4).
void NdflCheck::limits(const TArr12& taxable) {
    const NdflLaw& law = NdflLawOfYearDigit(YearDigit());
    const Money lgotLimit = Money::fromInt(law.doxodLgot);
    // Years without a separate limit for the child deductions use the limit of code 103 for them
    // too.
    const Money childLimit =
        Money::fromInt(law.childLimitOwnKey ? law.doxLgotChild : law.doxodLgot);
    for (const TRecDoxKod& line : ListDoxMes) {
        if (line.YesDox)
            continue;
        const QString kod = line.Kod.text().trimmed();
        const bool lgot = occursIn(kod, QStringLiteral("103"));
        const bool child = occursIn(kod, QStringLiteral("101_102"));
        // The income total starts again for each line and includes the current month. With 8000 a
        // month and a limit of 20000, the totals are 8000, 16000 and 24000, so a deduction is
        // reported from the third month on. A total equal to the limit still passes.
        Money total;
        for (int month = first_; month <= last_; ++month) {
            total += taxable[month - 1];
            const Money limit = lgot ? lgotLimit : childLimit;
            if ((lgot || child) && line.Summa[month - 1] > Money() && total > limit)
                remark(QStringLiteral("В ") + QString::number(month) +
                       QStringLiteral("-м месяце обнаружен вычет c кодом ") + kod +
                       QStringLiteral(" хотя доход составил ") + CurrToStr2(total));
        }
    }
}

// Works out the tax anew from the bases in the record and compares it with the stored amounts,
// then tests the withheld sums.
void NdflCheck::totals(const TRecOneMesNDFL& r, bool vzisk) {
    if (r.Doxod < Money())
        remark(QStringLiteral("Отрицательная сумма дохода за год"));
    if (r.Divid < Money())
        remark(QStringLiteral("Отрицательная сумма дивидендов за год"));
    if (r.Vigod < Money())
        remark(QStringLiteral("Отрицательная сумма дохода за год (облагаемого по 35%)"));
    // The rates of the period (Tax Code, art. 224).
    const NdflLaw& law = NdflLawOfYearDigit(YearDigit());
    const bool res = card_.rezident;
    // Residents have a rate for each kind of income, while non-residents have one rate for all
    // three. A non-resident's dividends are also taxed on the full amount Divid, not on DivObl.
    const Money basic = NalogBaseRate(res ? law.basicRate : law.nonResidentRate, r.DoxObl, {});
    const Money divid = res ? NalogBaseRate(law.dividendRate, r.DivObl, {})
                            : NalogBaseRate(law.nonResidentRate, r.Divid, {});
    const Money benefit = NalogBaseRate(res ? law.benefitRate : law.nonResidentRate, r.VigObl, {});
    // Both sides are rounded to whole units first, so 1300.40 against 1300.00 is no error.
    if (RoundInt(basic) != RoundInt(r.DoxIs))
        remark(QStringLiteral("Неверно исчислен налог на доходы."));
    if (RoundInt(divid) != RoundInt(r.NadIs))
        remark(QStringLiteral("Неверно исчислен налог на дивиденды."));
    if (RoundInt(benefit) != RoundInt(r.PriIs))
        remark(QStringLiteral("Неверно исчислен налог на доходы облагаемые по 35%."));
    if (r.DoxYd < Money())
        remark(QStringLiteral("Отрицательное значение налога на доходы."));
    if (r.NadYd < Money())
        remark(QStringLiteral("Отрицательное значение налога на дивиденды."));
    if (r.PriYd < Money())
        remark(QStringLiteral("Отрицательное значение налога на доходы облагаемых по 35%."));
    // Widening the first term makes the whole sum 64-bit.
    const std::int64_t withheld =
        std::int64_t(RoundInt(r.DoxYd)) + RoundInt(r.NadYd) + RoundInt(r.PriYd);
    // Taxable income with nothing withheld is a remark unless the card's VZISK_GNI flag is set.
    if (r.DoxObl + r.Divid + r.VigObl > Money() && withheld <= 0 && !vzisk)
        remark(QStringLiteral("Не удержан подоходный налог"));
    if ((r.Doxod + r.Divid + r.Vigod + r.Imush).isZero() && withheld == 0)
        remark(QStringLiteral("Нет сумм для отчета"));
}

}  // namespace

bool CheckNdflKart(TSpisDModule& module) {
    SpisNdflSource source(module);
    const NdflCard card = source.card();
    const int dataIn = MesDataIn(card.dataIn);
    // The period starts no earlier than month 1 and ends no later than month 12, whatever the
    // entry date and last income month give.
    const int first = dataIn > 1 ? dataIn : 1;
    const int lastDox = MesLastDox(source, card.key, card.dataOut);
    const int last = lastDox < 12 ? lastDox : 12;
    // Mind the argument order: this call takes first before last, whereas OneMenNdflMes and
    // ArrDoxNalog take last before first. Swapped integers would compile without complaint.
    ListDoxBild(source, first, last);
    TRecOneMesNDFL record;
    OneMenNdflMes(source, card.key, last, first, record);
    NdflCheck check(module, card, first, last);
    check.lines();
    TArr12 taxable;
    // This call gets only the month bounds and no source, so it has to stay behind the calls that
    // load the data.
    ArrDoxNalog(last, first, taxable);
    check.monthIncome(taxable);
    // The uncapped lastDox is passed here, unlike the capped month the check object holds.
    check.dismissal(lastDox);
    check.limits(taxable);
    check.totals(record, module.ApTableSpis.table().asBool(u"VZISK_GNI"));
    if (!check.ok())
        WriteLnOem(QStringLiteral("Протокол проверки карточки: ") + card.key);
    return !check.ok();
}

}  // namespace melta
