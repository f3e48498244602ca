/*
 * Builds the options dialog of the workbook filter and keeps the filter and the controls in step.
 * The constructor creates the controls, connects them, and only then runs FormCreate, which writes
 * fixed defaults into the filter, and FormShow, which copies them to the boxes. While the dialog
 * is open the two radio buttons decide which boxes are enabled. Both buttons end in done(), which
 * copies the boxes back, while the page range is stored only by ButtonOkClick.
 */
#include "viewer/TMlfrBIFFExportForm.h"

#include "viewer/CheckExt.h"
#include "viewer/ExportPageGroup.h"
#include "viewer/MlfrFilterConst.h"
#include "viewer/TMlFrBIFFExport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace melta::viewer {

namespace {

// The box belongs to parent, but its place comes from layout; the indent is that layout's left
// margin.
QCheckBox* indentedBox(int text, QWidget* parent, QVBoxLayout* layout) {
    auto* box = new QCheckBox(frLoadStr(text), parent);
    layout->addWidget(box);
    return box;
}

}  // namespace

TMlfrBIFFExportForm::TMlfrBIFFExportForm(TMlFrBIFFExport& filter, QWidget* parent)
    : QDialog(parent), filter_(filter) {
    setWindowTitle(frLoadStr(frxExportOptions));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* formats = new QGroupBox(this);
    auto* formatLayout = new QVBoxLayout(formats);
    // Both radio buttons have the group box as parent, which makes Qt treat them as exclusive:
    // checking one unchecks the other. Moving one to another parent would break that.
    rbSaveFormat = new QRadioButton(frLoadStr(frxSaveFormat), formats);
    formatLayout->addWidget(rbSaveFormat);
    auto* kept = new QVBoxLayout;
    kept->setContentsMargins(20, 0, 0, 0);
    cbFormatCellText = indentedBox(frxFormatCellText, formats, kept);
    cbFont = indentedBox(frxFonts, formats, kept);
    cbFrame = indentedBox(frxFrames, formats, kept);
    cbFill = indentedBox(frxFills, formats, kept);
    cbMergeCells = indentedBox(frxMergeCells, formats, kept);
    formatLayout->addLayout(kept);
    rbNoFormat = new QRadioButton(frLoadStr(frxNoFormat), formats);
    formatLayout->addWidget(rbNoFormat);
    auto* plain = new QVBoxLayout;
    plain->setContentsMargins(20, 0, 0, 0);
    cbConvertToNumer = indentedBox(frxConvertToNumber, formats, plain);
    cbRemoveBlankRC = indentedBox(frxRemoveBlankRC, formats, plain);
    // Hidden but still created, because the click handlers and FormShow use it without a null
    // test.
    cbRemoveBlankRC->hide();
    formatLayout->addLayout(plain);
    layout->addWidget(formats);

    pageGroup = new ExportPageGroup(this);
    layout->addWidget(pageGroup);
    cbNewSheets = new QCheckBox(frLoadStr(frxNewSheets), this);
    layout->addWidget(cbNewSheets);
    cbOpen = new QCheckBox(frLoadStr(frxOpenExcel), this);
    layout->addWidget(cbOpen);

    auto* buttons = new QHBoxLayout;
    ButtonOk = new QPushButton(QStringLiteral("ОК"), this);
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    // A switch emits toggled from both buttons, once with false and once with true. Without the
    // test the handler of the button being switched off would run too, and the last one to run
    // would decide SaveFormat.
    connect(rbSaveFormat, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            rbSaveFormatClick();
        }
    });
    connect(rbNoFormat, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            rbNoFormatClick();
        }
    });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // These calls need every control to exist and the signals to be connected, since checking a
    // radio button already runs its handler.
    FormCreate();
    FormShow();
}

// Overwrites whatever the filter held, so choices from an earlier export do not carry over to a
// new dialog. The range is not touched here.
void TMlfrBIFFExportForm::FormCreate() {
    filter_.SaveTextCellFormat = true;
    filter_.SaveFont = true;
    filter_.SaveFrame = true;
    filter_.MergeCell = true;
    filter_.ConvertToNumber = true;
    filter_.CreateNewSheet = true;
    filter_.OpenExcel = true;
    filter_.SaveFill = false;
    // Runs rbNoFormatClick through the signal, which sets SaveFormat to false for the moment;
    // FormShow turns it back to true.
    rbNoFormat->setChecked(true);
    cbOpen->setEnabled(CheckExt(QStringLiteral(".xls")));
}

void TMlfrBIFFExportForm::FormShow() {
    filter_.SaveFormat = true;
    rbSaveFormat->setChecked(true);
    // Setting the enabled states again is harmless, and it makes them right even if the button was
    // already checked and sent no signal.
    rbSaveFormatClick();
    cbFormatCellText->setChecked(filter_.SaveTextCellFormat);
    cbFont->setChecked(filter_.SaveFont);
    cbFrame->setChecked(filter_.SaveFrame);
    cbFill->setChecked(filter_.SaveFill);
    cbMergeCells->setChecked(filter_.MergeCell);
    cbConvertToNumer->setChecked(filter_.ConvertToNumber);
    cbNewSheets->setChecked(filter_.CreateNewSheet);
    cbOpen->setChecked(filter_.OpenExcel);
    cbRemoveBlankRC->setChecked(false);
}

// Only the enabled state changes; a greyed box keeps its tick, so switching to the plain form and
// back loses no choice.
void TMlfrBIFFExportForm::rbSaveFormatClick() {
    for (QCheckBox* box : {cbFormatCellText, cbFont, cbFrame, cbFill, cbMergeCells}) {
        box->setEnabled(true);
    }
    cbConvertToNumer->setEnabled(false);
    cbRemoveBlankRC->setEnabled(false);
    filter_.SaveFormat = true;
}

void TMlfrBIFFExportForm::rbNoFormatClick() {
    for (QCheckBox* box : {cbFormatCellText, cbFont, cbFrame, cbFill, cbMergeCells}) {
        box->setEnabled(false);
    }
    cbConvertToNumer->setEnabled(true);
    cbRemoveBlankRC->setEnabled(true);
    filter_.SaveFormat = false;
}

void TMlfrBIFFExportForm::ButtonOkClick() {
    ExportPageRange range;
    // Read into a local first, so a refused page number leaves the filter's range as it was.
    if (!pageGroup->readRange(&range)) {
        return;
    }
    filter_.range = range;
    accept();
}

// Accepting, rejecting and Escape all come through here, so a cancelled dialog changes the
// filter's options too. Greyed boxes are read like the others: ConvertToNumber can be true
// together with SaveFormat.
void TMlfrBIFFExportForm::done(int result) {
    filter_.SaveFormat = rbSaveFormat->isChecked();
    filter_.SaveTextCellFormat = cbFormatCellText->isChecked();
    filter_.SaveFont = cbFont->isChecked();
    filter_.SaveFrame = cbFrame->isChecked();
    filter_.SaveFill = cbFill->isChecked();
    filter_.MergeCell = cbMergeCells->isChecked();
    filter_.ConvertToNumber = cbConvertToNumer->isChecked();
    filter_.CreateNewSheet = cbNewSheets->isChecked();
    filter_.OpenExcel = cbOpen->isChecked();
    QDialog::done(result);
}

bool TMlfrBIFFExportForm::ask(TMlFrBIFFExport& filter, QWidget* parent) {
    // The dialog lives only for this call, and its child controls go with it; the filter is held
    // by reference and must outlive it.
    TMlfrBIFFExportForm form(filter, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace melta::viewer
