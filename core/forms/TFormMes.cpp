#include "core/forms/TFormMes.h"

#include "core/CommVar.h"
#include "core/DoxList.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/NdflRates.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "core/SumNY.h"
#include "core/forms/AmountRules.h"
#include "core/forms/MonthCopy.h"
#include "core/forms/MonthRows.h"
#include "core/forms/TFormDiv.h"
#include "core/forms/TFormNalog.h"
#include "core/forms/TFormRecDox.h"
#include "core/forms/TFormRecVich.h"
#include "core/forms/TFormRecYder.h"
#include "core/forms/TFormRschESN.h"
#include "core/forms/TFormSumHand.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/GridHelpers.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableBinding.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/XbaseError.h"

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

#include <algorithm>

namespace melta {

namespace {

QString monthKey(int month) {
    return QString::asprintf("%2d", month);
}

QString amountText(Money m) {
    return m.toString(2);
}

// The month row of MES.DBF as the calculation reads it, from the window's cursor.
MesRow mesRowOf(const xbase::Table& t) {
    MesRow r;
    if (t.eof()) {
        return r;
    }
    r.doxMesIs = t.asMoney(u"DOX_MES_IS");
    r.nadMesIs = t.asMoney(u"NAD_MES_IS");
    r.priMesIs = t.asMoney(u"PRI_MES_IS");
    r.doxMesYd = t.asMoney(u"DOX_MES_YD");
    r.nadMesYd = t.asMoney(u"NAD_MES_YD");
    r.priMesYd = t.asMoney(u"PRI_MES_YD");
    r.divMZch = t.asMoney(u"DIV_M_ZCH");
    return r;
}

}  // namespace

TFormMes::TFormMes(TSpisDModule& module, QWidget* parent) : QDialog(parent), module_(module) {
    setWindowTitle(QStringLiteral("Сведения о суммах"));
    openTables();
    buildWidgets();
    buildMenus();
    readCardFlags();
    fillPersons();
    ui::installEnterNavigation(this);
    TabCMes->setCurrentIndex(1);
    PageControlNalog->setCurrentIndex(1);
    connect(TabCMes, &QTabBar::currentChanged, this, [this] { TabCMesChange(); });
    connect(RxDBLComSurname, &QComboBox::currentIndexChanged, this,
            [this](int i) { RxDBLComSurnameChange(i); });
    TabCMesChange();
}

TFormMes::~TFormMes() = default;

void TFormMes::openTables() {
    for (TableComponent* c :
         {&module_.ApTableSpis, &module_.ApTDoxod, &module_.ApTDoxGr, &module_.ApTVich,
          &module_.ApTMes, &module_.ApTYder, &module_.ApTYdGr, &module_.ApTSprYder,
          &module_.ApTVidDox, &module_.ApTVidSkid, &module_.ApTVidVich, &module_.ApTExtSpis}) {
        if (!c->active() && c->fileExists()) {
            c->open();
        }
    }
    module_.OpenBaseForESN();
}

void TFormMes::setFlags(const MesFlags& flags) {
    flags_ = flags;
    TabCMesChange();
}

void TFormMes::readCardFlags() {
    const xbase::Table& card = module_.ApTableSpis.table();
    flags_.sovpNdfl = card.asBool(u"SOVP_NDFL");
    flags_.autoVich = card.asBool(u"AUTOVICH");
    if (ProgIni) {
        flags_.autoNdfl =
            ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bAutoNDFL"), true);
        flags_.autoEsn =
            ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bAutoESN"), false);
    }
}

int TFormMes::month() const {
    return TabCMes->currentIndex();
}

void TFormMes::setMonth(int month) {
    TabCMes->setCurrentIndex(month);
}

// --- Layout ---

void TFormMes::fillPersons() {
    xbase::Table& spis = module_.ApTableSpis.table();
    const std::uint32_t current = spis.recNo();
    QSignalBlocker block(RxDBLComSurname);
    RxDBLComSurname->clear();
    for (spis.first(); !spis.eof(); spis.skip()) {
        RxDBLComSurname->addItem(QStringList{spis.asString(u"SURNAME"), spis.asString(u"NAME"),
                                             spis.asString(u"PATRON"), spis.asString(u"TAB_N")}
                                     .join(QLatin1Char(' ')),
                                 spis.recNo());
    }
    spis.goTo(current);
    RxDBLComSurname->setCurrentIndex(RxDBLComSurname->findData(current));
}

void TFormMes::RxDBLComSurnameChange(int index) {
    if (index < 0) {
        return;
    }
    guarded([this, index] {
        postMonthRows();
        module_.ApTableSpis.table().goTo(RxDBLComSurname->itemData(index).toUInt());
        const xbase::Table& card = module_.ApTableSpis.table();
        flags_.autoVich = card.asBool(u"AUTOVICH");
        TabCMesChange();
    });
}

QString TFormMes::personKey() {
    return SpisNdflSource(module_).card().key;
}

QString TFormMes::personUnic() {
    return SpisNdflSource(module_).card().unic;
}

// --- Showing a month ---

void TFormMes::TabCMesChange() {
    view_ = MesVisibilityFor(flags_, month());
    guarded([this] {
        postMonthRows();  // what was typed into the month shown before
        RestScopeMes();
    });
    applyVisibility();
}

void TFormMes::applyVisibility() {
    const MesVisibility& v = view_;
    DBGridDox->setVisible(v.incomeGrid);
    PanelYear->setVisible(v.yearPanel);
    LabelCarried->setVisible(!v.yearPanel);
    LabelVichMes->setVisible(v.vichTotals);
    LabelVichYear->setVisible(v.vichTotals);
    PanelEsn->setVisible(v.esnPanel);
    DBGridYder->setVisible(v.yderGrid);
    PanelPay->setVisible(v.payPanel);
    DBGridVich->setVisible(v.vichGrid);
    StringGridVich->setVisible(v.vichStringGrid);
    BitBtnDublYd->setVisible(v.dublYdButton);
    for (int k = 0; k < 3; ++k) {
        taxEdits[k]->setVisible(v.computedEdits);
        taxPanels[k]->setVisible(v.computedPanels);
        taxEdits[3 + k]->setVisible(v.withheldEdits);
        taxEdits[3 + k]->setEnabled(v.withheldEditsEnabled);
        taxPanels[3 + k]->setVisible(v.withheldPanels);
    }
    for (int i = 0; i < 6; ++i) {
        esnEdits[i]->setVisible(v.esnEdits);
        esnPanels[i]->setVisible(v.esnPanels);
    }
    MenuDox->menuAction()->setVisible(v.menuDox);
    MenuVich->menuAction()->setVisible(v.menuVich);
    MenuNalog->menuAction()->setVisible(v.menuNalog);
    MenuEsn->menuAction()->setVisible(v.menuEsn);
    for (QAction* a : MenuDox->actions()) {
        a->setEnabled(v.menuDox);
    }
    for (QAction* a : MenuVich->actions()) {
        a->setEnabled(v.menuVich);
    }
    for (QAction* a : MenuNalog->actions()) {
        a->setEnabled(v.menuNalog);
    }
    for (QAction* a : MenuEsn->actions()) {
        a->setEnabled(v.menuEsn);
    }
    // Dividend, benefit and property rows: a figure shows when it is not zero.
    const TRecOneMesNDFL& r = ndfl_;
    const bool yearShown = v.yearPanel;
    const std::array<bool, 3> divid{r.Divid != Money(), r.NadIs != Money(), r.NadYd != Money()};
    const std::array<bool, 4> vigod{r.Vigod != Money(), r.VigObl != Money(), r.PriIs != Money(),
                                    r.PriYd != Money()};
    yearCells[1][0]->setVisible(yearShown && divid[0]);
    yearCells[1][1]->setVisible(false);
    yearCells[1][2]->setVisible(yearShown && divid[1]);
    yearCells[1][3]->setVisible(yearShown && divid[2]);
    for (int c = 0; c < 4; ++c) {
        yearCells[2][c]->setVisible(yearShown && vigod[c]);
    }
    LabelImush->setVisible(yearShown && r.Imush != Money());
    rowLabels_[1]->setVisible(divid[0] || divid[1] || divid[2]);
    rowLabels_[2]->setVisible(vigod[0] || vigod[1] || vigod[2] || vigod[3]);
    labelImushRow_->setVisible(r.Imush != Money());
    labelDivMes_->setVisible(r.Divid != Money());
    for (QLabel* l : monthHeadings_) {
        l->setVisible(v.monthHeadings);
    }
    DBEditDivMesObl->setVisible(r.Divid != Money() || r.DivMesObl != Money());
}

void TFormMes::RestScopeMes() {
    if (redrawing_) {
        return;
    }
    redrawing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() {
            flag = false;
            QApplication::restoreOverrideCursor();
        }
    } reset{redrawing_};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int m = month();
    SpisNdflSource source(module_);
    const NdflCard card = source.card();
    const int h = MesDataIn(card.dataIn);
    StringGridVich->setRowCount(0);
    if (m >= 1) {
        const int first = m < h ? 1 : h;
        OneMenAllMes(source, card.key, m, first, ndfl_);
        fillStringGridVich(source);
        SpisEsnInput input(module_);
        OneMenAllMesESN(input, CurrentEsnSettings(), m, first, esn_, esnList_);
        OneMenNY(source, m, m, accruals_, withholdings_);
    } else {
        InitRecOneMesNDFL(ndfl_);
        AddMesRow(source, card.key, 0);
        InitRecOneMesESN(esn_);
        accruals_ = withholdings_ = Money();
    }
    restrictGrids();
    xbase::Table& mes = module_.ApTMes.table();
    mes.setScope(card.key + monthKey(m), card.key + monthKey(m));
    mes.first();
    bindMes_->rowChanged();
    AddMesESNRow(module_, m);
    bindMesEsn_->rowChanged();
    showFigures();
    showDoubleNalog();
    refreshGrids();
    applyVisibility();
}

