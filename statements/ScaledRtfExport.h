#pragma once
// The RTF filter of the statement previews: the pages stretched across by a factor (1.3),
// positions and widths of every object and the page width, heights as they are, so that a
// word processor's wider font metrics still hold the texts of the columns.

#include "platform/report/export/RtfExport.h"

namespace melta {

class ScaledRtfExport : public report::RtfExport {
public:
    explicit ScaledRtfExport(double horizontalScale) : scale_(horizontalScale) {}
    bool exportReport(const report::PreparedReport& report, const QString& path,
                      QString* error) override;

    // The report with every page stretched across by the factor.
    static report::PreparedReport stretched(const report::PreparedReport& report, double scale);

private:
    double scale_;
};

}  // namespace melta
