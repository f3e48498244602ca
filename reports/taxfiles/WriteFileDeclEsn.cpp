/*
 * Composes the form-specific part of the ESN declaration, which differs from the advance
 * calculation in its short head block and in the declaration flag given to the shared sections.
 */
#include "reports/taxfiles/WriteFileDeclEsn.h"

#include "reports/taxfiles/EsnSections.h"

namespace melta {

bool WriteFileDeclEsn(TaxFileContext& context, const QString& folder) {
    return RunTaxFile(context, folder, true, [](TaxFileWriter& w) {
        if (w.isOrganisation()) {
            w.writeOrganisationTaxpayer(false, false);
        } else {
            w.writeEntrepreneurTaxpayer(true);
        }
        w.separator(QStringLiteral("###"));
        if (w.isOrganisation()) {
            w.writeShortHeadBlock();
        }
        // A declaration has no fourth place-of-submission mark, so that variable name stays empty.
        w.writeIdentification(FormIdentity{
            QStringLiteral("1151046"),
            QStringLiteral("НАЛОГОВАЯ ДЕКЛАРАЦИЯ ПО ЕДИНОМУ СОЦИАЛЬНОМУ НАЛОГУ ДЛЯ ЛИЦ, "
                           "ПРОИЗВОДЯЩИХ ВЫПЛАТЫ ФИЗИЧЕСКИМ ЛИЦАМ"),
            false, QStringLiteral("TipOr1"), QString()});
        WriteEsnSections(w, true);
    });
}

}  // namespace melta
