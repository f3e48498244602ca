/*
 * Runs a report template over its data sets and produces the prepared pages. compile parses
 * conditions, scripts and memo texts up front; each pass then walks the visible template pages,
 * splits their bands into sections and loops over the master and detail rows. Bands other than the
 * page footer go through printBand, which runs the script, breaks the page if needed, evaluates
 * the objects, moves the cursor and updates the sums. Expressions call back through name, field
 * and aggregate, which read the state of the current pass, so line_ and current_ must be set
 * before a row is printed.
 */
#include "platform/report/Preparer.h"

#include "platform/report/MemoLayout.h"
#include "platform/report/ValueFormat.h"

namespace melta::report {

namespace {

constexpr int kMaxPages = 100000;
// Bounds the recursion of printBand through child bands, which a child band naming itself would
// otherwise keep up without end.
constexpr int kMaxChildChain = 100;

bool isDataKind(BandKind k) {
    return k == BandKind::MasterData || k == BandKind::DetailData;
}

// A data band without a data set prints a fixed number of times.
class CountDataSet : public DataSet {
public:
    explicit CountDataSet(int count) : count_(count) {}
    void first() override { recNo_ = 0; }
    void next() override { ++recNo_; }
    bool eof() const override { return recNo_ >= count_; }
    QVariant value(const QString&) const override { return QVariant(); }

private:
    int count_;
    int recNo_ = 0;
};

}  // namespace

Preparer::Preparer(Report& report) : report_(report), tmpl_(report.template_) {}

void Preparer::run() {
    // The maps filled here use the addresses of template bands and objects as keys, so the
    // template's bands must not be moved or replaced before the run ends.
    compile();
    // Read once, so that DATE and TIME print the same on all pages of both passes.
    today_ = QDate::currentDate();
    now_ = QTime::currentTime();
    const bool twoPasses = tmpl_.doublePass || usesTotalPages();
    // The first of two passes serves to count the pages: if it ends with 12, TOTALPAGES yields 12
    // throughout the second.
    for (int pass = 1; pass <= (twoPasses ? 2 : 1); ++pass) {
        if (pass > 1) {
            totalPages_ = pages_.pageCount();
        }
        report_.pass_ = pass;
        report_.finalPass_ = pass == (twoPasses ? 2 : 1);
        for (auto& [node, aggregate] : aggregates_) {
            // Sums held by title and summary bands are not cleared by resetAggregates, so without
            // this the second pass would add to the first one's totals.
            aggregate.total = 0;
        }
        runPass();
    }
    // Handed over only at the end: when a pass throws, prepared_ keeps what it held before.
    report_.prepared_ = std::move(pages_);
}

void Preparer::compile() {
    for (const TemplatePage& page : tmpl_.pages) {
        compilePage(page);
    }
}

void Preparer::compilePage(const TemplatePage& page) {
    for (const Band& band : page.bands) {
        if (band.kind == BandKind::GroupHeader) {
            conditions_[&band] = parseExpression(band.condition);
        }
        if (!band.script.trimmed().isEmpty()) {
            scripts_[&band] = std::make_shared<BandScript>(band.script);
        }
        if (isDataKind(band.kind) && band.dataSet.isEmpty()) {
            // A record count of 0 or less still prints one row.
            countSets_[&band] = std::make_unique<CountDataSet>(qMax(1, band.recordCount));
        } else if (isDataKind(band.kind) && !report_.dataSet(band.dataSet)) {
            throw ExpressionError{
                QStringLiteral("Нет набора данных \"%1\" полосы %2").arg(band.dataSet, band.name)};
        }
        for (const ReportObject& object : band.objects) {
            if (object.kind != ObjectKind::Memo || object.literal) {
                continue;
            }
            auto memo = std::make_shared<MemoText>(object.text);
            if (!memo->hasExpressions()) {
                continue;
            }
            // The node addresses used as keys stay valid because the memo that owns the nodes is
            // kept in memos_ below; moving the shared pointer does not move them.
            memo->forEachSum([&](const ExprNode& node) {
                Aggregate a;
                a.node = &node;
                a.resetBand = &band;
                if (node.args.size() > 1 && node.args[1]->kind == ExprNode::Kind::Constant) {
                    const QString bandName = node.args[1]->constant.toString();
                    a.dataBand = page.findBand(bandName);
                    if (!a.dataBand) {
                        throw ExpressionError{
                            QStringLiteral("Нет полосы \"%1\" для SUM").arg(bandName)};
                    }
                } else {
                    // Null when the page has no master band; the sum then matches no band and
                    // stays 0.
                    a.dataBand = dataBandFor(page, band);
                }
                aggregates_[&node] = a;
            });
            memos_[&object] = std::move(memo);
        }
    }
}

// The data band a SUM of holder adds up by default: for a detail footer the detail band
// before it, otherwise the master band of its section (the first one for page-wide bands).
const Band* Preparer::dataBandFor(const TemplatePage& page, const Band& holder) const {
    // holder has to be an element of page.bands itself, not a copy, for the subtraction to give
    // its index.
    const int at = int(&holder - page.bands.data());
    const BandKind wanted =
        holder.kind == BandKind::DetailFooter ? BandKind::DetailData : BandKind::MasterData;
    if (holder.kind == BandKind::MasterFooter || holder.kind == BandKind::GroupFooter ||
        holder.kind == BandKind::DetailFooter) {
        for (int i = at - 1; i >= 0; --i) {
            if (page.bands[i].kind == wanted) {
                return &page.bands[i];
            }
        }
    }
    for (const Band& band : page.bands) {
        if (band.kind == BandKind::MasterData) {
            return &band;
        }
    }
    return nullptr;
}

QVector<Preparer::Section> Preparer::sectionsOf(const TemplatePage& page) const {
    QVector<Section> sections;
    Section pending;  // headers seen before their master
    for (const Band& band : page.bands) {
        switch (band.kind) {
            case BandKind::MasterHeader:
                pending.headers.append(&band);
                break;
            case BandKind::GroupHeader:
                pending.groupHeaders.append(&band);
                break;
            case BandKind::MasterData:
                pending.master = &band;
                // A master band closes the pending headers into a section; the details and footers
                // that follow it go to that last section. Headers with no master after them are
                // dropped with pending.
                sections.append(pending);
                pending = Section();
                break;
            case BandKind::DetailHeader:
                if (!sections.isEmpty()) {
                    sections.last().details.append(DetailPart{&band, nullptr, nullptr});
                }
                break;
            case BandKind::DetailData:
                if (!sections.isEmpty()) {
                    auto& details = sections.last().details;
                    // After a header and detail data D and E, D fills the part the header opened,
                    // while E finds data already set and opens a part without a header.
                    if (details.isEmpty() || details.last().data) {
                        details.append(DetailPart());
                    }
                    details.last().data = &band;
                }
                break;
            case BandKind::DetailFooter:
                if (!sections.isEmpty() && !sections.last().details.isEmpty()) {
                    sections.last().details.last().footer = &band;
                }
                break;
            case BandKind::GroupFooter:
                if (!sections.isEmpty()) {
                    sections.last().groupFooters.append(&band);
                }
                break;
            case BandKind::MasterFooter:
                if (!sections.isEmpty()) {
                    sections.last().footers.append(&band);
                }
                break;
            default:
                break;
        }
    }
    return sections;
}

const Band* Preparer::findBand(const QString& name) const {
    return page_ ? page_->findBand(name) : nullptr;
}

bool Preparer::usesTotalPages() const {
    for (const TemplatePage& page : tmpl_.pages) {
        for (const Band& band : page.bands) {
            if (band.script.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive)) {
                return true;
            }
            for (const ReportObject& object : band.objects) {
                if (!object.literal &&
                    object.text.contains(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive)) {
                    return true;
                }
            }
        }
    }
    return false;
}

