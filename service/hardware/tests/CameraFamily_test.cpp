// The camera command family: the 10000 receiver link on a receiver-1 worker, the devices controller's
// queued commands, its initialisation replies and the notify centre.
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>
#include <svchardware/HardwareReceivers.h>

#include "CameraCommandReceiverLocalProxy.h"

#include <ptc/LTReceiver.h>
#include <ptc/LocalSender.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace T = CameraCommandType;
using Bytes = std::vector<unsigned char>;

bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HardwareCommandDefine::tagHardwareCommand reply(int type, const Bytes& body) {
    HardwareCommandDefine::tagHardwareCommand r;
    r.iType = type;
    std::memcpy(r.packet + kCameraBodyOffset, body.data(), body.size());
    r.iLength = static_cast<int>(body.size()) + 11;
    return r;
}

struct Queued {
    int type;
    Bytes body;
};

struct NoticeClient : ICameraNotify {
    void CamNotify(CamMessage::tagCamMessage m) override { messages.push_back(m); }
    void CamActionNotify(CameraCtrl::tagCamActionStatus s) override { actions.push_back(s); }
    std::vector<CamMessage::tagCamMessage> messages;
    std::vector<CameraCtrl::tagCamActionStatus> actions;
};

class CameraFamily : public ::testing::Test {
protected:
    void SetUp() override {
        CameraNotifyCenter::GetInstance().resetForTest();
        controller.setCommandSink([this](HardwareControlCommand* c) {
            auto* cc = static_cast<CameraControlCommand*>(c);
            const unsigned char* b = cc->body();
            std::lock_guard<std::mutex> l(queuedMutex);
            queued.push_back({c->mType, Bytes(b, b + static_cast<int>(c->mDataSize) - 11)});
            delete c;
        });
        ICameraDevicesController::setInstanceForTest(&controller);
    }
    void TearDown() override {
        ICameraDevicesController::setInstanceForTest(nullptr);
        CameraSetup::setPowerControlAutoForTest(nullptr);
        CameraNotifyCenter::GetInstance().resetForTest();
    }
    void connectAll(NoticeClient& client) {
        CameraNotifyCenter::GetInstance().registNotify(&client); // starts the initialisation
        queued.clear();
        for (unsigned c = 1; c <= 7; ++c) {
            CamMessage::tagCamMessage m{};
            m.type = 3;
            m.camID = c;
            m.isOn = true;
            CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
        }
    }
    CameraDevicesController controller;
    size_t queuedCount() {
        std::lock_guard<std::mutex> l(queuedMutex);
        return queued.size();
    }
    std::mutex queuedMutex;
    std::vector<Queued> queued;
};

