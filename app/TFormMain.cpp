/*
 * Runs the main window: a read-only grid over the card table and a menu that starts editors,
 * checks, reports and imports. The menu is built from nested Entry lists, and items_ keeps the
 * actions by name so that they can be ticked or disabled later. The cursor of the card table is
 * shared with the tasks and tells them which card is meant, so handlers refresh the grid after a
 * task that may move it, and order_ is put back after work that may have changed the list order.
 */
#include "app/TFormMain.h"

#include "app/CheckFirma.h"
#include "app/CheckPsnSetup.h"
#include "app/DelAllSum.h"
#include "app/KladrTasks.h"
#include "app/LaunchItems.h"
#include "app/Marks.h"
#include "app/PackAll.h"
#include "app/TAboutBox.h"
#include "app/TFormArx.h"
#include "app/TFormYslOldSpis.h"
#include "app/TOrgForm.h"
#include "app/VeriSpis.h"
#include "app/card/EditMList.h"
#include "app/card/TRecSpis.h"
#include "app/ndfl/FileGNI.h"
#include "app/ndfl/Ndfl1.h"
#include "app/ndfl/Ndfl2.h"
#include "app/reception/JanPost.h"
#include "app/reception/TPostNew.h"
#include "app/refbooks/TFormProtoTipSpr.h"
#include "app/refbooks/TFormSprLg.h"
#include "app/refbooks/TFormSprYder.h"
#include "app/reports/ExpProv.h"
#include "app/reports/OtchTxt.h"
#include "app/reports/SpravVypl.h"
#include "app/reports/SvodDox.h"
#include "app/reports/TFormYslExp1C.h"
#include "app/reports/VspNDFL.h"
#include "core/CommVar.h"
#include "core/EsnScale.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/allvar.h"
#include "core/forms/M_LibRun.h"
#include "core/forms/SpisConditionSources.h"
#include "core/forms/TFormMassESN.h"
#include "core/forms/TFormMes.h"
#include "core/forms/TFormNstAll.h"
#include "core/forms/TFormPeriod.h"
#include "core/forms/TFormSumPF.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "core/forms/TFormYsl_kESN.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/Money.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridHelpers.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/xbase/XbaseError.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace melta {

// One line of a menu. With a non-empty submenu, addEntry reads just the caption and the submenu,
// so such entries leave the other fields empty. Otherwise name becomes the action's object name
// and its key in items_, so it has to be unique across the whole menu.
struct TFormMain::Entry {
    QString name;
    QString caption;
    QKeySequence shortcut;
    std::function<void()> action;
    QList<Entry> submenu;  // a submenu titled caption when not empty
};

namespace {

constexpr int kHelpMissing = 64;

// Marked cards (INSERT = 1, the hidden last column) are drawn in bold.
class MarkDelegate : public QStyledItemDelegate {
public:
    MarkDelegate(int markColumn, QObject* parent)
        : QStyledItemDelegate(parent), markColumn_(markColumn) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The mark is read through the model, where the column still exists though the view hides
        // it. sibling() takes it from the same row whichever cell is drawn, so the whole row turns
        // bold.
        if (index.sibling(index.row(), markColumn_).data().toString().trimmed() ==
            QLatin1String("1"))
            option->font.setBold(true);
    }

private:
    int markColumn_;
};

xbase::Table& spisTable(const DataModules& m) {
    return m.spis->ApTableSpis.table();
}

// A task of the menu: the errors of the tables and the calculations are shown, the task is
// abandoned.
template <class F>
void guardedTask(F task) {
    // Just these three kinds of error are caught; others pass on to the caller. The task's locals
    // are destroyed before a handler runs, so a HiddenWhile inside it has already brought the main
    // window back when the message appears. Clean-up goes in a second guardedTask, because the
    // rest of a failed task is skipped.
    try {
        task();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    } catch (const AmountRangeError& e) {
        ui::error(e.message());
    } catch (const EsnScaleError& e) {
        ui::error(e.message());
    }
}

// The main window stays hidden while a window of a task is shown, however the task ends.
class HiddenWhile {
public:
    // Declared before the task's form so that it is destroyed after it: the form is gone by the
    // time the main window returns. hide() is not a close, so the loop of execModal() goes on
    // running.
    explicit HiddenWhile(QWidget* window) : window_(window) { window_->hide(); }
    ~HiddenWhile() {
        window_->show();
        window_->activateWindow();
    }
    HiddenWhile(const HiddenWhile&) = delete;
    HiddenWhile& operator=(const HiddenWhile&) = delete;

private:
    QWidget* window_;
};

// The amounts of the card: MES, the incomes and deductions, the withholdings restricted to
// the card's January rows (the window moves them with its month tabs).
void restrictToCard(TSpisDModule& m) {
    // January is written here as a space and 1. A card with the key K gets the scope "K 1" in
    // ApTMes, "K 1T" in ApTDoxGr and "K 1F" in ApTVich; ApTYdGr goes by card.unic instead of
    // card.key.
    const NdflCard card = SpisNdflSource(m).card();
    const QString january = QStringLiteral(" 1");
    const auto restrict = [](TableComponent& c, const QString& key, bool firstOrder) {
        if (!c.active())
            c.open();
        // A scope is compared with the key of the current order, so the order is chosen first.
        // ApTMes is left in the order it already has.
        if (firstOrder)
            c.table().setOrder(1);
        c.table().setScope(key, key);
        c.table().first();
    };
    restrict(m.ApTMes, card.key + january, false);
    restrict(m.ApTDoxGr, card.key + january + QLatin1Char('T'), true);
    restrict(m.ApTVich, card.key + january + QLatin1Char('F'), true);
    restrict(m.ApTYdGr, card.unic + january, true);
}

