/*
 * Shows one person's card in a tabbed window and stores what the user changes. EditKart is the way
 * in: it finds the rows the window binds to, runs the window, posts them and lets MergeKart deal
 * with a changed person key. Inside, plain edits write through the bindings card_, inval_ and
 * ext_, while the address combos write through their handlers. The address lists depend on each
 * other from country down to street, so a handler stores its choice first and then refills lists
 * below it with the bind methods, which read the current row.
 */
#include "app/card/TRecSpis.h"

#include "app/card/EditMList.h"
#include "app/card/MergeKart.h"
#include "app/card/TFormSearchPunkt.h"
#include "app/checks/CheckHouse.h"
#include "app/checks/CheckKart.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_Lib.h"
#include "core/M_LibTables.h"
#include "core/SpisDModule.h"
#include "core/allvar.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/LookupSource.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpCard = 4;
CardRunner cardRunner = nullptr;
CardClock cardClock;

QString textOf(const xbase::Table& t, const char* field) {
    return t.asString(QString::fromLatin1(field)).trimmed();
}

xbase::Table& opened(TableComponent& c) {
    if (!c.active())
        c.open();
    return c.table();
}

}  // namespace

void SetCardRunner(CardRunner runner) {
    cardRunner = runner;
}

void SetCardClock(CardClock clock) {
    cardClock = std::move(clock);
}

// Finds a street by letters typed one after another. ExtendsSearch decides by the time whether a
// letter adds to sSeekBuf or starts it anew: Л and then Е look for names beginning with ЛЕ, while
// Е after a restart looks for Е alone. The compare minds case, so the beginning of a name must be
// in capitals to match. The first match in list order wins; with none the choice stays as it was.
void TRecSpis::DBLoCBoxStreetKeyPress(QChar typed) {
    const QChar letter = typed.toUpper();
    // А..Я of code page 1251; Ё and other characters do not search.
    if (letter.unicode() < 0x0410 || letter.unicode() > 0x042F)
        return;
    const QDateTime now = cardClock ? cardClock() : QDateTime::currentDateTime();
    if (ExtendsSearch(now))
        sSeekBuf += letter;
    else
        sSeekBuf = letter;
    for (int row = 0; row < streets_->rowCount(); ++row)
        if (streets_->columnsAt(row).value(0).startsWith(sSeekBuf)) {
            DBLoCBoxStreet->setRow(row);
            emit DBLoCBoxStreet->keyChosen(streets_->keyAt(row));
            return;
        }
}

TRecSpis::TRecSpis(TSpisDModule& spis, TDModSprav& sprav, QWidget* parent)
    : QDialog(parent), spis_(spis), sprav_(sprav) {
    setObjectName(QStringLiteral("TRecSpis"));
    setWindowTitle(QStringLiteral("Личная карточка"));
    card_ = std::make_unique<ui::TableBinding>(spis.ApTableSpis.table());
    inval_ = std::make_unique<ui::TableBinding>(opened(spis.ApTInval));
    ext_ = std::make_unique<ui::TableBinding>(opened(spis.ApTExtSpis));
    countries_ = std::make_unique<ui::ListLookupSource>();
    citizenship_ = std::make_unique<ui::ListLookupSource>();
    docs_ = std::make_unique<ui::ListLookupSource>();
    shops_ = std::make_unique<ui::ListLookupSource>();
    reductions_ = std::make_unique<ui::ListLookupSource>();
    regions_ = std::make_unique<ui::ListLookupSource>();
    districts_ = std::make_unique<ui::ListLookupSource>();
    punkts_ = std::make_unique<ui::ListLookupSource>();
    streets_ = std::make_unique<ui::ListLookupSource>();

    PgControlKart = new QTabWidget(this);
    // The identity page must be built before the address page: it fills countries_, which the
    // country combo shows.
    PgControlKart->addTab(identityPage(), QStringLiteral("Личность"));
    PgControlKart->addTab(addressPage(), QStringLiteral("Адрес"));
    PgControlKart->addTab(ndflPage(), QStringLiteral("для НДФЛ"));
    PgControlKart->addTab(pfrPage(), QStringLiteral("ПФР и ЕСН"));
    PgControlKart->addTab(extraPage(), QStringLiteral("Дополнит."));
    // Connected after the pages are added, because the first addTab emits currentChanged and
    // PgControlKartChange needs the buttons created further down.
    connect(PgControlKart, &QTabWidget::currentChanged, this, [this] { PgControlKartChange(); });

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        // An auto-default button would take Enter in a dialog, which here is to lead from field to
        // field.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    ButtonClearAdr = button(QStringLiteral("Очистить адрес"), &TRecSpis::ButtonClearAdrClick);
    ButtonSearchPunkt =
        button(QStringLiteral("Поиск н.пункта в области"), &TRecSpis::ButtonSearchPunktClick);
    ButtonSearchStreet =
        button(QStringLiteral("Поиск улицы в н.пункте"), &TRecSpis::ButtonSearchStreetClick);
    ButtonPostIndex =
        button(QStringLiteral("Поиск почтового индекса"), &TRecSpis::ButtonPostIndexClick);
    buttons->addStretch(1);
    button(QStringLiteral("Проверка"), &TRecSpis::ButtonVeriClick);
    button(QStringLiteral("Помощь"), [] {
        QDir::setCurrent(sys::programFolder());
        ui::HelpService::show(kHelpCard);
    });
    ButtonExit = button(QStringLiteral("Выход"), &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PgControlKart);
    layout->addLayout(buttons);

    // This comes before the lists are filled, since for a foreign country it switches L_KLADR off,
    // and bindPunkt and bindStreet choose their source by that field.
    DBLooCBoxCountrExit();
    bindDistrict();
    bindPunkt();
    bindStreet();
    PgControlKart->setCurrentIndex(0);
    // Called directly, as setCurrentIndex emits no signal when page 0 is current already.
    PgControlKartChange();
    ui::installEnterNavigation(this);
    resize(640, 460);
}

