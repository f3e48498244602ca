// The mass ESN dialog, offscreen, over a small working folder of 2005.

#include "core/CommVar.h"
#include "core/forms/TFormMassESN.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressDialog.h"
#include "support/Application.h"
#include "support/EsnFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>

using namespace melta;
using melta::test::EsnCard;
using melta::test::EsnFolder;

namespace {

// Fixture for the dialog tests. SetUp only prepares the application and the message handler; a
// test has to call open() before it makes a form, because the form takes its module from the
// folder made there.
class TFormMassESNTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::application();
        // Keeps the text and answers Ok at once, so a run that reports something does not stop at
        // a modal box.
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return ui::Ok;
        });
    }
    // The handler holds a pointer to this fixture, so the former one has to be back before the
    // fixture is destroyed.
    void TearDown() override { ui::setMessageHandler(previous_); }

    // Makes two people, "1" and "2", each in the department with the same number and each with
    // 10000 of income in month 1. A test can therefore tell from the number alone whose result was
    // stored.
    void open(bool autoEsn) {
        folder = std::make_unique<EsnFolder>(2005, autoEsn);
        for (const char* unic : {"1", "2"}) {
            EsnCard card;
            card.unic = QString::fromLatin1(unic);
            card.tabN = card.unic;
            card.shop = card.unic;
            folder->addPerson(card);
            // The call names no person, so it has to follow the addPerson it belongs to.
            folder->addIncome(1, 10000);
        }
        shops.addRow({1, QStringLiteral("1"), {QStringLiteral("1"), QStringLiteral("Цех")}});
        shops.addRow({2, QStringLiteral("2"), {QStringLiteral("2"), QStringLiteral("Склад")}});
        folder->module().ApTFirMes.open();
    }
    // Reads a flag from the table and not from the grid, which shows whether a tick was really
    // stored. The month serves as the record number, and the call moves the cursor of the module's
    // own table.
    bool firmes(int month, const char16_t* field) {
        xbase::Table& t = folder->module().ApTFirMes.table();
        t.goTo(month);
        return t.asBool(QStringView(field));
    }
    void tick(TFormMassESN& form, int month, int column) {
        // Grid rows count from 0 and months from 1, so March is row 2.
        QTableWidgetItem* item = form.GridFirMes->item(month - 1, column);
        // Flips the present state, so a second call for the same cell takes the tick away.
        // Changing the item makes the grid send the same change signal as a click on the box.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QPushButton* okButton(TFormMassESN& form) {
        return form.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    }

    // Owns the module that the forms refer to. The forms are local to the test bodies and so are
    // gone before it.
    std::unique_ptr<EsnFolder> folder;
    ui::ListLookupSource shops{{QStringLiteral("Код"), QStringLiteral("Название")}};
    QStringList messages;
    ui::MessageHandler previous_;
};

TEST_F(TFormMassESNTest, TicksAreWrittenIntoFirmesAtOnce) {
    open(false);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Условия массового расчет ЕСН"));
    ASSERT_EQ(form.GridFirMes->rowCount(), 12);
    EXPECT_EQ(form.GridFirMes->item(2, 0)->text(), QStringLiteral("март"));
    EXPECT_FALSE(firmes(3, u"RACH_ESN"));
    tick(form, 3, TFormMassESN::kColumnRach);
    EXPECT_TRUE(firmes(3, u"RACH_ESN"));
    tick(form, 5, TFormMassESN::kColumnTarif);
    EXPECT_TRUE(firmes(5, u"TARIF"));
    // The two columns are stored apart: a tick for the tariff of May leaves its calculation flag
    // unset.
    EXPECT_FALSE(firmes(5, u"RACH_ESN"));
    tick(form, 3, TFormMassESN::kColumnRach);
    EXPECT_FALSE(firmes(3, u"RACH_ESN"));
}

TEST_F(TFormMassESNTest, DepartmentLookupFollowsThePersonChoice) {
    open(false);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    // The dialog opens with choice 2, and the department list is enabled for choice 1 only.
    EXPECT_EQ(form.choice(), 2);
    EXPECT_FALSE(form.RxDBLooComShop->isEnabled());
    form.RadioGroupPerson->button(1)->click();
    EXPECT_TRUE(form.RxDBLooComShop->isEnabled());
    form.RadioGroupPerson->button(0)->click();
    EXPECT_FALSE(form.RxDBLooComShop->isEnabled());
}

