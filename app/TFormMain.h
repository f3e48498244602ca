#pragma once
// The main window "Учет доходов физических лиц": the read-only grid of the person cards of
// SPIS.DBF (marked cards in bold), its incremental search, marks and two orders, and the
// main menu that starts every task of the program and the report programs. The data modules
// are the caller's and must have their tables open (OpenWorkTables); the window registers
// them with the launcher while it lives. The windows of the tasks are shown modally with the
// main window hidden meanwhile. execModal() shows it until it is closed.

#include "app/PersonSearch.h"
#include "core/M_LibTables.h"

#include <QDate>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QProgressBar;

namespace melta {

namespace ui {
class DbGrid;
class TableBinding;
}  // namespace ui

class SpisConditionSources;
struct VeriContext;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(DataModules modules, PersonSearch::Clock clock = {},
                       QWidget* parent = nullptr);
    ~TFormMain() override;

    // Shows the window application-modal and returns when it is closed.
    void execModal();

    // The menu item of that name ("ItemOrderABC"), or null.
    QAction* item(const QString& name) const;
    // The record number of the current card in SPIS.DBF, 0 for none.
    std::uint32_t currentCard() const { return tables_.currentCard(); }
    // List order: 1 alphabetical, 2 by department.
    int listOrder() const { return order_; }
    void setListOrder(int order);

    void FormShow();
    void FormActivate();
    void CommitAll();
    void Ins();
    void InsPlus();
    void InsMinus();
    void InsInvers();
    void ItemSumMes();  // "Сведения о выплатах и налогах", F3, a double click
    void OneSpisClick();      // "Редактировать карточку", F4
    void ItemAddKartClick();  // "Добавить карточку", F7
    void NstClick();          // "Настройки"
    void ItemSumPFClick();    // "Стаж работников для ПФР"
    void ItemMasESNClick();   // "Массовый расчет ЕСН"
    void ItemDelKartClick();
    void ItemKartESNClick();
    void AllToFileClick();
    void Item2NDFLClick();
    void Item1NDFLClick();
    void ItemExpProvClick();   // "Экспорт проводок в "1C:Бухгалтерию""
    void ItemImport1CClick();  // "Прием данных от "1С:Предприятия""
    // The service tasks of the menu.
    void ItemCopyJanClick();
    void ItemCopyOldKartClick();
    void ItemDelAllSumClick();
    void ItemPackClick();
    void ItemInstrPFRClick();
    void VklKladrClick();
    void ItemKLADRAddClick();
    void ItemVklKladrAllClick();
    // The day the data checks take as today (tests fix it); empty: the clock's.
    void setCheckDay(std::function<QDate()> day) { checkDay_ = std::move(day); }

    QLabel* LabelOtchGod = nullptr;
    QLabel* LabelVers = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    ui::DbGrid* DBGridSpis = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry;
    void buildGrid();
    void buildMenu();
    QMenu* addMenu(QMenu* parent, const QString& title, const QList<Entry>& entries);
    QAction* addEntry(QMenu* menu, const Entry& entry);
    void launch(const QString& name);
    // A text report into LastOtch.txt, shown when written.
    void otchTxt(const std::function<bool()>& writer);
    // An auxiliary NDFL report (VspReport).
    void vspNdfl(int report);
    // The reception window "Прием данных" on [Main] sPathPostBox, or on a folder.
    void reception(int helpContext);
    void receptionOn(const QString& folder, int helpContext);
    void afterCursorMove();
    void refreshGrid();
    void applyColumnWidths();
    void keepTitlesWhole();
    void showCurrentCard();
    void walkMarks(const QString& question, int walk);
    void runCheck(void (*check)(const VeriContext&));

    DataModules modules_;
    DataModuleTables tables_;
    PersonSearch search_;
    std::unique_ptr<ui::TableBinding> binding_;
    std::unique_ptr<SpisConditionSources> sources_;
    QHash<QString, QAction*> items_;
    QList<int> widths_;
    QList<int> titleWidths_;  // the least width of each column: its title in bold
    int markColumn_ = 0;
    int order_ = 1;
    bool shown_ = false;
    QEventLoop* loop_ = nullptr;
    std::function<QDate()> checkDay_;
};

}  // namespace melta
