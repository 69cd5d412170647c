/*
 * Makes, hands out and deletes the process's single application-wide event filter, and routes lock
 * object requests: the custom type ends at the one cross-process object, other types go to the
 * base class. configure() has to come before the first instance(), because the name and the
 * controller are read while the filter is being made. After release() the next instance() builds a
 * new filter from the values configured last.
 */
#include <vxlock/APPEventFilter.h>

#include <vxlock/IAPPEventLockPeer.h>
#include <vxlock/VXEventProcessLockObject.h>

#include <QApplication>

APPEventFilter* APPEventFilter::sInstance = nullptr;
QString APPEventFilter::sObjectName;
QPointer<QObject> APPEventFilter::sLockController;

void APPEventFilter::configure(const QString& objectName, QObject* lockController) {
    sObjectName = objectName;
    sLockController = lockController;
}

IAPPEventLockPeer* APPEventFilter::lockPeer() {
    return dynamic_cast<IAPPEventLockPeer*>(sLockController.data());
}

QObject* APPEventFilter::lockController() {
    return sLockController.data();
}

APPEventFilter* APPEventFilter::instance() {
    if (sInstance)
        return sInstance;
    // Before the application exists there is nothing to install on; the null is not remembered, so
    // a later call tries again.
    if (!QApplication::instance())
        return nullptr;
    sInstance = new APPEventFilter(nullptr);
    sInstance->setObjectName(sObjectName);
    QApplication::instance()->installEventFilter(sInstance);
    return sInstance;
}

void APPEventFilter::release() {
    if (!sInstance)
        return;
    if (QApplication::instance())
        QApplication::instance()->removeEventFilter(sInstance);
    delete sInstance;
    sInstance = nullptr;
}

APPEventFilter::APPEventFilter(QObject* parent) : VXAppEventFilter(parent) {
    // sInstance is still null while this runs, so nothing reached from here may call instance():
    // it would start a second filter.
    mDefaultMutex = registerLockObject(this, nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    registerLockObject(this, nullptr, LOCKOBJECT_CUSTOM, nullptr);
}

APPEventFilter::~APPEventFilter() {
    // Covers a deletion that bypasses release(), after which instance() would return a dead
    // pointer.
    if (sInstance == this)
        sInstance = nullptr;
}

// The cross-process lock object, one per process: the first registration (the filter's own, from its
// constructor) makes it with the filter as parent, so that it follows the filter's touch begins.
VXLockObject* APPEventFilter::processLockObject(QObject* owner, bool wireOwner) {
    return VXEventProcessLockObject::createFactory(wireOwner ? owner : nullptr, sLockController);
}

VXLockObject* APPEventFilter::createLockObject(QObject* owner, VXLockObject* lock, LOCKOBJECT_TYPE type,
                                               void* data) {
    if (type != LOCKOBJECT_CUSTOM)
        return VXAppEventFilter::createLockObject(owner, lock, type, data);
    return processLockObject(nullptr, false);
}

VXLockObject* APPEventFilter::registerLockObject(QObject* owner, VXLockObject* lock, LOCKOBJECT_TYPE type,
                                                 void* data) {
    if (type != LOCKOBJECT_CUSTOM)
        return VXAppEventFilter::registerLockObject(owner, lock, type, data);
    VXLockObject* shared = processLockObject(owner, true);
    if (!shared)
        return nullptr;
    keepNewLockObject(shared);
    if (initLockObject(owner, shared, type, data) != 0) {
        if (shared != lock)
            deleteLockObject(shared);
        return nullptr;
    }
    addRegLockObject(owner, shared, type, data);
    return shared;
}
