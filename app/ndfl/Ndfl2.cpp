/*
 * Turns one person's card and year figures into the named variables of the certificate, then
 * prepares and previews it. Ndfl2Vars does the assembly: section builders pick lines from the
 * figures and number them into form places, and the person, tax and settlement parts add their
 * names to the same FormValues. PrepareNdfl2 feeds it from the open tables and the settings and
 * puts the result into a loaded template. showNdfl2 has to call that before the report is
 * prepared, and Ndfl2Bild runs the whole sequence as a form task.
 */
#include "app/ndfl/Ndfl2.h"

#include "app/ndfl/FormReport.h"
#include "app/ndfl/GniTables.h"
#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/M_LibRun.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
const QString kDoxFull = QStringLiteral("Все записи о доходе не входят в строки бланка");

QString amount(Money value) {
    return CurrToStr2(value);
}

QString rub(Money value) {
    return QString::number(Rub(value));
}

Money yearSum(const TArr12& sums) {
    Money total;
    for (int m = 0; m < 12; ++m)
        total += sums[m];
    return total;
}

// YesDox tells income lines from deduction lines, as Ndfl2VichVars takes those where it is off. An
// income line also needs Opn to reach a section.
bool taxable(const TRecDoxKod& line) {
    return line.YesDox && line.Opn;
}

QString group(const TRecDoxKod& line) {
    return line.Group.text();
}

// A blank name still gives a lone dot; "Пётр" gives "П.".
QString initialDot(const QString& text) {
    return text.trimmed().left(1) + QLatin1Char('.');
}

// The lines that count for a section: those with some income in the year that pass.
template <class Pass>
std::vector<const TRecDoxKod*> sectionLines(const GniFigures& f, Pass pass) {
    // The pointers lead into f.lines, so the figures must outlive the result. A line is judged by
    // its year total, not by single months: 500 in March and -500 in April make zero and drop it.
    std::vector<const TRecDoxKod*> found;
    for (const TRecDoxKod& line : f.lines)
        if (!yearSum(line.Summa).isZero() && pass(line))
            found.push_back(&line);
    return found;
}

// Clears names 1..places of each stem, then fills a line per place; the line past the last
// place gives the message (when there is one) and ends the filling.
template <class Fill>
void fillLines(FormValues& v, const QStringList& stems, int places,
               const std::vector<const TRecDoxKod*>& lines, const QString& message, Fill fill) {
    // Blank entries come first so that every numbered name exists even when few lines qualify:
    // with two lines and six places, KodDox3 to KodDox6 stay empty strings.
    for (const QString& stem : stems)
        for (int n = 1; n <= places; ++n)
            v.vars[stem + QString::number(n)] = QString();
    int n = 0;
    for (const TRecDoxKod* line : lines) {
        // n is raised before the test, so with six places the seventh line makes it 7 and leaves
        // the loop; an eighth line cannot add the message again.
        if (++n > places) {
            if (!message.isEmpty())
                v.messages << message;
            break;
        }
        fill(QString::number(n), *line);
    }
}

// A resident gets only ungrouped income here, since groups "3" and "4" have sections of their own.
// Those sections stay blank for a non-resident, so taxable income of whatever group is listed
// here, provided one of the three flags is set.
void Ndfl2DoxVars(FormValues& v, const GniCard& card, const GniFigures& f) {
    const bool anyGroup = f.basic || f.group2 || f.group3;
    const auto lines = sectionLines(f, [&](const TRecDoxKod& line) {
        return taxable(line) && (card.rezident ? group(line).isEmpty() : anyGroup);
    });
    fillLines(v, {"KodDox", "SumDox", "KodVich", "SumVich"}, 6, lines, kDoxFull,
              [&](const QString& n, const TRecDoxKod& line) {
                  // A line with no deduction over the year shows a dash for both the code and the
                  // sum.
                  const Money skid = yearSum(line.SumSkid);
                  v.vars[QStringLiteral("KodDox") + n] = line.Kod.text().trimmed();
                  v.vars[QStringLiteral("SumDox") + n] = amount(yearSum(line.Summa));
                  v.vars[QStringLiteral("KodVich") + n] =
                      skid.isZero() ? QStringLiteral("-") : line.KodSkid.text().trimmed();
                  v.vars[QStringLiteral("SumVich") + n] =
                      skid.isZero() ? QStringLiteral("-") : amount(skid);
              });
}

