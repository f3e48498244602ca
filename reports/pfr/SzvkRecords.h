#pragma once
// The SZV-K records of one person (experience before 2002): the experience totals by kind and
// code, the joining days between periods, and the records "ДЕЯТ", "ПСТЖ", "ТЕРР", "ОСОБ",
// "ВЫСЛ" with the completion of the person's "КОНВ" line. Lengths count fields on their own
// (years, months, days), a month as 30 days once normalised.

#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace melta {

// A row of work\STAJ.DBF.
struct SzvkPeriod {
    int recNo = 0;
    QDate begin;
    QDate end;  // invalid: until 31 December 2001
    QString terr;
    Money koefR;
    QString ysl;
    QString stKod;
    double stParam0 = 0, stParam1 = 0, stParam2 = 0;
    QString stParam3;
    QString vsKod;
    double vsParam1 = 0, vsParam2 = 0;
    Money vsParam3;
    QString posKod;
    QString dolj;

    QDate endOrLast() const;  // end, or 31 December 2001
    bool hasStParams() const { return stParam0 + stParam1 + stParam2 > 0; }
    // TERR, with " " + KOEF_R when the factor is set.
    QString territorialCode() const;
};

// A row of work\RAB.DBF with its periods.
struct SzvkJob {
    QString uniRab;
    QString name;
    QString vidRab;
    std::vector<SzvkPeriod> periods;
};

// One experience total: kind "" general, "1" territorial, "2" special conditions, "3" long
// service.
struct SzvkItem {
    QString code;
    QString kind;
    double years = 0, months = 0, days = 0;
    double total() const { return years + months + days; }
};

class SzvkTotals {
public:
    // The length of period added to the item (code, kind), created when missing.
    void AddListStajDay(const QString& code, const QDate& end, const QDate& begin,
                        const QString& kind, const SzvkPeriod& period);
    // One day added to the item (code, kind).
    void addDay(const QString& code, const QString& kind);
    // The missing kinds as empty items, sorted by kind + code, each normalised.
    void LoadItog();
    const std::vector<SzvkItem>& items() const { return items_; }
    // The general item, or a zero one.
    SzvkItem general() const;
    void clear() { items_.clear(); }

private:
    SzvkItem& item(const QString& code, const QString& kind);
    std::vector<SzvkItem> items_;
};

// Days below 0 borrow a month of 30 days, months below 0 a year; 30 days and more make a
// month, 12 months a year.
void NormaliseItem(SzvkItem& item);

// The person's experience and records as the jobs and periods are walked.
class SzvkPerson {
public:
    // writeJobs: "ДЕЯТ" records are made (not in the list runs).
    explicit SzvkPerson(bool writeJobs = true) : writeJobs_(writeJobs) {}

    // The walk of one person's jobs: its totals, its lines for tmp2.txt.
    void walk(const std::vector<SzvkJob>& jobs);

    SzvkTotals& totals() { return totals_; }
    const QStringList& lines() const { return lines_; }
    int jobCount() const { return jobCount_; }

    // After LoadItog: the total records, appended to lines; returns the counts of "ТЕРР",
    // "ОСОБ", "ВЫСЛ".
    std::vector<int> writeItog();

private:
    void period(const SzvkJob& job, int jobIndex, const SzvkPeriod& p, int counter);
    void joiningDay(const SzvkJob& job, int jobIndex, const SzvkPeriod& p);

    bool writeJobs_;
    SzvkTotals totals_;
    QStringList lines_;
    int jobCount_ = 0;
    bool first_ = true;
    SzvkPeriod prev_;
    QString prevVidRab_;
    int prevJob_ = -1;
};

QString LineDEYAT(int counter, const SzvkJob& job);
QString LinePSTJ(int counter, const SzvkPeriod& period);
// The "КОНВ" line (fields 1 to 14 and a comma) completed to 22 fields.
QString CompleteKONV(const QString& line, const SzvkItem& general, int jobCount,
                     const std::vector<int>& counts);

// The sheet labels of the printed SZV-K over the two passes of the report ("vidpage").
class SzvkSheetLabels {
public:
    // The band that begins; returns the label for a "PageHeaderSzvK" of the final pass.
    QString beginBand(const QString& band, bool finalPass);
    int pageOfMan() const { return pageOfMan_; }  // "nompageman" reset to 0 on a new person
    // Sheets counted for the person at index (from 2, as the walk numbers them).
    int count(int index) const;
    void setCount(int index, int sheets);

private:
    int& at(int index);
    void moveSheet(int from, int to);

    std::vector<int> counts_ = std::vector<int>(402, 0);
    int index_ = 1;
    int sheet_ = 0;
    bool headerSeen_ = false;
    bool newPerson_ = false;
    int pageOfMan_ = 0;
};

}  // namespace melta
