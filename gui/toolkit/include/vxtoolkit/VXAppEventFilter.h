// The application-wide touch arbiter: installed as the application's event filter, it lets a touch
// reach an object only while that object holds a lock object, logs every decision to the operation
// log, forwards key presses to an open soft keyboard, swallows gestures and chains further filters.
#pragma once

#include <vxtoolkit/VXLockObject.h>

#include <QEvent>
#include <QList>
#include <QMap>
#include <QObject>

// Installed on the application object, a filter sees the events of every object in the main thread
// before that object's own filters do. The registered and active lock objects and the chained
// filters are all kept in this one instance.
class VXAppEventFilter : public QObject {
    Q_OBJECT
public:
    explicit VXAppEventFilter(QObject* parent = nullptr);
    ~VXAppEventFilter() override;

    // Returning true ends the event's delivery, false lets it go on to the object. Qt calls this
    // for every event, and calls it again from inside itself when a handler sends an event or runs
    // a nested event loop, so the lists below can change during a call.
    bool eventFilter(QObject* obj, QEvent* e) override;
    // Not virtual, unlike the two-argument form. A subclass that overrides only that form hides
    // this one for calls made through the subclass, unless it adds a using declaration.
    bool isLock(QObject* obj);
    int lock(VXLockObject* lockObject);
    int unlock();
    void resetLock();

    // The 32 virtual operations, in their slot order.
    virtual VXLockObject* createLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE type, void* data);
    // The list forms take several objects but return a single lock object for all of them.
    virtual VXLockObject* createLockObject(QList<QObject*> objs, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                           void* data);
    virtual VXLockObject* registerLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                             void* data);
    virtual VXLockObject* registerLockObject(QList<QObject*> objs, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                             void* data);
    virtual int unregisterLockObject(QObject* obj, VXLockObject* lockObject);
    virtual int registerEventFilter(QObject* filter);
    virtual int unegisterEventFilter(QObject* filter);
    virtual bool doEventFilter(QObject* obj, QEvent* e);
    virtual bool doLock(QObject* obj, QEvent* e);
    virtual bool doLockVidodBegin(QObject* obj, QEvent* e);
    virtual bool doLockVidodUpdate(QObject* obj, QEvent* e);
    virtual bool doLockVidodEnd(QObject* obj, QEvent* e);
    virtual bool tryLock(QObject* obj, LOCKMETHOD_TYPE method);
    virtual bool tryUnlock(QObject* obj, LOCKMETHOD_TYPE method);
    virtual bool isLock(QObject* obj, LOCKMETHOD_TYPE method);
    virtual LOCKMETHOD_TYPE getLockMethod(QEvent* e);
    virtual VXLockObject* preCreateLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                              void* data);
    virtual VXLockObject* preCreateLockObject(QList<QObject*> objs, VXLockObject* lockObject, LOCKOBJECT_TYPE type,
                                              void* data);
    virtual int initLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE type, void* data);
    virtual int initLockObject(QList<QObject*> objs, VXLockObject* lockObject, LOCKOBJECT_TYPE type, void* data);
    virtual int addRegLockObject(QObject* obj, VXLockObject* lockObject, LOCKOBJECT_TYPE type, void* data);
    virtual int addRegLockObject(QList<QObject*> objs, VXLockObject* lockObject, LOCKOBJECT_TYPE type, void* data);
    virtual int removeRegLockObject(VXLockObject* lockObject);
    virtual void notifyRegLockObjects(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data,
                                      LOCK_NOTIFY_FLAGS flags);
    virtual void deleteLockObject(VXLockObject* lockObject);
    virtual void addActivateLockObject(QObject* obj, VXLockObject* lockObject, LOCKMETHOD_TYPE method);
    virtual void removeActivateLockObject(QObject* obj, VXLockObject* lockObject, LOCKMETHOD_TYPE method);
    virtual void clearActivateLockObject();
    // Returns a list by value, so a caller can walk it while locks are added or removed;
    // activateLockObjectMap gives a reference to the live map instead, which must not be changed
    // during a walk.
    virtual QList<VXLockObject*> activateLockObjects();
    virtual void keepNewLockObject(VXLockObject* lockObject);
    virtual bool notifyRegEventFilter(QObject* obj, QEvent* e);
    virtual bool isEnable(QObject* obj);

    // Read access for owners and tests.
    const QMap<int, QList<VXLockObject*>>& regLockObjects() const { return m_regLockObjects; }
    const QMap<VXLockObject*, QList<QObject*>>& activateLockObjectMap() const { return m_activateLockObjects; }

signals:
    void signalEventBegin();

protected:
    // Static, so the number depends on the type alone: it cannot differ between instances, and a
    // subclass cannot override it.
    static int priorityOf(LOCKOBJECT_TYPE type);
    void logDecision(const char* what, QObject* obj, QEvent* e, bool swallow);

    // QMap keeps its keys sorted, so a walk goes from the lowest number to the highest, and lock
    // objects under the same key keep their list order.
    QMap<int, QList<VXLockObject*>> m_regLockObjects;
    // One lock object can be active for several objects at once, hence a list per key. The keys
    // sort by address, so the order of a walk says nothing about which lock came first.
    QMap<VXLockObject*, QList<QObject*>> m_activateLockObjects;
    QList<VXLockObject*> m_newLockObjects;
    // Plain pointers, which Qt does not clear when a filter is destroyed; an entry has to be
    // removed before its filter dies.
    QList<QObject*> m_regEventFilters;

private:
    bool forwardKey(QEvent* e);
};