// Lists the lines with YesDox off; Opn is not asked here, and a non-resident gets four blank
// places. The short stems give names such as Kod1, which do not clash with KodDox1.
void Ndfl2VichVars(FormValues& v, const GniCard& card, const GniFigures& f) {
    const auto lines =
        sectionLines(f, [&](const TRecDoxKod& line) { return card.rezident && !line.YesDox; });
    fillLines(v, {"Kod", "Sum"}, 4, lines,
              QStringLiteral("Все записи о вычетах не входят в строку бланка"),
              [&](const QString& n, const TRecDoxKod& line) {
                  v.vars[QStringLiteral("Kod") + n] = line.Kod.text().trimmed();
                  v.vars[QStringLiteral("Sum") + n] = amount(yearSum(line.Summa));
              });
}

// Overflow here uses the same text as the main section, so when both overflow the messages hold it
// twice.
void Ndfl2PrVars(FormValues& v, const GniCard& card, const GniFigures& f) {
    const auto lines = sectionLines(f, [&](const TRecDoxKod& line) {
        return card.rezident && taxable(line) && group(line) == QLatin1String("3");
    });
    fillLines(v, {"KodDoxPr", "SumDoxPr", "KodVichPr", "SumVichPr"}, 4, lines, kDoxFull,
              [&](const QString& n, const TRecDoxKod& line) {
                  const Money skid = yearSum(line.SumSkid);
                  v.vars[QStringLiteral("KodDoxPr") + n] = line.Kod.text().trimmed();
                  v.vars[QStringLiteral("SumDoxPr") + n] = amount(yearSum(line.Summa));
                  // The code is kept even when no deduction was used and only the sum is left
                  // blank, unlike the dashes of the main section.
                  v.vars[QStringLiteral("KodVichPr") + n] = line.KodSkid.text().trimmed();
                  v.vars[QStringLiteral("SumVichPr") + n] =
                      skid.isZero() ? QString() : amount(skid);
              });
}

// The empty message makes fillLines stop without a word, so a fourth line of group "4" is left off
// the form and nothing is added to messages.
void Ndfl2ImVars(FormValues& v, const GniCard& card, const GniFigures& f) {
    const auto lines = sectionLines(f, [&](const TRecDoxKod& line) {
        return card.rezident && taxable(line) && group(line) == QLatin1String("4");
    });
    fillLines(v, {"KodDoxIm", "SumDoxIm"}, 3, lines, QString(),
              [&](const QString& n, const TRecDoxKod& line) {
                  v.vars[QStringLiteral("KodDoxIm") + n] = line.Kod.text().trimmed();
                  v.vars[QStringLiteral("SumDoxIm") + n] = amount(yearSum(line.Summa));
              });
}

