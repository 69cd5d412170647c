// The event relay that keeps the panels' touch and input locks in step: a registered panel posts a
// lock or focus event and every panel registered for notifications hears it, the poster included.
#pragma once

#include "IAPPEventFilter.h"
#include <ptc/ClientNotify.h>

class APPEventFilter : public IAPPEventFilter {
public:
    APPEventFilter() = default;
    void postAPPEventFilter(APPEventDefine::_tagAPPEvent appEvent) override;
    void postRestoreOriginal(APPEventDefine::_tagAPPEvent appEvent) override;
    void postRestoreFocus(int clientID) override;
    void registerCallBack(IAPPEventFilterCallBack* callback) override;
    void registerNotify(_tagIAPPEventFilterNotifyNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

private:
    ClientNotify mClients;
};
