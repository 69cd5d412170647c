#include <svcsystem/APPEventFilter.h>

namespace {
// The relayed event names no client: every panel decides by the sender code whether it is its own.
APPEventDefine::_tagAPPEvent relayed(APPEventDefine::_tagAPPEvent event) {
    event.iClientID = 0;
    return event;
}
} // namespace

void APPEventFilter::postAPPEventFilter(APPEventDefine::_tagAPPEvent event) {
    if (!mClients.isEnableID(event.iClientID))
        return;
    APPEventDefine::_tagAPPEvent out = relayed(event);
    for (auto& client : mClients.getNotifyClients())
        static_cast<IAPPEventFilterNotify*>(client.second)->postAPPEventFilterNotify(out);
}

void APPEventFilter::postRestoreOriginal(APPEventDefine::_tagAPPEvent event) {
    if (!mClients.isEnableID(event.iClientID))
        return;
    APPEventDefine::_tagAPPEvent out = relayed(event);
    for (auto& client : mClients.getNotifyClients())
        static_cast<IAPPEventFilterNotify*>(client.second)->postRestoreOriginalNotify(out);
}

void APPEventFilter::postRestoreFocus(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    for (auto& client : mClients.getNotifyClients())
        static_cast<IAPPEventFilterNotify*>(client.second)->postRestoreFocusNotify();
}

void APPEventFilter::registerCallBack(IAPPEventFilterCallBack* callback) {
    if (!callback)
        return;
    callback->setClientID(mClients.registerClient(callback));
}

void APPEventFilter::registerNotify(_tagIAPPEventFilterNotifyNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void APPEventFilter::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void APPEventFilter::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}