TRecSpis::~TRecSpis() = default;

ui::DbLineEdit* TRecSpis::textEdit(const char* field, int limit, bool upper) {
    auto* e = new ui::DbLineEdit(this);
    e->setObjectName(QString::fromLatin1(field));
    e->setUpperCase(upper);
    if (limit > 0)
        e->setMaxLength(limit);
    e->setDataSource(card_.get());
    e->setDataField(QString::fromLatin1(field));
    return e;
}

QWidget* TRecSpis::identityPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Фамилия"), textEdit("SURNAME", 20));
    form->addRow(QStringLiteral("Имя"), textEdit("NAME", 17));
    form->addRow(QStringLiteral("Отчество"), textEdit("PATRON", 20));
    auto* rezident = new ui::DbCheckBox(QStringLiteral("Резидент"), page);
    rezident->setDataSource(card_.get());
    rezident->setDataField(QStringLiteral("REZIDENT"));
    form->addRow(rezident);
    form->addRow(QStringLiteral("Таб. номер"), textEdit("TAB_N", 8));
    auto* shop = new QHBoxLayout;
    ui::DbLineEdit* shopEdit = textEdit("SHOP", 8);
    shop->addWidget(shopEdit);
    xbase::Table& shops = opened(spis_.ApTShop);
    for (shops.first(); !shops.eof(); shops.skip())
        shops_->addRow({shops.recNo(), shops.asString(u"KOD"), {shops.asString(u"NAME")}});
    auto* shopName = new ui::LookupCombo(page);
    shopName->setObjectName(QStringLiteral("RxDBLookupComboShop"));
    shopName->setFocusPolicy(Qt::ClickFocus);
    shopName->setSource(shops_.get());
    shopName->setKey(textOf(card_->table(), "SHOP"));
    // The edit and the combo show the same code. A typed code only moves the combo, as the edit
    // itself is bound to SHOP; a choice in the combo is written to SHOP and to the edit. setText
    // does not emit textEdited, so the two do not call each other in a circle.
    connect(shopEdit, &QLineEdit::textEdited, shopName,
            [shopName](const QString& t) { shopName->setKey(t.toUpper().trimmed()); });
    connect(shopName, &ui::LookupCombo::keyChosen, this, [this, shopEdit](const QString& key) {
        storeText("SHOP", key);
        shopEdit->setText(key);
    });
    shop->addWidget(shopName, 1);
    form->addRow(QStringLiteral("Отдел"), shop);
    auto* born = new ui::DbDateEdit(page);
    born->setObjectName(QStringLiteral("DAT_BORN"));
    born->setDataSource(card_.get());
    born->setDataField(QStringLiteral("DAT_BORN"));
    form->addRow(QStringLiteral("Дата рождения"), born);
    xbase::Table& docs = opened(sprav_.ApTableSprDok);
    for (docs.first(); !docs.eof(); docs.skip())
        docs_->addRow(
            {docs.recNo(), docs.asString(u"KOD"), {docs.asString(u"NAME"), docs.asString(u"KOD")}});
    form->addRow(QStringLiteral("Документ"), lookup("DBLoCoBoxKodDok", "KOD_DOC", docs_.get()));
    auto* pasp = new QHBoxLayout;
    pasp->addWidget(textEdit("PASP", 25));
    auto* clear = new QPushButton(QStringLiteral("Очистить"), page);
    clear->setToolTip(QStringLiteral("Очистить данные паспорта"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &TRecSpis::ButtonClearPaspClick);
    pasp->addWidget(clear);
    form->addRow(QStringLiteral("Серия и номер"), pasp);
    xbase::Table& states = opened(sprav_.ApTabCountry);
    for (states.first(); !states.eof(); states.skip()) {
        const ui::ListLookupSource::Row row{
            states.recNo(), states.asString(u"KOD").trimmed(), {states.asString(u"NAME")}};
        countries_->addRow(row);
        citizenship_->addRow(row);
    }
    form->addRow(QStringLiteral("Гражданство"),
                 lookup("DBLoCoBoxGrajd", "GRAJD", citizenship_.get()));
    for (const auto& [field, caption] :
         {std::pair{"DATA_IN", "Поступление"}, std::pair{"DATA_OUT", "Увольнение"}}) {
        auto* d = new ui::DbDateEdit(page);
        d->setObjectName(QString::fromLatin1(field));
        d->setDataSource(card_.get());
        d->setDataField(QString::fromLatin1(field));
        form->addRow(QString::fromUtf8(caption), d);
    }
    form->addRow(new QLabel(textOf(card_->table(), "DOP_PASP"), page));
    return page;
}

