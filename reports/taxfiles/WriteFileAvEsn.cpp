/*
 * Composes the form-specific part of the ESN advance calculation inside RunTaxFile, in the order
 * the file layout demands: taxpayer, head and accountant, identification, sections.
 */
#include "reports/taxfiles/WriteFileAvEsn.h"

#include "reports/taxfiles/EsnSections.h"

namespace melta {

bool WriteFileAvEsn(TaxFileContext& context, const QString& folder) {
    // The true asks for the file name before the body runs.
    return RunTaxFile(context, folder, true, [](TaxFileWriter& w) {
        if (w.isOrganisation()) {
            w.writeOrganisationTaxpayer(false, false);
        } else {
            w.writeEntrepreneurTaxpayer(false);
        }
        // Closes the taxpayer block for both kinds of taxpayer; an entrepreneur's file then goes
        // straight on to the identification.
        w.separator(QStringLiteral("###"));
        if (w.isOrganisation()) {
            w.writeFullHeadBlock(false);
        }
        w.writeIdentification(FormIdentity{
            QStringLiteral("1151050"),
            QStringLiteral("РАСЧЕТ ПО АВАНСОВЫМ ПЛАТЕЖАМ ПО ЕДИНОМУ СОЦИАЛЬНОМУ НАЛОГУ ДЛЯ ЛИЦ, "
                           "ПРОИЗВОДЯЩИХ ВЫПЛАТЫ ФИЗИЧЕСКИМ ЛИЦАМ; ОРГАНИЗАЦИЙ; ИНДИВИДУАЛЬНЫХ "
                           "ПРЕДПРИНИМАТЕЛЕЙ; ФИЗИЧЕСКИХ ЛИЦ, НЕ ПРИЗНАВАЕМЫХ ИНДИВИДУАЛЬНЫМИ "
                           "ПРЕДПРИНИМАТЕЛЯМИ"),
            true, QStringLiteral("TipOr1"), QStringLiteral("TipOr4")});
        WriteEsnSections(w, false);
    });
}

}  // namespace melta
