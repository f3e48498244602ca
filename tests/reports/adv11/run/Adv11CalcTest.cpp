// "Расчет" of the ADV-11 form: the charged amounts of the year from the library and the tariff
// sign of a regressive year ("Р") or another ("М").
#include "HostProcess.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/TMoneyEdit.h"
#include "platform/xbase/Table.h"
#include "reports/common/EntryRun.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/TFormADV11.h"
#include "reports/pfr/TFormYslPF.h"
#include "support/Application.h"

#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// December's row of FIRMES: the regressive scale of the year, or not.
void setDecemberTarif(const QString& folder, bool regressive) {
    xbase::Table firmes;
    // The table is opened exclusively and closed again here, before calculate starts the program
    // over the same folder. Record 12 is taken as December, so the rows must stand in month order.
    firmes.open(QDir(folder).filePath("work/YEAR2004/FIRMES.DBF"), xbase::OpenMode::Exclusive);
    firmes.goTo(12);
    firmes.edit();
    firmes.setBool(u"TARIF", regressive);
    firmes.post();
    firmes.close();
}

// Runs the form's own calculation, then calls NachPFRGod directly with the same filter and expects
// equal amounts. The form lives in an inner block so that it is destroyed before the data module
// it works on.
void calculate(const char* sign) {
    test::application();
    StartReportProgram(test::ProgramFolder());
    ASSERT_TRUE(::MeltaDataModCreat());
    GodPF = 2004;
    {
        TFormADV11 form;
        form.LoadADV11();
        // Button2Click brings up the TFormYslPF dialog, so its answer has to be installed first.
        // FirstTime makes the handler press OK once for a dialog.
        test::ModalAnswers answers([](QWidget* w) {
            auto* d = qobject_cast<TFormYslPF*>(w);
            if (d != nullptr && test::FirstTime(w)) {
                d->RadioGroupFilSpis->setItemIndex(3);
                d->ButtonOKClick();
            }
        });
        form.Button2Click();
        Money ins, fund;
        // The filter is read only after the dialog has been answered, so that both calculations
        // cover the same persons.
        const QString filter =
            PersonFilter::fromStored(ProgIni->readString("SZV", "sFilSpis", {})).filter;
        ::NachPFRGod(filter, ins, fund);
        // Without this check two zero amounts would agree and prove nothing.
        EXPECT_FALSE(ins.isZero());
        EXPECT_EQ(form.EditNachStr->TextAsFloat(), ins.roundedTo(2));
        EXPECT_EQ(form.EditNachNak->TextAsFloat(), fund.roundedTo(2));
        EXPECT_EQ(form.ComboTarif->currentText(), QString::fromUtf8(sign));
    }
    ::MeltaDataModDestroy();
}

}  // namespace

TEST(Adv11Calc, RegressiveYearGivesTariffR) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) { setDecemberTarif(folder, true); });
    calculate("Р");
}

TEST(Adv11Calc, OtherYearGivesTariffM) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) { setDecemberTarif(folder, false); });
    calculate("М");
}
