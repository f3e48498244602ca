// The monthly amounts window as it runs (offscreen) over the sample folder, on a card of the
// test's own.
#include "core/forms/TFormDiv.h"
#include "core/forms/TFormMes.h"
#include "core/forms/TFormRecDox.h"
#include "core/forms/TFormRecVich.h"
#include "core/forms/TFormRecYder.h"
#include "core/forms/TFormRschESN.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableModel.h"
#include "tests/core/monthly/MonthlyFolder.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>

using namespace melta;
using namespace melta::test;

namespace {

// Shown by the window's rules (a control on a page behind another page counts as shown).
bool shown(const QWidget* w, const QWidget*) {
    // isHidden looks at the widget's own flag, whereas isVisible also needs its ancestors to be
    // visible and would say no for a page that is not in front.
    return !w->isHidden();
}

// Reads the ESN row of one month for the card SPIS.DBF stands on. Without such a row the six
// amounts stay zero, which is how a case sees that nothing was written. The window's table itself
// is moved and is left without a scope.
std::array<Money, 6> storedEsn(TSpisDModule& m, int month) {
    xbase::Table& t = m.ApTMesESN.table();
    t.clearScope();
    std::array<Money, 6> out{};
    // The key is UNIC padded with blanks to 8 characters, then the month in two places: March is "
    // 3", not "3" or "03". Any other width would miss the row and look like an empty month.
    if (t.seek(m.ApTableSpis.table().asString(u"UNIC").leftJustified(8) +
               QString::asprintf("%2d", month))) {
        // The order of the names has to match the first six amounts of TFormRschESN, since the
        // result window case compares the two by index.
        const char16_t* const f[6] = {u"N_PF_MES", u"N_FM_MES", u"N_TM_MES",
                                      u"N_FS_MES", u"STR_PF_M", u"NAK_PF_M"};
        for (int i = 0; i < 6; ++i) {
            out[i] = t.asMoney(QStringView(f[i]));
        }
    }
    return out;
}

}  // namespace

// The expected values come from MesVisibilityFor, so this case checks that the window applies the
// rules, not that the rules are right. In taxEdits and taxPanels, index 0 stands for the computed
// group and index 3 for the withheld one.
TEST(TFormMes, ControlsFollowTheFlagsAndTheTab) {
    MonthlyFolder f;
    f.addCard({});
    TFormMes form(f.module());
    form.show();
    const struct {
        MesFlags flags;
        int month;
    } cases[] = {{{false, true, false, false}, 1},
                 {{true, false, true, true}, 1},
                 {{false, false, false, false}, 0},
                 {{true, true, false, false}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        form.setFlags(c.flags);
        form.setMonth(c.month);
        const MesVisibility v = MesVisibilityFor(c.flags, c.month);
        EXPECT_EQ(shown(form.DBGridDox, &form), v.incomeGrid);
        EXPECT_EQ(shown(form.PanelYear, &form), v.yearPanel);
        EXPECT_EQ(shown(form.DBGridVich, &form), v.vichGrid);
        EXPECT_EQ(shown(form.StringGridVich, &form), v.vichStringGrid);
        EXPECT_EQ(shown(form.BitBtnDublYd, &form), v.dublYdButton);
        EXPECT_EQ(shown(form.taxEdits[0], &form), v.computedEdits);
        EXPECT_EQ(shown(form.taxPanels[0], &form), v.computedPanels);
        EXPECT_EQ(shown(form.taxEdits[3], &form), v.withheldEdits);
        EXPECT_EQ(form.taxEdits[3]->isEnabled(), v.withheldEditsEnabled);
        EXPECT_EQ(shown(form.taxPanels[3], &form), v.withheldPanels);
        EXPECT_EQ(shown(form.esnEdits[0], &form), v.esnEdits);
        EXPECT_EQ(form.MenuNalog->menuAction()->isVisible(), v.menuNalog);
        EXPECT_EQ(form.MenuVich->menuAction()->isVisible(), v.menuVich);
        EXPECT_EQ(form.MenuEsn->menuAction()->isVisible(), v.menuEsn);
        EXPECT_EQ(form.MenuDox->menuAction()->isVisible(), v.menuDox);
    }
    // "Пред." without SOVP_NDFL: the three withheld edits are the only tax edits.
    form.setFlags({false, false, false, false});
    form.setMonth(0);
    int edits = 0;
    for (auto* e : form.taxEdits) {
        edits += shown(e, &form) ? 1 : 0;
    }
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(form.LabelLMain->text(), "C предшествующего года");
}

// The card takes no automatic deductions and no deduction rows are entered, so the tax to date is
// 13 % of 20 000, or 2 600. The grid, the pay cell and the ESN base show February's 10 000 alone.
TEST(TFormMes, ShowsTheMonthAndTheYearToDate) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(1, 10000);
    f.addRow(2, 10000);
    TFormMes form(f.module());
    form.setMonth(2);
    EXPECT_EQ(form.ndfl().Doxod, rub(20000));
    EXPECT_EQ(form.ndfl().DoxMes, rub(10000));
    EXPECT_EQ(form.ndfl().DoxIs, rub(2600));
    EXPECT_EQ(form.modelDox()->rowCount(), 1);
    EXPECT_EQ(form.yearCells[0][0]->text(), "20000.00");
    EXPECT_EQ(form.payCells[0]->text(), "10000.00");
    EXPECT_EQ(form.LabelLMain->text(), "Основное место работы");
    EXPECT_EQ(form.esn()[0], rub(10000));
}

