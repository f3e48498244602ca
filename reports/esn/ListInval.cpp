/*
 * Feeds the list of disabled persons to the report row by row and formats their dates, periods and
 * groups as text. The report drives InvalDataSet through the onFirst and onNext callbacks; both
 * end in handOut, which publishes the row at count_, advances count_ and adds the incomes to the
 * running totals. Row values and totals reach the template only through the shared report
 * variables.
 */
#include "reports/esn/ListInval.h"

#include "platform/report/Variables.h"

namespace melta {

QList<TRecInval> ListInval;

namespace {

const char* const kTotals[5] = {"sInvDoxGod", "sInvDoxKvart", "sInvDoxMes1", "sInvDoxMes2",
                                "sInvDoxMes3"};
const char* const kRowVariables[10] = {"FioInv",     "NomSprav",  "DateSprav",   "DateInv",
                                       "GroupInv",   "InvDoxGod", "InvDoxKvart", "InvDoxMes1",
                                       "InvDoxMes2", "InvDoxMes3"};

}  // namespace

QString InvalDateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                          : QStringLiteral("00.00.0000");
}

QString InvalPeriodText(const QDate& begin, const QDate& end) {
    return QStringLiteral("с ") + InvalDateText(begin) + QStringLiteral(" по ") +
           InvalDateText(end);
}

QString InvalGroupText(int group) {
    switch (group) {
        case 1:
            return QStringLiteral("I");
        case 2:
            return QStringLiteral("II");
        case 3:
            return QStringLiteral("III");
        default:
            return {};
    }
}

InvalDataSet::InvalDataSet(const QList<TRecInval>& list, report::Variables& variables)
    : report::UserDataSet(static_cast<int>(list.size())), list_(list), variables_(variables) {
    // Both callbacks capture this, so the object must stay alive and in place as long as the
    // report may call them.
    onFirst = [this] { frUserDsetInvalFirst(); };
    onNext = [this] { frUserDsetInvalNext(); };
}

void InvalDataSet::resetTotals() {
    count_ = 0;
    for (int i = 0; i < 5; ++i) {
        totals_[i] = 0;
        variables_.set(QString::fromLatin1(kTotals[i]), 0);
    }
    // The row texts are emptied as well, so an empty list shows no row left from an earlier pass.
    for (const char* name : kRowVariables) {
        variables_.set(QString::fromLatin1(name), QString());
    }
}

void InvalDataSet::frUserDsetInvalFirst() {
    setRecordCount(static_cast<int>(list_.size()));
    resetTotals();
    handOut();
}

void InvalDataSet::frUserDsetInvalNext() {
    // Covers a walk that begins with a next call: with nothing handed out yet, the totals must
    // start from zero here too.
    if (count_ == 0) {
        resetTotals();
    }
    handOut();
}

void InvalDataSet::handOut() {
    if (count_ >= list_.size()) {
        return;  // never beyond the row count
    }
    const TRecInval& r = list_.at(count_++);
    variables_.set(QStringLiteral("fioInv"), r.Fio);
    variables_.set(QStringLiteral("NomSprav"), r.NomSprav);
    variables_.set(QStringLiteral("DateSprav"), InvalDateText(r.DateSprav));
    variables_.set(QStringLiteral("DateInv"), r.DateInv);
    variables_.set(QStringLiteral("GroupInv"), InvalGroupText(r.GroupInv));
    const std::int32_t incomes[5] = {r.DoxGod, r.DoxKvart, r.DoxMes1, r.DoxMes2, r.DoxMes3};
    const char* const rowNames[5] = {"InvDoxGod", "InvDoxKvart", "InvDoxMes1", "InvDoxMes2",
                                     "InvDoxMes3"};
    for (int i = 0; i < 5; ++i) {
        variables_.set(QString::fromLatin1(rowNames[i]), incomes[i]);
        // Incomes of 100 and then 250 show totals of 100 and then 350; the 64-bit sum leaves room
        // beyond the 32-bit incomes.
        totals_[i] += incomes[i];
        variables_.set(QString::fromLatin1(kTotals[i]), static_cast<qint64>(totals_[i]));
    }
}

}  // namespace melta