TEST_F(TFormMassESNTest, OkComputesTheChosenDepartmentAndStoresTheChoice) {
    open(false);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    // No form writes results for a month without this tick; January is ticked because both incomes
    // lie there.
    tick(form, 1, TFormMassESN::kColumnRach);
    tick(form, 1, TFormMassESN::kColumnTarif);
    form.setChoice(1);
    form.setShop(QStringLiteral("2"));
    form.show();
    okButton(form)->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(bYslovOk);
    // The code is padded with spaces to eight characters in the condition, so "2" is followed by
    // seven of them.
    EXPECT_EQ(CurFilSpis, QStringLiteral("SHOP = \"2       \""));
    // The default of -1 differs from the expected 1, so a key that was not written would be
    // noticed.
    EXPECT_EQ(ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iFilSpis"), -1), 1);
    EXPECT_EQ(ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sShop"), {}).trimmed(),
              QStringLiteral("2"));
    // Person "1" is in the other department and must have no stored row.
    EXPECT_FALSE(folder->stored(QStringLiteral("1"), 1));
    // 10000 in 2005: 20 % less 10 % and 4 %, and the other parts.
    const auto row = folder->stored(QStringLiteral("2"), 1);
    ASSERT_TRUE(row);
    // 2000 less 1000 and 400 leaves 600, and element 5 is the 4 % part, 400.
    EXPECT_EQ((*row)[0], Money::fromInt(600));
    EXPECT_EQ((*row)[5], Money::fromInt(400));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(TFormMassESNTest, AutomaticModeOffersOnlyTheTariffAndComputesNothing) {
    open(true);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    EXPECT_TRUE(form.isAuto());
    EXPECT_TRUE(form.GroupPersons->isHidden());
    EXPECT_TRUE(form.GridFirMes->isColumnHidden(TFormMassESN::kColumnRach));
    EXPECT_FALSE(form.GridFirMes->isColumnHidden(TFormMassESN::kColumnTarif));
    // The flags go straight into the table, since the calculation column is hidden here. The month
    // is thus marked for calculation, and still OK must store no row.
    folder->setFirmes(1, true, true);
    // Set to true first, so that the false seen after OK is known to come from the dialog.
    bYslovOk = true;
    okButton(form)->click();
    EXPECT_FALSE(bYslovOk);
    EXPECT_EQ(folder->storedRowCount(), 0);
}

TEST_F(TFormMassESNTest, CancelInTheProgressStopsBeforeTheNextPerson) {
    open(false);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    tick(form, 1, TFormMassESN::kColumnRach);
    // Called during the run with the number of people done. Cancelling at 1 lets the first result
    // stay and stops the run before person "2".
    form.progressObserver = [&](int done, int) {
        // The progress window exists only while the run lasts; the last check of this test expects
        // a null pointer again.
        ASSERT_NE(form.progressDialog(), nullptr);
        EXPECT_TRUE(form.progressDialog()->isVisible());
        if (done == 1) {
            form.progressDialog()->cancel();
        }
    };
    form.show();
    okButton(form)->click();
    EXPECT_TRUE(folder->stored(QStringLiteral("1"), 1));
    EXPECT_FALSE(folder->stored(QStringLiteral("2"), 1));
    EXPECT_EQ(form.progressDialog(), nullptr);
}

TEST_F(TFormMassESNTest, RunThatFailsShowsItsMessage) {
    open(false);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    tick(form, 1, TFormMassESN::kColumnRach);
    // A scale table that is not there.
    QFile::remove(sys::resolvePath(folder->path(), QStringLiteral("work\\YEAR2005\\T_PFR.DBF")));
    // The table is removed from both year folders, so that neither 2005 nor 2003 can supply the
    // scale and the run has to fail.
    QFile::remove(sys::resolvePath(folder->path(), QStringLiteral("work\\YEAR2003\\T_PFR.DBF")));
    okButton(form)->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("T_PFR"), Qt::CaseInsensitive))
        << messages[0].toStdString();
    // A run that breaks off must still take its filter off the list of people, or later users of
    // that table would see only part of it.
    EXPECT_TRUE(folder->module().ApTableSpis.table().filter().isEmpty());
}

TEST_F(TFormMassESNTest, StopButtonLeavesNoCondition) {
    open(false);
    TFormMassESN form(folder->module(), {nullptr, &shops});
    // Starts from true, so the check shows that the stop button itself clears the condition.
    bYslovOk = true;
    form.ButtonCancelClick();
    EXPECT_FALSE(bYslovOk);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
