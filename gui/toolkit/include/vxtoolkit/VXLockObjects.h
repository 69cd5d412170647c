// The four lock-object kinds of the toolkit: cluster (up to five holders), mutex (one holder),
// default mutex (one per process, admits anybody, with a watchdog) and multi-mutex (a group of mutexes
// that the arbiter sees as one lock object).
#pragma once

#include <vxtoolkit/VXLockObject.h>

#include <QTimer>

class VXAppEventFilter;

class VXEventClusterLockObject : public VXLockObject {
    Q_OBJECT
public:
    static constexpr int kMaxHolders = 5;
    static VXEventClusterLockObject* createFactory(QObject* parent);

    int tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) override;
    int tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) override;
    bool isLocked() override;
    bool isLockedObj(QObject* obj, LOCKMETHOD_TYPE method) override;
    int registerObj(QObject* obj) override;
    int unregisterObj(QObject* obj) override;
    bool isRegisterObj(QObject* obj) override;
    int notify(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data) override;
    void reset() override;
    QList<QObject*> registeredObj() const { return m_regObjs; }

protected:
    explicit VXEventClusterLockObject(QObject* parent) : VXLockObject(parent) {}

private:
    QList<QObject*> m_regObjs;
    QList<QObject*> m_lockedObjs;
    bool m_bLocked = false;
};

// Deliberately without Q_OBJECT (see VXEventMultiMutexLockObject::registerObj).
class VXEventMutexLockObject : public VXLockObject {
public:
    static VXEventMutexLockObject* createFactory(QObject* parent);

    int tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) override;
    int tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) override;
    bool isLocked() override;
    bool isLockedObj(QObject* obj, LOCKMETHOD_TYPE method) override;
    int registerObj(QObject* obj) override;
    int unregisterObj(QObject* obj) override;
    bool isRegisterObj(QObject* obj) override;
    int notify(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data) override;
    void reset() override;
    QList<QObject*> registeredObj() const { return m_regObjs; }
    QObject* holder() const { return m_lockObj; }

protected:
    explicit VXEventMutexLockObject(QObject* parent) : VXLockObject(parent) {}

private:
    QList<QObject*> m_regObjs;
    QObject* m_lockObj = nullptr;
    bool m_bLocked = false;
};

class VXEventDefaultMutexLockObject : public VXLockObject {
    Q_OBJECT
public:
    static constexpr int kWatchdogMs = 10000;
    // One per process: the first call makes it for that filter, later calls return the same one.
    static VXEventDefaultMutexLockObject* createFactory(VXAppEventFilter* filter, QObject* parent);
    ~VXEventDefaultMutexLockObject() override;

    int tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) override;
    int tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) override;
    bool isLocked() override;
    bool isLockedObj(QObject* obj, LOCKMETHOD_TYPE method) override;
    int registerObj(QObject* obj) override;
    int unregisterObj(QObject* obj) override;
    bool isRegisterObj(QObject* obj) override;
    int notify(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data) override;
    void reset() override;
    QList<QObject*> registeredObj() const { return {}; }
    QObject* holder() const { return m_lockObj; }
    VXAppEventFilter* filter() const { return m_pFilter; }
    // The watchdog, for owners and tests that look at whether it runs.
    const QTimer* lockedTimer() const { return m_lockedTimer; }

public slots:
    void lockedTimeout();

protected:
    VXEventDefaultMutexLockObject(VXAppEventFilter* filter, QObject* parent);

private:
    QTimer* m_lockedTimer;
    VXAppEventFilter* m_pFilter;
    QObject* m_lockObj = nullptr;
    bool m_bLocked = false;
};

class VXEventMultiMutexLockObject : public VXLockObject {
    Q_OBJECT
public:
    static VXEventMultiMutexLockObject* createFactory(QObject* parent);

    int tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) override;
    int tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) override;
    bool isLocked() override;
    bool isLockedObj(QObject* obj, LOCKMETHOD_TYPE method) override;
    // Members are lock objects without a meta-object of their own (the mutexes); anything else is
    // refused.
    int registerObj(QObject* obj) override;
    int unregisterObj(QObject* obj) override;
    bool isRegisterObj(QObject* obj) override;
    int notify(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data) override;
    void reset() override;
    QList<QObject*> registeredObj() const { return {}; }
    QList<VXLockObject*> members() const { return m_lockObjects; }

protected:
    explicit VXEventMultiMutexLockObject(QObject* parent) : VXLockObject(parent) {}

private:
    VXLockObject* memberFor(QObject* obj);
    QList<VXLockObject*> m_lockObjects;
};
