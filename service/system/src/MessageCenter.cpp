#include <svcsystem/MessageCenter.h>

namespace {
// The id relayed messages carry: they come from the back-end, not from one panel.
constexpr int kBroadcastClient = -1;
} // namespace

void MessageCenter::setTopWindow(MessageDefine::_tagTopWindowParam param) {
    // Stored only for a registered caller, relayed in any case.
    if (mClients.isEnableID(param.clientID))
        mTopWindow = param.topWindow;
    for (auto& client : mClients.getNotifyClients())
        static_cast<IMessageCenterNotify*>(client.second)->getTopWindowNotify(param.topWindow);
}

void MessageCenter::getTopWindow(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    // The panels act on no answer here, and the answer has always named the main panel, whatever is
    // stored.
    if (auto* callback = static_cast<IMessageCenterCallBack*>(mClients.getCurrentMethod(clientID)))
        callback->getTopWindowCallBack(MessageDefine::TOP_WINDOW_MAIN_PANEL);
}

void MessageCenter::postMessage(MessageDefine::_tagMessageParam param) {
    if (!mClients.isEnableID(param.clientID))
        return;
    param.clientID = kBroadcastClient;
    param.topWindow = mTopWindow;
    for (auto& client : mClients.getNotifyClients())
        static_cast<IMessageCenterNotify*>(client.second)->postMessageNotify(param);
}

void MessageCenter::closeMessage(MessageDefine::_tagCloseParam param) {
    if (!mClients.isEnableID(param.clientID))
        return;
    param.clientID = kBroadcastClient;
    for (auto& client : mClients.getNotifyClients())
        static_cast<IMessageCenterNotify*>(client.second)->closeMessageNotify(param);
}

void MessageCenter::showBar(MessageDefine::_tagBarParam param) {
    if (!mClients.isEnableID(param.clientID))
        return;
    for (auto& client : mClients.getNotifyClients())
        static_cast<IMessageCenterNotify*>(client.second)->showBarNotify(param);
}

void MessageCenter::registerCallBack(IMessageCenterCallBack* callback) {
    if (!callback)
        return;
    callback->setClientID(mClients.registerClient(callback));
}

void MessageCenter::registerNotify(_tagMessageCenterNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void MessageCenter::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void MessageCenter::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}
