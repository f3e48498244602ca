/*
 * Holds the working state of one walk over a report's template and declares its steps at page,
 * section, detail and band level. The same object is the ScriptContext, so names, fields and sums
 * asked for by an expression are answered from the state of the walk. Bands and memos are referred
 * to by address, also as map keys, so the template's bands and objects must stay where they are
 * while a preparer lives.
 */
#pragma once
// One preparation of a Report: the pass loop, page breaks, bands, aggregates and the names
// expressions see. Used only by Report::prepare.

#include "platform/report/BandScript.h"
#include "platform/report/MemoText.h"
#include "platform/report/PageBreak.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <map>
#include <memory>

namespace melta::report {

// Report::prepare makes a new one for each call, so counters and maps start from the defaults
// below. It holds references, and the report must outlive it.
class Preparer : public ScriptContext {
public:
    explicit Preparer(Report& report);
    // Throws ExpressionError.
    void run();

    QVariant name(const QString& name) override;
    QVariant field(const QString& dataSet, const QString& field) override;
    QVariant aggregate(const ExprNode& sumNode) override;
    void setVariable(const QString& name, const QVariant& value) override;
    void newPage() override;

private:
    struct DetailPart {
        const Band* header = nullptr;
        const Band* data = nullptr;
        const Band* footer = nullptr;
    };
    // With group A around group B, groupHeaders holds A, B and groupFooters holds B, A, so walking
    // the footers from index 0 closes the inner group first.
    struct Section {
        const Band* master = nullptr;
        QVector<const Band*> headers;
        QVector<const Band*> groupHeaders;  // outermost first
        QVector<const Band*> groupFooters;  // innermost first
        QVector<const Band*> footers;
        QVector<DetailPart> details;
    };
    struct Aggregate {
        const ExprNode* node = nullptr;
        const Band* dataBand = nullptr;
        const Band* resetBand = nullptr;
        double total = 0;
    };

    void compile();
    void compilePage(const TemplatePage& page);
    QVector<Section> sectionsOf(const TemplatePage& page) const;
    const Band* dataBandFor(const TemplatePage& page, const Band& holder) const;
    const Band* findBand(const QString& name) const;
    bool usesTotalPages() const;

    void runPass();
    void runPage(const TemplatePage& page);
    void runSection(const Section& section);
    void runDetail(const DetailPart& detail);
    // Begins a page; the first page of a template page prints its headers after the title.
    void startPage(bool titlePage);
    void printPageHeaders();
    void finishPage(bool last);
    void printBand(const Band& band);
    // A snapshot: ask again after cursor_ has moved.
    PageSpace space() const { return {cursor_, contentTop_, bottom_}; }
    void placeBand(const Band& band, double top);
    QVector<ReportObject> evaluateBand(const Band& band, double* height);
    void accumulate(const Band& band);
    void resetAggregates(const Band& band);
    DataSet* dataSetOf(const Band& band);

    Report& report_;
    const Template& tmpl_;
    std::map<const ReportObject*, std::shared_ptr<MemoText>> memos_;
    std::map<const Band*, std::shared_ptr<BandScript>> scripts_;
    std::map<const ExprNode*, Aggregate> aggregates_;
    std::map<const Band*, std::unique_ptr<ExprNode>> conditions_;
    // Owned here and freed with the preparer, unlike the report's named data sets, which belong to
    // the caller.
    std::map<const Band*, std::unique_ptr<DataSet>> countSets_;

    // Kept apart from Report::prepared_, so these pages are lost with the preparer unless they are
    // handed to the report.
    PreparedReport pages_;
    const TemplatePage* page_ = nullptr;
    const Band* pageHeader_ = nullptr;
    const Band* pageFooter_ = nullptr;
    QVector<const Band*> repeatHeaders_;
    int pageNumber_ = 0;
    int pageInTemplate_ = 0;
    int totalPages_ = 0;
    int line_ = 0;
    int current_ = 0;                         // CURRENT#: rows of the band being printed so far
    std::map<const Band*, int> rowsPrinted_;  // per data band, over the whole report
    double cursor_ = 0;
    double contentTop_ = 0;
    double bottom_ = 0;
    bool newPageWanted_ = false;
    int childDepth_ = 0;
    bool inPageBand_ = false;
    QDate today_;
    QTime now_;
};

}  // namespace melta::report
