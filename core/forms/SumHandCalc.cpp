/*
 * Finds by repeated trial how much salary to add so that a wanted sum is left in hand.
 * RashSumAfterInHand() adds a step to both income lists, has the tax recomputed and measures the
 * gap again; look() runs it and refreshes the figures to show. The lists, inHand_ and added_ carry
 * over, so a second call goes on from where the first ended.
 */
#include "core/forms/SumHandCalc.h"

#include "core/DoxList.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"

namespace melta {
namespace {

const QString kSalaryCode = QStringLiteral("2000");
constexpr std::int64_t kKopeck = Money::kScale / 100;
const Money kCloseEnough = Money::fromRaw(40 * kKopeck);
const Money kSmallestStep = Money::fromRaw(kKopeck);

Money towardsZero(Money amount, std::int64_t unit) {
    return Money::fromRaw(amount.raw() / unit * unit);
}

Money abs(Money m) {
    return m < Money() ? -m : m;
}

}  // namespace

SumHandCalc::SumHandCalc(NdflSource& source, const TRecOneMesNDFL& record, int month,
                         Money accruals, Money withholdings)
    : source_(source),
      record_(record),
      card_(source.card()),
      month_(month),
      accruals_(accruals),
      withholdings_(withholdings) {
    const NdflLaw& law = source.rates().law;
    rate_ = card_.rezident ? law.grossUpResident : law.grossUpNonResident;
    const int hired = MesDataIn(card_.dataIn);
    first_ = hired > 1 ? hired : 1;
    tax_ = record.DoxMesIs + record.NadMesIs + record.PriMesIs;
    if (tax_ < Money()) {
        tax_ = Money();
    }
    income_ = accruals;
    inHand_ = accruals - withholdings - tax_;
    shown_ = inHand_;
}

TRecOneMesNDFL SumHandCalc::recompute() {
    if (card_.autoVich) {
        AutoVichBild(source_, first_, month_, card_.rezident);
    }
    // Starting from record_ each time keeps one trial's sums out of the next.
    TRecOneMesNDFL copy = record_;
    SumListNdfl(source_, card_.key, month_, first_, copy);
    NalogOfRec(source_.rates(), card_.rezident, copy);
    return copy;
}

Money SumHandCalc::taxOf(const TRecOneMesNDFL& copy) const {
    // The record's tax for the month plus the growth of DoxIs: month parts of 1000 and DoxIs going
    // from 5000 to 5130 give 1130.
    return copy.DoxIs - record_.DoxIs + record_.DoxMesIs + record_.NadMesIs + record_.PriMesIs;
}

bool SumHandCalc::RashSumAfterInHand(Money target) {
    const Money gap = target - inHand_;
    // At a rate of 13, a gap of 870 gives 870 + 870 / 87 * 13 = 1000. Later steps add just the gap
    // that remains.
    Money step = gap + gap / static_cast<long double>(100 - rate_) * std::int64_t{rate_};
    Money total;
    Money left = inHand_;
    bool reached = false;
    for (int i = 0; i < kMaxSteps && !reached; ++i) {
        const Money w = towardsZero(step, kKopeck);
        AddDoxKod(kSalaryCode, QString(), true, w, Money(), month_, ListDoxGod);
        AddDoxKod(kSalaryCode, QString(), true, w, Money(), month_, ListDoxMes);
        const Money newTax = taxOf(recompute());
        total += w;
        // total covers this call and added_ the earlier ones, so added_ must not grow until the
        // loop is over.
        left = accruals_ + total - withholdings_ - newTax + added_;
        step = target - left;
        const Money over = left - target;
        reached = (over >= Money() && over <= kCloseEnough) || abs(step) <= kSmallestStep;
    }
    inHand_ = left;
    added_ += total;
    return reached;
}

bool SumHandCalc::look(Money target) {
    const bool reached = RashSumAfterInHand(target);
    const TRecOneMesNDFL r2 = recompute();
    tax_ = taxOf(r2);
    income_ = r2.DoxMes;
    shown_ = income_ - withholdings_ - tax_;
    return reached;
}

Money SumHandCalc::amountToWrite() const {
    // 1234.56 gives 1234, and -1234.56 gives -1234.
    return towardsZero(added_, Money::kScale);
}

}  // namespace melta
