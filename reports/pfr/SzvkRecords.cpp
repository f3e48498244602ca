/*
 * Adds up a person's periods into totals by kind and code, builds the comma-joined record lines,
 * and labels the printed sheets. SzvkPerson::walk passes each period to SzvkTotals and keeps the
 * one before it, because a joining day can be judged only when the next period is known. The
 * totals stay raw sums of field differences until LoadItog normalises them, so it has to run
 * before general or writeItog. SzvkSheetLabels is separate: it counts sheets in the first pass and
 * reads the counts in the final one.
 */
#include "reports/pfr/SzvkRecords.h"

#include "reports/pfr/PfrFile.h"

#include <algorithm>

namespace melta {
namespace {

const QString kComma = QStringLiteral(",");
const QString kSeason = QStringLiteral("СЕЗОН");
const QString kUik104 = QStringLiteral("УИК104");
const QDate kLastDay(2001, 12, 31);

QString number(double value) {
    return QString::number(value, 'g', 15);
}

QString whole(double value) {
    return QString::number(qRound64(value));
}

}  // namespace

QDate SzvkPeriod::endOrLast() const {
    return end.isValid() ? end : kLastDay;
}

QString SzvkPeriod::territorialCode() const {
    return koefR.isZero() ? terr : terr + QStringLiteral(" ") + koefR.toString(2);
}

// The reference holds only until the next item is added, as the vector may move its storage.
SzvkItem& SzvkTotals::item(const QString& code, const QString& kind) {
    for (SzvkItem& i : items_) {
        if (i.code == code && i.kind == kind) {
            return i;
        }
    }
    items_.push_back({code, kind});
    return items_.back();
}

// Subtracts the date fields one by one, so months and days may go in negative. From 15.03.1995 to
// 10.01.1997 gives 2 years, -2 months and -5 days, which NormaliseItem later turns into 1 year, 9
// months and 25 days.
void SzvkTotals::AddListStajDay(const QString& code, const QDate& end, const QDate& begin,
                                const QString& kind, const SzvkPeriod& p) {
    double years = end.year() - begin.year();
    double months = end.month() - begin.month();
    double days = end.day() - begin.day();
    // A season keeps its difference of years but counts 11 months and 30 days: within one calendar
    // year that normalises to exactly 1 year.
    if (p.stKod == kSeason) {
        months = 11;
        days = 30;
    }
    // Stated lengths replace the dates, and also the season's figures above. УИК104 takes them for
    // every kind, even when they are zero; otherwise they serve kind "2", or kind "1" when the
    // period has no ysl code.
    if (p.stKod == kUik104 ||
        ((kind == QLatin1String("2") || (kind == QLatin1String("1") && p.ysl.isEmpty())) &&
         p.hasStParams())) {
        years = p.stParam0;
        months = p.stParam1;
        days = p.stParam2;
    }
    SzvkItem& i = item(code, kind);
    i.years += years;
    i.months += months;
    i.days += days;
}

void SzvkTotals::addDay(const QString& code, const QString& kind) {
    item(code, kind).days += 1;
}

// Days are settled before months in both directions, since each step on the days changes the
// months. With 0 years, 0 months and -5 days the result is -1 year, 11 months and 25 days: years
// are never raised to zero.
void NormaliseItem(SzvkItem& i) {
    while (i.days < 0) {
        i.days += 30;
        i.months -= 1;
    }
    while (i.months < 0) {
        i.months += 12;
        i.years -= 1;
    }
    while (i.days >= 30) {
        i.days -= 30;
        i.months += 1;
    }
    while (i.months >= 12) {
        i.months -= 12;
        i.years += 1;
    }
}

void SzvkTotals::LoadItog() {
    for (const char* kind : {"1", "2", "3"}) {
        const QString k = QString::fromLatin1(kind);
        if (std::none_of(items_.begin(), items_.end(),
                         [&k](const SzvkItem& i) { return i.kind == k; })) {
            items_.push_back({QString(), k});
        }
    }
    // The general item has an empty key and so comes first; the others follow by kind, then code.
    std::stable_sort(items_.begin(), items_.end(), [](const SzvkItem& a, const SzvkItem& b) {
        return a.kind + a.code < b.kind + b.code;
    });
    for (SzvkItem& i : items_) {
        NormaliseItem(i);
    }
}

SzvkItem SzvkTotals::general() const {
    for (const SzvkItem& i : items_) {
        if (i.kind.isEmpty() && i.code.isEmpty()) {
            return i;
        }
    }
    return {};
}

// Nothing is reset here, so totals, lines and the previous period carry on from an earlier walk:
// use a new object for each person. A job without periods is skipped and takes no "ДЕЯТ" number,
// and the period numbers start at 1 in each job.
void SzvkPerson::walk(const std::vector<SzvkJob>& jobs) {
    jobCount_ = static_cast<int>(jobs.size());
    int jobCounter = 1;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const SzvkJob& job = jobs[j];
        if (job.periods.empty()) {
            continue;
        }
        if (writeJobs_) {
            lines_ << LineDEYAT(jobCounter++, job);
        }
        int counter = 1;
        for (const SzvkPeriod& p : job.periods) {
            period(job, static_cast<int>(j), p, counter++);
        }
    }
}