// A scope left behind would go on hiding the rows of other cards from the next task that uses the
// table. Closed tables are passed over, so call this while the tables are still open.
void clearScopes(std::initializer_list<TableComponent*> components) {
    for (TableComponent* c : components)
        if (c->active())
            c->table().clearScope();
}

}  // namespace

// An empty clock means the system time; a caller can pass its own to control the time the search
// sees. The working tables are published before the grid and the menu are built, and the pointer
// stays registered until the destructor takes it back.
TFormMain::TFormMain(DataModules modules, PersonSearch::Clock clock, QWidget* parent)
    : QMainWindow(parent),
      modules_(modules),
      tables_(modules),
      search_(clock ? std::move(clock) : PersonSearch::Clock(&QDateTime::currentDateTime)) {
    setObjectName(QStringLiteral("TFormMain"));
    setWindowTitle(QStringLiteral("Учет доходов физических лиц"));
    SetWorkingTables(&tables_);
    sources_ = std::make_unique<SpisConditionSources>(*modules_.spis);
    buildGrid();
    buildMenu();
    resize(760, 520);
}

TFormMain::~TFormMain() {
    // The condition sources go first; then the global pointer is cleared while tables_ still
    // exists, so that nothing reaches a destroyed member through it.
    sources_.reset();
    SetWorkingTables(nullptr);
}

