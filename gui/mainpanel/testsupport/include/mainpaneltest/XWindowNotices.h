// What the X server tells the program about its own windows while a watch runs: the configure notices
// (a window moved or resized after it was made) and reparent notices (a window moved under another)
// of each X window, as they arrive on Qt's connection, and the widgets whose windows were made with no
// parent window. On the GUI thread each of these is a round trip to the X server or more (Qt answers a
// configure notice by walking the window's ancestors to the root).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QMap>
#include <QPlatformSurfaceEvent>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace mainpaneltest {

class XWindowNotices : public QObject, public QAbstractNativeEventFilter {
public:
    XWindowNotices() {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~XWindowNotices() override {
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }

    // The notices about widget's own X window (none for a widget without one).
    int configuresOf(const QWidget* widget) const { return configures.value(xWindow(widget)); }
    int reparentsOf(const QWidget* widget) const { return reparents.value(xWindow(widget)); }
    int reparentsInAll() const {
        int n = 0;
        for (int r : reparents)
            n += r;
        return n;
    }
    // The class names of the widgets whose windows were made as top-level windows, in order.
    QStringList topLevelsMade;

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_CONFIGURE_NOTIFY:
            ++configures[reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window];
            break;
        case XCB_REPARENT_NOTIFY:
            ++reparents[reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window];
            break;
        default:
            break;
        }
        return false;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        auto* window = qobject_cast<QWindow*>(o);
        if (window && !window->parent() && e->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            for (QWidget* w : QApplication::allWidgets())
                if (w->windowHandle() == window)
                    topLevelsMade << w->metaObject()->className();
        return false;
    }

private:
    static quint32 xWindow(const QWidget* widget) { return quint32(widget->internalWinId()); }
    QMap<quint32, int> configures, reparents;
};

} // namespace mainpaneltest
