#include <ptclogrelay/PrintLog.h>

#include "ILogSender.h"

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<PrintLog> gPrintLog;
}

PrintLog* PrintLog::getInstance() {
    return gPrintLog.get([] { return new PrintLog(); });
}

void PrintLog::cleanUp() {
    gPrintLog.reset();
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
