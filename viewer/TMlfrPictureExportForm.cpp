/*
 * Builds one options dialog for three kinds of picture filter, leaving out the controls a kind has
 * no use for. Their pointers then stay null, and the later methods test them instead of asking for
 * the kind again. FormShow loads the filter's present settings, so earlier choices reappear, and
 * done() copies them back on every way out; the page range is stored only on acceptance.
 */
#include "viewer/TMlfrPictureExportForm.h"

#include "viewer/CheckExt.h"
#include "viewer/ExportPageGroup.h"
#include "viewer/MlfrFilterConst.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace melta::viewer {

TMlfrPictureExportForm::TMlfrPictureExportForm(MlFrPictureExport& filter, QWidget* parent)
    : QDialog(parent), filter_(filter) {
    using Kind = MlFrPictureExport::Kind;
    setWindowTitle(frLoadStr(frxExportOptions));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    pageGroup = new ExportPageGroup(this);
    layout->addWidget(pageGroup);
    if (filter.kind() != Kind::Emf) {
        cbSaveColor = new QCheckBox(frLoadStr(frxSaveColor), this);
        layout->addWidget(cbSaveColor);
    }
    if (filter.kind() == Kind::Jpeg) {
        lQuality = new QLabel(this);
        TrackBarQuality = new QSlider(Qt::Horizontal, this);
        // The range is set before the signal is connected, so this adjustment of the value does
        // not reach the label.
        TrackBarQuality->setRange(1, 100);
        TrackBarQuality->setTickInterval(10);
        TrackBarQuality->setTickPosition(QSlider::TicksBelow);
        lQuality->setBuddy(TrackBarQuality);
        connect(TrackBarQuality, &QSlider::valueChanged, this, [this] { TrackBarQualityChange(); });
        layout->addWidget(lQuality);
        layout->addWidget(TrackBarQuality);
    }
    cbOpen = new QCheckBox(frLoadStr(frxOpenImage), this);
    // For JPEG the box stays enabled without asking whether a program is there to open the
    // picture.
    if (filter.kind() != Kind::Jpeg) {
        cbOpen->setEnabled(CheckExt(filter.extension()));
    }
    layout->addWidget(cbOpen);

    auto* buttons = new QHBoxLayout;
    ButtonOk = new QPushButton(QStringLiteral("ОК"), this);
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TMlfrPictureExportForm::FormShow() {
    cbOpen->setChecked(filter_.OpenImage);
    if (cbSaveColor) {
        cbSaveColor->setChecked(filter_.ExportImageColor);
    }
    if (TrackBarQuality) {
        // Clamped to the slider's range, so a stored quality of 250 shows as 100 and goes back to
        // the filter as 100 on closing.
        TrackBarQuality->setValue(qBound(1, filter_.ExportImageQuality, 100));
        // The slider signals only a change. It already stands at its minimum of 1, so a stored
        // quality of 1 would leave the label empty without this call.
        TrackBarQualityChange();
    }
}

void TMlfrPictureExportForm::TrackBarQualityChange() {
    lQuality->setText(frLoadStr(frxQuality) + QString::number(TrackBarQuality->value()));
}

void TMlfrPictureExportForm::ButtonOkClick() {
    ExportPageRange range;
    // With a refused range the dialog stays open and the filter keeps its old one.
    if (!pageGroup->readRange(&range)) {
        return;
    }
    filter_.range = range;
    accept();
}

// The values are copied before QDialog::done ends the dialog, so they are in the filter when ask()
// returns. Cancelling copies them as well.
void TMlfrPictureExportForm::done(int result) {
    filter_.OpenImage = cbOpen->isChecked();
    if (cbSaveColor) {
        filter_.ExportImageColor = cbSaveColor->isChecked();
    }
    if (TrackBarQuality) {
        filter_.ExportImageQuality = TrackBarQuality->value();
    }
    QDialog::done(result);
}

bool TMlfrPictureExportForm::ask(MlFrPictureExport& filter, QWidget* parent) {
    TMlfrPictureExportForm form(filter, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace melta::viewer
