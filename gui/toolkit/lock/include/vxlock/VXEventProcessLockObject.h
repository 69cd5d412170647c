// The process lock object (lock object type 4), one per panel process: reports this panel's own touch
// locks and list locks to the other panels through the panel's event-filter controller, and applies
// theirs: while another panel holds a touch lock or has a list open, this panel's filter is locked;
// a touch here while another panel's list is open asks that panel to close it, and a request of
// another panel closes the list open here (the Qt event type reserved for it, 1001 when free).
#pragma once

#include <vxtoolkit/VXLockObject.h>

#include <payload/APPEventDefine.h>

#include <QList>
#include <QPointer>

class VXAppEventFilter;
class IAPPEventLockPeer;

class VXEventProcessLockObject : public VXLockObject {
    Q_OBJECT
public:
    // The process's object, made on the first call with parent (the filter it belongs to, whose
    // signalEventBegin() it follows) and controller (the panel's event-filter controller, a QObject
    // implementing IAPPEventLockPeer; may be null).
    static VXEventProcessLockObject* createFactory(QObject* parent, QObject* controller = nullptr);
    // The process's object if one was made.
    static VXEventProcessLockObject* instance();
    ~VXEventProcessLockObject() override;

    int tryLock(QObject* obj, LOCKMETHOD_TYPE method, void* data) override;
    int tryUnlock(QObject* obj, LOCKMETHOD_TYPE method) override;
    bool isLocked() override { return false; }
    bool isLockedObj(QObject*, LOCKMETHOD_TYPE) override { return false; }
    int registerObj(QObject* obj) override;
    int unregisterObj(QObject* obj) override;
    bool isRegisterObj(QObject*) override { return false; }
    int notify(QObject* obj, VXLockObject* sender, LOCK_MESSAGE message, void* data) override;
    void reset() override {}
    QList<QObject*> registeredObj() { return {}; }

    // The Qt event type a list's owner is sent to close it.
    int restoreEventType() const { return mRestoreEventType; }
    bool selfLocked() const { return mSelfLocked; }
    bool remoteListOpen() const { return mRemoteListOpen; }
    bool remoteTouchLock() const { return mRemoteTouchLock; }
    QObject* currentObject() const { return mCurrentObject; }

public slots:
    void slotGetAppEvent(APPEventDefine::_tagAPPEvent param);
    void slotRestoreOriginal();
    void slotRestoreAll();

private:
    VXEventProcessLockObject(QObject* parent, QObject* controller);
    void send(APPEventDefine::LOCKTYPE type, bool locked);
    void restoreOriginal();

    bool mSelfLocked = false;
    bool mRemoteListOpen = false;
    bool mRemoteTouchLock = false;
    QPointer<QObject> mCurrentObject;
    QList<QObject*> mRegistered;
    QPointer<QObject> mController;
    VXAppEventFilter* mFilter = nullptr;
    int mRestoreEventType = 0;
    bool mRestorePending = false;
};