ui::DbLookupCombo* TRecSpis::lookup(const char* name, const char* field,
                                    ui::ListLookupSource* source) {
    auto* c = new ui::DbLookupCombo(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setSource(source);
    c->setDataSource(card_.get());
    c->setDataField(QString::fromLatin1(field));
    return c;
}

// The combos here are not bound to a field, so their handlers write the card. The shared event
// filter gives the district, settlement and street combos a refill when they get the focus, and
// the last two also F9.
QWidget* TRecSpis::addressPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    const auto combo = [&](const char* name, ui::ListLookupSource* source) {
        auto* c = new ui::LookupCombo(page);
        c->setObjectName(QString::fromLatin1(name));
        c->setSource(source);
        c->installEventFilter(this);
        return c;
    };
    // Countries of STATE.DBF (filled with the identity page); the code is a number here.
    DBLooCBoxCountr = combo("DBLooCBoxCountr", countries_.get());
    connect(DBLooCBoxCountr, &ui::LookupCombo::keyChosen, this, [this](const QString& key) {
        // The key is three digits and the field a number: 040 is stored as 40 and padded to 040
        // again by DBLooCBoxCountrExit.
        card_->ensureEditing();
        card_->table().setInteger(u"KOD_STATE", key.toInt());
        DBLooCBoxCountrExit();
        bindDistrict();
        bindPunkt();
        bindStreet();
    });
    form->addRow(QStringLiteral("Страна"), DBLooCBoxCountr);
    fillClassifier(*regions_, sprav_.ApTK_Reg, 1, {}, {}, 20);
    RxDBLookCReg = combo("RxDBLookCReg", regions_.get());
    connect(RxDBLookCReg, &ui::LookupCombo::keyChosen, this, [this](const QString& key) {
        // The list's key is 13 characters, of which the card keeps two: 5000000000000 gives 50.
        // The settlements and streets are refilled when their combos get the focus.
        storeText("KOD_REGION", key.left(2));
        bindDistrict();
    });
    form->addRow(QStringLiteral("Область"), RxDBLookCReg);
    DBLooCDistr = combo("DBLooCDistr", districts_.get());
    connect(DBLooCDistr, &ui::LookupCombo::keyChosen, this, [this](const QString& code) {
        const int row = districts_->findKey(code);
        const QString name = row >= 0 ? districts_->columnsAt(row).value(0) : QString();
        storeText("CODE_DIS", code);
        storeText("DISTRICT", name);
        // A code with a town part names a town: 50001002000 has 002 at characters 6 to 8, so TOWN
        // gets the name; 50001000000 has 000 there and TOWN is emptied.
        storeText("TOWN", code.mid(5, 3) != QLatin1String("000") ? name : QString());
        bindPunkt();
    });
    DBEditDistr = textEdit("DISTRICT", 40);
    auto* district = new QHBoxLayout;
    district->addWidget(DBLooCDistr, 1);
    district->addWidget(DBEditDistr, 1);
    form->addRow(QStringLiteral("Район или город"), district);
    DBLooCBoxPunkt = combo("DBLooCBoxPunkt", punkts_.get());
    DBLooCBoxPunkt->setToolTip(QStringLiteral("Редактирование справ. F9"));
    connect(DBLooCBoxPunkt, &ui::LookupCombo::keyChosen, this, [this](const QString& key) {
        // With the own list the key is the name itself, as fillOwn builds it, so it goes straight
        // into PUNKT and no code is written. With the classifier it is a code, and the name has to
        // be looked up in the list.
        if (!(russia() && card_->table().asBool(u"L_KLADR"))) {
            storeText("PUNKT", key);
            return;
        }
        const int row = punkts_->findKey(key);
        const QString name = row >= 0 ? punkts_->columnsAt(row).value(0) : QString();
        storeText("CODE_PUNKT", key);
        // TOWN follows the settlement only when the district part is set and the town part is
        // neither 000 nor 001: 5000100200000 puts the name into TOWN, while 5000100100000 leaves
        // TOWN as it was.
        if (key.mid(2, 3) != QLatin1String("000") && key.mid(5, 3) != QLatin1String("000") &&
            key.mid(5, 3) != QLatin1String("001"))
            storeText("TOWN", name);
        storeText("PUNKT", name);
        bindStreet();
    });
    form->addRow(QStringLiteral("Населенный пункт"), DBLooCBoxPunkt);
    DBCheckBoxKladr =
        new ui::DbCheckBox(QStringLiteral("Справ. населенных пунктов (основной)"), page);
    DBCheckBoxKladr->setDataSource(card_.get());
    DBCheckBoxKladr->setDataField(QStringLiteral("L_KLADR"));
    connect(DBCheckBoxKladr, &QCheckBox::clicked, this, &TRecSpis::DBCheckBoxKladrClick);
    form->addRow(DBCheckBoxKladr);
    DBLoCBoxStreet = combo("DBLoCBoxStreet", streets_.get());
    DBLoCBoxStreet->setToolTip(QStringLiteral("Редактирование справ. F9"));
    connect(DBLoCBoxStreet, &ui::LookupCombo::keyChosen, this, [this](const QString& key) {
        const xbase::Table& c = card_->table();
        // The same three conditions as in bindStreet, which filled the list. They must stay alike,
        // or a code would be stored as a name or a name as a code.
        if (!(russia() && c.asBool(u"L_KLADR") && c.asBool(u"L_KL_STREE"))) {
            storeText("STREET", key);
            return;
        }
        const int row = streets_->findKey(key);
        storeText("CODE_STREE", key);
        storeText("STREET", row >= 0 ? streets_->columnsAt(row).value(0) : QString());
    });
    form->addRow(QStringLiteral("Улица"), DBLoCBoxStreet);
    DBCheckBoxStreet = new ui::DbCheckBox(QStringLiteral("Справочник улиц (основной)"), page);
    DBCheckBoxStreet->setDataSource(card_.get());
    DBCheckBoxStreet->setDataField(QStringLiteral("L_KL_STREE"));
    connect(DBCheckBoxStreet, &QCheckBox::clicked, this, &TRecSpis::DBCheckBoxStreetClick);
    form->addRow(DBCheckBoxStreet);
    auto* house = new QHBoxLayout;
    house->addWidget(new QLabel(QStringLiteral("Дом"), page));
    house->addWidget(textEdit("HOUSE", 7));
    house->addWidget(new QLabel(QStringLiteral("Корпус"), page));
    house->addWidget(textEdit("KOR", 10));
    house->addWidget(new QLabel(QStringLiteral("Квартира"), page));
    house->addWidget(textEdit("FLAT", 4));
    form->addRow(house);
    auto* post = new ui::DbNumberEdit(page, 0);
    post->setObjectName(QStringLiteral("FACE_PI"));
    post->setDataSource(card_.get());
    post->setDataField(QStringLiteral("FACE_PI"));
    DBEditPost = post;
    form->addRow(QStringLiteral("Почтовый индекс"), DBEditPost);
    form->addRow(new QLabel(textOf(card_->table(), "DOP_ADRS"), page));
    return page;
}