TEST_F(CameraFamily, ReceiverLinkDeliversOnTheWorkerInOrder) {
    struct Recorder : CameraDevicesController {
        void OnCameraInitMsgReceived(HardwareCommandDefine::tagHardwareCommand& r) override {
            std::lock_guard<std::mutex> l(m);
            seen.push_back(r.iType);
        }
        void OnCameraSettingMsgReceived(HardwareCommandDefine::tagHardwareCommand& r) override {
            std::lock_guard<std::mutex> l(m);
            seen.push_back(100 + r.iType);
        }
        void OnCamMsgReceived(CamMessage::tagCamMessage msg) override {
            std::lock_guard<std::mutex> l(m);
            seen.push_back(1000 + static_cast<int>(msg.type * 10 + msg.camID));
            if (msg.type == 6)
                std::memcpy(static_cast<void*>(&notice), &msg.isOn, sizeof notice);
        }
        std::mutex m;
        std::vector<int> seen;
        tagCameraAutoTrackNotify notice;
    } target;
    LTReceiver receiver{1};
    PTC::LocalSender sender;
    HardwareReceivers::registerAdapters(receiver);
    sender.setReceiver(&receiver);
    std::unique_ptr<ICameraCommandReceiver> proxy(static_cast<ICameraCommandReceiver*>(
        HardwareReceivers::createLocalProxy(HardwareReceivers::kCameraReceiverId, &sender)));
    ASSERT_TRUE(proxy);
    proxy->registerReceiver(&target);
    auto init = reply(T::Init_Inq_Version, {0x90, 0x50, 0x00, 0x20, 0x05, 0x0B, 0x01, 0x00, 0x02, 0xFF});
    proxy->receiveCameraInit(&init);
    auto setting = reply(T::Inq_BackLight, {0x90, 0x50, 0x02, 0xFF});
    proxy->receiveCameraSetting(&setting);
    auto link = reply(T::Inq_Power_NoLog, {0x88, 0x09, 0x04, 0x00, 0xFF}); // broadcast came back
    proxy->receiveCameraLinkStatus(&link);
    auto bad = reply(T::Inq_Power_NoLog, {0x90, 0x60, 0x02, 0xFF}); // not a power reply: dropped
    proxy->receiveCameraLinkStatus(&bad);
    tagCameraAutoTrackNotify n;
    n.id = 5;
    n.values[0] = 3;
    n.values[1] = 0x1234;
    proxy->receiveCameraAutoTrackNotify(&n);
    proxy->unregisterReceiver();
    proxy->receiveCameraInit(&init); // no receiver any more
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(target.m);
        return target.seen.size() >= 4;
    }));
    std::lock_guard<std::mutex> l(target.m);
    EXPECT_EQ(target.seen, (std::vector<int>{T::Init_Inq_Version, 100 + T::Inq_BackLight, 1008, 1060}));
    EXPECT_EQ(target.notice.id, 5);
    EXPECT_EQ(target.notice.values[1], 0x1234);
}

TEST_F(CameraFamily, InitialisationQueuesClearAddressThenThreeInquiriesPerCamera) {
    NoticeClient client;
    CameraNotifyCenter::GetInstance().registNotify(&client);
    ASSERT_EQ(queued.size(), 2u + 21u);
    EXPECT_EQ(queued[0].type, T::Init_IfClear);
    EXPECT_EQ(queued[0].body, (Bytes{0x88, 0x01, 0x00, 0x01, 0xFF}));
    EXPECT_EQ(queued[1].body, (Bytes{0x88, 0x30, 0x01, 0xFF}));
    EXPECT_EQ(queued[2].type, T::Init_Inq_Version);
    EXPECT_EQ(queued[2].body, (Bytes{0x81, 0x09, 0x00, 0x02, 0xFF}));
    EXPECT_EQ(queued[22].type, T::Init_Inq_PanTiltStatus);
    EXPECT_EQ(queued[22].body, (Bytes{0x87, 0x09, 0x06, 0x10, 0xFF}));
    ASSERT_EQ(client.messages.size(), 7u);
    EXPECT_TRUE(CameraNotifyCenter::GetInstance().IsCameraInitializing());
    // A second registration does not start it again.
    NoticeClient other;
    queued.clear();
    CameraNotifyCenter::GetInstance().registNotify(&other);
    EXPECT_TRUE(queued.empty());
}

TEST_F(CameraFamily, NoCameraConnectedEndsInitialisationWithSevenAbsentResults) {
    NoticeClient client;
    CameraNotifyCenter::GetInstance().registNotify(&client);
    client.messages.clear();
    queued.clear();
    auto back = reply(T::Init_Inq_PanTiltStatus, {0x88, 0x09, 0x06, 0x10, 0xFF});
    controller.OnCameraInitMsgReceived(back);
    ASSERT_EQ(client.messages.size(), 7u);
    for (unsigned c = 1; c <= 7; ++c) {
        EXPECT_EQ(client.messages[c - 1].type, 3u);
        EXPECT_EQ(client.messages[c - 1].camID, c);
        EXPECT_FALSE(client.messages[c - 1].isOn);
        EXPECT_FALSE(CameraNotifyCenter::GetInstance().IsCameraConnected(c));
    }
    EXPECT_TRUE(queued.empty());
    EXPECT_FALSE(CameraNotifyCenter::GetInstance().IsCameraInitializing());
}

