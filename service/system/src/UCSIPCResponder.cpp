#include <svcsystem/UCSIPCResponder.h>

void UCSIPCResponder::registerCallBack(IUCSIPCResponderCallBack* callback) {
    if (!callback)
        return;
    callback->setClientID(mClients.registerClient(callback));
}

void UCSIPCResponder::registerNotify(_tagUCSResponderNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void UCSIPCResponder::setIsReady() {
    // No client id is carried: any caller triggers the acknowledgement, and only the clients
    // registered now hear it.
    for (auto& client : mClients.getNotifyClients())
        static_cast<IUCSIPCResponderNotify*>(client.second)->postUCSACKSemaphore();
}
