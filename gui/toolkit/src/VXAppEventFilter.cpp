#include <vxtoolkit/VXAppEventFilter.h>
#include <vxtoolkit/VXKeyForwarding.h>
#include <vxtoolkit/VXLockObjects.h>

#include <vxtoolkit/VXLog.h>

#include <QKeyEvent>
#include <QSet>
#include <QTouchEvent>
#include <QWidget>

namespace {
VXKeyForwarding* gKeyForwarding = nullptr;

int pointCount(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return static_cast<QTouchEvent*>(e)->touchPoints().size();
    default:
        return 0;
    }
}
} // namespace

VXKeyForwarding* VXKeyForwarding::current() {
    return gKeyForwarding;
}

void VXKeyForwarding::setCurrent(VXKeyForwarding* face) {
    gKeyForwarding = face;
}

VXAppEventFilter::VXAppEventFilter(QObject* parent) : QObject(parent) {
    clearActivateLockObject();
}

VXAppEventFilter::~VXAppEventFilter() {
    QSet<VXLockObject*> done;
    for (VXLockObject* l : m_newLockObjects) {
        if (done.contains(l))
            continue;
        done.insert(l);
        delete l;
    }
    m_newLockObjects.clear();
    m_regLockObjects.clear();
    m_activateLockObjects.clear();
    m_regEventFilters.clear();
}

int VXAppEventFilter::priorityOf(LOCKOBJECT_TYPE type) {
    switch (type) {
    case LOCKOBJECT_DEFAULTMUTEX:
        return 0;
    case LOCKOBJECT_CUSTOM:
        return 6;
    default:
        return 3;
    }
}

// ---- event filtering ----

bool VXAppEventFilter::eventFilter(QObject* obj, QEvent* e) {
    if (doEventFilter(obj, e))
        return true;
    return notifyRegEventFilter(obj, e);
}

bool VXAppEventFilter::notifyRegEventFilter(QObject* obj, QEvent* e) {
    for (QObject* f : m_regEventFilters)
        if (f->eventFilter(obj, e))
            return true;
    return false;
}

bool VXAppEventFilter::doEventFilter(QObject* obj, QEvent* e) {
    // Qt hands each touch to the window first and then to the widget under it: were the window's copy
    // to take the lock, the widget's own copy of the same touch would be refused.
    if (obj && obj->isWindowType() && dynamic_cast<QTouchEvent*>(e))
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        emit signalEventBegin();
        return false;
    case QEvent::KeyPress:
        return forwardKey(e);
    case QEvent::TouchBegin:
        emit signalEventBegin();
        [[fallthrough]];
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        if (!isEnable(obj))
            return true;
        return doLock(obj, e);
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

bool VXAppEventFilter::forwardKey(QEvent* e) {
    VXKeyForwarding* face = VXKeyForwarding::current();
    if (!face || face->isSoftKeyboardClosed() || face->isSendingKeyEvent() || !face->hasKeyBoardController())
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    face->sendKey(static_cast<int>(k->type()), k->key(), static_cast<int>(k->modifiers()),
                  k->text().toStdWString(), k->isAutoRepeat(), static_cast<int>(k->nativeVirtualKey()));
    return true;
}

bool VXAppEventFilter::isEnable(QObject* obj) {
    if (obj && obj->isWidgetType())
        return !static_cast<QWidget*>(obj)->testAttribute(Qt::WA_Disabled);
    return true;
}

bool VXAppEventFilter::doLock(QObject* obj, QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
        return doLockVidodBegin(obj, e);
    case QEvent::TouchUpdate:
        return doLockVidodUpdate(obj, e);
    case QEvent::TouchEnd:
        return doLockVidodEnd(obj, e);
    default:
        return true;
    }
}

