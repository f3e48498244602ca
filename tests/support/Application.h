#pragma once
// One QApplication for a window test program, made on first use (tests run offscreen).

#include <QApplication>

namespace melta::test {

inline QApplication& application() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static int argc = 1;
    static char name[] = "melta_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may be gone by the time a static would be.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace melta::test