// The country decides which address parts are filled: region and postcode for a Russian address,
// the country name for another. District, town and punkt come from the cleaned address in both
// cases.
void personVars(FormValues& v, const GniCard& card) {
    const bool russian = IsRussianAddress(card.kodState);
    const GniAddress a = CleanAddress(card);
    v.vars[QStringLiteral("SpisRezid")] = card.rezident ? QStringLiteral("1") : QStringLiteral("2");
    v.vars[QStringLiteral("SpisDat_Born")] = ShortDateText(card.datBorn);
    // A card without citizenship gets the default; a shorter code is padded with zeros on the
    // left, so "51" becomes "051".
    v.vars[QStringLiteral("SpisGrajd")] =
        card.grajd.isEmpty() ? QStringLiteral("643") : PadL(card.grajd, 3, QLatin1Char('0'));
    v.vars[QStringLiteral("SpisState")] = russian ? QString() : a.country;
    v.vars[QStringLiteral("SpisReg")] = russian && !card.kodRegion.isEmpty()
                                            ? PadL(card.kodRegion, 2, QLatin1Char('0'))
                                            : QString();
    v.vars[QStringLiteral("SpisIndex")] = russian ? a.postcode : QString();
    v.vars[QStringLiteral("SpisDist")] = a.district;
    v.vars[QStringLiteral("SpisTown")] = a.town;
    v.vars[QStringLiteral("SpisPunkt")] = a.punkt;
    v.vars[QStringLiteral("Street")] = card.street;
    v.vars[QStringLiteral("House")] = card.house;
    v.vars[QStringLiteral("Kor")] = card.kor;
    v.vars[QStringLiteral("Flat")] = card.flat;
}

// Keeps the Dox, Nad and Pri figures of a resident apart. For a non-resident the Divid and Vigod
// amounts are added into DoxSum and DoxObl, and the Nad and Pri names are left blank.
void taxVars(FormValues& v, const GniCard& card, const GniFigures& f) {
    const TRecOneMesNDFL& r = f.rec;
    const bool R = card.rezident;
    // The names Dox01 to Dox12 are blanked first because the filling below can be skipped: a
    // non-resident, an unset basic flag or a negative year total leaves them empty. A total of
    // exactly zero still fills them.
    for (int m = 1; m <= 12; ++m)
        v.vars[QStringLiteral("Dox%1").arg(m, 2, 10, QLatin1Char('0'))] = QString();
    if (R && f.basic && yearSum(f.monthly) >= Money())
        for (int m = 1; m <= 12; ++m)
            v.vars[QStringLiteral("Dox%1").arg(m, 2, 10, QLatin1Char('0'))] =
                amount(f.monthly[m - 1]);
    v.vars[QStringLiteral("DoxSum")] = amount(R ? r.Doxod : r.Doxod + r.Divid + r.Vigod);
    v.vars[QStringLiteral("DoxObl")] = amount(R ? r.DoxObl : r.DoxObl + r.DivObl + r.VigObl);
    // For a non-resident these two repeat AllIs and AllYd, as the main section then carries the
    // whole tax.
    v.vars[QStringLiteral("DoxIs")] = R ? rub(r.DoxIs) : QString::number(TotalComputed(r));
    v.vars[QStringLiteral("DoxYd")] = R ? rub(r.DoxYd) : QString::number(TotalWithheld(r));
    const bool div = R && !r.Divid.isZero();
    v.vars[QStringLiteral("NadSum")] = div ? amount(r.Divid) : QString();
    v.vars[QStringLiteral("NadObl")] = div ? amount(r.DivObl) : QString();
    v.vars[QStringLiteral("NadIs")] = div ? rub(r.NadIs) : QString();
    v.vars[QStringLiteral("NadYd")] = div ? rub(r.NadYd) : QString();
    const bool pri = R && !r.Vigod.isZero();
    v.vars[QStringLiteral("PriSum")] = pri ? amount(r.Vigod) : QString();
    v.vars[QStringLiteral("PriObl")] = pri ? amount(r.VigObl) : QString();
    // This value hangs on VigObl, not on Vigod: with Vigod 3000 and VigObl 0, PriSum and PriYd are
    // printed while PriIs stays blank.
    v.vars[QStringLiteral("PriIs")] = R && !r.VigObl.isZero() ? rub(r.PriIs) : QString();
    v.vars[QStringLiteral("PriYd")] = pri ? rub(r.PriYd) : QString();
    v.vars[QStringLiteral("AllIs")] = QString::number(TotalComputed(r));
    v.vars[QStringLiteral("AllYd")] = QString::number(TotalWithheld(r));
    v.vars[QStringLiteral("NalYdVozvr")] = QString();
}

