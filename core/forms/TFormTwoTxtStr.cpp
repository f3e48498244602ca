/*
 * Shows a code page 866 text page by page and sends it to a printer or an editor. The constructor
 * cuts the file into pages_ once; from then on showPage is the one place that changes page_, the
 * memo's text and the label, and the paging buttons and the driver's print loop go through it.
 * Both ways of printing take their lines from pages_, while the editor's copy is made from the
 * file itself. The memo's font is also the font of the driver's printout, but has no effect on raw
 * printing.
 */
#include "core/forms/TFormTwoTxtStr.h"

#include "platform/sys/Process.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/CodePage.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RawPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 26;

}  // namespace

TFormTwoTxtStr::TFormTwoTxtStr(const QString& fileName, QWidget* parent)
    : QDialog(parent), fileName_(fileName), pages_(TxtPages::fromFile(fileName)) {
    setWindowTitle(QStringLiteral("Просмотр текста"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    // Buttons stand in the bar in the order of the add calls, so label_, added after the fourth,
    // follows the paging buttons.
    auto add = [&](const QString& text, const QString& hint) {
        QToolButton* b = addButton(text, hint);
        bar->addWidget(b);
        return b;
    };
    connect(add(QStringLiteral("|<"), QStringLiteral("К первой странице")), &QToolButton::clicked,
            this, &TFormTwoTxtStr::ButtonFirstClick);
    connect(add(QStringLiteral("<"), QStringLiteral("Предыдущая страница")), &QToolButton::clicked,
            this, &TFormTwoTxtStr::ButtonPriorClick);
    connect(add(QStringLiteral(">"), QStringLiteral("Следующая страница")), &QToolButton::clicked,
            this, &TFormTwoTxtStr::ButtonNextClick);
    connect(add(QStringLiteral(">|"), QStringLiteral("К последней странице")),
            &QToolButton::clicked, this, &TFormTwoTxtStr::ButtonLastClick);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("LabelPage"));
    bar->addWidget(label_);
    bar->addStretch();
    connect(
        add(QStringLiteral("Печать"), QStringLiteral("Печать на лазерном или струйном принтере")),
        &QToolButton::clicked, this, &TFormTwoTxtStr::printWithDialog);
    connect(add(QStringLiteral("Матричный"), QStringLiteral("Печать на матричном принтере")),
            &QToolButton::clicked, this, &TFormTwoTxtStr::printRawWithDialog);
    connect(add(QStringLiteral("Шрифт"), QStringLiteral("Выбор шрифта для печати")),
            &QToolButton::clicked, this, &TFormTwoTxtStr::chooseFont);
    connect(add(QStringLiteral("Редактор"), QStringLiteral("Вызов текстового редактора")),
            &QToolButton::clicked, this, [this] { openInEditor(); });
    connect(add(QStringLiteral("Помощь"), QString()), &QToolButton::clicked, this,
            [] { ui::HelpService::show(kHelpContext); });
    QToolButton* exit = add(QStringLiteral("Выход"), QString());
    connect(exit, &QToolButton::clicked, this, &QDialog::accept);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memo_);
    setWindowState(Qt::WindowMaximized);
    // Comes last because showPage writes to label_ and memo_, which are null until created above.
    showPage(1);
}

QToolButton* TFormTwoTxtStr::addButton(const QString& text, const QString& hint) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QString TFormTwoTxtStr::pageLabel() const {
    return label_->text();
}
QString TFormTwoTxtStr::shownText() const {
    return memo_->toPlainText();
}

// Only the lower bound is enforced here: with no pages ButtonLastClick passes 0, which becomes
// page 1, and the window shows empty text under "Стр. 1(0)". A page above pageCount() gives empty
// text too, so keeping to the upper bound is up to the caller.
void TFormTwoTxtStr::showPage(int page) {
    page_ = qMax(1, page);
    memo_->setPlainText(pages_.pageLines(page_).join(QLatin1Char('\n')));
    label_->setText(QStringLiteral("Стр. %1(%2)").arg(page_).arg(pageCount()));
}

void TFormTwoTxtStr::ButtonPriorClick() {
    if (page_ > 1)
        showPage(page_ - 1);
}

void TFormTwoTxtStr::ButtonNextClick() {
    if (page_ < pageCount())
        showPage(page_ + 1);
}