QWidget* TRecSpis::ndflPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("ИНН"), textEdit("INN", 12));
    const auto check = [&](const char* field, const QString& caption) {
        auto* c = new ui::DbCheckBox(caption, page);
        c->setObjectName(QString::fromLatin1(field));
        c->setDataSource(card_.get());
        c->setDataField(QString::fromLatin1(field));
        form->addRow(c);
        return c;
    };
    check("SOVP_NDFL", QStringLiteral("Совпадают исчисленный и удержанный НДФЛ"));
    check("VZISK_GNI", QStringLiteral("Разницу между исчисленным и удержанным налогом на "
                                      "доход сообщать в ИМНС"));
    auto* child = new ui::DbNumberEdit(page, 0);
    child->setDataSource(card_.get());
    child->setDataField(QStringLiteral("CHILD"));
    form->addRow(QStringLiteral("Кол-во детей всего"), child);
    auto* childInv = new ui::DbNumberEdit(page, 0);
    childInv->setDataSource(card_.get());
    childInv->setDataField(QStringLiteral("CHILD_INV"));
    LabelChildInv = new QLabel(QStringLiteral("Кол-во детей - инвалидов"), page);
    form->addRow(LabelChildInv, childInv);
    // The fourth character of sOtchGod decides: with 2004 it is 4 and the count of disabled
    // children is shown, with 2006 it is 6 and both caption and edit are hidden. An empty text
    // counts as 0 and shows them.
    const bool early = sOtchGod.mid(3, 1).toInt() < 5;
    LabelChildInv->setVisible(early);
    childInv->setVisible(early);
    check("SINGL_ROD", QStringLiteral("Одинокий родитель (опекун)"));
    // LGOT: "0", "3", "9", "1" in the order of the items.
    static const int kLgot[] = {0, 3, 9, 1};
    auto* lgot = new ui::RadioGroup(
        QStringLiteral("LGOT"), QStringLiteral("Личные вычеты"),
        {QStringLiteral("400 рублей (пп3 п1 ст218)"), QStringLiteral("500 рублей (пп2 п1 ст218)"),
         QStringLiteral("3000 рублей (пп1 п1 ст218)"), QStringLiteral("нет вычетов")},
        page);
    // The item numbers and the stored values differ, and kLgot joins them: a stored 3 selects item
    // 1, and a click on item 2 stores 9. A value not in kLgot selects nothing here and stays in
    // the card until an item is clicked.
    const int stored = card_->table().asInteger(u"LGOT");
    for (int i = 0; i < 4; ++i)
        if (kLgot[i] == stored)
            ui::setItemIndex(lgot->buttons(), i);
    connect(lgot->buttons(), &QButtonGroup::idClicked, this, [this](int id) {
        card_->ensureEditing();
        card_->table().setInteger(u"LGOT", kLgot[id]);
    });
    form->addRow(lgot);
    check("AUTOVICH", QStringLiteral("Автоматический расчет стандартных вычетов"));
    return page;
}

