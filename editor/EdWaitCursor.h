#pragma once
// The wait cursor for as long as the object lives.

#include <QCursor>
#include <QGuiApplication>

class TEdWaitCursor {
public:
    TEdWaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~TEdWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TEdWaitCursor(const TEdWaitCursor&) = delete;
    TEdWaitCursor& operator=(const TEdWaitCursor&) = delete;
};
