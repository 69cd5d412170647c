#include "CMcsCallbackInfo.h"

#include "AvioLog.h"

#include <algorithm>

#include <j4avio_seam/DriverPort.h>

using j4avio::avioLog;

CMcsCallbackInfo::~CMcsCallbackInfo() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_cv.notify_all();
    }
    if (m_worker.joinable()) {
        bool joined = j4avio::boundedStop(m_worker, [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_cv.notify_all();
        });
        if (!joined) {
            avioLog(LOG_WARNING, "AVIO %03d:Failed to join thread %s", 338, "~CMcsCallbackInfo");
            m_worker.join();
        }
    }
    clean();
}

void CMcsCallbackInfo::clean() {
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (ResultPacket* p : m_queue)
            if (p && p->owner)
                p->owner->setFree(p);
        m_queue.clear();
        m_callback = nullptr;
        m_param = nullptr;
        m_length = 0;
    } catch (...) {
        avioLog(LOG_WARNING, "AVIO %03d:Excaption in %s", 339, "clean");
    }
}

int CMcsCallbackInfo::SetCallback(CALLBACKFUNC callback, CallBackParam* param) {
    clean();
    if (!callback)
        return 0;
    try {
        if (!m_workerStarted) {
            if (!m_worker.start([this] { workerThread(); })) {
                avioLog(LOG_WARNING, "AVIO %03d:Failed to create thread %s", 337, "SetCallback");
                return static_cast<int>(0xC0000007);
            }
            m_workerStarted = true;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callback = callback;
        m_param = param;
        if (param && !param->buffer)
            param->bufferSize = 0;
        m_length = 0;
    } catch (...) {
        avioLog(LOG_WARNING, "AVIO %03d:Exception %s", 337, "SetCallback");
        return static_cast<int>(0xC0000006);
    }
    return 0;
}

int CMcsCallbackInfo::SetPacket(ResultPacket* packet) {
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_callback)
            return 0; // nobody listens: the packet stays with the caller and is dropped
        if (!packet || !packet->owner)
            return -1;
        int r = packet->owner->setReady(packet, &m_queue);
        m_cv.notify_all();
        return r;
    } catch (...) {
        avioLog(LOG_WARNING, "AVIO %03d:Exception %s", 339, "SetPacket");
        return static_cast<int>(0xC0000006);
    }
}

void CMcsCallbackInfo::workerThread() {
    j4avio::raiseToFifoMinimum();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        try {
            while (!m_queue.empty() && !m_stop) {
                ResultPacket* p = m_queue.front();
                m_queue.pop_front();
                p->state = 3;
                if (m_callback) {
                    int length = static_cast<int>(p->word(0)) - 16;
                    if (length <= 0)
                        length = 1;
                    if (length > 240)
                        length = 240;
                    m_length = length;
                    if (m_param) {
                        if (m_param->bufferSize >= 1 && m_param->buffer) {
                            int n = (std::min(m_param->bufferSize, length) + 3) & ~3;
                            if (n > m_param->bufferSize)
                                n -= 4;
                            if (n > 0)
                                _conv_cpy32(m_param->buffer, p->data + 16, static_cast<unsigned>(n));
                        }
                        m_param->dataSize = length;
                    }
                    try {
                        m_callback(m_param);
                    } catch (...) {
                        avioLog(LOG_WARNING, "AVIO %03d:Excaption at callback %s", 339, "workerThread");
                    }
                }
                p->owner->setFree(p);
                m_length = 0;
            }
        } catch (...) {
            avioLog(LOG_WARNING, "AVIO %03d:Excaption in %s", 339, "workerThread");
        }
        if (m_stop)
            break;
        m_cv.wait_for(lock, j4avio::driverPort().waitLength(std::chrono::seconds(20)),
                      [this] { return m_stop || !m_queue.empty(); });
    }
    lock.unlock();
    clean();
}
