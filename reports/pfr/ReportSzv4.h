#pragma once
// The key SZV4A: the annual individual records SZV-4 of the chosen persons, as one pack. The
// conditions dialog, the person walk that writes the records to tmp.txt in the first pass of
// the report, the printed pack (cover ADV-6-1, SZV-4-1 or SZV-4-2, the name list) in the
// preview, and, when the user agrees, the exchange file and the file-written dialog.

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/Szv4Walk.h"
#include "reports/pfr/SzvkPrint.h"
#include "reports/pfr/TFormYslPF.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace melta {

class TDModOtch;

// The pack of one run over the filtered SPIS of module: the opening records in tmp.txt, then
// the report RepPF prepared over the person walk, whose first pass writes the records.
class Szv4Pack {
public:
    Szv4Pack(TDModOtch& module, Szv4Library library, std::function<void(const QString&)> message);
    ~Szv4Pack();

    // Throws std::runtime_error with the user's message when the template cannot be read,
    // tmp.txt cannot be written or the preparation fails.
    void prepare();
    // The pages of RepPF to print (numbered from 0) in place of those of the form.
    void setPages(std::vector<int> pages) { pages_ = std::move(pages); }
    // Another template of the program's resources in place of RepPF.
    void setTemplateFile(QString file) { templateFile_ = std::move(file); }
    // Run variables of the key, set after those of the pack.
    void setExtraVariables(std::function<void(report::Variables&)> extra) {
        extraVariables_ = std::move(extra);
    }

    report::Report& report() { return report_; }
    Szv4Walk& walk() { return *walk_; }
    const PfFirma& firma() const { return firma_; }

private:
    void periodStep();
    void lgotStep();

    TDModOtch& module_;
    report::Report report_;
    std::unique_ptr<Szv4Walk> walk_;
    std::unique_ptr<report::DataSet> persons_;
    report::UserDataSet periods_;
    report::UserDataSet lgotRows_;
    std::unique_ptr<SzvkPrint> szvk_;
    std::vector<int> pages_;
    QString templateFile_;
    std::function<void(report::Variables&)> extraVariables_;
    int nomStaj_ = 0;
    int lgotRow_ = 0;
    PfFirma firma_;
};

bool ReportSzv4A();

// One run of a pension fund key: the library and its bases around the conditions dialog and
// the body, the run flag set meanwhile; a failure is shown as the report's error.
struct PfrKeyRun {
    YslPFGroups groups;
    int card = 0;  // the card the person box starts on
    std::function<void()> beforeDialog;
    std::function<void()> readState;
    std::function<void()> body;
};
void RunPfrKey(bool& flag, const PfrKeyRun& run);

// The pack's template RepPF from the program's resources.
bool LoadRepPFTemplate(report::Template& tmpl, QString* error);

// The documents of a pack that the cover counts: one SZV-4-1 per person; SZV-4-2 sheets of
// ten rows, with a new sheet after a full last one; none without persons.
int Szv4CoverDocs(int forma, int persons);

}  // namespace melta
