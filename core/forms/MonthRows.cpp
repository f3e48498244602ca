/*
 * Writes the monthly window's rows as short edit-or-append, set, post sequences on cursors the
 * caller supplies. The editing functions change the row their cursor stands on, so it must be
 * positioned first, while the appending ones return the new record number so that the row can be
 * found again. SplitDoxRow builds on AppendDoxRow.
 */
#include "core/forms/MonthRows.h"

#include "platform/xbase/Table.h"

namespace melta {

const char* const kMesTaxFields[6] = {"DOX_MES_IS", "NAD_MES_IS", "PRI_MES_IS",
                                      "DOX_MES_YD", "NAD_MES_YD", "PRI_MES_YD"};
const char* const kMesEsnFields[6] = {"N_PF_MES", "N_FM_MES", "N_TM_MES",
                                      "N_FS_MES", "STR_PF_M", "NAK_PF_M"};

std::uint32_t AppendDoxRow(xbase::Table& dox, int month, const QString& kod,
                           const QString& kodEsnSk, Money summa, bool yesDox) {
    dox.clearScope();
    dox.append();
    dox.setString(u"KOD", kod);
    dox.setString(u"KOD_ESN_SK", kodEsnSk);
    dox.setInteger(u"MES", month);
    dox.setBool(u"YES_DOX", yesDox);
    dox.setMoney(u"SUMMA", summa);
    dox.post();
    return dox.recNo();
}

std::uint32_t SplitDoxRow(xbase::Table& row, xbase::Table& dox, int month, const DivSplit& split) {
    // KOD is taken before anything is written, while the cursor still stands on the row being
    // split.
    const QString kod = row.asString(u"KOD");
    row.edit();
    row.setMoney(u"SUMMA", split.first);
    row.post();
    return AppendDoxRow(dox, month, kod, QStringLiteral("ВМЕН"), split.second, true);
}

void WriteWithheldTaxes(xbase::Table& mes, const TaxTriple& typed, const TaxTriple& want) {
    for (std::size_t k = 0; k < 3; ++k) {
        // Equal values skip the edit altogether, so a row already in agreement isn't written at
        // all.
        if (typed[k] != want[k]) {
            mes.edit();
            // The withheld names fill the second half of the table: k = 0 picks index 3,
            // DOX_MES_YD.
            mes.setMoney(QString::fromLatin1(kMesTaxFields[3 + k]), want[k]);
            mes.post();
        }
    }
}

void WriteMonthTaxes(xbase::Table& mes, const NalogTriple& taxes) {
    mes.edit();
    mes.setMoney(u"DOX_MES_IS", taxes.basic);
    mes.setMoney(u"NAD_MES_IS", taxes.dividend);
    mes.setMoney(u"PRI_MES_IS", taxes.benefit);
    mes.post();
}

void WriteEsnTaxes(xbase::Table& mesEsn, const EsnMonthTaxes& taxes) {
    mesEsn.edit();
    // Values and field names are paired by position, so both must keep the same order and taxes
    // may hold no more than six.
    for (std::size_t i = 0; i < taxes.size(); ++i) {
        mesEsn.setMoney(QString::fromLatin1(kMesEsnFields[i]), taxes[i]);
    }
    mesEsn.post();
}

std::uint32_t AppendYderRow(xbase::Table& yder, int month) {
    yder.clearScope();
    const int order = yder.order();
    yder.setOrder(0);
    yder.append();
    yder.setInteger(u"MES", month);
    yder.post();
    // Taken while the cursor is still on the new row, before the previous order is put back.
    const std::uint32_t recNo = yder.recNo();
    yder.setOrder(order);
    return recNo;
}

}  // namespace melta
