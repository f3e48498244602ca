#include "platform/ui/EnterNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace melta::ui {
namespace {

class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != window_ || !movesOn(w))
            return false;
        QWidget* next = w;
        // The focus chain of the window: take the next widget that takes the keyboard.
        for (int guard = 0; guard < 1000; ++guard) {
            next = next->nextInFocusChain();
            if (next == w)
                return false;
            if (next->window() == window_ && next->isVisibleTo(window_) && next->isEnabled() &&
                (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    static bool movesOn(QWidget* w) {
        return !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTextEdit*>(w) &&
               !qobject_cast<QPlainTextEdit*>(w);
    }
    QWidget* window_;
};

}  // namespace

void installEnterNavigation(QWidget* window) {
    // Key events go to the focused child; a filter on the application sees them first. The
    // filter is a child of the window and goes with it.
    qApp->installEventFilter(new EnterFilter(window));
}

}  // namespace melta::ui
