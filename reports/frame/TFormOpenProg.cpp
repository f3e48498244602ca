/*
 * Asks for an editor and opens the exported report text through a replaceable function. The radio
 * buttons offer the choice to the user, but the click handler does not read them: either way the
 * same path goes to the opener.
 */
#include "reports/frame/TFormOpenProg.h"

#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace melta::frame {

// This static function is separate from the one of TCloseMesForm, so replacing one leaves the
// other as it was.
std::function<bool(const QString&)>& TFormOpenProg::opener() {
    static std::function<bool(const QString&)> open = [](const QString& path) {
        return sys::openDocument(path);
    };
    return open;
}

TFormOpenProg::TFormOpenProg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Редактор"));
    // Both buttons have the form as parent, which makes them exclusive: checking one clears the
    // other.
    TextEditor = new QRadioButton(QStringLiteral("Notepad / Wordpad"), this);
    Word = new QRadioButton(QStringLiteral("Word"), this);
    TextEditor->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    connect(ok, &QPushButton::clicked, this, &TFormOpenProg::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Открыть с помощью ..."), this));
    layout->addWidget(TextEditor);
    layout->addWidget(Word);
    layout->addLayout(buttons);
}

void TFormOpenProg::ButtonOKClick() {
    const QString path = sys::resolvePath(QStringLiteral("tmp\\Report.txt"));
    // A failed opening is reported, and the dialog then closes as accepted all the same, so its
    // result does not tell whether the file was opened.
    if (!opener()(path)) {
        ui::error(QStringLiteral("Не могу открыть файл ") + path);
    }
    accept();
}

}  // namespace melta::frame
