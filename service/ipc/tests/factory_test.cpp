// The factory's rules with tables of the test's making: made once, offered objects, ids it does not
// know, adapter ids, and one connection per worker service.
#include <svcipc/FactoryTables.h>
#include <svcipc/UnitControlServiceFactory.h>

#include "DeviceFakes.h"
#include "IAudioCommandReceiver.h"
#include "ICameraCommandReceiver.h"
#include "ISwitchCommandReceiver.h"
#include <svchardware/HardwareReceivers.h>

#include <fixtures/FreePort.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

struct Made {
    int services = 0;
    std::vector<void*> targets; // of the service adapters, in the order made
    std::vector<long> adapterIds;
};
Made* gMade = nullptr;

class FakeAdapter : public PTC::Adapter {
public:
    explicit FakeAdapter(long id) : PTC::Adapter(id) {}
    void receive(PTC::Event*) override {}
    void setTarget(void* target) override { gMade->targets.push_back(target); }
};

class FakeCallbackAdapter : public PTC::CallbackAdapter {
public:
    explicit FakeCallbackAdapter(long id) : PTC::CallbackAdapter(id) {}
    void receive(PTC::Event*) override {}
    void setTarget(void*) override {}
};

class FakeProxy : public PTC::Proxy {
public:
    explicit FakeProxy(long id) : PTC::Proxy(id, true) {}
    PTC::ISender* sender() const { return mSender; }
};

int gService = 0;
void* makeService() {
    ++gMade->services;
    return &gService;
}
PTC::Adapter* makeAdapter(long id) {
    return new FakeAdapter(id);
}
PTC::CallbackProxy* makeCallbackProxy(long classId, long objectId) {
    return new PTC::CallbackProxy(objectId, true);
}
svcipc::MadeProxy makeWorkerProxy(long id) {
    auto* p = new FakeProxy(id);
    return {p, p};
}
PTC::CallbackAdapter* makeWorkerAdapter(long classId, long adapterId) {
    gMade->adapterIds.push_back(adapterId);
    return new FakeCallbackAdapter(adapterId);
}

svcipc::FactoryTables testTables() {
    svcipc::FactoryTables t;
    t.served = {{68, 69, 70, "NextVideoController", &makeService, &makeAdapter, &makeCallbackProxy},
                {74, 75, 0, "ProjectController", nullptr, nullptr, nullptr}};
    t.workers = {{84, 85, 86, 7, "IRecordingService", &makeWorkerProxy, &makeWorkerAdapter},
                 {107, 108, 109, 5, "IStreamingService", nullptr, nullptr}};
    t.local = {{9999, "AudioCommandReceiver", nullptr, nullptr, nullptr}};
    return t;
}

// Counts the connections made to one identity until stopped.
class Listener {
public:
    explicit Listener(long port) {
        mSocket = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        mOk = bind(mSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(mSocket, 8) == 0;
        mThread = std::thread([this] {
            while (!mStop) {
                pollfd p{mSocket, POLLIN, 0};
                if (poll(&p, 1, 100) > 0) {
                    int c = accept(mSocket, nullptr, nullptr);
                    if (c >= 0) {
                        mAccepted.push_back(c);
                        ++mCount;
                    }
                }
            }
        });
    }
    ~Listener() {
        mStop = true;
        mThread.join();
        for (int c : mAccepted)
            close(c);
        close(mSocket);
    }
    bool ok() const { return mOk; }
    int count() const { return mCount; }

private:
    int mSocket = -1;
    bool mOk = false;
    std::atomic<bool> mStop{false};
    std::atomic<int> mCount{0};
    std::vector<int> mAccepted;
    std::thread mThread;
};

class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        gMade = &mMade;
        mBase = fixtures::freeIdentityBase();
        ASSERT_GT(mBase, 0);
        PTC::setIdentityBase(mBase);
        mFactory = std::make_unique<UnitControlServiceFactory>(mTables);
        mFactory->setWorkerWaitBound(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        mFactory.reset();
        PTC::setIdentityBase(1000);
        gMade = nullptr;
    }

