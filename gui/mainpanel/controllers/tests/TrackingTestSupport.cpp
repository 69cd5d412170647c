/*
 * Stands in for the back-end and the tracking library, so that tests can read back what the panel
 * code sent to either. Back-end proxies made by the factory write their encoded calls into a
 * shared FakeBackEnd, while the tracker and camera fakes turn their setter calls into text in one
 * program-wide FakeTrackingLibrary. The callbacks registered with those fakes are kept there too,
 * and the emit functions play them from a separate thread. A test has to call join() after
 * emitting before it relies on the results.
 */
#include "TrackingTestSupport.h"

#include <CameraControllerRemoteProxy.h>
#include <CameraSsManagerRemoteProxy.h>
#include <InputManagerRemoteProxy.h>
#include <SceneManagerRemoteProxy.h>
#include <SnapShotControllerRemoteProxy.h>

#include <chrono>
#include <ostream>
#include <sstream>

namespace ctltest {

namespace {

// Keeps the real proxy's encoding of a call and replaces only the last step, so tests see the
// method id and payload bytes the proxy produced. It holds a reference, so the FakeBackEnd has to
// outlive it.
template <class Remote> class Journal : public Remote {
public:
    Journal(long id, FakeBackEnd& backEnd) : Remote(id), mBackEnd(backEnd) {}
    // The payload is copied by its length and not as a C string, so zero bytes inside it are kept.
    void invokeMethod(long method, void* payload, long length) override {
        mBackEnd.sent.push_back(
            {this->getId(), method,
             std::string(static_cast<const char*>(payload), static_cast<size_t>(length))});
    }
    // Remembers one target per class id, a later one replacing the earlier, and returns the
    // adapter count as it was before this call.
    long createAdapter(long classId, void* target) override {
        mBackEnd.targets[classId] = target;
        return mBackEnd.adapters++;
    }

private:
    FakeBackEnd& mBackEnd;
};

// Uses the stream's default float format, so 1.5 and -2.0 become "1.5,-2", with no trailing zeros.
std::string text(float a, float b) {
    std::ostringstream os;
    os << a << "," << b;
    return os.str();
}

// Prints the object's memory byte by byte as decimal numbers, in memory order. Reading through
// unsigned char keeps values above 127 positive, and the cast to int makes the stream print a
// number and not a character.
template <class T> std::string bytesOf(const T& v) {
    std::ostringstream os;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i)
        os << (i ? " " : "") << static_cast<int>(p[i]);
    return os.str();
}

// The comma expressions record the call first and then return true, so these setters report
// success whatever they are given.
class FakeTracker : public PtzTracker::IAutoTracking {
public:
    FakeTrackingLibrary& lib = FakeTrackingLibrary::get();
    int getInterfaceVersion() const override { return 1; }
    bool initSetOffThread() override { return lib.record("initSetOffThread"), true; }
    bool shutdown() override { return lib.record("shutdown"), true; }
    bool setInitParameter(const PtzTracker::AutoTrackingInitParameter& p) override {
        return lib.record("setInitParameter", bytesOf(p)), true;
    }
    bool setStart(float x, float y) override { return lib.record("setStart", text(x, y)), true; }
    // The answer travels in ok; the return value stays true even when the start is refused.
    bool checkStartPosition(bool& ok, float x, float y) override {
        lib.record("checkStartPosition", text(x, y));
        ok = lib.startPossible;
        return true;
    }
    bool setStop() override { return lib.record("setStop"), true; }
    bool setInputId(PtzTracker::AutoTrackingInputSource id) override {
        return lib.record("setInputId", std::to_string(id)), true;
    }
    bool setTrackingMode(PtzTracker::AutoTrackingMode m) override {
        return lib.record("setTrackingMode", std::to_string(m)), true;
    }
    bool setSettingParameter(const PtzTracker::AutoTrackingSettingParameter& p) override {
        return lib.record("setSettingParameter", bytesOf(p)), true;
    }
    bool setRunParameter(const PtzTracker::AutoTrackingRunParameter& p) override {
        return lib.record("setRunParameter", bytesOf(p)), true;
    }
    bool setCallbackProcessFinished(void (*cb)(PtzTracker::AutoTrackingStatus)) override {
        lib.statusCallback = cb;
        return true;
    }
    // The getters report success but leave their argument as the caller passed it.
    bool getInputId(PtzTracker::AutoTrackingInputSource&) const override { return true; }
    bool getTrackingMode(PtzTracker::AutoTrackingMode&) const override { return true; }
    bool getInitParameter(PtzTracker::AutoTrackingInitParameter&) const override { return true; }
    bool getSettingParameter(PtzTracker::AutoTrackingSettingParameter&) const override { return true; }
    bool getRunParameter(PtzTracker::AutoTrackingRunParameter&) const override { return true; }
};

// Shares the journal with the tracker fake; the "cc." prefix marks the calls whose names both
// interfaces have, and the other setters as well.
class FakeCamera : public CameraControl::ICameraControl {
public:
    FakeTrackingLibrary& lib = FakeTrackingLibrary::get();
    int getInterfaceVersion() const override { return 1; }
    bool init() override { return lib.record("init"), true; }
    bool shutdown() override { return lib.record("cc.shutdown"), true; }
    void setSettingParameter(const CameraControl::CameraSettingParameter& p) override {
        lib.record("cc.setSettingParameter", bytesOf(p));
    }
    void setRunParameter(const CameraControl::CameraRunParameter& p) override {
        lib.record("cc.setRunParameter", bytesOf(p));
    }
    void setCameraType(CameraControl::CAMERA_TYPE t) override {
        lib.record("cc.setCameraType", std::to_string(t));
    }
    void setReceiveParameter(const CameraControl::CameraReceiveParameter& p) override {
        lib.record("cc.setReceiveParameter", bytesOf(p));
    }
    void setIsReached(bool b) override { lib.record("cc.setIsReached", b ? "1" : "0"); }
    // The two callbacks have separate slots, so a test can tell whether both were registered.
    void setCallbackForReplyVisca(CameraControl::ViscaCallback cb) override { lib.replyCallback = cb; }
    void setCallbackForVisca(CameraControl::ViscaCallback cb) override { lib.viscaCallback = cb; }
    void setSendParameter(const CameraControl::CameraSendParameter&) override {}
    void getSettingParameter(CameraControl::CameraSettingParameter&) const override {}
    void getRunParameter(CameraControl::CameraRunParameter&) const override {}
    void getReceiveParameter(CameraControl::CameraReceiveParameter&) const override {}
};

} // namespace

