/*
 * Holds two dialogs: the conditions for exporting postings and the small window that starts an
 * import. The first builds its controls, then fills them from the settings as the last step of its
 * constructor, and on acceptance writes them back and derives the person filter from the chosen
 * item. The account fields are created, loaded and saved in the order of one key table, so a
 * position means the same account in all three places. The second dialog stores nothing and
 * reports its answer through the dialog result alone.
 */
#include "app/reports/TFormYslExp1C.h"

#include "app/reports/ExpProv.h"
#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/PersonChoiceBox.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
const QString kSection = QStringLiteral("ChetExport");
// Index of the department item in the choice of persons. It places the lookup beside its radio
// button, decides when the lookup is enabled and selects the department filter, so it has to
// follow the order of the captions.
constexpr int kShopItem = 1;
constexpr int kShopWidth = 8;

QSpinBox* spin(QWidget* parent, const char* name, int min, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // QSpinBox clamps values to its range, so a stored month of 0 shows as 1 and a stored 15 as
    // 12.
    s->setRange(min, max);
    return s;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// With no settings object the dialog still opens, filled with the defaults.
int readInt(const char* key, int def) {
    return ProgIni ? ProgIni->readInteger(kMain, QString::fromLatin1(key), def) : def;
}

}  // namespace

TFormYslExp1C::TFormYslExp1C(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormYslExp1C"));
    setWindowTitle(QStringLiteral("Подготовка экспорта проводок"));
    auto* layout = new QVBoxLayout(this);

    auto* persons = new ui::RadioGroup(
        QStringLiteral("RadioGroupFilSpis"), QStringLiteral("Выбор лиц"),
        {QStringLiteral("Только отмеченых"), QStringLiteral("Отдел №"), QStringLiteral("Всех")},
        this);
    RadioGroupFilSpis = persons->buttons();
    RxDBLooComShop = new ui::LookupCombo(persons);
    RxDBLooComShop->setObjectName(QStringLiteral("RxDBLooComShop"));
    // The list of departments is attached before FormCreate selects a key from it.
    RxDBLooComShop->setSource(CurrentConditionSources().shops);
    persons->grid()->addWidget(RxDBLooComShop, kShopItem, 1);
    // idClicked is emitted for the user's clicks and not when code checks a button, which is why
    // FormCreate calls the handler itself.
    connect(RadioGroupFilSpis, &QButtonGroup::idClicked, this,
            [this](int) { RadioGroupFilSpisClick(); });
    layout->addWidget(persons);

    auto* sums = new ui::RadioGroup(
        QStringLiteral("RadioGroupSum"), QStringLiteral("Проводки"),
        {QStringLiteral("С общими суммами"), QStringLiteral("Каждому отдельно")}, this);
    RadioGroupSum = sums->buttons();
    layout->addWidget(sums);

    auto* period = new QGroupBox(QStringLiteral("Период отчета"), this);
    auto* pl = new QHBoxLayout(period);
    SpinEditMes1 = spin(period, "SpinEditMes1", 1, 12);
    SpinEditMes2 = spin(period, "SpinEditMes2", 1, 12);
    pl->addWidget(SpinEditMes1);
    pl->addWidget(SpinEditMes2);
    layout->addWidget(period);

    auto* number = new QGroupBox(QStringLiteral("Порядковый номер отчета"), this);
    auto* nl = new QHBoxLayout(number);
    SpinEditNomer = spin(number, "SpinEditNomer", 1, 99);
    nl->addWidget(SpinEditNomer);
    layout->addWidget(number);

    auto* accounts = new QGroupBox(QStringLiteral("Балансовые счета"), this);
    auto* al = new QFormLayout(accounts);
    for (int i = 0; i < kAccountCount; ++i) {
        const ExpProvAccountKey& k = ExpProvAccountKeys()[std::size_t(i)];
        auto* edit = new QLineEdit(accounts);
        // The object name is built from the settings key, so each field can be found by the key it
        // is stored under.
        edit->setObjectName(QStringLiteral("Edit_") + QString::fromLatin1(k.key));
        al->addRow(QString::fromUtf8(k.label), edit);
        // Kept at the key's own index; FormCreate and ButtonOKClick pair fields with keys by that
        // index alone.
        EditCh[std::size_t(i)] = edit;
    }
    layout->addWidget(accounts);

    auto* buttons = new QHBoxLayout;
    auto* cancel = button(this, QStringLiteral("Прекратить"), "ButtonCancel");
    auto* help = button(this, QStringLiteral("Помощь"), "ButtonHelp");
    auto* ok = button(this, QStringLiteral("ОК"), "ButtonOK");
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ui::HelpService::show(65); });
    connect(ok, &QPushButton::clicked, this, &TFormYslExp1C::ButtonOKClick);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Must stay last, because it writes into controls created above, the account fields included.
    FormCreate();
}