void TFormMes::fillStringGridVich(SpisNdflSource&) {
    const int m = month();
    for (const TRecDoxKod& line : ListDoxMes) {
        if (line.YesDox || line.Summa[m - 1] <= Money()) {
            continue;
        }
        const int row = StringGridVich->rowCount();
        StringGridVich->insertRow(row);
        StringGridVich->setItem(row, 0, new QTableWidgetItem(line.Kod.text()));
        StringGridVich->setItem(row, 1, new QTableWidgetItem(QString()));
        StringGridVich->setItem(row, 2, new QTableWidgetItem(amountText(line.Summa[m - 1])));
    }
}

void TFormMes::restrictGrids() {
    const int m = month();
    const QString key = personKey() + monthKey(m);
    xbase::Table& gr = module_.ApTDoxGr.table();
    gr.setOrder(1);
    gr.setScope(key + QLatin1Char('T'), key + QLatin1Char('T'));
    gr.first();
    xbase::Table& vich = module_.ApTVich.table();
    vich.setOrder(1);
    vich.setScope(key + QLatin1Char('F'), key + QLatin1Char('F'));
    vich.first();
    xbase::Table& yd = module_.ApTYdGr.table();
    yd.setOrder(1);
    yd.setScope(personUnic() + monthKey(m), personUnic() + monthKey(m));
    yd.first();
}

