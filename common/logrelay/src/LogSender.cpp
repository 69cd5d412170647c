#include <ptclogrelay/LogSender.h>

#include <ptclogrelay/PrintLog.h>

void LogSender::registerNotify(_tagLogSenderNotify record) {
    mNotify = record.notify;
    if (PrintLog* log = PrintLog::getInstance())
        log->setNotify(record.notify);
}

void LogSender::unregisterNotify(int) {
    mNotify = nullptr;
}

void LogSender::sendLogMessage(MessageDefine::_tagLogMessage) {}
