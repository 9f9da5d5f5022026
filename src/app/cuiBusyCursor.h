#pragma once
// The hourglass while the program works without returning to the event loop (a file read or
// written, two images laid out for a comparison).
#include <QCursor>
#include <QGuiApplication>

class cuiBusyCursor {
public:
    cuiBusyCursor()
    {
        if (QGuiApplication::instance())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~cuiBusyCursor()
    {
        if (QGuiApplication::instance())
            QGuiApplication::restoreOverrideCursor();
    }
    cuiBusyCursor(const cuiBusyCursor&) = delete;
    cuiBusyCursor& operator=(const cuiBusyCursor&) = delete;
};
