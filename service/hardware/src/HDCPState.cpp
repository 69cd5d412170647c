#include <svchardware/HDCPState.h>
#include <svchardware/IHardwareControlThread.h>

#include <initializer_list>

template <> void HDCPStateFamily<HDCP_IDLE>::Check();
template <> void HDCPStateFamily<HDCP_IDLE>::Action();
template <> void HDCPStateFamily<HDCP_INPUT>::Check();
template <> void HDCPStateFamily<HDCP_INPUT>::Action();
template <> void HDCPStateFamily<HDCP_OUTPUT>::Check();
template <> void HDCPStateFamily<HDCP_OUTPUT>::Action();
template <> void HDCPStateFamily<HDCP_SWITCHER_OUTPUT>::Check();
template <> void HDCPStateFamily<HDCP_SWITCHER_OUTPUT>::Action();
template <> void HDCPStateFamily<HDCP_FATAL>::Check();
template <> void HDCPStateFamily<HDCP_FATAL>::Action();

template <HDCPStateId N> HDCPStateFamily<N>* HDCPStateFamily<N>::GetInstance() {
    static HDCPStateFamily<N> instance;
    return &instance;
}

namespace {
HDCPStateManager* mgr() {
    return HDCPStateManager::GetInstance();
}
IHardwareControlThread* hwc() {
    return IHardwareControlThread::getInstance();
}
} // namespace

template <> void HDCPStateFamily<HDCP_IDLE>::Check() {
    if (mgr()->mStartRequest.exchange(false))
        mgr()->ChangeState<HDCP_INPUT>();
}
template <> void HDCPStateFamily<HDCP_IDLE>::Action() {}

template <> void HDCPStateFamily<HDCP_INPUT>::Check() {
    unsigned events = mgr()->takeEvents();
    if (events & 4)
        mgr()->ChangeState<HDCP_FATAL>();
    else if (events & 1)
        mgr()->ChangeState<HDCP_OUTPUT>();
    else if (mTimeout)
        mgr()->ChangeState<HDCP_FATAL>();
}
template <> void HDCPStateFamily<HDCP_INPUT>::Action() {
    if (!mEntered)
        return;
    mgr()->takeEvents();
    if (IHardwareControlThread* t = hwc())
        t->configVideoFormatHdcpHdmiIn(1);
    mCountdown = HDCPStateManager::kStepVsyncs;
}

template <> void HDCPStateFamily<HDCP_OUTPUT>::Check() {
    unsigned events = mgr()->takeEvents();
    if (events & 4)
        mgr()->ChangeState<HDCP_FATAL>();
    else if (events & 2)
        mgr()->ChangeState<HDCP_SWITCHER_OUTPUT>();
    else if (mTimeout)
        mgr()->ChangeState<HDCP_FATAL>();
}
template <> void HDCPStateFamily<HDCP_OUTPUT>::Action() {
    if (!mEntered)
        return;
    mgr()->takeEvents();
    if (IHardwareControlThread* t = hwc())
        t->configVideoFormatHdcpHdmiOut(1);
    mCountdown = HDCPStateManager::kStepVsyncs;
}

template <> void HDCPStateFamily<HDCP_SWITCHER_OUTPUT>::Check() {}
template <> void HDCPStateFamily<HDCP_SWITCHER_OUTPUT>::Action() {
    if (IHardwareControlThread* t = hwc())
        t->configVideoFormatHdcpZqm(1);
    mgr()->ChangeState<HDCP_IDLE>();
    mgr()->mDone.store(true);
}

template <> void HDCPStateFamily<HDCP_FATAL>::Check() {}
template <> void HDCPStateFamily<HDCP_FATAL>::Action() {
    unsigned code, detail;
    mgr()->getError(code, detail);
    if (IHardwareControlThread* t = hwc())
        t->setHdcpFatalError(code, detail);
    mgr()->ChangeState<HDCP_IDLE>();
    mgr()->mDone.store(true);
}

template class HDCPStateFamily<HDCP_IDLE>;
template class HDCPStateFamily<HDCP_INPUT>;
template class HDCPStateFamily<HDCP_OUTPUT>;
template class HDCPStateFamily<HDCP_SWITCHER_OUTPUT>;
template class HDCPStateFamily<HDCP_FATAL>;

HDCPStateManager::HDCPStateManager() : mCurrent(HDCPStateFamily<HDCP_IDLE>::GetInstance()) {}

HDCPStateManager* HDCPStateManager::GetInstance() {
    static HDCPStateManager instance;
    return &instance;
}

void HDCPStateManager::setEvent(unsigned bits) {
    std::lock_guard<std::mutex> lock(mEventMutex);
    mEvents |= bits;
}

unsigned HDCPStateManager::takeEvents() {
    std::lock_guard<std::mutex> lock(mEventMutex);
    unsigned e = mEvents;
    mEvents = 0;
    return e;
}

void HDCPStateManager::setError(unsigned code, unsigned detail) {
    std::lock_guard<std::mutex> lock(mErrorMutex);
    mErrorCode = code;
    mErrorDetail = detail;
}

void HDCPStateManager::getError(unsigned& code, unsigned& detail) {
    std::lock_guard<std::mutex> lock(mErrorMutex);
    code = mErrorCode;
    detail = mErrorDetail;
}

void HDCPStateManager::step() {
    HDCPState* s = mCurrent;
    s->mTimeout = false;
    if (s->mCountdown != 0 && --s->mCountdown == 0)
        s->mTimeout = true;
    s->Check();
    HDCPState* now = mCurrent;
    now->Action();
    now->mEntered = false;
}

void HDCPStateManager::onNotification(unsigned code, unsigned detail) {
    if (!mWaiting.load())
        return;
    const unsigned r = (detail >> 24) & 0xF;
    if (code == mExpectedInputCode.load() && (detail & 0xF) == 3) {
        if (r == 1) {
            setEvent(1);
        } else {
            setError(code, detail);
            setEvent(4);
            mWaiting.store(false);
        }
    } else if (code == kHdmiOutputCode && (detail & 0xF) == 0) {
        if (r == 1) {
            setEvent(2);
        } else {
            setError(code, detail);
            setEvent(4);
        }
        mWaiting.store(false);
    }
}

void HDCPStateManager::resetForTest() {
    takeEvents();
    setError(0, 0);
    mExpectedInputCode = kHdmiInputCode;
    mStartRequest = false;
    mWaiting = false;
    mDone = false;
    for (HDCPState* s : std::initializer_list<HDCPState*>{
             HDCPStateFamily<HDCP_IDLE>::GetInstance(), HDCPStateFamily<HDCP_INPUT>::GetInstance(),
             HDCPStateFamily<HDCP_OUTPUT>::GetInstance(),
             HDCPStateFamily<HDCP_SWITCHER_OUTPUT>::GetInstance(),
             HDCPStateFamily<HDCP_FATAL>::GetInstance()}) {
        s->mTimeout = s->mEntered = false;
        s->mCountdown = 0;
    }
    mCurrent = HDCPStateFamily<HDCP_IDLE>::GetInstance();
}