// A difference of dates leaves out one of the two end days; this gives it back to the previous
// period once the next one begins. The last period of the walk therefore gets no such day.
void SzvkPerson::joiningDay(const SzvkJob& job, int jobIndex, const SzvkPeriod& p) {
    const QDate prevEnd = prev_.endOrLast();
    const bool adjoining = p.begin == prevEnd.addDays(1);
    if (!(prevVidRab_ == QLatin1String("РАБОТА") || adjoining)) {
        return;
    }
    // A previous period that ends on 31 December 2001 gets the day only if it spans fewer than 30
    // days.
    if (!(prevEnd != kLastDay || prev_.begin.daysTo(prevEnd) < 30)) {
        return;
    }
    // The lengths of these two do not come from the dates alone, so there is no end day to
    // restore.
    if (prev_.stKod == kSeason || prev_.stKod == kUik104) {
        return;
    }
    // From the 1st to the 31st the difference is already 30 days, a full month, so the general
    // item gets no further day when the same job simply goes on. From the 1st to the 30th it is
    // 29, and the day makes it 30.
    const bool sameJob = prevJob_ == jobIndex;
    if (!(adjoining && prevEnd.day() == 31 && sameJob)) {
        totals_.addDay(QString(), QString());
    }
    if (!prev_.hasStParams()) {
        if (!prev_.territorialCode().isEmpty()) {
            totals_.addDay(prev_.territorialCode(), QStringLiteral("1"));
        }
        if (!prev_.ysl.isEmpty()) {
            totals_.addDay(prev_.ysl, QStringLiteral("2"));
        }
        if (!sameJob && !prev_.vsKod.isEmpty()) {
            totals_.addDay(prev_.vsKod, QStringLiteral("3"));
        }
    }
    (void)job;
}

void SzvkPerson::period(const SzvkJob& job, int jobIndex, const SzvkPeriod& p, int counter) {
    // Has to run before prev_ is overwritten below, as it works on the previous period's dates and
    // codes.
    if (!first_) {
        joiningDay(job, jobIndex, p);
    }
    const QDate end = p.endOrLast();
    totals_.AddListStajDay(QString(), end, p.begin, QString(), p);
    // The order of the codes must match that of the kinds beside them. A period adds to the
    // general item and to each code it carries.
    const QString codes[] = {p.territorialCode(), p.ysl, p.vsKod};
    const char* kinds[] = {"1", "2", "3"};
    for (int k = 0; k < 3; ++k) {
        if (!codes[k].isEmpty()) {
            totals_.AddListStajDay(codes[k], end, p.begin, QString::fromLatin1(kinds[k]), p);
        }
    }
    prev_ = p;
    prevVidRab_ = job.vidRab;
    prevJob_ = jobIndex;
    first_ = false;
    lines_ << LinePSTJ(counter, p);
}

std::vector<int> SzvkPerson::writeItog() {
    static const QString tags[] = {QStringLiteral("ТЕРР"), QStringLiteral("ОСОБ"),
                                   QStringLiteral("ВЫСЛ")};
    std::vector<int> counts(3, 0);
    for (const SzvkItem& i : totals_.items()) {
        const int k = i.kind.toInt() - 1;
        // The general item has an empty kind, which converts to 0 and gives k = -1; the empty
        // items added by LoadItog fall out by their zero total.
        if (k < 0 || k > 2 || !(i.total() > 0)) {
            continue;
        }
        ++counts[static_cast<std::size_t>(k)];
        // The territorial key may carry the factor after the code, and the first three characters
        // leave it off. One territory with two factors thus gives two records with the same code.
        const QString code = k == 0 ? i.code.left(3) : i.code;
        lines_ << QStringList{PfText(tags[k]), number(counts[static_cast<std::size_t>(k)]),
                              PfText(code),    whole(i.years),
                              whole(i.months), whole(i.days)}
                      .join(kComma);
    }
    return counts;
}

QString LineDEYAT(int counter, const SzvkJob& job) {
    return QStringList{PfText(QStringLiteral("ДЕЯТ")), number(counter),
                       PfText(StrForPF(job.name).trimmed()), PfText(job.vidRab),
                       number(static_cast<double>(job.periods.size()))}
        .join(kComma);
}