void Preparer::runPass() {
    pages_.clear();
    pageNumber_ = 0;
    line_ = 0;
    current_ = 0;
    rowsPrinted_.clear();
    if (report_.onBeginDoc) {
        report_.onBeginDoc();
    }
    for (const TemplatePage& page : tmpl_.pages) {
        if (page.visible) {
            runPage(page);
        }
    }
}

void Preparer::runPage(const TemplatePage& page) {
    page_ = &page;
    pageHeader_ = nullptr;
    pageFooter_ = nullptr;
    repeatHeaders_.clear();
    for (const Band& band : page.bands) {
        if (band.kind == BandKind::PageHeader && !pageHeader_) {
            // The first header and the first footer on the template page win; they must be known
            // before startPage, which takes the footer's height off the usable area.
            pageHeader_ = &band;
        } else if (band.kind == BandKind::PageFooter && !pageFooter_) {
            pageFooter_ = &band;
        }
    }
    pageInTemplate_ = 0;
    startPage(true);
    for (const Band& band : page.bands) {
        if (band.kind == BandKind::ReportTitle) {
            printBand(band);
        }
    }
    // On the first page the page header comes under the report title.
    contentTop_ = bottom_;
    printPageHeaders();
    for (const Section& section : sectionsOf(page)) {
        runSection(section);
    }
    for (const Band& band : page.bands) {
        if (band.kind == BandKind::ReportSummary) {
            printBand(band);
        }
    }
    finishPage(true);
}

