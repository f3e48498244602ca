/*
 * Builds the monthly window in two steps: buildWidgets creates the controls with their table
 * models and bindings, and buildMenus then attaches menus, keys and right-click popups. That order
 * is required, because buildMenus uses the window's layout and the three grids. The grids show
 * tables of module_ through ui::TableModel and cannot be edited in place, so their changes go
 * through double-click and menu handlers. Two ui::TableBinding objects tie the money fields to
 * their records. The value panels start blank, apart from one dash, and are kept in members so
 * that they can be filled later.
 */
#include "core/forms/TFormMes.h"

#include "core/CommVar.h"
#include "core/SpisDModule.h"
#include "core/forms/MonthRows.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/GridHelpers.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

// The layout of the monthly window: its pages, panels and menus.

namespace melta {

namespace {

constexpr int kHelpContext = 5;

// Creates a read-only value field: a framed label, right-aligned so that amounts line up. The
// fixed vertical policy keeps it at its own height when the grid around it gets spare space.
QLabel* panel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

// Creates an amount editor tied to one field of the binding's table, so the binding has to exist
// before the call. The minimum width equals that of panel(), because editors and panels share grid
// cells on the tax pages.
ui::DbMoneyEdit* moneyEdit(ui::TableBinding* binding, const char* field, QWidget* parent) {
    auto* e = new ui::DbMoneyEdit(parent);
    e->setDataSource(binding);
    e->setDataField(QString::fromLatin1(field));
    e->setMinimumWidth(90);
    e->setMaximumWidth(140);
    return e;
}

// Creates a view in which a click selects one whole row. With edit triggers off, a double click
// opens no cell editor and is left free for the handlers that the page builders connect.
QTableView* gridView(QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    return v;
}

}  // namespace

// Must run once and before buildMenus: it creates the layout that takes the menu bar and, through
// the page builders, the grids that the menu keys belong to.
void TFormMes::buildWidgets() {
    auto* top = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    RxDBLComSurname = new QComboBox(this);
    RxDBLComSurname->setMinimumWidth(320);
    line->addWidget(RxDBLComSurname);
    LabelLMain = new QLabel(this);
    line->addStretch();
    line->addWidget(LabelLMain);
    top->addLayout(line);

    // "Пред." is tab 0 and the months follow it, so a tab's index equals the month number: "Март"
    // is 3 and "Декабрь" is 12.
    TabCMes = new QTabBar(this);
    for (const char* name : {"Пред.", "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль",
                             "Август", "Сентяб.", "Октябрь", "Ноябрь", "Декабрь"}) {
        TabCMes->addTab(QString::fromUtf8(name));
    }
    top->addWidget(TabCMes);

    DBGridDox = gridView(this);
    modelDox_ = new ui::TableModel(module_.ApTDoxGr.table(), this);
    TableComponent& gr = module_.ApTDoxGr;
    // Makes a getter for a column whose text comes from the component's displayText. The getter
    // ignores the table passed to it and keeps a reference to module_.ApTDoxGr, so the module must
    // outlive modelDox_.
    auto shown = [&gr](const char* name) {
        return [&gr, field = QString::fromLatin1(name)](const xbase::Table&) {
            return gr.displayText(field);
        };
    };
    // A column has either a field name or a getter, and the other one is left empty. Two columns
    // share the heading "Код": the first reads KOD, the second KOD_SKID.
    modelDox_->setColumns({{QStringLiteral("Код"), QStringLiteral("KOD"), {}, 4, true},
                           {QStringLiteral("Наименование"), {}, shown("NameDox"), 30, true},
                           {QStringLiteral("Сумма "), QStringLiteral("SUMMA"), {}, 12, true},
                           {QStringLiteral("Код"), QStringLiteral("KOD_SKID"), {}, 4, true},
                           {QStringLiteral("Наим. вычета"), {}, shown("NameSkid"), 20, true},
                           {QStringLiteral("Сумма вычета"), {}, shown("SumSkidNDFL"), 12, true},
                           {QStringLiteral("Уменьш. ЕСН"), {}, shown("Name2SkESN"), 12, true}});
    DBGridDox->setModel(modelDox_);
    // An empty table has no record to edit, so the row count is tested before EditDoxClick is
    // called. The other two grids follow the same rule.
    connect(DBGridDox, &QTableView::doubleClicked, this, [this] {
        if (modelDox_->rowCount() > 0) {
            EditDoxClick();
        }
    });
    // The grid and the tab pages below it both have stretch 1, so they share spare height equally.
    top->addWidget(DBGridDox, 1);

    PageControlNalog = new QTabWidget(this);
    // The builders return pages without a parent; addTab hands each one to PageControlNalog, which
    // then owns it. The order of these calls fixes the tab indexes.
    PageControlNalog->addTab(buildEsnPage(), QStringLiteral("     для ЕCН     "));
    PageControlNalog->addTab(buildNdflPage(), QStringLiteral("     для НДФЛ     "));
    PageControlNalog->addTab(buildPayPage(), QStringLiteral("             для Ведомости"));
    top->addWidget(PageControlNalog, 1);
    resize(900, 680);
}

// Builds the deductions on the left and, on the right, the year figures above the month's taxes.
// It creates bindMes_, which the tax editors and DBEditDivMesObl need, so the binding has to come
// before them.
QWidget* TFormMes::buildNdflPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* totals = new QGridLayout;
    monthHeadings_[0] = new QLabel(QStringLiteral("За месяц"), page);
    monthHeadings_[1] = new QLabel(QStringLiteral("С начала года"), page);
    totals->addWidget(monthHeadings_[0], 0, 0);
    totals->addWidget(monthHeadings_[1], 0, 1);
    LabelVichMes = panel(page);
    LabelVichYear = panel(page);
    totals->addWidget(LabelVichMes, 1, 0);
    totals->addWidget(LabelVichYear, 1, 1);
    left->addLayout(totals);
    DBGridVich = gridView(page);
    modelVich_ = new ui::TableModel(module_.ApTVich.table(), this);
    TableComponent& vich = module_.ApTVich;
    modelVich_->setColumns(
        {{QStringLiteral("Код"), QStringLiteral("KOD"), {}, 4, true},
         {QStringLiteral("Вычет"),
          {},
          [&vich](const xbase::Table&) { return vich.displayText(QStringLiteral("NameSprav")); },
          20,
          true},
         {QStringLiteral("Сумма вычета"), QStringLiteral("SUMMA"), {}, 12, true}});
    DBGridVich->setModel(modelVich_);
    connect(DBGridVich, &QTableView::doubleClicked, this, [this] {
        if (modelVich_->rowCount() > 0) {
            EditVichClick();
        }
    });
    left->addWidget(DBGridVich);
    // Starts without rows and has no table behind it, unlike DBGridVich above. Its headings repeat
    // those of that grid, so rows put in here must follow the same column order.
    StringGridVich = new QTableWidget(0, 3, page);
    StringGridVich->setHorizontalHeaderLabels(
        {QStringLiteral("Код"), QStringLiteral("Вычет"), QStringLiteral("Сумма вычета")});
    StringGridVich->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridVich->verticalHeader()->hide();
    left->addWidget(StringGridVich);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* yearHolder = new QWidget(page);
    auto* yearStack = new QGridLayout(yearHolder);
    PanelYear = new QWidget(yearHolder);
    auto* year = new QGridLayout(PanelYear);
    const char* const rows[3] = {"Доходы", "Дивиден.", "Выгода"};
    for (int r = 0; r < 3; ++r) {
        rowLabels_[r] = new QLabel(QString::fromUtf8(rows[r]), PanelYear);
        year->addWidget(rowLabels_[r], r, 0);
        // Grid column 0 holds the row's label, so cell c goes to column c + 1. For example,
        // yearCells[2][3] is the fourth figure of "Выгода" and lies at row 2, column 4.
        for (int c = 0; c < 4; ++c) {
            yearCells[r][c] = panel(PanelYear);
            year->addWidget(yearCells[r][c], r, c + 1);
        }
    }
    yearCells[1][1]->setText(QStringLiteral("—"));
    labelImushRow_ = new QLabel(QStringLiteral("Имущ. и\nпредприн."), PanelYear);
    year->addWidget(labelImushRow_, 3, 0);
    // Rows 0 to 3 are in use. The empty row 4 takes the spare height, which keeps the figures
    // together at the top.
    year->setRowStretch(4, 1);
    LabelImush = panel(PanelYear);
    year->addWidget(LabelImush, 3, 1);
    LabelCarried = new QLabel(
        QStringLiteral("Перенесено НДФЛ с предшествующего\r\nотчетного года.\r\nПлюс - удержано "
                       "больше чем начислено, \r\nМинус - удержано меньше чем начислено."),
        yearHolder);
    // The explanation and the year panel lie in the same cell and overlap when both are visible,
    // so one has to be hidden for the other to be read.
    yearStack->addWidget(LabelCarried, 0, 0);
    yearStack->addWidget(PanelYear, 0, 0);
    right->addWidget(yearHolder);