QString LinePSTJ(int counter, const SzvkPeriod& p) {
    // The fields are positional, 19 in all. Unlike in the totals, the territory and its factor are
    // separate fields.
    return QStringList{PfText(QStringLiteral("ПСТЖ")),
                       number(counter),
                       PfDate(p.begin),
                       PfDate(p.endOrLast()),
                       PfText(p.ysl),
                       PfText(p.posKod),
                       PfText(p.stKod),
                       number(p.stParam0),
                       number(p.stParam1),
                       number(p.stParam2),
                       PfText(p.stParam3),
                       PfText(p.vsKod),
                       number(p.vsParam1),
                       number(p.vsParam2),
                       PfAmount(p.vsParam3),
                       PfText(p.terr),
                       PfAmount(p.koefR),
                       PfText(p.dolj),
                       QStringLiteral("0")}
        .join(kComma);
}

// The line must already end in a comma, since the tail is joined straight on. It adds 8 fields
// when counts holds the three numbers from writeItog, and DateSostPF must be set beforehand.
QString CompleteKONV(const QString& line, const SzvkItem& general, int jobCount,
                     const std::vector<int>& counts) {
    QStringList tail{whole(general.years), whole(general.months), whole(general.days),
                     PfDate(PfDayDate(DateSostPF)), number(jobCount)};
    for (int c : counts) {
        tail << number(c);
    }
    return line + tail.join(kComma);
}

int& SzvkSheetLabels::at(int index) {
    if (index >= static_cast<int>(counts_.size())) {
        counts_.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    return counts_[static_cast<std::size_t>(index)];
}

int SzvkSheetLabels::count(int index) const {
    return index < static_cast<int>(counts_.size()) ? counts_[static_cast<std::size_t>(index)] : 0;
}

void SzvkSheetLabels::setCount(int index, int sheets) {
    at(index) = sheets;
}

void SzvkSheetLabels::moveSheet(int from, int to) {
    at(from) -= 1;
    at(to) += 1;
}

// index_ + 1 is the slot of the person being printed. In the first pass BandItog moves on to the
// next person; in the final pass the label of a person's last sheet does. Both passes must see the
// bands in the same order, or the labels slip.
QString SzvkSheetLabels::beginBand(const QString& band, bool finalPass) {
    if (band == QLatin1String("BandItog")) {
        if (!finalPass) {
            ++index_;
            at(index_ + 1) = 0;
        }
    } else if (band == QLatin1String("BandManSzvK")) {
        headerSeen_ = false;
        newPerson_ = true;
    } else if (band == QLatin1String("SubdetailData1")) {
        headerSeen_ = false;
    } else if (band == QLatin1String("Band4")) {
        headerSeen_ = false;
        newPerson_ = false;
    } else if (band == QLatin1String("MasterFooter2")) {
        // No person or period band followed the last header, so its sheet is counted back to the
        // person before.
        if (!finalPass && headerSeen_ && !newPerson_) {
            moveSheet(index_ + 1, index_);
        }
        if (newPerson_) {
            pageOfMan_ = 0;
        }
        newPerson_ = false;
        // Back to the start, so that the final pass reads the slots from 2 on, as the first pass
        // filled them.
        index_ = 1;
        headerSeen_ = false;
    }
    if (band != QLatin1String("PageHeaderSzvK")) {
        return {};
    }
    QString label;
    if (finalPass) {
        ++sheet_;
        // Read once, because the branches below move index_ on. A count of 3 gives "(начало)",
        // "(продолжение)", "(окончание)"; then sheet_ returns to 0 for the next person.
        const int c = at(index_ + 1);
        if (c == 0) {
            label = QStringLiteral("(единая)");
        }
        if (sheet_ == 1 && c == 1) {
            label = QStringLiteral("(единая)");
            sheet_ = 0;
            ++index_;
        }
        if (sheet_ == 1 && c > 1) {
            label = QStringLiteral("(начало)");
        }
        if (sheet_ > 1 && c == sheet_) {
            label = QStringLiteral("(окончание)");
            sheet_ = 0;
            ++index_;
        }
        if (sheet_ > 1 && sheet_ < c) {
            label = QStringLiteral("(продолжение)");
        }
    } else {
        at(index_ + 1) += 1;
    }
    if (!finalPass && headerSeen_ && !newPerson_) {
        moveSheet(index_ + 1, index_);
    }
    // The person's band had begun but Band4 had not when the page changed, so the new sheet is
    // counted to the next slot and index_ follows it in both passes.
    if (newPerson_) {
        pageOfMan_ = 0;
        if (!finalPass) {
            moveSheet(index_ + 1, index_ + 2);
        }
        ++index_;
    }
    headerSeen_ = true;
    return label;
}

}  // namespace melta