DataSet* Preparer::dataSetOf(const Band& band) {
    auto it = countSets_.find(&band);
    if (it != countSets_.end()) {
        return it->second.get();
    }
    return report_.dataSet(band.dataSet);
}

void Preparer::runSection(const Section& section) {
    DataSet* ds = dataSetOf(*section.master);
    ds->first();
    // An empty data set prints neither headers nor footers.
    if (ds->eof()) {
        return;
    }
    for (const Band* header : section.headers) {
        printBand(*header);
        // Added after printing, since a page break caused by the header itself would otherwise
        // print it twice.
        if (header->repeatOnEveryPage) {
            repeatHeaders_.append(header);
        }
    }
    QVector<QVariant> groupValues(section.groupHeaders.size());
    bool firstRow = true;
    int line = 0;
    while (!ds->eof()) {
        line_ = ++line;
        const int current = ++rowsPrinted_[section.master];
        current_ = current;
        // A changed group value closes the inner groups and opens new ones from that level.
        int changed = int(section.groupHeaders.size());
        // Example with group headers region and city: a new city gives changed 1, closing and
        // opening only city; a new region gives 0 and reopens both; no change gives 2, and both
        // loops below do nothing. The loop does not stop at a change, so that the remaining values
        // are stored for the next row.
        for (int g = 0; g < section.groupHeaders.size(); ++g) {
            const QVariant v = evaluate(*conditions_.at(section.groupHeaders[g]), *this);
            if (firstRow || v != groupValues[g]) {
                changed = qMin(changed, g);
            }
            groupValues[g] = v;
        }
        if (!firstRow) {
            const int groups = int(section.groupHeaders.size());
            for (int g = groups - 1; g >= changed; --g) {
                // Group footers are listed innermost first, the reverse of the headers: of two
                // groups, header 1 goes with footer 0.
                const int footer = groups - 1 - g;
                if (footer < section.groupFooters.size()) {
                    printBand(*section.groupFooters[footer]);
                }
            }
        }
        for (int g = changed; g < section.groupHeaders.size(); ++g) {
            printBand(*section.groupHeaders[g]);
        }
        firstRow = false;
        line_ = line;
        printBand(*section.master);
        for (const DetailPart& detail : section.details) {
            runDetail(detail);
        }
        // The details have overwritten both numbers; footers printed after the last row read the
        // master's again.
        line_ = line;
        current_ = current;
        ds->next();
    }
    for (const Band* footer : section.groupFooters) {
        printBand(*footer);
    }
    // Cleared before the footers, so that a page they start does not repeat column headers above
    // no rows.
    repeatHeaders_.clear();
    for (const Band* footer : section.footers) {
        printBand(*footer);
    }
}

void Preparer::runDetail(const DetailPart& detail) {
    if (!detail.data) {
        return;
    }
    DataSet* ds = dataSetOf(*detail.data);
    ds->first();
    if (ds->eof()) {
        return;
    }
    if (detail.header) {
        printBand(*detail.header);
    }
    int line = 0;
    while (!ds->eof()) {
        line_ = ++line;
        // line_ restarts at 1 for each master row while this counter runs on: after 3 details
        // under the first master, the next one has line_ 1 and current_ 4.
        current_ = ++rowsPrinted_[detail.data];
        printBand(*detail.data);
        ds->next();
    }
    if (detail.footer) {
        printBand(*detail.footer);
    }
}

void Preparer::startPage(bool titlePage) {
    if (pages_.pageCount() >= kMaxPages) {
        throw ExpressionError{QStringLiteral("Слишком много страниц")};
    }
    PreparedPage page;
    page.size = page_->size;
    page.orientation = page_->orientation;
    page.margins = page_->margins;
    pages_.pages.append(page);
    ++pageNumber_;
    ++pageInTemplate_;
    if (report_.onBeginPage) {
        report_.onBeginPage(pageNumber_);
    }
    // Page coordinates, margins included: on a page 1123 high with margins of 40 and a footer of
    // 30, bands go from 40 to 1053. The footer's room is kept free even on pages where it is not
    // printed.
    cursor_ = page_->margins.top();
    bottom_ = page_->size.height() - page_->margins.bottom();
    if (pageFooter_) {
        bottom_ -= pageFooter_->height;
    }
    contentTop_ = bottom_;  // no page break while the headers print
    if (!titlePage) {
        printPageHeaders();
    }
}