    auto* month = new QGridLayout;
    monthHeadings_[2] = new QLabel(QStringLiteral("Исчисленный"), page);
    monthHeadings_[3] = new QLabel(QStringLiteral("Удержанный"), page);
    month->addWidget(monthHeadings_[2], 0, 0);
    month->addWidget(monthHeadings_[3], 0, 2);
    bindMes_ = new ui::TableBinding(module_.ApTMes.table(), this);
    // The six taxes form two columns of three: k from 0 to 2 goes to column 0 under "Исчисленный",
    // k from 3 to 5 to column 2 under "Удержанный". The row is 1 + k % 3, so k = 4 lands at row 2,
    // column 2, level with k = 1. Editor and panel share the cell, so either can stand in for the
    // other.
    for (int k = 0; k < 6; ++k) {
        taxEdits[k] = moneyEdit(bindMes_, kMesTaxFields[k], page);
        taxPanels[k] = panel(page);
        const int col = k < 3 ? 0 : 2;
        month->addWidget(taxEdits[k], 1 + k % 3, col);
        month->addWidget(taxPanels[k], 1 + k % 3, col);
        // The signal comes on Enter or when the field loses focus, so DBDoubleNalog runs after a
        // finished entry and not at every key.
        connect(taxEdits[k], &QLineEdit::editingFinished, this, [this] { DBDoubleNalog(); });
    }
    BitBtnDublYd = new QPushButton(QStringLiteral(">>"), page);
    BitBtnDublYd->setToolTip(QStringLiteral("Совпадение исчисл. и удерж. налога "));
    connect(BitBtnDublYd, &QPushButton::clicked, this, [this] { ItemDublNalogClick(); });
    // The loop above leaves column 1 free, so the button sits between the two tax columns, in
    // their middle row.
    month->addWidget(BitBtnDublYd, 2, 1);
    labelDivMes_ = new QLabel(QStringLiteral("Облагаемые\r\nдивиденды"), page);
    month->addWidget(labelDivMes_, 4, 0);
    DBEditDivMesObl = moneyEdit(bindMes_, "DIV_M_ZCH", page);
    // The pending value is posted first, so that RestScopeMes runs with the record already holding
    // it. If posting throws, RestScopeMes is skipped.
    connect(DBEditDivMesObl, &QLineEdit::editingFinished, this, [this] {
        guarded([this] {
            bindMes_->postIfEditing();
            RestScopeMes();
        });
    });
    month->addWidget(DBEditDivMesObl, 4, 2);
    right->addLayout(month);
    row->addLayout(right, 2);
    return page;
}

