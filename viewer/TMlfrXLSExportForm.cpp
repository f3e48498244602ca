/*
 * Shows the three choices of the second Excel filter and hands them back on closing. The
 * constructor fills the boxes from the filter, so the last choices reappear, and both buttons lead
 * through done(), where the boxes are read. There is no page range here and nothing to check, so
 * accepting cannot be refused.
 */
#include "viewer/TMlfrXLSExportForm.h"

#include "viewer/MlfrFilterConst.h"
#include "viewer/TMlFrExcelExport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta::viewer {

TMlfrXLSExportForm::TMlfrXLSExportForm(TMlFrExcelExport& filter, QWidget* parent)
    : QDialog(parent), filter_(filter) {
    setWindowTitle(QStringLiteral("Опции экспорта"));
    auto* layout = new QVBoxLayout(this);
    // The window follows the size its contents need and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    cbSaveFormating = new QCheckBox(frLoadStr(frxSaveFormat), this);
    cbNewSheets = new QCheckBox(frLoadStr(frxNewSheets), this);
    cbOpen = new QCheckBox(frLoadStr(frxOpenExcel), this);
    layout->addWidget(cbSaveFormating);
    layout->addWidget(cbNewSheets);
    layout->addWidget(cbOpen);
    auto* buttons = new QHBoxLayout;
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // FormShow
    cbSaveFormating->setChecked(filter.saveFormatting);
    cbNewSheets->setChecked(filter.newSheets);
    cbOpen->setChecked(filter.openExcel);
}

// QDialog calls this for accept and reject alike, so ticks changed before a cancel stay in the
// filter and show up the next time.
void TMlfrXLSExportForm::done(int result) {
    filter_.saveFormatting = cbSaveFormating->isChecked();
    filter_.newSheets = cbNewSheets->isChecked();
    filter_.openExcel = cbOpen->isChecked();
    QDialog::done(result);
}

// Blocks until the dialog closes; the result tells only whether it was accepted, not whether the
// fields changed.
bool TMlfrXLSExportForm::ask(TMlFrExcelExport& filter, QWidget* parent) {
    TMlfrXLSExportForm form(filter, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace melta::viewer
