/*
 * Sums pension contribution figures of persons by age group and turns them into named report
 * variables. addPerson adds one person's records to acc_, the bracket table, the headcount sums
 * and, for the full form, the base lists; finish reduces acc_ to the 20 lines; writeVariables
 * hands lines, brackets and rates to the sink. They must run in that order, because lineText and
 * accumulated read lines_, which is empty until finish. In the full form the period lines take
 * their totals from the same rounded bracket rows that section 2 prints, so the two sections
 * agree.
 */
#include "reports/pfr/PfAvFigures.h"

#include "calclib/Ml04_Dll.h"
#include "core/ClipStr.h"
#include "core/EsnLaw.h"
#include "core/MesESN.h"
#include "reports/frame/funct.h"

#include <algorithm>
#include <cmath>

namespace melta {
namespace {

// Indexed by line group k - 1, so the order must match the cases of lineValue and lineShare.
// finish decodes the bytes as UTF-8, so the source must stay in that encoding.
const char* const kGroupCaptions[4] = {
    "Налоговая база для начисления страховых взносов",
    "Сумма начисленых авансовых платежей по страховым взносам на обязательное пенсионное "
    "страхование",
    "Из них Сумма начисленых авансовых платежей по страховым взносам на страховую часть "
    "трудовой пенсии",
    "Сумма начисленых авансовых платежей по страховым взносам на накопительную часть трудовой "
    "пенсии",
};
// Indexed by j - 1 for the lines after the first of a group: the quarter, then its three months.
// The leading spaces are part of the text and give the indentation.
const char* const kMonthCaptions[4] = {
    "   в том числе последний квартал отчетного периода",
    "        из него: 1 месяц",
    "                 2 месяц",
    "                 3 месяц",
};
const char* const kGroupNames[3] = {"52", "53", "67"};
// Parallel to the first index of PrintedBrackets, as is kPrintedTotals: a field moved here must
// also move in the kPrinted constants and in the member list of printedBrackets.
const char* const kPrintedNames[5] = {"base", "novmen", "sumstr", "sumnak", "chis"};
const char* const kPrintedTotals[5] = {"sbase", "snovmen", "sSumStr", "sSumNak", "sChis"};

// Column a/b/c and the e share of line group k (1..4) from an age-group record.
Money lineValue(int k, const TRecOneMesESN& r) {
    switch (k) {
        case 1:
            return r[EsnRec::PeriodPfrBase];
        case 2:
            return r[EsnRec::PeriodPfrInsurance] + r[EsnRec::PeriodPfrFunded];
        case 3:
            return r[EsnRec::PeriodPfrInsurance];
        default:
            return r[EsnRec::PeriodPfrFunded];
    }
}

// The value of lineValue less its imputed-income counterpart. Group 2 equals group 3 plus group 4
// here as well, which lets roundToPrinted rebuild column e of group 2 from the other two.
Money lineShare(int k, const TRecOneMesESN& r) {
    switch (k) {
        case 1:
            return r[EsnRec::PeriodPfrBase] - r[EsnRec::PeriodExemptImputed];
        case 2:
            return (r[EsnRec::PeriodPfrInsurance] + r[EsnRec::PeriodPfrFunded]) -
                   (r[EsnRec::PeriodPfrImputedInsurance] + r[EsnRec::PeriodPfrImputedFunded]);
        case 3:
            return r[EsnRec::PeriodPfrInsurance] - r[EsnRec::PeriodPfrImputedInsurance];
        default:
            return r[EsnRec::PeriodPfrFunded] - r[EsnRec::PeriodPfrImputedFunded];
    }
}

// Stays a Money, so rounded cells can be added and subtracted with the unrounded ones in lines_.
Money wholeRoubles(Money m) {
    return Money::fromInt(CurrToRub(m));
}

// Goes through Money so that averages round by the same CurrToRub rule as amounts. Headcounts pass
// through it too, not only roubles.
std::int64_t roubles(double value) {
    return CurrToRub(Money::fromDouble(value));
}

QString wholeOrEmpty(std::int64_t value) {
    return value == 0 ? QString() : QString::number(value);
}

// "%.0f" and "%f" of an amount: formatted from the fixed-point value itself, an exact half
// going away from zero (120002.50 gives "120003").
QString fixed0(Money m) {
    return m.isZero() ? QString() : m.toString(0);
}

QString fixed2(Money m) {
    return m.isZero() ? QString() : m.toString(2);
}

// An empty text stands for a rate without a base, which also keeps the division away from zero.
// The format must take one double: 1400 on a base of 10000 gives "14" with "%.0f" and "14.00" with
// "%.2f".
QString percent(Money part, Money base, const char* format) {
    if (base.isZero()) {
        return {};
    }
    return QString::asprintf(format, part.toDouble() / base.toDouble() * 100.0);
}

}  // namespace

QString DigitCell(const QString& text, int i) {
    // Cell 15 takes the last character. For "1234" cell 12 gives pos 1, the "1", cell 15 gives pos
    // 4, the "4", and cells 1 to 11 fall below 1 and stay empty. Of a text longer than 15
    // characters only the last 15 are reached. i must not exceed 15.
    const int pos = static_cast<int>(text.size()) - 15 + i;
    return pos < 1 ? QString() : QString(text.at(pos - 1));
}

// Raising lastMonth to 3 keeps the quarter months n_ - 2 to n_ at 1 or above, so writeQuarters can
// divide by them. The table is held by reference and must outlive this object.
PfAvFigures::PfAvFigures(PfVariant variant, int lastMonth, bool regression,
                         PfBracketTable& brackets)
    : variant_(variant),
      n_(std::max(lastMonth, 3)),
      regression_(variant == PfVariant::Full && regression),
      brackets_(brackets) {}

// group must be 0, 1 or 2, since it indexes acc_ directly. Call once per person: each call adds to
// the sums, and nothing here recognises a person already added.
void PfAvFigures::addPerson(PfPersonSource& source, int group, int first, int lastIncome) {
    const int f = std::max(first, 1);
    const int last = n_ > lastIncome ? lastIncome : n_;
    TRecOneMesESN r = source.allMes(last, f);
    // Only a person whose base is partly exempt comes here. The imputed contributions of the
    // period are then replaced by the sum of the single months' values from f to last; with no
    // exempt part, or a wholly exempt base, the period record keeps its own.
    if (variant_ == PfVariant::Full && Money() < r[EsnRec::PeriodExemptImputed] &&
        r[EsnRec::PeriodExemptImputed] < r[EsnRec::PeriodPfrBase]) {
        r[EsnRec::PeriodPfrImputedInsurance] = r[EsnRec::PeriodPfrImputedFunded] = Money();
        for (int m = f; m <= last; ++m) {
            const TRecOneMesESN w = source.allMes(m, f);
            r[EsnRec::PeriodPfrImputedInsurance] += w[EsnRec::MonthPfrImputedInsurance];
            r[EsnRec::PeriodPfrImputedFunded] += w[EsnRec::MonthPfrImputedFunded];
        }
    }
    // chisl completes the record before it is summed; AddPfBrackets expects a record in that
    // state.
    source.chisl(f, r);
    ::SumRecEsn(r, acc_[group][0], true);
    AddPfBrackets(brackets_, r, n_, group);
    for (int k = 1; k <= 3; ++k) {
        const int m = n_ - 3 + k;
        // A quarter month after the last income starts from a zeroed record, but the person still
        // passes through chisl and the sums, and in the full form still gets an entry in the
        // month's list.
        r = TRecOneMesESN{};
        if (m <= lastIncome) {
            r = source.allMes(m, f);
        }
        source.chisl(f, r);
        ::SumRecEsn(r, acc_[group][1 + k], false);
        ::SumRecEsn(r, acc_[group][1], false);
        if (variant_ == PfVariant::Full) {
            // The base runs from the start of the period through month m, not for the month alone,
            // to match what accumulated(k) gives for all persons.
            lists_[k - 1].push_back(CurrToRub(r[EsnRec::PeriodPfrBase]));
        }
    }
    // r is still the record of month n_, left by the last pass above, and all three headcount sums
    // read it. With n_ = 6 they add the cells of January to April, to May and to June;
    // writeQuarters divides them by 4, 5 and 6.
    for (int k = 1; k <= 3; ++k) {
        const int m = n_ - 3 + k;
        for (int i = 0; i < m; ++i) {
            h_[k - 1] += r[EsnRec::HeadcountJanuary + i].toDouble();
        }
    }
}

void PfAvFigures::finish(int monthsSetting) {
    lines_.clear();
    for (int n = 1; n <= 20; ++n) {
        const int k = (n - 1) / 5 + 1;
        const int j = (n - 1) % 5;
        PfLine line;
        line.code = PadL(QString::number(k * 100 + j * 10), 4, QLatin1Char('0'));
        line.caption = QString::fromUtf8(kGroupCaptions[k - 1]);
        line.caption = j == 0 ? line.caption + QStringLiteral(" за отчетный период, всего")
                              : QString::fromUtf8(kMonthCaptions[j - 1]);
        for (int g = 0; g < 3; ++g) {
            const Money v = lineValue(k, acc_[g][j]);
            line.col[g] = v;
            line.col[3] += v;
            if (variant_ == PfVariant::Full) {
                line.col[4] += lineShare(k, acc_[g][j]);
            }
        }
        lines_.push_back(line);
    }
    if (variant_ != PfVariant::Full) {
        return;
    }
    roundToPrinted(monthsSetting);
}

// Whole roubles as the form prints them, every total the sum of the printed parts beside it:
// month lines are rounded per age group, the quarter line is the sum of its months, the
// period lines of the base and of both parts are the totals of section 2 (the sums of its
// rounded bracket rows), column d is a + b + c, and the 0200 group is 0300 + 0400. A report
// of the first quarter has one period: its third month takes what rounding leaves over.
// Column e keeps its own rounding: it is a share of d, not a part of it.
void PfAvFigures::roundToPrinted(int monthsSetting) {
    auto at = [this](int k, int j) -> PfLine& { return lines_[(k - 1) * 5 + j]; };
    const PrintedBrackets printed = printedBrackets();
    for (int k : {1, 3, 4}) {
        const int field = k == 1 ? kPrintedBase : (k == 3 ? kPrintedStr : kPrintedNak);
        for (int x = 0; x < 5; ++x) {
            Money s;
            for (int j = 2; j <= 4; ++j) {
                at(k, j).col[x] = wholeRoubles(at(k, j).col[x]);
                s += at(k, j).col[x];
            }
            // Column e has no bracket total to follow. In a first-quarter report the period moves
            // by the same amount as the quarter, so the difference between the two is kept.
            if (x == 4) {
                if (monthsSetting <= 3) {
                    at(k, 0).col[x] = at(k, 0).col[x] - at(k, 1).col[x] + s;
                }
                at(k, 1).col[x] = s;
                continue;
            }
            if (x < 3) {
                at(k, 0).col[x] = Money::fromInt(printed[field][PfBracketTable::kRows][x]);
            }
            at(k, 1).col[x] = s;
            if (monthsSetting <= 3) {
                // Months of 333.40, 333.30 and 333.30 round to 333 each, so s is 999 against a
                // printed period of 1000. The missing rouble goes to the third month, making it
                // 334, and the quarter line becomes 1000.
                at(k, 4).col[x] += at(k, 0).col[x] - s;
                at(k, 1).col[x] = at(k, 0).col[x];
            }
        }
        for (int j = 0; j < 5; ++j) {
            PfLine& line = at(k, j);
            // Replaces whatever the loop above left in column d, so d always equals the printed a,
            // b and c.
            line.col[3] = line.col[0] + line.col[1] + line.col[2];
        }
    }
    for (int j = 0; j < 5; ++j) {
        for (int x = 0; x < 5; ++x) {
            // The period cell of column e can still hold kopecks here, so both parts are rounded
            // before they are added.
            at(2, j).col[x] = wholeRoubles(at(3, j).col[x]) + wholeRoubles(at(4, j).col[x]);
        }
    }
}

// Section 2 in whole roubles: rows 1, 2, 5, 8 and the first parts 3 and 6 rounded, the
// remainders 4 and 7 what is left of 2 and 5, row 9 the sum of rows 1, 2, 5 and 8.
PfAvFigures::PrintedBrackets PfAvFigures::printedBrackets() const {
    // The order gives the first index of the result and must agree with kPrintedBase, kPrintedStr
    // and kPrintedNak.
    static constexpr std::array<Money, 3> TPfBracket::*fields[4] = {
        &TPfBracket::Base, &TPfBracket::NoVmen, &TPfBracket::SumStr, &TPfBracket::SumNak};
    PrintedBrackets p{};
    for (int g = 0; g < 3; ++g) {
        for (int r = 1; r < PfBracketTable::kRows; ++r) {
            const TPfBracket& b = brackets_[r];
            for (int f = 0; f < 4; ++f) {
                p[f][r][g] = CurrToRub((b.*fields[f])[g]);
            }
            p[kPrintedChis][r][g] = roubles(b.Chis[g]);
        }
        // Only the base and the base without imputed income are split over rows 3, 4, 6 and 7; the
        // contributions have nothing there to balance.
        for (int f = 0; f < 2; ++f) {
            p[f][4][g] = p[f][2][g] - p[f][3][g];
            p[f][7][g] = p[f][5][g] - p[f][6][g];
        }
        for (int f = 0; f < kPrintedFields; ++f) {
            p[f][9][g] = p[f][1][g] + p[f][2][g] + p[f][5][g] + p[f][8][g];
        }
    }
    return p;
}

QString PfAvFigures::lineText(int n, int column) const {
    const Money m = lines_.at(n - 1).col[column];
    return variant_ == PfVariant::Full ? fixed0(m) : fixed2(m);
}

// Call after finish. In the full form this may clear NoVmen in the caller's bracket table and
// column e of lines_, so both can differ afterwards from what finish left.
void PfAvFigures::writeVariables(const VariableSink& sink) {
    if (variant_ == PfVariant::Full) {
        Money sb;
        Money sn;
        for (int r = 1; r <= PfBracketTable::kRows; ++r) {
            for (int g = 0; g < 3; ++g) {
                sb += brackets_[r].Base[g];
                sn += brackets_[r].NoVmen[g];
            }
        }
        // Equal sums mean that no imputed income was found. The repeated figures are then zeroed
        // before writing, so they print as blanks instead of copies of the base and of column d.
        noImputed_ = sb == sn;
        if (noImputed_) {
            for (int r = 1; r <= PfBracketTable::kRows; ++r) {
                brackets_[r].NoVmen = {};
            }
        }
    }
    writeBrackets(sink);
    writeRates(sink);
    if (noImputed_) {
        for (PfLine& line : lines_) {
            line.col[4] = Money();
        }
    }
    writeLines(sink);
    if (variant_ == PfVariant::Full) {
        writeDigits(sink, 1);
    }
    writeQuarters(sink);
}

void PfAvFigures::writeLines(const VariableSink& sink) {
    static const char* const columns[5] = {"a", "b", "c", "d", "e"};
    const int count = variant_ == PfVariant::Full ? 5 : 4;
    for (int n = 1; n <= 20; ++n) {
        for (int x = 0; x < count; ++x) {
            sink(QString::fromLatin1(columns[x]) + QString::number(n), lineText(n, x));
        }
    }
}

void PfAvFigures::writeDigits(const VariableSink& sink, int firstP) const {
    for (int p = firstP; p <= 3; ++p) {
        QString t = lineText(12 + p, 3);
        QString u = lineText(17 + p, 3);
        if (t.isEmpty()) {
            t = QStringLiteral("0");
        }
        if (u.isEmpty()) {
            u = QStringLiteral("0");
        }
        for (int i = 1; i <= 15; ++i) {
            const QString suffix = QString::number(p) + (i < 10 ? QStringLiteral("0") : QString()) +
                                   QString::number(i);
            sink(QStringLiteral("Str") + suffix, DigitCell(t, i));
            sink(QStringLiteral("Nak") + suffix, DigitCell(u, i));
        }
    }
}

void PfAvFigures::writeBrackets(const VariableSink& sink) const {
    struct Field {
        const char* name;
        const char* total;
        std::array<Money, 3> TPfBracket::*values;
    };
    static const Field fields[] = {
        {"base", "sbase", &TPfBracket::Base},
        {"novmen", "snovmen", &TPfBracket::NoVmen},
        {"sumstr", "sSumStr", &TPfBracket::SumStr},
        {"sumnak", "sSumNak", &TPfBracket::SumNak},
    };
    const PrintedBrackets printed = printedBrackets();
    for (int r = 1; r <= PfBracketTable::kRows; ++r) {
        const QString row = QString::number(r);
        const TPfBracket& b = brackets_[r];
        if (variant_ == PfVariant::Simple) {
            for (const Field& f : fields) {
                // The simple form has no figures without imputed income, just as writeLines gives
                // it no column e.
                if (f.values == &TPfBracket::NoVmen) {
                    continue;
                }
                for (int g = 0; g < 3; ++g) {
                    sink(QString::fromLatin1(f.name) + QString::fromLatin1(kGroupNames[g]) + row,
                         fixed2((b.*f.values)[g]));
                }
            }
            for (int g = 0; g < 3; ++g) {
                sink(QStringLiteral("chis") + QString::fromLatin1(kGroupNames[g]) + row,
                     wholeOrEmpty(static_cast<std::int64_t>(std::nearbyint(b.Chis[g]))));
            }
            continue;
        }
        for (int f = 0; f < kPrintedFields; ++f) {
            std::int64_t total = 0;
            for (int g = 0; g < 3; ++g) {
                const std::int64_t v = printed[f][r][g];
                total += v;
                sink(QString::fromLatin1(kPrintedNames[f]) + QString::fromLatin1(kGroupNames[g]) +
                         row,
                     wholeOrEmpty(v));
            }
            sink(QString::fromLatin1(kPrintedTotals[f]) + row, wholeOrEmpty(total));
        }
        for (const char* name : {"tarifstr52", "tarifstr53", "tarifstr67", "starifstr",
                                 "tarifnak52", "tarifnak53", "tarifnak67", "starifnak"}) {
            sink(QString::fromLatin1(name) + row, QString());
        }
    }
}

void PfAvFigures::writeRates(const VariableSink& sink) const {
    // Rates come from row 1 alone, the persons below the first limit, whose base is not split
    // between intervals.
    const TPfBracket& b = brackets_[1];
    if (variant_ == PfVariant::Simple) {
        sink(QStringLiteral("tarif104"), percent(b.SumStr[0], b.Base[0], "%.2f"));
        sink(QStringLiteral("tarif108"), percent(b.SumStr[1], b.Base[1], "%.2f"));
        sink(QStringLiteral("tarif1010"), percent(b.SumNak[1], b.Base[1], "%.2f"));
        sink(QStringLiteral("tarif1014"), percent(b.SumStr[2], b.Base[2], "%.2f"));
        sink(QStringLiteral("tarif1016"), percent(b.SumNak[2], b.Base[2], "%.2f"));
        return;
    }
    sink(QStringLiteral("tarifStr521"), percent(b.SumStr[0], b.Base[0], "%.0f"));
    sink(QStringLiteral("tarifStr531"), percent(b.SumStr[1], b.Base[1], "%.0f"));
    sink(QStringLiteral("tarifNak531"), percent(b.SumNak[1], b.Base[1], "%.0f"));
    sink(QStringLiteral("tarifStr671"), percent(b.SumStr[2], b.Base[2], "%.0f"));
    sink(QStringLiteral("tarifNak671"), percent(b.SumNak[2], b.Base[2], "%.0f"));
    sink(QStringLiteral("starifstr1"), QString());
    sink(QStringLiteral("starifnak1"), QString());
}

// Works back from the period total: with 900 for the period, 300 in month 3 and 250 in month 2,
// the results for k = 3, 2 and 1 are 900, 600 and 350.
Money PfAvFigures::accumulated(int k) const {
    const Money c3 = lines_.at(0).col[3];
    const Money c2 = c3 - lines_.at(4).col[3];
    const Money c1 = c2 - lines_.at(3).col[3];
    return k == 3 ? c3 : (k == 2 ? c2 : c1);
}

void PfAvFigures::writeQuarters(const VariableSink& sink) {
    for (int k = 1; k <= 3; ++k) {
        const int m = n_ - 3 + k;
        const QString ks = QString::number(k);
        const double a = h_[k - 1] / m;
        const Money c = accumulated(k);
        const QString months = m == 0 ? QString() : QString::number(m);
        if (variant_ == PfVariant::Simple) {
            sink(QStringLiteral("kolmes") + ks, months);
            const auto mes = static_cast<std::int64_t>(std::nearbyint(a));
            sink(QStringLiteral("mes") + ks, a == 0 ? QStringLiteral("0") : QString::number(mes));
            sink(QStringLiteral("summ") + ks, fixed2(c));
            continue;
        }
        std::vector<std::int32_t>& list = lists_[k - 1];
        // Largest bases first, so the persons left out below are those with the highest. The list
        // is sorted in place, and baseList returns this order afterwards.
        std::sort(list.begin(), list.end(), std::greater<>());
        static const char* const names[] = {"mes",     "summ",     "ChelIskl", "SumIskl",
                                            "BaseVkl", "SredBase", "BaseMes"};
        // Without the regression right the variables are still sent, as empty texts.
        if (!regression_) {
            for (const char* name : names) {
                sink(QString::fromLatin1(name) + ks, QString());
            }
            sink(QStringLiteral("kolmes") + ks, QString());
            continue;
        }
        sink(QStringLiteral("kolmes") + ks, months);
        const std::int64_t avg = roubles(a);
        const std::int64_t base = CurrToRub(c);
        sink(QStringLiteral("mes") + ks, avg == 0 ? QStringLiteral("0") : QString::number(avg));
        sink(QStringLiteral("summ") + ks, wholeOrEmpty(base));
        // Takes the unrounded average, while the division below uses the rounded one.
        const std::int64_t e = RegressionExcludedPersons(a);
        // Never more persons left out than the list has.
        const auto left = std::min<std::int64_t>(e, static_cast<std::int64_t>(list.size()));
        std::int64_t sumLeft = 0;
        for (std::int64_t i = 0; i < left; ++i) {
            sumLeft += list[static_cast<std::size_t>(i)];
        }
        sink(QStringLiteral("ChelIskl") + ks, QString::number(e));
        sink(QStringLiteral("SumIskl") + ks, QString::number(sumLeft));
        sink(QStringLiteral("BaseVkl") + ks, QString::number(base - sumLeft));
        std::int64_t sred = 0;
        std::int64_t perMonth = 0;
        // Guards the division when everyone counted is left out; both averages then print as 0.
        // With base 1000000, 100000 left out, avg 10, e 1 and m 5, sred is 900000 / 9 = 100000 and
        // perMonth is 20000, taken from the already rounded sred.
        if (avg != e) {
            sred = roubles(static_cast<double>(base - sumLeft) / static_cast<double>(avg - e));
            perMonth = m == 0 ? 0 : roubles(static_cast<double>(sred) / m);
        }
        sink(QStringLiteral("SredBase") + ks, QString::number(sred));
        sink(QStringLiteral("BaseMes") + ks, QString::number(perMonth));
    }
}

}  // namespace melta
