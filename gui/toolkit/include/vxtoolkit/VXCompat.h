// Qt 4-to-5 helpers of the toolkit: the touch ("vidod") event names, the rounding of touch positions,
// the Fusion base of the toolkit's styles, style hints by name, and the application set-up every
// toolkit GUI makes before its first window.
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTouchEvent>
#include <QWidget>

namespace vxcompat {

using VidodEvent = QTouchEvent;
using VidodPoint = QTouchEvent::TouchPoint;

constexpr QEvent::Type kVidodBegin = QEvent::TouchBegin;   // 194
constexpr QEvent::Type kVidodUpdate = QEvent::TouchUpdate; // 195
constexpr QEvent::Type kVidodEnd = QEvent::TouchEnd;       // 196
constexpr Qt::WidgetAttribute WA_AcceptVidodEvents = Qt::WA_AcceptTouchEvents;

inline bool isVidod(const QEvent* e) {
    return e->type() == kVidodBegin || e->type() == kVidodUpdate || e->type() == kVidodEnd;
}

inline QPoint rounded(const QPointF& p) {
    return p.toPoint(); // nearest integer
}

inline QPoint truncated(const QPointF& p) {
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// A left-button mouse event without modifiers, as the toolkit synthesises from a touch.
inline QMouseEvent leftMouse(QEvent::Type type, const QPoint& pos, const QPoint& global) {
    return QMouseEvent(type, QPointF(pos), QPointF(pos), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier, Qt::MouseEventSynthesizedByApplication);
}

// The base every toolkit style stands on (the old Plastique, Gtk and Common styles).
inline QStyle* fusion() {
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

// Before the application object exists: touches reach the widgets as touches only (one tap, one
// click), since the toolkit turns them into mouse events itself.
void prepareApplication();

} // namespace vxcompat
