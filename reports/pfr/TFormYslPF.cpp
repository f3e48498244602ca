/*
 * Collects the conditions for a pension fund run in one dialog and keeps them in the settings for
 * the next time. ShowYslPF opens the tables, the constructor builds the groups and shows those the
 * caller asked for, and fillFromSettings loads the saved choices once the widgets exist.
 * ButtonOKClick writes the choices back and leaves the result in the globals CurFilSpis and
 * bYslovOk. Hidden groups keep their widgets, because loading and saving touch them too.
 */
#include "reports/pfr/TFormYslPF.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TableLookupSource.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/TDModOtch.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {
namespace {

const QString kSzv = QStringLiteral("SZV");

// The date of the last confirmation in this process.
QDate& keptDate() {
    static QDate date;
    return date;
}

int readSzv(const char* key, int def) {
    return ProgIni->readInteger(kSzv, QString::fromLatin1(key), def);
}

// The range has to be set before a value: QSpinBox starts with 0 to 99 and would cut a larger
// number. A stored 0 shows as 1.
QSpinBox* spin(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(1, 99999999);
    return box;
}

// Makes the new box the parent of inner, so widgets created without a parent are owned from here
// on. An empty label adds nothing after the widget.
QGroupBox* boxWith(const QString& title, QWidget* parent, QWidget* inner, const QString& label) {
    auto* box = new QGroupBox(title, parent);
    inner->setParent(box);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(inner);
    if (!label.isEmpty()) {
        layout->addWidget(new QLabel(label, box));
    }
    return box;
}

// QButtonGroup gives -1 when no button is checked; ButtonOKClick would store that as it is, or as
// 40 for iForma.
int checkedItem(const ui::RadioGroup* group) {
    return group->buttons()->checkedId();
}

// Counts days from 30 December 1899, so 1 January 1900 is 2. The caller passes a valid date, since
// daysTo gives 0 for an invalid one.
int dayNumber(const QDate& date) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

}  // namespace

