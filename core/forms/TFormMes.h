#pragma once
// "Сведения о суммах": one person's amounts month by month. The tabs are the months ("Пред."
// is month 0, carried from the previous year); for the shown month the window lists the
// income rows, the deduction rows and the withholdings, shows the NDFL record of the year to
// date, the ESN and PFR figures and the pay statement of the month, and keeps the month's
// MES and MES_ESN rows in its edits. Every change of a row recomputes the shown month.
//
// The window works on the tables of the data module it is given, with SPIS.DBF standing on
// the current card; it opens the tables it needs that are closed and leaves them open. The
// four mode flags come from the card and MELTA.INI when the window is made; the opener may
// set others before showing it. The visibility rules, the tax panels and the copy of a
// month are MesRules and MonthCopy, the row writes MonthRows; this class shows them and routes
// the menu items (its pages and menus are laid out in TFormMesPages.cpp). Errors of the table
// engine are shown as messages; a failed copy leaves the month as it was.

#include "core/LibRecords.h"
#include "core/MesESN.h"
#include "core/forms/MesRules.h"

#include <QDialog>
#include <QString>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace melta {
class TSpisDModule;
class SpisNdflSource;
namespace ui {
class DbMoneyEdit;
class TableBinding;
class TableModel;
}  // namespace ui

class TFormMes : public QDialog {
    Q_OBJECT
public:
    explicit TFormMes(TSpisDModule& module, QWidget* parent = nullptr);
    ~TFormMes() override;

    void setFlags(const MesFlags& flags);
    const MesFlags& flags() const { return flags_; }
    int month() const;
    void setMonth(int month);  // shows the tab

    const TRecOneMesNDFL& ndfl() const { return ndfl_; }
    const TRecOneMesESN& esn() const { return esn_; }
    const TaxPanels& panels() const { return panels_; }
    Money accruals() const { return accruals_; }
    Money withholdings() const { return withholdings_; }
    const MesVisibility& visibility() const { return view_; }

    // Handlers of the menus, as the user starts them.
    void EditDoxClick();
    void AppDoxClick();
    void DelDoxClick();
    void ItemMesDoxPredClick();
    void ItemDevDoxClick();
    void ItemOkladClick();
    void ItemBolnClick();
    void ItemPosbClick();
    void ItemAddUralClick();
    void ItemInHandClick();
    void EditVichClick();
    void AppVichClick();
    void DelVichClick();
    void ItemVichLgotClick();
    void ItemVichChildClick();
    void ItemMesVichPredClick();
    void ItemMesNalogClick();
    void ItemDublNalogClick();
    void ItemRachESNClick();
    void ItemEditYderClick();
    void ItemAddYderClick();
    void ItemDelYderClick();
    void ItemDublYderClick();
    void ItemMesExitClick();

    // Redraws the shown month from the tables.
    void RestScopeMes();
    // Exit from a month tax edit.
    void DBDoubleNalog();

    // Widgets, for the window's tests.
    QComboBox* RxDBLComSurname = nullptr;
    QLabel* LabelLMain = nullptr;
    QTabBar* TabCMes = nullptr;
    QTableView* DBGridDox = nullptr;
    QTabWidget* PageControlNalog = nullptr;
    QTableView* DBGridVich = nullptr;
    QTableWidget* StringGridVich = nullptr;
    QTableView* DBGridYder = nullptr;
    QPushButton* BitBtnDublYd = nullptr;
    QLabel* LabelLgotESN = nullptr;
    QLabel* LabelCarried = nullptr;
    QWidget* PanelYear = nullptr;
    QWidget* PanelEsn = nullptr;
    QWidget* PanelPay = nullptr;
    // DOX_MES_IS, NAD_MES_IS, PRI_MES_IS, then DOX_MES_YD, NAD_MES_YD, PRI_MES_YD.
    std::array<ui::DbMoneyEdit*, 6> taxEdits{};
    std::array<QLabel*, 6> taxPanels{};
    ui::DbMoneyEdit* DBEditDivMesObl = nullptr;
    // N_PF_MES, N_FM_MES, N_TM_MES, N_FS_MES, STR_PF_M, NAK_PF_M.
    std::array<ui::DbMoneyEdit*, 6> esnEdits{};
    std::array<QLabel*, 6> esnPanels{};
    // Year panel: Доходы, Дивиден., Выгода by columns whole, taxable, computed, withheld.
    std::array<std::array<QLabel*, 4>, 3> yearCells{};
    QLabel* LabelImush = nullptr;
    QLabel* LabelVichMes = nullptr;
    QLabel* LabelVichYear = nullptr;
    // ESN labels: month bases 0..4, month taxes 0..5, then the same for the year.
    std::array<QLabel*, 22> esnCells{};
    // Начисления, Удержания, НДФЛ удер., На руки.
    std::array<QLabel*, 4> payCells{};
    QMenu* MenuDox = nullptr;
    QMenu* MenuVich = nullptr;
    QMenu* MenuNalog = nullptr;
    QMenu* MenuEsn = nullptr;
    QMenu* MenuYder = nullptr;
    ui::TableModel* modelDox() const { return modelDox_; }
    ui::TableModel* modelVich() const { return modelVich_; }
    ui::TableModel* modelYder() const { return modelYder_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWidgets();
    QWidget* buildNdflPage();
    QWidget* buildEsnPage();
    QWidget* buildPayPage();
    void buildMenus();
    void openTables();
    void fillPersons();
    void readCardFlags();
    void TabCMesChange();
    void RxDBLComSurnameChange(int index);
    void applyVisibility();
    void showFigures();
    void showDoubleNalog();
    void fillStringGridVich(SpisNdflSource& source);
    void restrictGrids();
    void refreshGrids();
    QString personKey();
    QString personUnic();
    // Appends a DOXOD row of the shown month and returns its record number (0 on a failure).
    std::uint32_t appendDoxRow(const QString& kod, const QString& kodEsnSk, Money summa,
                               bool yesDox);
    void showDoxRow(std::uint32_t recNo);
    void showDoxDialog();
    void showVichDialog();
    void vichOfMonth(bool child);
    void deleteGridRow(QTableView* grid, ui::TableModel* model, const QString& question);
    void DublPredMes(bool incomes);
    void writeWithheld(bool always);
    void postMonthRows();
    bool guarded(const std::function<void()>& step);

    TSpisDModule& module_;
    MesFlags flags_;
    MesVisibility view_;
    TRecOneMesNDFL ndfl_{};
    TRecOneMesESN esn_{};
    TListBaseESN esnList_;
    TaxPanels panels_;
    Money accruals_, withholdings_;
    bool redrawing_ = false;

    std::array<QLabel*, 3> rowLabels_{};  // Доходы, Дивиден., Выгода
    QLabel* labelImushRow_ = nullptr;
    QLabel* labelDivMes_ = nullptr;
    std::array<QLabel*, 4> monthHeadings_{};  // За месяц, С начала года, Исчисленный, Удержанный
    ui::TableModel* modelDox_ = nullptr;
    ui::TableModel* modelVich_ = nullptr;
    ui::TableModel* modelYder_ = nullptr;
    ui::TableBinding* bindMes_ = nullptr;
    ui::TableBinding* bindMesEsn_ = nullptr;
};

}  // namespace melta