// At most one of DolgOrg, DolgMan and Gni is filled. A balance of -120 puts "120" into DolgOrg; a
// balance of 120 goes to Gni when the card has vziskGni and to DolgMan otherwise; zero leaves all
// three blank.
void settlementVars(FormValues& v, const GniCard& card, const GniFigures& f) {
    const TaxSettlement s = SettlementOf(f);
    v.vars[QStringLiteral("NalZachOldGod")] =
        s.hasOffset() ? QString::number(s.offset()) : QString();
    const int e = s.balance();
    v.vars[QStringLiteral("DolgOrg")] = e < 1 && e != 0 ? QString::number(-e) : QString();
    v.vars[QStringLiteral("DolgMan")] = e >= 1 && !card.vziskGni ? QString::number(e) : QString();
    v.vars[QStringLiteral("Gni")] = e >= 1 && card.vziskGni ? QString::number(e) : QString();
}

}  // namespace

// The parts write different names, so their order only decides the order of the messages: income,
// deductions, then group "3".
FormValues Ndfl2Vars(const GniFirma& firma, const GniCard& card, const GniFigures& f,
                     const QString& year, int number, const QDate& docDate) {
    FormValues v;
    Ndfl2DoxVars(v, card, f);
    Ndfl2VichVars(v, card, f);
    Ndfl2PrVars(v, card, f);
    Ndfl2ImVars(v, card, f);
    v.vars[QStringLiteral("FirmaINN")] = firma.inn;
    v.vars[QStringLiteral("God")] = year;
    v.vars[QStringLiteral("NomSprav")] = QString::number(number);
    v.vars[QStringLiteral("DateSost")] = ShortDateText(docDate);
    v.vars[QStringLiteral("FIOBux")] = firma.surname + QLatin1Char(' ') + initialDot(firma.name2) +
                                       QLatin1Char(' ') + initialDot(firma.patron);
    personVars(v, card);
    taxVars(v, card, f);
    settlementVars(v, card, f);
    return v;
}

// Reads the firm and the card from the rows their tables stand on. The template is loaded first
// because the values are written into its report, and a failed load leaves *values untouched.
// Preparing the pages is left to the caller, who can show the messages before it.
bool PrepareNdfl2(TSpisDModule& module, FormReport& form, FormValues* values, QString* error) {
    if (!form.load(QStringLiteral("frRep2NDFL"), error))
        return false;
    xbase::Table& firmaTable = module.ApTFirma.table();
    xbase::Table& spis = module.ApTableSpis.table();
    SpisNdflSource source(module);
    const GniFigures figures =
        CollectYearFigures(source, ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 12));
    *values =
        Ndfl2Vars(ReadGniFirma(firmaTable), ReadGniCard(spis), figures, sOtchGod,
                  ProgIni->readInteger(kMain, QStringLiteral("iNomerSprOne"), 1),
                  DayNumberToDate(ProgIni->readInteger(kMain, QStringLiteral("iDateSost"), 1)));
    ApplyFormValues(*values, form.report());
    return true;
}

namespace {

void showNdfl2(TSpisDModule& module) {
    xbase::Table& spis = module.ApTableSpis.table();
    // At the end of the table there is no current card, so nothing is shown and no error is
    // raised.
    if (spis.eof())
        return;
    FormReport form(module);
    FormValues values;
    QString error;
    if (!PrepareNdfl2(module, form, &values, &error)) {
        ui::error(error);
        return;
    }
    // Overflow does not stop the certificate: the user is warned and the lines that fit are still
    // printed.
    for (const QString& message : values.messages)
        ui::warning(message);
    if (!form.report().prepare(&error)) {
        ui::error(QStringLiteral("Ошибка при создании отчета.") + QLatin1Char(' ') + error);
        return;
    }
    ShowInOwnPreview(form.report().prepared());
}

}  // namespace

// The lambda holds the module by reference, so the module has to live until the task has run.
void Ndfl2Bild(TSpisDModule& module) {
    RunFormTask([&module] { showNdfl2(module); });
}

}  // namespace melta
