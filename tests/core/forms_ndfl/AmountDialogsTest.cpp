// The amount record dialogs as they run (offscreen) over a small working folder.
#include "core/DoxList.h"
#include "core/NdflCalc.h"
#include "core/SpisNdflSource.h"
#include "core/forms/AmountRules.h"
#include "core/forms/TFormDiv.h"
#include "core/forms/TFormNalog.h"
#include "core/forms/TFormRecDox.h"
#include "core/forms/TFormRecVich.h"
#include "core/forms/TFormRecYder.h"
#include "core/forms/TFormSumHand.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "support/Application.h"
#include "tests/core/ndfl/NdflYear.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QPushButton>

using namespace melta;
using namespace melta::testing;

namespace {

// Answers every message box and keeps what it was asked.
class Answers {
public:
    // The handler keeps a pointer to this object, so the object has to stay in place while boxes
    // may appear. The destructor puts the former handler back, also when an ASSERT leaves the test
    // early.
    explicit Answers(ui::Button answer) : answer_(answer) {
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            texts.push_back(m.text);
            return answer_;
        });
    }
    ~Answers() { ui::setMessageHandler(previous_); }
    // Changes the reply for later boxes; the texts gathered so far stay, so counts go on from
    // there.
    void answer(ui::Button a) { answer_ = a; }
    QStringList texts;

private:
    ui::Button answer_;
    ui::MessageHandler previous_;
};

// Counts the rows by walking the whole table in order 0, then sets order 1. It leaves the cursor
// past the end, so a caller that goes on with a row has to select that row again.
int liveRows(TableComponent& c) {
    xbase::Table& t = c.table();
    t.setOrder(0);
    int n = 0;
    for (t.first(); !t.eof(); t.skip()) {
        ++n;
    }
    t.setOrder(1);
    return n;
}

// A second module over the same folder: the income lists read through its own cursors
// while the dialog's row is being edited.
struct Lists {
    explicit Lists(int card) : module([] { return 7u; }) {
        module.ApTableSpis.open();
        // The person is selected before the source is made, since the source works from this
        // module's list of people.
        module.ApTableSpis.table().goTo(static_cast<std::uint32_t>(card));
        source = std::make_unique<SpisNdflSource>(module);
    }
    // Declared before the source, which refers to it, so that the source is destroyed first.
    TSpisDModule module;
    std::unique_ptr<SpisNdflSource> source;
};

}  // namespace

class AmountDialogs : public ::testing::Test {
protected:
    void SetUp() override { test::application(); }
};

// The first part is rounded to four decimals and the second is the rest, so both add up to the
// amount: 0.6172 + 122.8328 = 123.45.
TEST(AmountRules, SplitOfAnAmount) {
    const struct {
        double summa, percent, first, second;
    } cases[] = {
        {1000.00, 33.333, 333.33, 666.67}, {1000.00, 100, 1000, 0},
        {0.01, 50, 0.005, 0.005},          {100.00, 0.001, 0.001, 99.999},
        {123.45, 0.5, 0.6172, 122.8328},  // 0.61725: halves to even
    };
    for (const auto& c : cases) {
        const DivSplit s = SplitAmount(rub(c.summa), c.percent);
        EXPECT_EQ(s.first, rub(c.first)) << c.summa << " " << c.percent;
        EXPECT_EQ(s.second, rub(c.second)) << c.summa << " " << c.percent;
    }
    // The setting is kept in whole hundredths of a percent, so the third decimal is lost: 33.333
    // becomes 3333.
    EXPECT_EQ(ProcDivSetting(33.333), 3333);
    EXPECT_EQ(ProcDivSetting(0.5), 50);
}

TEST_F(AmountDialogs, SplitShowsBothPartsAndKeepsThePercent) {
    NdflYear y(2004);
    {
        // The inner block ends the first dialog before the second one reads the stored setting.
        TFormDiv form(rub(1000));
        EXPECT_DOUBLE_EQ(form.percent(), 0.5);  // iProcDivDox 50 by default
        form.percentEdit()->setValue(33.333);
        EXPECT_EQ(form.firstText(), "333.33");
        EXPECT_EQ(form.secondText(), "666.67");
        EXPECT_EQ(form.secondPercentText(), "66.667 %");
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ProgIni->readInteger("Main", "iProcDivDox", 0), 3333);
    TFormDiv again(rub(10));
    // 3333 comes back as 33.33, not as the 33.333 typed before.
    EXPECT_DOUBLE_EQ(again.percent(), 33.33);
    // Closing without accepting must leave the stored percent alone.
    again.reject();
    EXPECT_EQ(ProgIni->readInteger("Main", "iProcDivDox", 0), 3333);
}

