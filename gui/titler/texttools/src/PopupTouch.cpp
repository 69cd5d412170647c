/*
 * Finds the widget under a touch while a pop-up list is open and sends it a copy of the event in
 * that widget's own coordinates.
 */
#include "PopupTouch.h"

#include <QApplication>
#include <QScrollBar>
#include <QTouchEvent>

namespace popuptouch {

bool route(QObject* obj, QEvent* e, QWidget* box, QAbstractItemView* view, QPointer<QWidget>& target,
           const std::function<void()>& closeElsewhere) {
    const QEvent::Type type = e->type();
    // Window objects are not widgets, so only window-level touches pass. The copy sent below goes
    // to a widget and is let through here.
    if (obj->isWidgetType() ||
        (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd))
        return false;
    QWidget* c = view ? view->parentWidget() : nullptr;
    if (!c || !c->isVisible() || QApplication::activePopupWidget() != c)
        return false;
    auto* t = static_cast<QTouchEvent*>(e);
    if (t->touchPoints().isEmpty())
        return true;
    QWidget* to = target;
    // The target is picked at the begin and kept, so a drag that leaves the scroll bar still moves
    // it. It is picked again if the widget was deleted.
    if (type == QEvent::TouchBegin || !to) {
        to = nullptr;
        QWidget* under = QApplication::widgetAt(t->touchPoints().first().screenPos().toPoint());
        if (under && (under == c || c->isAncestorOf(under))) {
            QWidget* bar = view->verticalScrollBar();
            QWidget* vp = view->viewport();
            to = (under == bar || bar->isAncestorOf(under)) ? bar
                 : (under == vp || vp->isAncestorOf(under)) ? vp
                                                            : c;
        } else if (under && (under == box || box->isAncestorOf(under))) {
            to = under;
        }
    }
    target = type == QEvent::TouchEnd ? nullptr : to;
    if (!to) {
        if (type == QEvent::TouchBegin)
            closeElsewhere();
        return true;
    }
    QList<QTouchEvent::TouchPoint> points = t->touchPoints();
    for (QTouchEvent::TouchPoint& p : points) {
        // mapFromGlobal takes whole points, so the rounding remainder is added back: 100.25 maps
        // 100 and adds 0.25.
        p.setPos(QPointF(to->mapFromGlobal(p.screenPos().toPoint())) +
                 (p.screenPos() - p.screenPos().toPoint()));
        p.setStartPos(to->mapFromGlobal(p.startScreenPos().toPoint()));
        p.setLastPos(to->mapFromGlobal(p.lastScreenPos().toPoint()));
    }
    QTouchEvent copy(type, t->device(), t->modifiers(), t->touchPointStates(), points);
    copy.setTarget(to);
    QApplication::sendEvent(to, &copy);
    return true;
}

} // namespace popuptouch