void TFormMes::refreshGrids() {
    modelDox_->refresh();
    modelVich_->refresh();
    modelYder_->refresh();
}

void TFormMes::showFigures() {
    const TRecOneMesNDFL& r = ndfl_;
    LabelVichMes->setText(amountText(r.VichMes));
    LabelVichYear->setText(amountText(r.Vich));
    const Money year[3][4] = {{r.Doxod, r.DoxObl, r.DoxIs, r.DoxYd},
                              {r.Divid, Money(), r.NadIs, r.NadYd},
                              {r.Vigod, r.VigObl, r.PriIs, r.PriYd}};
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 4; ++c) {
            if (row != 1 || c != 1) {
                yearCells[row][c]->setText(amountText(year[row][c]));
            }
        }
    }
    LabelImush->setText(amountText(r.Imush));
    const Money mes[6] = {r.DoxMesIs, r.NadMesIs, r.PriMesIs, r.DoxMesYd, r.NadMesYd, r.PriMesYd};
    for (int k = 0; k < 6; ++k) {
        taxPanels[k]->setText(amountText(mes[k]));
    }
    // ESN: the disabled persons' relief is taken off the bases from 2005 on.
    const bool late = !CurrentEsnSettings().earlyYear();
    const Money dm = late ? esn_[EsnRec::MonthExemptInvalid] : Money();
    const Money dy = late ? esn_[EsnRec::PeriodExemptInvalid] : Money();
    // Income, then the budget, PFR, medical and FSS bases.
    const bool minus[5] = {false, true, false, true, true};
    for (int i = 0; i < 5; ++i) {
        esnCells[i]->setText(amountText(esn_[EsnRec::MonthIncome + i] - (minus[i] ? dm : Money())));
        esnCells[11 + i]->setText(
            amountText(esn_[EsnRec::PeriodIncome + i] - (minus[i] ? dy : Money())));
    }
    for (int i = 0; i < 6; ++i) {
        esnCells[5 + i]->setText(amountText(esn_[EsnRec::MonthTax + i]));
        esnCells[16 + i]->setText(amountText(esn_[EsnRec::PeriodTax + i]));
    }
    const xbase::Table& card = module_.ApTableSpis.table();
    QString code = ProgIni ? ProgIni->readString(QStringLiteral("Main"),
                                                 QStringLiteral("sKodLgotESN"), QString())
                           : QString();
    if (code.trimmed().isEmpty()) {
        code = card.asString(u"SKID_ESN");
    }
    SpisEsnInput input(module_);
    const auto reduction = input.reduction(code);
    LabelLgotESN->setText(QStringLiteral("Льгота: ") + (reduction ? reduction->name : QString()));
    const LabelLMainText label = LabelLMainFor(month(), MesDataIn(card.asDate(u"DATA_IN")),
                                               MesDataOut(card.asDate(u"DATA_OUT")),
                                               card.asDate(u"DATA_OUT"), card.asBool(u"L_MAIN"));
    LabelLMain->setText(label.text);
    LabelLMain->setStyleSheet(label.red ? QStringLiteral("color: red") : QString());
}