// 8 700 in hand for a resident with nothing else in the month: 10 000 less 13 %.
TEST_F(AmountDialogs, GrossUpFromTheAmountInHand) {
    // The second case has the 30 % rate: 10000 less 3000 is 7000. In the third the income found is
    // 1150.50, but the amount to write drops the kopecks, which is why two columns are needed.
    const struct {
        bool rezident;
        bool autoVich;
        double inHand, income, written;
    } cases[] = {{true, false, 8700, 10000, 10000},
                 {false, false, 7000, 10000, 10000},
                 // 1 150 leaves 1 000 after 150 of tax; 50 kopecks more make it
                 {true, false, 1000.50, 1150.50, 1150},
                 // March with 400 deducted for each of January to March:
                 // 9 821 - 13 % of 8 621 (1 120.73, so 1 121) = 8 700
                 {true, true, 8700, 9821, 9821}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inHand);
        // Each case has its own folder, so the person and settings of one do not reach the next.
        NdflYear y(2004);
        PersonSpec p;
        p.rezident = c.rezident;
        p.autoVich = c.autoVich;
        p.lgot = 0;
        const int card = y.person(p);
        y.open();
        y.select(card);
        SpisNdflSource source(*y.module);
        TRecOneMesNDFL r;
        // Fills r with the figures of month 3, from which the dialog starts its search. The person
        // must be selected before this.
        OneMenAllMes(source, source.card().key, 3, 3, r);
        TFormSumHand form(source, r, 3, Money(), Money());
        EXPECT_EQ(form.sumEdit()->value(), Money());
        form.sumEdit()->setValue(rub(c.inHand));
        // This button only computes and shows the income; the amount to write is read after OK.
        form.BitBtnRashClick();
        // The text ends with a space after the two decimals.
        EXPECT_EQ(form.incomeText(), rub(c.income).toString(2) + " ");
        form.BitBtnOKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.amountToWrite(), rub(c.written));
    }
}

// With the month's salary already there the tax of the addition counts on top of it:
// 10 000 paid, 1 300 tax, 500 withheld; 9 500 in hand more needs 10 920 (8 200 + 9 500 =
// 20 920 - 2 720 on 20 920 at 13 %; rounded down to whole roubles).
TEST_F(AmountDialogs, GrossUpOnTopOfTheMonth) {
    NdflYear y(2004);
    const int card = y.person({});
    y.dox(card, 3, "2000", rub(10000));
    y.open();
    y.select(card);
    SpisNdflSource source(*y.module);
    TRecOneMesNDFL r;
    OneMenAllMes(source, source.card().key, 3, 3, r);
    // 13 % of the 10000 already in the month. The dialog adds to this base, so a wrong start here
    // would spoil the sums below.
    ASSERT_EQ(r.DoxMesIs, rub(1300));
    TFormSumHand form(source, r, 3, rub(10000), rub(500));
    // The field opens with what the person gets now: 10000 - 1300 - 500 = 8200.
    EXPECT_EQ(form.sumEdit()->value(), rub(8200));
    // The field takes the whole amount in hand, not the addition: 8200 + 9500 = 17700.
    form.sumEdit()->setValue(rub(17700));
    // OK is pressed without computing first, so it has to find the amount by itself.
    form.BitBtnOKClick();
    ASSERT_EQ(form.result(), QDialog::Accepted);
    const Money written = form.amountToWrite();
    // What the person gets with the row written: within a rouble of the amount asked.
    const Money income = rub(10000) + written;
    // Worked out again apart from the dialog: with 10920 written, 20920 - 500 - 2720 = 17700. The
    // margin of a rouble allows for the rounding down to whole roubles.
    const Money inHand = income - rub(500) - NalogBaseRate(13, income, Money());
    EXPECT_GE(inHand, rub(17699));
    EXPECT_LE(inHand, rub(17701));
}

