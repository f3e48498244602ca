/*
 * Lets the user choose a place for the archive and hands that choice, with the text of the folder
 * edit, to ArxBackup or ArxRestore. The radio buttons are the only record of the choice: place()
 * reads them when a button is pressed, and RadioButtonBClick opens or shuts the folder edit to
 * match. Saving and restoring both close the window; the result of a restore stays in endProgram_,
 * to be read after exec() returns.
 */
#include "app/TFormArx.h"

#include "core/CommVar.h"
#include "platform/ui/HelpService.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpArx = 6;

}  // namespace

TFormArx::TFormArx(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormArx"));
    setWindowTitle(QStringLiteral("Резервное копирование"));

    auto* group = new QGroupBox(QStringLiteral("Выбор расположения"), this);
    RadioButtonA = new QRadioButton(QStringLiteral("Дисковод А (дискета)"), group);
    RadioButtonB = new QRadioButton(QStringLiteral("Произвольный каталог "), group);
    RadioButton3 = new QRadioButton(QStringLiteral("Резервный каталог диска"), group);
    RadioButtonA->setObjectName(QStringLiteral("RadioButtonA"));
    RadioButtonB->setObjectName(QStringLiteral("RadioButtonB"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    DirectoryEditArx = new QLineEdit(group);
    DirectoryEditArx->setObjectName(QStringLiteral("DirectoryEditArx"));
    DirectoryButton = new QToolButton(group);
    DirectoryButton->setText(QStringLiteral("..."));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(DirectoryEditArx);
    folderRow->addWidget(DirectoryButton);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(RadioButtonA);
    groupLayout->addWidget(RadioButtonB);
    groupLayout->addLayout(folderRow);
    groupLayout->addWidget(RadioButton3);

    Button1 = new QPushButton(QStringLiteral("Сохранить"), this);
    Button2 = new QPushButton(QStringLiteral("Восстановить"), this);
    ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
    ButtonHelp = new QPushButton(QStringLiteral("Помощь"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Button1, Button2, ButtonExit, ButtonHelp}) {
        // Without this, QDialog makes its push buttons auto-default, and Enter in the folder edit
        // would press one of them and could start a backup.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    RadioButton3->setChecked(true);
    for (QRadioButton* radio : {RadioButtonA, RadioButtonB, RadioButton3})
        connect(radio, &QRadioButton::clicked, this, &TFormArx::RadioButtonBClick);
    connect(DirectoryButton, &QToolButton::clicked, this, &TFormArx::chooseFolder);
    connect(Button1, &QPushButton::clicked, this, &TFormArx::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormArx::Button2Click);
    connect(ButtonExit, &QPushButton::clicked, this, &TFormArx::ButtonExitClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormArx::ButtonHelpClick);
    // setChecked() does not send clicked, so the state of the folder edit for the default choice
    // is set by a direct call.
    RadioButtonBClick();
}

ArxPlace TFormArx::place() const {
    if (RadioButtonA->isChecked())
        return ArxPlace::FloppyA;
    if (RadioButtonB->isChecked())
        return ArxPlace::Folder;
    // Also the answer when no button is checked.
    return ArxPlace::Reserve;
}

void TFormArx::RadioButtonBClick() {
    const bool own = RadioButtonB->isChecked();
    DirectoryEditArx->setEnabled(own);
    DirectoryButton->setEnabled(own);
    QPalette colours = DirectoryEditArx->palette();
    // The colour comes from the window's palette, not from the edit's own, which an earlier call
    // has changed; taken from the edit, the normal background could not be brought back.
    colours.setColor(QPalette::Base, palette().color(own ? QPalette::Base : QPalette::Button));
    DirectoryEditArx->setPalette(colours);
}

void TFormArx::chooseFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Выбор каталога"),
                                                             DirectoryEditArx->text());
    // Cancelling the dialog returns an empty string, which leaves the typed folder as it was.
    if (!folder.isEmpty())
        DirectoryEditArx->setText(QDir::toNativeSeparators(folder));
}

void TFormArx::Button1Click() {
    ArxBackup(place(), DirectoryEditArx->text());
    close();
}

void TFormArx::Button2Click() {
    // Stored before close(), since the caller looks at endProgram() once exec() has returned.
    endProgram_ = ArxRestore(place(), DirectoryEditArx->text());
    close();
}

void TFormArx::ButtonExitClick() {
    QDir::setCurrent(sPathProg);
    close();
}

void TFormArx::ButtonHelpClick() {
    ui::HelpService::show(kHelpArx);
}

}  // namespace melta