QWidget* TRecSpis::pfrPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Страховой номер"), textEdit("NOM_PF", 14));
    auto* noEsn = new ui::DbCheckBox(QStringLiteral("Исключить из отчетов по ЕСН и ПФР"), page);
    noEsn->setDataSource(card_.get());
    noEsn->setDataField(QStringLiteral("NO_ESN"));
    form->addRow(noEsn);
    auto* man = new ui::RadioGroup(QStringLiteral("MAN"), QString(),
                                   {QStringLiteral("Мужчина"), QStringLiteral("Женщина")}, page);
    ui::setItemIndex(man->buttons(), card_->table().asBool(u"MAN") ? 0 : 1);
    connect(man->buttons(), &QButtonGroup::idClicked, this, [this](int id) {
        card_->ensureEditing();
        card_->table().setBool(u"MAN", id == 0);
    });
    form->addRow(man);
    // The reductions the amount windows offer (SP_VIEW), in their display order.
    xbase::Table& vpl = opened(spis_.ApTVid_Vpl);
    const int order = vpl.order();
    if (vpl.indexCount() >= 2)
        vpl.setOrder(2);
    for (vpl.first(); !vpl.eof(); vpl.skip())
        if (vpl.asBool(u"SP_VIEW"))
            reductions_->addRow({vpl.recNo(),
                                 vpl.asString(u"KOD"),
                                 {vpl.asString(u"NAME_2"), vpl.asString(u"NAME")}});
    vpl.setOrder(order);
    auto* reduction = lookup("RxDBLoComNameVpl", "SKID_ESN", reductions_.get());
    auto* reductionLabel =
        new QLabel(QStringLiteral("Льготы (причины) уменьшения ЕСН и ПФР"), page);
    // A code in the program's settings overrides the card: the choice is disabled and the code is
    // written over the card's own while the page is being built, so merely opening a card can
    // change it. A card that has the code already is not put into edit.
    const QString fixed =
        ProgIni ? ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sKodLgotESN"), {})
                : QString();
    reductionLabel->setEnabled(fixed.isEmpty());
    if (!fixed.isEmpty()) {
        reduction->setEnabled(false);
        if (textOf(card_->table(), "SKID_ESN") != fixed)
            storeText("SKID_ESN", fixed);
        reduction->setKey(fixed);
    }
    form->addRow(reductionLabel, reduction);
    DBCheckBoxInval = new ui::DbCheckBox(QStringLiteral("Реквизиты справки о инвалидности"), page);
    DBCheckBoxInval->setDataSource(card_.get());
    DBCheckBoxInval->setDataField(QStringLiteral("INVAL"));
    connect(DBCheckBoxInval, &QCheckBox::clicked, this, &TRecSpis::DBCheckBoxInvalClick);
    form->addRow(DBCheckBoxInval);
    PanelInval = new QWidget(page);
    auto* inval = new QFormLayout(PanelInval);
    // These edits show the current row of INVAL, not of the card, so they are right only while
    // that table stands on the person's row; EditKart and DBCheckBoxInvalClick put it there.
    const auto invalEdit = [&](const char* field, const QString& caption, bool date) {
        QWidget* w = nullptr;
        if (date) {
            auto* d = new ui::DbDateEdit(PanelInval);
            d->setDataSource(inval_.get());
            d->setDataField(QString::fromLatin1(field));
            w = d;
        } else {
            auto* e = new ui::DbLineEdit(PanelInval);
            e->setDataSource(inval_.get());
            e->setDataField(QString::fromLatin1(field));
            w = e;
        }
        inval->addRow(caption, w);
    };
    invalEdit("NOM_SPRAV", QStringLiteral("Номер справки"), false);
    invalEdit("DATE_SPRAV", QStringLiteral("Дата выдачи"), true);
    invalEdit("GR_INVL", QStringLiteral("Группа инвалид."), false);
    invalEdit("INVL_BEG", QStringLiteral("Начало действия"), true);
    invalEdit("INVL_END", QStringLiteral("Окончание"), true);
    form->addRow(PanelInval);
    return page;
}

QWidget* TRecSpis::extraPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* koef = new ui::DbNumberEdit(page, 2);
    koef->setDataSource(card_.get());
    koef->setDataField(QStringLiteral("R_KOEF"));
    form->addRow(QStringLiteral("Районный коэффициент"), koef);
    auto* main = new ui::DbCheckBox(QStringLiteral("Основное место работы"), page);
    main->setDataSource(card_.get());
    main->setDataField(QStringLiteral("L_MAIN"));
    form->addRow(main);
    auto* oklad = new ui::DbNumberEdit(page, 0);
    // OKLAD lies in EXT_SPIS, on the row EditKart found or added before the window was made.
    oklad->setDataSource(ext_.get());
    oklad->setDataField(QStringLiteral("OKLAD"));
    form->addRow(QStringLiteral("Оклад"), oklad);
    return page;
}

// Tells whether the address is Russian: 643 is the country's code, and 0, a card with no country
// entered, counts as Russian too.
bool TRecSpis::russia() const {
    const int state = card_->table().asInteger(u"KOD_STATE");
    return state == 0 || state == 643;
}

// Writes one text field of the card and shows it at once. The row is left in edit; posting is up
// to a later postIfEditing or to EditKart after the window closes.
void TRecSpis::storeText(const char* field, const QString& value) {
    card_->ensureEditing();
    card_->table().setString(QString::fromLatin1(field), value);
    refreshEdits();
}

void TRecSpis::refreshEdits() {
    card_->rowChanged();
}

// The rows of a classifier component in an order within a scope, keyed by CODE and shown by
// their NAME_TP.
void TRecSpis::fillClassifier(ui::ListLookupSource& list, TableComponent& component, int order,
                              const QString& top, const QString& bottom, int width) {
    // Only the contents are replaced: the combos hold a pointer to this list, so one that already
    // shows it has to be reloaded afterwards. A table with fewer indexes than the order asked for
    // gives an empty list.
    list = ui::ListLookupSource();
    xbase::Table& t = opened(component);
    if (t.indexCount() < order)
        return;
    t.setOrder(order);
    if (!top.isEmpty() || !bottom.isEmpty())
        t.setScope(top, bottom);
    for (t.first(); !t.eof(); t.skip())
        list.addRow({t.recNo(), t.asString(u"CODE").trimmed(), {NameTp(t, width)}});
    // The search dialog and the postal index button use the same tables, so no scope is left
    // behind.
    t.clearScope();
}

void TRecSpis::fillOwn(ui::ListLookupSource& list, TableComponent& component, const char* field) {
    // Key and shown text are both the name as stored, since these lists have no codes.
    list = ui::ListLookupSource();
    xbase::Table& t = opened(component);
    const QString name = QString::fromLatin1(field);
    for (t.first(); !t.eof(); t.skip())
        list.addRow({t.recNo(), t.asString(name), {t.asString(name)}});
}

