#pragma once
// Acting on a modal window that a later step of a window test opens.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace melta::test {

// Runs `act` once on the modal window of type T that a later step opens; after five seconds
// without it the test fails and the modal window up is closed.
template <class T>
void whenModal(std::function<void(T&)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
            poll->stop();
            poll->deleteLater();
            act(*d);
            return;
        }
        if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the expected window did not open";
            if (w)
                w->close();
        }
    });
    poll->start();
}

}  // namespace melta::test
