#include <svcsystem/PowerThread.h>

#include <svccommon/SystemUtility.h>
#include <svcsystem/PowerStatus.h>

#include <j4sys.h>

#include <mutex>
#include <syslog.h>

namespace {
std::mutex gInstanceLock;
PowerThread* gInstance = nullptr;
} // namespace

int powerOffCallBack() {
    if (PowerStatus* status = PowerStatus::getInstance())
        status->recievePowerOffSignal();
    return 0;
}

PowerThread::PowerThread() : mSystemUtility(SystemUtility::getInstance()) {
    m_pThreadName = "PowerThread";
}

PowerThread* PowerThread::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceLock);
    if (!gInstance)
        gInstance = new PowerThread;
    return gInstance;
}

void PowerThread::clearup() {
    std::lock_guard<std::mutex> lock(gInstanceLock);
    if (!gInstance)
        return;
    // A started thread may still be inside the button wait, which holds the object: that one stays.
    if (!gInstance->isRunning())
        delete gInstance;
    else
        gInstance->stopThread();
    gInstance = nullptr;
}

bool PowerThread::startThread() {
    if (mRunning.exchange(true))
        return true;
    Run();
    return true;
}

bool PowerThread::stopThread() {
    mRunning = false;
    threadDestroy();
    // The button wait ends only when its channel closes; the thread is let go rather than waited for.
    threadDetach();
    return true;
}

unsigned int PowerThread::ThreadMain() {
    j4sys_syslog(LOG_INFO, "%s 002: Starting thread", "PowerThread");
    if (mSystemUtility)
        mSystemUtility->powerButtonWait(&powerOffCallBack);
    return 0;
}
