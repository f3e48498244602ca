#pragma once
// A borderless editor laid exactly over an editable cell of the preview, with the cell's text
// and its font at the preview's zoom. Enter accepts, Escape cancels; what the value does is
// the caller's affair. "[" and "]" are typed as they stand: the value is literal text.

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace melta::report {

struct ReportObject;

class CellEditor : public QDialog {
    Q_OBJECT
public:
    // screenRect: where the cell lies on the screen; zoom: the preview's zoom.
    CellEditor(const ReportObject& cell, const QRect& screenRect, double zoom,
               QWidget* parent = nullptr);
    QString text() const;
    QPlainTextEdit* edit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* edit_;
    QRect target_;
};

}  // namespace melta::report
