#pragma once
// MesESN: the ESN and PFR figures of one person for a range of months of the reporting year,
// as the 736-byte record TRecOneMesESN. The person's income rows are gathered into one line
// per ESN reduction code (ListBaseESN), each line's limit and flags come from VID_VPL.DBF,
// the lines are summed into incomes, bases and exempt amounts by category, and the taxes are
// either read from MES_ESN.DBF (stored mode) or computed on the scales (automatic mode,
// [Main] bAutoESN). Source: the Tax Code, ch. 24, art. 236-239 and 241; Federal Law 167-FZ.
//
// The calculation reads its rows through EsnInput, which MesESNTables fills from the data
// module; tests fill it from memory. It shows no message: errors of the input (the table
// engine's, EsnScaleError of a scale) pass to the caller, the record then partly filled.
//
// TRecOneMesESN (index k at byte offset 8 k, Money values):
// | index  | offset  | meaning                                                            |
// |--------|---------|--------------------------------------------------------------------|
// | 0      | 0       | income of the month (the last month of the range)                  |
// | 1..4   | 8..39   | month bases: budget, PFR, medical (FFOMS and TFOMS), FSS           |
// | 5..10  | 40..87  | month taxes: budget, FFOMS, TFOMS, FSS, PFR insurance, PFR funded  |
// | 11, 12 | 88..103 | month PFR insurance, funded share of the "ВМЕН" payments           |
// | 13     | 104     | income of the period                                               |
// | 14..17 | 112..143| period bases, as 1..4                                              |
// | 18..23 | 144..191| period taxes, as 5..10                                             |
// | 24, 25 | 192..207| period PFR shares of the "ВМЕН" payments                           |
// | 26..29 | 208..239| month relief for disabled persons: budget, FFOMS, TFOMS, FSS       |
// | 30..33 | 240..271| period relief, as 26..29                                           |
// | 34..44 | 272..359| month exempt amounts by category (kExempt* + 34)                   |
// | 45..55 | 360..447| period exempt amounts by category (kExempt* + 45)                  |
// | 56..67 | 448..543| income of January..December (55 + month), months of the period    |
// | 68..79 | 544..639| headcount share of each month, left zero here                      |
// | 80..85 | 640..687| period exempt benefit sub-codes БОЛН РАНО БЕРМ РОЖД 1,5Л ПОГР     |
// | 86..91 | 688..735| month exempt amounts of the same sub-codes                         |

#include "core/EsnScale.h"
#include "core/LawPeriod.h"
#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace melta {

static_assert(sizeof(TRecOneMesESN) == 736);

// Exempt categories: offsets from index 34 (month) and 45 (period).
enum EsnExempt {
    kExemptNat = 0,      // "1НАТ"
    kExemptHelp = 1,     // "2ПМЩ", "3МДК"
    kExemptUnion = 2,    // "4ПРФ"
    kExemptInvalid = 3,  // "5ИНВ"
    kExemptProfit = 4,   // "6ПРБ"
    kExemptCourt = 5,    // "7СУД"
    kExemptTravel = 6,   // "8СЛЖ"
    kExemptCivil = 7,    // "9ДОГ"
    kExemptBenefit = 8,  // "ПОСБ" and the sub-codes
    kExemptOther = 9,    // "ПРОЧ"
    kExemptImputed = 10  // "ВМЕН"
};