void TFormMes::showDoubleNalog() {
    const TypedTaxes typed = TypedTaxesOf(mesRowOf(module_.ApTMes.table()));
    panels_ = DoubleNalog(flags_, ndfl_, typed, accruals_, withholdings_);
    if (month() >= 1) {
        for (int k = 0; k < 3; ++k) {
            yearCells[k][2]->setText(amountText(panels_.yearComputed[k]));
            yearCells[k][3]->setText(amountText(panels_.yearWithheld[k]));
            if (panels_.monthWithheld) {
                taxPanels[3 + k]->setText(amountText((*panels_.monthWithheld)[k]));
            }
        }
    }
    payCells[0]->setText(amountText(accruals_));
    payCells[1]->setText(amountText(withholdings_));
    payCells[2]->setText(amountText(panels_.ndflWithheld));
    payCells[3]->setText(amountText(panels_.inHand));
}

// --- Month taxes ---

void TFormMes::writeWithheld(bool always) {
    bindMes_->postIfEditing();
    xbase::Table& mes = module_.ApTMes.table();
    if ((always || flags_.sovpNdfl) && !mes.eof()) {
        const TypedTaxes typed = TypedTaxesOf(mesRowOf(mes));
        const TaxTriple want = WithheldFromComputed(flags_.autoNdfl, ndfl_, typed);
        WriteWithheldTaxes(mes, typed.withheld, want);
        bindMes_->rowChanged();
    }
    showDoubleNalog();
}

void TFormMes::DBDoubleNalog() {
    guarded([this] { writeWithheld(false); });
}

void TFormMes::ItemDublNalogClick() {
    writeWithheld(true);
}

void TFormMes::ItemMesNalogClick() {
    PageControlNalog->setCurrentIndex(1);
    bindMes_->postIfEditing();
    xbase::Table& mes = module_.ApTMes.table();
    const std::uint32_t recNo = mes.recNo();
    mes.clearScope();
    mes.goTo(recNo);
    SpisNdflSource source(module_);
    const NdflCard card = source.card();
    const TRecOneMesNDFL& r = ndfl_;
    NalogTriple taxes;
    const MesRow stored = mesRowOf(mes);
    const bool same = NalogByRates(
        source.rates(), card.rezident, {r.DoxObl, r.DivObl, r.VigObl},
        {r.DoxIs - r.DoxMesIs, r.NadIs - r.NadMesIs, r.PriIs - r.PriMesIs}, taxes, stored);
    if (same) {
        ui::information(QStringLiteral("Указаные суммы налога совпадают с расчетными."));
        RestScopeMes();
        return;
    }
    TFormNalog dialog(month(), taxes.basic, taxes.dividend, taxes.benefit, this);
    if (dialog.exec() == QDialog::Accepted) {
        mes.goTo(recNo);
        WriteMonthTaxes(mes, taxes);
    }
    RestScopeMes();
    writeWithheld(false);
}

