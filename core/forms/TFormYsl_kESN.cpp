/*
 * Asks for one person and a taxation regime for the ESN card. YslKESNBild builds the dialog on the
 * current condition sources, sets the regime from the settings and runs it modally. ButtonOKClick
 * writes the answers back and puts the person's filter into the global CurFilSpis. Cancelling goes
 * straight to reject, so neither the settings nor CurFilSpis change.
 */
#include "core/forms/TFormYsl_kESN.h"

#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpButton.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 8;

}  // namespace

TFormYsl_kESN::TFormYsl_kESN(const ConditionSources& sources, QWidget* parent)
    : QDialog(parent), sources_(sources) {
    setWindowTitle(QStringLiteral("Карточка по ЕСН"));
    auto* layout = new QVBoxLayout(this);
    RxDBLookComboSpis = new ui::LookupCombo(this);
    RxDBLookComboSpis->setObjectName(QStringLiteral("RxDBLookComboSpis"));
    RxDBLookComboSpis->setSource(sources_.persons);
    // Without a person source there is no current row to show, hence -1.
    RxDBLookComboSpis->setRow(sources_.persons ? sources_.persons->currentRow() : -1);
    RxDBLookComboSpis->installEventFilter(this);
    layout->addWidget(RxDBLookComboSpis);

    auto* group = new ui::RadioGroup(
        QStringLiteral("RadioGroupNalog"), QStringLiteral("Налогообложение"),
        {QStringLiteral("Упрощенное (УСН) или вмененное (ЕНВД)"),
         QStringLiteral("Смешанное (Обычное + ЕНВД)"), QStringLiteral("Обычное")},
        this);
    RadioGroupNalog = group->buttons();
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    auto* help = ui::helpButton(kHelpContext, this);
    connect(ok, &QPushButton::clicked, this, &TFormYsl_kESN::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    ui::installEnterNavigation(this);
}

void TFormYsl_kESN::setRegime(int regime) {
    ui::checkItem(RadioGroupNalog, regime);
}

int TFormYsl_kESN::regime() const {
    return RadioGroupNalog->checkedId();
}

// Opening the drop-down list also takes the focus from the combo, so a visible list does not count
// as leaving. Nothing in this class enables the combo again, and the event is passed on in either
// case.
bool TFormYsl_kESN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RxDBLookComboSpis && event->type() == QEvent::FocusOut &&
        !RxDBLookComboSpis->view()->isVisible())
        RxDBLookComboSpis->setEnabled(false);
    return QDialog::eventFilter(watched, event);
}

// The filter is made from the person source's current record, not from the combo, and falls back
// to record 1 without a source.
void TFormYsl_kESN::ButtonOKClick() {
    SettingsWriter ini;
    ini.writeInteger(QStringLiteral("ESN"), QStringLiteral("iTipKartESN"), regime());
    CurFilSpis =
        PersonFilter::card(sources_.persons ? sources_.persons->currentRecNo() : std::uint32_t(1));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sFilSpis"), CurFilSpis);
    // accept follows a failed write too; CurFilSpis is already set by then, so the choice is in
    // force even if it was not stored.
    ini.reportFailure();
    accept();
}

bool YslKESNBild() {
    TFormYsl_kESN form(CurrentConditionSources());
    form.setRegime(
        ProgIni ? ProgIni->readInteger(QStringLiteral("ESN"), QStringLiteral("iTipKartESN"), 2)
                : 2);
    return form.exec() == QDialog::Accepted;
}

}  // namespace melta
