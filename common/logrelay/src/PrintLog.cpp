#include <ptclogrelay/PrintLog.h>

#include "ILogSender.h"

#include <new>

PrintLog* PrintLog::mInstance = nullptr;
std::mutex PrintLog::mInstanceMutex;

namespace {
std::atomic<PrintLog*> gInstance{nullptr};
}

PrintLog* PrintLog::getInstance() {
    PrintLog* p = gInstance.load(std::memory_order_acquire);
    if (p)
        return p;
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!mInstance) {
        mInstance = new (std::nothrow) PrintLog;
        gInstance.store(mInstance, std::memory_order_release);
    }
    return mInstance;
}

void PrintLog::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    gInstance.store(nullptr, std::memory_order_release);
    delete mInstance;
    mInstance = nullptr;
}

IPrintLog* IPrintLog::getInstance() {
    return PrintLog::getInstance();
}
void IPrintLog::cleanUp() {
    PrintLog::cleanUp();
}

void PrintLog::writeLog(std::wstring module, int code, std::wstring text) {
    MessageDefine::_tagLogMessage message;
    message.wstrModule = std::move(module);
    message.iCode = code;
    message.wstrText = std::move(text);
    if (ILogSenderNotify* notify = mNotify.load(std::memory_order_acquire))
        notify->sendLogMessage(message);
}

void PrintLog::setNotify(void* notify) {
    mNotify.store(static_cast<ILogSenderNotify*>(notify), std::memory_order_release);
}