void VXAppEventFilter::logDecision(const char* what, QObject* obj, QEvent* e, bool swallow) {
    const QString head = "Name = " + objectName() + " :" + what;
    const QString countSep = qstrcmp(what, "VidodEnd") == 0 ? " :PointCount = " : " ;PointCount = ";
    vxlog::userOperate("Vidod Event", 200,
                       head + " ;obj = " + vxlog::address(obj) + " ; className = " + vxlog::className(obj) +
                           "; rs = " + QString::number(swallow ? 1 : 0) + countSep +
                           QString::number(pointCount(e)));
}

bool VXAppEventFilter::doLockVidodBegin(QObject* obj, QEvent* e) {
    const LOCKMETHOD_TYPE method = getLockMethod(e);
    bool swallow;
    if (isLock(obj, method)) {
        swallow = true;
        for (VXLockObject* l : activateLockObjects()) {
            if (l->isRegisterObj(obj) && l->tryLock(obj, method, nullptr) == 0) {
                addActivateLockObject(obj, l, method);
                vxlog::userOperate("Vidod Event", 200,
                                   "Name = " + objectName() + " ;obj = " + vxlog::address(obj) +
                                       " ; className = " + vxlog::className(obj) + " lock success");
                swallow = false;
            }
        }
    } else {
        swallow = tryLock(obj, method);
    }
    logDecision("VidodBegin", obj, e, swallow);
    return swallow;
}

bool VXAppEventFilter::doLockVidodUpdate(QObject* obj, QEvent* e) {
    const LOCKMETHOD_TYPE method = getLockMethod(e);
    bool swallow = true;
    if (isLock(obj, method)) {
        // Every held lock object is asked: the default mutex restarts its watchdog on each update.
        for (VXLockObject* l : activateLockObjects())
            if (l->isLockedObj(obj, method))
                swallow = false;
    }
    logDecision("VidodUpdate", obj, e, swallow);
    return swallow;
}

bool VXAppEventFilter::doLockVidodEnd(QObject* obj, QEvent* e) {
    const LOCKMETHOD_TYPE method = getLockMethod(e);
    const bool swallow = isLock(obj, method) ? tryUnlock(obj, method) : true;
    logDecision("VidodEnd", obj, e, swallow);
    return swallow;
}

bool VXAppEventFilter::tryLock(QObject* obj, LOCKMETHOD_TYPE method) {
    for (int priority = 6; priority >= 0; --priority) {
        auto it = m_regLockObjects.constFind(priority);
        if (it == m_regLockObjects.constEnd())
            continue;
        const QList<VXLockObject*> list = it.value();
        for (VXLockObject* l : list) {
            if (l->isRegisterObj(obj) && l->tryLock(obj, method, nullptr) == 0) {
                addActivateLockObject(obj, l, method);
                notifyRegLockObjects(obj, l, LOCK_MESSAGE_LOCKED, nullptr, LOCK_NOTIFY_ALL);
                vxlog::userOperate("VX tryLock", 207,
                                   "Accept " + vxlog::className(obj) + " " + vxlog::objectName(obj));
                return false;
            }
        }
    }
    vxlog::userOperate("VX tryLock", 207, "Ignore " + vxlog::className(obj) + " " + vxlog::objectName(obj));
    return true;
}

bool VXAppEventFilter::tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) {
    const bool wasLocked = isLock(obj, method);
    bool result = true;
    for (VXLockObject* l : activateLockObjects()) {
        if (l->isRegisterObj(obj) && l->tryUnlock(obj, method) == 0) {
            removeActivateLockObject(obj, l, method);
            vxlog::userOperate("VX tryUnLock", 207,
                               "removed " + vxlog::className(obj) + " " + vxlog::objectName(obj));
            if (wasLocked && !isLock(obj, method)) {
                notifyRegLockObjects(obj, l, LOCK_MESSAGE_UNLOCKED, nullptr, LOCK_NOTIFY_ALL);
                vxlog::userOperate("VX tryUnLock", 207, "notify ");
            }
            result = false;
        }
    }
    return result;
}

bool VXAppEventFilter::isLock(QObject* obj) {
    return isLock(obj, LOCKMETHOD_OTHER);
}

