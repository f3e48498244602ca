/*
 * Accumulates money records person by person and then turns the sums into named text variables.
 * addPerson adds to three sets of records, the bracket grid and table 4, so it must have run for
 * the whole list before finish or setCells is called. finish only reads the sums; setCells also
 * writes the grid's total column and may raise the table 4 headcount, yet calling it again gives
 * the same texts. The expense totals at the end share no state with the class: they read typed
 * texts through a callback and return new texts.
 */
#include "reports/fss/Fss4Figures.h"

#include "calclib/Ml04_Dll.h"
#include "core/EsnLaw.h"
#include "core/MesESN.h"
#include "reports/frame/funct.h"

#include <cmath>
#include <optional>

namespace melta {
namespace {

QString rub(Money m) {
    return QString::number(CurrToRub(m));
}

// Whole persons: an exact half goes to the even neighbour.
QString persons(Money m) {
    // Works on the scaled integer, so a half is recognised exactly. 2.5 gives whole 2 with half a
    // unit left and stays 2, because 2 is even; 3.5 becomes 4.
    const std::int64_t raw = m.raw();
    std::int64_t whole = raw / Money::kScale;
    std::int64_t rest = raw % Money::kScale;
    // Integer division cuts toward zero, so a negative value is moved to the whole number below it
    // with a positive rest. -2.5 becomes -3 plus one half and, -3 being odd, ends as -2.
    if (rest < 0) {
        rest += Money::kScale;
        --whole;
    }
    if (rest * 2 > Money::kScale || (rest * 2 == Money::kScale && whole % 2 != 0)) {
        ++whole;
    }
    return QString::number(whole);
}

// The test is made on the whole roubles, so an amount that converts to 0 leaves the cell empty
// just as a true zero does.
QString rubOrEmpty(Money m) {
    const std::int32_t r = CurrToRub(m);
    return r == 0 ? QString() : QString::number(r);
}

// Adds the shares of months 1 to last; the result is zero when last is 0. Callers divide it by
// last to get an average.
Money headShares(const TRecOneMesESN& r, int last) {
    Money s;
    for (int m = 1; m <= last; ++m) {
        s += r[EsnRec::HeadcountBefore + m];
    }
    return s;
}

}  // namespace

Fss4Figures::Fss4Figures(int last, bool onlyEnvd, int accidentRate)
    : last_(last), onlyEnvd_(onlyEnvd), rate_(accidentRate) {}

void Fss4Figures::clearVariables(const VariableSink& sink) {
    // Rows 3..7 of columns 1..10 one blank each; the rest of the grid empty, so that every
    // cell of the template has its variable even when the grid is not filled.
    for (int row = 1; row <= 12; ++row) {
        for (int col = 1; col <= 20; ++col) {
            const bool blank = row >= 3 && row <= 7 && col <= 10;
            sink(QStringLiteral("RCH%1%2").arg(row).arg(col),
                 blank ? QStringLiteral(" ") : QString());
        }
    }
    for (const char* name :
         {"NalGod", "NalBeforeKv", "NalKv", "NalMes1", "NalMes2", "NalMes3", "T41", "T42", "T43",
          "ChisALL", "ChisINV", "NeObl", "Tarif", "SumNalT"}) {
        sink(QString::fromLatin1(name), QString());
    }
    for (int k = 0; k <= 4; ++k) {
        sink(QStringLiteral("SumALL%1").arg(k), QString());
        sink(QStringLiteral("SumINV%1").arg(k), QString());
        sink(QStringLiteral("NalT%1").arg(k), QString());
    }
}

// The group is chosen once, from the first record, and kept for the month records too, so a person
// never ends up split between inv_ and oth_. All sums use plain addition, so the order of persons
// does not matter to them.
void Fss4Figures::addPerson(Fss4PersonSource& source) {
    TRecOneMesESN r = source.allMes(last_, 1);
    source.chisl(1, r);
    ::SumRecEsn(r, all_[0], true);
    const bool disabled = Money() < r[EsnRec::PeriodExemptInvalid];
    TRecOneMesESN* group = disabled ? inv_ : oth_;
    ::SumRecEsn(r, group[0], true);  // the shares come with it, once
    // With last_ = 6 the passes read months 4, 5 and 6 into records 2, 3 and 4. Record 1 receives
    // all three, which makes it the quarter. The false flag leaves the headcount shares out, so
    // they are to be read from record 0 only. last_ below 3 would ask for a month before the
    // first.
    for (int k = 1; k <= 3; ++k) {
        r = source.allMes(last_ - 3 + k, 1);
        source.chisl(1, r);
        ::SumRecEsn(r, all_[k + 1], false);
        ::SumRecEsn(r, group[k + 1], false);
        ::SumRecEsn(r, all_[1], false);
        ::SumRecEsn(r, group[1], false);
    }
    const bool man = source.isMan();
    addBrackets(r, man);
    addTable4(r, man);
}

// Row 3 of the grid holds the base, row 5 the tax, row 6 heads and row 7 women; columns 1 to 3
// take the person whatever his bracket.
void Fss4Figures::addBrackets(const TRecOneMesESN& r, bool man) {
    const Money baseAll = EsnLine0100Base(r) - r[EsnRec::PeriodExemptCivil];
    const Money base = baseAll - r[EsnRec::PeriodExemptInvalid];
    const Money tax = r[EsnRec::PeriodFssTax];
    // True when the whole income is PeriodExemptCivil and that amount is positive. Such a person
    // still adds his money but is not counted as a head.
    const bool onlyDog = (r[EsnRec::PeriodIncome] - r[EsnRec::PeriodExemptCivil]).isZero() &&
                         Money() < r[EsnRec::PeriodExemptCivil];
    // A head is a full 1 however small the shares are; averages are worked out elsewhere.
    const Money head = !headShares(r, last_).isZero() && !onlyDog ? Money::fromInt(1) : Money();
    at(3, 1) += baseAll;
    at(3, 2) += r[EsnRec::PeriodExemptInvalid];
    at(3, 3) += base;
    at(5, 3) += tax;
    at(6, 3) += head;
    if (!man) {
        at(7, 3) += head;
    }
    const std::array<int, 3>& upper = kEsnFormIntervals.upperRoubles;
    // The bracket is picked by baseAll, before PeriodExemptInvalid is taken off, while the amount
    // stored in row 3 is the reduced base. Upper bounds are inclusive: a baseAll equal to upper[0]
    // stays in column 4. Columns 6 and 8 are skipped here because they hold the excess over a
    // bound.
    const int column = baseAll <= Money::fromInt(upper[0])   ? 4
                       : baseAll <= Money::fromInt(upper[1]) ? 5
                       : baseAll <= Money::fromInt(upper[2]) ? 7
                                                             : 9;
    at(3, column) += base;
    at(5, column) += tax;
    at(6, column) += head;
    // The effective rate in percent, with two decimals, made anew from the running sums, so the
    // last person in column 4 leaves the final value. Tax 29 on a base of 1000 gives 290 before
    // the last division and 2.9 after it. The positive-base test prevents a division by zero.
    if (column == 4 && Money() < cell(3, 4)) {
        at(4, 4) = Money::fromDouble(
            std::nearbyint(cell(5, 4).toDouble() / cell(3, 4).toDouble() * 100.0 * 100.0) / 100.0);
    } else if (column == 5) {
        // Only the part above the bound goes here: a baseAll 500 roubles over upper[0] adds 500 to
        // column 6.
        at(3, 6) += baseAll - Money::fromInt(upper[0]);
    } else if (column == 7) {
        at(3, 8) += baseAll - Money::fromInt(upper[1]);
    }
}

void Fss4Figures::addTable4(const TRecOneMesESN& r, bool man) {
    // Without onlyEnvd_, a person enters table 4 only with a positive PeriodExemptImputed; with
    // it, everybody does.
    if (!(Money() < r[EsnRec::PeriodExemptImputed]) && !onlyEnvd_) {
        return;
    }
    // Shares of 1 in three of six months give an average of 0.5. The fraction is kept while
    // persons are added up, and last_ = 0 gives zero instead of a division by zero.
    const Money avg = last_ == 0 ? Money() : headShares(r, last_) / static_cast<long double>(last_);
    t4_[0] += avg;
    if (!man) {
        t4_[1] += avg;
    }
    t4_[2] += onlyEnvd_ ? r[EsnRec::PeriodIncome] - r[EsnRec::PeriodExemptBenefit]
                        : r[EsnRec::PeriodExemptImputed];
}

void Fss4Figures::finish(const VariableSink& sink) {
    setTaxVars(sink);
    setBenefits(sink);
    setAccident(sink);
}

void Fss4Figures::setTaxVars(const VariableSink& sink) const {
    // In this mode the tax variables are emptied and the benefit sum moves from Posob to PosobVM.
    // Both branches write the two names, so no earlier value survives.
    if (onlyEnvd_) {
        for (const char* name :
             {"NalGod", "NalBeforeKv", "NalKv", "NalMes1", "NalMes2", "NalMes3", "Posob"}) {
            sink(QString::fromLatin1(name), QString());
        }
        sink(QStringLiteral("PosobVM"), rub(all_[0][EsnRec::PeriodExemptBenefit]));
        return;
    }
    // The amounts are made whole first, and the third month and the part before the quarter are
    // found by subtraction, so the printed figures add up. A quarter of 100 with months of 33 and
    // 33 prints 34 for the third, whatever record 4 would give.
    const std::int32_t year = CurrToRub(all_[0][EsnRec::PeriodFssTax]);
    const std::int32_t quarter = CurrToRub(all_[1][EsnRec::PeriodFssTax]);
    const std::int32_t m1 = CurrToRub(all_[2][EsnRec::PeriodFssTax]);
    const std::int32_t m2 = CurrToRub(all_[3][EsnRec::PeriodFssTax]);
    sink(QStringLiteral("NalGod"), QString::number(year));
    sink(QStringLiteral("NalKv"), QString::number(quarter));
    sink(QStringLiteral("NalMes1"), QString::number(m1));
    sink(QStringLiteral("NalMes2"), QString::number(m2));
    sink(QStringLiteral("NalBeforeKv"), QString::number(year - quarter));
    sink(QStringLiteral("NalMes3"), QString::number(quarter - m1 - m2));
    sink(QStringLiteral("PosobVM"), QString());
    sink(QStringLiteral("Posob"), rub(all_[0][EsnRec::PeriodExemptBenefit]));
}

void Fss4Figures::setBenefits(const VariableSink& sink) const {
    const TRecOneMesESN& a = all_[0];
    const Money lines[9] = {a[EsnRec::PeriodBenefitSick],
                            a[EsnRec::PeriodBenefitPregnancy],
                            a[EsnRec::PeriodBenefitChildCare],
                            a[EsnRec::PeriodBenefitBirth],
                            a[EsnRec::PeriodBenefitBurial],
                            a[EsnRec::PeriodExemptBenefit] - a[EsnRec::PeriodBenefitSick] -
                                a[EsnRec::PeriodBenefitPregnancy] -
                                a[EsnRec::PeriodBenefitChildCare] - a[EsnRec::PeriodBenefitBirth] -
                                a[EsnRec::PeriodBenefitBurial] - a[EsnRec::PeriodBenefitEarly],
                            a[EsnRec::PeriodBenefitEarly],
                            Money(),
                            a[EsnRec::PeriodExemptBenefit]};
    for (int n = 1; n <= 9; ++n) {
        const QString own = rub(lines[n - 1]);
        const QString line = QString::number(n) + QLatin1Char('4');
        sink(QStringLiteral("T3") + line, onlyEnvd_ ? QString() : own);
        sink(QStringLiteral("T6") + line, onlyEnvd_ ? own : QString());
    }
}

void Fss4Figures::setAccident(const VariableSink& sink) const {
    std::array<Money, 4> allMoney{};
    std::array<std::int64_t, 5> sumAll{};
    std::array<std::int64_t, 5> sumInv{};
    for (int k = 0; k <= 3; ++k) {
        const TRecOneMesESN& o = oth_[k];
        const TRecOneMesESN& i = inv_[k];
        allMoney[k] = o[EsnRec::PeriodFssBase] + o[EsnRec::PeriodExemptImputed] +
                      i[EsnRec::PeriodFssBase] + i[EsnRec::PeriodExemptInvalid] +
                      i[EsnRec::PeriodExemptImputed] + o[EsnRec::PeriodExemptProfit] +
                      i[EsnRec::PeriodExemptProfit];
        sumAll[k] = CurrToRub(allMoney[k]);
        sumInv[k] = CurrToRub(i[EsnRec::PeriodFssBase] + i[EsnRec::PeriodExemptInvalid] +
                              i[EsnRec::PeriodExemptImputed]);
    }
    // Index 4, the third month, is the quarter less its first two months in whole roubles, so the
    // three months match the printed quarter.
    sumAll[4] = sumAll[1] - sumAll[2] - sumAll[3];
    sumInv[4] = sumInv[1] - sumInv[2] - sumInv[3];
    Money chisAll;
    Money chisInv;
    if (last_ > 0) {
        chisAll = (headShares(oth_[0], last_) + headShares(inv_[0], last_)) /
                  static_cast<long double>(last_);
        chisInv = headShares(inv_[0], last_) / static_cast<long double>(last_);
    }
    // Raises a positive average under one to 1 before persons rounds it; otherwise 0.4 would print
    // as 0. A true zero stays zero.
    auto atLeastOne = [](Money& m) {
        if (Money() < m && m < Money::fromInt(1)) {
            m = Money::fromInt(1);
        }
    };
    atLeastOne(chisAll);
    atLeastOne(chisInv);
    const Money neObl = oth_[0][EsnRec::PeriodIncome] + inv_[0][EsnRec::PeriodIncome] - allMoney[0];
    const double rate = rate_ / 1000.0;
    std::array<double, 5> nalT{};
    for (int k = 0; k <= 3; ++k) {
        // The rate is per mille, and payments in sumInv bear only 60 percent of it. With rate_ 2,
        // sumAll 100000 and sumInv 10000 the result is 0.002 * 96000 = 192.
        nalT[k] = rate * (static_cast<double>(sumAll[k]) - 0.4 * static_cast<double>(sumInv[k]));
    }
    nalT[4] = nalT[1] - nalT[2] - nalT[3];
    // The year's contribution is saved for SumNalT first, because nalT[0] then becomes the part
    // before the quarter.
    const double year = nalT[0];
    nalT[0] -= nalT[1];
    for (int k = 0; k <= 4; ++k) {
        sink(QStringLiteral("SumALL%1").arg(k), QString::number(sumAll[k]));
        sink(QStringLiteral("SumINV%1").arg(k), QString::number(sumInv[k]));
        sink(QStringLiteral("NalT%1").arg(k), rub(Money::fromDouble(nalT[k])));
    }
    sink(QStringLiteral("ChisALL"), persons(chisAll));
    sink(QStringLiteral("ChisINV"), persons(chisInv));
    sink(QStringLiteral("NeObl"), rub(neObl));
    sink(QStringLiteral("Tarif"), QString::asprintf("%.2f", rate * 100.0));
    sink(QStringLiteral("SumNalT"), rub(Money::fromDouble(year)));
}

void Fss4Figures::setCells(const VariableSink& sink) {
    // With onlyEnvd_ the grid variables are left as they were; only the table 4 variables are
    // written.
    if (!onlyEnvd_) {
        for (int row = 1; row <= 12; ++row) {
            Money total;
            for (int col = 1; col <= 9; ++col) {
                total += cell(row, col);
            }
            // Assigned rather than added, so a second call does not double the total. It has to
            // precede the loop that turns cells into text.
            at(row, 10) = total;
        }
        for (int row = 1; row <= 12; ++row) {
            for (int col = 1; col <= 20; ++col) {
                const Money c = cell(row, col);
                QString text;
                if (row == 3 || row == 5) {
                    text = rubOrEmpty(c);
                } else if (row == 4) {
                    text = c.isZero() ? QString() : c.toString(2);
                } else if (!c.isZero()) {
                    text = c < Money::fromInt(1) ? QStringLiteral("1") : rub(c);
                }
                sink(QStringLiteral("RCH%1%2").arg(row).arg(col), text);
            }
        }
    }
    if (Money() < t4_[0] && t4_[0] < Money::fromInt(1)) {
        t4_[0] = Money::fromInt(1);
    }
    sink(QStringLiteral("T41"), rub(t4_[0]));
    sink(QStringLiteral("T42"), rub(t4_[1]));
    sink(QStringLiteral("T43"), rub(t4_[2]));
}

namespace {

std::optional<std::int64_t> wholeNumber(const QString& text) {
    bool ok = false;
    const std::int64_t v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(v) : std::nullopt;
}

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString line3(int n) {
    return QStringLiteral("Ras3%1").arg(n);
}

QString line4(int n) {
    return QStringLiteral("Ras4%1").arg(n);
}

Fss4Totals ownTotals(const std::function<QString(const QString&)>& valueOf) {
    Fss4Totals t;
    std::int64_t sum3 = 0;
    for (int n = 1; n <= 9; ++n) {
        sum3 += wholeNumber(valueOf(line3(n))).value_or(0);
    }
    t.ras310 = QString::number(sum3);
    // Ras44 decides whether there is a total at all. "100", "20.5" and an unreadable line give
    // "120.50", but an unreadable Ras44 leaves the total empty even if later lines hold numbers.
    if (const std::optional<double> first = number(valueOf(QStringLiteral("Ras44")))) {
        double sum4 = *first;
        for (int n = 5; n <= 9; ++n) {
            sum4 += number(valueOf(line4(n))).value_or(0.0);
        }
        t.ras410 = QString::asprintf("%.2f", sum4);
    }
    return t;
}

Fss4Totals totalsAfterViewerFailed(const std::function<QString(const QString&)>& valueOf) {
    std::int64_t sum3 = 0;
    std::int64_t sum4 = 0;
    for (int n = 1; n <= 9; ++n) {
        const std::optional<std::int64_t> v3 = wholeNumber(valueOf(line3(n)));
        if (!v3) {
            continue;
        }
        sum3 += *v3;
        // Whole numbers only: "10.50" counts as unreadable here and adds 0, although ownTotals
        // would take it.
        sum4 += wholeNumber(valueOf(line4(n))).value_or(0);
    }
    return {QString::number(sum3), QString::number(sum4)};
}

}  // namespace

Fss4Totals Fss4ExpenseTotals(const std::function<QString(const QString&)>& valueOf,
                             Fss4TotalsRule rule) {
    return rule == Fss4TotalsRule::Own ? ownTotals(valueOf) : totalsAfterViewerFailed(valueOf);
}

}  // namespace melta