// --- Income rows ---

std::uint32_t TFormMes::appendDoxRow(const QString& kod, const QString& kodEsnSk, Money summa,
                                     bool yesDox) {
    return AppendDoxRow(module_.ApTDoxod.table(), month(), kod, kodEsnSk, summa, yesDox);
}

void TFormMes::showDoxRow(std::uint32_t recNo) {
    const int row = modelDox_->rowOfRecNo(recNo);
    if (row >= 0) {
        modelDox_->setCurrentRow(row);
        DBGridDox->selectRow(row);
    }
}

void TFormMes::showDoxDialog() {
    xbase::Table& gr = module_.ApTDoxGr.table();
    const std::uint32_t recNo = gr.recNo();
    gr.edit();
    SpisNdflSource lists(module_);
    TFormRecDox dialog(module_, module_.DataSDoxGr, month(), lists, this);
    dialog.exec();
    if (gr.state() != xbase::Table::State::Browse) {
        gr.cancel();
    }
    RestScopeMes();
    showDoxRow(recNo);
}

void TFormMes::EditDoxClick() {
    if (module_.ApTDoxGr.table().eof()) {
        return;
    }
    const int row = DBGridDox->currentIndex().isValid() ? DBGridDox->currentIndex().row() : 0;
    modelDox_->setCurrentRow(row);
    showDoxDialog();
}

void TFormMes::AppDoxClick() {
    const std::uint32_t recNo =
        appendDoxRow(QStringLiteral("2000"), QStringLiteral("    "), Money(), true);
    restrictGrids();
    module_.ApTDoxGr.table().goTo(recNo);
    showDoxDialog();
}

// Deletes the grid's current row (the first when none is current), asking first with
// question or, when it is empty, through the model's own confirmation.
void TFormMes::deleteGridRow(QTableView* grid, ui::TableModel* model, const QString& question) {
    const QModelIndex at = grid->currentIndex();
    if (model->rowCount() == 0) {
        return;
    }
    if (!question.isEmpty() && ui::confirm(question) != ui::Yes) {
        return;
    }
    if (model->deleteRow(at.isValid() ? at.row() : 0, question.isEmpty())) {
        RestScopeMes();
    }
}

void TFormMes::DelDoxClick() {
    deleteGridRow(DBGridDox, modelDox_, {});
}

void TFormMes::DublPredMes(bool incomes) {
    const int m = month();
    if (m < 1) {
        return;
    }
    SpisNdflSource source(module_);
    ListDoxBild(source, 1, m);
    if (!incomes) {
        const int limit = static_cast<int>(ReadNdflRates().doxodLgot.roundedRoubles());
        if (VichCopyNeedsConfirmation(DoxNalogGod(m), limit) &&
            ui::confirm(QStringLiteral(
                "Сумма дохода превышает допустимую. Предоставить вычеты?")) != ui::Yes) {
            RestScopeMes();
            return;
        }
    }
    const QString key =
        personKey() + monthKey(m - 1) + (incomes ? QStringLiteral("T") : QStringLiteral("F"));
    xbase::Table& gr = module_.ApTDoxGr.table();
    gr.setScope(key, key);
    const MonthCopyResult r = CopyMonthRows(gr, module_.ApTDoxod.table(), m);
    RestScopeMes();
    if (r.error) {
        ui::error(*r.error);
    }
}

void TFormMes::ItemMesDoxPredClick() {
    DublPredMes(true);
}

void TFormMes::ItemMesVichPredClick() {
    DublPredMes(false);
}