// The row is the part of the coefficient above one: 1.15 on 10 000 gives 1 500 and 1.3 gives 3
// 000. The cases 1.0 and 0.0 have no such part and still give 1 500, the same as 15 %.
TEST(TFormMes, RegionalRowOfTheMonth) {
    const struct {
        double rKoef, row;
    } cases[] = {{1.15, 1500.00}, {1.0, 1500.00}, {0.0, 1500.00}, {1.3, 3000.00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rKoef);
        MonthlyFolder f;
        MonthlyCard card;
        card.rKoef = c.rKoef;
        f.addCard(card);
        f.addRow(3, 10000);
        TFormMes form(f.module());
        form.setMonth(3);
        form.ItemAddUralClick();
        EXPECT_EQ(f.rows(3), (QStringList{"2000 10000.00", "2000 " + rub(c.row).toString(2)}));
        EXPECT_EQ(form.ndfl().DoxMes, rub(10000 + c.row));
        EXPECT_EQ(form.modelDox()->rowCount(), 2);
    }
}

// The old row keeps the given percent and the new one takes the rest: 40 % of 1 000 leaves 400 and
// adds 600, so the month's income stays 1 000. The second dialog is cancelled while the grid
// stands on the new row, and no third row may appear.
TEST(TFormMes, SplitOfARowByPercent) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(4, 1000);
    TFormMes form(f.module());
    form.setMonth(4);
    whenModal<TFormDiv>([](TFormDiv& d) {
        d.percentEdit()->setValue(40);
        d.accept();
    });
    form.ItemDevDoxClick();
    EXPECT_EQ(f.rows(4), (QStringList{"2000 400.00", "2000 600.00"}));
    EXPECT_EQ(form.ndfl().DoxMes, rub(1000));
    xbase::Table& gr = f.module().ApTDoxGr.table();
    EXPECT_EQ(gr.asString(u"KOD_ESN_SK"), "ВМЕН");  // the grid stands on the new row
    EXPECT_EQ(gr.asMoney(u"SUMMA"), rub(600));
    // Cancelling the split changes nothing.
    whenModal<TFormDiv>([](TFormDiv& d) { d.reject(); });
    form.ItemDevDoxClick();
    EXPECT_EQ(f.rows(4).size(), 2);
}

