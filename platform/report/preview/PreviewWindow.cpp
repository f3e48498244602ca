/*
 * Runs the preview dialog around a page view inside a scroll area. Page changes end in showPage(),
 * which sets current_, hands the page to the view, puts the search mark back, refits the zoom and
 * rewrites the label. Page numbers are indexes into report_->pages; stepping and counting go
 * through visiblePages(), so hidden pages are left out. fit_ remembers a fitting mode and is
 * applied again on page changes and resizes, while a fixed zoom clears it. Clicks travel from the
 * view through objectClicked() to the caller's hook, and editCell() only returns the text typed.
 */
#include "platform/report/preview/PreviewWindow.h"

#include "platform/report/ReportPrinter.h"
#include "platform/report/preview/CellEditor.h"
#include "platform/report/preview/PreviewPageView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace melta::report {

namespace {

const double kZooms[] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0};
// The two fitting items follow the six entries of kZooms in the box, hence 6 and 7; a new zoom in
// the table moves both.
constexpr int kFitWidthItem = 6;
constexpr int kFitPageItem = 7;

void warn(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Предварительный просмотр"), text,
                    QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

}  // namespace

// The order matters: firstPage() writes to the view and the page label, so the view and the
// toolbar must exist by then.
PreviewWindow::PreviewWindow(PreparedReport* report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    layout->addWidget(toolbar_);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PreviewPageView;
    view_->onObjectClick = [this](int index) { objectClicked(index); };
    // The scroll area takes ownership of the view. It must not resize it, because the view sets
    // its own size from page and zoom.
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_, 1);
    buildToolbar();
    firstPage();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolbar() {
    zoomBox_ = new QComboBox(toolbar_);
    for (double z : kZooms) {
        zoomBox_->addItem(QStringLiteral("%1%").arg(int(z * 100)));
    }
    zoomBox_->addItem(QStringLiteral("По ширине"));
    zoomBox_->addItem(QStringLiteral("Страница целиком"));
    // Item 3 is 1.0, the zoom a new view starts with.
    zoomBox_->setCurrentIndex(3);
    zoomBox_->setToolTip(QStringLiteral("Масштаб"));
    // activated comes only from a choice by the user, so setCurrentIndex() in setZoom() does not
    // lead back into zoomChosen().
    connect(zoomBox_, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    // A widget in a toolbar is shown and hidden through its action, which setButtons() needs.
    zoomAction_ = toolbar_->addWidget(zoomBox_);

    findAction_ = toolbar_->addAction(QStringLiteral("Найти"), this, &PreviewWindow::askFind);
    findAction_->setShortcut(QKeySequence::Find);
    // This action has no button; adding it to the window is what makes its shortcut work. It calls
    // find() without fromStart and so goes on after the last match.
    findNextAction_ = new QAction(this);
    findNextAction_->setShortcut(QKeySequence::FindNext);
    connect(findNextAction_, &QAction::triggered, this, [this] {
        if (!findText_.isEmpty() && !find(findText_)) {
            QMessageBox::information(this, QStringLiteral("Поиск"),
                                     QStringLiteral("Текст не найден."));
        }
    });
    addAction(findNextAction_);

    pageActions_ << toolbar_->addAction(QStringLiteral("Первая"), this, &PreviewWindow::firstPage);
    pageActions_ << toolbar_->addAction(QStringLiteral("Предыдущая"), this,
                                        &PreviewWindow::previousPage);
    pageLabel_ = new QLabel(toolbar_);
    pageLabel_->setMargin(6);
    pageActions_ << toolbar_->addWidget(pageLabel_);
    pageActions_ << toolbar_->addAction(QStringLiteral("Следующая"), this,
                                        &PreviewWindow::nextPage);
    pageActions_ << toolbar_->addAction(QStringLiteral("Последняя"), this,
                                        &PreviewWindow::lastPage);

    printAction_ = toolbar_->addAction(QStringLiteral("Печать"), this, [this] {
        // The hook is looked up at each click, so it can be set or cleared after construction.
        if (onPrint) {
            onPrint();
        } else {
            print();
        }
    });
    exportAction_ =
        toolbar_->addAction(QStringLiteral("Сохранить"), this, &PreviewWindow::askExport);
    helpAction_ = toolbar_->addAction(QStringLiteral("Помощь"), this, [this] {
        if (onHelp) {
            onHelp();
        }
    });
    helpAction_->setShortcut(QKeySequence::HelpContents);
    closeAction_ = toolbar_->addAction(QStringLiteral("Закрыть"), this, &QDialog::reject);
}

void PreviewWindow::setButtons(int buttons) {
    zoomAction_->setVisible(buttons & kZoom);
    findAction_->setVisible(buttons & kFind);
    // A disabled action does not answer its shortcut.
    findAction_->setEnabled(buttons & kFind);
    for (QAction* a : pageActions_) {
        a->setVisible(buttons & kPages);
    }
    printAction_->setVisible(buttons & kPrint);
    exportAction_->setVisible(buttons & kExport);
    helpAction_->setVisible(buttons & kHelp);
    closeAction_->setVisible(buttons & kClose);
}

QAction* PreviewWindow::addButton(const QString& text, std::function<void()> onClick,
                                  const QString& toolTip) {
    QAction* action = toolbar_->addAction(text);
    if (!toolTip.isEmpty()) {
        action->setToolTip(toolTip);
    }
    connect(action, &QAction::triggered, this, [onClick = std::move(onClick)] { onClick(); });
    return action;
}

void PreviewWindow::setExportRegistry(ExportRegistry* registry) {
    // With null, the next export falls back to the standard registry.
    registry_ = registry;
}

int PreviewWindow::currentPage() const {
    return current_;
}

int PreviewWindow::shownPageCount() const {
    return int(report_->visiblePages().size());
}

// An index outside the report blanks the view and sets current_ to -1. Otherwise the view receives
// a pointer into report_->pages, so after a change that moves the pages refresh() must hand over
// the new address.
void PreviewWindow::showPage(int page) {
    if (page < 0 || page >= report_->pageCount()) {
        current_ = -1;
        view_->setPage(nullptr, -1);
    } else {
        current_ = page;
        view_->setPage(&report_->pages[page], page);
    }
    // setPage() has dropped the mark; it returns only when the last match lies on this page.
    if (found_.page != current_) {
        view_->setMarked(-1);
    } else {
        view_->setMarked(found_.index);
    }
    // Pages can differ in size, so a fitting zoom is worked out anew for each one.
    applyFit();
    updatePageLabel();
}

// A hidden or nonexistent page is ignored. A page that is accepted starts at its top, whereas
// refresh() keeps the scroll position by calling showPage() directly.
void PreviewWindow::setCurrentPage(int page) {
    const QVector<int> shown = report_->visiblePages();
    if (shown.contains(page)) {
        showPage(page);
        scroll_->verticalScrollBar()->setValue(0);
    }
}

void PreviewWindow::firstPage() {
    const QVector<int> shown = report_->visiblePages();
    showPage(shown.isEmpty() ? -1 : shown.first());
}

void PreviewWindow::lastPage() {
    const QVector<int> shown = report_->visiblePages();
    showPage(shown.isEmpty() ? -1 : shown.last());
}

// Takes the first visible index above current_, relying on ascending order: with 0, 2 and 5
// visible, page 2 leads to 5. On the last page nothing happens.
void PreviewWindow::nextPage() {
    for (int p : report_->visiblePages()) {
        if (p > current_) {
            setCurrentPage(p);
            return;
        }
    }
}

void PreviewWindow::previousPage() {
    const QVector<int> shown = report_->visiblePages();
    // From the end, so the nearest lower page is met first: with 0, 2 and 5 visible, page 5 leads
    // to 2.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (*it < current_) {
            setCurrentPage(*it);
            return;
        }
    }
}

