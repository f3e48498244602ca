/*
 * Builds the progress window of a report run. The cancel button neither closes the window nor
 * stops anything by itself: it raises the shared flag bOtchCancel, which the running loop has to
 * read. Nothing here lowers the flag again, so that is left to the code around the run.
 */
#include "reports/frame/TForm1.h"

#include "reports/frame/VarOtch.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Формирование отчета..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    GroupBox1 = new QGroupBox(this);
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ButtonEsc = new QPushButton(QStringLiteral("Отмена"), GroupBox1);
    ButtonEsc->setFixedWidth(100);
    auto* inner = new QVBoxLayout(GroupBox1);
    inner->addWidget(ProgressBar1);
    inner->addWidget(ButtonEsc, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    connect(ButtonEsc, &QPushButton::clicked, this, [] { bOtchCancel = true; });
    // The height comes from the size hint, so this has to follow the layouts.
    resize(360, sizeHint().height());
}

}  // namespace melta
