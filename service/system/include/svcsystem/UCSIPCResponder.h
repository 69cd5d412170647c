// The readiness handshake: any caller's setIsReady is acknowledged to every client registered for
// notifications at that moment.
#pragma once

#include "IUCSIPCResponder.h"
#include <ptc/ClientNotify.h>

class UCSIPCResponder : public IUCSIPCResponder {
public:
    UCSIPCResponder() = default;
    void registerCallBack(IUCSIPCResponderCallBack* callback) override;
    void registerNotify(_tagUCSResponderNotify record) override;
    void setIsReady() override;

private:
    ClientNotify mClients;
};
