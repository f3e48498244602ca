/*
 * Lays a frameless text editor over one cell of the preview and gives back the edited text.
 * placeOver scrolls the preview until the cell fits and sets the window's geometry, showCell fills
 * the memo in the cell's look, and value reads the result. The memo reports its key presses to the
 * dialog, which is how Enter closes the editor.
 */
#include "viewer/TForm2.h"

#include "platform/report/preview/PreviewPageView.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace melta::viewer {

namespace {

QString withoutBrackets(QString text) {
    text.replace(QLatin1Char('['), QLatin1Char(' '));
    text.replace(QLatin1Char(']'), QLatin1Char(' '));
    return text;
}

class CellMemo : public QTextEdit {
public:
    CellMemo(TForm2* form) : QTextEdit(form), form_(form) {}

protected:
    // The dialog sees the key first, so Enter accepts the edit and then still puts a line break
    // into the memo. value() takes that break out again: "12" followed by Enter is read back as
    // "12".
    void keyPressEvent(QKeyEvent* event) override {
        form_->Memo1KeyPress(event->key());
        if (event->text() == u"[" || event->text() == u"]") {
            insertPlainText(QStringLiteral(" "));
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText()) {
            insertPlainText(withoutBrackets(source->text()));
        }
    }

private:
    TForm2* form_;
};

// The rectangle of the cell in the viewport of the preview's scroll area.
QRect cellInViewport(report::PreviewWindow& preview, int index) {
    // The mapped place changes with each scroll, so callers ask again instead of keeping the
    // result. The 4 added pixels of height count in the fit test too.
    const QRect r = preview.pageView()->objectRect(index);
    const QPoint topLeft = preview.pageView()->mapTo(preview.scrollArea()->viewport(), r.topLeft());
    return QRect(topLeft, QSize(r.width(), r.height() + 4));
}

}  // namespace

// The floor of 1 is needed because Qt refuses point sizes of 0 or less: 10 at zoom 0.75 gives 7,
// while 8 at 0.1 truncates to 0 and becomes 1.
int EditorFontSize(double fontSize, double zoom) {
    return qMax(1, int(std::trunc(fontSize * zoom)));
}

TForm2::TForm2(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Together with the memo's minimum of 1 by 1 this lets the window shrink to the size of a
    // small cell.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    Memo1 = new CellMemo(this);
    Memo1->setMinimumSize(1, 1);
    Memo1->setAcceptRichText(false);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(Memo1);
    resize(688, 453);
}

bool TForm2::placeOver(report::PreviewWindow& preview, const report::ObjectRef& view) {
    QScrollArea* scroll = preview.scrollArea();
    QScrollBar* vertical = scroll->verticalScrollBar();
    QScrollBar* horizontal = scroll->horizontalScrollBar();
    const QSize room = scroll->viewport()->size();
    // QRect::bottom() is the last pixel inside, hence the + 1: in a viewport 400 high, a cell at
    // top 380 with height 24 ends at pixel 403 and gives 4 to scroll.
    const auto overBottom = [&] {
        return cellInViewport(preview, view.index).bottom() + 1 - room.height();
    };
    const auto overRight = [&] {
        return cellInViewport(preview, view.index).right() + 1 - room.width();
    };
    if (int d = overBottom(); d > 0) {
        vertical->setValue(vertical->value() + d);
    }
    if (int d = overRight(); d > 0) {
        horizontal->setValue(horizontal->value() + d);
    }
    // Top and left come after bottom and right, so for a cell larger than the viewport the upper
    // left corner wins, and the check below then finds the overflow and returns false.
    if (int d = -cellInViewport(preview, view.index).top(); d > 0) {
        vertical->setValue(vertical->value() - d);
    }
    if (int d = -cellInViewport(preview, view.index).left(); d > 0) {
        horizontal->setValue(horizontal->value() - d);
    }
    if (overBottom() > 0 || overRight() > 0) {
        return false;
    }
    const QRect cell = cellInViewport(preview, view.index);
    setGeometry(QRect(scroll->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
    return true;
}

void TForm2::showCell(const report::ReportObject& cell, double zoom) {
    Qt::Alignment alignment = Qt::AlignLeft;
    if (cell.hAlign == report::HAlign::Right) {
        alignment = Qt::AlignRight;
    } else if (cell.hAlign == report::HAlign::Center) {
        alignment = Qt::AlignHCenter;
    }
    // The option is read, changed and put back so that its other settings survive.
    QTextOption option = Memo1->document()->defaultTextOption();
    option.setAlignment(alignment);
    Memo1->document()->setDefaultTextOption(option);
    QFont font(cell.font.family);
    font.setPointSize(EditorFontSize(cell.font.size, zoom));
    font.setBold(cell.font.style & report::kBold);
    font.setItalic(cell.font.style & report::kItalic);
    font.setUnderline(cell.font.style & report::kUnderline);
    font.setStrikeOut(cell.font.style & report::kStrikeOut);
    Memo1->setFont(font);
    Memo1->document()->setDefaultFont(font);
    Memo1->setPlainText(cell.text);
    Memo1->moveCursor(QTextCursor::End);
}

QString TForm2::value() const {
    QString text = Memo1->toPlainText();
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.remove(QChar(QChar::ParagraphSeparator));
    text.remove(QChar(QChar::LineSeparator));
    return text;
}

void TForm2::Memo1KeyPress(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
    }
}

}  // namespace melta::viewer