// Brings the address page in line with the country. In Russia the region and district are chosen
// from lists and the postal index is shown; elsewhere the district is typed freely. A foreign card
// does not use the classifier, so L_KLADR is switched off, which puts the card into edit even if
// the user changed nothing. The last call sets the buttons and refills the settlements; districts
// and streets are left to the caller.
void TRecSpis::DBLooCBoxCountrExit() {
    const bool ru = russia();
    DBLooCBoxCountr->setKey(
        QStringLiteral("%1").arg(card_->table().asInteger(u"KOD_STATE"), 3, 10, QLatin1Char('0')));
    RxDBLookCReg->setVisible(ru);
    DBLooCDistr->setVisible(ru);
    DBEditDistr->setVisible(!ru);
    DBEditPost->setVisible(ru);
    if (!ru && card_->table().asBool(u"L_KLADR")) {
        card_->ensureEditing();
        card_->table().setBool(u"L_KLADR", false);
        refreshEdits();
    }
    RxDBLookCReg->reload();
    RxDBLookCReg->setKey(textOf(card_->table(), "KOD_REGION").leftJustified(13, QLatin1Char('0')));
    DBCheckBoxKladrClick();
}

void TRecSpis::bindDistrict() {
    const QString region = textOf(card_->table(), "KOD_REGION");
    if (russia()) {
        // In the regions 77 and 78 the scope starts at the region's own row, so the city itself
        // can be chosen. Elsewhere it starts behind that row: for 50 the bounds are 50000001 and
        // 50, which leaves out 5000000000000 and takes the later codes beginning with 50.
        const bool federal = region == QLatin1String("77") || region == QLatin1String("78");
        fillClassifier(*districts_, sprav_.ApTK_Dist, 1,
                       federal ? region : region + QStringLiteral("000001"), region, 40);
    } else {
        *districts_ = ui::ListLookupSource();
    }
    DBLooCDistr->reload();
    DBLooCDistr->setKey(textOf(card_->table(), "CODE_DIS"));
}

void TRecSpis::bindPunkt() {
    const xbase::Table& c = card_->table();
    if (russia() && c.asBool(u"L_KLADR")) {
        const QString dis = textOf(c, "CODE_DIS");
        // A district takes in the settlements of its towns too, a town just its own: CODE_DIS
        // 50001000000 gives the scope 50001, and 50001002000 gives 50001002.
        const QString scope = dis.mid(5, 3) == QLatin1String("000") ? dis.left(5) : dis.left(8);
        fillClassifier(*punkts_, sprav_.ApTK_Punkt, 1, scope, scope, 40);
        DBLooCBoxPunkt->reload();
        DBLooCBoxPunkt->setKey(textOf(c, "CODE_PUNKT"));
        QFont f = DBLooCBoxPunkt->font();
        f.setBold(false);
        DBLooCBoxPunkt->setFont(f);
    } else {
        fillOwn(*punkts_, sprav_.ApTM_Punkt, "PUNKT");
        DBLooCBoxPunkt->reload();
        DBLooCBoxPunkt->setKey(c.asString(u"PUNKT"));
        QFont f = DBLooCBoxPunkt->font();
        f.setBold(true);
        DBLooCBoxPunkt->setFont(f);
    }
}

// Fills the streets either from the classifier, keyed by code within the 11 leading characters of
// CODE_PUNKT, or from the own list, keyed by name. The classifier needs Russia and both flags;
// L_KL_STREE alone is not enough, because a settlement chosen from the own list stores no code.
// The F9 hint and bold type go with the own list.
void TRecSpis::bindStreet() {
    const xbase::Table& c = card_->table();
    const bool classifier = russia() && c.asBool(u"L_KLADR") && c.asBool(u"L_KL_STREE");
    if (classifier) {
        const QString scope = textOf(c, "CODE_PUNKT").left(11);
        fillClassifier(*streets_, sprav_.ApTK_Street, 1, scope, scope, 50);
        DBLoCBoxStreet->reload();
        DBLoCBoxStreet->setKey(textOf(c, "CODE_STREE"));
    } else {
        fillOwn(*streets_, sprav_.ApTM_Street, "STREET");
        DBLoCBoxStreet->reload();
        DBLoCBoxStreet->setKey(c.asString(u"STREET"));
    }
    DBLoCBoxStreet->setToolTip(classifier ? QString() : QStringLiteral("Редактирование справ. F9"));
    QFont f = DBLoCBoxStreet->font();
    f.setBold(!classifier);
    DBLoCBoxStreet->setFont(f);
}

// Follows the L_KLADR box. The street box and both searches work on the classifier, so they are
// disabled without it. The street list is not refilled here: that happens in the caller or when
// its combo gets the focus.
void TRecSpis::DBCheckBoxKladrClick() {
    const bool kladr = card_->table().asBool(u"L_KLADR");
    const bool street = card_->table().asBool(u"L_KL_STREE");
    ButtonSearchPunkt->setEnabled(kladr);
    DBCheckBoxStreet->setEnabled(kladr);
    DBCheckBoxStreet->setVisible(kladr);
    ButtonSearchStreet->setEnabled(kladr && street);
    bindPunkt();
}

void TRecSpis::DBCheckBoxStreetClick() {
    const bool both = card_->table().asBool(u"L_KLADR") && card_->table().asBool(u"L_KL_STREE");
    ButtonSearchStreet->setEnabled(both);
    bindStreet();
}

// Follows the INVAL box. Ticking it looks for the person's row by UNIC and adds one only when
// there is none, so ticking again does not make a second. The new row is sought after the post to
// make it current for the binding. Unticking hides the panel and leaves the row in the table. The
// seek relies on the order that personRow set before the window opened.
void TRecSpis::DBCheckBoxInvalClick() {
    const bool on = card_->table().asBool(u"INVAL");
    PanelInval->setVisible(on);
    const QString unic = card_->table().asString(u"UNIC");
    xbase::Table& inval = inval_->table();
    if (on && !inval.seek(unic)) {
        inval.append();
        inval.setString(u"UNIC", unic);
        inval.post();
        inval.seek(unic);
    }
    inval_->rowChanged();
}

