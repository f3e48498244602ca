/*
 * Composes the form-specific part of the pension advance calculation, where an organisation may
 * also report for a separate division.
 */
#include "reports/taxfiles/WriteFileAvPf.h"

#include "reports/taxfiles/PfrSections.h"

namespace melta {

bool WriteFileAvPf(TaxFileContext& context, const QString& folder) {
    return RunTaxFile(context, folder, false, [](TaxFileWriter& w) {
        if (w.isOrganisation()) {
            // findVariable does not abort on a missing name, so an absent TipOrg2 and an empty one
            // both give the ordinary organisation block; any other text selects the division
            // variant.
            const std::optional<QString> division = w.findVariable(QStringLiteral("TipOrg2"));
            w.writeOrganisationTaxpayer(true, division && !division->isEmpty());
        } else {
            w.writeEntrepreneurTaxpayer(false);
        }
        w.separator(QStringLiteral("###"));
        if (w.isOrganisation()) {
            w.writeFullHeadBlock(true);
        }
        w.writeIdentification(FormIdentity{
            QStringLiteral("1151058"),
            QStringLiteral("РАСЧЕТ ПО АВАНСОВЫМ ПЛАТЕЖАМ ПО СТРАХОВЫМ ВЗНОСАМ НА ОБЯЗАТЕЛЬНОЕ "
                           "ПЕНСИОННОЕ СТРАХОВАНИЕ"),
            true, QStringLiteral("TipOrg1"), QStringLiteral("TipOrg4")});
        WritePfrSections(w, false);
    });
}

}  // namespace melta