TFormYslPF::TFormYslPF(TDModOtch& module, const YslPFGroups& groups, int currentRecNo, bool adv11,
                       QWidget* parent)
    : QDialog(parent), adv11_(adv11) {
    setWindowTitle(QStringLiteral("Подготовка сведений в Пенсионный Фонд"));
    RadioGroupFilSpis = new frame::PersonChoice(module, this);
    RadioGroupStaj =
        new ui::RadioGroup(QStringLiteral("RadioGroupStaj"), QStringLiteral("Льготный стаж"),
                           {QStringLiteral("С льготным стажем"),
                            QStringLiteral("Без льготного стажа"), QStringLiteral("Всех")},
                           this);
    RadioGroupForma =
        new ui::RadioGroup(QStringLiteral("RadioGroupForma"), QStringLiteral("Форма"),
                           {QStringLiteral("СЗВ-4-1"), QStringLiteral("СЗВ-4-2")}, this);
    // The form owns both lookup sources, while the combos below get plain pointers to them. They
    // are built on module's tables, so module has to outlive the form.
    kat_ = std::make_unique<ui::TableLookupSource>(
        module.ApTKatPF.table(), QStringLiteral("KOD"),
        QStringList{QStringLiteral("KOD"), QStringLiteral("NAME")});
    terr_ = std::make_unique<ui::TableLookupSource>(
        module.ApTTerr.table(), QStringLiteral("KOD"),
        QStringList{QStringLiteral("KOD"), QStringLiteral("NAME")});
    kat_->reload();
    terr_->reload();
    RxDBLookupCombo1 = new ui::LookupCombo;
    RxDBLookupCombo1->setSource(kat_.get());
    GroupKatPF = boxWith(QStringLiteral("Категория ПФ"), this, RxDBLookupCombo1, {});
    RxDBLookupCombo2 = new ui::LookupCombo;
    RxDBLookupCombo2->setSource(terr_.get());
    GroupTerr = boxWith(QStringLiteral("Территоиальные условия"), this, RxDBLookupCombo2, {});
    RadioGroupTip =
        new ui::RadioGroup(QStringLiteral("RadioGroupTip"), QStringLiteral("Тип сведений"),
                           {QStringLiteral("Исходная"), QStringLiteral("Назначение пенсии"),
                            QStringLiteral("Нет значения")},
                           this);
    RadioGroupVid =
        new ui::RadioGroup(QStringLiteral("RadioGroupVid"), QStringLiteral("Вид корректировки"),
                           {QStringLiteral("Корректирующая"), QStringLiteral("Отменяющая"),
                            QStringLiteral("Нет значения")},
                           this);
    SpinEdNPach = spin(nullptr);
    SpinEdNPach->setObjectName(QStringLiteral("SpinEdNPach"));
    GroupPach = boxWith(QStringLiteral("Номер пачки"), this, SpinEdNPach, {});
    SpinEditNSpr = spin(nullptr);
    SpinEditNSpr->setObjectName(QStringLiteral("SpinEditNSpr"));
    GroupNSpr = boxWith(QStringLiteral("Начальный номер документа"), this, SpinEditNSpr, "в пачке");
    DateEditSost = new ui::DateEdit;
    GroupDate = boxWith(QStringLiteral("Дата составления"), this, DateEditSost, {});

    // Fixes the order in the grid, two to a row: index 2, the form, lands in row 1, column 0. A
    // hidden group still takes its cell, so the others do not move up.
    const std::pair<QWidget*, bool> shown[] = {{RadioGroupFilSpis, groups.persons},
                                               {RadioGroupStaj, groups.staj},
                                               {RadioGroupForma, groups.forma},
                                               {GroupKatPF, groups.katpf},
                                               {GroupTerr, groups.terr},
                                               {RadioGroupTip, groups.tip},
                                               {RadioGroupVid, groups.vid},
                                               {GroupPach, groups.pack},
                                               {GroupNSpr, groups.startdoc},
                                               {GroupDate, groups.date}};
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [widget, visible] : shown) {
        widget->setVisible(visible);
        grid->addWidget(widget, row / 2, row % 2);
        ++row;
    }
    auto* note = new QLabel(QStringLiteral("До проверки СЗВ-4\nдолжна быть УСПЕШНО\n(без ошибок) "
                                           "\nпроверена ведомость АДВ-11"),
                            this);
    note->setStyleSheet(QStringLiteral("color: blue"));

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    connect(ok, &QPushButton::clicked, this, &TFormYslPF::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] {
        bYslovOk = false;
        reject();
    });
    // Esc and the close box also end in rejected, so a true left by an earlier confirmed run is
    // cleared on these ways out.
    connect(this, &QDialog::rejected, this, [] { bYslovOk = false; });
    connect(help, &QPushButton::clicked, this, [] {
        QDir::setCurrent(sPathProg);
        ui::HelpService::show(80);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fillFromSettings(currentRecNo);
    ok->setFocus();
}

// Defined here because the header only declares TableLookupSource, and unique_ptr needs the
// complete type to delete it.
TFormYslPF::~TFormYslPF() = default;

void TFormYslPF::fillFromSettings(int currentRecNo) {
    RadioGroupFilSpis->setItemIndex(readSzv("iFilSpis", 3));
    int pack = readSzv("iNomPach", 2);
    // Pack 1 is used by the ADV-11 run below, so in the other runs a stored 1 is shown as 2, while
    // a stored 7 stays 7.
    if (pack == 1) {
        pack = 2;
    }
    int start = readSzv("iNomerDokPFStart", 1);
    const QStringList args = QCoreApplication::arguments();
    // The size test must come before at(1), which needs a valid index. The command argument
    // changes just these two starting numbers; the section ButtonOKClick writes the pack number to
    // depends on adv11_.
    if (adv11_ || (args.size() > 1 && args.at(1) == QStringLiteral("ADV11R"))) {
        pack = 1;
        start = 1;
    }
    SpinEdNPach->setValue(pack);
    SpinEditNSpr->setValue(start);
    // The form is stored as 41 or 42 and the buttons count from 0, so 42 selects the second one.
    // ButtonOKClick adds the 41 back.
    ui::setItemIndex(RadioGroupForma->buttons(), readSzv("iForma", 41) - 41);
    ui::setItemIndex(RadioGroupTip->buttons(), readSzv("iTipFormPF", 0));
    ui::setItemIndex(RadioGroupVid->buttons(), readSzv("iVidKorr", 2));
    ui::setItemIndex(RadioGroupStaj->buttons(), readSzv("iFilSpisStaj", 2));
    // The date comes from this process's memory, not from the stored iDateSost, so a new process
    // starts with today.
    DateEditSost->setDate(keptDate().isValid() ? keptDate() : QDate::currentDate());
    RadioGroupFilSpis->setShopCode(ProgIni->readString(kSzv, QStringLiteral("sShop"), {}));
    RxDBLookupCombo1->setKey(ProgIni->readString(kSzv, QStringLiteral("sKatPF"), "НР"));
    RxDBLookupCombo2->setKey(ProgIni->readString(kSzv, QStringLiteral("sTerr"), {}));
    // The person box starts on the current card itself, never on a namesake.
    ui::LookupCombo* persons = RadioGroupFilSpis->RxDBLookComboSpis;
    // Zero or a negative number skips the search, so the cast to unsigned sees positive numbers
    // only. When no row matches, the box stays where it was.
    if (currentRecNo > 0 && persons->source() != nullptr) {
        for (int i = 0; i < persons->source()->rowCount(); ++i) {
            if (persons->source()->recNoAt(i) == static_cast<std::uint32_t>(currentRecNo)) {
                persons->setRow(i);
                break;
            }
        }
    }
}

void TFormYslPF::ButtonOKClick() {
    QDate date = DateEditSost->date();
    // A date that is not valid is replaced by today, and the replacement is what gets stored and
    // kept.
    if (!date.isValid()) {
        date = QDate::currentDate();
    }
    // The ADV-11 pack number goes to its own section, so it does not overwrite the ordinary one.
    // The values below go to SZV in both runs.
    ProgIni->writeInteger(adv11_ ? QStringLiteral("ADV11") : kSzv, QStringLiteral("iNomPach"),
                          SpinEdNPach->value());
    const std::pair<const char*, int> values[] = {
        {"iNomerDokPFStart", SpinEditNSpr->value()},  {"iDateSost", dayNumber(date)},
        {"iFilSpis", RadioGroupFilSpis->itemIndex()}, {"iForma", checkedItem(RadioGroupForma) + 41},
        {"iTipFormPF", checkedItem(RadioGroupTip)},   {"iVidKorr", checkedItem(RadioGroupVid)},
        {"iFilSpisStaj", checkedItem(RadioGroupStaj)}};
    for (const auto& [key, value] : values) {
        ProgIni->writeInteger(kSzv, QString::fromLatin1(key), value);
    }
    ProgIni->writeString(kSzv, QStringLiteral("sShop"), RadioGroupFilSpis->shopCode());
    ProgIni->writeString(kSzv, QStringLiteral("sKatPF"), RxDBLookupCombo1->key());
    ProgIni->writeString(kSzv, QStringLiteral("sTerr"), RxDBLookupCombo2->key());
    keptDate() = date;
    bYslovOk = true;
    CurFilSpis = RadioGroupFilSpis->filter();
    ProgIni->writeString(kSzv, QStringLiteral("sFilSpis"), CurFilSpis);
    accept();
}

// The module is declared before the form, so it is destroyed after it. The tables are opened first
// because the form's constructor reloads its lookups from them.
bool ShowYslPF(const YslPFGroups& groups, int currentRecNo, bool adv11) {
    TDModOtch module;
    for (TableComponent* t :
         {&module.ApTShop, &module.ApTKatPF, &module.ApTTerr, &module.ApTSpis}) {
        t->open();
    }
    TFormYslPF form(module, groups, currentRecNo, adv11);
    return form.exec() == QDialog::Accepted;
}

}  // namespace melta
