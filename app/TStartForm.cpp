/*
 * Runs the start dialog and, through it, the whole working session. The constructor builds the
 * widgets and lets showStartGate decide whether work may begin. ButtonBeginClick creates the two
 * data modules, opens their tables, runs TFormMain over them and tears everything down before
 * accepting the dialog. The two preparation tasks run on the GUI thread between beginTask and
 * endTask and get the dialog itself as their PreparationView, so they report back through
 * setStatus and the Progress object, both of which let the window repaint.
 */
#include "app/TStartForm.h"

#include "app/TFormMain.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/M_LibTables.h"
#include "core/RefDataError.h"
#include "core/SpisDModule.h"
#include "core/allvar.h"
#include "core/forms/TFormTwoTxtStr.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <exception>

namespace melta {

// Lets a task drive the dialog's bar through the IndexProgress interface. The bar belongs to the
// dialog as a child widget and is only pointed at here.
class TStartForm::Progress : public IndexProgress {
public:
    explicit Progress(QProgressBar* bar) : bar_(bar) {}
    bool isVisible() const override { return bar_->isVisible(); }
    void setVisible(bool visible) override { bar_->setVisible(visible); }
    int position() const override { return bar_->value(); }
    int maximum() const override { return bar_->maximum(); }
    void setPosition(int position) override {
        bar_->setValue(position);
        // The task holds the GUI thread, so without this the window would not be served until it
        // ends. User input is left out so that no click is handled in the middle of the work.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar* bar_;
};

namespace {

constexpr int kHelpStart = 3;
constexpr int kHelpNotes = 23;

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // With auto-default off, Enter goes to the one button marked default, Button2.
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    return b;
}

// The rows reconciliation did not carry over, in the protocol shown to the user.
void showProtocol(const QStringList& lines, QWidget* parent) {
    if (lines.isEmpty())
        return;
    const QString path = WriteProtocol(lines);
    if (path.isEmpty()) {
        ui::error(QStringLiteral("Не удалось записать протокол LastOtch.txt"));
        return;
    }
    ViewTxtFile(path, parent);
}

// The tables could not be opened: the cause, then what to do.
void preparationNeeded(const QString& cause) {
    ui::warning(cause + QStringLiteral("\nДля работы программы требуется предварительная "
                                       "подготовка. Воспользуйтесь пунктом <Cогласование данных>."),
                ui::Ok, kHelpStart);
}

}  // namespace

TStartForm::TStartForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TStartForm"));
    setWindowTitle(QStringLiteral("Учет доходов физических лиц"));
    LabelAbout = new QLabel(
        QStringLiteral("Учет доходов физических лиц (расчеты и подготовка отчетности"), this);
    LabelAbout->setAlignment(Qt::AlignCenter);
    QFont big = LabelAbout->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    LabelAbout->setFont(big);
    LabelVers = new QLabel(this);
    LabelVers->setAlignment(Qt::AlignCenter);
    LabelPath = new QLabel(QStringLiteral("Расположение"), this);
    LabelPath->setWordWrap(true);
    LabelHint = new QLabel(this);
    LabelHint->setWordWrap(true);
    LabelHint->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    progress_ = std::make_unique<Progress>(ProgressBar1);

    ButtonBegin = button(QStringLiteral("Начать работу"), this);
    Inic = button(QStringLiteral("Инициализация"), this);
    ButtonHelp = button(QStringLiteral("Помощь"), this);
    ButtonNazn = button(QStringLiteral("Общие замечания"), this);
    ButtonSmVr = button(QStringLiteral("Согласование данных"), this);
    Button2 = button(QStringLiteral("Выйти из программы"), this);
    Button2->setDefault(true);

    auto* buttons = new QGridLayout;
    buttons->addWidget(ButtonBegin, 0, 0);
    buttons->addWidget(Inic, 0, 1);
    buttons->addWidget(ButtonSmVr, 1, 0);
    buttons->addWidget(ButtonNazn, 1, 1);
    buttons->addWidget(ButtonHelp, 2, 0);
    buttons->addWidget(Button2, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelAbout);
    layout->addWidget(LabelVers);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(ProgressBar1);
    layout->addWidget(LabelPath);
    layout->addWidget(LabelHint);
    // Ties the window to its layout's size, so it grows and shrinks by itself as the bar and the
    // hint are shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(480);

    connect(ButtonBegin, &QPushButton::clicked, this, &TStartForm::ButtonBeginClick);
    connect(Inic, &QPushButton::clicked, this, &TStartForm::InicClick);
    connect(ButtonSmVr, &QPushButton::clicked, this, &TStartForm::ButtonSmVrClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TStartForm::ButtonHelpClick);
    connect(ButtonNazn, &QPushButton::clicked, this, &TStartForm::ButtonNaznClick);
    connect(Button2, &QPushButton::clicked, this, &TStartForm::Button2Click);

