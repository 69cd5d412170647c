// The watchdog of one worker connection: hands acknowledgements from the receiver thread to the waiting
// caller and counts silent ticks; a command left unacknowledged, or a worker without sign of life, is
// given up and the worker killed.
#pragma once

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <sys/types.h>

#include <cstdint>

namespace LibPlayCore {

class PeerStatus {
public:
    static constexpr uint32_t kAckLimit = 600;
    static constexpr uint32_t kHeartBeatLimit = 1200;

    // Throws boost::thread_resource_error when the mutex or condition variable cannot be made.
    explicit PeerStatus(uint32_t ackLimit = kAckLimit, uint32_t heartBeatLimit = kHeartBeatLimit);
    ~PeerStatus();
    PeerStatus(const PeerStatus&) = delete;
    PeerStatus& operator=(const PeerStatus&) = delete;

    void activate();
    void deactivate();
    bool isActivated();
    // Also opens a process descriptor for pid: the signals go through it, so a process id that was
    // reused after the worker had gone is never signalled.
    void setPeerPID(pid_t pid);
    int32_t waitAck(uint32_t ackTimeoutLimit);
    uint32_t getAckLimit();
    void notifyAck(int32_t result);
    void notifyHeartBeat();
    // One silent tick; true when the connection has timed out.
    bool checkTimeout();
    void forceTimeout();

private:
    void recordAck(int32_t result);
    void terminateWorker();
    bool probe();
    bool signal(int sig);

    boost::mutex m_mutex;
    boost::condition_variable m_cond;
    bool m_isActivated = false;
    bool m_workerPID_valid = false;
    pid_t m_workerPID = 0;
    int m_workerPidFd = -1;
    bool m_isWaitingAck = false;
    bool m_ackReceived = false;
    int32_t m_lastAckResult = 0;
    const uint32_t m_defaultAckLimit;
    uint32_t m_ackTimeoutLimit;
    uint32_t m_ackTimeoutCount = 0;
    uint32_t m_heartBeatTimeoutLimit;
    uint32_t m_heartBeatTimeoutCount = 0;
    bool m_timeoutForced = false;
};

} // namespace LibPlayCore
