#pragma once
// The cell editor of the viewer: a window without caption or border whose one memo lies
// exactly over a highlighted cell of the preview, in the cell's font at the preview's zoom.
// Enter accepts; Escape or closing the window drops the edit. "[" and "]", typed or pasted,
// become blanks (a bracketed text would be read as an expression when the report program
// builds the form again). The accepted value is the memo's lines joined with no separator.
// The editor is made for one click and freed after it.

#include "platform/report/preview/PreviewWindow.h"

#include <QDialog>

class QTextEdit;

namespace melta::viewer {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Places the editor over the object of the preview's page shown, scrolling the preview so
    // that the cell is in sight. False when the window is too small to hold it there.
    bool placeOver(report::PreviewWindow& preview, const report::ObjectRef& view);
    // Text, alignment and font of the cell (font size scaled by zoom, truncated).
    void showCell(const report::ReportObject& cell, double zoom);

    QTextEdit* memo() const { return Memo1; }
    QString value() const;

    // Enter accepts the editor; the key then goes on to the memo.
    void Memo1KeyPress(int key);

private:
    QTextEdit* Memo1 = nullptr;
};

// The point size the editor uses for a cell font at a zoom: truncated, at least 1.
int EditorFontSize(double fontSize, double zoom);

}  // namespace melta::viewer