void PreviewWindow::updatePageLabel() {
    const QVector<int> shown = report_->visiblePages();
    // The position counts visible pages from 1: with 0, 2 and 5 visible, page 2 is shown as 2 of
    // 3. With no page shown, indexOf() gives -1 and the position is 0.
    const int position = int(shown.indexOf(current_)) + 1;
    pageLabel_->setText(QStringLiteral("Страница %1 из %2").arg(position).arg(shown.size()));
}

double PreviewWindow::zoom() const {
    return view_->zoom();
}

void PreviewWindow::setZoom(double zoom) {
    // Cleared first, or the next page change or resize would replace the zoom asked for.
    fit_ = Fit::None;
    view_->setZoom(zoom);
    for (int i = 0; i < kFitWidthItem; ++i) {
        if (qFuzzyCompare(kZooms[i], zoom)) {
            zoomBox_->setCurrentIndex(i);
        }
    }
}

void PreviewWindow::fitPageWidth() {
    fit_ = Fit::Width;
    applyFit();
}

void PreviewWindow::fitWholePage() {
    fit_ = Fit::Page;
    applyFit();
}

void PreviewWindow::applyFit() {
    if (fit_ == Fit::None || current_ < 0) {
        return;
    }
    const QSizeF page = report_->pages[current_].size;
    // The 24 pixels cover the view's 10-pixel border on both sides and leave 4 spare.
    const QSize room = scroll_->viewport()->size() - QSize(24, 24);
    double z = room.width() / page.width();
    if (fit_ == Fit::Page) {
        // The smaller ratio makes both sides fit: room 800 x 600 and a page of 400 x 600 give 2.0
        // by width but 1.0 for the whole page. The view then limits the result to 0.1 to 10.
        z = qMin(z, room.height() / page.height());
    }
    view_->setZoom(z);
}

