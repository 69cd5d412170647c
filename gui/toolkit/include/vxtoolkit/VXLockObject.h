// Lock objects of the application's touch arbiter: the kinds, the methods, the messages, and the
// abstract lock object every kind implements (nine operations in a fixed slot order; the sub panel's
// process lock object derives from it too).
#pragma once

#include <QList>
#include <QObject>

enum LOCKOBJECT_TYPE {
    LOCKOBJECT_CLUSTER = 0,
    LOCKOBJECT_MUTEX = 1,
    LOCKOBJECT_MULTIMUTEX = 2,
    LOCKOBJECT_DEFAULTMUTEX = 3,
    LOCKOBJECT_CUSTOM = 4,
};

enum LOCKMETHOD_TYPE {
    LOCKMETHOD_VIDOD = 0,
    LOCKMETHOD_MOUSE = 1,
    LOCKMETHOD_OTHER = 2,
};

enum LOCK_MESSAGE {
    LOCK_MESSAGE_LOCKED = 0,
    LOCK_MESSAGE_UNLOCKED = 1,
    LOCK_MESSAGE_CLEARED = 2,
    LOCK_MESSAGE_RESET = 3,
};

enum LOCK_NOTIFY_FLAGS {
    LOCK_NOTIFY_ALL = 0,
    LOCK_NOTIFY_EXCEPT_SENDER = 1,
};

// No meta-object of its own: the multi-mutex recognises its members by that.
class VXLockObject : public QObject {
public:
    explicit VXLockObject(QObject* parent) : QObject(parent) {}
    ~VXLockObject() override = default;

    virtual int tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) = 0;
    virtual int tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) = 0;
    virtual bool isLocked() = 0;
    virtual bool isLockedObj(QObject* obj, LOCKMETHOD_TYPE method) = 0;
    virtual int registerObj(QObject* obj) = 0;
    virtual int unregisterObj(QObject* obj) = 0;
    virtual bool isRegisterObj(QObject* obj) = 0;
    virtual int notify(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data) = 0;
    virtual void reset() = 0;
};
