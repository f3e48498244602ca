// The ESN result window, offscreen, over a calculation on scales held in the test.

#include "core/EsnScale.h"
#include "core/forms/TFormRschESN.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

using namespace melta;

namespace {

Money rub(double v) {
    return Money::fromDouble(v);
}

// Builds a scale from rows of upper income limit, percent, and the amount already due where the
// row begins.
EsnScale scale(std::initializer_list<std::array<double, 3>> rows) {
    EsnScale s;
    for (const auto& r : rows) {
        s.push_back({rub(r[0]), rub(r[1]), rub(r[2])});
    }
    return s;
}

// 2005 scales of group 2; category 1 has other first rates.
EsnScaleSet scales(int category) {
    EsnScaleSet s;
    s.category = category;
    // Category 1 lowers only the first rate of the first scale, from 20 to 15.8; all other numbers
    // are the same for both.
    const double farm = category == 1 ? 1 : 0;
    // The third number follows from the rows before: 20 % of 280000 is 56000, and 7.9 % of the
    // next 320000 adds 25280, which gives 81280.
    s.esn[0] = scale({{280000, 20 - 4.2 * farm, 0}, {600000, 7.9, 56000}, {999999999, 2, 81280}});
    s.esn[1] = scale({{280000, 0.8, 0}, {600000, 0.5, 2240}, {999999999, 0, 3840}});
    s.esn[2] = scale({{280000, 2, 0}, {600000, 0.5, 5600}, {999999999, 0, 7200}});
    s.esn[3] = scale({{280000, 3.2, 0}, {600000, 1.1, 8960}, {999999999, 0, 12480}});
    s.pfrInsurance = scale({{280000, 10, 0}, {600000, 3.9, 28000}, {999999999, 0, 40480}});
    s.pfrFunded = scale({{280000, 4, 0}, {600000, 1.6, 11200}, {999999999, 0, 16320}});
    return s;
}

// Fixture that gives the window a record and a calculator. The calculator notes how it was called,
// so a test can check both the choices passed on and the amounts shown.
class TFormRschESNTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return ui::Ok;
        });
        // 300000 lies in the second row of the scales, above 280000. The first rate and the
        // falling rates therefore give different results: 60000 against 57580 on the first scale.
        for (int k = 14; k <= 17; ++k) {
            record[k] = rub(300000);
        }
    }
    void TearDown() override { ui::setMessageHandler(previous_); }

    // The returned function holds this fixture and reads failWith at each call, so a test can
    // switch the failure on or off after the form is made. The fixture must outlive the form.
    TFormRschESN::Calculator calculator() {
        return [this](TRecOneMesESN& r, bool regressive, int category, std::array<Money, 6>& rates,
                      std::array<Money, 10>& amounts) {
            // Noted before the possible throw, so failed calls are counted too.
            calls << std::make_pair(regressive, category);
            if (failWith) {
                throw EsnScaleError(QStringLiteral("Не заполнена шкала ставок ЕСН."));
            }
            const TScaleESNResult res = CalcESNScale(r, regressive, scales(category), false);
            rates = res.rates;
            amounts = res.amounts;
        };
    }

    TRecOneMesESN record{};
    QStringList messages;
    // The arguments of each call in order: falling rates or not, then the category.
    QList<std::pair<bool, int>> calls;
    bool failWith = false;
    ui::MessageHandler previous_;
};

QStringList texts(const std::array<QLabel*, 6>& labels) {
    QStringList out;
    for (QLabel* l : labels) {
        out << l->text();
    }
    return out;
}

TEST_F(TFormRschESNTest, ShowsTheCardAndComputesTheMaximumRatesWhenShown) {
    TFormRschESN form({QStringLiteral("ПЕТРОВА"), QDate(1970, 3, 5), false}, record, calculator());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Результаты расчета ЕСНалога"));
    QStringList shown;
    for (QLabel* l : form.findChildren<QLabel*>()) {
        shown << l->text();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("ПЕТРОВА")));
    EXPECT_TRUE(shown.contains(QStringLiteral("05.03.1970")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Женщина")));
    // Making the form computes nothing; the first calculation comes with show().
    EXPECT_TRUE(calls.isEmpty());
    form.show();
    ASSERT_EQ(calls.size(), 1);
    // The window opens with the maximum rates and category 0.
    EXPECT_EQ(calls[0], std::make_pair(false, 0));
    // 300000 at the first rates; lines: budget, PFR insurance, funded, FFOMS, TFOMS, FSS.
    EXPECT_EQ(texts(form.LabelRate),
              (QStringList{"20.00 %", "10.00 %", "4.00 %", "0.80 %", "2.00 %", "3.20 %"}));
    // The budget line is what is left after both pension parts: 60000 - 30000 - 12000 = 18000. The
    // other lines are plain percentages of 300000.
    EXPECT_EQ(texts(form.LabelSum),
              (QStringList{"18000.00", "30000.00", "12000.00", "2400.00", "6000.00", "9600.00"}));
    form.hide();
}

TEST_F(TFormRschESNTest, EachChoiceRecomputesAndOkKeepsTheAmounts) {
    TFormRschESN form({QStringLiteral("ПЕТРОВ"), QDate(1970, 3, 5), true}, record, calculator());
    form.show();
    form.RadioGroupTarif->button(0)->click();
    EXPECT_EQ(calls.back(), std::make_pair(true, 0));
    // 56000 + 7.9 % of 20000 less 28000 + 780 and 11200 + 320.
    EXPECT_EQ(form.LabelSum[0]->text(), QStringLiteral("17280.00"));
    // The rate shown is that of the row reached, not the average over the whole income.
    EXPECT_EQ(form.LabelRate[0]->text(), QStringLiteral("7.90 %"));
    // The second group sets the category and leaves the choice of rates as it was.
    form.RadioGroupOrg->button(1)->click();
    EXPECT_EQ(calls.back(), std::make_pair(true, 1));
    form.RadioGroupTarif->button(1)->click();
    EXPECT_EQ(calls.back(), std::make_pair(false, 1));
    EXPECT_EQ(form.LabelRate[0]->text(), QStringLiteral("15.80 %"));
    form.ButtonWrite->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // 47400 less 30000 and 12000 is 5400. The amounts stay readable from the form after it has
    // closed.
    EXPECT_EQ(form.amounts()[kTaxBudget], rub(300000 * 0.158 - 30000 - 12000));
    EXPECT_EQ(form.amounts()[kTaxPfrIns], rub(30000));
}

TEST_F(TFormRschESNTest, FailedCalculationShowsItsMessageAndCannotBeWritten) {
    failWith = true;
    TFormRschESN form({QStringLiteral("ПЕТРОВ"), QDate(), true}, record, calculator());
    form.show();
    // The exception from the calculator ends in the form as one message and does not leave show().
    EXPECT_EQ(messages, QStringList{QStringLiteral("Не заполнена шкала ставок ЕСН.")});
    EXPECT_FALSE(form.ButtonWrite->isEnabled());
    // After a failure the sums are blank and the amounts zero, so no earlier or partial result can
    // be taken for a valid one.
    EXPECT_EQ(form.LabelSum[0]->text(), QString());
    EXPECT_TRUE(form.amounts()[0].isZero());
    failWith = false;
    // A new choice runs the calculator again, and a success enables writing without reopening the
    // window.
    form.RadioGroupTarif->button(0)->click();
    EXPECT_TRUE(form.ButtonWrite->isEnabled());
    form.hide();
}

}  // namespace
