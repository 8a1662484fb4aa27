#pragma once
// A finger on the touch screen, through the same window-system entry the platform's touch
// driver uses: presses, moves, releases and the cancel a system gesture or a palm rejection
// sends in the middle of a touch. Points are given in the coordinates of the widget touched.
#include <qpa/qwindowsysteminterface.h>
#include <QCoreApplication>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace touch {

inline QPointingDevice* Screen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

inline QPoint InWindow(const QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}

inline QWindow* WindowOf(const QWidget* w) {
    return w->window()->windowHandle();
}

// One touch sequence step; `id` names the finger.
inline void Press(const QWidget* w, QPoint p, int id = 0) {
    QTest::touchEvent(WindowOf(w), Screen()).press(id, InWindow(w, p));
}
inline void Move(const QWidget* w, QPoint p, int id = 0) {
    QTest::touchEvent(WindowOf(w), Screen()).move(id, InWindow(w, p));
}
inline void Release(const QWidget* w, QPoint p, int id = 0) {
    QTest::touchEvent(WindowOf(w), Screen()).release(id, InWindow(w, p));
}
inline void Tap(const QWidget* w, QPoint p) {
    Press(w, p);
    Release(w, p);
}
// The system takes the touch away: every finger on the window is gone without a release.
inline void Cancel(const QWidget* w) {
    QWindowSystemInterface::handleTouchCancelEvent(WindowOf(w), Screen());
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

}  // namespace touch
