/*
 * Shows the progress of a task that runs in the GUI thread. The task drives it through step(),
 * which shows the dialog, moves the bar and lets waiting events run; a click on the button in that
 * time sets a flag, and step() hands it back to the task, which has to stop by itself.
 */
#include "platform/ui/ProgressDialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta::ui {

ProgressDialog::ProgressDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* cancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    connect(cancelButton, &QPushButton::clicked, this, &ProgressDialog::cancel);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    // Override cursors form a stack, so this push needs exactly the one pop in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ProgressDialog::~ProgressDialog() {
    QApplication::restoreOverrideCursor();
}

void ProgressDialog::setText(const QString& text) {
    label_->setText(text);
}
void ProgressDialog::setValue(int percent) {
    bar_->setValue(qBound(0, percent, 100));
}
int ProgressDialog::value() const {
    return bar_->value();
}

void ProgressDialog::cancel() {
    canceled_ = true;
    // Closing by the frame or Escape cancels too; the task ends at its next step.
}

bool ProgressDialog::step(qint64 done, qint64 total) {
    if (!isVisible())
        show();
    // Whole percents, rounded down: 199 of 200 gives 99. A total of zero or less shows 0 instead
    // of dividing by it.
    setValue(total > 0 ? static_cast<int>(done * 100 / total) : 0);
    // Events run before the flag is read, so a click handled here is reported by this same call.
    // Other slots of the program may run here too.
    QApplication::processEvents();
    return !canceled_;
}

}  // namespace melta::ui