bool VXAppEventFilter::isLock(QObject*, LOCKMETHOD_TYPE) {
    return !m_activateLockObjects.isEmpty();
}

LOCKMETHOD_TYPE VXAppEventFilter::getLockMethod(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return LOCKMETHOD_MOUSE;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return LOCKMETHOD_VIDOD;
    default:
        return LOCKMETHOD_OTHER;
    }
}

// ---- lock, unlock ----

int VXAppEventFilter::unlock() {
    vxlog::userOperate("Vidod Event", 200, "Name = " + objectName() + " :unlock");
    for (VXLockObject* l : activateLockObjects())
        l->reset();
    clearActivateLockObject();
    return 0;
}

void VXAppEventFilter::resetLock() {
    unlock();
    notifyRegLockObjects(nullptr, nullptr, LOCK_MESSAGE_RESET, nullptr, LOCK_NOTIFY_ALL);
}

int VXAppEventFilter::lock(VXLockObject* lockObject) {
    vxlog::userOperate("Vidod Event", 200, "Name = " + objectName() + " :lock");
    unlock();
    addActivateLockObject(nullptr, lockObject, LOCKMETHOD_OTHER);
    notifyRegLockObjects(nullptr, lockObject, LOCK_MESSAGE_LOCKED, nullptr, LOCK_NOTIFY_EXCEPT_SENDER);
    return 0;
}

// ---- held set ----

void VXAppEventFilter::addActivateLockObject(QObject* obj, VXLockObject* lockObject, LOCKMETHOD_TYPE) {
    auto it = m_activateLockObjects.find(lockObject);
    if (it == m_activateLockObjects.end()) {
        QList<QObject*> holders;
        if (obj)
            holders.append(obj);
        m_activateLockObjects.insert(lockObject, holders);
    } else if (obj && !it.value().contains(obj)) {
        it.value().append(obj);
    }
}

void VXAppEventFilter::removeActivateLockObject(QObject* obj, VXLockObject* lockObject, LOCKMETHOD_TYPE) {
    auto it = m_activateLockObjects.find(lockObject);
    if (it == m_activateLockObjects.end())
        return;
    it.value().removeAll(obj);
    if (it.value().isEmpty())
        m_activateLockObjects.erase(it);
}

void VXAppEventFilter::clearActivateLockObject() {
    m_activateLockObjects.clear();
    notifyRegLockObjects(nullptr, nullptr, LOCK_MESSAGE_CLEARED, nullptr, LOCK_NOTIFY_ALL);
}

QList<VXLockObject*> VXAppEventFilter::activateLockObjects() {
    return m_activateLockObjects.keys();
}

void VXAppEventFilter::notifyRegLockObjects(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message,
                                            void* data, LOCK_NOTIFY_FLAGS flags) {
    for (int priority = 6; priority >= 0; --priority) {
        auto it = m_regLockObjects.constFind(priority);
        if (it == m_regLockObjects.constEnd())
            continue;
        const QList<VXLockObject*> list = it.value();
        for (VXLockObject* l : list) {
            if (flags == LOCK_NOTIFY_EXCEPT_SENDER && l == sender)
                continue;
            l->notify(obj, sender, message, data);
        }
    }
}

// ---- registration ----

VXLockObject* VXAppEventFilter::registerLockObject(QObject* obj, VXLockObject* lockObject,
                                                   LOCKOBJECT_TYPE type, void* data) {
    VXLockObject* made = createLockObject(obj, lockObject, type, data);
    if (made)
        addRegLockObject(obj, made, type, data);
    return made;
}

VXLockObject* VXAppEventFilter::registerLockObject(QList<QObject*> objs, VXLockObject* lockObject,
                                                   LOCKOBJECT_TYPE type, void* data) {
    VXLockObject* made = createLockObject(objs, lockObject, type, data);
    if (made)
        addRegLockObject(objs, made, type, data);
    return made;
}