// "Записать" of the income row dialog opened from the window: a new row with no amount is
// discarded after the question, a row with an amount is kept with the card's names.
TEST(TFormMes, AddingAnIncomeRowSavesOrDeletes) {
    MonthlyFolder f;
    f.addCard({});
    TFormMes form(f.module());
    form.setMonth(5);
    Answers answers(ui::Yes);
    whenModal<TFormRecDox>([](TFormRecDox& d) { d.BitBtnSaveClick(); });
    form.AppDoxClick();
    EXPECT_TRUE(f.rows(5).isEmpty());
    EXPECT_EQ(answers.texts.size(), 1);

    whenModal<TFormRecDox>([](TFormRecDox& d) {
        d.summaEdit()->setValue(rub(2500));
        d.BitBtnSaveClick();
    });
    form.AppDoxClick();
    EXPECT_EQ(f.rows(5), QStringList{"2000 2500.00"});
    EXPECT_EQ(form.ndfl().DoxMes, rub(2500));
    EXPECT_EQ(f.module().ApTDoxGr.table().asString(u"SURNAME"), "ПРОВЕРКИН");
}

// The deduction on a kind of income with a year limit, offered in the dialog the window
// opens: 2 000 of limit, 1 500 already deducted, so 500 for the new row.
TEST(TFormMes, DeductionOfferWithinTheYearLimit) {
    MonthlyFolder f;
    f.addCard({});
    // Find an income kind whose first deduction code has a year limit.
    TSpisDModule& m = f.module();
    m.ApTVidDox.open();
    m.ApTVidSkid.open();
    QString kod, skid;
    Money maxSum;
    xbase::Table& vd = m.ApTVidDox.table();
    // On a match vd.skip() still runs before kod is tested, so the table ends up one row past the
    // kind found; the codes and the limit are therefore copied out. Only the first code of the
    // comma-separated SKIDS is tried, and a blank or unreadable limit counts as zero and is passed
    // over.
    for (vd.first(); !vd.eof() && kod.isEmpty(); vd.skip()) {
        const QString first = vd.asString(u"SKIDS").section(QLatin1Char(','), 0, 0).trimmed();
        if (first.isEmpty()) {
            continue;
        }
        const QString max = m.ApTVidSkid.lookupText("KOD", first, "MAX_SUM");
        if (Money::parse(max.trimmed()).value_or(Money()) > Money()) {
            kod = vd.asString(u"KOD");
            skid = first;
            maxSum = *Money::parse(max.trimmed());
        }
    }
    ASSERT_FALSE(kod.isEmpty()) << "no income kind with a limited deduction in the books";
    {
        xbase::Table& t = m.ApTDoxod.table();
        f.addRow(1, maxSum.toDouble() * 0.75, kod);
        // addRow leaves the table on the row it has just posted, so this edit adds the deduction
        // to January's income row. No other move may come between them.
        t.edit();
        t.setString(u"KOD_SKID", skid);
        t.setMoney(u"SUM_SKID", Money::fromDouble(maxSum.toDouble() * 0.75));
        t.post();
    }
    // February's income is half the limit, more than the quarter still unused. With a limit of 2
    // 000 the row is 1 000 and the offer must be 500, which shows that the rest of the year limit
    // caps it and not the row's amount.
    const std::uint32_t row = f.addRow(2, maxSum.toDouble() * 0.5, kod);
    TFormMes form(m);
    form.setMonth(2);
    ASSERT_EQ(form.modelDox()->rowCount(), 1);
    ASSERT_EQ(form.modelDox()->recNoAt(0), row);
    Money offered;
    whenModal<TFormRecDox>([&offered](TFormRecDox& d) {
        d.BitBtnDublSumClick();
        offered = d.sumSkidEdit()->value();
        d.BitBtnSaveClick();
    });
    form.EditDoxClick();
    EXPECT_EQ(offered, Money::fromDouble(maxSum.toDouble() * 0.25));
}