void TFormMes::ItemDevDoxClick() {
    xbase::Table& gr = module_.ApTDoxGr.table();
    if (gr.eof()) {
        return;
    }
    const QModelIndex at = DBGridDox->currentIndex();
    modelDox_->setCurrentRow(at.isValid() ? at.row() : 0);
    const Money summa = gr.asMoney(u"SUMMA");
    TFormDiv dialog(summa, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::uint32_t recNo =
        SplitDoxRow(gr, module_.ApTDoxod.table(), month(), SplitAmount(summa, dialog.percent()));
    RestScopeMes();
    showDoxRow(recNo);
}

void TFormMes::ItemOkladClick() {
    Money oklad;
    TableComponent& ext = module_.ApTExtSpis;
    if (ext.active()) {
        xbase::Table& t = ext.table();
        if (t.seek(personUnic())) {
            oklad = t.asMoney(u"OKLAD");
        }
    }
    const std::uint32_t recNo = appendDoxRow(QStringLiteral("2000"), QString(), oklad, true);
    RestScopeMes();
    showDoxRow(recNo);
}

void TFormMes::ItemBolnClick() {
    appendDoxRow(QStringLiteral("2000"), QStringLiteral("БОЛН"), Money(), true);
    restrictGrids();
    module_.ApTDoxGr.table().goTo(module_.ApTDoxod.table().recNo());
    showDoxDialog();
}

void TFormMes::ItemPosbClick() {
    appendDoxRow(QStringLiteral("/ВПЛ"), QStringLiteral("БЕРМ"), Money(), true);
    restrictGrids();
    module_.ApTDoxGr.table().goTo(module_.ApTDoxod.table().recNo());
    showDoxDialog();
}

void TFormMes::ItemAddUralClick() {
    const Money amount =
        RegionalAmount(ndfl_.DoxMes, module_.ApTableSpis.table().asMoney(u"R_KOEF"));
    const std::uint32_t recNo = appendDoxRow(QStringLiteral("2000"), QString(), amount, true);
    RestScopeMes();
    showDoxRow(recNo);
}

void TFormMes::ItemInHandClick() {
    SpisNdflSource source(module_);
    TFormSumHand dialog(source, ndfl_, month(), accruals_, withholdings_, this);
    if (dialog.exec() == QDialog::Accepted && dialog.amountToWrite() != Money()) {
        const std::uint32_t recNo =
            appendDoxRow(QStringLiteral("2000"), QString(), dialog.amountToWrite(), true);
        RestScopeMes();
        showDoxRow(recNo);
        return;
    }
    RestScopeMes();
}

// --- Deduction rows ---

void TFormMes::showVichDialog() {
    xbase::Table& vich = module_.ApTVich.table();
    vich.edit();
    TFormRecVich dialog(module_, module_.DataSVich, month(), this);
    dialog.exec();
    if (vich.state() != xbase::Table::State::Browse) {
        vich.cancel();
    }
    RestScopeMes();
}

void TFormMes::EditVichClick() {
    if (module_.ApTVich.table().eof()) {
        return;
    }
    const QModelIndex at = DBGridVich->currentIndex();
    modelVich_->setCurrentRow(at.isValid() ? at.row() : 0);
    showVichDialog();
}

void TFormMes::AppVichClick() {
    const std::uint32_t recNo = appendDoxRow(QStringLiteral(" "), QString(), Money(), false);
    restrictGrids();
    module_.ApTVich.table().goTo(recNo);
    showVichDialog();
    modelVich_->setCurrentRow(modelVich_->rowCount() - 1);
}

void TFormMes::DelVichClick() {
    deleteGridRow(DBGridVich, modelVich_, {});
}

void TFormMes::vichOfMonth(bool child) {
    const int m = month();
    const xbase::Table& card = module_.ApTableSpis.table();
    if (MesDataOut(card.asDate(u"DATA_OUT")) < m) {
        ui::information(QStringLiteral("Вычеты не предоставляются. Сотрудник уволен."));
        return;
    }
    SpisNdflSource source(module_);
    ListDoxBild(source, 1, m);
    const MonthVich vich = child ? VichChildMes(source, m) : VichLgotMes(source, m);
    ListDoxMes.clear();
    if (vich.summa != Money()) {
        const std::uint32_t recNo = appendDoxRow(vich.kod, QString(), vich.summa, false);
        restrictGrids();
        module_.ApTVich.table().goTo(recNo);
        showVichDialog();
    } else if (!vich.kod.trimmed().isEmpty()) {
        const QString name =
            module_.ApTVidVich.lookupText(QStringLiteral("KOD"), vich.kod, QStringLiteral("NAME"));
        ui::information(QStringLiteral("Вычеты по коду ") + vich.kod + QStringLiteral(" (") + name +
                        QStringLiteral(") уже сделаны в достаточном обьеме"));
    } else {
        ui::information(QStringLiteral("Предоставление вычетов отключено в личной карточке"));
    }
}

void TFormMes::ItemVichLgotClick() {
    vichOfMonth(false);
}

void TFormMes::ItemVichChildClick() {
    vichOfMonth(true);
}

// --- ESN ---

void TFormMes::ItemRachESNClick() {
    PageControlNalog->setCurrentIndex(0);
    const xbase::Table& card = module_.ApTableSpis.table();
    if (card.asBool(u"NO_ESN")) {
        ui::warning(QStringLiteral("Личная карточка исключена из отчетов по ЕСН"));
    }
    RestScopeMes();
    TFormRschESN dialog({card.asString(u"SURNAME"), card.asDate(u"DAT_BORN"), card.asBool(u"MAN")},
                        esn_, {}, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    AddMesESNRow(module_, month());
    EsnMonthTaxes taxes;
    std::copy_n(dialog.amounts().begin(), taxes.size(), taxes.begin());
    WriteEsnTaxes(module_.ApTMesESN.table(), taxes);
    RestScopeMes();
}

// --- Withholdings ---

void TFormMes::ItemEditYderClick() {
    xbase::Table& yd = module_.ApTYdGr.table();
    if (yd.eof()) {
        return;
    }
    const QModelIndex at = DBGridYder->currentIndex();
    modelYder_->setCurrentRow(at.isValid() ? at.row() : 0);
    const std::uint32_t recNo = yd.recNo();
    yd.edit();
    TFormRecYder dialog(module_, module_.DataSYdGr, this);
    dialog.exec();
    if (yd.state() != xbase::Table::State::Browse) {
        yd.post();
    }
    RestScopeMes();
    const int row = modelYder_->rowOfRecNo(recNo);
    if (row >= 0) {
        modelYder_->setCurrentRow(row);
    }
}

void TFormMes::ItemAddYderClick() {
    if (month() < 1) {
        return;
    }
    const std::uint32_t recNo = AppendYderRow(module_.ApTYder.table(), month());
    restrictGrids();
    modelYder_->refresh();
    module_.ApTYdGr.table().goTo(recNo);
    const int row = modelYder_->rowOfRecNo(recNo);
    DBGridYder->setCurrentIndex(modelYder_->index(row < 0 ? 0 : row, 0));
    ItemEditYderClick();
}

void TFormMes::ItemDelYderClick() {
    deleteGridRow(DBGridYder, modelYder_, QStringLiteral("Удалить удержание?"));
}

void TFormMes::ItemDublYderClick() {
    const int m = month();
    if (m < 1) {
        return;
    }
    const QString key = personUnic() + monthKey(m - 1);
    xbase::Table& yd = module_.ApTYdGr.table();
    yd.setScope(key, key);
    const MonthCopyResult r = CopyMonthRows(yd, module_.ApTYder.table(), m);
    RestScopeMes();
    module_.ApTYdGr.table().first();
    if (r.error) {
        ui::error(*r.error);
    }
}

// --- Closing ---

void TFormMes::postMonthRows() {
    bindMes_->postIfEditing();
    bindMesEsn_->postIfEditing();
}

void TFormMes::ItemMesExitClick() {
    setFocus();
    RestScopeMes();
    close();
}

void TFormMes::closeEvent(QCloseEvent* event) {
    guarded([this] { postMonthRows(); });
    QDialog::closeEvent(event);
}

void TFormMes::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ui::FitGridColumns(DBGridDox);
    ui::FitGridColumns(DBGridVich);
}

bool TFormMes::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    } catch (const std::exception& e) {
        ui::error(QString::fromStdString(e.what()));
    }
    return false;
}

}  // namespace melta
