// What the cross-process lock object asks of a panel's application-event-filter controller: report a
// lock of this panel to the others, ask them to close their lists or to restore the focus. The
// controller is a QObject that also emits signalSendAPPEvent(APPEventDefine::_tagAPPEvent) for another
// panel's lock and signalRestoreOriginal() when another panel asks this one to close its list.
#pragma once

#include <payload/APPEventDefine.h>

class IAPPEventLockPeer {
public:
    virtual ~IAPPEventLockPeer() = default;
    virtual void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool locked) = 0;
    virtual void informRestoreOriginal(APPEventDefine::EventRevicer receiver) = 0;
    virtual void informRestoreFocus() = 0;
};
