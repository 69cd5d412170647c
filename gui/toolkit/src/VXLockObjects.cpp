#include <vxtoolkit/VXAppEventFilter.h>
#include <vxtoolkit/VXLockObjects.h>

#include <vxtoolkit/VXLog.h>

#include <cstring>

// ---- cluster ----

VXEventClusterLockObject* VXEventClusterLockObject::createFactory(QObject* parent) {
    return new VXEventClusterLockObject(parent);
}

int VXEventClusterLockObject::tryLock(QObject* obj, LOCKMETHOD_TYPE, void*) {
    if (m_lockedObjs.size() >= kMaxHolders)
        return -1;
    if (!m_regObjs.contains(obj))
        return -1;
    m_bLocked = true;
    if (!m_lockedObjs.contains(obj))
        m_lockedObjs.append(obj);
    return 0;
}

int VXEventClusterLockObject::tryUnlock(QObject* obj, LOCKMETHOD_TYPE) {
    int result = m_lockedObjs.removeAll(obj) > 0 ? 0 : -1;
    if (m_lockedObjs.isEmpty()) {
        m_bLocked = false;
        result = 0;
    }
    return result;
}

bool VXEventClusterLockObject::isLocked() {
    return m_bLocked;
}

bool VXEventClusterLockObject::isLockedObj(QObject* obj, LOCKMETHOD_TYPE) {
    return m_lockedObjs.contains(obj);
}

int VXEventClusterLockObject::registerObj(QObject* obj) {
    if (!m_regObjs.contains(obj))
        m_regObjs.append(obj);
    return 0;
}

int VXEventClusterLockObject::unregisterObj(QObject* obj) {
    m_regObjs.removeAll(obj);
    return 0;
}

bool VXEventClusterLockObject::isRegisterObj(QObject* obj) {
    return m_regObjs.contains(obj);
}

int VXEventClusterLockObject::notify(QObject*, VXLockObject*, LOCK_MESSAGE, void*) {
    return 0;
}

void VXEventClusterLockObject::reset() {
    m_lockedObjs.clear();
    m_bLocked = false;
}

// ---- mutex ----

VXEventMutexLockObject* VXEventMutexLockObject::createFactory(QObject* parent) {
    return new VXEventMutexLockObject(parent);
}

int VXEventMutexLockObject::tryLock(QObject* obj, LOCKMETHOD_TYPE, void*) {
    if (!m_regObjs.contains(obj))
        return -1;
    if (!m_bLocked) {
        m_lockObj = obj;
        m_bLocked = true;
        return 0;
    }
    return m_lockObj == obj ? 0 : -1;
}

int VXEventMutexLockObject::tryUnlock(QObject* obj, LOCKMETHOD_TYPE) {
    if (!m_regObjs.contains(obj))
        return -1;
    if (m_bLocked && m_lockObj == obj) {
        m_lockObj = nullptr;
        m_bLocked = false;
        return 0;
    }
    return m_bLocked ? -1 : 0;
}

bool VXEventMutexLockObject::isLocked() {
    return m_bLocked;
}

bool VXEventMutexLockObject::isLockedObj(QObject* obj, LOCKMETHOD_TYPE) {
    return m_bLocked && m_lockObj == obj;
}

int VXEventMutexLockObject::registerObj(QObject* obj) {
    if (!m_regObjs.contains(obj))
        m_regObjs.append(obj);
    return 0;
}

int VXEventMutexLockObject::unregisterObj(QObject* obj) {
    m_regObjs.removeAll(obj);
    return 0;
}

bool VXEventMutexLockObject::isRegisterObj(QObject* obj) {
    return m_regObjs.contains(obj);
}

int VXEventMutexLockObject::notify(QObject*, VXLockObject*, LOCK_MESSAGE, void*) {
    return 0;
}

void VXEventMutexLockObject::reset() {
    m_lockObj = nullptr;
    m_bLocked = false;
}

// ---- default mutex ----

namespace {
VXEventDefaultMutexLockObject* gDefaultMutex = nullptr;
}

VXEventDefaultMutexLockObject* VXEventDefaultMutexLockObject::createFactory(VXAppEventFilter* filter,
                                                                            QObject* parent) {
    if (!gDefaultMutex)
        gDefaultMutex = new VXEventDefaultMutexLockObject(filter, parent);
    return gDefaultMutex;
}

VXEventDefaultMutexLockObject::VXEventDefaultMutexLockObject(VXAppEventFilter* filter, QObject* parent)
    : VXLockObject(parent), m_lockedTimer(new QTimer()), m_pFilter(filter) {
    m_lockedTimer->setSingleShot(true);
    connect(m_lockedTimer, &QTimer::timeout, this, &VXEventDefaultMutexLockObject::lockedTimeout);
}

VXEventDefaultMutexLockObject::~VXEventDefaultMutexLockObject() {
    delete m_lockedTimer;
    // The filter that owned it is going; the next filter makes a new one.
    if (gDefaultMutex == this)
        gDefaultMutex = nullptr;
}