TEST_F(CameraFamily, PoweredCameraGetsItsSettingInquiries) {
    auto version = reply(T::Init_Inq_Version, {0x90, 0x50, 0x00, 0x20, 0x05, 0x0B, 0x01, 0x00, 0x02, 0xFF});
    controller.OnCameraInitMsgReceived(version);
    EXPECT_EQ(controller.getCameraType(1), 4);
    EXPECT_EQ(controller.getCameraType(9), 0);
    auto power = reply(T::Init_Inq_Power, {0x90, 0x50, 0x02, 0xFF});
    controller.OnCameraInitMsgReceived(power);
    auto status = reply(T::Init_Inq_PanTiltStatus, {0x90, 0x50, 0x20, 0x00, 0xFF});
    controller.OnCameraInitMsgReceived(status);
    ASSERT_EQ(queued.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(queued[i].type, T::Init_Inq_BackLight + i);
    EXPECT_EQ(queued[6].body, (Bytes{0x81, 0x09, 0x7E, 0x7E, 0x04, 0xFF}));
}

TEST_F(CameraFamily, ManualWhiteBalanceOrderDependsOnTheCameraType) {
    auto version = reply(T::Init_Inq_Version, {0x90, 0x50, 0x00, 0x20, 0x05, 0x0B, 0x01, 0x00, 0x02, 0xFF});
    controller.OnCameraInitMsgReceived(version); // camera 1 is of type 4
    auto version2 = reply(T::Init_Inq_Version, {0xA0, 0x50, 0x00, 0x20, 0x05, 0x01, 0x01, 0x00, 0x02, 0xFF});
    controller.OnCameraInitMsgReceived(version2); // camera 2 is of type 1
    ASSERT_TRUE(controller.setWhiteBalance(1, CameraCtrl::WB_MANUAL));
    ASSERT_TRUE(controller.setWhiteBalance(2, CameraCtrl::WB_MANUAL));
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[0].type, T::WBMode);
    EXPECT_EQ(queued[1].type, T::Inq_WhiteColorLevel);
    EXPECT_EQ(queued[2].type, T::Inq_WhiteColorLevel);
    EXPECT_EQ(queued[3].type, T::WBMode);
    // The gains read back from camera 2 become its manual gains.
    NoticeClient client;
    CameraNotifyCenter::GetInstance().registNotify(&client);
    queued.clear();
    client.messages.clear();
    auto color = reply(T::Inq_WhiteColorLevel, {0xA0, 0x50, 0x0A, 0x07, 0x01, 0x0F, 0xFF});
    controller.OnCameraSettingMsgReceived(color);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].body, (Bytes{0x82, 0x01, 0x04, 0x43, 0x00, 0x00, 0x0A, 0x07, 0xFF}));
    EXPECT_EQ(queued[1].body, (Bytes{0x82, 0x01, 0x04, 0x44, 0x00, 0x00, 0x01, 0x0F, 0xFF}));
    ASSERT_EQ(client.messages.size(), 1u);
    EXPECT_EQ(client.messages[0].type, 5u);
}

TEST_F(CameraFamily, SettingsMessageCarriesTheRecalledSnapshot) {
    NoticeClient client;
    CameraNotifyCenter::GetInstance().registNotify(&client);
    client.messages.clear();
    controller.selectCameraSnapShotAndInquiry(1, 3);
    auto bl = reply(T::Inq_BackLight, {0x90, 0x50, 0x02, 0xFF});
    controller.OnCameraSettingMsgReceived(bl);
    auto color = reply(T::Inq_ColorLevel, {0x90, 0x50, 0x01, 0x02, 0x03, 0x04, 0xFF});
    controller.OnCameraSettingMsgReceived(color);
    auto initColor = reply(T::Init_Inq_ColorLevel, {0x90, 0x50, 0x01, 0x02, 0x03, 0x04, 0xFF});
    controller.OnCameraSettingMsgReceived(initColor);
    ASSERT_EQ(client.messages.size(), 2u);
    EXPECT_EQ(client.messages[0].type, 4u);
    EXPECT_TRUE(client.messages[0].isOn);
    EXPECT_EQ(client.messages[0].extra, 3);
    EXPECT_EQ(client.messages[0].rGain, 0x12);
    EXPECT_EQ(client.messages[1].extra, -1);
    EXPECT_FALSE(client.messages[1].isOn);
}

