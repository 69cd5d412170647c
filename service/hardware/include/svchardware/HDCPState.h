// The HDCP sequencer: brings the KRB-511 input, the KRB-511 HDMI output and the ZQM-52 SDI output into
// the protected mode one after another, stepped once per vsync by the hardware control thread and fed
// with the boards' HDCP results by its notification hook.
#pragma once

#include <atomic>
#include <mutex>

enum HDCPStateId { HDCP_IDLE = 0, HDCP_INPUT = 1, HDCP_OUTPUT = 2, HDCP_SWITCHER_OUTPUT = 3, HDCP_FATAL = 4 };

class HDCPState {
public:
    virtual HDCPStateId GetState() const = 0;
    virtual void Action() = 0;
    virtual void Check() = 0;

    bool mTimeout = false;
    bool mEntered = false;
    int mCountdown = 0;

protected:
    ~HDCPState() = default;
};

template <HDCPStateId N> class HDCPStateFamily : public HDCPState {
public:
    static HDCPStateFamily* GetInstance();
    HDCPStateId GetState() const override { return N; }
    void Action() override;
    void Check() override;
};

class HDCPStateManager {
public:
    static constexpr unsigned kHdmiInputCode = 0x44000005;
    static constexpr unsigned kRgbInputCode = 0x44000004;
    static constexpr unsigned kHdmiOutputCode = 0x44000007;
    static constexpr int kStepVsyncs = 600;

    static HDCPStateManager* GetInstance();

    void setEvent(unsigned bits);
    unsigned takeEvents();
    template <HDCPStateId N> void ChangeState() {
        HDCPStateFamily<N>* s = HDCPStateFamily<N>::GetInstance();
        s->mEntered = true;
        s->mCountdown = 0;
        mCurrent = s;
    }
    HDCPState* current() { return mCurrent; }
    // One vsync step (hardware control thread only).
    void step();
    // The notification hook: looks at a board notification while a result is awaited.
    void onNotification(unsigned code, unsigned detail);
    void setError(unsigned code, unsigned detail);
    void getError(unsigned& code, unsigned& detail);

    std::atomic<unsigned> mExpectedInputCode{kHdmiInputCode};
    std::atomic<bool> mStartRequest{false};
    std::atomic<bool> mWaiting{false};
    std::atomic<bool> mDone{false};

    // Test hook: back to the state at creation.
    void resetForTest();

private:
    HDCPStateManager();
    HDCPState* mCurrent;
    std::mutex mEventMutex;
    unsigned mEvents = 0;
    std::mutex mErrorMutex;
    unsigned mErrorCode = 0;
    unsigned mErrorDetail = 0;
};