// Leaves the viewer on the last page printed, because each page is shown as it is drawn;
// printWithDialog puts the user's page back afterwards.
void TFormTwoTxtStr::printPages(QPrinter& printer, int from, int to) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        ui::error(QStringLiteral("Ошибка принтера"));
        return;
    }
    QFont font = memo_->font();
    // Rebinds the screen font to the printer's resolution, so that the metrics taken below are in
    // the units in which the painter draws.
    painter.setFont(QFont(font, painter.device()));
    const int lineHeight = painter.fontMetrics().lineSpacing();
    from = qMax(from, 1);
    to = qMin(to, pageCount());
    for (int p = from; p <= to; ++p) {
        showPage(p);
        // drawText takes the baseline, not the top of the line, so the first line starts one
        // ascent down: with an ascent of 80 and a spacing of 100 the baselines are 80, 180, 280.
        int y = painter.fontMetrics().ascent();
        for (const QString& line : pages_.pageLines(p)) {
            painter.drawText(0, y, line);
            y += lineHeight;
        }
        // A new sheet is asked for only between pages: for 2 to 4 that is after 2 and 3, so no
        // blank sheet follows the last.
        if (p < to)
            printer.newPage();
    }
    painter.end();
}

bool TFormTwoTxtStr::printPagesRaw(const QString& printerName, int from, int to) {
    const int current = page_;
    QString error;
    const bool ok = ui::RawPrinter::print(pages_.rawPages(from, to), printerName, &error);
    showPage(current);
    if (!ok)
        ui::error(error);
    return ok;
}

// The dialog leaves the user's choice in printer, which the caller goes on to use. from and to
// cover the whole text unless a page range was chosen, and stay untouched on cancel.
bool TFormTwoTxtStr::askPageRange(QPrinter& printer, bool toFile, int& from, int& to) {
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    dialog.setFromTo(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (toFile)
        dialog.setOption(QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    from = 1;
    to = pageCount();
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    return true;
}

void TFormTwoTxtStr::printWithDialog() {
    if (pageCount() == 0)
        return;
    QPrinter printer;
    int from = 0, to = 0;
    if (!askPageRange(printer, true, from, to))
        return;
    const int current = page_;
    printPages(printer, from, to);
    showPage(current);
}

void TFormTwoTxtStr::printRawWithDialog() {
    if (pageCount() == 0)
        return;
    // This printer is never painted on; it only carries the name and page range from the dialog to
    // printPagesRaw.
    QPrinter printer;
    int from = 0, to = 0;
    if (askPageRange(printer, false, from, to))
        printPagesRaw(printer.printerName(), from, to);
}

void TFormTwoTxtStr::chooseFont() {
    QFontDialog dialog(memo_->font(), this);
    dialog.setOption(QFontDialog::MonospacedFonts);
    if (dialog.exec() == QDialog::Accepted)
        memo_->setFont(dialog.selectedFont());
}

// The file is read again in full, so text past the last page kept in pages_ reaches the editor as
// well. The folder is made before the copy is opened in it, and the flush brings a write error to
// light before the editor is started.
QString TFormTwoTxtStr::openInEditor() {
    const QString folder = programFolder_.isEmpty() ? sys::programFolder() : programFolder_;
    const QString tmp = QDir(folder).filePath(QStringLiteral("TMP"));
    QFile source(fileName_);
    QTemporaryFile target(QDir(tmp).filePath(QStringLiteral("DocXXXXXX.txt")));
    // The editor reads the copy after this object is gone, so the file must outlive it.
    target.setAutoRemove(false);
    // The desktop's editors read UTF-8: the copy is decoded from 866 into it.
    if (!QDir().mkpath(tmp) || !source.open(QIODevice::ReadOnly) || !target.open() ||
        target.write(text::fromOem(source.readAll()).toUtf8()) < 0 || !target.flush()) {
        ui::error(QStringLiteral("Сбой в момент вызова редактора WordPad."));
        return {};
    }
    const QString path = target.fileName();
    target.close();
    if (!sys::openDocument(path)) {
        ui::error(QStringLiteral("Сбой в момент вызова редактора WordPad."));
        return {};
    }
    return path;
}

void ViewTxtFile(const QString& fileName, QWidget* parent) {
    if (!QFileInfo::exists(fileName))
        return;
    // A trial open: TxtPages::fromFile answers an unreadable file with an empty set of pages and
    // no message, so the failure has to be reported here.
    if (QFile file(fileName); !file.open(QIODevice::ReadOnly)) {
        ui::error(QStringLiteral("Ошибка чтения файла %1.").arg(fileName));
        return;
    }
    TFormTwoTxtStr form(fileName, parent);
    form.exec();
}

}  // namespace melta