TEST(TFormMes, DeleteAsksFirst) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(6, 100);
    TFormMes form(f.module());
    form.setMonth(6);
    Answers answers(ui::No);
    form.DelDoxClick();
    EXPECT_EQ(f.rows(6).size(), 1);
    EXPECT_EQ(answers.texts.size(), 1);
    answers.answer(ui::Yes);
    form.DelDoxClick();
    EXPECT_TRUE(f.rows(6).isEmpty());
    EXPECT_EQ(form.ndfl().DoxMes, Money());
}

TEST(TFormMes, CopyFromThePreviousMonth) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(1, 10000);
    f.addRow(1, 500, QStringLiteral("2010"));
    f.addRow(1, 400, QStringLiteral("103"), false);
    TFormMes form(f.module());
    form.setMonth(2);
    // Incomes are copied first and the deduction of January stays behind. This also sets up the
    // question below: January's 10 500 and the copied 10 500 bring the year to 21 000.
    form.ItemMesDoxPredClick();
    EXPECT_EQ(f.rows(2), (QStringList{"2000 10000.00", "2010 500.00"}));
    EXPECT_EQ(form.ndfl().DoxMes, rub(10500));
    EXPECT_EQ(form.modelDox()->rowCount(), 2);
    // The year's income of 20 500 is past the limit of 20 000: the copy of deductions asks.
    Answers answers(ui::No);
    form.ItemMesVichPredClick();
    EXPECT_EQ(answers.texts,
              QStringList{"Сумма дохода превышает допустимую. Предоставить вычеты?"});
    EXPECT_EQ(f.rows(2).size(), 2);
    answers.answer(ui::Yes);
    form.ItemMesVichPredClick();
    EXPECT_EQ(f.rows(2), (QStringList{"2000 10000.00", "2010 500.00", "-103 400.00"}));
}

// 10 000 in each month makes exactly the 20 000 set as DoxodLgot, and the question still comes, so
// the copy treats reaching the limit as passing it. The automatic deductions differ: there an
// income to date of exactly 20 000 still gets them.
TEST(TFormMes, DeductionCopyAtExactlyTheLimitAsks) {
    MonthlyFolder f;
    ProgIni->writeInteger("Main", "DoxodLgot", 20000);
    f.addCard({});
    f.addRow(1, 10000);
    f.addRow(1, 400, QStringLiteral("103"), false);
    f.addRow(2, 10000);
    TFormMes form(f.module());
    form.setMonth(2);
    Answers answers(ui::Yes);
    form.ItemMesVichPredClick();
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_EQ(f.rows(2), (QStringList{"2000 10000.00", "-103 400.00"}));
}

TEST(TFormMes, EsnResultWindowWritesTheMonthRow) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(3, 10000);
    TFormMes form(f.module());
    form.setMonth(3);
    std::array<Money, 10> proposed{};
    whenModal<TFormRschESN>([&proposed](TFormRschESN& d) {
        // The amounts are taken before the button is pressed, while the dialog is surely alive,
        // and give the case something to compare the file with.
        proposed = d.amounts();
        d.ButtonWrite->click();
    });
    form.ItemRachESNClick();
    const std::array<Money, 6> stored = storedEsn(f.module(), 3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stored[i], proposed[i]) << i;
    }
    // Both arrays start as zeros, so the loop above would also pass if nothing had been calculated
    // or written; this line rules that out.
    EXPECT_GT(stored[0], Money());
    // The window shows what was written (stored mode).
    EXPECT_EQ(form.esn()[5], stored[0]);
    // Cancelling writes nothing.
    whenModal<TFormRschESN>([](TFormRschESN& d) { d.reject(); });
    // April has no row in the ESN file yet, so the zero read below means that cancelling did not
    // create one with amounts.
    form.setMonth(4);
    form.ItemRachESNClick();
    EXPECT_EQ(storedEsn(f.module(), 4)[0], Money());
}

