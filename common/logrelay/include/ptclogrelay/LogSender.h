// Service object of the log-sender interface: makes a registering client the print log's listener.
#pragma once

#include "ILogSender.h"
#include <ptc/ClientNotify.h>

#include <atomic>

class LogSender : public ILogSender, public ClientNotify {
public:
    LogSender() = default;
    void registerNotify(_tagLogSenderNotify record) override;
    // Forgets this service's record of the listener; the print log keeps sending to it.
    void unregisterNotify(int clientID) override;
    // Accepted and dropped.
    void sendLogMessage(MessageDefine::_tagLogMessage message) override;

    ILogSenderNotify* currentNotify() const { return mNotify; }

private:
    int mUnused = 0;
    std::atomic<ILogSenderNotify*> mNotify{nullptr};
};
