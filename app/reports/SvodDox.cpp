/*
 * Produces the income-code summary in two stages: a walk over the chosen persons gathers one list
 * of codes with two sums each, and a formatter turns that list into fixed-width text. SvodDoxBild
 * drives both and reads the conditions only after the dialog has been accepted. The formatter
 * works from its arguments alone, so the sums across and the totals below are formed while the
 * lines are written and are not kept in the list.
 */
#include "app/reports/SvodDox.h"

#include "app/reports/OtchTxt.h"
#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/DoxList.h"
#include "core/M_Lib.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormYslov.h"
#include "platform/xbase/Table.h"

#include <algorithm>

namespace melta {
namespace {

QString amount(Money value) {
    return PadL(value.toString(2), 11);
}

// The third cell is added up here from the other two, so 100.00 and 50.00 print 150.00 beside
// them.
QString amounts(Money main, Money other) {
    return amount(main) + QLatin1Char('|') + amount(other) + QLatin1Char('|') +
           amount(main + other) + QLatin1Char('|');
}

// NAME of the first row of each KOD.
QHash<QString, QString> vidDoxNames(TSpisDModule& module) {
    TableComponent& component = module.ApTVidDox;
    // A book that was already open stays open afterwards, though its current row ends up past the
    // last one; a closed book is opened only for this walk.
    const bool wasOpen = component.active();
    if (!wasOpen)
        component.open();
    xbase::Table& t = component.table();
    QHash<QString, QString> names;
    for (t.first(); !t.eof(); t.skip()) {
        const QString kod = t.asString(u"KOD").trimmed();
        // QHash::insert would replace an earlier value, so without this test the last row of a
        // repeated KOD would win.
        if (!names.contains(kod))
            names.insert(kod, t.asString(u"NAME").trimmed());
    }
    if (!wasOpen)
        component.close();
    return names;
}

}  // namespace

bool SvodDoxCompare(const TSumKodItem& a, const TSumKodItem& b) {
    return a.Kod.text() < b.Kod.text();
}

QStringList SvodDoxLines(std::vector<TSumKodItem> codes, const QHash<QString, QString>& names,
                         int firstMonth, int lastMonth, const QString& year, const QDate& date) {
    // The list arrives by value, so sorting leaves the caller's order alone; codes with equal text
    // keep the order in which they were gathered.
    std::stable_sort(codes.begin(), codes.end(), SvodDoxCompare);
    const QString equals = Replicate(QLatin1Char('='), 70);
    const QString dashes = Replicate(QLatin1Char('-'), 70);
    QStringList out{
        QStringLiteral("Справка по видам дохода"),
        OtchTxtPeriod(firstMonth, lastMonth, year),
        QStringLiteral(" "),
        QStringLiteral("Дата составления: ") + date.toString(QStringLiteral("dd.MM.yyyy")),
        equals,
        QStringLiteral("| ") + Space(35) + QLatin1Char('|') + PadL(QStringLiteral("Основные"), 11) +
            QLatin1Char('|') + PadL(QStringLiteral("НЕ основные"), 11) + QLatin1Char('|') +
            PadL(QStringLiteral(" "), 11) + QLatin1Char('|'),
        QStringLiteral("| ") + PadR(QStringLiteral("Наименование показателя"), 35) +
            QLatin1Char('|') + PadL(QStringLiteral("работники"), 11) + QLatin1Char('|') +
            PadL(QStringLiteral("работники"), 11) + QLatin1Char('|') +
            PadL(QStringLiteral("По всем"), 11) + QLatin1Char('|'),
        dashes};
    Money main, other;
    for (const TSumKodItem& item : codes) {
        // The keys of names were trimmed when the book was read, so the code has to be trimmed too
        // or the lookup would miss.
        const QString kod = item.Kod.text().trimmed();
        // Code, bar and name take 4 + 1 + 30 = 35 characters, the width of the label column in the
        // heading, which keeps the bars of the sums aligned.
        out << QStringLiteral("| ") + PadR(kod, 4) + QLatin1Char('|') + PadR(names.value(kod), 30) +
                   QLatin1Char('|') + amounts(item.Sum1, item.Sum2);
        main += item.Sum1;
        other += item.Sum2;
    }
    out << dashes;
    out << QStringLiteral("|  ...|") + PadR(QStringLiteral("ИТОГО"), 30, QLatin1Char('.')) +
               QLatin1Char('|') + amounts(main, other);
    out << equals;
    return out;
}

std::vector<TSumKodItem> SvodDoxData(TSpisDModule& module) {
    std::vector<TSumKodItem> codes;
    ForEachOtchTxtPerson(module, [&codes](const OtchTxtPerson& p) {
        // ListSumKod is handed no income list, so it depends on what ListDoxBild has just prepared
        // for the same person; the two calls must stay paired in this order. The captured codes
        // vector carries the sums from one person to the next.
        ListDoxBild(*p.source, p.first, p.last);
        ListSumKod(p.main, codes);
    });
    return codes;
}

bool SvodDoxBild(TSpisDModule& module) {
    bYslovOk = YslovBild(true, false, false);
    if (!bYslovOk)
        return false;
    const OtchTxtConditions c = ReadOtchTxtConditions();
    const std::vector<TSumKodItem> codes = SvodDoxData(module);
    for (const QString& line :
         SvodDoxLines(codes, vidDoxNames(module), c.startMonth, c.lastMonth, sOtchGod, c.date))
        WriteLnOtst(line);
    return true;
}

}  // namespace melta