// Lays out bases in grid rows 0 to 2 and taxes in rows 3 to 5, with the year above the month in
// both blocks. esnCells is numbered by period instead: 0 to 4 are month bases, 5 to 10 month
// taxes, 11 to 15 year bases, 16 to 21 year taxes. A year cell is therefore its month cell plus
// 11.
QWidget* TFormMes::buildEsnPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    PanelEsn = new QWidget(page);
    auto* g = new QGridLayout(PanelEsn);
    const char* const bases[5] = {"Все\r\nвыплаты", "база в Бюджет", "база в ПФР", "база в ОМС",
                                  "база в ФСС"};
    const char* const taxes[6] = {"Бюджет", "ФОМС", "ТОМС", "ФСС", "ПФР страх.", "ПФР накоп."};
    g->addWidget(new QLabel(QStringLiteral("С начала года")), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("За месяц")), 2, 0);
    // For i = 2, "база в ПФР", the month figure is esnCells[2] and the year figure esnCells[13],
    // both in grid column 3.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(bases[i])), 0, 1 + i);
        esnCells[11 + i] = panel(PanelEsn);
        esnCells[i] = panel(PanelEsn);
        g->addWidget(esnCells[11 + i], 1, 1 + i);
        g->addWidget(esnCells[i], 2, 1 + i);
    }
    bindMesEsn_ = new ui::TableBinding(module_.ApTMesESN.table(), this);
    for (int i = 0; i < 6; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(taxes[i])), 3, 1 + i);
        esnCells[16 + i] = panel(PanelEsn);
        esnCells[5 + i] = panel(PanelEsn);
        g->addWidget(esnCells[16 + i], 4, 1 + i);
        esnEdits[i] = moneyEdit(bindMesEsn_, kMesEsnFields[i], PanelEsn);
        // esnPanels gives the month tax panels a second name and creates no new labels:
        // esnPanels[2] and esnCells[7] are the same object. The editor goes into the same grid
        // cell as this panel.
        esnPanels[i] = esnCells[5 + i];
        g->addWidget(esnCells[5 + i], 5, 1 + i);
        g->addWidget(esnEdits[i], 5, 1 + i);
        // A finished entry is posted at once, inside guarded, and starts no further step.
        connect(esnEdits[i], &QLineEdit::editingFinished, this,
                [this] { guarded([this] { bindMesEsn_->postIfEditing(); }); });
    }
    g->addWidget(new QLabel(QStringLiteral("С начала года")), 4, 0);
    g->addWidget(new QLabel(QStringLiteral("За месяц")), 5, 0);
    v->addWidget(PanelEsn);
    LabelLgotESN = new QLabel(QStringLiteral("Льгота: "), page);
    v->addWidget(LabelLgotESN);
    v->addStretch();
    return page;
}