    Made mMade;
    svcipc::FactoryTables mTables = testTables();
    long mBase = -1;
    std::unique_ptr<UnitControlServiceFactory> mFactory;
};

TEST_F(Factory, InitializeMakesTheServicesOnceAndOpensTheEndpoint) {
    ASSERT_TRUE(mFactory->initialize());
    EXPECT_EQ(mFactory->getRRIdentity(), mBase);
    EXPECT_TRUE(mFactory->initialize());
    EXPECT_EQ(mMade.services, 1);
    EXPECT_EQ(mMade.targets.size(), 1u);
}

TEST_F(Factory, AnOfferedObjectServesItsIdAndTheFirstOfferHolds) {
    int first = 0, second = 0, local = 0;
    mFactory->RegisterObject(68, &first);
    mFactory->RegisterObject(68, &second);
    mFactory->RegisterObject(9999, &local);
    ASSERT_TRUE(mFactory->initialize());
    EXPECT_EQ(mMade.services, 0);
    ASSERT_EQ(mMade.targets.size(), 1u);
    EXPECT_EQ(mMade.targets[0], &first);
}

TEST_F(Factory, IdsOutsideEachOperationsTableMakeNothing) {
    ASSERT_TRUE(mFactory->initialize());
    int mine = 0;
    void* out = &mine;
    mFactory->createInstance(5, &out);
    EXPECT_EQ(out, &mine);
    // Known ids whose rows have no stubs make nothing either.
    mFactory->createInstance(107, &out);
    mFactory->createInstance(9999, &out);
    EXPECT_EQ(out, &mine);
    Listener panel(mBase + 2);
    ASSERT_TRUE(panel.ok());
    EXPECT_EQ(mFactory->createProxy(85, 1, mBase + 2), nullptr);
    EXPECT_EQ(mFactory->createProxy(75, 1, mBase + 2), nullptr);
    EXPECT_EQ(mFactory->createAdapter(69, mFactory->receiver(), &mine), nullptr);
    EXPECT_TRUE(mMade.adapterIds.empty());
    std::unique_ptr<PTC::IProxyBase> proxy(mFactory->createProxy(69, 3, mBase + 2));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->getId(), 3);
}

TEST_F(Factory, AdapterIdsCountFromZeroAcrossWorkerInterfaces) {
    ASSERT_TRUE(mFactory->initialize());
    int target = 0;
    for (long id : {85, 86, 85})
        EXPECT_NE(mFactory->createAdapter(id, mFactory->receiver(), &target), nullptr);
    EXPECT_EQ(mMade.adapterIds, (std::vector<long>{0, 1, 2}));
}

TEST_F(Factory, ThreeRecordingProxiesShareOneConnection) {
    Listener recording(mBase + 7);
    ASSERT_TRUE(recording.ok());
    ASSERT_TRUE(mFactory->initialize());
    std::vector<FakeProxy*> proxies;
    for (int i = 0; i < 3; ++i) {
        void* out = nullptr;
        mFactory->createInstance(84, &out);
        ASSERT_NE(out, nullptr);
        proxies.push_back(static_cast<FakeProxy*>(out));
    }
    EXPECT_NE(proxies[0], proxies[1]);
    EXPECT_EQ(proxies[0]->sender(), proxies[1]->sender());
    EXPECT_EQ(proxies[1]->sender(), proxies[2]->sender());
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (recording.count() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The factory gone, no sender of it can connect any more: the count is final.
    mFactory.reset();
    EXPECT_EQ(recording.count(), 1);
    for (FakeProxy* p : proxies)
        delete p;
}

// The back-end's own audio status receiver (9999): the factory registers its adapter on receiver 1 and
// hands the hardware layer its local proxy, through which a received audio packet reaches the audio
// device controller on the worker.
class StatusController : public device_fakes::FakeAudioDeviceController {
public:
    using FakeAudioDeviceController::FakeAudioDeviceController;
    bool deviceStatusSenseReturn(AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn& s) override {
        gain.store(s.data[9]);
        return FakeAudioDeviceController::deviceStatusSenseReturn(s);
    }
    std::atomic<int> gain{-1};
};

TEST_F(Factory, TheAudioStatusReachesTheDeviceControllerOnTheWorker) {
    mFactory.reset();
    mTables.local.clear();
    for (const svcipc::LocalInterface& row : svcipc::backEndTables().local)
        if (row.id == HardwareReceivers::kAudioReceiverId)
            mTables.local.push_back(row);
    mFactory = std::make_unique<UnitControlServiceFactory>(mTables);
    mFactory->setWorkerWaitBound(std::chrono::milliseconds(0));
    ASSERT_TRUE(mFactory->initialize());
    void* out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kAudioReceiverId, &out);
    ASSERT_NE(out, nullptr) << "the factory hands the hardware layer its proxy";
    std::unique_ptr<IAudioCommandReceiver> receiver(static_cast<IAudioCommandReceiver*>(out));
    device_fakes::DeviceJournal journal;
    StatusController controller(journal);
    receiver->registerReceiver(&controller);
    LAAudioCommandDefine::_tagAudioCommand packet;
    packet.data[9 + 9] = 42; // the status starts at byte 9 of the frame
    receiver->receiveAudioCommand(&packet);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (controller.gain.load() < 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(controller.gain.load(), 42);
    receiver->unregisterReceiver();
    mFactory.reset();
    out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kAudioReceiverId, &out);
    EXPECT_EQ(out, nullptr) << "the factory's proxies end with it";
}

