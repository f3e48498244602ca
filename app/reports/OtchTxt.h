#pragma once
// The text reports of the main window ("Справка по выплатам, налогам и сборам", "Свод по
// видам дохода", "Протокол для бумажных справок"): what they share, the protocol-form writer
// and the run from a menu item. A report writes LastOtch.txt in the program folder through
// the protocol ([Main] Otst blanks before each line, code page 866, CR LF) and is shown in the
// text viewer when its writer returns true.

#include "core/LibRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace melta {

class NdflSource;
class TSpisDModule;
namespace xbase {
class Table;
}

// [Main] iStartMes (1), iLastMes (12) and iDateSost as a date.
struct OtchTxtConditions {
    int startMonth = 1;
    int lastMonth = 12;
    QDate date;
};
OtchTxtConditions ReadOtchTxtConditions();

// "За период с " + first + " по " + last + " мес." + year + " года".
QString OtchTxtPeriod(int firstMonth, int lastMonth, const QString& year);

// One person of a report: the card's months within the conditions (first = the larger of
// iStartMes and the month of hiring, last = the smaller of iLastMes and the last month with
// an income), the NDFL record of those months and whether the card is a main-place worker.
struct OtchTxtPerson {
    int first = 1;
    int last = 12;
    bool main = true;
    TRecOneMesNDFL ndfl;
    NdflSource* source = nullptr;  // on the person, for more of the person's figures
};

// A person filter for the life of a run: set at once; removed, with the first card current,
// when the run ends, also by an error.
class FilterScope {
public:
    FilterScope(xbase::Table& table, const QString& filter);
    ~FilterScope();
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;

private:
    xbase::Table& table_;
};

// Walks the cards of CurFilSpis with the current one on the person; afterwards, also after
// an error, the filter is removed and the first card is current.
void ForEachOtchTxtPerson(TSpisDModule& module,
                          const std::function<void(const OtchTxtPerson&)>& visit);

// The lines of "Протокол для бумажных справок" from the requisites row of FIRMA.DBF.
QStringList ProtBookLines(const xbase::Table& firma, const QString& year);
// Writes them into the open protocol; true.
bool ProtBookBild(TSpisDModule& module);

// "Среднесписочная численность": writes no line, returns bYslovOk.
bool SrednChislBild();

// The run of a menu item: the writer into LastOtch.txt, then the viewer when it returned
// true. A protocol that cannot be written and the errors of the tables and calculations are
// told to the user; nothing is shown then.
void RunOtchTxt(const std::function<bool()>& writer, QWidget* parent);

}  // namespace melta