void TFormMain::buildGrid() {
    auto* central = new QWidget(this);
    auto* top = new QWidget(central);
    top->setObjectName(QStringLiteral("PanelTop"));
    LabelOtchGod = new QLabel(top);
    LabelOtchGod->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    ProgressBar1 = new QProgressBar(top);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 4, 6, 4);
    topLayout->addWidget(LabelOtchGod);
    topLayout->addStretch(1);
    topLayout->addWidget(ProgressBar1);

    binding_ = std::make_unique<ui::TableBinding>(spisTable(modules_));
    // With automatic editing off here and the edit triggers off below, typing in the grid does not
    // open a cell for editing; the letters are left free for the search in eventFilter.
    binding_->setAutoEdit(false);
    DBGridSpis = new ui::DbGrid(*binding_, central);
    DBGridSpis->setObjectName(QStringLiteral("DBGridSpis"));
    DBGridSpis->setConfirmDelete(false);
    DBGridSpis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridSpis->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridSpis->setSelectionMode(QAbstractItemView::SingleSelection);
    // The order of the rows matters: NO_ESN is addressed below by its index 6, and INSERT has to
    // be last because markColumn is taken as the last index, 7. A column added before NO_ESN
    // shifts that 6.
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"SHOP", "Отдел", 49},
                   {"TAB_N", "Таб. N", 53},
                   {"SURNAME", "Фамилия", 131},
                   {"NAME", "Имя", 98},
                   {"PATRON", "Отчество", 101},
                   {"NOM_PF", "Страховой номер", 93},
                   {"NO_ESN", "Искл. ЕСН и ПФР", 55},
                   {"INSERT", "", 1}};
    std::vector<ui::GridColumn> gridColumns;
    for (const auto& c : columns)
        gridColumns.push_back(
            {QString::fromUtf8(c.title), QString::fromLatin1(c.field), {}, 0, true});
    // The flag reads "да", not the table's "T".
    gridColumns[6].text = [](const xbase::Table& t) {
        return t.asBool(u"NO_ESN") ? QStringLiteral("да") : QString();
    };
    DBGridSpis->model().setColumns(std::move(gridColumns));
    const int markColumn = int(std::size(columns)) - 1;
    // Each column holds its title and its text drawn in bold (the marked cards).
    QFont bold = DBGridSpis->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics titles(bold);
    int needed = DBGridSpis->verticalHeader()->width() + 2 * DBGridSpis->frameWidth() +
                 DBGridSpis->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + markColumn + 40;
    for (int i = 0; i < markColumn; ++i) {
        // 16 pixels are added for the room around the text. The mark column is left out of both
        // lists, so they hold 7 entries and the later loops over them do not touch it.
        titleWidths_ << titles.horizontalAdvance(QString::fromUtf8(columns[i].title)) + 16;
        // The width from the list is enlarged by half in whole pixels, then raised to the title's
        // if that is wider: 49 becomes 147 / 2 = 73, or the title's width when that is more than
        // 73.
        widths_ << std::max(columns[i].width * 3 / 2, titleWidths_.last());
        needed += widths_.last();
    }
    // The window opens wide enough for all of them, within the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        needed = std::min(needed, screen->availableGeometry().width());
    resize(std::max(width(), needed), height());
    markColumn_ = markColumn;
    // Otherwise the header would stretch the last visible column and override the widths worked
    // out here.
    DBGridSpis->horizontalHeader()->setStretchLastSection(false);
    DBGridSpis->setWordWrap(false);
    DBGridSpis->verticalHeader()->setDefaultSectionSize(DBGridSpis->fontMetrics().height() + 6);
    DBGridSpis->verticalHeader()->setFixedWidth(14);
    applyColumnWidths();
    // setItemDelegate does not take ownership; the grid owns the delegate as its parent.
    DBGridSpis->setItemDelegate(new MarkDelegate(markColumn, DBGridSpis));
    // The filter sees key presses before the grid does, which lets it take the keypad signs and
    // the letters for itself.
    DBGridSpis->installEventFilter(this);
    connect(DBGridSpis, &QAbstractItemView::doubleClicked, this, [this] { ItemSumMes(); });

    auto* bottom = new QWidget(central);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    LabelVers = new QLabel(bottom);
    LabelVers->setStyleSheet(QStringLiteral("color: #0000c0;"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(6, 2, 6, 2);
    bottomLayout->addWidget(LabelVers);
    bottomLayout->addStretch(1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(DBGridSpis, 1);
    layout->addWidget(bottom);
    setCentralWidget(central);
}

QAction* TFormMain::addEntry(QMenu* menu, const Entry& entry) {
    if (!entry.submenu.isEmpty()) {
        addMenu(menu, entry.caption, entry.submenu);
        return nullptr;
    }
    QAction* action = menu->addAction(entry.caption);
    action->setObjectName(entry.name);
    if (!entry.shortcut.isEmpty())
        action->setShortcut(entry.shortcut);
    // The entry comes from a list that is gone once the menu is built, so the lambda keeps its own
    // copy of the function. The test inside covers an entry with no action, since calling an empty
    // std::function throws.
    const auto run = entry.action;
    connect(action, &QAction::triggered, this, [run] {
        if (run)
            run();
    });
    items_.insert(entry.name, action);
    return action;
}

// With no parent the menu goes on the menu bar. addEntry calls back here for an entry with a
// submenu, which is how nested lists become nested menus.
QMenu* TFormMain::addMenu(QMenu* parent, const QString& title, const QList<Entry>& entries) {
    QMenu* menu = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
    for (const Entry& entry : entries)
        addEntry(menu, entry);
    return menu;
}

void TFormMain::buildMenu() {
    // Binds a check to runCheck. The outer lambda runs now, while the menu is built, and the inner
    // one at the click, so the inner one holds the function pointer by value.
    const auto veri = [this](void (*check)(const VeriContext&)) {
        return [this, check] { runCheck(check); };
    };
    // Makes the whole entry for a program of the launch table, with the caption taken from there.
    // The name has to be in that table: the result of FindLaunchItem is used here without a test,
    // while launch() tests it.
    const auto run = [this](const char* item) {
        const QString name = QString::fromLatin1(item);
        return Entry{name, FindLaunchItem(name)->caption, {}, [this, name] { launch(name); }, {}};
    };
    const auto help = [](int context) {
        return [context] {
            QDir::setCurrent(sys::programFolder());
            ui::HelpService::show(context);
        };
    };
    // The path is put together at the click, not when the menu is built, so it follows the value
    // sPathProg has by then.
    const auto text = [this](const char* file) {
        const QString name = QString::fromLatin1(file);
        return [this, name] {
            QDir::setCurrent(sys::programFolder());
            const QString path = sPathProg + name;
            if (QFileInfo::exists(path))
                ViewTxtFile(path, this);
            else
                ui::warning(QStringLiteral("Отсутствует файл ") + path);
        };
    };

    addMenu(nullptr, QStringLiteral("Личные карточки"),
            {{"OneSpis", "Редактировать карточку", Qt::Key_F4, [this] { OneSpisClick(); }, {}},
             {"ItemAddKart", "Добавить карточку", Qt::Key_F7, [this] { ItemAddKartClick(); }, {}},
             {"ItemDelKart", "Удалить карточку", Qt::Key_F8, [this] { ItemDelKartClick(); }, {}},
             {"ItemVeri1Spis", "Проверить карточку", Qt::Key_F9, veri(VeriOneKart), {}},
             {"ItemVeriSpi", "Проверить все карточки", {}, veri(VeriAllKart), {}},
             {{},
              "Порядок расположения в списке",
              {},
              {},
              {{"ItemOrderABC", "по алфавиту", {}, [this] { setListOrder(1); }, {}},
               {"ItemOrderShop", "по отделам", {}, [this] { setListOrder(2); }, {}}}},
             {"ItemIns", "Отметить карточку", Qt::Key_Insert, [this] { Ins(); }, {}},
             {"ItemInsPlus", "Отметить все карточки", {}, [this] { InsPlus(); }, {}},
             {"ItemInsMinus", "Снять отметки у всех карточек", {}, [this] { InsMinus(); }, {}},
             {"ItemRevers", "Отметить всё противоположно", {}, [this] { InsInvers(); }, {}}});
    // The group is exclusive by default, so ticking one order clears the other. The items can be
    // looked up here because addMenu has just registered them.
    auto* orders = new QActionGroup(this);
    for (const char* name : {"ItemOrderABC", "ItemOrderShop"}) {
        item(QString::fromLatin1(name))->setCheckable(true);
        orders->addAction(item(QString::fromLatin1(name)));
    }

    QMenu* sums = addMenu(
        nullptr, QStringLiteral("Суммы"),
        {{"ItemSumMes", "Сведения о выплатах и налогах", Qt::Key_F3, [this] { ItemSumMes(); }, {}},
         {"VeriSummsOne", "Проверка сумм НДФЛ для одного", Qt::Key_F2, veri(VeriNdflOne), {}},
         {"ItemVeriSumAll", "Проверка сумм НДФЛ для всех", {}, veri(VeriNdflAll), {}},
         {"ItemVeriCommon", "Проверка сумм НДФЛ и карточек для всех", {}, veri(VeriCommon), {}},
         {"N1", "Проверка реквизитов организации", {}, veri(VeriFirmaRun), {}},
         {"ItemVeriSumESN", "Проверка сумм ЕСН для одного", {}, veri(VeriEsnOne), {}},
         {"ItemVeriESNAll", "Проверка сумм ЕСН для всех", {}, veri(VeriEsnAll), {}}});
    connect(sums, &QMenu::aboutToShow, this, &TFormMain::CommitAll);

    addMenu(nullptr, QStringLiteral("ПФР и ЕСН"),
            {{"ItemMasESN", "Массовый расчет ЕСН", {}, [this] { ItemMasESNClick(); }, {}},
             {"ItemHelpPF", "Замечания к подготовке сведений в ПФ", {}, help(30), {}},
             {"ItemSumPF", "Стаж работников для ПФР", {}, [this] { ItemSumPFClick(); }, {}},
             run("ItemSumADV11"),
             run("ItemAnkEditDLL"),
             {"ItemInstrPFR",
              "Выписка из инструкции об отчетности в ПФР",
              {},
              [this] { ItemInstrPFRClick(); },
              {}}});

    QMenu* reports = addMenu(
        nullptr, QStringLiteral("Отчёты"),
        {{"AllToFile",
          "Реестр и Запись сведений для ГНИ",
          Qt::Key_F6,
          [this] { AllToFileClick(); },
          {}},
         {"Item2NDFL", "Справка о доходах (2-НДФЛ)", {}, [this] { Item2NDFLClick(); }, {}},
         {"Item1NDFL", "Налоговая карточка (1-НДФЛ) ", {}, [this] { Item1NDFLClick(); }, {}},
         {"ItemProtBook",
          "Протокол для бумажных справок",
          {},
          [this] { otchTxt([this] { return ProtBookBild(*modules_.spis); }); },
          {}},
         {{},
          "Вспомогательные отчеты по НДФЛ",
          {},
          {},
          {{"VspNDFL", "Доходы и НДФЛ", {}, [this] { vspNdfl(int(VspReport::VspomNDFL)); }, {}},
           {"ItemVspNalogi",
            "Задолженности по НДФЛ",
            {},
            [this] { vspNdfl(int(VspReport::VspomNalogi)); },
            {}}}},
         {"ItemOtchDok",
          "Справка по выплатам, налогам и сборам",
          {},
          [this] { otchTxt([this] { return SpravVyplBild(*modules_.spis); }); },
          {}},
         {"ItemSvodDox",
          "Свод по видам дохода",
          {},
          [this] { otchTxt([this] { return SvodDoxBild(*modules_.spis); }); },
          {}},
         {{},
          "Ведомости",
          {},
          {},
          {run("ItemRPVed"), run("ItemRachVed"), run("ItemPlVed"), run("ItemKvit"),
           run("ItemSrZarpl"), run("ItemKassOrd")}},
         {"ItemKartESN",
          FindLaunchItem("ItemKartESN")->caption,
          {},
          [this] { ItemKartESNClick(); },
          {}},
         {{}, "Авансовые отчеты по ЕСН и ПФР", {}, {}, {run("ItemAvEsn"), run("ItemAvPFR")}},
         run("ItemVspESN"),
         {{}, "Декларации по ЕСН и ПФР", {}, {}, {run("ItemDeklESN"), run("ItemDeklPFR")}},
         run("ItemFSS"),
         run("ItemSvodPF"),
         {{},
          "Списки для ПФР",
          {},
          {},
          {run("ItemWritePF"), run("ItemSpisPF"), run("ItemSpisNoNomer")}},
         run("ItemAnkRepDLL"),
         run("ItemKartPFR")});
    connect(reports, &QMenu::aboutToShow, this, &TFormMain::CommitAll);

    // Keeps the name and caption of the launch entry but replaces its action: data is received
    // only when the form reports success, while the plain launch() does not use the result.
    Entry importNdfl = run("ItemImportNDFL02");
    importNdfl.action = [this] {
        if (RunOtchForm(this, QStringLiteral("IMPORTNDFL02"))) {
            // A global value, set before the reception starts; the imports use Z and ItemInFin
            // uses F, so each of them sets it anew rather than run with what an earlier one left.
            sPrefPost = QStringLiteral("Z");
            reception(7);
        }
    };
    Entry importAnk = run("ItemImportAnk");
    importAnk.action = [this] {
        if (RunOtchForm(this, QStringLiteral("ANK2DBF"))) {
            sPrefPost = QStringLiteral("Z");
            reception(7);
        }
    };
    addMenu(
        nullptr, QStringLiteral("Сервис"),
        {{"Nst", "Настройки", {}, [this] { NstClick(); }, {}},
         {"ItemFirma",
          "Собственная организация",
          {},
          [this] {
              OpenOrgForm(*modules_.spis, this);
              // The title shows the organisation's name, which the form may have changed, so it is
              // read again at once.
              FormActivate();
          },
          {}},
         {{},
          "Справочники",
          {},
          {},
          {{"SprMPunkt",
            "Дополн. список насел. пунктов",
            {},
            [this] { EditMPunkt(*modules_.sprav, this); },
            {}},
           {"SprMStreet",
            "Дополнительный список улиц",
            {},
            [this] { EditMStreet(*modules_.sprav, this); },
            {}}}},
         {"ItemSprLgESN",
          "Справочник льгот по ЕСН",
          {},
          [this] {
              guardedTask([&] {
                  TFormSprLg form(*modules_.spis, this);
                  form.exec();
              });
          },
          {}},
         {"ItemSprYder",
          "Справочник удержаний для ведомостей",
          {},
          [this] {
              guardedTask([&] {
                  modules_.spis->OpenBaseForESN();
                  TFormSprYder form(*modules_.spis, this);
                  form.exec();
              });
              // A task of its own, so that closing is tried even when opening the tables or the
              // form has failed.
              guardedTask([&] { modules_.spis->CloseBaseForESN(); });
          },
          {}},
         {"ItemShopSpr",
          "Отделы",
          {},
          [this] {
              guardedTask([&] {
                  TableComponent& shop = modules_.spis->ApTShop;
                  if (!shop.active())
                      shop.open();
                  ui::TableBinding source(shop.table());
                  TFormShopSpr form(source, this);
                  form.exec();
              });
              afterCursorMove();
          },
          {}},
         {"ItemArx",
          "Резервное сохранение данных",
          {},
          [this] {
              // The card is remembered because saving or restoring may leave the cursor elsewhere.
              // When the form asks for the end of the program, the window closes at once and does
              // not go back to the card.
              const std::uint32_t card = tables_.currentCard();
              TFormArx form(this);
              form.exec();
              if (form.endProgram()) {
                  close();
                  return;
              }
              tables_.goToCard(card);
              showCurrentCard();
          },
          {}},
         {{},
          "Подключение справочников адреса KLADR",
          {},
          {},
          {{"ItemKLADRAdd", "Прием справочников KLADR", {}, [this] { ItemKLADRAddClick(); }, {}},
           {"VklKladr",
            "Путь к расположению справочников KLADR ",
            {},
            [this] { VklKladrClick(); },
            {}},
           {"ItemVklKladrAll",
            "Использовать КЛАДР во всех карточках",
            {},
            [this] { ItemVklKladrAllClick(); },
            {}}}},
         {"ItemSetCheckPSN",
          "Обновление проверочной программы ПФР",
          {},
          [this] { SetCheckPSNBild(this); },
          {}},
         {"ItemDelAllSum",
          "Удалить у всех все суммы за год",
          {},
          [this] { ItemDelAllSumClick(); },
          {}},
         {"ItemImport1C",
          "Прием данных от \"1С:Предприятия\"",
          {},
          [this] { ItemImport1CClick(); },
          {}},
         {"ItemInZpl",
          "Прием данных от зарплатных программ",
          {},
          [this] {
              sPrefPost = QStringLiteral("Z");
              reception(7);
          },
          {}},
         importNdfl,
         importAnk,
         {"ItemExpProv",
          "Экспорт проводок в \"1C:Бухгалтерию\"",
          {},
          [this] { ItemExpProvClick(); },
          {}},
         {{},
          "Заказные функции",
          {},
          {},
          {{"ItemCopyOldKart",
            "Прием личных карточек из другого года",
            {},
            [this] { ItemCopyOldKartClick(); },
            {}},
           {"ItemCopyJan",
            "Копирование сумм января в др. месяца",
            {},
            [this] { ItemCopyJanClick(); },
            {}},
           {"ItemPack", "Оптимизация расположения данных", {}, [this] { ItemPackClick(); }, {}},
           {"ItemInFin",
            "Дополнительный прием данных",
            {},
            [this] {
                sPrefPost = QStringLiteral("F");
                reception(7);
            },
            {}}}}});

    addMenu(nullptr, QStringLiteral("Помощь"),
            {{"ItemHelpSpis", "Помощь", Qt::Key_F1, help(1), {}},
             {"ItemNoteCommon", "Общие замечания", {}, help(23), {}},
             {"News", "Новое в программе", {}, text("Meltanew.txt"), {}},
             {"ItemPro", "Для программистов", {}, text("Meltapro.txt"), {}},
             {"ItemWelcom", "Приглашение", {}, help(24), {}},
             {"About",
              "О программе",
              {},
              [this] {
                  TAboutBox box(this);
                  // section() from field 1 gives everything after the first space: a label "X 1.2
                  // b" would give "1.2 b", and a label without a space an empty string.
                  box.LabelVers->setText(QStringLiteral("Версия ") +
                                         VersionLabel().section(QLatin1Char(' '), 1));
                  box.exec();
              },
              {}}});
    QAction* exit = menuBar()->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("ItemExit"));
    exit->setShortcut(Qt::Key_F10);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    // This action sits on the menu bar itself and does not pass through addEntry, so it is
    // registered here.
    items_.insert(exit->objectName(), exit);
}

QAction* TFormMain::item(const QString& name) const {
    // An unknown name gives a null pointer. FormActivate tests for it; the code that ticks the two
    // order items does not, so those names have to stay in the menu.
    return items_.value(name);
}

// Shows the window as a dialog and returns when it has been closed. The modality is set before
// show(), since a change on a visible window takes effect only after it is hidden and shown again.
// loop_ points to a local, so it is cleared before the return to keep closeEvent from using a dead
// loop.
void TFormMain::execModal() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    loop_ = &loop;
    show();
    loop.exec();
    loop_ = nullptr;
}