// With SOVP_NDFL, leaving a typed computed-tax edit writes the same value as withheld.
TEST(TFormMes, WithheldFollowsComputed) {
    MonthlyFolder f;
    MonthlyCard card;
    card.sovpNdfl = true;
    f.addCard(card);
    f.addRow(1, 10000);
    TFormMes form(f.module());
    form.setFlags({true, false, false, false});
    form.setMonth(1);
    // Setting the text from code is not typing: the modified flag and the editingFinished signal
    // have to be supplied by hand. The flag comes after the text because a Qt line edit clears it
    // in setText.
    form.taxEdits[0]->setText("1234.00");
    form.taxEdits[0]->setModified(true);
    emit form.taxEdits[0]->editingFinished();  // stores the field, then DBDoubleNalog
    xbase::Table& mes = f.module().ApTMes.table();
    EXPECT_EQ(mes.asMoney(u"DOX_MES_IS"), rub(1234));
    EXPECT_EQ(mes.asMoney(u"DOX_MES_YD"), rub(1234));
    EXPECT_EQ(form.taxPanels[3]->text(), "1234.00");
}

TEST(TFormMes, MonthTaxAlreadyStoredIsOnlyReported) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(1, 10000);
    TFormMes form(f.module());
    form.setFlags({false, false, false, false});
    form.setMonth(1);
    xbase::Table& mes = f.module().ApTMes.table();
    // This edits whatever row MES stands on, so setMonth(1) has to come first to bring the table
    // to January. The 1 300 written is 13 % of the 10 000 income, which makes the stored tax equal
    // to the calculated one.
    mes.edit();
    mes.setMoney(u"DOX_MES_IS", rub(1300));
    mes.post();
    form.RestScopeMes();
    Answers answers;
    form.ItemMesNalogClick();
    EXPECT_EQ(answers.texts, QStringList{"Указаные суммы налога совпадают с расчетными."});
    EXPECT_EQ(f.module().ApTMes.table().asMoney(u"DOX_MES_IS"), rub(1300));
}

TEST(TFormMes, NoDeductionAfterDismissal) {
    MonthlyFolder f;
    MonthlyCard card;
    card.dataOut = QDate(2004, 3, 10);
    // LGOT 0 leaves the card entitled to the 400-rouble deduction. With the default of 1 the
    // refusal could come from the card's own setting instead of the dismissal.
    card.lgot = 0;
    f.addCard(card);
    TFormMes form(f.module());
    form.setMonth(5);
    EXPECT_EQ(form.LabelLMain->text(), "Уволен 10.03.2004");
    Answers answers;
    form.ItemVichLgotClick();
    EXPECT_EQ(answers.texts, QStringList{"Вычеты не предоставляются. Сотрудник уволен."});
    EXPECT_TRUE(f.rows(5).isEmpty());
}

TEST(TFormMes, WithholdingsCopiedAndDeletedAfterTheQuestion) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(1, 10000);
    f.addRow(2, 10000);
    xbase::Table& yder = f.module().ApTYder.table();
    f.module().ApTYder.open();
    for (const auto& [kod, sum] : {std::pair{"1", 3000.0}, std::pair{"3", 150.0}}) {
        yder.append();
        yder.setInteger(u"MES", 1);
        yder.setString(u"KOD_YDER", QString::fromLatin1(kod));
        yder.setMoney(u"SUMMA", rub(sum));
        yder.post();
    }
    TFormMes form(f.module());
    form.setMonth(2);
    EXPECT_EQ(form.withholdings(), Money());
    form.ItemDublYderClick();
    EXPECT_EQ(form.modelYder()->rowCount(), 2);
    EXPECT_EQ(form.withholdings(), rub(3150));
    // In hand: accruals less withholdings less the withheld tax the MES row holds (none yet).
    EXPECT_EQ(form.payCells[3]->text(), "6850.00");
    Answers answers(ui::No);
    form.ItemDelYderClick();
    EXPECT_EQ(answers.texts, QStringList{"Удалить удержание?"});
    EXPECT_EQ(form.modelYder()->rowCount(), 2);
    answers.answer(ui::Yes);
    // One press deletes one row, the current one, so two copied withholdings become one. January's
    // two rows are counted at the end to show that the copies are rows of their own.
    form.ItemDelYderClick();
    EXPECT_EQ(form.modelYder()->rowCount(), 1);
    // January keeps its own rows.
    form.setMonth(1);
    EXPECT_EQ(form.modelYder()->rowCount(), 2);
}

