/*
 * Composes the form-specific part of the pension declaration from the shared taxpayer, head and
 * section writers.
 */
#include "reports/taxfiles/WriteFileDeclPf.h"

#include "reports/taxfiles/PfrSections.h"

namespace melta {

bool WriteFileDeclPf(TaxFileContext& context, const QString& folder) {
    return RunTaxFile(context, folder, false, [](TaxFileWriter& w) {
        if (w.isOrganisation()) {
            // The first flag adds the РегНомПФР line; the second stays false because this form
            // does not look for a separate division.
            w.writeOrganisationTaxpayer(true, false);
        } else {
            w.writeEntrepreneurTaxpayer(true);
        }
        w.separator(QStringLiteral("###"));
        if (w.isOrganisation()) {
            w.writeShortHeadBlock();
        }
        w.writeIdentification(FormIdentity{
            QStringLiteral("1151065"),
            QStringLiteral("НАЛОГОВАЯ ДЕКЛАРАЦИЯ ПО СТРАХОВЫМ ВЗНОСАМ НА ОБЯЗАТЕЛЬНОЕ ПЕНСИОННОЕ "
                           "СТРАХОВАНИЕ"),
            false, QStringLiteral("TipOrg1"), QString()});
        WritePfrSections(w, true);
    });
}

}  // namespace melta