void Preparer::printPageHeaders() {
    if (pageHeader_ && (pageInTemplate_ > 1 || pageHeader_->printOnFirstPage)) {
        // The flag makes the header's child bands count as page bands too, which their own kind
        // would not tell.
        inPageBand_ = true;
        printBand(*pageHeader_);
        inPageBand_ = false;
    }
    for (const Band* header : repeatHeaders_) {
        printBand(*header);
    }
    // From here on the page holds content once a band has moved the cursor below the headers,
    // which is what allows a break.
    contentTop_ = cursor_;
}

void Preparer::finishPage(bool last) {
    if (!pageFooter_ || (pageInTemplate_ == 1 && !pageFooter_->printOnFirstPage) ||
        (last && !pageFooter_->printOnLastPage)) {
        return;
    }
    if (report_.onBeginBand) {
        report_.onBeginBand(*pageFooter_);
    }
    inPageBand_ = true;
    if (auto it = scripts_.find(pageFooter_); it != scripts_.end()) {
        it->second->run(*this);
    }
    placeBand(*pageFooter_, page_->size.height() - page_->margins.bottom() - pageFooter_->height);
    inPageBand_ = false;
    // A sum in the footer therefore covers the rows since the last printed footer.
    resetAggregates(*pageFooter_);
}

void Preparer::newPage() {
    // Only notes the wish; printBand clears it before the band's script and acts on it afterwards.
    newPageWanted_ = true;
}

void Preparer::printBand(const Band& band) {
    if (report_.onBeginBand) {
        report_.onBeginBand(band);
    }
    newPageWanted_ = false;
    if (auto it = scripts_.find(&band); it != scripts_.end()) {
        it->second->run(*this);
    }
    // The decisions use this local copy, because startPage prints headers through printBand, which
    // overwrites newPageWanted_.
    BandPlacement placement;
    placement.pageBand = band.kind == BandKind::PageHeader || inPageBand_;
    placement.newPageAsked = newPageWanted_ || band.startNewPage;
    placement.stretch = band.stretch;
    placement.height = band.height;
    if (BreakOnRequest(space(), placement)) {
        finishPage(false);
        startPage(false);
    }
    newPageWanted_ = false;
    // A band of fixed height is placed before it is evaluated, so that its texts see the page
    // they print on; a stretching one is measured first and, moved, evaluated again.
    if (BreakBeforeEvaluation(space(), placement)) {
        finishPage(false);
        startPage(false);
    }
    double height = band.height;
    QVector<ReportObject> objects = evaluateBand(band, &height);
    if (BreakAfterEvaluation(space(), placement, height)) {
        finishPage(false);
        startPage(false);
        // Evaluated again so that page numbers are those of the new page. The new height is not
        // tested again, and sums are not counted twice since accumulate runs later.
        objects = evaluateBand(band, &height);
    }
    // Fetched after the breaks, as adding a page may move the vector's elements.
    PreparedPage& page = pages_.pages.last();
    for (ReportObject& object : objects) {
        object.rect.translate(page_->margins.left(), cursor_);
        page.objects.append(std::move(object));
    }
    cursor_ += height;
    // Done after placing, so a row moved to a new page counts towards that page's footer, not the
    // one just printed.
    accumulate(band);
    resetAggregates(band);
    if (!band.child.isEmpty()) {
        const Band* child = findBand(band.child);
        if (child && child->kind == BandKind::Child) {
            if (++childDepth_ > kMaxChildChain) {
                throw ExpressionError{
                    QStringLiteral("Полоса %1 замыкает цепочку дочерних полос").arg(band.name)};
            }
            printBand(*child);
            --childDepth_;
        }
    }
}

void Preparer::placeBand(const Band& band, double top) {
    double height = band.height;
    QVector<ReportObject> objects = evaluateBand(band, &height);
    PreparedPage& page = pages_.pages.last();
    for (ReportObject& object : objects) {
        object.rect.translate(page_->margins.left(), top);
        page.objects.append(std::move(object));
    }
}