// The grid of deductions takes the spare width, while the totals beside it get none. payCells
// follows the order of names, so payCells[3] is "На руки".
QWidget* TFormMes::buildPayPage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    DBGridYder = gridView(page);
    modelYder_ = new ui::TableModel(module_.ApTYdGr.table(), this);
    TableComponent& yd = module_.ApTYdGr;
    modelYder_->setColumns(
        {{QStringLiteral("Наименование"),
          {},
          [&yd](const xbase::Table&) { return yd.displayText(QStringLiteral("Prim")); },
          30,
          true},
         {QStringLiteral("Сумма"), QStringLiteral("SUMMA"), {}, 12, true}});
    DBGridYder->setModel(modelYder_);
    connect(DBGridYder, &QTableView::doubleClicked, this, [this] {
        if (modelYder_->rowCount() > 0) {
            ItemEditYderClick();
        }
    });
    h->addWidget(DBGridYder, 1);
    PanelPay = new QGroupBox(QStringLiteral("Ведомость за месяц"), page);
    auto* g = new QGridLayout(PanelPay);
    const char* const names[4] = {"Начисления", "Удержания", "НДФЛ удер.", "На руки"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(names[i])), i, 0);
        payCells[i] = panel(PanelPay);
        g->addWidget(payCells[i], i, 1);
    }
    h->addWidget(PanelPay);
    return page;
}

