// The hardware control thread on the in-memory card: the receivers 9999/10001 on a receiver-1
// worker of the test's own, recording doubles for the peers, a hand-moved process clock, and a helper
// that runs one vsync cycle at a time.
#pragma once

#include <svchardware/AudioDeviceController.h>
#include <svchardware/FrameMemoryDeviceController.h>
#include <svchardware/HDCPState.h>
#include <svchardware/HardwareControlThread.h>
#include <svchardware/HardwareReceivers.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>

#include <fake_avio/FakeAvio.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>
#include <ptc/LTReceiver.h>
#include <ptc/LocalSender.h>

#include <gtest/gtest.h>
#include <j4sys.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace hwtest {

inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until the receiver's worker has run every event queued before this call: an empty queue alone
// does not say that the event taken last has finished.
inline bool drainReceiver(LTReceiver& receiver, std::chrono::seconds guard = std::chrono::seconds(30)) {
    auto fence = std::make_shared<std::promise<void>>();
    std::future<void> done = fence->get_future();
    receiver.post([fence] { fence->set_value(); });
    return done.wait_for(guard) == std::future_status::ready;
}

struct Peers : IHardwareSignalReceiver,
               IVideoTypeReceiver,
               ITakeStopReceiver,
               IAudioStatusReceiver,
               IHardwareSetup {
    int controlSignal(SceneCommonDefine::emControlSignal s) override {
        std::lock_guard<std::mutex> lock(mutex);
        signals.push_back(s);
        return 0;
    }
    void GetVideoType(SystemSetupDef::tagVideoFormatAutoType t) override {
        std::lock_guard<std::mutex> lock(mutex);
        formats.push_back(t);
    }
    void takeStop() override {
        std::lock_guard<std::mutex> lock(mutex);
        ++takeStops;
    }
    void deviceAudioNotify(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& s) override {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(s);
    }
    int getSystemFormat() override { return systemFormat; }
    int getSystemHdcp() override { return hdcp; }
    int getSystemOutputType(int) override { return 0; }
    int getOutPutVideoFormat(int) override { return 1; }
    int getConnector(int) override { return 0; }

    std::vector<SceneCommonDefine::emControlSignal> signalsSeen() {
        std::lock_guard<std::mutex> lock(mutex);
        return signals;
    }
    int takeStopsSeen() {
        std::lock_guard<std::mutex> lock(mutex);
        return takeStops;
    }
    std::vector<SystemSetupDef::tagVideoFormatAutoType> formatsSeen() {
        std::lock_guard<std::mutex> lock(mutex);
        return formats;
    }
    std::vector<AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn> statusesSeen() {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses;
    }

    std::mutex mutex;
    std::vector<SceneCommonDefine::emControlSignal> signals;
    std::vector<SystemSetupDef::tagVideoFormatAutoType> formats;
    std::vector<AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn> statuses;
    int takeStops = 0;
    int systemFormat = 1;
    int hdcp = 0;
};

class HardwareFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The library reads the roots once: this test's root from here on.
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svchardware_tests");
        Clock::install(&clock);
        UcGlobal::resetForTest();
        HDCPStateManager::GetInstance()->resetForTest();
        HardwareControlThread::setCardLibraryFactory([this](int) { return library(); });
        HardwareReceivers::registerAdapters(receiver);
        sender.setReceiver(&receiver);
        HardwareReceivers::setInstanceSource([this](long id, void** out) {
            if (void* p = HardwareReceivers::createLocalProxy(id, &sender))
                *out = p;
        });
        thread = HardwareControlThread::getInstance();
        ASSERT_NE(thread, nullptr);
        thread->registerNextVideoController(&peers);
        thread->registerHardwareSetup(&peers, &peers);
        ASSERT_TRUE(thread->initializeConfigMemory(SystemSetupDef::SYSTEM_FORMAT_60));
        ASSERT_TRUE(thread->initialize());
        AudioDeviceController::getInstance()->initialize();
        AudioDeviceController::getInstance()->registerDeviceReturn(&peers);
        SwitchDeviceController::getInstance()->initialize();
        SwitchDeviceController::getInstance()->registerTakeStopNotify(&peers);
        UtilityDeviceController::getInstance()->initialize();
        FrameMemoryDeviceController::getInstance()->initialize();
        // The start-up's system-audio-on command goes out in the first cycle.
        cycle(false);
        card.clearRecords();
    }
    void TearDown() override {
        HardwareControlThread::cleanUp();
        // The commands the thread sent last still run on the receiver's worker, into the controllers.
        drainReceiver(receiver);
        AudioDeviceController::cleanUp();
        SwitchDeviceController::cleanUp();
        UtilityDeviceController::cleanUp();
        FrameMemoryDeviceController::cleanUp();
        drainReceiver(receiver);
        HardwareReceivers::setInstanceSource(nullptr);
        HardwareControlThread::setCardLibraryFactory(nullptr);
        Clock::install(nullptr);
        j4sys_exit();
    }
    virtual boost::shared_ptr<J4Avio::IJ4AvioLib> library() { return card.library(); }

    // One vsync and its whole cycle.
    void cycle(bool secondField) {
        ASSERT_TRUE(waitFor([this] { return thread->isWaitingForVsync(); }));
        const unsigned long before = thread->cyclesRun();
        card.vsync(secondField);
        ASSERT_TRUE(waitFor([&] { return thread->cyclesRun() > before; }));
    }
    // The receiver-1 worker has run everything queued so far.
    void settle() {
        ASSERT_TRUE(waitFor([this] { return receiver.isQueueEmpty(); }));
    }

    // Control packets of a kind sent in the cycle of one vsync (vsyncs counted from 1).
    std::vector<std::vector<unsigned char>> sentIn(unsigned long vsync, fake_avio::SentPacket::Kind kind) {
        std::vector<std::vector<unsigned char>> out;
        for (const auto& p : card.packets())
            if (p.vsync == vsync && p.kind == kind)
                out.push_back(p.bytes);
        return out;
    }
    // The number the next vsync will have: what its cycle's packets carry.
    unsigned long nextVsync() const { return card.vsyncCount() + 1; }

    testing_support::TempRootGuard root;
    LogCapture log;
    fake_avio::FakeAvio card;
    ManualClock clock;
    LTReceiver receiver{1};
    PTC::LocalSender sender;
    Peers peers;
    HardwareControlThread* thread = nullptr;
};

// The card emulation in false-data mode at 120 Hz, loaded as the back-end loads a card library, with
// the in-process receivers on the test's receiver-1 worker.
inline void startEmulatedCard(testing_support::TempRootGuard& root, LTReceiver& receiver,
                              PTC::LocalSender& sender, const wchar_t* logName) {
    testing_support::TempRootGuard::writeFile(root.sys("/usr/share/orvanta/ConfigFiles/audio_false_data.txt"),
                                              "true");
    setenv("QIRA_SYSTEM_V_FREQ", "120", 1);
    j4sys_exit();
    j4sys_init();
    INIT_LOGGING(logName);
    UcGlobal::resetForTest();
    HDCPStateManager::GetInstance()->resetForTest();
    // The card library the process loaded: the named call keeps the link to it (a weak reference
    // alone does not make a library needed).
    HardwareControlThread::setCardLibraryFactory([](int format) { return CreateJ4AvioLib(format); });
    HardwareReceivers::registerAdapters(receiver);
    sender.setReceiver(&receiver);
    HardwareReceivers::setInstanceSource([&sender](long id, void** out) {
        if (void* p = HardwareReceivers::createLocalProxy(id, &sender))
            *out = p;
    });
}

inline void stopEmulatedCard() {
    HardwareReceivers::setInstanceSource(nullptr);
    HardwareControlThread::setCardLibraryFactory(nullptr);
    unsetenv("QIRA_SYSTEM_V_FREQ");
    j4sys_exit();
}

} // namespace hwtest
