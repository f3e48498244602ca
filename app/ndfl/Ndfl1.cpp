/*
 * Computes the values of the tax card form and feeds them to its report. Each section rebuilds the
 * shared income list ListDoxMes for its own months, computes the tax records and stores texts
 * under the names the template uses; the page lists are taken from the list after the last
 * section. Preparation loads the template, sets the margin, applies the values and installs the
 * callbacks that choose and step through the list of the page being drawn. The values and the list
 * data set have to live as long as the report, since those callbacks refer to them.
 */
#include "app/ndfl/Ndfl1.h"

#include "app/ndfl/FormReport.h"
#include "app/ndfl/GniFormat.h"
#include "core/CommVar.h"
#include "core/DoxList.h"
#include "core/LibZE.h"
#include "core/M_LibNdfl.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/forms/M_LibRun.h"
#include "platform/report/UserDataSet.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

namespace melta {
namespace {

const QString kBlank = QStringLiteral(" ");

// Zero prints as a blank so that empty months stay empty on the form.
QString cell(Money value) {
    return value.isZero() ? kBlank : CurrToStr2(value);
}

// Rounds to whole roubles but stays Money, so it can be subtracted and printed like the other
// amounts.
Money whole(Money value) {
    return Money::fromInt(RoundInt(value));
}

QString mark(bool on) {
    return on ? QStringLiteral("V") : kBlank;
}

// The month arrays of one group (Ndfl1Months).
struct MonthArrays {
    TArr12 income{}, deduction{}, diff{}, running{};
    TArr12 VG{}, O{}, I{}, Y{}, MAN{}, ORG{}, VZS{}, divObl{};
};

// None lets no income line through: it serves the group sections of a non-resident, whose lines
// are taken under All in the ordinary section instead.
enum class Mode { None = 0, Group = 1, All = 2 };

MonthArrays Ndfl1Months(NdflSource& source, const NdflCard& card, int first, int last,
                        const QString& group, Mode mode, bool vziskGni) {
    MonthArrays a;
    const bool R = card.rezident;
    // Builds the list once for the whole range; the loops below read it, and so do the line rows
    // the caller prints afterwards.
    ListDoxBild(source, first, last);
    for (int j = std::max(first, 1); j <= std::min(last, 12); ++j) {
        TRecOneMesNDFL r;
        // The record covers first..j, so some of its fields grow from month to month while others
        // belong to month j alone.
        OneMenNdflMes(source, card.key, j, first, r);
        const int k = j - 1;
        if (group.isEmpty()) {
            a.VG[k] = r.Vich;
            // A resident's ordinary tax uses the fields that run from the first month, a
            // non-resident's those of the single month. The two dividend and other branches below
            // also take single months, which is why their rows can be summed.
            a.O[k] = R ? r.DoxObl : r.DoxMes - r.SkidMes;
            a.I[k] = whole(R ? r.DoxIs : r.DoxMesIs);
            a.Y[k] = whole(R ? r.DoxYd : r.DoxMesYd);
        } else if (group == QLatin1String("2")) {
            a.I[k] = whole(r.NadMesIs);
            a.Y[k] = whole(r.NadMesYd);
            a.divObl[k] = whole(r.DivMesObl);
        } else {
            a.I[k] = whole(r.PriMesIs);
            a.Y[k] = whole(r.PriMesYd);
        }
        // The difference goes to one side: 130 computed and 100 withheld put 30 in MAN, while 100
        // and 130 put 30 in ORG. Both sides are kept positive.
        const Money e = a.I[k] - a.Y[k];
        if (e > Money())
            a.MAN[k] = e;
        else
            a.ORG[k] = -e;
        // A resident's ordinary balance already includes the earlier months, so it has one slot,
        // that of the last month, and a later positive balance replaces an earlier one. Elsewhere
        // each month keeps its own.
        if (vziskGni && e > Money())
            a.VZS[group.isEmpty() && R ? last - 1 : k] = e;
    }
    for (const TRecDoxKod& line : ListDoxMes) {
        const bool passes =
            mode == Mode::All || (mode == Mode::Group && line.Group.text() == group);
        // Only taxable income lines count; lines with YesDox off are deductions and have rows of
        // their own.
        if (!line.YesDox || !line.Opn || !passes)
            continue;
        for (int m = std::max(first, 1); m <= std::min(last, 12); ++m) {
            a.income[m - 1] += line.Summa[m - 1];
            a.deduction[m - 1] += line.SumSkid[m - 1];
            a.diff[m - 1] += line.Summa[m - 1] - line.SumSkid[m - 1];
        }
    }
    Money running;
    // Runs to December even when the range ends earlier: differences of 100 and 50 give 100, 150
    // and then 150 up to slot 12, which the thirteenth column shows.
    for (int m = std::max(first, 1); m <= 12; ++m) {
        running += a.diff[m - 1];
        a.running[m - 1] = running;
    }
    return a;
}

// A month row: name1 .. name12 and name13, the sum or the December value.
void monthRow(QMap<QString, QString>& target, const QString& name, const TArr12& values, bool sum) {
    Money total;
    for (int m = 0; m < 12; ++m) {
        target[name + QString::number(m + 1)] = cell(values[m]);
        total += values[m];
    }
    // A running figure must not be summed, as earlier months would count again; its December value
    // stands for the year.
    target[name + QStringLiteral("13")] = cell(sum ? total : values[11]);
}

void memoRow(FormValues& v, const QString& name, const TArr12& values, bool sum) {
    monthRow(v.memos, QStringLiteral("Memo") + name, values, sum);
}

void varRow(FormValues& v, const QString& name, const TArr12& values, bool sum) {
    monthRow(v.vars, name, values, sum);
}

// Memos name1 .. nameN with the codes of the lines that pass and their month rows.
template <class Pass, class Sums>
void lineRows(FormValues& v, const QString& name, int places, Pass pass, Sums sums,
              bool deductionCode = false) {
    // Counts the places used, from 1, to match the memo names.
    int n = 0;
    for (const TRecDoxKod& line : ListDoxMes) {
        if (!pass(line))
            continue;
        // Lines beyond the places of the form are not printed; the month sums of the section still
        // include them, since they come from the arrays.
        if (++n > places)
            break;
        const QString row = name + QString::number(n);
        v.memos[QStringLiteral("Memo") + row] =
            (deductionCode ? line.KodSkid : line.Kod).text().trimmed();
        memoRow(v, row + QStringLiteral("M"), sums(line), true);
    }
    // With 2 lines for 5 places n moves to 3, and places 3 to 5 are blanked, which keeps template
    // text from showing through. After a break n is already past the last place and the loop does
    // nothing.
    for (++n; n <= places; ++n) {
        const QString row = name + QString::number(n);
        v.memos[QStringLiteral("Memo") + row] = kBlank;
        memoRow(v, row + QStringLiteral("M"), TArr12{}, true);
    }
}

void Ndfl1Razdel3(FormValues& v, NdflSource& source, const NdflCard& card, int first, int last,
                  bool vziskGni) {
    const bool R = card.rezident;
    TRecOneMesNDFL before;
    // The months before the first one are taken separately for PRED13. This has to precede
    // Ndfl1Months, which rebuilds the list for first..last; otherwise the rows below would show
    // the wrong months. With first = 1 the range is 1..0.
    ListDoxBild(source, 1, first - 1);
    OneMenNdflMes(source, card.key, first - 1, 1, before);
    v.vars[QStringLiteral("PRED13")] = before.Doxod > Money() ? CurrToStr2(before.Doxod) : kBlank;
    // The sign picks the side: -200 gives DOLG_MAN "200.00" and an empty DOLG_ORG, and zero leaves
    // both empty.
    const Money c = NalYdPredGod(source, first);
    v.vars[QStringLiteral("DOLG_MAN")] = c < Money() ? CurrToStr2(-c) : QString();
    v.vars[QStringLiteral("DOLG_ORG")] = c > Money() ? CurrToStr2(c) : QString();
    v.vars[QStringLiteral("vich400")] = mark(card.lgot == 0);
    v.vars[QStringLiteral("vich500")] = mark(card.lgot == 3);
    v.vars[QStringLiteral("vich3000")] = mark(card.lgot == 9);
    // One of the two child marks at most is set: two children with singlRod on mark vich600 and
    // leave vich300 blank.
    v.vars[QStringLiteral("vich300")] = mark(card.child >= 1 && !card.singlRod);
    v.vars[QStringLiteral("vich600")] = mark(card.child >= 1 && card.singlRod);
    v.vars[QStringLiteral("child")] = QString::number(card.child);

    // A non-resident's income is not split by group, so every taxable line enters the ordinary
    // section.
    const MonthArrays a =
        Ndfl1Months(source, card, first, last, QString(), R ? Mode::Group : Mode::All, vziskGni);
    const auto ordinary = [R](const TRecDoxKod& line) { return !R || line.Group.text().isEmpty(); };
    lineRows(
        v, QStringLiteral("D"), 5,
        [&](const TRecDoxKod& l) { return l.YesDox && l.Opn && ordinary(l); },
        [](const TRecDoxKod& l) { return l.Summa; });
    lineRows(
        v, QStringLiteral("S"), 3,
        [&](const TRecDoxKod& l) {
            return l.YesDox && !l.KodSkid.text().trimmed().isEmpty() && ordinary(l);
        },
        [](const TRecDoxKod& l) { return l.SumSkid; }, true);
    // Month differences are summed in column 13, while the running row takes its December value
    // there.
    memoRow(v, QStringLiteral("DSMM"), a.diff, true);
    memoRow(v, QStringLiteral("DSGM"), a.running, false);
    lineRows(
        v, QStringLiteral("V"), 5, [](const TRecDoxKod& l) { return !l.YesDox; },
        [](const TRecDoxKod& l) { return l.Summa; });
    memoRow(v, QStringLiteral("VGM"), a.VG, false);
    memoRow(v, QStringLiteral("OM"), a.O, false);
    memoRow(v, QStringLiteral("IM"), a.I, false);
    memoRow(v, QStringLiteral("YM"), a.Y, false);
    memoRow(v, QStringLiteral("MAN_M"), a.MAN, false);
    memoRow(v, QStringLiteral("ORG_M"), a.ORG, false);
    memoRow(v, QStringLiteral("VZS_M"), a.VZS, false);
    // This row is always blanked.
    memoRow(v, QStringLiteral("VZR_M"), TArr12{}, false);
}

void Ndfl1Razdel45(FormValues& v, NdflSource& source, const NdflCard& card, int first, int last,
                   bool vziskGni) {
    const Mode mode = card.rezident ? Mode::Group : Mode::None;
    const MonthArrays d =
        Ndfl1Months(source, card, first, last, QStringLiteral("2"), mode, vziskGni);
    memoRow(v, QStringLiteral("341M"), d.income, true);
    // These names begin with a digit, so ApplyFormValues also writes them to memos such as
    // "Var34oM1".
    varRow(v, QStringLiteral("34oM"), d.divObl, true);
    memoRow(v, QStringLiteral("342M"), d.I, true);
    memoRow(v, QStringLiteral("343M"), d.Y, true);
    memoRow(v, QStringLiteral("344M"), d.MAN, true);
    memoRow(v, QStringLiteral("345M"), d.ORG, true);
    memoRow(v, QStringLiteral("346M"), d.VZS, true);
    // A second pass with group "3" replaces the arrays and rebuilds the list for the same months.
    const MonthArrays p =
        Ndfl1Months(source, card, first, last, QStringLiteral("3"), mode, vziskGni);
    varRow(v, QStringLiteral("R5R2M"), p.deduction, true);
    varRow(v, QStringLiteral("R5R3M"), p.diff, true);
    varRow(v, QStringLiteral("R5R4M"), p.I, true);
    varRow(v, QStringLiteral("R5R5M"), p.Y, true);
    varRow(v, QStringLiteral("R5R6M"), p.MAN, true);
    varRow(v, QStringLiteral("R5R7M"), p.ORG, true);
    varRow(v, QStringLiteral("R5R8M"), p.VZS, true);
}

void Ndfl1Razdel6(FormValues& v, NdflSource& source, const NdflCard& card, int first, int last,
                  bool vziskGni) {
    TRecOneMesNDFL r;
    ListDoxBild(source, first, last);
    // One record for the whole range gives the year's figures, in place of the month by month
    // records above.
    OneMenNdflMes(source, card.key, last, first, r);
    std::array<Money, 4> carry{}, computed{}, withheld{};
    // Month 0 holds what was carried over from the previous year; it counts only when the person's
    // range starts in January.
    const std::optional<MesRow> carried = first == 1 ? source.mesRow(card.key, 0) : std::nullopt;
    if (card.rezident) {
        if (carried) {
            carry[0] = whole(carried->nadMesYd);
            carry[1] = whole(carried->doxMesYd);
            carry[3] = whole(carried->priMesYd);
        }
        // Row order: Nad, Dox, the non-resident's single row, Pri. A resident leaves the third row
        // zero, and the order has to be the same in the three arrays.
        computed = {whole(r.NadIs), whole(r.DoxIs), Money(), whole(r.PriIs)};
        withheld = {whole(r.NadYd), whole(r.DoxYd), Money(), whole(r.PriYd)};
    } else {
        if (carried)
            carry[2] =
                whole(carried->nadMesYd) + whole(carried->doxMesYd) + whole(carried->priMesYd);
        // A non-resident has the combined tax in the third row only, each part rounded before
        // adding as in the inspectorate file.
        computed[2] = Money::fromInt(TotalComputed(r));
        withheld[2] = Money::fromInt(TotalWithheld(r));
    }
    const Ndfl1Grid grid = Ndfl1Razdel6Grid(computed, withheld, carry, vziskGni);
    for (int c = 0; c < 7; ++c)
        for (int row = 0; row < 5; ++row)
            v.memos[QStringLiteral("Memo46C%1R%2").arg(c + 1).arg(row + 1)] =
                cell(grid.cells[c][row]);
}

}  // namespace

Ndfl1Grid Ndfl1Razdel6Grid(const std::array<Money, 4>& computed,
                           const std::array<Money, 4>& withheld, const std::array<Money, 4>& carry,
                           bool vziskGni) {
    Ndfl1Grid g;
    for (int r = 0; r < 4; ++r) {
        // With 800 computed, 500 withheld and 100 carried over, f is 300 and e is 200: the fifth
        // column gets 100 and the sixth 200. With 400 carried over, e is -100: the fourth column
        // gets 300 and the seventh 100.
        const Money f = computed[r] - withheld[r];
        const Money k = carry[r];
        const Money e = f - k;
        g.cells[0][r] = computed[r];
        g.cells[1][r] = withheld[r];
        if (vziskGni && e > Money())
            g.cells[2][r] = e;
        // An offset needs both a shortfall and a carry-over; it is the smaller of the two, and the
        // column tells whether the carry-over was used up.
        if (f > Money() && k > Money()) {
            if (k <= f)
                g.cells[4][r] = k;
            else
                g.cells[3][r] = f;
        }
        if (e > Money())
            g.cells[5][r] = e;
        else
            g.cells[6][r] = -e;
    }
    // The fifth row is the column total, so it can be filled only after the four rows are done.
    for (auto& column : g.cells)
        column[4] = column[0] + column[1] + column[2] + column[3];
    return g;
}

std::vector<Ndfl1ListRow> Ndfl1PageList(const std::vector<TRecDoxKod>& lines, const QString& group,
                                        bool rezident) {
    std::vector<Ndfl1ListRow> rows;
    for (const TRecDoxKod& line : lines) {
        // A non-resident gets no group lines here and so ends with the placeholder row.
        if (!rezident || line.Group.text() != group)
            continue;
        Ndfl1ListRow row{line.Kod.text().trimmed()};
        Money total;
        for (int m = 0; m < 12; ++m) {
            // A month that is zero or negative prints as a blank, yet a negative one still lowers
            // the total.
            row << (line.Summa[m] > Money() ? CurrToStr2(line.Summa[m]) : kBlank);
            total += line.Summa[m];
        }
        row << (total > Money() ? CurrToStr2(total) : kBlank);
        rows.push_back(row);
    }
    // The list is never empty: a row with "." and 13 blanks keeps the 14 columns, so the page
    // always has a row to draw.
    if (rows.empty()) {
        Ndfl1ListRow row{QStringLiteral(".")};
        for (int m = 0; m < 13; ++m)
            row << kBlank;
        rows.push_back(row);
    }
    return rows;
}

Ndfl1Values Ndfl1Vars(NdflSource& source, const QString& year, bool vziskGni) {
    const NdflCard card = source.card();
    const int first = std::max(MesDataIn(card.dataIn), 1);
    // The month is capped at 12, since it is used as an index into the month arrays.
    const int last = std::min(MesLastDox(source, card.key, card.dataOut), 12);
    Ndfl1Values values;
    FormValues& v = values.form;
    v.vars[QStringLiteral("YEAR")] = year;
    v.vars[QStringLiteral("SpisREZIDENT")] =
        card.rezident ? QStringLiteral("1") : QStringLiteral("0");
    // The order matters: the last section leaves ListDoxMes built for first..last, and the two
    // page lists below are read from it.
    Ndfl1Razdel3(v, source, card, first, last, vziskGni);
    Ndfl1Razdel45(v, source, card, first, last, vziskGni);
    Ndfl1Razdel6(v, source, card, first, last, vziskGni);
    values.list3 = Ndfl1PageList(ListDoxMes, QStringLiteral("3"), card.rezident);
    values.list4 = Ndfl1PageList(ListDoxMes, QStringLiteral("4"), card.rezident);
    return values;
}

bool PrepareNdfl1(TSpisDModule& module, FormReport& form, report::UserDataSet& list,
                  Ndfl1Values* values, QString* error) {
    if (!form.load(QStringLiteral("frRep1NDFL"), error))
        return false;
    report::Report& report = form.report();
    // [Main] Otst times 8 tenths of a millimetre.
    const int otst =
        ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("Otst"), 10) : 10;
    // Converts tenths of a millimetre to units of 1/96 inch: the default 10 gives 80 tenths, 80 *
    // 96 / 254, about 30.2.
    const double margin = otst * 8 * 96.0 / 254.0;
    for (report::TemplatePage& page : report.tmpl().pages)
        page.margins.setLeft(margin);
    SpisNdflSource source(module);
    const bool vzisk = module.ApTableSpis.table().asBool(u"VZISK_GNI");
    *values = Ndfl1Vars(source, sOtchGod, vzisk);
    ApplyFormValues(values->form, report);
    // Chooses the list when a page begins: from page 4 on the group 4 list, before that the group
    // 3 list.
    report.onBeginPage = [values](int page) { values->listPage = page >= 4 ? 4 : 3; };
    const auto rowsOf = [values] {
        return values->listPage == 4 ? &values->list4 : &values->list3;
    };
    // Copies the current row into the report variables. Captured by value in the callbacks, it
    // still refers to the report, the list and the values, which must stay in place.
    const auto setRow = [&report, &list, rowsOf] {
        const auto* rows = rowsOf();
        // Past the last row the variables keep their values, and nothing is read beyond the list.
        if (list.recNo() >= int(rows->size()))
            return;
        const Ndfl1ListRow& row = (*rows)[std::size_t(list.recNo())];
        report.variables().set(QStringLiteral("P4R7KOD"), row.value(0));
        for (int m = 1; m <= 13; ++m)
            report.variables().set(QStringLiteral("P4R7M%1").arg(m), row.value(m));
    };
    // The record count is set here and not once in advance, because the list changes with the page
    // and the two may differ in length.
    list.onFirst = [&list, rowsOf, setRow] {
        list.setRecordCount(int(rowsOf()->size()));
        setRow();
    };
    list.onNext = setRow;
    report.addDataSet(QStringLiteral("frUserDataset1HDFL"), &list);
    return true;
}

namespace {

void showNdfl1(TSpisDModule& module) {
    // Without a current card there is nothing to show, and the call ends silently.
    if (module.ApTableSpis.table().eof())
        return;
    FormReport form(module);
    report::UserDataSet list;
    Ndfl1Values values;
    QString error;
    if (!PrepareNdfl1(module, form, list, &values, &error)) {
        ui::error(error);
        return;
    }
    // Preparing runs the callbacks set above, so it can only follow a successful PrepareNdfl1; a
    // failure at either step is reported and no preview opens.
    if (!form.report().prepare(&error)) {
        ui::error(QStringLiteral("Ошибка при создании отчета.") + QLatin1Char(' ') + error);
        return;
    }
    ShowInOwnPreview(form.report().prepared());
}

}  // namespace

void Ndfl1Bild(TSpisDModule& module) {
    // The guard turns a table fault or an amount out of range, raised anywhere in the preparation,
    // into a message.
    RunFormTask([&module] { showNdfl1(module); });
}

}  // namespace melta