void PreviewWindow::zoomChosen(int index) {
    if (index == kFitWidthItem) {
        fitPageWidth();
    } else if (index == kFitPageItem) {
        fitWholePage();
    } else if (index >= 0 && index < kFitWidthItem) {
        fit_ = Fit::None;
        view_->setZoom(kZooms[index]);
    }
}

bool PreviewWindow::find(const QString& text, bool fromStart) {
    if (text.isEmpty()) {
        return false;
    }
    // The same text, compared without case, goes on from found_; another text starts over.
    if (fromStart || text.compare(findText_, Qt::CaseInsensitive) != 0) {
        found_ = ObjectRef();
    }
    findText_ = text;
    for (int p : report_->visiblePages()) {
        if (found_.isValid() && p < found_.page) {
            continue;
        }
        const auto& objects = report_->pages[p].objects;
        // After a match at page 2, object 4, pages 0 and 1 are skipped, page 2 starts at object 5
        // and later pages at 0.
        const int start = (found_.isValid() && p == found_.page) ? found_.index + 1 : 0;
        for (int i = start; i < objects.size(); ++i) {
            if (objects[i].kind == ObjectKind::Memo && objects[i].visible &&
                objects[i].text.contains(text, Qt::CaseInsensitive)) {
                // found_ must be set before showPage(), which takes the mark from it, and the page
                // must be shown before objectRect() can measure the object.
                found_ = ObjectRef{p, i};
                showPage(p);
                scroll_->ensureVisible(view_->objectRect(i).center().x(),
                                       view_->objectRect(i).center().y());
                return true;
            }
        }
    }
    // found_ keeps the last match, so repeating the search fails again instead of wrapping round
    // to the first page.
    return false;
}

void PreviewWindow::askFind() {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("Поиск"), QStringLiteral("Найти текст:"),
                              QLineEdit::Normal, findText_, &ok);
    // The dialog searches from the first page even for an unchanged text; the find-next shortcut
    // is the way to continue.
    if (ok && !text.isEmpty() && !find(text, true)) {
        QMessageBox::information(this, QStringLiteral("Поиск"), QStringLiteral("Текст не найден."));
    }
}

void PreviewWindow::print() {
    QString error;
    // A false result with an empty error shows no message.
    if (!ReportPrinter::printWithDialog(*report_, this, printOptions, &error) && !error.isEmpty()) {
        warn(this, error);
    }
}

