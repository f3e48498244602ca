#pragma once
// The printed SZV-K of page 3 of RepPF: the periods data set of the current card's jobs before
// 2002 (one row a period, the job's name on its first), the totals of the card under them,
// and the sheet labels "vidpage" over the report's two passes.

#include "platform/report/UserDataSet.h"
#include "reports/pfr/SzvkRecords.h"

#include <functional>

namespace melta::report {
class Report;
struct Band;
}  // namespace melta::report

namespace melta {

class TDModOtch;

class SzvkPrint {
public:
    using Sink = std::function<void(const QString&, const QVariant&)>;
    SzvkPrint(TDModOtch& module, Sink sink);

    // Registers "frDBDataSetStaj" and gives every variable of the page its empty value.
    void attach(report::Report& report);
    // Each band as it begins.
    void beginBand(const report::Band& band, bool finalPass);

private:
    struct Row {
        const SzvkJob* job;
        const SzvkPeriod* period;
        bool firstOfJob;
    };
    void loadPerson();
    void setRow();

    TDModOtch& module_;
    Sink sink_;
    report::UserDataSet periods_;
    std::vector<SzvkJob> jobs_;
    std::vector<Row> rows_;
    std::size_t row_ = 0;
    SzvkSheetLabels labels_;
};

}  // namespace melta