// The take-finish (10001) and camera-result (10000) receivers the same way: a take's finish reaches the
// switch controller, an initialisation reply the camera controller, both on the worker.
class FinishController : public device_fakes::FakeSwitchDeviceController {
public:
    using FakeSwitchDeviceController::FakeSwitchDeviceController;
    void onTakeFinish() override { ++finished; }
    std::atomic<int> finished{0};
};

class InitController : public device_fakes::FakeCameraDevicesController {
public:
    using FakeCameraDevicesController::FakeCameraDevicesController;
    void OnCameraInitMsgReceived(HardwareCommandDefine::tagHardwareCommand& r) override {
        length = r.iLength;
    }
    std::atomic<int> length{-1};
};

template <typename Pred> bool waitFor(Pred pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return pred();
}

TEST_F(Factory, TakeFinishAndCameraResultsReachTheirControllersOnTheWorker) {
    mFactory.reset();
    mTables.local = svcipc::backEndTables().local;
    mFactory = std::make_unique<UnitControlServiceFactory>(mTables);
    mFactory->setWorkerWaitBound(std::chrono::milliseconds(0));
    ASSERT_TRUE(mFactory->initialize());
    device_fakes::DeviceJournal journal;

    void* out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kSwitchReceiverId, &out);
    ASSERT_NE(out, nullptr) << "the factory registers the take-finish receiver";
    std::unique_ptr<ISwitchCommandReceiver> sw(static_cast<ISwitchCommandReceiver*>(out));
    FinishController switcher(journal);
    sw->registerReceiver(&switcher);
    sw->receiveSwitchtakeFinish();
    EXPECT_TRUE(waitFor([&] { return switcher.finished.load() == 1; }));
    // After unregistering, a finish reaches nobody.
    sw->unregisterReceiver();
    sw->receiveSwitchtakeFinish();
    sw->registerReceiver(&switcher);
    sw->receiveSwitchtakeFinish();
    EXPECT_TRUE(waitFor([&] { return switcher.finished.load() == 2; }));
    EXPECT_EQ(switcher.finished.load(), 2);
    sw->unregisterReceiver();

    out = nullptr;
    HardwareReceivers::createInstance(HardwareReceivers::kCameraReceiverId, &out);
    ASSERT_NE(out, nullptr) << "the factory registers the camera receiver";
    std::unique_ptr<ICameraCommandReceiver> cam(static_cast<ICameraCommandReceiver*>(out));
    InitController camera(journal);
    cam->registerReceiver(&camera);
    HardwareCommandDefine::tagHardwareCommand reply{};
    reply.iLength = 12;
    cam->receiveCameraInit(&reply);
    EXPECT_TRUE(waitFor([&] { return camera.length.load() == 12; }));
    cam->unregisterReceiver();
    mFactory.reset();
}

} // namespace
