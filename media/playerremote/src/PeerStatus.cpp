#include <playerremote/PeerStatus.h>

#include <j4sys.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace LibPlayCore {

PeerStatus::PeerStatus(uint32_t ackLimit, uint32_t heartBeatLimit)
    : m_defaultAckLimit(ackLimit), m_ackTimeoutLimit(ackLimit), m_heartBeatTimeoutLimit(heartBeatLimit) {}

PeerStatus::~PeerStatus() {
    if (m_workerPidFd >= 0)
        ::close(m_workerPidFd);
}

void PeerStatus::recordAck(int32_t result) {
    m_lastAckResult = result;
    m_ackReceived = true;
    m_ackTimeoutLimit = m_defaultAckLimit;
    m_ackTimeoutCount = 0;
    m_heartBeatTimeoutCount = 0;
    m_cond.notify_all();
    m_isWaitingAck = false;
}

void PeerStatus::activate() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_isActivated = true;
    if (m_isWaitingAck) {
        j4sys_syslog(4, "libplayerremote 320: PeerStatus : waitAck() has been called before PeerStatus is "
                        "activated. A program error.\n");
        recordAck(1);
    }
}

void PeerStatus::deactivate() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_isActivated = false;
    if (m_isWaitingAck) {
        j4sys_syslog(4,
                     "libplayerremote 321: PeerStatus : PeerStatus is deactivated though the waiters won't "
                     "wake (the condition variable has not been notified yet). This means an unexpected "
                     "problem in the receiving thread.\n");
        recordAck(1);
    }
}

bool PeerStatus::isActivated() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    return m_isActivated;
}

void PeerStatus::setPeerPID(pid_t pid) {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_workerPID = pid;
    m_workerPID_valid = true;
    if (m_workerPidFd >= 0)
        ::close(m_workerPidFd);
    m_workerPidFd = pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    j4sys_syslog(6, "libplayerremote 206: PeerStatus : The PID of the peer worker process is %d.\n", pid);
}

int32_t PeerStatus::waitAck(uint32_t ackTimeoutLimit) {
    boost::unique_lock<boost::mutex> lock(m_mutex);
    if (!m_isActivated) {
        j4sys_syslog(4,
                     "libplayerremote 322: PeerStatus : waitAck() is being called though PeerStatus has not "
                     "been activated. A program error.\n");
        return 1;
    }
    m_isWaitingAck = true;
    m_ackTimeoutLimit = ackTimeoutLimit;
    m_ackTimeoutCount = 0;
    m_timeoutForced = false;
    while (!m_ackReceived)
        m_cond.wait(lock);
    m_ackReceived = false;
    // An acknowledgement recorded before this call satisfied it without clearing the flag: left set, it
    // would have the ticks that follow count an acknowledgement limit for nobody and give up a worker
    // that is alive and heartbeating.
    m_isWaitingAck = false;
    return m_lastAckResult;
}

uint32_t PeerStatus::getAckLimit() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    return m_ackTimeoutLimit;
}

void PeerStatus::notifyAck(int32_t result) {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    recordAck(result);
}

void PeerStatus::notifyHeartBeat() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_heartBeatTimeoutCount = 0;
}

void PeerStatus::forceTimeout() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_timeoutForced = true;
}

bool PeerStatus::checkTimeout() {
    boost::lock_guard<boost::mutex> lock(m_mutex);
    bool timedOut = false;
    const bool forced = m_timeoutForced;
    if (forced) {
        j4sys_syslog(4, "libplayerremote 305: PeerStatus : Timeout forced by another error.\n");
        timedOut = true;
    } else {
        if (m_isWaitingAck) {
            if (m_ackTimeoutCount >= m_ackTimeoutLimit) {
                j4sys_syslog(4, "libplayerremote 305: PeerStatus : ACK timeout\n");
                timedOut = true;
            } else {
                ++m_ackTimeoutCount;
            }
        }
        if (m_heartBeatTimeoutCount >= m_heartBeatTimeoutLimit) {
            j4sys_syslog(4, "libplayerremote 305: PeerStatus : Heart beat timeout\n");
            timedOut = true;
        } else {
            ++m_heartBeatTimeoutCount;
        }
    }
    if (!timedOut)
        return false;
    if (m_isWaitingAck)
        recordAck(1);
    if (!forced)
        terminateWorker();
    return true;
}

bool PeerStatus::signal(int sig) {
    if (m_workerPidFd < 0)
        return false;
    return ::syscall(SYS_pidfd_send_signal, m_workerPidFd, sig, nullptr, 0) == 0;
}

// A process that has ended (a zombie included) makes its descriptor readable; one still running takes
// the null signal.
bool PeerStatus::probe() {
    if (m_workerPidFd < 0)
        return false;
    pollfd p{m_workerPidFd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0)
        return false;
    return signal(0);
}

// Runs with the mutex held, as the two one-second pauses do.
void PeerStatus::terminateWorker() {
    if (!m_workerPID_valid)
        return;
    const int pid = m_workerPID;
    j4sys_syslog(4, "libplayerremote 308: PeerStatus : Terminating the peer worker process : PID %d\n", pid);
    if (!probe()) {
        j4sys_syslog(6, "libplayerremote 309: PeerStatus : PID %d seems to have already exited.\n", pid);
        return;
    }
    signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!probe()) {
        j4sys_syslog(6, "libplayerremote 309: PeerStatus : Terminated PID %d with SIGTERM", pid);
        return;
    }
    signal(SIGKILL);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!probe())
        j4sys_syslog(6, "libplayerremote 309: PeerStatus : Terminated PID %d with SIGKILL", pid);
    else
        j4sys_syslog(6, "libplayerremote 309: PeerStatus : Failed to terminate PID %d even with SIGKILL",
                     pid);
}

} // namespace LibPlayCore