void TRecSpis::PgControlKartChange() {
    // Page 1 is the address page by the order of the addTab calls in the constructor; the four
    // address buttons are shown with it alone.
    const bool address = PgControlKart->currentIndex() == 1;
    const bool both = card_->table().asBool(u"L_KLADR") && card_->table().asBool(u"L_KL_STREE");
    ButtonSearchStreet->setEnabled(both);
    for (QPushButton* b : {ButtonClearAdr, ButtonSearchPunkt, ButtonSearchStreet, ButtonPostIndex})
        b->setVisible(address);
    PanelInval->setVisible(card_->table().asBool(u"INVAL"));
}

void TRecSpis::ButtonClearAdrClick() {
    if (ui::confirm(QStringLiteral("Очистить данные адреса?")) != ui::Yes)
        return;
    for (const char* f :
         {"HOUSE", "KOR", "FLAT", "STREET", "PUNKT", "TOWN", "DISTRICT", "KOD_REGION"})
        storeText(f, QString());
    // These two are set without ensureEditing, because storeText has put the row into edit just
    // above. Country 0 counts as Russia, so the closing call shows the region and district lists
    // again.
    card_->table().setInteger(u"FACE_PI", 0);
    card_->table().setInteger(u"KOD_STATE", 0);
    card_->postIfEditing();
    refreshEdits();
    DBLooCBoxCountrExit();
}

void TRecSpis::ButtonClearPaspClick() {
    if (ui::confirm(QStringLiteral("Очистить данные паспорта?")) != ui::Yes)
        return;
    storeText("PASP", QString());
    storeText("KOD_DOC", QString());
    card_->postIfEditing();
}

void TRecSpis::ButtonVeriClick() {
    // CheckKart reads the table, so a pending edit is posted first.
    card_->postIfEditing();
    const QString surname = textOf(card_->table(), "SURNAME");
    ui::information(QStringLiteral("Будет проверена карточка ") + surname, ui::Yes | ui::Help, 21);
    try {
        const QString path = sys::resolvePath(sys::programFolder(), QStringLiteral("LastOtch.txt"));
        const bool faults = MakeTxtFile(
            [&] { return CheckKart(card_->table(), sprav_, QDate::currentDate()); }, path);
        if (faults)
            ViewTxtFile(path, this);
        else
            ui::information(QStringLiteral("По карточке ") + surname +
                            QStringLiteral(" нет замечаний"));
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    } catch (const TextFileError& e) {
        ui::error(e.message());
    }
}

void TRecSpis::ButtonPostIndexClick() {
    card_->postIfEditing();
    const xbase::Table& c = card_->table();
    QString index;
    const QString punkt = textOf(c, "CODE_PUNKT");
    if (!punkt.isEmpty()) {
        xbase::Table& streets = opened(sprav_.ApTK_Street);
        if (streets.indexCount() > 0) {
            streets.setOrder(1);
            if (streets.seek(punkt.left(11) + textOf(c, "STREET")))
                index = textOf(streets, "INDEX");
        }
    }
    const QString homeKladr =
        ProgIni ? ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sHomeKladr"), {})
                : QString();
    const HouseCheck house = CheckHouse(sprav_, textOf(c, "CODE_STREE"), textOf(c, "HOUSE"),
                                        textOf(c, "KOR"), homeKladr);
    // An index found for the house replaces the one of the street, unless CheckHouse has a
    // message; then the street's index stays.
    if (house.message.isEmpty() && !house.postalIndex.isEmpty())
        index = house.postalIndex;
    // Nothing is written without a Yes. If no index was found the question shows empty quotes, and
    // Yes stores 0, as toInt gives 0 for an empty text.
    if (ui::confirm(QStringLiteral("Почтовый индекс \"") + index +
                    QStringLiteral("\". Записать значения?")) != ui::Yes)
        return;
    card_->ensureEditing();
    card_->table().setInteger(u"FACE_PI", index.toInt());
    card_->postIfEditing();
    refreshEdits();
}

void TRecSpis::ButtonSearchPunktClick() {
    // SearchPunkt puts the card's row into edit and posts it itself, past the binding. So what is
    // pending is posted before, and afterwards the edits are refreshed and the lists refilled from
    // the new codes.
    card_->postIfEditing();
    SearchPunkt(spis_.ApTableSpis.table(), sprav_, this);
    refreshEdits();
    bindDistrict();
    bindPunkt();
    bindStreet();
}

void TRecSpis::ButtonSearchStreetClick() {
    card_->postIfEditing();
    SearchStreet(spis_.ApTableSpis.table(), sprav_, this);
    refreshEdits();
    bindStreet();
}

void TRecSpis::EditM_Punkt() {
    // The opposite of bindPunkt's test for the classifier, so F9 edits the own list just while it
    // is the one shown. It is refilled afterwards, as names may have been added or rewritten in
    // capitals.
    if (!russia() || !card_->table().asBool(u"L_KLADR")) {
        EditMPunkt(sprav_, this);
        bindPunkt();
        return;
    }
    ui::information(QStringLiteral(
        "Основной справочник населенных пунктов закрыт от редактирования. Но его можно "
        "отключить. После отключения основного справочника будет подключен дополнительный "
        "список. Дополнительный список населенных пунктов заполняется произвольно."));
}

