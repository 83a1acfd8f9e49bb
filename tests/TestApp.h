#pragma once
// The one QApplication of a widget test program, created on first use. It is
// never destroyed: Qt's statics outlive the test's.
#include <QApplication>

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "tessera-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