// Named indexes of TRecOneMesESN (the table above); code names a cell only through these.
namespace EsnRec {
inline constexpr int MonthIncome = 0;
inline constexpr int MonthBudgetBase = 1;
inline constexpr int MonthPfrBase = 2;
inline constexpr int MonthMedicalBase = 3;  // FFOMS and TFOMS
inline constexpr int MonthFssBase = 4;
inline constexpr int MonthTax = 5;  // + EsnTax
inline constexpr int MonthBudgetTax = MonthTax + kTaxBudget;
inline constexpr int MonthFfomsTax = MonthTax + kTaxFfoms;
inline constexpr int MonthTfomsTax = MonthTax + kTaxTfoms;
inline constexpr int MonthFssTax = MonthTax + kTaxFss;
inline constexpr int MonthPfrInsurance = MonthTax + kTaxPfrIns;
inline constexpr int MonthPfrFunded = MonthTax + kTaxPfrFund;
inline constexpr int MonthPfrImputedInsurance = 11;
inline constexpr int MonthPfrImputedFunded = 12;

inline constexpr int PeriodIncome = 13;
inline constexpr int PeriodBudgetBase = 14;
inline constexpr int PeriodPfrBase = 15;
inline constexpr int PeriodMedicalBase = 16;
inline constexpr int PeriodFssBase = 17;
inline constexpr int PeriodTax = 18;  // + EsnTax
inline constexpr int PeriodBudgetTax = PeriodTax + kTaxBudget;
inline constexpr int PeriodFfomsTax = PeriodTax + kTaxFfoms;
inline constexpr int PeriodTfomsTax = PeriodTax + kTaxTfoms;
inline constexpr int PeriodFssTax = PeriodTax + kTaxFss;
inline constexpr int PeriodPfrInsurance = PeriodTax + kTaxPfrIns;
inline constexpr int PeriodPfrFunded = PeriodTax + kTaxPfrFund;
inline constexpr int PeriodPfrImputedInsurance = 24;
inline constexpr int PeriodPfrImputedFunded = 25;

// Relief for disabled persons, + EsnTax up to kTaxFss.
inline constexpr int MonthRelief = 26;
inline constexpr int PeriodRelief = 30;
inline constexpr int PeriodReliefBudget = PeriodRelief + kTaxBudget;

inline constexpr int MonthExempt = 34;  // + EsnExempt
inline constexpr int MonthExemptInvalid = MonthExempt + kExemptInvalid;
inline constexpr int MonthExemptImputed = MonthExempt + kExemptImputed;
inline constexpr int PeriodExempt = 45;  // + EsnExempt
inline constexpr int PeriodExemptNat = PeriodExempt + kExemptNat;
inline constexpr int PeriodExemptHelp = PeriodExempt + kExemptHelp;
inline constexpr int PeriodExemptUnion = PeriodExempt + kExemptUnion;
inline constexpr int PeriodExemptInvalid = PeriodExempt + kExemptInvalid;
inline constexpr int PeriodExemptProfit = PeriodExempt + kExemptProfit;
inline constexpr int PeriodExemptCourt = PeriodExempt + kExemptCourt;
inline constexpr int PeriodExemptTravel = PeriodExempt + kExemptTravel;
inline constexpr int PeriodExemptCivil = PeriodExempt + kExemptCivil;
inline constexpr int PeriodExemptBenefit = PeriodExempt + kExemptBenefit;
inline constexpr int PeriodExemptOther = PeriodExempt + kExemptOther;
inline constexpr int PeriodExemptImputed = PeriodExempt + kExemptImputed;

inline constexpr int MonthIncomeBefore = 55;                  // + month 1..12
inline constexpr int HeadcountJanuary = 68;                   // + month - 1
inline constexpr int HeadcountBefore = HeadcountJanuary - 1;  // + month 1..12

// Benefit sub-codes: offsets from PeriodBenefit and MonthBenefit.
enum EsnBenefit {
    kBenefitSick = 0,       // "БОЛН"
    kBenefitEarly = 1,      // "РАНО"
    kBenefitPregnancy = 2,  // "БЕРМ"
    kBenefitBirth = 3,      // "РОЖД"
    kBenefitChildCare = 4,  // "1,5Л"
    kBenefitBurial = 5      // "ПОГР"
};
inline constexpr int PeriodBenefit = 80;  // + EsnBenefit
inline constexpr int MonthBenefit = 86;   // + EsnBenefit
inline constexpr int PeriodBenefitSick = PeriodBenefit + kBenefitSick;
inline constexpr int PeriodBenefitEarly = PeriodBenefit + kBenefitEarly;
inline constexpr int PeriodBenefitPregnancy = PeriodBenefit + kBenefitPregnancy;
inline constexpr int PeriodBenefitBirth = PeriodBenefit + kBenefitBirth;
inline constexpr int PeriodBenefitChildCare = PeriodBenefit + kBenefitChildCare;
inline constexpr int PeriodBenefitBurial = PeriodBenefit + kBenefitBurial;
}  // namespace EsnRec

// The period's exempt amounts that the ESN forms leave out of every base: benefits, payments
// in kind, material help, union payments and the other exempt payments.
Money EsnNotTaxedExempt(const TRecOneMesESN& R);
// The base of line 0100 of the ESN forms: the period's income less the profit payments, the
// amounts above and the payments of the imputed-income activity.
Money EsnLine0100Base(const TRecOneMesESN& R);

