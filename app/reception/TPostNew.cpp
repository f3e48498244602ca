/*
 * Builds the reception window and turns its controls into calls of melta::PostFin. The folder in
 * folder_ and the global sPrefPost decide which month buttons are enabled, so PostButtonsBild has
 * to run after each change of the folder and after each reception. A month button passes its
 * number through its object name, and the messages of the outcome are shown one by one. The check
 * box and the folder are kept in the program's ini file when there is one.
 */
#include "app/reception/TPostNew.h"

#include "app/reception/PostFin.h"
#include "core/CommVar.h"
#include "core/allvar.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace melta {
namespace {

const char* const kMonthNames[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                   "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// Either slash is accepted as an ending. File names are later joined to the folder directly, so
// without the separator they would run into its last part.
QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    return folder;
}

}  // namespace

TPostNew::TPostNew(TSpisDModule& module, WorkingTables& tables, QWidget* parent)
    : QDialog(parent), module_(module), tables_(tables) {
    setObjectName(QStringLiteral("TPostNew"));
    setWindowTitle(QStringLiteral("Прием данных"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Данные готовые к приему"), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kMonthNames[i]), group);
        // ButtonMesClick reads the month back from this name, so the six letters of "Button" and
        // the number after them must stay as they are.
        b->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonMesClick(b); });
        // Fills two columns of six from top to bottom: index 7 (August) goes to row 1, column 1.
        grid->addWidget(b, i % 6, i / 6);
        months[std::size_t(i)] = b;
    }
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Путь получения данных"), this));
    auto* folderRow = new QHBoxLayout;
    DirEditPathPostBox = new QLineEdit(this);
    DirEditPathPostBox->setObjectName(QStringLiteral("DirEditPathPostBox"));
    DirButton = new QToolButton(this);
    DirButton->setText(QStringLiteral("..."));
    connect(DirButton, &QToolButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Укажите где расположены данные для занесения в программу"),
            DirEditPathPostBox->text());
        // A folder dialog can change the current directory of the process, so it is set back to
        // the program folder, also after a cancel, which returns an empty string.
        QDir::setCurrent(sPathProg);
        if (!chosen.isEmpty())
            DirEditPathPostBoxAfterDialog(chosen);
    });
    folderRow->addWidget(DirEditPathPostBox, 1);
    folderRow->addWidget(DirButton);
    layout->addLayout(folderRow);
    CheckBoxSpisNews =
        new QCheckBox(QStringLiteral("Соглашаться на изменения в кадровых данныx"), this);
    CheckBoxSpisNews->setObjectName(QStringLiteral("CheckBoxSpisNews"));
    // The clicked signal comes from the user and not from setChecked, so PostNewBild can set the
    // box without writing the ini file.
    connect(CheckBoxSpisNews, &QCheckBox::clicked, this, [this] { CheckBoxSpisNewsClick(); });
    layout->addWidget(CheckBoxSpisNews);
    ProgressBar1 = new QProgressBar(this);
    // The same scale as PostProgress, whose values go to the bar unchanged.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    ButtonHelp = new QPushButton(QStringLiteral("Помощь"), this);
    Button13 = new QPushButton(QStringLiteral("Выход"), this);
    Button13->setObjectName(QStringLiteral("Button13"));
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ButtonHelpClick(); });
    connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    buttons->addStretch(1);
    buttons->addWidget(ButtonHelp);
    buttons->addWidget(Button13);
    layout->addLayout(buttons);
}

// folder_ keeps the letter case it was given; only the text shown is lower case. The buttons are
// not updated here, the caller does it with PostButtonsBild.
void TPostNew::setFolder(const QString& folder) {
    folder_ = withSeparator(folder);
    DirEditPathPostBox->setText(folder_.toLower());
}

void TPostNew::PostButtonsBild() {
    for (int m = 1; m <= 12; ++m)
        months[std::size_t(m - 1)]->setEnabled(PostMonthReady(folder_, sPrefPost, m));
}

// The number follows the six letters of "Button": "Button3" gives "3" and then "03", "Button12"
// gives "12". The buttons are checked again afterwards because a reception moves the pair out of
// the folder, which disables its month.
void TPostNew::ButtonMesClick(QPushButton* button) {
    PostFin(button->objectName().mid(6, 2).rightJustified(2, QLatin1Char('0')));
    PostButtonsBild();
}

void TPostNew::PostFin(const QString& month) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The melta:: is needed, since inside the class the plain name finds this method and not the
    // free function.
    const PostOutcome out = melta::PostFin(
        module_, tables_, {folder_, sPrefPost, month.toInt(), CheckBoxSpisNews->isChecked()},
        [this](int value) { ProgressBar1->setValue(value); });
    // The cursor is restored before the warnings, so the user does not meet a wait cursor over the
    // message boxes.
    QApplication::restoreOverrideCursor();
    ProgressBar1->hide();
    for (const QString& text : out.messages)
        ui::warning(text);
}

void TPostNew::DirEditPathPostBoxAfterDialog(const QString& chosen) {
    setFolder(chosen);
    PostButtonsBild();
}

// Saved at the click, not on closing; without an ini file the choice lasts only as long as the
// window.
void TPostNew::CheckBoxSpisNewsClick() {
    if (ProgIni)
        ProgIni->writeBool(QStringLiteral("Main"), QStringLiteral("bPostEditSpis"),
                           CheckBoxSpisNews->isChecked());
}

// Saves the text of the edit, which setFolder put in lower case. Closing the window in another way
// does not come through here and leaves the stored folder as it was.
void TPostNew::Button13Click() {
    if (ProgIni)
        ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathPostBox"),
                             DirEditPathPostBox->text());
    accept();
}

void TPostNew::ButtonHelpClick() {
    QDir::setCurrent(sPathProg);
    ui::HelpService::show(helpContext_);
}

void PostNewBild(TSpisDModule& module, WorkingTables& tables, const QString& folder,
                 int helpContext, QWidget* parent) {
    TPostNew form(module, tables, parent);
    form.setHelpContext(helpContext);
    // The folder comes first, because PostButtonsBild looks for the files in it.
    form.setFolder(folder);
    form.PostButtonsBild();
    // Without an ini file, or without the setting in it, the box starts unchecked and existing
    // cards are left alone.
    form.CheckBoxSpisNews->setChecked(
        ProgIni &&
        ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bPostEditSpis"), false));
    form.exec();
}

}  // namespace melta
