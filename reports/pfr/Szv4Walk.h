#pragma once
// The person list of an SZV-4 run: which cards of SPIS the pack takes, each person's figures
// and report variables, and, in the first pass, the person's records in tmp.txt and the
// pack's totals. The report's person data set calls first() and next(); the run flags and
// the run state of PfrFile.h say what is taken and written.

#include "core/LibRecords.h"
#include "reports/pfr/Szv4Records.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace melta::xbase {
class Table;
}

namespace melta {

class TDModOtch;

// Run flags of the pension fund's runs.
extern bool bRunSZV;
extern bool bRunSpisPF;
extern bool bRunLgotSpis;
extern bool bRunSzv2B;

// Whether a card is left out of the pack: periods and lgot of its experience list,
// lgotSzvk of its SZV-K experience, nomPfEmpty when it has no insurance number.
bool Szv4Skipped(int forma, int filSpisStaj, std::size_t periods, bool lgot, bool lgotSzvk,
                 bool nomPfEmpty);

// What the walk needs of the calculation library.
struct Szv4Library {
    std::function<std::vector<TStajPeriod>(int recNo)> periods;
    std::function<bool(const std::vector<TStajPeriod>&)> isLgot;
    std::function<bool(int recNo)> isLgotSzvk;
    std::function<TRecSZV4(int firstMonth, int lastMonth, int recNo)> figures;
    std::function<int(const QString& personKey, const QDate& dataOut)> lastMonth;
};
// The library's own functions.
Szv4Library LibrarySzv4();

class Szv4Walk {
public:
    // module: SPIS filtered and open, K_TOWN open. vars: the report variables.
    Szv4Walk(TDModOtch& module, Szv4Library library,
             std::function<void(const QString&, const QVariant&)> vars,
             std::function<void(const QString&)> message);

    void first();
    void next();
    bool eof() const;

    const std::vector<TStajPeriod>& periods() const { return periods_; }
    const LgotRows& lgotRows() const { return lgot_; }
    LgotRows& lgotRows() { return lgot_; }
    // A write to tmp.txt failed (the pack is then not to be written).
    bool writeFailed() const { return writeFailed_; }

    // Period variables of the current person's period at index (SetStajVars).
    void setStajVars(int index);
    // Counts the period into the privileged rows and writes its "СТАЖ" line (first pass).
    void writeStaj(int index);

private:
    void takeNext(bool firstCall);
    void calcMan();
    void atEnd(bool nobody);
    // Form 43: the envelope line completed, then the card's job, period and total records.
    QStringList szvkLines(const QString& konv);
    AddressForms address() const;
    Szv4Person person() const;
    QString regionOf(const QString& kod) const;

    TDModOtch& module_;
    Szv4Library library_;
    std::function<void(const QString&, const QVariant&)> vars_;
    std::function<void(const QString&)> message_;
    std::vector<TStajPeriod> periods_;
    TRecSZV4 figures_{};
    QHash<QString, QString> regions_;
    LgotRows lgot_;
    bool writeFailed_ = false;
};

// ClearVarsSZV4: the person and period variables empty, NomChel = KolChelPF.
void ClearVarsSZV4(const std::function<void(const QString&, const QVariant&)>& vars);

}  // namespace melta
