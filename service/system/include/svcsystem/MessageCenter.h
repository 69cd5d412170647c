// The panels' message boxes, progress bar and window on top: what one registered panel posts is
// relayed to every panel registered for notifications.
#pragma once

#include "IMessageCenter.h"
#include <ptc/ClientNotify.h>

#include <atomic>

class MessageCenter : public IMessageCenter {
public:
    MessageCenter() = default;
    void setTopWindow(MessageDefine::_tagTopWindowParam param) override;
    void getTopWindow(int clientID) override;
    void postMessage(MessageDefine::_tagMessageParam param) override;
    void closeMessage(MessageDefine::_tagCloseParam param) override;
    void showBar(MessageDefine::_tagBarParam param) override;
    void registerCallBack(IMessageCenterCallBack* callback) override;
    void registerNotify(_tagMessageCenterNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

    MessageDefine::_emTopWindow currentTopWindow() const { return mTopWindow; }

private:
    ClientNotify mClients;
    std::atomic<MessageDefine::_emTopWindow> mTopWindow{MessageDefine::TOP_WINDOW_MAIN_PANEL};
};
