#pragma once
// The preview of a prepared report: one page at a time with zoom, find, first / previous /
// next / last page, print, export through a registry of filters, help and close; hooks for
// extra toolbar buttons, for help, for printing and for clicks on objects (yellow and aqua
// memos are the editable cells; what an edit does is the caller's affair). The window shows
// the report it is given and edits it in place (text and fill changes, then refresh()); the
// caller owns the report and the registry, which must outlive the window.

#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/export/ExportRegistry.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace melta::report {

class PreviewPageView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum Button {
        kZoom = 1,
        kFind = 2,
        kPages = 4,
        kPrint = 8,
        kExport = 16,
        kHelp = 32,
        kClose = 64,
        kAllButtons = 127
    };

    explicit PreviewWindow(PreparedReport* report, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The report shown (not owned).
    const PreparedReport* report() const { return report_; }

    // Which of the standard buttons show (an OR of Button values).
    void setButtons(int buttons);
    // Adds a button after the standard ones; the window owns the action.
    QAction* addButton(const QString& text, std::function<void()> onClick,
                       const QString& toolTip = QString());
    // The filters the export button offers; without one the standard registry is used.
    void setExportRegistry(ExportRegistry* registry);

    std::function<void(ObjectRef ref)> onObjectClick;
    std::function<void()> onHelp;
    // Replaces the print button's own action (which is print()).
    std::function<void()> onPrint;
    RenderOptions printOptions;  // used by print()

    // Index of the page shown; navigation passes over hidden pages.
    int currentPage() const;
    void setCurrentPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    int shownPageCount() const;

    double zoom() const;
    void setZoom(double zoom);  // 1.0 = 100 %
    void fitPageWidth();
    void fitWholePage();

    // Finds text (without regard to case) in memo texts after the last found object, or from
    // the first page; shows its page and marks it. False when there is no further match.
    bool find(const QString& text, bool fromStart = false);
    ObjectRef lastFound() const { return found_; }

    // The print dialog (a PDF file when no printer is installed) with printOptions.
    void print();
    // Exports with a filter into path; false with a message box when it fails.
    bool exportWith(ExportFilter* filter, const QString& path);
    // Redraws after the report has been changed.
    void refresh();

    // Opens a CellEditor over an editable cell (a yellow or aqua memo) of the page shown; the
    // accepted text, or nullopt when cancelled or when the object is no editable cell. The
    // report is left as it is.
    std::optional<QString> editCell(ObjectRef ref);

    // Where an object lies on the screen (for an editor placed over a cell); empty when it is
    // not on the page shown.
    QRect objectRectOnScreen(ObjectRef ref) const;
    PreviewPageView* pageView() const { return view_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint& position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void showPage(int page);
    void updatePageLabel();
    void askFind();
    void askExport();
    void zoomChosen(int index);
    void objectClicked(int objectIndex);
    void applyFit();

    PreparedReport* report_;
    std::unique_ptr<ExportRegistry> standardRegistry_;
    ExportRegistry* registry_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PreviewPageView* view_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction* zoomAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QList<QAction*> pageActions_;
    QAction* printAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    int current_ = -1;
    enum class Fit { None, Width, Page } fit_ = Fit::None;
    QString findText_;
    ObjectRef found_;
};

}  // namespace melta::report
