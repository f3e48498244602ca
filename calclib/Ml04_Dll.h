#pragma once
// Ml04_Dll, the calculation library of the report programs. A host links libMl04_Dll.so at
// build time and calls these functions by name. The library keeps its own copy of the core:
// its globals, its working-table module over the year's tables and its reference module,
// so a figure it computes equals the one melta_44 shows and nothing of it mixes with the
// host's own copy.
//
// When loaded, the library takes the host executable's folder as the program folder, opens
// its MELTA.INI and fixes the reporting year ([Main] OtchGod, default 5, + 1998). The host
// then calls MeltaDataModCreat first (the year is read again there, default 6), SpisGoTo
// before any per-person function, and MeltaDataModDestroy last. Ranges of months are given
// in the order each declaration names them: (Last, First) or (First, Last).
//
// Failures. A failure is never a figure. When a function cannot do its work (a table that
// will not open or read, a damaged index, a lock held by another program, a faulty filter,
// a scale that does not cover the base), it throws melta::Ml04Error carrying the engine's
// message, which names the table and what went wrong; its outputs are then not figures and
// the caller makes no form, preview or file from them. The first failure of a run (from
// MeltaDataModCreat to MeltaDataModDestroy) is shown to the user in a message box by the
// library itself; later ones are only thrown, so the user reads the message once. A person
// with no rows is not a failure: zero is the figure then. The exceptions to the rule:
// MeltaDataModCreat shows its preparation warning (or the failure of the library's start)
// and returns false; MeltaDataModDestroy never throws (a failure to close is shown once);
// SpisGoTo is false outside a run; NamePasp gives "Документ не указан" while the book of
// documents is not open. Ml04Error derives from std::runtime_error, so a
// host's catch of std::exception also takes it.
//
// Nothing here returns memory the caller must free. Only plain records, QString, QDate and
// standard containers cross; records keep the sizes of core/LibRecords.h. The three
// condition dialogs and YslovBild need the host's QApplication.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

#if defined(MELTA_ML04_DLL_BUILD)
#define ML04_EXPORT __attribute__((visibility("default")))
#else
#define ML04_EXPORT
#endif

namespace melta {

// What a function of the library throws when it fails: the engine's message.
class Ml04Error : public std::runtime_error {
public:
    explicit Ml04Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace melta

extern "C" {

// --- Life cycle ---
// Creates the data modules (an existing one is reused) and opens the year's tables. A
// failure shows the preparation warning and returns false: the tables did not all open.
ML04_EXPORT bool MeltaDataModCreat();
// Closes and frees what MeltaDataModCreat made; nothing when there is nothing.
ML04_EXPORT void MeltaDataModDestroy();
ML04_EXPORT void OpenBaseForESN();
ML04_EXPORT void CloseBaseForESN();
ML04_EXPORT void OpenBaseForPF();
ML04_EXPORT void CloseBaseForPF();

// --- Person and tables ---
// Puts the library's SPIS.DBF on the record; true when it is then current.
ML04_EXPORT bool SpisGoTo(std::int32_t RecNo);
ML04_EXPORT bool IsMan();
// The current person's withholdings of the code in the months (0 for an empty range).
ML04_EXPORT melta::Money SumYderForKod(const QString& Kod, std::int32_t FirstMonth,
                                       std::int32_t LastMonth);
// The month's income of the income lines of the last OneMenAllMes.
ML04_EXPORT melta::Money DoxOneMes(std::int32_t Month);
// The per-code totals of the last OneMenNY with their names, as a copy.
ML04_EXPORT std::vector<melta::TSumNYItem> GetListSumNY();
ML04_EXPORT void OpenApTableSprDok();
// The name of an identity-document kind; ten blanks when the code is empty or unknown,
// "Документ не указан" when the book cannot be read.
ML04_EXPORT QString NamePasp(const QString& Code);
ML04_EXPORT bool IsKladr();

// --- NDFL ---
// The last month with income of the person the key names, whose card says DataOut.
ML04_EXPORT std::int32_t MesLastDox(const QString& PersonKey, const QDate& DataOut);
ML04_EXPORT void OneMenAllMes(const QString& PersonKey, std::int32_t LastMonth,
                              std::int32_t FirstMonth, melta::TRecOneMesNDFL& R);
ML04_EXPORT void RecManNDFL(std::int32_t FromMonth, std::int32_t ToMonth, melta::TRecOneMesNDFL& R);
ML04_EXPORT melta::Money NalYdPredGod(std::int32_t Mode);
ML04_EXPORT void OneMenNY(std::int32_t LastMonth, std::int32_t FirstMonth, melta::Money& Accruals,
                          melta::Money& Withholdings);

// --- ESN ---
ML04_EXPORT void InitRecOneMesESN(melta::TRecOneMesESN& R);
ML04_EXPORT void InitArr12(melta::TArr12& A);
ML04_EXPORT void OneMenAllMesESN(std::int32_t LastMonth, std::int32_t FirstMonth,
                                 melta::TRecOneMesESN& R);
ML04_EXPORT void RecESN_andVmen(std::int32_t LastMonth, std::int32_t FirstMonth,
                                melta::TRecOneMesESN& R);
ML04_EXPORT void SumAllMen(const melta::TRecOneMesESN& One, melta::TRecOneMesESN& Total);
ML04_EXPORT void SumRecEsn(const melta::TRecOneMesESN& Source, melta::TRecOneMesESN& Dest,
                           bool PeriodValues);
// R[HeadcountBefore + m] := the share of month m (FirstMonth or 1 .. 12) covered by the work
// periods.
ML04_EXPORT void OneMenChisl(std::int32_t FirstMonth, melta::TRecOneMesESN& R, std::int32_t RecNo);
ML04_EXPORT bool IsRegress(std::int32_t Month);
// Appends one form line to List; Spare is not read.
ML04_EXPORT void Stroka2(const QString& Name, const QString& Code, const QString& Text,
                         const melta::TArr12& Sums, std::int32_t Spare, std::uint8_t Flag1,
                         std::uint8_t Flag2, std::uint8_t Flag3,
                         std::vector<melta::TStroka2Line>& List);

// --- PFR and experience ---
// The year's PFR parts of the persons the filter selects; tables and the current person
// are left as they were.
ML04_EXPORT void NachPFRGod(const QString& Filter, melta::Money& PfrIns, melta::Money& PfrFund);
ML04_EXPORT void OneMenRecSZV4(std::int32_t FirstMonth, std::int32_t LastMonth, std::int32_t RecNo,
                               melta::TRecSZV4& Out);
// The person's experience periods in the months and the work span, in order, none
// overlapping another and none ending before it begins.
ML04_EXPORT std::vector<melta::TStajPeriod> OneManListStaj(std::int32_t FirstMonth,
                                                           std::int32_t LastMonth,
                                                           std::int32_t RecNo);
ML04_EXPORT bool IsLgotStaj(const std::vector<melta::TStajPeriod>& List);
ML04_EXPORT bool IsLgotStajSZVK(std::int32_t RecNo);

// --- Condition dialogs: true when closed with "ОК" ---
ML04_EXPORT bool YslovKvit();
ML04_EXPORT bool YslovVed();
ML04_EXPORT bool YslovFSS();
ML04_EXPORT bool YslovBild(bool ShowPeriod, bool ShowFileNumber, bool ShowCertificateNumber);

}  // extern "C"