TEST_F(CameraFamily, RefusedPanTiltArgumentsQueueNothing) {
    EXPECT_FALSE(controller.setPanAndTilt(1, 3, 99, 0, 0));
    EXPECT_FALSE(controller.setPanAndTilt(1, 3, -1, 0, 0));
    EXPECT_FALSE(controller.setPanAndTilt(1, 7, 1, 0, 0));
    EXPECT_FALSE(controller.setIrisLevel(1, 0));
    EXPECT_FALSE(controller.setAWBStatus(1, false));
    EXPECT_TRUE(queued.empty());
}

TEST_F(CameraFamily, NotifyCentreLinkAndInitialisationCounting) {
    NoticeClient client;
    connectAll(client);
    auto& center = CameraNotifyCenter::GetInstance();
    EXPECT_FALSE(center.IsCameraInitializing());
    EXPECT_TRUE(center.IsCameraConnected(3));
    EXPECT_FALSE(center.IsCameraConnected(8));
    client.messages.clear();
    CamMessage::tagCamMessage good{};
    good.camID = 3;
    good.isOn = true;
    center.OnCamMsgReceived(good);
    EXPECT_TRUE(client.messages.empty());
    CamMessage::tagCamMessage lost = good;
    lost.isOn = false;
    center.OnCamMsgReceived(lost);
    EXPECT_EQ(client.messages.size(), 1u);
    EXPECT_FALSE(center.IsCameraConnected(3));
    // Six results do not end a new initialisation, the seventh does.
    CamMessage::tagCamMessage start{};
    start.type = 2;
    start.camID = 1;
    center.OnCamMsgReceived(start);
    CamMessage::tagCamMessage result{};
    result.type = 3;
    result.isOn = true;
    for (unsigned c = 1; c <= 6; ++c) {
        result.camID = c;
        center.OnCamMsgReceived(result);
    }
    EXPECT_TRUE(center.IsCameraInitializing());
    result.camID = 7;
    center.OnCamMsgReceived(result);
    EXPECT_FALSE(center.IsCameraInitializing());
}

TEST_F(CameraFamily, PowerOffStartReturnsAtOnceWithoutAutoOrCameras) {
    CameraSetup::setPowerControlAutoForTest([] { return false; });
    NoticeClient client;
    connectAll(client);
    controller.setCamPowerOffStart();
    EXPECT_TRUE(queued.empty());
    CameraSetup::setPowerControlAutoForTest([] { return true; });
    CameraNotifyCenter::GetInstance().resetForTest();
    controller.setCamPowerOffStart();
    EXPECT_TRUE(queued.empty());
}

TEST_F(CameraFamily, PowerOffStartWaitsForEveryReplyAndIsBounded) {
    CameraSetup::setPowerControlAutoForTest([] { return true; });
    NoticeClient client;
    connectAll(client);
    std::thread replies([this] {
        waitFor([this] { return queuedCount() == 7; });
        for (int i = 0; i < 7; ++i) {
            auto r = reply(T::PowerOff, {0x88, 0x09, 0x04, 0x00, 0xFF});
            controller.OnCameraActionMsgReceived(r);
        }
    });
    controller.setPowerOffWaitBound(std::chrono::seconds(30));
    controller.setCamPowerOffStart();
    replies.join();
    ASSERT_EQ(queued.size(), 7u);
    EXPECT_EQ(queued[0].type, T::PowerOff);
    EXPECT_EQ(queued[6].body, (Bytes{0x87, 0x01, 0x04, 0x00, 0x03, 0xFF}));
    // No drive running: the bound ends the wait.
    queued.clear();
    controller.setPowerOffWaitBound(std::chrono::milliseconds(1));
    controller.setCamPowerOffStart();
    EXPECT_EQ(queued.size(), 7u);
}

} // namespace
