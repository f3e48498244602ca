/*
 * Lays out one condition window for several reports and moves its values between the controls and
 * the [Main] settings. The constructor reads no settings itself; FillFromSettings loads them, and
 * ButtonOKClick checks the date, stores the choices and passes the person filter and the date on
 * through CurFilSpis and dDateSost. ProgIni must therefore exist before either of those two
 * methods runs. Reading and writing use the same keys, so a key changed in one method has to be
 * changed in the other.
 */
#include "reports/frame/TFormYslov.h"

#include "core/CommVar.h"
#include "core/forms/DateSost.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/HelpService.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/TDModOtch.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta::frame {
namespace {

const QString kMain = QStringLiteral("Main");

// The range also guards values loaded later, because setValue() moves a number outside it to the
// nearest limit: a stored file number of 150 shows as 99 in a box limited to 1 to 99.
QSpinBox* spin(QWidget* parent, int low, int high) {
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    return box;
}

// Whole days since 30 December 1899; 0 for no date.
int dayNumber(const QDate& date) {
    // 1 January 1900 gives 2 and earlier dates than the base give negative numbers. The base day
    // itself also gives 0, so it reads the same as no date.
    return date.isValid() ? static_cast<int>(QDate(1899, 12, 30).daysTo(date)) : 0;
}

}  // namespace

TFormYslov::TFormYslov(TDModOtch& module, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Условия подготовки отчета"));
    RadioGroupFilSpis = new PersonChoice(module, this);

    GroupBoxNomer = new QGroupBox(QStringLiteral("Порядковый номер файла"), this);
    SpinEditNomer = spin(GroupBoxNomer, 1, 99);
    auto* nomer = new QHBoxLayout(GroupBoxNomer);
    nomer->addWidget(SpinEditNomer);
    nomer->addWidget(new QLabel(QStringLiteral("в отчетном году"), GroupBoxNomer));

    GroupBox1 = new QGroupBox(QStringLiteral("Вариант формы отчетности"), this);
    SpinEditNSpr = spin(GroupBox1, 1, 999);
    SpinEditNSpr->setToolTip(
        QStringLiteral("001 - для первичного документа\n"
                       "002-998 - для корректирующих документов\n"
                       "Значение 999 - зарезервированное значение"));
    (new QHBoxLayout(GroupBox1))->addWidget(SpinEditNSpr);

    GroupBox2 = new QGroupBox(QStringLiteral("Период отчета"), this);
    SpinEditMes1 = spin(GroupBox2, 1, 12);
    SpinEditMes2 = spin(GroupBox2, 1, 12);
    auto* period = new QHBoxLayout(GroupBox2);
    period->addWidget(new QLabel(QStringLiteral("C"), GroupBox2));
    period->addWidget(SpinEditMes1);
    period->addWidget(new QLabel(QStringLiteral("месяца"), GroupBox2));
    period->addWidget(new QLabel(QStringLiteral("по"), GroupBox2));
    period->addWidget(SpinEditMes2);
    period->addWidget(new QLabel(QStringLiteral("месяц"), GroupBox2));

    GroupBox3 = new QGroupBox(QStringLiteral("Дата составления"), this);
    DateEditSost = new ui::DateEdit(GroupBox3);
    (new QHBoxLayout(GroupBox3))->addWidget(DateEditSost);

    RadioGroupSort = new QGroupBox(QStringLiteral("Сортировать"), this);
    // Both buttons have the same parent, which makes Qt treat them as exclusive: checking one
    // clears the other. Moving one to another parent would break that.
    SortAlphabet = new QRadioButton(QStringLiteral("по алфавиту"), RadioGroupSort);
    SortIncome = new QRadioButton(QStringLiteral("по убыванию сумм дохода"), RadioGroupSort);
    auto* sort = new QVBoxLayout(RadioGroupSort);
    sort->addWidget(SortAlphabet);
    sort->addWidget(SortIncome);

    GroupBoxRegr = new QGroupBox(QStringLiteral("Право на регрессию"), this);
    CheckBoxRegr = new QCheckBox(QStringLiteral("заполнять"), GroupBoxRegr);
    (new QHBoxLayout(GroupBoxRegr))->addWidget(CheckBoxRegr);

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    connect(ok, &QPushButton::clicked, this, &TFormYslov::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        // The current folder becomes the program folder before the help is shown and is not put
        // back, so relative paths used afterwards start there.
        QDir::setCurrent(sPathProg);
        ui::HelpService::show(110);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    // This list sets the order on screen, which differs from the order of creation: the period
    // stands second, above the file number. The casts give the braced list a single element type,
    // without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(RadioGroupFilSpis), static_cast<QWidget*>(GroupBox2),
                       static_cast<QWidget*>(GroupBoxNomer), static_cast<QWidget*>(GroupBox1),
                       static_cast<QWidget*>(GroupBox3), static_cast<QWidget*>(RadioGroupSort),
                       static_cast<QWidget*>(GroupBoxRegr)}) {
        layout->addWidget(w);
    }
    layout->addLayout(buttons);
}

