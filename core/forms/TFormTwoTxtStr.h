#pragma once
// "Просмотр текста": the read-only viewer of the program's text outputs (the protocol, text
// reports, written files). It shows one page of TxtPages at a time, pages with four buttons,
// prints through the printer driver or raw to a line printer, chooses a fixed-pitch font and
// hands the text to the desktop's editor. A missing file gives an empty viewer.

#include "core/forms/TxtPages.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QToolButton;

namespace melta {

class TFormTwoTxtStr : public QDialog {
    Q_OBJECT
public:
    explicit TFormTwoTxtStr(const QString& fileName, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    int pageCount() const { return pages_.pageCount(); }
    const TxtPages& pages() const { return pages_; }
    QString pageLabel() const;
    QString shownText() const;
    void showPage(int page);

    // The program folder whose TMP\ receives the editor's copy (default: the program folder).
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // Pages from..to through the driver: each page's text, then a new page.
    void printPages(QPrinter& printer, int from, int to);
    // Pages from..to raw to the named printer; reports "Ошибка принтера ..." and returns false
    // when the printer cannot take them.
    bool printPagesRaw(const QString& printerName, int from, int to);
    // Copies the file, decoded, to TMP\Doc*.txt and opens it in the desktop's editor.
    // Returns the copy's path, empty on failure (already reported).
    QString openInEditor();

    void ButtonFirstClick() { showPage(1); }
    void ButtonPriorClick();
    void ButtonNextClick();
    void ButtonLastClick() { showPage(pageCount()); }

private:
    // The print dialog over the pages; false when cancelled, else the range chosen.
    bool askPageRange(QPrinter& printer, bool toFile, int& from, int& to);
    void printWithDialog();
    void printRawWithDialog();
    void chooseFont();
    QToolButton* addButton(const QString& text, const QString& hint);

    QString fileName_;
    QString programFolder_;
    TxtPages pages_;
    int page_ = 1;
    QLabel* label_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

// Shows the file modally in the viewer when it exists; a file that cannot be read is reported.
void ViewTxtFile(const QString& fileName, QWidget* parent = nullptr);

}  // namespace melta