void TFormMain::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // Tested after the base class has handled the event, when it is known whether the close is
    // accepted. Outside execModal() loop_ is null and there is no loop to end.
    if (event->isAccepted() && loop_)
        loop_->quit();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (DBGridSpis)
        applyColumnWidths();
}

void TFormMain::applyColumnWidths() {
    // Each call starts again from widths_, so that the fitting does not build on its previous
    // result and the columns can widen again after the window was narrow. keepTitlesWhole corrects
    // what FitGridColumns has done, so it comes last.
    for (int i = 0; i < widths_.size(); ++i)
        DBGridSpis->setColumnWidth(i, widths_[i]);
    DBGridSpis->setColumnHidden(markColumn_, true);
    DBGridSpis->setColumnWidth(markColumn_, 0);
    FitGridColumns(DBGridSpis);
    keepTitlesWhole();
}

// A column fitted below its title takes the room from the columns that have some to spare.
void TFormMain::keepTitlesWhole() {
    QHeaderView* header = DBGridSpis->horizontalHeader();
    // Take titles of 60, 60 and 60 with columns fitted to 40, 100 and 90: the first column is
    // raised to 60, which leaves a deficit of 20; the second has the most to spare, 40, and gives
    // those 20. The result is 60, 80 and 90, the same total of 230 as before.
    int deficit = 0;
    for (int i = 0; i < titleWidths_.size(); ++i) {
        if (header->sectionSize(i) < titleWidths_[i]) {
            deficit += titleWidths_[i] - header->sectionSize(i);
            header->resizeSection(i, titleWidths_[i]);
        }
    }
    // Each turn either covers the deficit or brings one column down to its title, so the loop
    // ends. When no column has anything to spare, widest stays -1 and the columns remain wider
    // than the fitted total rather than cut a title.
    while (deficit > 0) {
        int widest = -1;
        int spare = 0;
        for (int i = 0; i < titleWidths_.size(); ++i) {
            if (header->sectionSize(i) - titleWidths_[i] > spare) {
                spare = header->sectionSize(i) - titleWidths_[i];
                widest = i;
            }
        }
        if (widest < 0)
            break;
        const int take = std::min(spare, deficit);
        header->resizeSection(widest, header->sectionSize(widest) - take);
        deficit -= take;
    }
}