// Missing keys fall back to the defaults given here, for example months 1 to 12, the whole year.
// For the sort order just the value 1 selects income; every other number selects the alphabet, so
// one of the two buttons is always checked.
void TFormYslov::FillFromSettings() {
    RadioGroupFilSpis->setItemIndex(ProgIni->readInteger(kMain, QStringLiteral("iFilSpis"), 2));
    (ProgIni->readInteger(kMain, QStringLiteral("iSortSpis"), 0) == 1 ? SortIncome : SortAlphabet)
        ->setChecked(true);
    SpinEditNSpr->setValue(ProgIni->readInteger(kMain, QStringLiteral("iVarFOtch"), 1));
    SpinEditNomer->setValue(ProgIni->readInteger(kMain, QStringLiteral("iNomerFileGNI"), 1));
    SpinEditMes1->setValue(ProgIni->readInteger(kMain, QStringLiteral("iStartMes"), 1));
    SpinEditMes2->setValue(ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 12));
    DateEditSost->setDate(StartDateSost());
    RadioGroupFilSpis->setShopCode(ProgIni->readString(kMain, QStringLiteral("sShop"), {}));
    CheckBoxRegr->setChecked(ProgIni->readBool(kMain, QStringLiteral("bFillRegr"), true));
}

void TFormYslov::ButtonOKClick() {
    // The check comes before the first write, so a refused date leaves the dialog open and the
    // settings and shared values as they were.
    if (!CheckDateSost(DateEditSost)) {
        return;
    }
    const QDate sost = DateEditSost->date();
    ProgIni->writeInteger(kMain, QStringLiteral("iNomerFileGNI"), SpinEditNomer->value());
    ProgIni->writeInteger(kMain, QStringLiteral("iFilSpis"), RadioGroupFilSpis->itemIndex());
    ProgIni->writeInteger(kMain, QStringLiteral("iVarFOtch"), SpinEditNSpr->value());
    ProgIni->writeInteger(kMain, QStringLiteral("iStartMes"), SpinEditMes1->value());
    ProgIni->writeInteger(kMain, QStringLiteral("iLastMes"), SpinEditMes2->value());
    // A date that passed the check may still be empty; it is stored as 0 here and becomes a null
    // dDateSost below. A real date becomes midnight of that day.
    ProgIni->writeInteger(kMain, QStringLiteral("iDateSost"), dayNumber(sost));
    // No control of this dialog stands behind this value; each acceptance sets it to 1.
    ProgIni->writeInteger(kMain, QStringLiteral("iFormatAV"), 1);
    ProgIni->writeInteger(kMain, QStringLiteral("iSortSpis"), SortIncome->isChecked() ? 1 : 0);
    ProgIni->writeBool(kMain, QStringLiteral("bFillRegr"), CheckBoxRegr->isChecked());
    ProgIni->writeString(kMain, QStringLiteral("sShop"), RadioGroupFilSpis->shopCode());
    dDateSost = sost.isValid() ? QDateTime(sost, QTime(0, 0)) : QDateTime();
    // Taken once after the date has passed, then written from the global, so the setting and
    // CurFilSpis hold the same text.
    CurFilSpis = RadioGroupFilSpis->filter();
    ProgIni->writeString(kMain, QStringLiteral("sFilSpis"), CurFilSpis);
    accept();
}

}  // namespace melta::frame