void TFormYslExp1C::FormCreate() {
    // Item 2, all persons, is the choice when nothing has been stored.
    ui::setItemIndex(RadioGroupFilSpis, readInt("iFilSpis", 2));
    SpinEditNomer->setValue(readInt("iNomerFileGNI", 1));
    SpinEditMes1->setValue(readInt("iStartMes", 1));
    SpinEditMes2->setValue(readInt("iLastMes", 12));
    RxDBLooComShop->setKey(ProgIni ? ProgIni->readString(kMain, QStringLiteral("sShop"), {})
                                   : QString());
    ui::setItemIndex(RadioGroupSum, readInt("iSum1C", 0));
    for (int i = 0; i < kAccountCount; ++i) {
        const ExpProvAccountKey& k = ExpProvAccountKeys()[std::size_t(i)];
        // Used both when the key is absent from the settings and when there is no settings object.
        const QString def = QString::fromUtf8(k.dialogDefault);
        EditCh[std::size_t(i)]->setText(
            ProgIni ? ProgIni->readString(kSection, QString::fromLatin1(k.key), def) : def);
    }
    // Brings the lookup into line with the item just restored; otherwise it would keep its initial
    // state until the first click.
    RadioGroupFilSpisClick();
}

void TFormYslExp1C::RadioGroupFilSpisClick() {
    // checkedId() is -1 when no button is checked, which leaves the lookup disabled.
    PersonChoiceBox::enableLookup(RxDBLooComShop, RadioGroupFilSpis->checkedId() == kShopItem);
}

// Depends on its arguments alone, so a filter can be formed without a dialog. The shop code is
// passed on as given; the caller pads it first.
QString TFormYslExp1C::filterOf(int item, const QString& shopCode) {
    switch (item) {
        case 0:
            return PersonFilter::marked();
        case kShopItem:
            return PersonFilter::shop(shopCode);
        case 2:
            return PersonFilter::all();
        // Reached for the -1 of an empty selection too: the filter then narrows to a single card
        // instead of widening to everyone.
        default:
            return PersonFilter::card(1);
    }
}

void TFormYslExp1C::ButtonOKClick() {
    const int item = RadioGroupFilSpis->checkedId();
    // Padded to the fixed width, so "12" becomes "12" and six spaces. The same padded text goes
    // into the settings and into the filter.
    const QString shop = PadR(RxDBLooComShop->key(), kShopWidth);
    // The writes below are not checked one by one; the writer remembers a failure and is asked
    // once at the end.
    SettingsWriter ini;
    ini.writeInteger(kMain, QStringLiteral("iFilSpis"), item);
    ini.writeInteger(kMain, QStringLiteral("iNomerFileGNI"), SpinEditNomer->value());
    ini.writeInteger(kMain, QStringLiteral("iStartMes"), SpinEditMes1->value());
    ini.writeInteger(kMain, QStringLiteral("iLastMes"), SpinEditMes2->value());
    // Turns the -1 of an empty selection into 0, the same item that FormCreate takes by default.
    ini.writeInteger(kMain, QStringLiteral("iSum1C"), std::max(RadioGroupSum->checkedId(), 0));
    for (int i = 0; i < kAccountCount; ++i)
        ini.writeString(kSection, QString::fromLatin1(ExpProvAccountKeys()[std::size_t(i)].key),
                        EditCh[std::size_t(i)]->text());
    ini.writeString(kMain, QStringLiteral("sShop"), shop);
    // The running program uses this global filter, while the copy written next lets the settings
    // supply the same filter later.
    CurFilSpis = filterOf(item, shop);
    ini.writeString(kMain, QStringLiteral("sFilSpis"), CurFilSpis);
    // After a failed write the dialog stays open with its answers, since accept() is not reached
    // and the caller gets no OK.
    if (ini.failed()) {
        ini.reportFailure();
        return;
    }
    accept();
}

// Only the first button closes the dialog with acceptance; the other two open help topics and
// leave it on the screen, so the caller starts the import on an accepted result.
TFormImport1C::TFormImport1C(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormImport1C"));
    setWindowTitle(QStringLiteral("Прием данных от 1С"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Прием данных от 1С:Предприятия."), this));
    auto* buttons = new QHBoxLayout;
    auto* take = button(this, QStringLiteral("Получение"), "ButtonOK");
    auto* about = button(this, QStringLiteral("Описание"), "ButtonHelp");
    auto* author = button(this, QStringLiteral("Разработчик связи с 1С"), "ButtonAuthor");
    connect(take, &QPushButton::clicked, this, &QDialog::accept);
    connect(about, &QPushButton::clicked, this, [] { ui::HelpService::show(53); });
    connect(author, &QPushButton::clicked, this, [] { ui::HelpService::show(63); });
    buttons->addWidget(take);
    buttons->addWidget(about);
    buttons->addWidget(author);
    layout->addLayout(buttons);
}

}  // namespace melta
