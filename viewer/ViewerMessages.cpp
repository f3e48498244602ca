/*
 * Sends each message either to a modal box or to an installed sink, a choice made in one place,
 * show().
 */
#include "viewer/ViewerMessages.h"

#include <QMessageBox>
#include <QPushButton>

namespace melta::viewer {

namespace {

// A local static is built on first use, so a sink can be set at any point of start-up.
MessageSink& sink() {
    static MessageSink s;
    return s;
}

void show(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    // The sink receives the text alone, so it cannot tell an error from information.
    if (sink()) {
        sink()(text);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Просмотр отчета"), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("ОК"));
    box.exec();
}

}  // namespace

void setMessageSink(MessageSink s) {
    sink() = std::move(s);
}

void errorBox(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Critical, text);
}

void informationBox(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, text);
}

}  // namespace melta::viewer
