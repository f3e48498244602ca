/*
 * Lets the user pick persons and month flags, then runs the mass calculation. MassESNBild() opens
 * the month table, restores the last choice and shows the dialog. Ticks go to the table as they
 * are made, whereas the choice of persons is saved and turned into CurFilSpis in ButtonOKClick(),
 * which calls runCalculation() outside the automatic mode. filling_ separates the program's own
 * changes to the grid from the user's, and bYslovOk and CurFilSpis carry the outcome to the rest
 * of the program.
 */
#include "core/forms/TFormMassESN.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/EsnScale.h"
#include "core/MassESN.h"
#include "core/SpisDModule.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/xbase/XbaseError.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 54;
const QString kMain = QStringLiteral("Main");

// Expects one of the two tick columns; any column other than kColumnRach is taken as TARIF.
QString fieldOfColumn(int column) {
    return column == TFormMassESN::kColumnRach ? QStringLiteral("RACH_ESN")
                                               : QStringLiteral("TARIF");
}

QTableWidgetItem* checkItem(bool checked) {
    auto* item = new QTableWidgetItem;
    // Without the editable flag the user can switch the box but not type text into the cell.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

TFormMassESN::TFormMassESN(TSpisDModule& module, const ConditionSources& sources, QWidget* parent)
    : QDialog(parent), module_(module), sources_(sources) {
    setWindowTitle(QStringLiteral("Условия массового расчет ЕСН"));
    auto* layout = new QVBoxLayout(this);

    auto* persons = new ui::RadioGroup(
        QStringLiteral("RadioGroupPerson"), QStringLiteral("Выбор лиц"),
        {QStringLiteral("Только отмеченых"), QStringLiteral("Отдел №"), QStringLiteral("Всех")},
        this);
    GroupPersons = persons;
    RadioGroupPerson = persons->buttons();
    RxDBLooComShop = new ui::LookupCombo(GroupPersons);
    RxDBLooComShop->setObjectName(QStringLiteral("RxDBLooComShop"));
    RxDBLooComShop->setSource(sources_.shops);
    // The filter lets eventFilter() see the combo lose focus.
    RxDBLooComShop->installEventFilter(this);
    persons->grid()->addWidget(RxDBLooComShop, 3, 0);
    layout->addWidget(GroupPersons);
    connect(RadioGroupPerson, &QButtonGroup::idClicked, this, [this] { RadioGroupPersonClick(); });

    auto* rates = new QGroupBox(QStringLiteral("Ставки ЕСН"), this);
    auto* ratesLayout = new QVBoxLayout(rates);
    GridFirMes = new QTableWidget(0, 3, rates);
    GridFirMes->setHorizontalHeaderLabels({QStringLiteral("Месяц"),
                                           QStringLiteral("Месяц\nрасчета"),
                                           QStringLiteral("Регрессивная\nставка")});
    GridFirMes->verticalHeader()->hide();
    GridFirMes->setSelectionMode(QAbstractItemView::NoSelection);
    ratesLayout->addWidget(GridFirMes);
    layout->addWidget(rates);
    connect(GridFirMes, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { checkChanged(item); });

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    auto* help = ui::helpButton(kHelpContext, this);
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    connect(cancel, &QPushButton::clicked, this, &TFormMassESN::ButtonCancelClick);
    connect(ok, &QPushButton::clicked, this, &TFormMassESN::ButtonOKClick);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    FormCreate();
}

void TFormMassESN::FormCreate() {
    // Without ProgIni the dialog works in the stored mode.
    auto_ = ProgIni && ProgIni->readBool(kMain, QStringLiteral("bAutoESN"), false);
    GroupPersons->setVisible(!auto_);
    fillGrid();
    GridFirMes->setColumnHidden(kColumnRach, auto_);
    // Starts with everyone chosen; MassESNBild() may replace this with the saved choice.
    setChoice(2);
}

// An empty logical field reads as false, so the rows show false without being rewritten.
void TFormMassESN::fillGrid() {
    // Placing items makes the grid send itemChanged; without this flag checkChanged() would take
    // the filling for ticks and write to the table while the loop is walking it.
    filling_ = true;
    xbase::Table& t = module_.ApTFirMes.table();
    GridFirMes->setRowCount(0);
    if (t.isOpen()) {
        const std::uint32_t recNo = t.recNo();
        int row = 0;
        for (t.first(); !t.eof(); t.skip(), ++row) {
            GridFirMes->insertRow(row);
            auto* month =
                new QTableWidgetItem(module_.ApTFirMes.displayText(QStringLiteral("Mes")));
            month->setFlags(Qt::ItemIsEnabled);
            // The record number ties the grid row to its table record; checkChanged() uses it to
            // find the record again.
            month->setData(Qt::UserRole, t.recNo());
            GridFirMes->setItem(row, 0, month);
            GridFirMes->setItem(row, kColumnRach, checkItem(t.asBool(u"RACH_ESN")));
            GridFirMes->setItem(row, kColumnTarif, checkItem(t.asBool(u"TARIF")));
        }
        // The loop moved the shared table, so it is put back on the record it stood on.
        t.goTo(recNo);
    }
    filling_ = false;
}

// Writes one tick as a complete edit and post on its own record. If that fails, the box returns to
// its former state, so the grid does not show a value the table refused.
void TFormMassESN::checkChanged(QTableWidgetItem* item) {
    if (filling_ || (item->column() != kColumnRach && item->column() != kColumnTarif)) {
        return;
    }
    const auto recNo = GridFirMes->item(item->row(), 0)->data(Qt::UserRole).toUInt();
    const bool checked = item->checkState() == Qt::Checked;
    xbase::Table& t = module_.ApTFirMes.table();
    try {
        t.goTo(recNo);
        t.edit();
        t.setBool(fieldOfColumn(item->column()), checked);
        t.post();
    } catch (const xbase::XbaseError& e) {
        // The failure may have come before edit() took effect, so cancel() is called only when the
        // table is open and out of Browse.
        if (t.state() != xbase::Table::State::Browse && t.isOpen()) {
            t.cancel();
        }
        // The flag keeps the restored tick from coming back here as a new change and being
        // written.
        filling_ = true;
        item->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
        filling_ = false;
        ui::error(e.message());
    }
}

void TFormMassESN::setChoice(int choice) {
    ui::checkItem(RadioGroupPerson, choice);
    // Called directly so that the department combo follows a choice made by code too; Qt sends
    // idClicked for clicks.
    RadioGroupPersonClick();
}

int TFormMassESN::choice() const {
    return RadioGroupPerson->checkedId();
}

void TFormMassESN::setShop(const QString& code) {
    RxDBLooComShop->setKey(code);
}

void TFormMassESN::enableShop(bool enabled) {
    RxDBLooComShop->setEnabled(enabled);
    RxDBLooComShop->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

void TFormMassESN::RadioGroupPersonClick() {
    enableShop(choice() == 1);
}

bool TFormMassESN::eventFilter(QObject* watched, QEvent* event) {
    // Opening the drop-down list also takes the focus from the combo. Testing that the list is
    // hidden keeps the combo enabled while the user is choosing from it; on a real departure it is
    // disabled until RadioGroupPersonClick() enables it again.
    if (watched == RxDBLooComShop && event->type() == QEvent::FocusOut &&
        !RxDBLooComShop->view()->isVisible()) {
        enableShop(false);
    }
    return QDialog::eventFilter(watched, event);
}

void TFormMassESN::ButtonCancelClick() {
    bYslovOk = false;
    reject();
}

void TFormMassESN::ButtonOKClick() {
    // The same padded code goes into the settings and the filter, so both hold one form of it.
    const QString shop = PadR(RxDBLooComShop->key(), 8);
    SettingsWriter ini;
    ini.writeInteger(kMain, QStringLiteral("iFilSpis"), choice());
    ini.writeString(kMain, QStringLiteral("sShop"), shop);
    ini.reportFailure();
    // Set before the run, and not taken back by this dialog if the run fails.
    bYslovOk = !auto_;
    CurFilSpis = MassEsnFilter(choice(), shop);
    if (bYslovOk) {
        // The dialog hides first so that the progress window stands alone; accept() ends exec()
        // after the run is over.
        hide();
        runCalculation();
    }
    accept();
}

void TFormMassESN::runCalculation() {
    ui::ProgressDialog progress(QStringLiteral("Расчет ЕСН"), this);
    // Points to a local object, so it is valid just during the run and is cleared below before
    // progress goes out of scope.
    progress_ = &progress;
    progress.show();
    QString failure;
    try {
        MassESNRun(module_, CurFilSpis, [&](int done, int total) {
            if (progressObserver) {
                progressObserver(done, total);
            }
            // The answer of step() goes back to MassESNRun(), which is how the progress window can
            // stop the run.
            return progress.step(done, total);
        });
    } catch (const xbase::XbaseError& e) {
        failure = e.message();
    } catch (const EsnScaleError& e) {
        failure = e.message();
    } catch (const AmountRangeError& e) {
        failure = e.message();
    }
    // The caught errors leave their text in failure, so control reaches this cleanup after them as
    // well, and the message appears once the progress window is hidden.
    progress_ = nullptr;
    progress.hide();
    if (!failure.isEmpty()) {
        ui::error(failure);
    }
}

void MassESNBild() {
    if (SpisDModule) {
        MassESNBild(*SpisDModule);
    }
}

void MassESNBild(TSpisDModule& module) {
    TableComponent& firmes = module.ApTFirMes;
    // Remembered so that a table the caller already had open stays open afterwards.
    const bool wasOpen = firmes.active();
    try {
        firmes.open();
        firmes.table().first();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
        return;
    }
    {
        // The inner block destroys the form, which works on this table, before the table is
        // closed.
        TFormMassESN form(module, CurrentConditionSources());
        if (ProgIni) {
            form.setChoice(ProgIni->readInteger(kMain, QStringLiteral("iFilSpis"), 2));
            form.setShop(ProgIni->readString(kMain, QStringLiteral("sShop"), QString()));
        }
        form.exec();
    }
    if (!wasOpen) {
        firmes.close();
    }
}

}  // namespace melta