int VXEventDefaultMutexLockObject::tryLock(QObject* obj, LOCKMETHOD_TYPE, void*) {
    if (!m_bLocked) {
        m_lockObj = obj;
        m_bLocked = true;
        m_lockedTimer->start(kWatchdogMs);
        vxlog::userOperate("Vidod Event", 200,
                           "Name = " + objectName() + " ;obj = " + vxlog::address(obj) +
                               " ; className = " + vxlog::className(obj) + " ; tryLock : LockedTimer is start.");
        return 0;
    }
    vxlog::userOperate("Vidod Event", 200, "lock failed m_lockObj = " + vxlog::address(m_lockObj));
    return m_lockObj == obj ? 0 : -1;
}

int VXEventDefaultMutexLockObject::tryUnlock(QObject* obj, LOCKMETHOD_TYPE) {
    if (m_bLocked && m_lockObj == obj) {
        m_lockObj = nullptr;
        m_bLocked = false;
        m_lockedTimer->stop();
        vxlog::userOperate("Vidod Event", 200,
                           "Name = " + objectName() + " ;obj = " + vxlog::address(obj) +
                               " ; className = " + vxlog::className(obj) + " ; tryUnlock : LockedTimer is stop.");
        return 0;
    }
    return m_bLocked ? -1 : 0;
}

bool VXEventDefaultMutexLockObject::isLocked() {
    return m_bLocked;
}

bool VXEventDefaultMutexLockObject::isLockedObj(QObject* obj, LOCKMETHOD_TYPE) {
    if (!m_bLocked || m_lockObj != obj)
        return false;
    m_lockedTimer->start(kWatchdogMs);
    vxlog::userOperate("Vidod Event", 200,
                       "Name = " + objectName() + " ;obj = " + vxlog::address(obj) + " ; className = " +
                           vxlog::className(obj) + " ; isLockedObj : LockedTimer is start.");
    return true;
}

int VXEventDefaultMutexLockObject::registerObj(QObject*) {
    return 0;
}

int VXEventDefaultMutexLockObject::unregisterObj(QObject*) {
    return 0;
}

bool VXEventDefaultMutexLockObject::isRegisterObj(QObject*) {
    return true;
}

int VXEventDefaultMutexLockObject::notify(QObject*, VXLockObject*, LOCK_MESSAGE, void*) {
    return 0;
}

void VXEventDefaultMutexLockObject::reset() {
    vxlog::userOperate("Vidod Event", 200, "reset m_lockObj = " + vxlog::address(m_lockObj));
    m_lockObj = nullptr;
    m_bLocked = false;
    // A watchdog left running would reset the whole filter later and drop whoever took a lock since.
    m_lockedTimer->stop();
}

void VXEventDefaultMutexLockObject::lockedTimeout() {
    if (!m_pFilter)
        return;
    m_pFilter->resetLock();
    vxlog::userOperate("Vidod Event", 200, "LockedTimer is timeout. resetLock()");
}

// ---- multi-mutex ----

VXEventMultiMutexLockObject* VXEventMultiMutexLockObject::createFactory(QObject* parent) {
    return new VXEventMultiMutexLockObject(parent);
}

namespace {
// A lock object whose class adds no meta-object of its own: in this toolkit, a mutex.
VXLockObject* plainLockObject(QObject* obj) {
    if (!obj || std::strcmp(obj->metaObject()->className(), QObject::staticMetaObject.className()) != 0)
        return nullptr;
    return dynamic_cast<VXLockObject*>(obj);
}
} // namespace

VXLockObject* VXEventMultiMutexLockObject::memberFor(QObject* obj) {
    for (VXLockObject* m : m_lockObjects)
        if (m->isRegisterObj(obj))
            return m;
    return nullptr;
}

int VXEventMultiMutexLockObject::tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) {
    VXLockObject* m = memberFor(obj);
    return m ? m->tryLock(obj, method, data) : -1;
}

int VXEventMultiMutexLockObject::tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) {
    VXLockObject* m = memberFor(obj);
    return m ? m->tryUnlock(obj, method) : -1;
}

bool VXEventMultiMutexLockObject::isLocked() {
    for (VXLockObject* m : m_lockObjects)
        if (!m->isLocked())
            return false;
    return true;
}

bool VXEventMultiMutexLockObject::isLockedObj(QObject* obj, LOCKMETHOD_TYPE method) {
    VXLockObject* m = memberFor(obj);
    return m ? m->isLockedObj(obj, method) : false;
}

int VXEventMultiMutexLockObject::registerObj(QObject* obj) {
    VXLockObject* m = plainLockObject(obj);
    if (!m || m_lockObjects.contains(m))
        return -1;
    m_lockObjects.append(m);
    return 0;
}

int VXEventMultiMutexLockObject::unregisterObj(QObject* obj) {
    VXLockObject* m = plainLockObject(obj);
    if (!m || !m_lockObjects.contains(m))
        return -1;
    m_lockObjects.removeAll(m);
    return 0;
}

bool VXEventMultiMutexLockObject::isRegisterObj(QObject* obj) {
    return memberFor(obj) != nullptr;
}

int VXEventMultiMutexLockObject::notify(QObject*, VXLockObject*, LOCK_MESSAGE, void*) {
    return 0;
}

void VXEventMultiMutexLockObject::reset() {
    for (VXLockObject* m : m_lockObjects)
        m->reset();
}
