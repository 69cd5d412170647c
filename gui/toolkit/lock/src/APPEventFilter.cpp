#include <vxlock/APPEventFilter.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>

#include <syslog.h>

namespace {
const char* const kModule = "APPEventFilter";
}

APPEventFilter* APPEventFilter::sInstance = nullptr;
QString APPEventFilter::sObjectName;
QPointer<QObject> APPEventFilter::sLockController;

void APPEventFilter::configure(const QString& objectName, QObject* lockController) {
    sObjectName = objectName;
    sLockController = lockController;
}

APPEventFilter* APPEventFilter::instance() {
    if (sInstance)
        return sInstance;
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
    mDefaultMutex = registerLockObject(this, nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    registerLockObject(this, nullptr, LOCKOBJECT_CUSTOM, nullptr);
}

APPEventFilter::~APPEventFilter() {
    if (sInstance == this)
        sInstance = nullptr;
}

// The cross-process lock object (it travels through the back-end's event-filter service to the
// other panels) is built with the sub panel shell's lock classes and the panels' event-filter
// controllers. Until those exist no type-4 object is made: the registration fails with a log line
// and the default mutex lock alone arbitrates the touches of this process.
VXLockObject* APPEventFilter::processLockObject(QObject* owner, bool wireOwner) {
    LOG_EVENT(
        LOG_WARNING, kModule, 301,
        "[APPEventFilter][processLockObject] %s: no cross-process lock object (owner %s, controller %s, %s)",
        objectName().toUtf8().constData(), owner ? owner->metaObject()->className() : "none",
        sLockController ? sLockController->metaObject()->className() : "none",
        wireOwner ? "register" : "create");
    return nullptr;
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
