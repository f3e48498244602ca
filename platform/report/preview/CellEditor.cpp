/*
 * A frameless dialog holding one text field, laid over a cell to edit its text in place. The
 * constructor fills the field with the cell's text, all selected, in the cell's font scaled by the
 * zoom. An event filter on the field turns Enter into accept and Escape into reject. The cell
 * itself is not changed; the edited text is had from text().
 */
#include "platform/report/preview/CellEditor.h"

#include "platform/report/FontMap.h"
#include "platform/report/ReportObject.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace melta::report {

CellEditor::CellEditor(const ReportObject& cell, const QRect& screenRect, double zoom,
                       QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edit_ = new QPlainTextEdit(this);
    edit_->setFrameShape(QFrame::NoFrame);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = toQFont(cell.font);
    font.setPointSizeF(font.pointSizeF() * zoom);
    edit_->setFont(font);
    edit_->setPlainText(cell.text);
    edit_->selectAll();
    edit_->installEventFilter(this);
    // Tiny minimum sizes here and on the dialog let it shrink to a small cell.
    edit_->setMinimumSize(1, 1);
    layout->addWidget(edit_);
    setMinimumSize(1, 1);
    // Four pixels taller than the cell, and kept in a member because showEvent has to apply it
    // again.
    target_ = screenRect.adjusted(0, 0, 0, 4);
    setGeometry(target_);
}

void CellEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setGeometry(target_);  // a dialog would centre itself over its parent
}

QString CellEditor::text() const {
    return edit_->toPlainText();
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Caught before the field sees the key, so Enter closes the dialog instead of adding a
        // line, with Shift held too, as modifiers are not looked at.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace melta::report
