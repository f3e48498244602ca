// The questionnaire card editor offscreen, over the questionnaire folder.
#include "AnkFolder.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdits.h"
#include "reports/pfr/AnkDataMod.h"
#include "reports/pfr/CallAnk.h"
#include "reports/pfr/TFormEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace melta;

namespace {

// Types the text as key presses (QTest's own key clicks take Latin letters only) and leaves
// the field.
void typeText(QLineEdit* w, const QString& text) {
    // Each character travels as the text of a key event, so the field's own handling of typed
    // input, such as a length limit, applies as it would not with setText. The focus does not
    // move, therefore editingFinished is emitted by hand at the end.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
    emit w->editingFinished();
}

}  // namespace

TEST_F(AnkFolder, EditorCancelKeepsTheDefaultsOfANewRow) {
    TDataModule1 dm;
    dm.spisFirst();
    // The questionnaire row belongs to the person the list stands on, so the list is positioned
    // first. This order repeats in the tests below.
    dm.ensureAnkRow();
    {
        // The inner block destroys the form before the table is read, so the checks see what is
        // left once the editor is gone.
        TFormEdit form(dm);
        EXPECT_EQ(form.PageControl1->tabText(form.PageControl1->currentIndex()),
                  QStringLiteral("Документ"));
        EXPECT_EQ(form.LabelVid->text(), QStringLiteral("ПАСПОРТ РОССИИ"));
        EXPECT_EQ(form.LabelPol->text(), QStringLiteral("Мужской"));
        form.show();
        typeText(form.EditMbd, QStringLiteral("овд"));
        form.RadioSpecial->setChecked(true);
        QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
    }
    // The row is looked up again before reading, and it must still exist: Cancel drops the typed
    // text and the radio choice, not the new row with its defaults.
    ASSERT_TRUE(dm.seekAnk());
    const xbase::Table& ank = dm.taAnk.table();
    EXPECT_EQ(ank.asString(u"MBD"), QString());
    EXPECT_TRUE(ank.asBool(u"RRR"));
    EXPECT_TRUE(ank.asBool(u"ISNEWFIO"));
    EXPECT_FALSE(ank.asBool(u"ISNEWADRES"));
}

TEST_F(AnkFolder, EditorStoresTypedTextInUpperCase) {
    TDataModule1 dm;
    dm.spisFirst();
    dm.ensureAnkRow();
    {
        TFormEdit form(dm);
        form.show();
        typeText(form.EditMbd, QStringLiteral("овд тверской"));
        typeText(form.EditMrState, QStringLiteral("россия"));
        typeText(form.EditTelefon, QStringLiteral("123 доб"));
        typeText(form.EditSurname, QStringLiteral("петров"));
        // Seven digits are typed and six are kept: the table later holds "123456".
        typeText(form.EditIndex, QStringLiteral("1234567"));
        form.RadioSpecial->setChecked(true);
        QApplication::setActiveWindow(&form);
        // The focus is put into the index field before OK is clicked, so the save runs while a
        // field is still being edited. The window is made active first, as a widget takes the
        // keyboard focus only in an active window.
        form.EditIndex->setFocus();
        QTest::mouseClick(form.ButtonOK, Qt::LeftButton);
    }
    ASSERT_TRUE(dm.seekAnk());
    const xbase::Table& ank = dm.taAnk.table();
    EXPECT_EQ(ank.asString(u"MBD"), QStringLiteral("ОВД ТВЕРСКОЙ"));
    EXPECT_EQ(ank.asString(u"MR_STATE"), QStringLiteral("РОССИЯ"));
    EXPECT_EQ(ank.asString(u"TELEFON"), QStringLiteral("123 ДОБ"));
    EXPECT_EQ(ank.asString(u"SURNAME"), QStringLiteral("ПЕТРОВ"));
    EXPECT_EQ(ank.asString(u"INDEX"), QStringLiteral("123456"));
    // Choosing RadioSpecial turns RRR off. The cancelled edit above left it at its default, true.
    EXPECT_FALSE(ank.asBool(u"RRR"));
}

