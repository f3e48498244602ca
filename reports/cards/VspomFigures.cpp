/*
 * Turns the ESN records of persons into the named text variables of the statement and sums them
 * for the closing row. For each walk a fresh VspomFigures takes one addRow per included person,
 * and totals then prints the sums and the summary derived from them. The static excludedRow and
 * emptyRowSet write rows that touch no sum. Separate functions prepare the record of a row, the
 * headcount share, the order of persons and the regression marker.
 */
#include "reports/cards/VspomFigures.h"

#include "core/EsnLaw.h"
#include "core/MesESN.h"

#include <algorithm>

namespace melta {
namespace {

// The amount variables that addRow writes. excludedRow and emptyRowSet blank them through this
// list, so a new amount in addRow belongs here too; otherwise an excluded person would show the
// figure of the row before.
const QStringList& rowAmountNames() {
    static const QStringList names = {
        QStringLiteral("All"),     QStringLiteral("Base"),    QStringLiteral("NoMinBase"),
        QStringLiteral("NoNalog"), QStringLiteral("Dogovor"), QStringLiteral("Lgoty"),
        QStringLiteral("OblBj"),   QStringLiteral("OblPf"),   QStringLiteral("OblFSS"),
        QStringLiteral("OblOMS"),  QStringLiteral("AvBj"),    QStringLiteral("AvPfSTR"),
        QStringLiteral("AvPfNAK"), QStringLiteral("SumPf"),   QStringLiteral("AvFSS"),
        QStringLiteral("AvFOMS"),  QStringLiteral("AvTOMS"),  QStringLiteral("Chislen")};
    return names;
}

// The rate variables of addRow, kept for the same blanking.
const QStringList& rateNames() {
    static const QStringList names = {QStringLiteral("AvBjStav"),    QStringLiteral("AvPfSTRStav"),
                                      QStringLiteral("AvPfNAKStav"), QStringLiteral("SumPfStav"),
                                      QStringLiteral("AvFSSStav"),   QStringLiteral("AvFOMSStav"),
                                      QStringLiteral("AvTOMSStav")};
    return names;
}

// Variables that totals fills and a person's row does not; emptyRowSet blanks them because totals
// does not run without persons.
const QStringList& summaryNames() {
    static const QStringList names = {
        QStringLiteral("sOblBj"), QStringLiteral("sOblFSS"), QStringLiteral("sOblOMS"),
        QStringLiteral("VichPF"), QStringLiteral("LgBj"),    QStringLiteral("LgFSS"),
        QStringLiteral("LgFOMS"), QStringLiteral("LgTOMS"),  QStringLiteral("IsBj"),
        QStringLiteral("IsFSS"),  QStringLiteral("IsFOMS"),  QStringLiteral("IsTOMS"),
        QStringLiteral("NacBj"),  QStringLiteral("NacFSS"),  QStringLiteral("NacFOMS"),
        QStringLiteral("NacTOMS")};
    return names;
}

// A zero amount leaves its cell blank. The test is on the rounded text, so an amount that prints
// as 0.00 is blank as well.
QString rowText(Money amount) {
    const QString text = amount.toString(2);
    return text == QLatin1String("0.00") ? QString() : text;
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The amounts shown as NoNalog and taken off the income in Base. PeriodExemptProfit is left out
// because it has its own column and is subtracted separately.
Money noTax(const TRecOneMesESN& r) {
    return r[EsnRec::PeriodExemptBenefit] + r[EsnRec::PeriodExemptNat] +
           r[EsnRec::PeriodExemptHelp] + r[EsnRec::PeriodExemptUnion] +
           r[EsnRec::PeriodExemptOther];
}

// The amounts shown as Lgoty. A sum above zero also changes how addRow computes the person's part
// of NacBj.
Money benefits(const TRecOneMesESN& r) {
    return r[EsnRec::PeriodExemptInvalid] + r[EsnRec::PeriodExemptTravel] +
           r[EsnRec::PeriodExemptCourt];
}

Money imputedPf(const TRecOneMesESN& r) {
    return r[EsnRec::PeriodPfrImputedInsurance] + r[EsnRec::PeriodPfrImputedFunded];
}

// The column goes straight into the rate table with no range check. totals uses 1 for FSS, 2 for
// FOMS and 3 for TOMS.
long double relief(int column) {
    return kEsnDisabledReliefRates.rates[static_cast<std::size_t>(column)];
}

}  // namespace

QString VspomExcludedText() {
    return QStringLiteral("И с к л ю ч е н (а)   и з    о т ч е т а    п о    Е С Н");
}

QString VspomRateText(Money num, Money base) {
    // Tested before the base, so a zero amount is blank even over a zero base; the next test then
    // keeps the division from a zero divisor.
    if (num.isZero()) {
        return QString();
    }
    if (base.isZero()) {
        return QStringLiteral("0.0 %");
    }
    // Both raw values carry the same scale, which cancels out: 2800 over 10000 gives "28.0 %".
    const long double percent =
        static_cast<long double>(num.raw()) / static_cast<long double>(base.raw()) * 100.0L;
    return Money::fromDouble(percent).toString(1) + QStringLiteral(" %");
}

// Starts from the period record and replaces six fields by the difference of two year-to-date
// records. A base of 60000 up to June and 25000 up to March gives 35000 for April to June. The
// other fields stay as they are in r.
TRecOneMesESN VspomRowRecord(const TRecOneMesESN& r, const TRecOneMesESN& toLast,
                             const TRecOneMesESN& beforeFirst) {
    TRecOneMesESN row = r;
    for (int k : {EsnRec::PeriodBudgetBase, EsnRec::PeriodMedicalBase, EsnRec::PeriodFssBase,
                  EsnRec::PeriodPfrBase, EsnRec::PeriodExemptInvalid, EsnRec::PeriodExemptHelp}) {
        row[k] = toLast[k] - beforeFirst[k];
    }
    return row;
}

// The average of the monthly headcount over the period. For months 4 to 6 with 1, 1 and 0.5 the
// sum 2.5 is divided by 3, about 0.83.
double VspomShare(const TRecOneMesESN& r, int first, int last) {
    // A period that is reversed or ends before month 1 gives 0, which also keeps the divisor below
    // from being zero or negative.
    if (last <= 0 || last < first) {
        return 0;
    }
    long double sum = 0;
    for (int m = std::max(first, 1); m <= last; ++m) {
        // Month m lies m places after HeadcountBefore, so January is the first element behind it.
        sum += static_cast<long double>(r[EsnRec::HeadcountBefore + m].raw());
    }
    return static_cast<double>(sum / Money::kScale / (last - first + 1));
}

void VspomFigures::setPerson(const VspomSink& sink, const VspomPerson& p) {
    sink(QStringLiteral("TabN"), p.tabN);
    sink(QStringLiteral("Fam"), p.surname);
    sink(QStringLiteral("Imya"), p.name);
    sink(QStringLiteral("Otch"), p.patron);
    sink(QStringLiteral("DatR"), dateText(p.datBorn));
    sink(QStringLiteral("Pol"), p.man ? QStringLiteral("M") : QStringLiteral("Ж"));
    sink(QStringLiteral("DateIn"), dateText(p.dataIn));
    sink(QStringLiteral("DateOut"), dateText(p.dataOut));
}

void VspomFigures::addRow(const VspomSink& sink, const VspomPerson& p, const TRecOneMesESN& r,
                          double share) {
    setPerson(sink, p);
    sink(QStringLiteral("Iskluchen"), QString());
    // These two sums have no cell in the row; they feed sOblPF, VichPF and sSumPFVmen in totals.
    totVmen_ += r[EsnRec::PeriodExemptImputed];
    totVmenPf_ += imputedPf(r);
    const Money pfBase = r[EsnRec::PeriodPfrBase];
    const Money medBase = r[EsnRec::PeriodMedicalBase];
    const Money sumPf = r[EsnRec::PeriodPfrInsurance] + r[EsnRec::PeriodPfrFunded];
    // Prints a value and adds the same value to its total, so a column and its sum cannot drift
    // apart. A blank cell still counts in the sum.
    const auto amount = [&sink](const char* name, Money value, Money& total) {
        sink(QString::fromLatin1(name), rowText(value));
        total += value;
    };
    const auto rate = [&sink](const char* name, Money num, Money base) {
        sink(QString::fromLatin1(name), VspomRateText(num, base));
    };
    amount("All", r[EsnRec::PeriodIncome], all_);
    // Income less the profit exemption and the untaxed amounts: 30000 with 2000 and 1000 gives
    // 27000. Civil contracts and benefits are not deducted here.
    amount("Base", r[EsnRec::PeriodIncome] - r[EsnRec::PeriodExemptProfit] - noTax(r), base_);
    amount("NoMinBase", r[EsnRec::PeriodExemptProfit], noMin_);
    amount("NoNalog", noTax(r), noNalog_);
    amount("Dogovor", r[EsnRec::PeriodExemptCivil], dogovor_);
    amount("Lgoty", benefits(r), lgoty_);
    amount("OblBj", r[EsnRec::PeriodBudgetBase], oblBj_);
    amount("OblPf", pfBase, oblPf_);
    amount("OblFSS", r[EsnRec::PeriodFssBase], oblFss_);
    amount("OblOMS", medBase, oblOms_);
    amount("AvBj", r[EsnRec::PeriodBudgetTax], avBj_);
    rate("AvBjStav", r[EsnRec::PeriodBudgetTax], r[EsnRec::PeriodBudgetBase]);
    amount("AvPfSTR", r[EsnRec::PeriodPfrInsurance], avPfStr_);
    rate("AvPfSTRStav", r[EsnRec::PeriodPfrInsurance], pfBase);
    amount("AvPfNAK", r[EsnRec::PeriodPfrFunded], avPfNak_);
    rate("AvPfNAKStav", r[EsnRec::PeriodPfrFunded], pfBase);
    amount("SumPf", sumPf, sumPf_);
    rate("SumPfStav", sumPf, pfBase);
    amount("AvFSS", r[EsnRec::PeriodFssTax], avFss_);
    rate("AvFSSStav", r[EsnRec::PeriodFssTax], r[EsnRec::PeriodFssBase]);
    amount("AvFOMS", r[EsnRec::PeriodFfomsTax], avFoms_);
    // FOMS and TOMS have separate taxes but share the medical base.
    rate("AvFOMSStav", r[EsnRec::PeriodFfomsTax], medBase);
    amount("AvTOMS", r[EsnRec::PeriodTfomsTax], avToms_);
    rate("AvTOMSStav", r[EsnRec::PeriodTfomsTax], medBase);
    const Money budgetTax = r[EsnRec::PeriodBudgetTax];
    // The formula depends on the person, so it is summed here and cannot be rebuilt from the
    // column totals. With benefits it is the budget tax times benefitShare. Without them it is the
    // tax less the pension contributions plus their imputed part: 2800 with 1400 and 100 gives
    // 1500.
    totNacBj_ += benefits(r) > Money() ? budgetTax * kEsnCardBudgetRate.benefitShare
                                       : budgetTax - sumPf + imputedPf(r);
    sink(QStringLiteral("Chislen"), rowText(Money::fromDouble(share)));
    // Adds the unrounded share: three persons with one third each show 0.33 but total 1.00.
    chislen_ += share;
}

void VspomFigures::excludedRow(const VspomSink& sink, const VspomPerson& p) {
    setPerson(sink, p);
    for (const QString& name : rowAmountNames()) {
        sink(name, QString());
    }
    for (const QString& name : rateNames()) {
        sink(name, QString());
    }
    // Must follow setPerson, which has just written both dates; likewise "All" gets its mark only
    // after the loop has blanked it.
    sink(QStringLiteral("DateIn"), QString());
    sink(QStringLiteral("DateOut"), QString());
    sink(QStringLiteral("All"), QStringLiteral("Искл"));
    sink(QStringLiteral("Iskluchen"), VspomExcludedText());
}

void VspomFigures::emptyRowSet(const VspomSink& sink) {
    for (const char* name :
         {"TabN", "Fam", "Imya", "Otch", "DatR", "Pol", "DateIn", "DateOut", "Iskluchen"}) {
        sink(QString::fromLatin1(name), QString());
    }
    for (const QStringList* names : {&rowAmountNames(), &rateNames(), &summaryNames()}) {
        for (const QString& name : *names) {
            sink(name, QString());
        }
    }
}

// Writes the sums into the same variables as the rows do, so it may run only when the last
// person's row is done. The label goes into Fam, which is why that name is missing from the
// blanked ones.
void VspomFigures::totals(const VspomSink& sink, int persons) const {
    for (const char* name :
         {"TabN", "Imya", "Otch", "DatR", "Pol", "DateIn", "DateOut", "Iskluchen"}) {
        sink(QString::fromLatin1(name), QString());
    }
    sink(QStringLiteral("Fam"), QStringLiteral("Итого:"));
    const auto amount = [&sink](const char* name, Money value) {
        // Unlike in a person's row, a zero total is printed as 0.00.
        sink(QString::fromLatin1(name), value.toString(2));
    };
    const auto rate = [&sink](const char* name, Money num, Money base) {
        // The rate comes from the summed amounts, not from averaging the rows: 2800 of 10000 and
        // 2000 of 40000 give 9.6 %. A zero total base leaves the cell blank, where a row could
        // show "0.0 %".
        sink(QString::fromLatin1(name), base.isZero() ? QString() : VspomRateText(num, base));
    };
    amount("All", all_);
    amount("Base", base_);
    amount("NoMinBase", noMin_);
    amount("NoNalog", noNalog_);
    amount("Dogovor", dogovor_);
    amount("Lgoty", lgoty_);
    amount("OblBj", oblBj_);
    amount("OblPf", oblPf_);
    amount("OblFSS", oblFss_);
    amount("OblOMS", oblOms_);
    amount("AvBj", avBj_);
    rate("AvBjStav", avBj_, oblBj_);
    amount("AvPfSTR", avPfStr_);
    rate("AvPfSTRStav", avPfStr_, oblPf_);
    amount("AvPfNAK", avPfNak_);
    rate("AvPfNAKStav", avPfNak_, oblPf_);
    amount("SumPf", sumPf_);
    rate("SumPfStav", sumPf_, oblPf_);
    amount("AvFSS", avFss_);
    rate("AvFSSStav", avFss_, oblFss_);
    amount("AvFOMS", avFoms_);
    rate("AvFOMSStav", avFoms_, oblOms_);
    amount("AvTOMS", avToms_);
    rate("AvTOMSStav", avToms_, oblOms_);
    amount("Chislen", Money::fromDouble(chislen_));
    sink(QStringLiteral("KolichPeople"), QString::number(persons));

    // Pension contributions without their imputed part; this result also enters IsBj below.
    const Money vichPf = sumPf_ - totVmenPf_;
    // The budget relief multiplies two rates, whereas the three funds below take a single relief
    // rate each.
    const Money lgBj = lgoty_ * (kEsnCardBudgetRate.rate * kEsnCardBudgetRate.benefitShare);
    const Money lgFss = lgoty_ * relief(1);
    const Money lgFoms = lgoty_ * relief(2);
    const Money lgToms = lgoty_ * relief(3);
    amount("sOblBj", oblBj_ + lgoty_);
    amount("sOblFSS", oblFss_ + lgoty_);
    amount("sOblOMS", oblOms_ + lgoty_);
    amount("VichPF", vichPf);
    amount("LgBj", lgBj);
    amount("LgFSS", lgFss);
    amount("LgFOMS", lgFoms);
    amount("LgTOMS", lgToms);
    // Adds back what NacBj left out. For one person without benefits, with tax 2800, contributions
    // 1400 and imputed 100, VichPF is 1300 and NacBj 1500, which together give the full 2800.
    amount("IsBj", vichPf + lgBj + totNacBj_);
    amount("IsFSS", lgFss + avFss_);
    amount("IsFOMS", lgFoms + avFoms_);
    amount("IsTOMS", lgToms + avToms_);
    amount("NacBj", totNacBj_);
    amount("NacFSS", avFss_);
    amount("NacFOMS", avFoms_);
    amount("NacTOMS", avToms_);
    amount("sOblPF", oblPf_ - totVmen_);
    amount("sSumPFVmen", totVmenPf_);
}

VspomMarker VspomExclusion(int persons) {
    const EsnRegressionExclusion& law = kEsnRegressionExclusion;
    // A headcount exactly at the limit still takes shareUpTo.
    const bool above = persons > law.headcountLimit;
    const int count = static_cast<int>(RegressionExcludedPersons(persons));
    // Adding 0.5 before the cut to an integer rounds to the nearest percent, so a share stored
    // slightly under 0.29 still prints as 29. The percent is only for the label; the count is
    // computed apart from it.
    const int percent = static_cast<int>((above ? law.shareAbove : law.shareUpTo) * 100 + 0.5);
    return {count, QString::number(percent) + QStringLiteral("%\r") + QString::number(count) +
                       QStringLiteral("\rчел.")};
}

// A positive result puts b first, so larger bases lead. SortVspomList uses only the sign, not the
// size of the number.
std::int32_t CompareVspomBase(const TVspomItem& a, const TVspomItem& b) {
    if (b.Base > a.Base) {
        return 5;
    }
    return b.Base < a.Base ? -5 : 0;
}

void SortVspomList(QList<TVspomItem>& list) {
    // The stable sort keeps persons with equal bases in the order in which they came, so the ranks
    // do not change from run to run on the same data.
    std::stable_sort(list.begin(), list.end(), [](const TVspomItem& a, const TVspomItem& b) {
        return CompareVspomBase(a, b) < 0;
    });
}

}  // namespace melta