bool PreviewWindow::exportWith(ExportFilter* filter, const QString& path) {
    QString error;
    // A PDF is a page as printed: the editable cells lose their colours, as on paper.
    PreparedReport paper;
    const PreparedReport* source = report_;
    if (filter->extension().compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0) {
        // The colours are removed in a copy, so the report on screen keeps its own. The copy is
        // declared outside this block because source still points to it during the export.
        paper = *report_;
        for (PreparedPage& page : paper.pages) {
            for (ReportObject& object : page.objects) {
                if (object.isEditableCell()) {
                    object.fill = kNoColor;
                }
            }
        }
        source = &paper;
    }
    if (!filter->exportReport(*source, path, &error)) {
        warn(this, error);
        return false;
    }
    return true;
}

void PreviewWindow::askExport() {
    if (report_->pageCount() == 0) {
        return;
    }
    if (!registry_) {
        // Built on the first export that needs it and owned by the window, so later exports reuse
        // it.
        if (!standardRegistry_) {
            standardRegistry_ = ExportRegistry::standard();
        }
        registry_ = standardRegistry_.get();
    }
    QString chosen;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить отчет"), QString(), registry_->fileDialogFilter(), &chosen);
    if (path.isEmpty()) {
        return;
    }
    // The extension typed decides first, the filter chosen in the dialog second. With a .pdf
    // filter chosen, "report" is saved as "report.pdf", while "report.pdf" stays as it is.
    ExportFilter* filter = registry_->findByFileName(path);
    if (!filter) {
        for (const auto& f : registry_->filters()) {
            if (f->description() == chosen) {
                filter = f.get();
            }
        }
    }
    if (filter) {
        exportWith(filter, path.endsWith(filter->extension(), Qt::CaseInsensitive)
                               ? path
                               : path + filter->extension());
    }
}

void PreviewWindow::refresh() {
    // The range is tested first, so pages[current_] is read only for a page that still exists. A
    // page removed or hidden since then gives way to the first visible one.
    if (current_ >= report_->pageCount() || (current_ >= 0 && !report_->pages[current_].visible)) {
        firstPage();
    } else {
        showPage(current_);
    }
    view_->update();
}

void PreviewWindow::objectClicked(int objectIndex) {
    if (onObjectClick) {
        onObjectClick(ObjectRef{current_, objectIndex});
    }
}

std::optional<QString> PreviewWindow::editCell(ObjectRef ref) {
    const ReportObject* cell = report_->object(ref);
    // The view can measure only the page it shows, so a cell on another page is refused.
    if (!cell || !cell->isEditableCell() || ref.page != current_) {
        return std::nullopt;
    }
    // Let the scroll area place the page first, so the editor lands on the cell.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect r = view_->objectRect(ref.index);
    // Margins of half the cell around its centre bring the whole cell into view: 200 wide at
    // centre x = 300 asks for 200 to 400.
    scroll_->ensureVisible(r.center().x(), r.center().y(), r.width() / 2, r.height() / 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The screen position is taken after scrolling, since scrolling moves the view and would leave
    // the editor beside its cell.
    CellEditor editor(*cell, objectRectOnScreen(ref), zoom(), this);
    if (editor.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return editor.text();
}

QRect PreviewWindow::objectRectOnScreen(ObjectRef ref) const {
    if (ref.page != current_) {
        return QRect();
    }
    const QRect r = view_->objectRect(ref.index);
    // Only the corner is mapped; objectRect() has already applied the zoom to the size. A null
    // rectangle stays null instead of gaining a screen position.
    return r.isNull() ? r : QRect(view_->mapToGlobal(r.topLeft()), r.size());
}

QPoint PreviewWindow::scrollPosition() const {
    return QPoint(scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value());
}

// Scroll bars limit values to their current range, so page and zoom must be set before a position
// is restored.
void PreviewWindow::setScrollPosition(const QPoint& position) {
    scroll_->horizontalScrollBar()->setValue(position.x());
    scroll_->verticalScrollBar()->setValue(position.y());
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            nextPage();
            return;
        case Qt::Key_PageUp:
            previousPage();
            return;
        case Qt::Key_Home:
            // Home and End turn pages only with Ctrl; alone they go to QDialog, as do other keys
            // such as Escape.
            if (event->modifiers() & Qt::ControlModifier) {
                firstPage();
                return;
            }
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) {
                lastPage();
                return;
            }
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(event);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Changes the zoom only in a fitting mode; a fixed zoom survives resizing.
    applyFit();
}

}  // namespace melta::report
