// One report queue of the system manager: result packets wait here for a receiver's callback, which
// runs on the queue's own worker so that a slow receiver never blocks the result thread.
#pragma once

#include "AvioThread.h"
#include "CPacketPool.h"

#include <J4Avio/J4AvioDef.h>

#include <condition_variable>
#include <deque>
#include <mutex>

class CMcsCallbackInfo {
public:
    CMcsCallbackInfo() = default;
    ~CMcsCallbackInfo();
    CMcsCallbackInfo(const CMcsCallbackInfo&) = delete;
    CMcsCallbackInfo& operator=(const CMcsCallbackInfo&) = delete;

    int SetCallback(CALLBACKFUNC callback, CallBackParam* param);
    int SetPacket(ResultPacket* packet);
    void clean();

private:
    void workerThread();

    std::deque<ResultPacket*> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    j4avio::AvioThread m_worker;
    bool m_workerStarted = false;
    CALLBACKFUNC m_callback = nullptr;
    CallBackParam* m_param = nullptr;
    int m_length = 0;
    bool m_stop = false;
};
