#pragma once
// The keyboard of an open date picker's calendar, for tests that choose a day as the user does.

#include <QApplication>
#include <QTest>
#include <QWidget>

// The widget of the open calendar that takes the user's keys; nullptr when no calendar is open.
inline QWidget* CalendarKeys()
{
    QWidget* Calendar = QApplication::activePopupWidget();
    return Calendar && Calendar->focusWidget() ? Calendar->focusWidget() : Calendar;
}

// Moves the open calendar's choice a week on; the widget that took the key, or nullptr when none is open.
inline QWidget* CalendarWeekOn()
{
    QWidget* Keys = CalendarKeys();
    if (Keys)
        QTest::keyClick(Keys, Qt::Key_Down);
    return Keys;
}
