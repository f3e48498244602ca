#pragma once
// The disabled persons of the ESN forms: one TRecInval per disabled person for whom the
// benefit was used, collected by the form's person loop in loop order, and handed to the
// appendix pages of the template one row at a time by a user data set. Each preparation
// walks the list again from the first item and sums the five income totals afresh.

#include "platform/report/UserDataSet.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

namespace melta::report {
class Variables;
}

namespace melta {

struct TRecInval {
    QString Fio;                // SURNAME NAME PATRON
    QString NomSprav;           // certificate number
    QDate DateSprav;            // certificate date
    QDate InvlBeg;              // disability from
    QDate InvlEnd;              // disability to
    std::int32_t GroupInv = 0;  // 1 to 3; 0 when unknown
    QString DateInv;            // "с dd.mm.yyyy по dd.mm.yyyy"
    std::int32_t DoxGod = 0;
    std::int32_t DoxKvart = 0;
    std::int32_t DoxMes1 = 0;
    std::int32_t DoxMes2 = 0;
    std::int32_t DoxMes3 = 0;
};

// The list of the run, owned by the report that fills it.
extern QList<TRecInval> ListInval;

// "dd.mm.yyyy", or "00.00.0000" for no date.
QString InvalDateText(const QDate& date);
// "с " + start + " по " + end.
QString InvalPeriodText(const QDate& begin, const QDate& end);
// "I", "II", "III", or empty for any other group.
QString InvalGroupText(int group);

// The data set frUserDsetInval over a list: the row variables "fioInv", "NomSprav",
// "DateSprav", "DateInv", "GroupInv", "InvDoxGod", "InvDoxKvart", "InvDoxMes1" to
// "InvDoxMes3" for the current row, and the running totals "sInvDoxGod", "sInvDoxKvart",
// "sInvDoxMes1" to "sInvDoxMes3". The list must outlive the data set.
class InvalDataSet : public report::UserDataSet {
public:
    InvalDataSet(const QList<TRecInval>& list, report::Variables& variables);

    void frUserDsetInvalFirst();
    void frUserDsetInvalNext();

private:
    void resetTotals();
    void handOut();

    const QList<TRecInval>& list_;
    report::Variables& variables_;
    int count_ = 0;
    std::int64_t totals_[5] = {};
};

}  // namespace melta
