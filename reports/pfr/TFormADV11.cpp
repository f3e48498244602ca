/*
 * Builds and runs the ADV-11 dialog, whose controls are filled from the settings file and written
 * back when it closes. Loading goes through setValues and saving or printing through values, so
 * the controls hold the working copy in between. Both the load and a click on a box end in
 * applyRules, which keeps the boxes of a group set from the top down. The two action buttons first
 * ask for their conditions in ShowYslPF and do nothing more if that is cancelled.
 */
#include "reports/pfr/TFormADV11.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TMoneyEdit.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/funct.h"
#include "reports/pfr/ReportAdv11.h"
#include "reports/pfr/TFormYslPF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

namespace melta {
namespace {

// The spin box pulls a value outside its range to the nearest limit, so a stored year of 0 shows
// as 1998 and is saved as such.
QSpinBox* yearBox(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(1998, 2050);
    return s;
}

QSpinBox* countBox(QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(0, 999999999);
    return s;
}

ui::TMoneyEdit* amountEdit(QWidget* parent) {
    auto* e = new ui::TMoneyEdit(parent);
    e->setMaxLength(16);
    e->setDecimals(2);
    return e;
}

struct GroupTitle {
    const char* title;
    int firstFlag;
};

// Indexed by the same group number as rows, so the order here must follow Adv11Group.
constexpr GroupTitle kTitles[3] = {
    {"Задолженность на начало", 1}, {"Уплачено", 5}, {"Задолженность на конец", 8}};

// Qt stacks override cursors, so each set needs one restore; the destructor gives it on every way
// out of the function, early returns and exceptions included.
class CursorWait {
public:
    CursorWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorWait() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TFormADV11::TFormADV11(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Форма АДВ-11"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    SpinEditKolPach = countBox(this);
    SpinEditChisLic = countBox(this);
    DateEditSost = new ui::DateEdit(this);
    top->addWidget(new QLabel(QStringLiteral("Количество пачек с документами СЗВ-4-1 и СЗВ-4-2:")),
                   0, 0);
    top->addWidget(SpinEditKolPach, 0, 1);
    top->addWidget(new QLabel(QStringLiteral(
                       "Число застрахованных лиц, представленных в формах СЗВ-4-1 и СЗВ-4-2:")),
                   1, 0);
    top->addWidget(SpinEditChisLic, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Ведомость составлена по состоянию на дату")), 2, 0);
    top->addWidget(DateEditSost, 2, 1);
    layout->addLayout(top);
    // GodPF is read once, here: a later change of the year does not reach this caption.
    layout->addWidget(new QLabel(QStringLiteral("Страховые взносы в расчетном периоде") + " (" +
                                 QString::number(GodPF) + QStringLiteral(" год):")));
    // Creates the three rows of one group and stores their controls in rows, so it has to run for
    // all three groups before setValues, values or applyRules touch them. Qt's parent objects own
    // the controls.
    const auto addGroup = [&](int g) {
        auto* box = new QGroupBox(QString::fromUtf8(kTitles[g].title), this);
        auto* grid = new QGridLayout(box);
        for (int r = 0; r < 3; ++r) {
            Row& row = rows[g][r];
            row.box = new QCheckBox(QString::number(r + 1), box);
            row.year = yearBox(box);
            row.str = amountEdit(box);
            row.nak = amountEdit(box);
            grid->addWidget(row.box, r, 0);
            grid->addWidget(row.year, r, 1);
            grid->addWidget(row.str, r, 2);
            grid->addWidget(row.nak, r, 3);
            // clicked comes only from the user, not from setChecked, so the rules can change boxes
            // without calling rowToggled again. g and r are captured by value because they are
            // gone when the click arrives.
            connect(row.box, &QCheckBox::clicked, this, [this, g, r] { rowToggled(g, r); });
        }
        layout->addWidget(box);
    };
    addGroup(Adv11Beg);
    auto* nach = new QGroupBox(QStringLiteral("Начислено"), this);
    auto* nachGrid = new QGridLayout(nach);
    ComboTarif = new QComboBox(nach);
    ComboTarif->addItems({QStringLiteral("Р"), QStringLiteral("М")});
    EditNachStr = amountEdit(nach);
    EditNachNak = amountEdit(nach);
    nachGrid->addWidget(ComboTarif, 0, 0);
    nachGrid->addWidget(EditNachStr, 0, 1);
    nachGrid->addWidget(EditNachNak, 0, 2);
    layout->addWidget(nach);
    addGroup(Adv11Ypl);
    addGroup(Adv11End);
    auto* buttons = new QHBoxLayout;
    auto* exitButton = new QPushButton(QStringLiteral("Выход"), this);
    auto* reportButton = new QPushButton(QStringLiteral("Отчет"), this);
    auto* calcButton = new QPushButton(QStringLiteral("Расчет"), this);
    buttons->addWidget(exitButton);
    buttons->addWidget(ui::helpButton(100, this));
    buttons->addWidget(reportButton);
    buttons->addWidget(calcButton);
    layout->addLayout(buttons);
    // Leaving this way still saves, since reject ends in done.
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(reportButton, &QPushButton::clicked, this, &TFormADV11::ButtonOKClick);
    connect(calcButton, &QPushButton::clicked, this, &TFormADV11::Button2Click);
    ui::installEnterNavigation(this);
}

void TFormADV11::setValues(const Adv11Values& v) {
    SpinEditKolPach->setValue(v.kolPach);
    SpinEditChisLic->setValue(v.chisLic);
    DateEditSost->setText(v.dateSost);
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < 3; ++r) {
            const Adv11Row& src = v.rows[g][r];
            Row& row = rows[g][r];
            row.box->setChecked(src.set);
            row.year->setValue(src.year);
            row.str->setTextAsFloat(src.str);
            row.nak->setTextAsFloat(src.nak);
        }
    }
    // Any tariff other than 0 selects the second entry, and values gives it back as 1.
    ComboTarif->setCurrentIndex(v.prizTarif == 0 ? 0 : 1);
    EditNachStr->setTextAsFloat(v.nachStr);
    EditNachNak->setTextAsFloat(v.nachNak);
    // setChecked sends no clicked signal, so the rules have to be applied by hand after the boxes
    // are filled.
    applyRules();
}

// Hidden rows are read as well: a row whose box is off keeps its year and amounts, and these are
// saved along with set = false.
Adv11Values TFormADV11::values() const {
    Adv11Values v;
    v.kolPach = SpinEditKolPach->value();
    v.chisLic = SpinEditChisLic->value();
    v.dateSost = DateEditSost->text();
    for (int g = 0; g < 3; ++g) {
        for (int r = 0; r < 3; ++r) {
            const Row& row = rows[g][r];
            v.rows[g][r] = {row.box->isChecked(), row.year->value(), row.str->TextAsFloat(),
                            row.nak->TextAsFloat()};
        }
    }
    v.prizTarif = ComboTarif->currentIndex() == 0 ? 0 : 1;
    v.nachStr = EditNachStr->TextAsFloat();
    v.nachNak = EditNachNak->TextAsFloat();
    return v;
}

void TFormADV11::LoadADV11() {
    // The namespace is needed because the member of the same name hides the free function.
    setValues(melta::LoadADV11(*ProgIni, GodPF));
    loaded_ = true;
}

void TFormADV11::SaveADV11() {
    // A failed write is only reported. done carries on after it, so the form closes and the
    // changes are not kept.
    if (!melta::SaveADV11(*ProgIni, values())) {
        ui::error(QStringLiteral("Файл ") + ProgIni->path() + QStringLiteral(" не записан."));
    }
}

// The second box is settled before the third is tested, so clearing the first clears both: boxes
// off, on, on become off, off, off. Visibility follows the checked state, not isVisible, which is
// false for every control while the form itself is hidden.
void TFormADV11::applyRules() {
    for (auto& group : rows) {
        if (!group[0].box->isChecked()) {
            group[1].box->setChecked(false);
        }
        if (!group[1].box->isChecked()) {
            group[2].box->setChecked(false);
        }
        group[1].box->setVisible(group[0].box->isChecked());
        group[2].box->setVisible(group[1].box->isChecked());
        for (Row& row : group) {
            const bool on = row.box->isChecked();
            row.year->setVisible(on);
            row.str->setVisible(on);
            row.nak->setVisible(on);
        }
    }
}

// A click in either direction clears the rows below, so with three rows set, clearing the first
// and setting it again brings back only that one. The cleared rows keep their figures.
void TFormADV11::rowToggled(int group, int row) {
    for (int later = row + 1; later < 3; ++later) {
        rows[group][later].box->setChecked(false);
    }
    applyRules();
}

void TFormADV11::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; loading again would overwrite what the user has typed
    // since.
    if (!loaded_) {
        LoadADV11();
    }
}

// QDialog's accept, reject and close button all end here, so one override covers each way of
// closing. Saving comes first, while the controls still hold the figures.
void TFormADV11::done(int result) {
    SaveADV11();
    QDialog::done(result);
}

void TFormADV11::Button2Click() {
    CursorWait wait;
    YslPFGroups groups;
    // Switches off the groups named here; persons is not among them, unlike in ButtonOKClick.
    groups.staj = groups.forma = groups.katpf = groups.terr = groups.tip = groups.vid =
        groups.pack = groups.startdoc = groups.date = false;
    if (!ShowYslPF(groups, 0, true)) {
        return;
    }
    // Read only after the dialog is accepted. A refused filter stops the calculation with its
    // message and leaves the amounts on the form as they were.
    const PersonFilter::Stored filter = PersonFilter::fromStored(
        ProgIni->readString(QStringLiteral("SZV"), QStringLiteral("sFilSpis"), {}));
    if (filter.refused) {
        ui::error(filter.message);
        return;
    }
    Money ins, fund;
    ::NachPFRGod(filter.filter, ins, fund);
    // The results go only into the controls; they reach the settings file when the form closes.
    EditNachStr->setTextAsFloat(ins);
    EditNachNak->setTextAsFloat(fund);
    ComboTarif->setCurrentIndex(::IsRegress(12) != 0 ? 0 : 1);
}

void TFormADV11::ButtonOKClick() {
    YslPFGroups groups;
    groups.persons = groups.staj = groups.forma = groups.terr = groups.tip = groups.vid = false;
    if (!ShowYslPF(groups, 0, true)) {
        return;
    }
    // The date is taken after the dialog is accepted, and its text is derived from it, so this
    // order matters. Both are globals; CompleteKONV reads DateSostPF too.
    DateSostPF = ProgIni->readInteger(QStringLiteral("SZV"), QStringLiteral("iDateSost"), 1);
    DateSostTextPF = DatePropis(PfDayDate(DateSostPF));
    try {
        TDModOtch module;
        module.ApTFirma.open();
        module.ApTFirma.table().first();
        // Declared after module and so destroyed before it, which keeps the tables alive for as
        // long as the report exists.
        report::Report report;
        // The figures come straight from the controls, so edits not yet saved are printed.
        PrepareADV11(report, values(), module.ApTFirma.table());
        RunPreviewLoop(report, QStringLiteral("RepADV11"));
        module.closeAll();
    } catch (const std::exception& e) {
        ui::error(QStringLiteral("Ошибка при построении отчета.\n") + QString::fromUtf8(e.what()));
    }
}

}  // namespace melta