// A line of ListBaseESN: the person's income under one reduction code.
struct TRecBaseESN {
    QString code;                     // at most 4 characters
    std::array<Money, 12> amounts{};  // January..December
    Money maxSum;                     // exempt limit, 0: the whole amount is exempt
    bool lGod = true;                 // the limit holds for the period, not each month
    bool noAll = false;               // the line takes no part in the ESN
};
using TListBaseESN = QList<TRecBaseESN>;

// The card of the current person, as the calculation reads it.
struct EsnPerson {
    QString key;   // KeyFIOTab
    QString unic;  // KeyUnic
    QDate dataIn;
    QDate datBorn;
    bool man = true;
    QString skidEsn;  // SKID_ESN
    bool noEsn = false;
};

// One DOXOD.DBF row of the person.
struct EsnIncomeRow {
    int month = 0;
    bool yesDox = true;
    QString kodEsnSk;
    Money summa;
};

// The VID_VPL.DBF row of a reduction code.
struct EsnReduction {
    Money maxSum;
    bool lGod = true;
    bool noAll = false;
    QString name;
};

// The six taxes of a MES_ESN.DBF row: N_PF_MES, N_FM_MES, N_TM_MES, N_FS_MES, STR_PF_M,
// NAK_PF_M.
using EsnMonthTaxes = std::array<Money, 6>;

// The rows the calculation reads. Every call may throw the source's error.
class EsnInput {
public:
    virtual ~EsnInput() = default;
    virtual EsnPerson person() = 0;
    // The person's rows (incomes and deductions) of months from..to, in the order of
    // dox_fiom.ntx (month, deductions before incomes, code).
    virtual std::vector<EsnIncomeRow> incomeRows(const QString& personKey, int from, int to) = 0;
    virtual std::optional<EsnReduction> reduction(const QString& code) = 0;
    virtual std::optional<EsnMonthTaxes> storedMonth(const QString& unic, int month) = 0;
    // FIRMES.DBF TARIF of the month's row; false when there is no such row.
    virtual bool firmesTarif(int month) = 0;
    virtual EsnScaleSet scales(int category, int ageGroup) = 0;
};

// The settings and the year the calculation depends on.
struct EsnSettings {
    int year = 2004;       // the reporting year
    bool autoEsn = false;  // [Main] bAutoESN
    QString kodLgotEsn;    // [Main] sKodLgotESN
    // The last digit of the year below 5: the rules of the years up to 2004.
    bool earlyYear() const { return IsYearBefore2005(year); }
};
// From sOtchGod and ProgIni (defaults when it is not open).
EsnSettings CurrentEsnSettings();

// The list of the last build, for the module's callers (SumBaseESN, VeriESNCard).
extern TListBaseESN ListBaseESN;

// Steps of OneMenAllMesESN, each on an explicit list.
void ListBaseESNBild(EsnInput& input, const EsnSettings& settings, int from, int to,
                     const QString& personKey, TListBaseESN& list);
void FillLgotESN(EsnInput& input, const EsnSettings& settings, TListBaseESN& list);
void SumBaseESN(const TListBaseESN& list, const EsnSettings& settings, int last, int first,
                TRecOneMesESN& R);
// The cumulative taxes of R's bases on the scale of month: R[18..23] and R[30..33].
void ScaleESNToMonth(EsnInput& input, const EsnSettings& settings, int month, TRecOneMesESN& R);
void AutoMesESN(EsnInput& input, const EsnSettings& settings, const TListBaseESN& list, int last,
                int first, TRecOneMesESN& R);

// Fills R for the input's person and months first..last (1..12); zero when last < first.
void OneMenAllMesESN(EsnInput& input, const EsnSettings& settings, int last, int first,
                     TRecOneMesESN& R, TListBaseESN& list);

// Steps 5 and 6 of OneMenAllMesESN on a list already built: the list may hold months after
// last (their amounts take no part), so one build from the first month of work to the
// latest month serves every earlier last month.
void MesESNFromList(EsnInput& input, const EsnSettings& settings, const TListBaseESN& list,
                    int last, int first, TRecOneMesESN& R);

// The check of one card: the stored (or automatic) period taxes 1..N against a recalculation
// on the scales, where N = min(lastDox, lastMonth). Writes the protocol lines through
// protLine and returns true when a difference was written. A card with NO_ESN is not
// checked (false).
bool VeriESNCard(EsnInput& input, const EsnSettings& settings, int lastMonth, int lastDox,
                 const std::function<void(const QString&)>& protLine, TListBaseESN& list);

}  // namespace melta