void TRecSpis::EditM_Street() {
    const xbase::Table& c = card_->table();
    if (!russia() || !c.asBool(u"L_KL_STREE") || !c.asBool(u"L_KLADR")) {
        EditMStreet(sprav_, this);
        bindStreet();
        return;
    }
    ui::information(QStringLiteral(
        "Основной справочник улиц закрыт от редактирования. Но Вы можете отключить его. После "
        "отключения основного справочника будет подключен дополнительный список. Дополнительный "
        "список улиц заполняется произвольно."));
}

bool TRecSpis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        if (watched == DBLooCBoxPunkt) {
            EditM_Punkt();
            return true;
        }
        if (watched == DBLoCBoxStreet) {
            EditM_Street();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == DBLoCBoxStreet) {
        // A letter is kept from the combo, whose own key handling would otherwise act as well;
        // letters outside А to Я are taken too, though the search ignores them. Digits, arrows and
        // other keys pass on.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && text.at(0).isLetter()) {
            DBLoCBoxStreetKeyPress(text.at(0));
            return true;
        }
    }
    // The lists are refilled on entry, because a choice higher up may have changed the codes they
    // depend on. The event goes on to the combo afterwards.
    if (event->type() == QEvent::FocusIn) {
        if (watched == DBLooCDistr)
            bindDistrict();
        else if (watched == DBLooCBoxPunkt)
            bindPunkt();
        else if (watched == DBLoCBoxStreet)
            bindStreet();
    }
    return QDialog::eventFilter(watched, event);
}

// Stores what is still in the edits, once: closeEvent, done and EditKart call it, and closed_ lets
// only the first call through. The rows of INVAL and EXT_SPIS are posted here; the card's own row
// is left for EditKart to post.
void TRecSpis::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // Every edit typed into gives its value up, the focused one too, as if it were left.
    ButtonExit->setFocus();
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->isModified())
            emit e->editingFinished();
    inval_->postIfEditing();
    ext_->postIfEditing();
}

void TRecSpis::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

}  // namespace melta

namespace melta {

// The Exit button, Escape and accept or reject from code end in done, so the edits are stored
// before the dialog closes.
void TRecSpis::done(int result) {
    FormClose();
    QDialog::done(result);
}

namespace {

// The fields CardKey joins; the two lists must name the same ones, or a refused merge would not
// restore the whole key.
const char* const kKeyFields[] = {"SURNAME", "NAME", "PATRON", "TAB_N"};

// The person's row of a table keyed by UNIC, appended when missing.
void personRow(TableComponent& component, const QString& unic, bool append) {
    xbase::Table& t = opened(component);
    // Order 1 is needed to seek by UNIC, and it stays set for the seek in DBCheckBoxInvalClick.
    if (t.indexCount() > 0)
        t.setOrder(1);
    if (t.seek(unic) || !append)
        return;
    t.append();
    t.setString(u"UNIC", unic);
    t.post();
    t.seek(unic);
}

void showCard(TRecSpis& card) {
    if (cardRunner)
        cardRunner(card);
    else
        card.exec();
}

}  // namespace

// Edits the card under the cursor of SPIS. False means there was no card or a table error was
// shown; a refused merge still gives true. The steps depend on each other: the person's rows are
// found before the window binds to them, the old key is taken before the window can change it, and
// what is pending is posted before the new key is read and MergeKart moves the cursor.
bool EditKart(TSpisDModule& m, TDModSprav& sprav, bool newCard, QWidget* mainWindow) {
    xbase::Table& spis = m.ApTableSpis.table();
    if (spis.eof())
        return false;
    bool ok = true;
    try {
        opened(m.ApTVid_Vpl);
        OpenKladr(sprav, true);
        sprav.SetKladrCodes(spis);
        const QString unic = spis.asString(u"UNIC");
        personRow(m.ApTExtSpis, unic, true);
        personRow(m.ApTInval, unic, spis.asBool(u"INVAL"));
        QStringList kept;
        for (const char* f : kKeyFields)
            kept << spis.asString(QString::fromLatin1(f));
        const QString oldKey = CardKey(spis);
        {
            TRecSpis card(m, sprav, mainWindow);
            if (mainWindow)
                mainWindow->hide();
            showCard(card);
            // A runner may return without closing the window, so its edits are stored here as
            // well.
            card.FormClose();
        }
        if (mainWindow)
            mainWindow->show();
        if (spis.state() != xbase::Table::State::Browse)
            spis.post();
        if (m.ApTExtSpis.table().state() != xbase::Table::State::Browse)
            m.ApTExtSpis.table().post();
        if (m.ApTInval.table().state() != xbase::Table::State::Browse)
            m.ApTInval.table().post();
        // Closed before the merge: OpenedHere in MergeKart opens it again when it needs it and
        // closes it after.
        m.ApTExtSpis.close();
        const QString newKey = CardKey(spis);
        // A new card is checked like an edited one, so two cards never share a person key.
        if (newKey != oldKey && !MergeKart(m, newKey, oldKey, AskMerge, !newCard)) {
            // The user refused the merge, so the four key fields get their old values back, while
            // the other changes stay. MergeKart has put the cursor on the edited card again.
            spis.edit();
            for (int i = 0; i < 4; ++i)
                spis.setString(QString::fromLatin1(kKeyFields[i]), kept[i]);
            spis.post();
        }
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        ok = false;
    }
    // Reached after an error too, when the main window may still be hidden; OpenKladr is likewise
    // called with false on both paths.
    if (mainWindow)
        mainWindow->show();
    OpenKladr(sprav, false);
    return ok;
}

}  // namespace melta
