// The lock and focus events the panels post to one another through the back-end's event relay.
#pragma once

#include <cstdint>

namespace APPEventDefine {

// Kind of lock event: 1 a panel's own touch lock taken or given up, 2 a lock tried (a list popped
// up) or released by trying to unlock; receivers treat every value other than 2 like 1.
enum LOCKTYPE : int32_t { LOCKTYPE_NONE = 0, LOCKTYPE_TOUCH = 1, LOCKTYPE_TRY = 2 };

// The panel that posted an event; each panel ignores relayed events that carry its own code.
enum EventRevicer : int32_t {
    REVICER_NONE = 0,
    REVICER_MAIN_PANEL = 1,
    REVICER_SUB_PANEL = 2,
    REVICER_TITLER = 3
};

struct _tagAPPEvent {
    int iClientID = 0;
    LOCKTYPE emLockType = LOCKTYPE_NONE;
    bool bIsLock = false;
    EventRevicer emRevicer = REVICER_NONE;
};

} // namespace APPEventDefine
