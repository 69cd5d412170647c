// The panel side of the touch lock: one application-wide event filter per GUI process (main panel,
// sub panel, titler), the toolkit's arbiter with the cross-process lock (type 4) added. The process
// names its filter and hands over the controller whose signals feed the shared cross-process lock
// object before the first instance() call.
#pragma once

#include <vxtoolkit/VXAppEventFilter.h>

#include <QPointer>
#include <QString>

class IAPPEventLockPeer;

class APPEventFilter : public VXAppEventFilter {
    Q_OBJECT
public:
    // The object name of the process's filter ("MainPanelEventFilter", "SubPanelEventFilter",
    // "TitlerToolEventFilter") and the application-event-filter controller of that process (may be
    // null while the controller does not exist).
    static void configure(const QString& objectName, QObject* lockController);

    // The process's filter, made and installed on the application at the first call; null (nothing
    // made) while no application exists.
    static APPEventFilter* instance();
    // The configured controller as the lock's peer (null while none is configured or it is gone), for
    // the process's own restore requests (a hardware take, a power-off).
    static IAPPEventLockPeer* lockPeer();
    // The configured controller itself (null while none is configured or it is gone), for its signals.
    static QObject* lockController();
    // Removes the filter from the application (when it still exists) and deletes it.
    static void release();

    explicit APPEventFilter(QObject* parent = nullptr);
    ~APPEventFilter() override;

    using VXAppEventFilter::createLockObject;
    using VXAppEventFilter::registerLockObject;
    VXLockObject* createLockObject(QObject* owner, VXLockObject* lock, LOCKOBJECT_TYPE type,
                                   void* data) override;
    VXLockObject* registerLockObject(QObject* owner, VXLockObject* lock, LOCKOBJECT_TYPE type,
                                     void* data) override;

    // The lock object of the first default-mutex registration made by the constructor.
    VXLockObject* defaultMutex() const { return mDefaultMutex; }

private:
    // The shared cross-process lock object (VXEventProcessLockObject), made on the first call.
    VXLockObject* processLockObject(QObject* owner, bool wireOwner);

    static APPEventFilter* sInstance;
    static QString sObjectName;
    static QPointer<QObject> sLockController;
    VXLockObject* mDefaultMutex = nullptr;
};
