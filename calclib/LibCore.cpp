// The exports that run the core's own routines, on the library's module and globals.

#include "calclib/LibState.h"
#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_LibNdfl.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/SumNY.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/TFormYslov.h"
#include "platform/ui/TableLookupSource.h"

using namespace melta;

std::int32_t MesLastDox(const QString& PersonKey, const QDate& DataOut) {
    return calclib::Export([&] {
        // The source lives for this one call; the export supplies the library's module and leaves
        // the calculation to the core routine.
        SpisNdflSource source(calclib::Module());
        return melta::MesLastDox(source, PersonKey, DataOut);
    });
}

void OneMenAllMes(const QString& PersonKey, std::int32_t LastMonth, std::int32_t FirstMonth,
                  TRecOneMesNDFL& R) {
    // Done before Export, so the caller gets an initialised record instead of its old figures even
    // if the calculation fails before filling R.
    melta::InitRecOneMesNDFL(R);
    calclib::Export([&] {
        SpisNdflSource source(calclib::Module());
        melta::OneMenAllMes(source, PersonKey, LastMonth, FirstMonth, R);
    });
}

void RecManNDFL(std::int32_t FromMonth, std::int32_t ToMonth, TRecOneMesNDFL& R) {
    melta::InitRecOneMesNDFL(R);
    calclib::Export([&] {
        SpisNdflSource source(calclib::Module());
        melta::RecManNDFL(source, FromMonth, ToMonth, R);
    });
}

Money NalYdPredGod(std::int32_t Mode) {
    return calclib::Export([&] {
        SpisNdflSource source(calclib::Module());
        return melta::NalYdPredGod(source, Mode);
    });
}

void OneMenNY(std::int32_t LastMonth, std::int32_t FirstMonth, Money& Accruals,
              Money& Withholdings) {
    // Both results are reset first, so values left from an earlier person cannot pass for this
    // one's.
    Accruals = Withholdings = Money();
    calclib::Export([&] {
        SpisNdflSource source(calclib::Module());
        melta::OneMenNY(source, LastMonth, FirstMonth, Accruals, Withholdings);
    });
}

void InitRecOneMesESN(TRecOneMesESN& R) {
    // The qualifier selects the core routine; the bare name would also find this export itself.
    melta::InitRecOneMesESN(R);
}

void InitArr12(TArr12& A) {
    melta::InitArr12(A);
}

void OneMenAllMesESN(std::int32_t LastMonth, std::int32_t FirstMonth, TRecOneMesESN& R) {
    melta::InitRecOneMesESN(R);
    // Unlike the NDFL exports, this one builds no source: the core routine is given the months and
    // the record alone.
    calclib::Export([&] { melta::OneMenAllMesESN(LastMonth, FirstMonth, R); });
}

bool IsKladr() {
    // The test comes first because ProgIni is dereferenced right after it; without settings the
    // answer is false.
    return calclib::Export([] { return ProgIni && melta::IsKladr(*ProgIni, sPathProg); });
}

bool YslovBild(bool ShowPeriod, bool ShowFileNumber, bool ShowCertificateNumber) {
    return calclib::Export([&] {
        TSpisDModule& m = calclib::Module();
        ui::TableLookupSource persons(m.ApTableSpis.table(), QStringLiteral("SURNAME"),
                                      {QStringLiteral("SURNAME"), QStringLiteral("NAME"),
                                       QStringLiteral("PATRON"), QStringLiteral("TAB_N")});
        ui::TableLookupSource shops(m.ApTShop.table(), QStringLiteral("KOD"),
                                    {QStringLiteral("KOD"), QStringLiteral("NAME")});
        // The condition sources are shared state, so the ones in force are kept and put back after
        // the dialog. An outer user of them then finds its own again.
        const ConditionSources previous = CurrentConditionSources();
        SetConditionSources({&persons, &shops});
        bool ok = false;
        try {
            ok = melta::YslovBild(ShowPeriod, ShowFileNumber, ShowCertificateNumber);
        } catch (...) {
            // The lookups are locals of this lambda. Leaving their addresses registered after an
            // exception would give the next reader pointers to destroyed objects, so the previous
            // sources return before the exception goes on.
            SetConditionSources(previous);
            throw;
        }
        SetConditionSources(previous);
        return ok;
    });
}
