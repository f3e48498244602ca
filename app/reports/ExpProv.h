#pragma once
// The postings file MeltaExp.txt for the accounting program "1С:Бухгалтерия": a header line
// of the period and the file number, then up to twelve postings per person (or one set for
// the sum of all persons, "С общими суммами"), each a line of quoted fields separated by
// commas, code page 866, CR LF after each line.
//
// | field | content                                                               |
// |-------|-----------------------------------------------------------------------|
// | 1     | file number ([Main] iNomerFileGNI)                                    |
// | 2     | "28." + last month (2 digits) + "." + year                            |
// | 3, 4  | debit account and sub-account (SplitAccount)                          |
// | 5, 6  | credit account and sub-account                                        |
// | 7     | amount, two decimals, not quoted                                      |
// | 8     | SURNAME NAME PATRON; "Сведения из Мелты  " for the sum of all persons |
// | 9     | TAB_N for the tax postings 4..6, else empty                           |
// | 10    | TAB_N for the accrual postings 1..3, else empty                       |
// | 11-14 | empty: the line ends with four commas                                 |
//
// A posting of amount 0 is not written. The whole file is written at once (the old content
// kept in front when the user chose to add to it), so a failed write leaves it as it was.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <array>

namespace melta {

class TSpisDModule;

// An account setting split: the first two characters; the part after the first "." or,
// without a dot, the characters from the third on.
struct Account {
    QString account;
    QString sub;
};
Account SplitAccount(const QString& setting);

// The nine accounts of [ChetExport], in the order of ExpProvAccountKeys.
enum ExpProvAccount {
    kChZatr,
    kChZpl,
    kChNDFL,
    kChESN_Bj,
    kChPF_Str,
    kChPF_Nak,
    kChESN_FM,
    kChESN_TM,
    kChESN_FS,
    kAccountCount
};
using ExpProvAccounts = std::array<QString, kAccountCount>;

struct ExpProvAccountKey {
    const char* key;
    const char* label;          // of the dialog
    const char* dialogDefault;  // proposed by the dialog when the key is missing
    const char* writerDefault;  // used by the writer when the key is missing
};
const std::array<ExpProvAccountKey, kAccountCount>& ExpProvAccountKeys();
// The [ChetExport] settings with the writer's defaults.
ExpProvAccounts ReadExpProvAccounts();

// The twelve posting amounts of one NDFL and ESN record.
using ExpProvAmounts = std::array<Money, 12>;
ExpProvAmounts ExpProvSums(const TRecOneMesNDFL& ndfl, const TRecOneMesESN& esn);

struct ExpProvPeriod {
    int fileNumber = 1;
    int firstMonth = 1;
    int lastMonth = 12;
    QString year;
};
// The header line without its line end.
QString ExpProvHeader(const ExpProvPeriod& period);

// The posting lines of one set, without line ends; tabN empty in the summary.
QStringList ExpProvLines(const ExpProvAmounts& amounts, const ExpProvAccounts& accounts,
                         const ExpProvPeriod& period, const QString& fio, const QString& tabN);

// The lines of the whole run over the persons of CurFilSpis ([Main] iSum1C, iNomerFileGNI,
// iStartMes, iLastMes), the header first. The person filter is removed afterwards.
QStringList ExpProvFile(TSpisDModule& module);

// Writes the file at path: when it exists the user is asked "Обновить или дополнить файл ...";
// "Да" replaces it, "Нет" adds the new lines after its content. True when the file was
// written to its end; otherwise the user was told that it was not, and it is as it was.
bool ExpProvBild(TSpisDModule& module, const QString& path);

// The menu task: the dialog, then on "ОК" the file [Main] sPathSoftOut + "MeltaExp.txt" and
// "Процедура записи фaйла ... закончена" once it is written.
void ExpProvRun(TSpisDModule& module, QWidget* parent);

}  // namespace melta