std::ostream& operator<<(std::ostream& os, const LibCall& c) {
    return os << c.name << "(" << c.args << ")";
}

// The pointer leaves as void*, so it is cast to the interface first: a caller reading it back as
// that interface would otherwise get a wrong address if the base lies at an offset. Each known id
// gets a new object that the factory doesn't keep. Other ids go to the base factory.
void WideFactory::createInstance(long id, void** out) {
    if (!out)
        return;
    switch (id) {
    case 24:
        *out = static_cast<ICameraController*>(new Journal<CameraControllerRemoteProxy>(id, mBackEnd));
        return;
    case 27:
        *out = static_cast<ICameraSsManager*>(new Journal<CameraSsManagerRemoteProxy>(id, mBackEnd));
        return;
    case 43:
        *out = static_cast<IInputManager*>(new Journal<InputManagerRemoteProxy>(id, mBackEnd));
        return;
    case 90:
        *out = static_cast<ISceneManager*>(new Journal<SceneManagerRemoteProxy>(id, mBackEnd));
        return;
    case 94:
        *out = static_cast<ISnapShotController*>(new Journal<SnapShotControllerRemoteProxy>(id, mBackEnd));
        return;
    default:
        FakeFactory::createInstance(id, out);
    }
}

// Created on first use and shared by every test in the program, so callbacks and flags set in one
// test are still there in the next.
FakeTrackingLibrary& FakeTrackingLibrary::get() {
    static FakeTrackingLibrary lib;
    return lib;
}

// Returns a copy taken under the lock, so a caller can go through it while another thread records.
std::vector<LibCall> FakeTrackingLibrary::calls() const {
    std::lock_guard<std::mutex> g(mLock);
    return mCalls;
}

// Empties the journal only; startPossible and the registered callbacks stay.
void FakeTrackingLibrary::clear() {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.clear();
}

void FakeTrackingLibrary::record(std::string name, std::string args) {
    std::lock_guard<std::mutex> g(mLock);
    mCalls.push_back({std::move(name), std::move(args)});
}

// An earlier run is joined first, because assigning to a std::thread that is still joinable ends
// the program. The callback is copied beforehand, so the thread doesn't read the member. hz must
// not be zero, as it divides: 1000 gives a period of 1000 microseconds.
void FakeTrackingLibrary::emitCommands(int n, int hz) {
    join();
    auto cb = viscaCallback;
    mThread = std::thread([cb, n, hz] {
        const auto period = std::chrono::microseconds(1000000 / hz);
        auto next = std::chrono::steady_clock::now();
        for (int i = 1; i <= n; ++i) {
            CameraControl::CameraSendParameter c{1, 0, 0, 0, i, -i};
            if (cb)
                cb(c);
            // The deadline advances from the previous deadline and not from the current time, so
            // time spent in the callback doesn't add up as drift.
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
}

// Sends the statuses in order and without pause, on a thread with its own copy of the list.
void FakeTrackingLibrary::emitStatuses(std::vector<PtzTracker::AutoTrackingStatus> statuses) {
    join();
    auto cb = statusCallback;
    mThread = std::thread([cb, statuses] {
        for (auto s : statuses)
            if (cb)
                cb(s);
    });
}

// The check makes a call with no thread started, or a repeated call, harmless.
void FakeTrackingLibrary::join() {
    if (mThread.joinable())
        mThread.join();
}

} // namespace ctltest

// The library's factories, in this test program: the fake's objects.
std::shared_ptr<PtzTracker::IAutoTracking> PtzTracker::IAutoTracking::createInstance() {
    // Later calls return the same object, so the whole program talks to one tracker; the camera's
    // factory below works alike.
    static std::shared_ptr<IAutoTracking> one = std::make_shared<ctltest::FakeTracker>();
    return one;
}

std::shared_ptr<CameraControl::ICameraControl> CameraControl::ICameraControl::createInstance() {
    static std::shared_ptr<ICameraControl> one = std::make_shared<ctltest::FakeCamera>();
    return one;
}