void TFormMain::refreshGrid() {
    DBGridSpis->refresh();
    applyColumnWidths();
}

bool TFormMain::event(QEvent* e) {
    // FormShow is for the first showing only: HiddenWhile shows the window again after its task,
    // and that must not repeat the start-up work. FormActivate runs on each activation.
    if (e->type() == QEvent::Show && !shown_) {
        shown_ = true;
        FormShow();
    }
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(e);
}

void TFormMain::FormShow() {
    CommitAll();
    // No settings file or no stored value gives 1, the alphabetical order; a stored value other
    // than 1 counts as 2, so 0 or 7 also opens the list by shops.
    const int stored =
        ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iOrderSpis"), 1) : 1;
    order_ = stored == 1 ? 1 : 2;
    item(QStringLiteral("ItemOrderABC"))->setChecked(order_ == 1);
    item(QStringLiteral("ItemOrderShop"))->setChecked(order_ == 2);
    xbase::Table& spis = spisTable(modules_);
    // Order n needs at least n indexes; with fewer, the table keeps the order it has.
    if (spis.isOpen() && spis.indexCount() >= order_)
        spis.setOrder(order_);
    refreshGrid();
    DBGridSpis->setFocus();
}

// Brings up to date, each time the window becomes active, what a task may have changed: the
// organisation's name in the title, the launch items that can be used and the order of the list.
void TFormMain::FormActivate() {
    LabelVers->setText(QStringLiteral("  Версия ") + VersionLabel().section(QLatin1Char(' '), 1));
    xbase::Table& firma = modules_.spis->ApTFirma.table();
    QString name;
    if (firma.isOpen()) {
        firma.first();
        if (!firma.eof())
            name = firma.asString(u"NAME").trimmed();
    }
    setWindowTitle(QStringLiteral("   ") + name);
    for (const LaunchItem& launchItem : LaunchItems())
        if (QAction* action = item(launchItem.name))
            action->setEnabled(LaunchItemEnabled(launchItem));
    xbase::Table& spis = spisTable(modules_);
    // Another window may have left the card table in a different order. The comparison avoids
    // setting an order that is already in force.
    if (spis.isOpen() && spis.indexCount() >= order_ && spis.order() != order_)
        spis.setOrder(order_);
    if (spis.isOpen())
        refreshGrid();
}

