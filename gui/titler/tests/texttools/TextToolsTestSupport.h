// Helpers of the text tool boxes' tests: taps from QTest's touch screen and a journal of the
// signals a box emits, in the order it emits them.
#pragma once

#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QObject>
#include <QPoint>
#include <QTouchEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <string>
#include <vector>

namespace texttoolstest {

inline void touchPress(QWidget* w, QPoint at) {
    QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).press(0, at, w);
}
inline void touchMove(QWidget* w, QPoint at) {
    QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).move(0, at, w);
}
inline void touchRelease(QWidget* w, QPoint at) {
    QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).release(0, at, w);
}
// A finger down and up again in the middle of the widget (or at a point of it).
inline void tap(QWidget* w, QPoint at) {
    touchPress(w, at);
    touchRelease(w, at);
}
inline void tap(QWidget* w) {
    tap(w, w->rect().center());
}

// A touch event of one point sent straight to a widget, as Qt delivers it once it has found the
// widget under the finger (for pop-up lists, whose window QTest's touch screen does not reach).
inline void sendTouch(QWidget* to, QEvent::Type type, QPointF pos) {
    QTouchEvent::TouchPoint p(0);
    p.setPos(pos);
    p.setScreenPos(to->mapToGlobal(pos.toPoint()));
    p.setStartScreenPos(p.screenPos());
    p.setState(type == QEvent::TouchBegin ? Qt::TouchPointPressed
               : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                          : Qt::TouchPointMoved);
    QTouchEvent e(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, Qt::TouchPointStates(p.state()),
                  {p});
    QApplication::sendEvent(to, &e);
}
inline void sendTap(QWidget* to, QPointF pos) {
    sendTouch(to, QEvent::TouchBegin, pos);
    sendTouch(to, QEvent::TouchEnd, pos);
}

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    void clear() { lines.clear(); }
};

} // namespace texttoolstest