// A tax that eats every added rouble never reaches the amount: the dialog says so and
// writes nothing.
TEST_F(AmountDialogs, GrossUpThatCannotReachTheAmount) {
    NdflYear y(2004);
    // At 100 % the tax takes all of any income, so the amount in hand stays at 0 however much is
    // added and the search has to give up.
    ProgIni->writeInteger("Main", "13Nalog", 100);
    const int card = y.person({});
    y.open();
    y.select(card);
    SpisNdflSource source(*y.module);
    TRecOneMesNDFL r;
    OneMenAllMes(source, source.card().key, 1, 1, r);
    Answers answers(ui::Ok);
    TFormSumHand form(source, r, 1, Money(), Money());
    form.sumEdit()->setValue(rub(1000));
    form.BitBtnOKClick();
    // The form must not close as accepted, because a caller would then write a row with the zero
    // amount.
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.amountToWrite(), Money());
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].startsWith("Не удалось подобрать"));
}

// Gifts (2720) carry deduction 501 with a year limit of 2 000: after 1 500 given and 1 500
// deducted in February, a new gift of 1 000 in May is offered 500.
TEST_F(AmountDialogs, DeductionOfferedWithinTheYearLimit) {
    NdflYear y(2004);
    const int card = y.person({});
    y.dox(card, 2, "2720", rub(1500), true, "501", rub(1500));
    y.open();
    y.select(card);
    Lists lists(card);
    TableComponent& dox = y.module->ApTDoxod;
    // The dialog edits the current row of this table, so the new row has to be appended before the
    // form is made. Its month is set by hand.
    dox.table().append();
    dox.table().setInteger(u"MES", 5);
    {
        TFormRecDox form(*y.module, y.module->DataSDoxod, 5, *lists.source);
        form.kodCombo()->setKey("2720");
        form.summaEdit()->setValue(rub(1000));
        form.VisibRecDox();
        // The kind allows a deduction but no amount is entered yet, so only the button that opens
        // the deduction fields is shown.
        EXPECT_FALSE(form.vichButton()->isHidden());
        EXPECT_TRUE(form.dublSumButton()->isHidden());
        // Pressing it swaps the button for the deduction fields and their copy button.
        form.BitBtnVichClick();
        EXPECT_TRUE(form.vichButton()->isHidden());
        EXPECT_FALSE(form.dublSumButton()->isHidden());
        form.BitBtnDublSumClick();
        // The offer is the smaller of the gift and what is left of the limit: 2000 - 1500 = 500,
        // less than 1000.
        EXPECT_EQ(form.sumSkidEdit()->value(), rub(500));
        EXPECT_EQ(form.skidCombo()->key(), "501");
        EXPECT_EQ(form.skidName(), "Подарки");
        form.BitBtnSaveClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The test gave the new row no surname, so finding one through the index relies on what the
    // dialog stored.
    ASSERT_TRUE(dox.table().seek(y.module->ApTableSpis.table().asString(u"SURNAME")));
    xbase::Table& t = dox.table();
    // In order 0 the rows can be reached by record number: 1 is the February gift and 2 the row
    // just saved.
    t.setOrder(0);
    t.goTo(2);
    EXPECT_EQ(t.asString(u"KOD"), "2720");
    EXPECT_EQ(t.asMoney(u"SUMMA"), rub(1000));
    EXPECT_EQ(t.asString(u"KOD_SKID"), "501");
    EXPECT_EQ(t.asMoney(u"SUM_SKID"), rub(500));
    EXPECT_TRUE(t.asBool(u"YES_DOX"));
    EXPECT_EQ(t.asString(u"SURNAME"), "ИВАНОВ");

    // Editing that first gift alone: its own 1 500 is not counted twice.
    t.goTo(1);
    t.edit();
    // The form gets month 2, that of the row being edited. With May's 500 used, 1500 of the limit
    // is left. If the row's own 1500 counted as well, nothing would be left to offer.
    TFormRecDox edit(*y.module, y.module->DataSDoxod, 2, *lists.source);
    edit.BitBtnDublSumClick();
    EXPECT_EQ(edit.sumSkidEdit()->value(), rub(1500));
    edit.reject();
}

TEST_F(AmountDialogs, IncomeRowSaveRules) {
    NdflYear y(2004);
    const int card = y.person({});
    y.dox(card, 1, "2000", rub(100));
    y.dox(card, 1, "2720", rub(300), true, "501", rub(300));
    y.open();
    y.select(card);
    Lists lists(card);
    TableComponent& dox = y.module->ApTDoxod;
    xbase::Table& t = dox.table();
    // The answer No comes first, so that a row can vanish only where no question was asked.
    Answers answers(ui::No);

    // A new row with a three-character code is dropped without a question.
    t.append();
    // Kind codes have four characters, so "200" cannot be saved even though an amount is given.
    t.setString(u"KOD", "200");
    {
        TFormRecDox form(*y.module, y.module->DataSDoxod, 1, *lists.source);
        EXPECT_EQ(form.kodCombo()->key(), "200");
        form.summaEdit()->setValue(rub(50));
        form.BitBtnSaveClick();
    }
    // The two rows made at the start are left; the appended one is gone.
    EXPECT_EQ(liveRows(dox), 2);
    EXPECT_TRUE(answers.texts.isEmpty());

    // An existing row set to 0 is deleted only when the user agrees.
    t.setOrder(0);
    t.goTo(1);
    // The row is put into editing before the form opens on it, as a caller of the dialog would do.
    t.edit();
    {
        TFormRecDox form(*y.module, y.module->DataSDoxod, 1, *lists.source);
        form.summaEdit()->setValue(Money());
        form.BitBtnSaveClick();
        EXPECT_EQ(answers.texts.size(), 1);
        // After No the row stays and the form can be saved again.
        EXPECT_EQ(liveRows(dox), 2);
        answers.answer(ui::Yes);
        // Counting the rows has moved the cursor, and the next save acts on the current row.
        // Without these two lines it would not work on record 1.
        t.setOrder(0);
        t.goTo(1);
        form.BitBtnSaveClick();
    }
    EXPECT_EQ(liveRows(dox), 1);

    // A kind with deductions saved with no deduction amount loses its deduction code.
    t.setOrder(0);
    t.goTo(2);
    t.edit();
    {
        TFormRecDox form(*y.module, y.module->DataSDoxod, 1, *lists.source);
        form.sumSkidEdit()->setValue(Money());
        form.BitBtnSaveClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    // The row is looked up anew, since saving may leave the table in another order or place.
    t.setOrder(0);
    t.goTo(2);
    EXPECT_EQ(t.asString(u"KOD_SKID"), "");
    EXPECT_EQ(t.asMoney(u"SUM_SKID"), Money());

    // Esc keeps the row as it was.
    t.edit();
    {
        TFormRecDox form(*y.module, y.module->DataSDoxod, 1, *lists.source);
        form.summaEdit()->setValue(rub(999));
        form.reject();
    }
    t.setOrder(0);
    t.goTo(2);
    // The 999 typed into the field must not reach the table: 300 is still stored.
    EXPECT_EQ(t.asMoney(u"SUMMA"), rub(300));
}

TEST_F(AmountDialogs, DeductionAndWithholdingRows) {
    NdflYear y(2004);
    const int card = y.person({});
    y.yder(card, 1, "1", rub(100));
    y.open();
    y.select(card);
    Answers answers(ui::No);

    TableComponent& dox = y.module->ApTDoxod;
    // Deductions and incomes share this table, so a deduction also starts as an appended row here.
    dox.table().append();
    {
        // Month 4 comes to the row through this argument; unlike the income test, nothing sets MES
        // beforehand.
        TFormRecVich form(*y.module, y.module->DataSDoxod, 4, nullptr);
        form.kodCombo()->setKey("103");
        EXPECT_EQ(form.kodName(), "400 рублей (пп. 3 п. 1 ст. 218)");
        form.summaEdit()->setValue(rub(400));
        form.BitBtnSaveClick();
    }
    xbase::Table& t = dox.table();
    t.setOrder(0);
    t.goTo(1);
    // This flag tells the two kinds of row apart: false for a deduction, true for the income rows.
    EXPECT_FALSE(t.asBool(u"YES_DOX"));
    EXPECT_EQ(t.asInteger(u"MES"), 4);
    EXPECT_EQ(t.asString(u"KOD"), "103");
    EXPECT_EQ(t.asMoney(u"SUMMA"), rub(400));

    TableComponent& yder = y.module->ApTYder;
    yder.open();
    // Esc never saves; a zero amount asks before deleting.
    yder.table().first();
    {
        // Closing by reject drops the 5 typed below, and the stored 100 has to be there
        // afterwards.
        TFormRecYder form(*y.module, y.module->DataSYder);
        form.summaEdit()->setValue(rub(5));
        form.reject();
    }
    yder.table().first();
    EXPECT_EQ(yder.table().asMoney(u"SUMMA"), rub(100));
    {
        TFormRecYder form(*y.module, y.module->DataSYder);
        form.summaEdit()->setValue(Money());
        // The exit button is the one that saves. With a zero amount it asks first, and after No
        // the row stays.
        form.BitBtnExitClick();
        EXPECT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(liveRows(yder), 1);
        answers.answer(ui::Yes);
        // The count before has run to the end of the table, so the row is selected again before
        // the second attempt, now answered Yes.
        yder.table().first();
        form.BitBtnExitClick();
    }
    EXPECT_EQ(liveRows(yder), 0);
    // A new withholding of 0 is dropped.
    yder.table().append();
    {
        // The appended row has no amount and the form is left without typing one, so the exit
        // button must take the row away again.
        TFormRecYder form(*y.module, y.module->DataSYder);
        form.BitBtnExitClick();
    }
    EXPECT_EQ(liveRows(yder), 0);
}

TEST_F(AmountDialogs, TaxConfirmationShowsTheTotal) {
    TFormNalog form(3, rub(1300), rub(60), rub(35));
    EXPECT_EQ(form.windowTitle(), "Исчисленный подоходный налог");
    // The total is the sum of the three amounts: 1300 + 60 + 35.
    EXPECT_EQ(form.totalText(), "1395.00");
}

TEST(AmountRules, IncomeRowControlsAndSaving) {
    // A row gives the income code, the deduction codes its kind allows, the deduction amount and
    // whether the button was pressed. The button shows only while deductions are allowed, the
    // amount is 0 and it is not pressed. An amount or a press shows the fields instead, and with
    // no income code or no allowed deductions both stay hidden.
    const struct {
        const char* kod;
        const char* skids;
        double sumSkid;
        bool pressed;
        bool button, controls;
    } shown[] = {
        {"2000", "", 0, false, false, false},  {"2720", "501", 0, false, true, false},
        {"2720", "501", 0, true, false, true}, {"2720", "501", 10, false, false, true},
        {"", "501", 0, false, false, false},
    };
    for (const auto& c : shown) {
        const RecDoxVisibility v = VisibRecDox(c.kod, c.skids, rub(c.sumSkid), c.pressed);
        EXPECT_EQ(v.vichButton, c.button) << c.kod << c.sumSkid << c.pressed;
        EXPECT_EQ(v.deductionControls, c.controls) << c.kod << c.sumSkid << c.pressed;
    }
    // A row is invalid with a zero amount or a code shorter than four characters. Otherwise the
    // deduction is kept only if its amount is not zero and the kind allows it; if not, code and
    // amount are both cleared, so neither is stored without the other.
    const struct {
        double summa;
        const char* kod;
        const char* kodSkid;
        double sumSkid;
        const char* skids;
        bool invalid;
        const char* keptSkid;
        double keptSum;
    } saved[] = {
        {100, "2720", "501", 50, "501", false, "501", 50},
        {100, "2720", "501", 0, "501", false, "", 0},
        {100, "2000", "501", 50, "", false, "", 0},  // the kind has no deductions
        {100, "200", "", 0, "", true, "", 0},
        {0, "2000", "", 0, "", true, "", 0},
    };
    for (const auto& c : saved) {
        const RecDoxSave s =
            RecDoxSaveRule(rub(c.summa), c.kod, c.kodSkid, rub(c.sumSkid), c.skids);
        EXPECT_EQ(s.invalid, c.invalid) << c.kod << " " << c.summa;
        // For an invalid row the kept deduction has no meaning, so it is not compared.
        if (!s.invalid) {
            EXPECT_EQ(s.kodSkid, c.keptSkid) << c.kod << " " << c.sumSkid;
            EXPECT_EQ(s.sumSkid, rub(c.keptSum)) << c.kod << " " << c.sumSkid;
        }
    }
    // Codes come in comma-separated lists and padded fields, so spaces around them must not count.
    EXPECT_EQ(FirstSkidCode(" 501, 502"), "501");
    EXPECT_TRUE(SkidAllowed("502 ", "501,502"));
    EXPECT_FALSE(SkidAllowed("503", "501,502"));
}
