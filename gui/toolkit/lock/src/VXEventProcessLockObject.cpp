/*
 * Carries lock state between this panel and the others in both directions. Outgoing, notify()
 * reports touch locks and tryLock() and tryUnlock() report lists, through the controller.
 * Incoming, slotGetAppEvent() keeps two remote flags and locks or unlocks the filter from them.
 * The same flags, with the object whose list is open here, decide what a touch in this panel asks
 * of the others.
 */
#include <vxlock/VXEventProcessLockObject.h>

#include <vxlock/IAPPEventLockPeer.h>

#include <vxtoolkit/VXAppEventFilter.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>

namespace {
VXEventProcessLockObject* gInstance = nullptr;
}

VXEventProcessLockObject* VXEventProcessLockObject::createFactory(QObject* parent, QObject* controller) {
    if (!gInstance)
        gInstance = new VXEventProcessLockObject(parent, controller);
    return gInstance;
}

VXEventProcessLockObject* VXEventProcessLockObject::instance() {
    return gInstance;
}

VXEventProcessLockObject::VXEventProcessLockObject(QObject* parent, QObject* controller)
    : VXLockObject(parent), mController(controller), mFilter(qobject_cast<VXAppEventFilter*>(parent)) {
    qRegisterMetaType<APPEventDefine::_tagAPPEvent>("APPEventDefine::_tagAPPEvent");
    // Qt hands back another free number when 1001 is taken, so a list's owner has to compare with
    // restoreEventType(), not with 1001.
    mRestoreEventType = QEvent::registerEventType(1001);
    if (controller) {
        connect(controller, SIGNAL(signalSendAPPEvent(APPEventDefine::_tagAPPEvent)), this,
                SLOT(slotGetAppEvent(APPEventDefine::_tagAPPEvent)), Qt::DirectConnection);
        connect(controller, SIGNAL(signalRestoreOriginal()), this, SLOT(slotRestoreAll()),
                Qt::AutoConnection);
    }
    if (parent && parent->metaObject()->indexOfSignal("signalEventBegin()") >= 0)
        connect(parent, SIGNAL(signalEventBegin()), this, SLOT(slotRestoreOriginal()), Qt::DirectConnection);
}

VXEventProcessLockObject::~VXEventProcessLockObject() {
    if (gInstance == this)
        gInstance = nullptr;
}

void VXEventProcessLockObject::send(APPEventDefine::LOCKTYPE type, bool locked) {
    // The cast gives null for a controller that is absent, already destroyed or without the
    // interface, and the report is then dropped.
    if (auto* peer = dynamic_cast<IAPPEventLockPeer*>(mController.data()))
        peer->sendAPPEvent(type, locked);
}

int VXEventProcessLockObject::notify(QObject*, VXLockObject*, LOCK_MESSAGE message, void*) {
    switch (message) {
    case LOCK_MESSAGE_LOCKED:
        mSelfLocked = true;
        send(APPEventDefine::LOCKTYPE_TOUCH, true);
        break;
    case LOCK_MESSAGE_UNLOCKED:
    case LOCK_MESSAGE_RESET:
        mSelfLocked = false;
        send(APPEventDefine::LOCKTYPE_TOUCH, false);
        break;
    default:
        break;
    }
    return 0;
}

int VXEventProcessLockObject::tryLock(QObject* obj, LOCKMETHOD_TYPE, void*) {
    // A null obj is still reported to the others but leaves the recorded list owner as it was.
    if (obj)
        mCurrentObject = obj;
    send(APPEventDefine::LOCKTYPE_TRY, true);
    return -1;
}

int VXEventProcessLockObject::tryUnlock(QObject* obj, LOCKMETHOD_TYPE) {
    if (obj == mCurrentObject)
        mCurrentObject = nullptr;
    send(APPEventDefine::LOCKTYPE_TRY, false);
    return -1;
}

int VXEventProcessLockObject::registerObj(QObject* obj) {
    if (!mRegistered.contains(obj))
        mRegistered.append(obj);
    return 0;
}

int VXEventProcessLockObject::unregisterObj(QObject* obj) {
    mRegistered.removeAll(obj);
    return 0;
}

void VXEventProcessLockObject::slotGetAppEvent(APPEventDefine::_tagAPPEvent param) {
    // During this panel's own touch lock the others' messages change neither the flags nor the
    // filter.
    if (mSelfLocked)
        return;
    if (param.emLockType == APPEventDefine::LOCKTYPE_TRY)
        mRemoteListOpen = param.bIsLock;
    else
        mRemoteTouchLock = param.bIsLock;
    if (!mFilter)
        return;
    // Either flag keeps the filter locked: after touch on, list on, touch off, mRemoteListOpen is
    // still true and nothing is unlocked; only the list's own release then unlocks.
    if (param.bIsLock)
        mFilter->lock(this);
    else if (!mRemoteListOpen && !mRemoteTouchLock)
        mFilter->unlock();
}

// Qt hands one press to the window, the widget under it and, when the widget leaves it, each parent in
// turn, and the filter signals every one of them: the press is answered once, when its delivery is over.
void VXEventProcessLockObject::slotRestoreOriginal() {
    if (mRestorePending)
        return;
    mRestorePending = true;
    QMetaObject::invokeMethod(this, &VXEventProcessLockObject::restoreOriginal, Qt::QueuedConnection);
}

void VXEventProcessLockObject::restoreOriginal() {
    mRestorePending = false;
    if (mRemoteTouchLock)
        return;
    auto* peer = dynamic_cast<IAPPEventLockPeer*>(mController.data());
    if (!peer)
        return;
    // A list open elsewhere comes first; the focus is asked for only when no list is open here
    // either, so a touch beside an own list sends nothing.
    if (mRemoteListOpen)
        peer->informRestoreOriginal(APPEventDefine::REVICER_NONE);
    else if (!mCurrentObject)
        peer->informRestoreFocus();
}

void VXEventProcessLockObject::slotRestoreAll() {
    if (!mCurrentObject)
        return;
    QEvent restore(static_cast<QEvent::Type>(mRestoreEventType));
    // sendEvent() delivers before it returns, so the event can live on the stack. The recorded
    // owner stays until tryUnlock() or its destruction.
    QCoreApplication::sendEvent(mCurrentObject, &restore);
}