TEST(TFormMes, StandardDeductionOfTheMonth) {
    const struct {
        int lgot;
        double income;
        const char* row;      // the deduction row written, or empty
        const char* message;  // the start of the message shown, or empty
    } cases[] = {
        {0, 10000, "-103 400.00", ""},
        {0, 25000, "", "Вычеты по коду 103 ("},
        {1, 10000, "", "Предоставление вычетов отключено в личной карточке"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lgot);
        MonthlyFolder f;
        MonthlyCard card;
        card.lgot = c.lgot;
        f.addCard(card);
        f.addRow(1, c.income);
        TFormMes form(f.module());
        form.setFlags({false, true, false, false});
        form.setMonth(1);
        Answers answers;
        // The dialog opens only in the case that writes a row. An action queued without one would
        // wait for the next event loop and report a failure there, far from its cause.
        if (*c.row) {
            whenModal<TFormRecVich>([](TFormRecVich& d) { d.BitBtnSaveClick(); });
        }
        form.ItemVichLgotClick();
        QStringList expected{QString::number(c.income, 'f', 2).prepend("2000 ")};
        if (*c.row) {
            expected << QString::fromUtf8(c.row);
            EXPECT_EQ(form.ndfl().VichMes, rub(400));
        }
        EXPECT_EQ(f.rows(1), expected);
        if (*c.message) {
            ASSERT_EQ(answers.texts.size(), 1);
            EXPECT_TRUE(answers.texts[0].startsWith(QString::fromUtf8(c.message)))
                << answers.texts[0].toStdString();
        } else {
            EXPECT_TRUE(answers.texts.isEmpty());
        }
    }
}

// Only the amount is entered in the dialog; the month 7 in the saved row comes from the window.
// The 700 must then reach both the withholdings total and its pay cell.
TEST(TFormMes, AddingAWithholdingOfTheMonth) {
    MonthlyFolder f;
    f.addCard({});
    f.addRow(7, 10000);
    TFormMes form(f.module());
    form.setMonth(7);
    whenModal<TFormRecYder>([](TFormRecYder& d) {
        d.summaEdit()->setValue(rub(700));
        d.BitBtnExitClick();
    });
    form.ItemAddYderClick();
    ASSERT_EQ(form.modelYder()->rowCount(), 1);
    EXPECT_EQ(f.module().ApTYdGr.table().asInteger(u"MES"), 7);
    EXPECT_EQ(form.withholdings(), rub(700));
    EXPECT_EQ(form.payCells[1]->text(), "700.00");
}

// On "Пред." the withheld edits keep the tax carried from the previous year in month 0.
TEST(TFormMes, CarriedTaxGoesIntoMonthZero) {
    MonthlyFolder f;
    f.addCard({});
    TFormMes form(f.module());
    form.setFlags({false, false, false, false});
    form.setMonth(0);
    ASSERT_FALSE(form.taxEdits[3]->isHidden());
    form.taxEdits[3]->setText("-150.00");
    form.taxEdits[3]->setModified(true);
    emit form.taxEdits[3]->editingFinished();
    // Going to January and back makes the window load month 0 again, so the final check reads the
    // stored -150 and not text left in the edit. It also brings MES back to the month 0 row that
    // is read directly below.
    form.setMonth(1);
    form.setMonth(0);
    xbase::Table& mes = f.module().ApTMes.table();
    ASSERT_FALSE(mes.eof());
    EXPECT_EQ(mes.asInteger(u"MES"), 0);
    EXPECT_EQ(mes.asMoney(u"DOX_MES_YD"), rub(-150));
    EXPECT_EQ(form.taxEdits[3]->value(), rub(-150));
}
