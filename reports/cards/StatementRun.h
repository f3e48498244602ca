#pragma once
// What the statements, pay slips and cards of this folder share in their runs: the SPIS
// record numbers of the stored person filter, the person fields of a card, and a data set
// that walks a list of cards, putting the data module (and with it the library) on each.

#include "platform/report/DataSet.h"
#include "reports/cards/NdflStatementFigures.h"
#include "reports/cards/VspomFigures.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace melta::xbase {
class Table;
}

namespace melta {

class TDModOtch;

// The text every entry of this folder shows when its report fails.
QString ReportBuildError();

// The frame of every entry of this folder: the entry frame (BeginReportEntry), the library
// attached, ask (the conditions; empty: none), then body, whose failure shows
// ReportBuildError; the library detached on every way out. The result is ask's, false when
// the library did not attach or body failed.
bool RunCardsEntry(const std::function<bool()>& ask, const std::function<void()>& body);

// The record numbers of SPIS under [Main] sFilSpis, in the order of the SPIS index; nullopt
// (after the refusal's message) when the stored filter is not one of the dialogs' forms.
// CurFilSpis takes the filter. The module's ApTSpis must be open; its filter stays set.
std::optional<QList<int>> FilteredPersons(TDModOtch& module);

VspomPerson VspomPersonOf(const xbase::Table& spis);
StatementPerson StatementPersonOf(const xbase::Table& spis);

// A data set over cards: first() runs onStart, then, for each card, puts the module on it and
// runs onRow (with its 1-based rank); once past the last, onEnd. With no card, onEmpty runs
// instead of both. value("SHOP") and the other fields read the card it stands on.
class PersonRowsDataSet : public report::DataSet {
public:
    PersonRowsDataSet(TDModOtch& module, QList<int> recNos);

    std::function<void()> onStart;
    std::function<void(int recNo, int rank)> onRow;
    std::function<void()> onEnd;
    std::function<void()> onEmpty;

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    void enter();

    TDModOtch& module_;
    QList<int> recNos_;
    int index_ = 0;
};

// [Main] iStartMes and iLastMes as the period text "f по l месяц yyyy года".
QString StatementPeriodText(int first, int last);

}  // namespace melta