TEST_F(AnkFolder, EnterMovesThroughTheBirthPlace) {
    TDataModule1 dm;
    dm.spisFirst();
    dm.ensureAnkRow();
    TFormEdit form(dm);
    form.show();
    // The birth-place fields are on the second page, and a widget on a hidden page cannot take the
    // focus.
    form.PageControl1->setCurrentIndex(1);
    QApplication::setActiveWindow(&form);
    form.EditMrState->setFocus();
    // Return is sent to whatever holds the focus, not to a named field, so the steps form a chain:
    // the district, then the region, then the settlement. After one wrong step the next ones start
    // from the wrong field as well.
    for (QWidget* next :
         {static_cast<QWidget*>(form.EditMrDistr), static_cast<QWidget*>(form.EditMrRegion),
          static_cast<QWidget*>(form.EditMrPunkt)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    QTest::mouseClick(form.ButtonCancel, Qt::LeftButton);
}

TEST_F(AnkFolder, ConditionsShowTheDefaultsAndCancelKeepsThem) {
    // The defaults are visible only when no conditions were saved before, so the test stops if the
    // section is already there.
    ASSERT_FALSE(ProgIni->sectionExists(QStringLiteral("ANK")));
    TDataModule1 dm;
    {
        TFCondition d(dm);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Условия подготовки отчета"));
        EXPECT_TRUE(d.RG1[0]->isChecked());
        EXPECT_TRUE(d.RadioGroupADV[0]->isChecked());
        EXPECT_EQ(d.SpinEdit1->value(), 1);
        EXPECT_EQ(d.SpinEditNomPach->value(), 1);
        EXPECT_EQ(d.DateEdit1->date(), QDate::currentDate());
        // The person list is open for choice only while the second button, one person, is checked.
        EXPECT_FALSE(d.RxDBLookComboSpis->isEnabled());
        d.RG1[1]->setChecked(true);
        EXPECT_TRUE(d.RxDBLookComboSpis->isEnabled());
        d.RadioGroupADV[2]->setChecked(true);
        d.SpinEdit1->setValue(17);
        d.show();
        QTest::mouseClick(d.ButtonCancel, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    // The conditions are stored although the dialog was rejected: 1 and 2 are the zero-based
    // positions of the chosen buttons, and 17 is the typed number. The fallback -1 is none of the
    // expected values, so a key that was not written cannot pass.
    EXPECT_EQ(ProgIni->readInteger(QStringLiteral("ANK"), QStringLiteral("iLica"), -1), 1);
    EXPECT_EQ(ProgIni->readInteger(QStringLiteral("ANK"), QStringLiteral("iADV"), -1), 2);
    EXPECT_EQ(ProgIni->readInteger(QStringLiteral("ANK"), QStringLiteral("iNomAnk"), -1), 17);
    EXPECT_EQ(ProgIni->readInteger(QStringLiteral("ANK"), QStringLiteral("iNomPach"), -1), 1);
}

TEST_F(AnkFolder, OnePersonFilterTakesThatPersonAlone) {
    TDataModule1 dm;
    AnkRun run;
    // LicaAnk picks the filter: 1 compares UNIC with the trimmed code given, 0 takes the rows
    // marked with INSERT=1, and 2 gives an empty filter, which takes everybody.
    run.LicaAnk = 1;
    run.unic = QStringLiteral("00000012");
    dm.taSPIS.table().setFilter(AnkFilter(run));
    EXPECT_EQ(AnkFilter(run), QStringLiteral("TRIM(UNIC)==\"00000012\""));
    QStringList names;
    // The walk uses the module's own first and next steps, so it shows that they respect the
    // filter: one name comes out and the loop ends.
    for (dm.spisFirst(); !dm.taSPIS.table().eof(); dm.spisNext()) {
        names << dm.taSPIS.table().asString(u"SURNAME");
    }
    EXPECT_EQ(names, QStringList{QStringLiteral("БЕЛОВА")});
    run.LicaAnk = 0;
    EXPECT_EQ(AnkFilter(run), QStringLiteral("INSERT=1"));
    run.LicaAnk = 2;
    EXPECT_EQ(AnkFilter(run), QString());
}

TEST_F(AnkFolder, EditorClosedByItsBoxLosesThePendingChangeWhenTheTablesClose) {
    {
        TDataModule1 dm;
        dm.spisFirst();
        dm.ensureAnkRow();
        TFormEdit form(dm);
        form.show();
        typeText(form.EditMbd, QStringLiteral("овд"));
        // The window is closed with neither OK nor Cancel, and closeAll runs while the form still
        // exists, so the typed text is still pending when the tables go.
        form.close();
        dm.closeAll();
    }
    // A second module opens the tables afresh and reads only what reached the disk: the row is
    // there, and the typed text is not.
    TDataModule1 dm;
    dm.spisFirst();
    ASSERT_TRUE(dm.seekAnk());
    EXPECT_EQ(dm.taAnk.table().asString(u"MBD"), QString());
}
