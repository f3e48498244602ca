/*
 * Turns one person's card and NDFL record into the named values that the report templates print.
 * Both kinds of report share a first block of variables and then add their own, one with incomes
 * and deductions, the other with debts. The functions read no tables and keep no state, so the
 * preparation can call them anew for each row. Amounts stay in Money through the arithmetic and
 * become double only when they are stored as variables.
 */
#include "app/reports/VspNDFL.h"

#include "app/reports/TFormVspNDFL.h"
#include "core/CommVar.h"

namespace melta {
namespace {

double num(Money value) {
    return value.toDouble();
}

}  // namespace

VspVars VspPersonVars(VspReport report, const VspCard& card, const TRecOneMesNDFL& r,
                      Money carried) {
    VspVars v{
        {QStringLiteral("TabN"), card.tabN},
        {QStringLiteral("Fam"), card.surname},
        {QStringLiteral("Imya"), card.name},
        {QStringLiteral("Otch"), card.patron},
        {QStringLiteral("DatR"), ShortDateText(card.datBorn)},
        {QStringLiteral("Pol"), card.man ? QStringLiteral("Пол: M") : QStringLiteral("Пол: Ж")},
        {QStringLiteral("dox_n_is"), num(r.DoxIs)},
        {QStringLiteral("dox_n_yd"), num(r.DoxYd)},
        {QStringLiteral("div_n_is"), num(r.NadIs)},
        {QStringLiteral("div_n_yd"), num(r.NadYd)}};
    if (report == VspReport::VspomNDFL) {
        v.insert(v.end(), {{QStringLiteral("skid"), num(r.Skid)},
                           {QStringLiteral("vich"), num(r.Vich)},
                           {QStringLiteral("doxod"), num(r.Doxod)},
                           {QStringLiteral("dox_obl"), num(r.DoxObl)},
                           {QStringLiteral("dividend"), num(r.Divid)},
                           {QStringLiteral("MatV"), num(r.Vigod)},
                           {QStringLiteral("MatV_obl"), num(r.VigObl)},
                           {QStringLiteral("MatV_n_is"), num(r.PriIs)},
                           {QStringLiteral("MatV_n_yd"), num(r.PriYd)},
                           {QStringLiteral("Imy"), num(r.Imush)}});
        return v;
    }
    // The sign is turned so that a positive number means debt throughout. With 200 carried, 1300
    // calculated against 1000 withheld and 50 against 0 in the second pair, past is -200, now is
    // 300 + 50 = 350 and res is 150.
    const Money past = -carried;
    const Money doxDolg = r.DoxIs - r.DoxYd;
    const Money divDolg = r.NadIs - r.NadYd;
    const Money now = doxDolg + divDolg;
    const Money res = past + now;
    // The whole remainder goes to one of two variables and the other gets zero. A flagged card
    // with 150 puts it into Vzisk; with -50, or without the flag, the amount stays in Ostatok.
    const bool passed = card.vziskGni && res > Money();
    v.insert(v.end(), {{QStringLiteral("dolg_past"), num(past)},
                       {QStringLiteral("dox_dolg"), num(doxDolg)},
                       {QStringLiteral("div_dolg"), num(divDolg)},
                       {QStringLiteral("dolg_now"), num(now)},
                       {QStringLiteral("dolg_res"), num(res)},
                       {QStringLiteral("Vzisk"), num(passed ? res : Money())},
                       {QStringLiteral("Ostatok"), num(passed ? Money() : res)}});
    return v;
}

VspVars VspEmptyVars(VspReport report) {
    // Built from the same function so that the names cannot drift apart from those set for a real
    // person.
    VspVars v = VspPersonVars(report, VspCard{}, TRecOneMesNDFL{}, Money());
    for (auto& [name, value] : v)
        if (value.typeId() == QMetaType::QString)
            value = QString();
    return v;
}

// Months 1 and 12 with the year 2004 give "1 по 12 месяц 2004 года".
QString VspPeriod(int startMonth, int lastMonth, const QString& year) {
    return QString::number(startMonth) + QStringLiteral(" по ") + QString::number(lastMonth) +
           QStringLiteral(" месяц ") + year + QStringLiteral(" года");
}

}  // namespace melta
