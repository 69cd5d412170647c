// The back-end's print log: selected log messages handed to the one GUI client that listens.
#pragma once

#include <atomic>
#include <string>

class ILogSenderNotify;

class IPrintLog {
public:
    virtual ~IPrintLog() = default;
    virtual void writeLog(std::wstring module, int code, std::wstring text) = 0;
    static IPrintLog* getInstance();
    static void cleanUp();
};

class PrintLog : public IPrintLog {
public:
    ~PrintLog() override = default;
    // Sends the message to the listener, if one is set; returns once the frame is handed over.
    void writeLog(std::wstring module, int code, std::wstring text) override;
    // The listener (an ILogSenderNotify), replacing the earlier one; none stops the forwarding.
    virtual void setNotify(void* notify);

    static PrintLog* getInstance();
    static void cleanUp();

private:
    std::atomic<ILogSenderNotify*> mNotify{nullptr};
};