QVector<ReportObject> Preparer::evaluateBand(const Band& band, double* height) {
    QVector<ReportObject> out;
    out.reserve(band.objects.size());
    double needed = band.height;
    for (const ReportObject& source : band.objects) {
        ReportObject object = source;
        if (auto it = memos_.find(&source); it != memos_.end()) {
            object.text = it->second->evaluate(*this, source.format);
        }
        object.literal = true;  // a printed text is never evaluated again
        // Called between evaluation and the visibility and height checks: it sees the evaluated
        // text, and what it hides or rewrites is taken into account.
        if (report_.onBeforePrint) {
            report_.onBeforePrint(object, band);
        }
        if (!object.visible) {
            continue;
        }
        if (object.kind == ObjectKind::Memo && object.stretch) {
            const double h = memoNeededHeight(object);
            // A memo grows but does not shrink: at top 5 with height 20 and a needed 34, its
            // bottom becomes 39, and a stretching band 30 high grows to 39.
            if (h > object.rect.height()) {
                object.rect.setHeight(h);
            }
        }
        if (band.stretch || object.stretch) {
            needed = qMax(needed, object.rect.bottom());
        }
        out.append(std::move(object));
    }
    *height = band.stretch ? needed : band.height;
    return out;
}

void Preparer::accumulate(const Band& band) {
    for (auto& [node, aggregate] : aggregates_) {
        if (aggregate.dataBand == &band) {
            // The data set still stands on the printed row, since next is called after printBand
            // returns.
            aggregate.total += toNumber(evaluate(*node->args[0], *this));
        }
    }
}

void Preparer::resetAggregates(const Band& band) {
    // Sums in these bands run over the whole pass; run clears them before the next one.
    if (band.kind == BandKind::ReportSummary || band.kind == BandKind::ReportTitle) {
        return;
    }
    for (auto& [node, aggregate] : aggregates_) {
        if (aggregate.resetBand == &band) {
            aggregate.total = 0;
        }
    }
}

QVariant Preparer::name(const QString& name) {
    // Built-in names come first, then report variables, then band heights and last onGetValue, so
    // a variable named DATE is not reached, while one named X.HEIGHT hides the height of band X.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("PAGE#")) {
        return pageNumber_;
    }
    if (upper == QLatin1String("TOTALPAGES")) {
        return totalPages_;
    }
    if (upper == QLatin1String("LINE#")) {
        return line_;
    }
    if (upper == QLatin1String("CURRENT#")) {
        return current_;
    }
    if (upper == QLatin1String("DATE")) {
        return today_;
    }
    if (upper == QLatin1String("TIME")) {
        return now_.toString(QStringLiteral("hh:mm:ss"));
    }
    if (upper == QLatin1String("FINALPASS")) {
        return report_.finalPass_;
    }
    if (upper == QLatin1String("FREESPACE")) {
        return bottom_ - cursor_;
    }
    if (report_.variables_->isSet(name)) {
        return report_.variables_->value(name);
    }
    if (upper.endsWith(QLatin1String(".HEIGHT"))) {
        if (const Band* band = findBand(name.left(name.size() - 7))) {
            return band->height;
        }
    }
    QVariant value;
    if (report_.onGetValue && report_.onGetValue(name, &value)) {
        return value;
    }
    throw ExpressionError{QStringLiteral("Неизвестная переменная \"%1\"").arg(name)};
}

QVariant Preparer::field(const QString& dataSet, const QString& field) {
    DataSet* ds = report_.dataSet(dataSet);
    if (!ds) {
        throw ExpressionError{QStringLiteral("Нет набора данных \"%1\"").arg(dataSet)};
    }
    // Footers printed after the last row land here and get an empty value. The field name is not
    // checked in that case.
    if (ds->eof()) {
        return QVariant();
    }
    const QVariant value = ds->value(field);
    // An invalid QVariant means an unknown field, so a data set has to return a null but valid one
    // for an empty value.
    if (!value.isValid()) {
        throw ExpressionError{
            QStringLiteral("Нет поля \"%1\" в наборе данных \"%2\"").arg(field, dataSet)};
    }
    return value;
}

QVariant Preparer::aggregate(const ExprNode& sumNode) {
    auto it = aggregates_.find(&sumNode);
    // A node that compile did not register reads as 0.
    return it == aggregates_.end() ? QVariant(0.0) : QVariant(it->second.total);
}

void Preparer::setVariable(const QString& name, const QVariant& value) {
    report_.variables_->set(name, value);
}

}  // namespace melta::report