void TFormMain::CommitAll() {
    // Every post reaches the file at once; nothing is held back to commit.
}

// Besides the menu, tasks that may disturb the tables call this with order_ to put the order back.
// The choice is saved even when the table is closed, and FormActivate applies it once the table is
// open. setChecked() does not send triggered, so ticking the items here does not call this method
// again.
void TFormMain::setListOrder(int order) {
    order_ = order == 1 ? 1 : 2;
    if (ProgIni)
        ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iOrderSpis"), order_);
    item(QStringLiteral("ItemOrderABC"))->setChecked(order_ == 1);
    item(QStringLiteral("ItemOrderShop"))->setChecked(order_ == 2);
    xbase::Table& spis = spisTable(modules_);
    if (spis.isOpen() && spis.indexCount() >= order_)
        spis.setOrder(order_);
    afterCursorMove();
}

// The shared table can be moved without the grid knowing, so the grid is first refreshed from it
// and then the binding is told that the current row has changed.
void TFormMain::afterCursorMove() {
    refreshGrid();
    binding_->rowChanged();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != DBGridSpis || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The mass marks answer to the numeric keypad only; the same signs on the main keys carry no
    // keypad modifier and go on to the test for letters.
    if (key->modifiers() & Qt::KeypadModifier) {
        switch (key->key()) {
            case Qt::Key_Asterisk:
                InsInvers();
                return true;
            case Qt::Key_Plus:
                InsPlus();
                return true;
            case Qt::Key_Minus:
                InsMinus();
                return true;
            default:
                break;
        }
    }
    const QString typed = key->text();
    // Letters search only while the list is alphabetical; in the order by shops they go to the
    // grid. Keys that give no text, such as the arrows, fail the length test, and a null
    // searchLetter marks a character that the search does not use.
    if (typed.size() == 1 && order_ == 1 && !PersonSearch::searchLetter(typed[0]).isNull()) {
        xbase::Table& spis = spisTable(modules_);
        if (spis.isOpen() && search_.type(typed[0], spis)) {
            DBGridSpis->showCursorRow();
            binding_->rowChanged();
        }
        // The letter is swallowed even when nothing is found, or the grid's own keyboard search
        // would act on it too.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::Ins() {
    xbase::Table& spis = spisTable(modules_);
    try {
        // Qualified because inside the class the plain name means this method and hides the free
        // function.
        melta::Ins(spis);
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    afterCursorMove();
}

// walk is a MarkWalk value passed as int. The grid is refreshed after an error as well, since some
// of the cards may have been changed before it.
void TFormMain::walkMarks(const QString& question, int walk) {
    if (ui::confirm(question) != ui::Yes)
        return;
    try {
        MarkAllCards(spisTable(modules_), static_cast<MarkWalk>(walk));
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    afterCursorMove();
}

void TFormMain::InsPlus() {
    walkMarks(QStringLiteral("Отметить все карточки?"), int(MarkWalk::SetAll));
}

void TFormMain::InsMinus() {
    walkMarks(QStringLiteral("Снять отметки со всех карточек?"), int(MarkWalk::ClearAll));
}

void TFormMain::InsInvers() {
    walkMarks(QStringLiteral("Поменять отметки на противоположное состояние?"),
              int(MarkWalk::InvertAll));
}

void TFormMain::ItemSumMes() {
    xbase::Table& spis = spisTable(modules_);
    if (!spis.isOpen() || spis.eof())
        return;
    TSpisDModule& m = *modules_.spis;
    guardedTask([&] {
        restrictToCard(m);
        m.OpenBaseForESN();
        // From here the main window is hidden; an error in the two calls above is shown without it
        // ever disappearing.
        HiddenWhile hidden(this);
        TFormMes form(m, this);
        form.exec();
    });
    // Runs after a failure too. The scopes go first, while the tables are open, as clearScopes
    // skips closed ones. ApTDoxod is cleared along with the four tables that restrictToCard sets.
    guardedTask([&] {
        clearScopes({&m.ApTMes, &m.ApTDoxod, &m.ApTDoxGr, &m.ApTYdGr, &m.ApTVich});
        m.CloseBaseForESN();
    });
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::NstClick() {
    guardedTask([&] {
        HiddenWhile hidden(this);
        TFormNstAll form(*modules_.spis, this);
        form.exec();
    });
    DBGridSpis->setFocus();
}

void TFormMain::ItemSumPFClick() {
    xbase::Table& spis = spisTable(modules_);
    if (!spis.isOpen() || spis.eof())
        return;
    TSpisDModule& m = *modules_.spis;
    guardedTask([&] {
        m.OpenBaseForESN();
        modules_.sprav->OpenSprStaj();
        HiddenWhile hidden(this);
        TFormSumPF form(m, *modules_.sprav, this);
        form.exec();
    });
    // The same clean-up as in ItemSumMes. This method sets no scopes itself; clearing them covers
    // those the form may have left.
    guardedTask([&] {
        clearScopes({&m.ApTMes, &m.ApTDoxod, &m.ApTStaj});
        m.CloseBaseForESN();
        modules_.sprav->CloseSprStaj();
    });
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::ItemMasESNClick() {
    sources_->reload();
    guardedTask([&] { MassESNBild(*modules_.spis); });
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::ItemDelKartClick() {
    xbase::Table& spis = spisTable(modules_);
    // At eof the cursor stands on no record, so an empty list stops here before the question is
    // asked.
    if (!spis.isOpen() || spis.eof())
        return;
    if (ui::confirm(QStringLiteral("Удалить карточку?")) != ui::Yes)
        return;
    try {
        spis.deleteRecord();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    }
    afterCursorMove();
}

void TFormMain::ItemKartESNClick() {
    sources_->reload();
    // Refusing the conditions stops here. The key is asked for after that form, so it can depend
    // on what was chosen there.
    if (!YslKESNBild())
        return;
    RunOtchMain(this, KartESNKey());
    DBGridSpis->setFocus();
}

void TFormMain::AllToFileClick() {
    xbase::Table& firma = modules_.spis->ApTFirma.table();
    firma.first();
    const bool faults = !firma.isOpen() || firma.eof() || CheckFirma(firma);
    // Faults do not forbid the report, they only bring up a question. An organisation table that
    // is closed or empty counts as a fault; with no faults the warning is not shown, because ||
    // stops at its first true side.
    if (!faults || ui::warning(QStringLiteral("Обнаружены ошибки в реквизитах организации. "
                                              "Продолжать?"),
                               ui::Yes | ui::No) == ui::Yes)
        FileGNIBild(*modules_.spis);
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::Item2NDFLClick() {
    PeriodBild(false, true);
    refreshGrid();
    Ndfl2Bild(*modules_.spis);
    DBGridSpis->setFocus();
}

void TFormMain::Item1NDFLClick() {
    Ndfl1Bild(*modules_.spis);
    DBGridSpis->setFocus();
}

// Common frame of the text reports: writer is handed on uncalled, so RunOtchTxt decides when the
// text is written, and the condition sources are reloaded before that.
void TFormMain::otchTxt(const std::function<bool()>& writer) {
    sources_->reload();
    RunOtchTxt(writer, this);
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::OneSpisClick() {
    xbase::Table& spis = spisTable(modules_);
    if (!spis.isOpen() || spis.eof())
        return;
    EditKart(*modules_.spis, *modules_.sprav, false, this);
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::vspNdfl(int report) {
    sources_->reload();
    VspNDFLBild(*modules_.spis, static_cast<VspReport>(report));
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::ItemAddKartClick() {
    xbase::Table& spis = spisTable(modules_);
    if (!spis.isOpen())
        return;
    // The blank card is written before the editor opens, so the editor works on a record that
    // exists in the table. If one of these steps fails the editor is not opened, and a card posted
    // before the error is not taken back here.
    try {
        spis.append();
        spis.post();
        modules_.spis->SetKladrDefault();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        afterCursorMove();
        return;
    }
    EditKart(*modules_.spis, *modules_.sprav, true, this);
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::ItemExpProvClick() {
    sources_->reload();
    ExpProvRun(*modules_.spis, this);
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::runCheck(void (*check)(const VeriContext&)) {
    xbase::Table& spis = spisTable(modules_);
    if (!spis.isOpen())
        return;
    // One structure carries what a check needs, so the checks share one signature and the menu can
    // hold them as plain function pointers.
    check(VeriContext{*modules_.spis, *modules_.sprav, this, checkDay_});
    afterCursorMove();
    DBGridSpis->setFocus();
}

void TFormMain::ItemImport1CClick() {
    sPrefPost = QStringLiteral("Z");
    TFormImport1C form(this);
    if (form.exec() == QDialog::Accepted)
        reception(53);
}

void TFormMain::launch(const QString& name) {
    const LaunchItem* launchItem = FindLaunchItem(name);
    if (!launchItem)
        return;
    switch (launchItem->launcher) {
        case Launcher::OtchMain:
            RunOtchMain(this, launchItem->key);
            break;
        case Launcher::OtchForm:
            RunOtchForm(this, launchItem->key);
            break;
        case Launcher::ProgForm:
            // The program form gets two arguments, the key and the current card as decimal text,
            // so for card 12 the second is "12".
            RunProgForm(this, {launchItem->key, QString::number(tables_.currentCard())},
                        LaunchProgramFile(launchItem->program));
            break;
    }
    // The tables may have been reopened during the run, so the view is brought to the row of the
    // cursor, which afterCursorMove does not do.
    showCurrentCard();
    DBGridSpis->setFocus();
}

// The grid shows the reopened tables on the card their cursor stands on.
void TFormMain::showCurrentCard() {
    DBGridSpis->refresh();
    DBGridSpis->showCursorRow();
}

void TFormMain::reception(int helpContext) {
    const QString folder =
        ProgIni ? ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathPostBox"),
                                      sPathProg + QStringLiteral("POST_BOX\\"))
                : sPathProg + QStringLiteral("POST_BOX\\");
    receptionOn(folder.toUpper(), helpContext);
}

// Separate from reception() because ItemCopyJanClick gives a folder of its own. The order is set
// again even after a caught error, in case the reception has disturbed it; setListOrder also
// refreshes the grid.
void TFormMain::receptionOn(const QString& folder, int helpContext) {
    guardedTask([&] {
        HiddenWhile hidden(this);
        PostNewBild(*modules_.spis, tables_, folder, helpContext, this);
    });
    setListOrder(order_);
    DBGridSpis->setFocus();
}

void TFormMain::ItemCopyOldKartClick() {
    guardedTask([&] { CopyOldKartBild(*modules_.spis, tables_, this); });
    // Unlike receptionOn, which keeps the user's order, this switches the list to alphabetical,
    // and setListOrder saves that as the new choice.
    setListOrder(1);
    afterCursorMove();
}

void TFormMain::ItemDelAllSumClick() {
    // A true result ends the session: closing the window also ends the loop of execModal().
    if (DelAllSum(tables_))
        close();
    else
        afterCursorMove();
}

void TFormMain::ItemPackClick() {
    // The value is cleared first so that the bar does not open on the end of the previous run. It
    // is hidden outside the guarded part, so it goes away after a caught error too.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    guardedTask([&] {
        PackAll(*modules_.spis, tables_, [this](int value) { ProgressBar1->setValue(value); });
    });
    ProgressBar1->hide();
    setListOrder(order_);
    afterCursorMove();
}

void TFormMain::ItemInstrPFRClick() {
    QDir::setCurrent(sPathProg);
    const QString doc = sys::resolvePath(QStringLiteral("pfr2003.doc"));
    if (QFileInfo(doc).isFile())
        sys::openDocument(doc);
    else
        ui::warning(QStringLiteral("Отсутствует файл ") + sPathProg +
                    QStringLiteral("pfr2003.doc"));
}

void TFormMain::VklKladrClick() {
    if (ui::warning(QStringLiteral("Для использования справочников без переноса их в программу "
                                   "воспользуйтесь кнопкой \"Поиск расположения спраочников "
                                   "КЛАДР\" в настройках программы."),
                    ui::Yes | ui::No | ui::Help, 20) == ui::Yes)
        NstClick();
}

void TFormMain::ItemKLADRAddClick() {
    guardedTask([&] {
        // The bar is shown from the first progress report on, so a reception that ends before any
        // report does not flash it.
        ReceiveKladrBild(*modules_.sprav, this, [this](int value) {
            ProgressBar1->setValue(value);
            ProgressBar1->show();
        });
    });
    ProgressBar1->hide();
}

void TFormMain::ItemVklKladrAllClick() {
    guardedTask([&] { VklKladrAll(*modules_.spis, *modules_.sprav, tables_); });
    setListOrder(order_);
}

void TFormMain::ItemCopyJanClick() {
    // The callback runs inside this guarded task, but receptionOn has a guard of its own: a table
    // or calculation error of the reception is shown there and JanPostBild carries on after it.
    guardedTask(
        [&] { JanPostBild(*modules_.spis, [this](const QString& jan) { receptionOn(jan, 7); }); });
    afterCursorMove();
}

void TFormMain::missing(const QString& module) {
    ui::warning(QStringLiteral("Отсутствует модуль ") + module + QLatin1Char('.'),
                ui::Ok | ui::Help, kHelpMissing);
}

}  // namespace melta