// Entries made with add run their handler inside guarded. The manual tax entries and the help
// entry are connected directly and do without it.
void TFormMes::buildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // The keys work in the grid of the menu's rows, which also shows the menu on a right click.
    QWidget* owner = DBGridDox;
    // Adds an entry that calls a member function. owner is captured by reference, so giving it
    // another grid below changes where later entries are registered. WidgetShortcut limits a key
    // to the time its owner has the focus; this lets F4, F7 and F8 serve three grids without
    // clashing. Without owner->addAction the grid would not react to the keys at all.
    auto add = [this, &owner](QMenu* menu, const char* text, void (TFormMes::*handler)(),
                              QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        owner->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    MenuDox = bar->addMenu(QStringLiteral("Доходы"));
    add(MenuDox, "Редактировать запись о доходе", &TFormMes::EditDoxClick, Qt::Key_F4);
    add(MenuDox, "Добавить запись о доходе", &TFormMes::AppDoxClick, Qt::Key_F7);
    add(MenuDox, "Удалить запись о доходе", &TFormMes::DelDoxClick, Qt::Key_F8);
    add(MenuDox, "Повтор сумм дохода с предыдущего месяца", &TFormMes::ItemMesDoxPredClick);
    add(MenuDox, "Разбивка одной записи на две", &TFormMes::ItemDevDoxClick, Qt::Key_F5);
    add(MenuDox, "Оклад", &TFormMes::ItemOkladClick);
    add(MenuDox, "Больничный по врем. нетрудоспособности", &TFormMes::ItemBolnClick);
    add(MenuDox, "Пособие ФСС по беременности", &TFormMes::ItemPosbClick);
    add(MenuDox, "Районный коэффициент", &TFormMes::ItemAddUralClick);
    add(MenuDox, "Расчет от суммы на руки", &TFormMes::ItemInHandClick);
    MenuVich = bar->addMenu(QStringLiteral("Станд. вычеты"));
    owner = DBGridVich;
    add(MenuVich, "Редактировать запись о вычете", &TFormMes::EditVichClick, Qt::Key_F4);
    add(MenuVich, "Добавить запись о вычете", &TFormMes::AppVichClick, Qt::Key_F7);
    add(MenuVich, "Удалить запись о вычете", &TFormMes::DelVichClick, Qt::Key_F8);
    add(MenuVich, "Добавить стандартный вычет налогоплательщика", &TFormMes::ItemVichLgotClick);
    add(MenuVich, "Добавить вычет по детям и иждивенцам", &TFormMes::ItemVichChildClick);
    add(MenuVich, "Повтор вычетов с предыдущего месяца", &TFormMes::ItemMesVichPredClick);
    owner = this;
    MenuNalog = bar->addMenu(QStringLiteral("Налог НДФЛ"));
    add(MenuNalog, "Расчет налога НДФЛ", &TFormMes::ItemMesNalogClick);
    for (int k = 0; k < 3; ++k) {
        const char* const texts[3] = {"Ручной ввод налога c дохода",
                                      "Ручной ввод налога c дивидендов",
                                      "Ручной ввод налога c доходов по 35%"};
        // These entries need the index k, which the handler type of add cannot carry. k is copied
        // because the lambda runs long after the loop; values 0 to 2 are the editors under
        // "Исчисленный".
        QAction* a = MenuNalog->addAction(QString::fromUtf8(texts[k]));
        connect(a, &QAction::triggered, this, [this, k] { taxEdits[k]->setFocus(); });
    }
    add(MenuNalog, "Совпадение исчисл. и удерж. налога ", &TFormMes::ItemDublNalogClick);
    MenuEsn = bar->addMenu(QStringLiteral("Налог ЕСН"));
    add(MenuEsn, "Расчет Ед. Соц. Налога", &TFormMes::ItemRachESNClick);
    MenuYder = bar->addMenu(QStringLiteral("Удержания"));
    owner = DBGridYder;
    add(MenuYder, "Редактировать удержание", &TFormMes::ItemEditYderClick, Qt::Key_F4);
    add(MenuYder, "Добавить удержание", &TFormMes::ItemAddYderClick, Qt::Key_F7);
    add(MenuYder, "Удалить удержание", &TFormMes::ItemDelYderClick, Qt::Key_F8);
    add(MenuYder, "Повтор удержаний с прыдущего месяца", &TFormMes::ItemDublYderClick);
    for (const auto& [grid, menu] : {std::pair<QTableView*, QMenu*>{DBGridDox, MenuDox},
                                     {DBGridVich, MenuVich},
                                     {DBGridYder, MenuYder}}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The two pointers are copied by init captures, since C++17 does not let a lambda capture
        // structured bindings by name. The position arrives in viewport coordinates, so mapping it
        // through the grid itself would shift the popup by the header's height. A menu that is
        // hidden in the bar does not open on a right click either.
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid = grid, menu = menu](const QPoint& at) {
                    if (menu->menuAction()->isVisible()) {
                        menu->exec(grid->viewport()->mapToGlobal(at));
                    }
                });
    }
    QMenu* help = bar->addMenu(QStringLiteral("Помощь"));
    connect(help->addAction(QStringLiteral("Помощь")), &QAction::triggered, this,
            [] { ui::HelpService::show(kHelpContext); });
    QMenu* exit = bar->addMenu(QStringLiteral("Выход"));
    // owner is still DBGridYder here, which does not matter for an entry without a key.
    add(exit, "Выход", &TFormMes::ItemMesExitClick);
}

// --- Persons ---

}  // namespace melta