VXLockObject* VXAppEventFilter::createLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                                 void* data) {
    VXLockObject* made = preCreateLockObject(obj, lockObject, type, data);
    if (!made)
        return nullptr;
    if (initLockObject(obj, made, type, data) != 0) {
        if (made != lockObject)
            deleteLockObject(made);
        return nullptr;
    }
    return made;
}

VXLockObject* VXAppEventFilter::createLockObject(QList<QObject*> objs, VXLockObject* lockObject,
                                                 LOCKOBJECT_TYPE type, void* data) {
    VXLockObject* made = preCreateLockObject(objs, lockObject, type, data);
    if (!made)
        return nullptr;
    if (initLockObject(objs, made, type, data) != 0) {
        if (made != lockObject)
            deleteLockObject(made);
        return nullptr;
    }
    return made;
}

VXLockObject* VXAppEventFilter::preCreateLockObject(QObject*, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                                    void*) {
    VXLockObject* made = nullptr;
    switch (type) {
    case LOCKOBJECT_CLUSTER:
        made = lockObject ? lockObject : VXEventClusterLockObject::createFactory(nullptr);
        break;
    case LOCKOBJECT_MUTEX:
        made = lockObject ? lockObject : VXEventMutexLockObject::createFactory(nullptr);
        break;
    case LOCKOBJECT_MULTIMUTEX:
        made = lockObject ? lockObject : VXEventMultiMutexLockObject::createFactory(nullptr);
        break;
    case LOCKOBJECT_DEFAULTMUTEX: {
        auto* shared = VXEventDefaultMutexLockObject::createFactory(this, nullptr);
        // It belongs to the filter that made it; another filter uses it without owning it.
        if (shared->filter() != this)
            return shared;
        made = shared;
        break;
    }
    case LOCKOBJECT_CUSTOM:
        made = lockObject;
        break;
    default:
        return nullptr;
    }
    if (made)
        keepNewLockObject(made);
    return made;
}

VXLockObject* VXAppEventFilter::preCreateLockObject(QList<QObject*>, VXLockObject* lockObject,
                                                    LOCKOBJECT_TYPE type, void* data) {
    return preCreateLockObject(static_cast<QObject*>(nullptr), lockObject, type, data);
}

int VXAppEventFilter::initLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE, void*) {
    return lockObject->registerObj(obj);
}

int VXAppEventFilter::initLockObject(QList<QObject*> objs, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                     void* data) {
    int result = 0;
    for (QObject* o : objs)
        result = initLockObject(o, lockObject, type, data);
    return result;
}

int VXAppEventFilter::addRegLockObject(QObject*, VXLockObject* lockObject, LOCKOBJECT_TYPE type, void*) {
    if (!lockObject)
        return 0;
    m_regLockObjects[priorityOf(type)].append(lockObject);
    return 0;
}

int VXAppEventFilter::addRegLockObject(QList<QObject*>, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                       void* data) {
    return addRegLockObject(static_cast<QObject*>(nullptr), lockObject, type, data);
}

int VXAppEventFilter::removeRegLockObject(VXLockObject* lockObject) {
    for (auto it = m_regLockObjects.begin(); it != m_regLockObjects.end(); ++it)
        it.value().removeOne(lockObject);
    return 0;
}

int VXAppEventFilter::unregisterLockObject(QObject* obj, VXLockObject* lockObject) {
    if (lockObject)
        lockObject->unregisterObj(obj);
    return 0;
}

void VXAppEventFilter::deleteLockObject(VXLockObject*) {}

void VXAppEventFilter::keepNewLockObject(VXLockObject* lockObject) {
    m_newLockObjects.append(lockObject);
}

int VXAppEventFilter::registerEventFilter(QObject* filter) {
    if (filter && !m_regEventFilters.contains(filter))
        m_regEventFilters.append(filter);
    return 0;
}

int VXAppEventFilter::unegisterEventFilter(QObject* filter) {
    m_regEventFilters.removeAll(filter);
    return 0;
}
