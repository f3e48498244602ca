/*
 * Feeds the printed periods table from the current card. attach gives the report a data set whose
 * callbacks load the card's jobs, flatten them to one row a period and send the values of the
 * current row to the sink as named variables. loadPerson runs again whenever the data set starts,
 * so the rows follow the card ApTSpis then stands on. The totals come from a SzvkPerson walk over
 * the same jobs, and beginBand passes the bands on to the sheet labels.
 */
#include "reports/pfr/SzvkPrint.h"

#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/xbase/Table.h"
#include "reports/frame/TDModOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/SzvkJobs.h"

namespace melta {
namespace {

const char* const kRowVars[] = {"RabName",  "VidRab",      "NomStr",      "DBegin",   "DEnd",
                                "Dolj",     "StKodK",      "YslK",        "VsKodK",   "PosKodK",
                                "MemoTerr", "MemoStParam", "MemoVsParam", "ItogStaj", "vidpage"};

QString dotDate(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Zero or less gives an empty string without the unit; 2 with "м " gives "2м ".
QString part(double value, const char* unit) {
    return value > 0 ? QString::number(value, 'g', 15) + QString::fromUtf8(unit) : QString();
}

}  // namespace

SzvkPrint::SzvkPrint(TDModOtch& module, Sink sink) : module_(module), sink_(std::move(sink)) {}

void SzvkPrint::attach(report::Report& report) {
    for (const char* name : kRowVars) {
        sink_(QString::fromLatin1(name), QString());
    }
    periods_.onFirst = [this] {
        loadPerson();
        row_ = 0;
        setRow();
    };
    periods_.onNext = [this] {
        ++row_;
        setRow();
    };
    periods_.onCheckEof = [this] { return row_ >= rows_.size(); };
    report.addDataSet(QStringLiteral("frDBDataSetStaj"), &periods_);
}

// rows_ holds pointers into jobs_ and its periods, so both are emptied together, and jobs_ must
// not change until the next load.
void SzvkPrint::loadPerson() {
    jobs_.clear();
    rows_.clear();
    xbase::Table& spis = module_.ApTSpis.table();
    if (FormaPF == 43 && module_.ApTSzvk.active() && !spis.eof()) {
        jobs_ = SzvkJobsOf(module_.ApTSzvk.table(), module_.ApTSzvkStaj.table(),
                           spis.asString(u"UNIC"));
    }
    for (const SzvkJob& job : jobs_) {
        for (std::size_t i = 0; i < job.periods.size(); ++i) {
            rows_.push_back({&job, &job.periods[i], i == 0});
        }
    }
    // With false the walk makes no job records; only its totals are used here. LoadItog must come
    // before general, because it carries the days and months over. A card without jobs prints "0
    // л. 0 м. 0 д.".
    SzvkPerson man(false);
    man.walk(jobs_);
    man.totals().LoadItog();
    const SzvkItem g = man.totals().general();
    sink_(QStringLiteral("ItogStaj"), QStringLiteral("%1 л. %2 м. %3 д.")
                                          .arg(qRound64(g.years))
                                          .arg(qRound64(g.months))
                                          .arg(qRound64(g.days)));
}

void SzvkPrint::setRow() {
    if (row_ >= rows_.size()) {
        return;
    }
    const Row& r = rows_[row_];
    const SzvkPeriod& p = *r.period;
    sink_(QStringLiteral("RabName"), r.firstOfJob ? r.job->name : QString());
    sink_(QStringLiteral("VidRab"), r.firstOfJob ? r.job->vidRab : QString());
    // Counted from 1 through all jobs of the card, not anew for each job.
    sink_(QStringLiteral("NomStr"), static_cast<int>(row_) + 1);
    sink_(QStringLiteral("DBegin"), dotDate(p.begin));
    sink_(QStringLiteral("DEnd"), dotDate(p.endOrLast()));
    sink_(QStringLiteral("Dolj"), p.dolj);
    sink_(QStringLiteral("StKodK"), p.stKod);
    sink_(QStringLiteral("YslK"), p.ysl);
    sink_(QStringLiteral("VsKodK"), p.vsKod);
    sink_(QStringLiteral("PosKodK"), p.posKod);
    sink_(QStringLiteral("MemoTerr"), p.territorialCode());
    sink_(QStringLiteral("MemoStParam"),
          part(p.stParam0, "г ") + part(p.stParam1, "м ") + part(p.stParam2, "д ") + p.stParam3);
    sink_(QStringLiteral("MemoVsParam"), part(p.vsParam1, "ч ") + part(p.vsParam2, "м "));
}

void SzvkPrint::beginBand(const report::Band& band, bool finalPass) {
    // The labels need every band of both passes to count the sheets and follow the persons, so
    // this call stands outside the test.
    const QString label = labels_.beginBand(band.name, finalPass);
    if (band.name == QLatin1String("PageHeaderSzvK") && finalPass) {
        sink_(QStringLiteral("vidpage"), label);
    }
}

}  // namespace melta