    LabelVers->setText(VersionLabel());
    showStartGate();
    FormCreate();
}

// Progress is complete only in this source file, and deleting it through the unique_ptr needs the
// complete type.
TStartForm::~TStartForm() = default;

void TStartForm::showStartGate() {
    const QString folder = sys::programFolder();
    const QString missing = FirstMissingStartFile();
    QString hint;
    // The folder comes first: with no write access, advice to build the indexes would not help. An
    // empty hint is what enables the button, so each obstacle must set one.
    if (!QFileInfo(folder).isWritable()) {
        hint = QStringLiteral(
                   "Папка %1 недоступна для записи: программа не сможет сохранить "
                   "данные. Разрешите запись в эту папку и запустите программу снова.")
                   .arg(folder);
    } else if (!missing.isEmpty()) {
        hint = QStringLiteral("Нет файла индекса %1. Нажмите \"Инициализация\".")
                   .arg(QString(missing).replace(u'\\', u'/'));
    }
    ButtonBegin->setEnabled(hint.isEmpty());
    ButtonBegin->setToolTip(hint);
    LabelHint->setText(hint);
    LabelHint->setVisible(!hint.isEmpty());
}

void TStartForm::FormCreate() {
    // Appends to the label's present text, whose bracket is still open, so it may run only once.
    // With a version digit of 7 the title ends in " 2007)".
    LabelAbout->setText(LabelAbout->text() + QStringLiteral(" 200") + VersionDigit() +
                        QLatin1Char(')'));
}

// LabelPath doubles as the status line of a running task; this puts the program folder back into
// it.
void TStartForm::FormActivate() {
    LabelPath->setText(QStringLiteral("Расположение ") + sys::programFolder() + QLatin1Char('/'));
}

void TStartForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TStartForm::setStatus(const QString& text) {
    LabelPath->setText(text);
    // repaint() draws at once; the update that setText schedules would wait for the event loop,
    // which the running task does not return to.
    LabelPath->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

IndexProgress* TStartForm::progress() {
    return progress_.get();
}

// Must be paired with endTask, or the dialog stays disabled under the wait cursor. Disabling the
// whole dialog also keeps a second task from being started.
void TStartForm::beginTask() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    setEnabled(false);
}

void TStartForm::endTask() {
    ProgressBar1->setValue(100);
    ProgressBar1->hide();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TStartForm::ButtonBeginClick() {
    std::unique_ptr<TDModSprav> sprav;
    try {
        SpisDModule = std::make_unique<TSpisDModule>();
        sprav = std::make_unique<TDModSprav>(sys::programFolder(), *ProgIni);
        OpenWorkTables(*SpisDModule, *sprav);
        // Holds bare pointers to both modules. Being local to the try block, the window is
        // destroyed before the modules are closed and released below, on the error paths too.
        TFormMain main({SpisDModule.get(), sprav.get()});
        hide();
        main.LabelOtchGod->setText(QStringLiteral("Отчетный год ") + sOtchGod);
        main.execModal();
    } catch (const xbase::XbaseError& e) {
        preparationNeeded(e.message());
    } catch (const RefDataError& e) {
        preparationNeeded(e.message());
    } catch (const std::exception& e) {
        // An amount out of range, a bad scale: the work cannot begin either.
        preparationNeeded(QString::fromUtf8(e.what()));
    }
    // Reached after success and after a caught failure alike. Either pointer may still be null if
    // its module could not be made, and tables opened before an error still have to be closed.
    if (SpisDModule)
        CloseAllApTable(*SpisDModule);
    if (sprav)
        CloseAllApTable(*sprav);
    sprav.reset();
    SpisDModule.reset();
    accept();
}

void TStartForm::InicClick() {
    beginTask();
    try {
        Inicialization(*this);
    } catch (const std::exception& e) {
        // An error the task does not report itself (an amount, a scale) ends it the same way.
        preparationNeeded(QString::fromUtf8(e.what()));
    }
    // The indexes may exist now, so the gate is judged again. The dialog is still disabled at this
    // point; ButtonBegin's own state takes effect when endTask enables it.
    showStartGate();
    endTask();
}

void TStartForm::ButtonSmVrClick() {
    beginTask();
    // Declared outside the try so that lines collected before a failure are still shown.
    QStringList protocol;
    try {
        ReconcileData(*this, protocol);
    } catch (const std::exception&) {
        ui::error(QStringLiteral("Сбой при согласовании структур данных. См. справку."),
                  ui::Ok | ui::Help, 60);
    }
    FormActivate();
    endTask();
    showProtocol(protocol, this);
}

void TStartForm::ButtonHelpClick() {
    ui::HelpService::show(kHelpStart);
}

void TStartForm::ButtonNaznClick() {
    ui::HelpService::show(kHelpNotes);
}

void TStartForm::Button2Click() {
    reject();
}

}  // namespace melta
