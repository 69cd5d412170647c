// The scene and input controllers against the real back-end (tools/doubles/ucsfixture, seeded by the
// controllers' peer, controller_peer.py), in-process on a Qt event loop as the main panel: the scene
// list file the back-end stores follows create, rename and remove, read with xmllint; a selected input
// reaches the back-end's status service, which the peer panel asks.
#include <mainpaneltest/PeerBackEndTest.h>
#include "TrackingTestSupport.h"

#include <mainpanelcontrollers/MainCameraController.h>
#include <mainpanelcontrollers/MainCameraControllerNotify.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/SceneController.h>
#include <mainpanelcontrollers/SystemSetupController.h>
#include <mainpanelcontrollers/UIEventBridges.h>
#include <mainpanelcontrollers/UIInputController.h>

#include <ISubPanelController.h>
#include <ISystemSetupManager.h>

#include <algorithm>
#include <cstdlib>

namespace {

using peertest::waitFor;

class BackEndScenes : public peertest::PeerBackEndTest {
protected:
    QString peerScript() const override { return QStringLiteral(CONTROLLER_PEER); }
    void TearDown() override {
        SceneController::clearInstance();
        MainCameraController::clearInstance();
        UIInputController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        PeerBackEndTest::TearDown();
    }
    // The ids of the scenes the file holds, as they stand in it.
    static std::vector<int> storedScenes(const QString& file) {
        std::vector<int> out;
        const int n = xpath(file, "count(//mArrayScene/item)").toInt();
        for (int i = 1; i <= n; ++i)
            out.push_back(xpath(file, QString("string(//mArrayScene/item[%1]/second/mID)").arg(i)).toInt());
        return out;
    }
    static int textCount(const QString& file, const QString& text) {
        return xpath(file, QString("count(//*[text()='%1'])").arg(text)).toInt();
    }
};

TEST_F(BackEndScenes, CreateRenameAndRemoveChangeTheStoredListAndTheControllersFollows) {
    auto* scenes = SceneController::getInstance();
    int loads = 0;
    QList<bool> created;
    QObject::connect(scenes, &SceneController::signalsInitializeSceneCtrl, [&] { ++loads; });
    QObject::connect(scenes, &SceneController::signalCreateSceneFinish, [&](bool ok) { created << ok; });
    scenes->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    const size_t before = scenes->getSceneData().size();

    scenes->slotCreateScene();
    ASSERT_TRUE(waitFor([&] { return created.size() == 1; }));
    ASSERT_TRUE(created[0]);
    auto made = scenes->getCreateSceneItem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(scenes->getSceneData().size(), before + 1);
    const QString name = QString::fromStdWString(made->wstrName);
    const QString file = storedFile("SceneListB.xml");
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(waitFor([&] { return textCount(file, name) >= 1; }));

    // A second scene; the controller's list is the stored one, in its order.
    scenes->slotCreateScene();
    ASSERT_TRUE(waitFor([&] { return created.size() == 2; }));
    ASSERT_TRUE(created[1]);
    auto ids = [&] {
        std::vector<int> out;
        for (auto& s : scenes->getSceneData())
            out.push_back(s->iSceneID);
        return out;
    };
    // No order set by the pane yet: each new scene stands last in the stored order, as the controller
    // lists them.
    ASSERT_TRUE(waitFor([&] { return storedScenes(file) == ids(); }));
    EXPECT_EQ(order(file, "mSceneOrder"), ids());

    // The list pane stores a new order; the file takes it and a reload brings it back.
    const std::vector<int> stored = ids();
    std::vector<int> reversed(stored.rbegin(), stored.rend());
    scenes->sort(reversed.data(), static_cast<int>(reversed.size()));
    ASSERT_TRUE(waitFor([&] { return order(file, "mSceneOrder") == reversed; }));
    scenes->reloadSceneDataFromCommon();
    ASSERT_TRUE(waitFor([&] { return loads == 2; }));
    EXPECT_EQ(ids(), reversed);
    ASSERT_NE(scenes->getSceneDataItem(made->iSceneID), nullptr);
    EXPECT_EQ(scenes->getSceneDataItem(made->iSceneID)->wstrName, made->wstrName);

    scenes->renameScene(made->iSceneID, L"Opening");
    ASSERT_TRUE(waitFor([&] { return textCount(file, "Opening") >= 1 && textCount(file, name) == 0; }));
    scenes->reloadSceneDataFromCommon();
    ASSERT_TRUE(waitFor([&] { return loads == 3; }));
    EXPECT_EQ(scenes->getSceneDataItem(made->iSceneID)->wstrName, L"Opening");

    scenes->removeScene(made->iSceneID);
    ASSERT_TRUE(waitFor([&] { return textCount(file, "Opening") == 0; }));
    scenes->reloadSceneDataFromCommon();
    ASSERT_TRUE(waitFor([&] { return loads == 4; }));
    EXPECT_EQ(scenes->getSceneDataItem(made->iSceneID), nullptr);
    EXPECT_EQ(scenes->getSceneData().size(), before + 1);
    EXPECT_EQ(storedScenes(file), ids());
}

TEST_F(BackEndScenes, TheInputListLoadsAndASelectedInputReachesTheStatusService) {
    // The panel sees the box's files where the back-end keeps them.
    j4sys_exit();
    setenv("QV_ROOT", backEndRoot_.toLocal8Bit().constData(), 1);
    j4sys_init();
    auto* cs = MainCurrentStatusManagerCallBack::getInstance();
    int refreshes = 0;
    QObject::connect(cs, &MainCurrentStatusManagerCallBack::signalGetCurrentStatusCallBack,
                     [&] { ++refreshes; });
    cs->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return refreshes > 0; }));
    cs->initializeFinished(true);
    auto* inputs = UIInputController::getInstance();
    int loads = 0;
    QObject::connect(inputs, &UIInputController::signalsInitializeInputCtrl, [&] { ++loads; });
    inputs->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    ASSERT_NE(inputs->getInputDataItem(1003), nullptr);
    inputs->selectInput(1003);
    // The request goes out on its own: the other panel asks until the back-end has it.
    QString seen;
    for (int i = 0; i < 100 && seen != "input 1003"; ++i) {
        command("input");
        seen = line("input ");
    }
    EXPECT_EQ(seen, "input 1003");

    // A new order is stored in the input list file, as its order text.
    std::vector<int> order;
    for (auto& i : inputs->getInputData())
        order.insert(order.begin(), i->iInputID);
    inputs->setInputSort(order.data(), static_cast<int>(order.size()));
    QString text;
    for (int id : order)
        text += QString::number(id) + ",";
    const QString file = storedFile("InputListB.xml");
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(waitFor([&] {
        return xpath(file, QString("count(//*[contains(text(), '%1')] | //@*[contains(., '%1')])").arg(text))
                   .toInt() >= 1;
    }));
    EXPECT_EQ(inputs->getInputData().front()->iInputID, order.front());
}

// The seeded stills are inputs whose pictures the back-end keeps in its title-image library; once a
// picture is removed, its input reads as missing while the other still and the live inputs stay.
TEST_F(BackEndScenes, ASeededStillWhoseFileIsRemovedReadsAsMissing) {
    auto* inputs = UIInputController::getInstance();
    int loads = 0;
    QObject::connect(inputs, &UIInputController::signalsInitializeInputCtrl, [&] { ++loads; });
    inputs->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    std::vector<IUIInputController::Input> stills;
    for (auto& i : inputs->getInputData())
        if (!i->bIsNonTitle && (i->iType < 6 || i->iType > 10))
            stills.push_back(i);
    ASSERT_EQ(stills.size(), 2u) << "the seeder's two stills";
    for (auto& s : stills) {
        EXPECT_TRUE(inputs->isInputItemExitByInputID(s->iInputID)) << s->iInputID;
        EXPECT_TRUE(inputs->isStillFileIsExitByInputID(s->iInputID)) << s->iInputID;
    }
    // The back-end hands out host paths, below its root.
    const QString picture = QString::fromStdWString(stills[0]->wstrThumbnailPath);
    ASSERT_TRUE(picture.startsWith(backEndRoot_)) << picture.toStdString();
    ASSERT_TRUE(QFile::remove(picture)) << picture.toStdString();
    EXPECT_FALSE(inputs->isInputItemExitByInputID(stills[0]->iInputID));
    EXPECT_FALSE(inputs->isStillFileIsExitByInputID(stills[0]->iInputID));
    EXPECT_TRUE(inputs->isInputItemExitByInputID(stills[1]->iInputID));
    const int live = inputs->getInputData().front()->iInputID;
    ASSERT_TRUE(inputs->getInputDataItem(live)->bIsNonTitle);
    EXPECT_TRUE(inputs->isInputItemExitByInputID(live));
}

// The emulated cameras through the camera service: with this panel and the sub panel (played by the
// peer) listening, the back-end initialises its cameras and the notices fill the camera map.
class BackEndCameras : public BackEndScenes {
protected:
    QString peerScript() const override { return QStringLiteral(CAMERA_PEER); }
};

TEST_F(BackEndCameras, InitialisationNoticesFillTheCameraMap) {
    auto* inputs = UIInputController::getInstance();
    QList<int> shown;
    QMap<int, bool> closed;
    QObject::connect(inputs, &UIInputController::signalShowCamInitStatus, [&](int cam) { shown << cam; });
    QObject::connect(inputs, &UIInputController::signalCloseCamInitStatus,
                     [&](int cam, bool connected) { closed[cam] = connected; });
    inputs->setMainPanelFactory(factory_.get());
    inputs->slotStartUpdateCamStatus();
    ASSERT_TRUE(waitFor([&] { return inputs->cameraClientId() != -1; }));
    command("register");
    ASSERT_FALSE(line("camregistered").isEmpty());
    ASSERT_TRUE(waitFor([&] { return !closed.isEmpty(); }, 120000));
    EXPECT_FALSE(shown.isEmpty());
    const QMap<int, bool> map = inputs->getCameraesConnectSatusMap();
    for (auto it = closed.begin(); it != closed.end(); ++it)
        EXPECT_EQ(map.value(it.key(), !it.value()), it.value()) << it.key();
    EXPECT_TRUE(std::any_of(map.begin(), map.end(), [](bool c) { return c; }))
        << "no emulated camera connected";
}

// Snapshots of an emulated camera saved, renamed and deleted through the snapshot controller show in
// the stored snapshot list, and the lists loaded again follow.
TEST_F(BackEndCameras, SnapshotsSavedRenamedAndDeletedShowInTheStoredList) {
    auto* inputs = UIInputController::getInstance();
    QMap<int, bool> closed;
    QObject::connect(inputs, &UIInputController::signalCloseCamInitStatus,
                     [&](int cam, bool connected) { closed[cam] = connected; });
    inputs->setMainPanelFactory(factory_.get());
    inputs->slotStartUpdateCamStatus();
    ASSERT_TRUE(waitFor([&] { return inputs->cameraClientId() != -1; }));
    command("register");
    ASSERT_FALSE(line("camregistered").isEmpty());
    ASSERT_TRUE(waitFor([&] { return !closed.isEmpty(); }, 120000));
    const int camera = std::find(closed.begin(), closed.end(), true) == closed.end()
                           ? -1
                           : std::find(closed.begin(), closed.end(), true).key();
    ASSERT_NE(camera, -1);

    auto* cams = MainCameraController::getInstance();
    int loads = 0;
    QObject::connect(cams, &MainCameraController::signalsInitializeCameraCtrl, [&] { ++loads; });
    cams->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    const auto* list = cams->loadCameraData(camera);
    ASSERT_NE(list, nullptr) << "no snapshots of camera " << camera;
    ASSERT_FALSE(list->empty());
    int snap = -1;
    for (const auto& s : *list)
        if (s->bIsEmpty)
            snap = s->iSsID;
    ASSERT_NE(snap, -1) << "no empty snapshot on camera " << camera;
    cams->setCamUUID(camera);
    const QString file = storedFile("CameraSsListB.xml");
    ASSERT_FALSE(file.isEmpty());
    const QString item =
        QString("//mProjectCameraSerializer/item[mUUID='%1' and mID='%2']").arg(camera).arg(snap);

    cams->saveSnapshot(snap);
    cams->renameSnapshot(snap, L"Podium");
    ASSERT_TRUE(waitFor([&] { return xpath(file, "string(" + item + "/mName)") == "Podium"; }));
    EXPECT_EQ(xpath(file, "string(" + item + "/mIsEmpty)"), "0");
    cams->slotProjectLoadCAMData();
    ASSERT_TRUE(waitFor([&] { return loads == 2; }));
    EXPECT_TRUE(cams->isSnapshotItemExitBySnapshotId(camera, snap));
    EXPECT_EQ(cams->findCached(camera, snap)->wstrSsName, L"Podium");

    cams->setCamUUID(camera);
    cams->deleteSnapshot(snap);
    ASSERT_TRUE(waitFor([&] { return xpath(file, "string(" + item + "/mIsEmpty)") == "1"; }));
    cams->slotProjectLoadCAMData();
    ASSERT_TRUE(waitFor([&] { return loads == 3; }));
    EXPECT_FALSE(cams->isSnapshotItemExitBySnapshotId(camera, snap));
}

// The sub panel (played by the peer) is told the selected input.
TEST_F(BackEndCameras, ASelectedInputIsJournalledByTheSubPanel) {
    command("watch");
    ASSERT_FALSE(line("watching").isEmpty());
    auto* inputs = UIInputController::getInstance();
    int loads = 0;
    QObject::connect(inputs, &UIInputController::signalsInitializeInputCtrl, [&] { ++loads; });
    void* sub = nullptr;
    factory_->createInstance(110, &sub);
    ASSERT_NE(sub, nullptr);
    inputs->setISubPanelController(static_cast<ISubPanelController*>(sub));
    inputs->setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return loads == 1; }));
    ASSERT_NE(inputs->getInputDataItem(1003), nullptr);
    inputs->selectInput(1003);
    const QStringList v = line("subselect ").split(' ');
    ASSERT_GE(v.size(), 3);
    EXPECT_EQ(v[1], "2");    // the main panel's constant
    EXPECT_EQ(v[2], "1003"); // the input
    inputs->setISubPanelController(nullptr);
    delete static_cast<ISubPanelController*>(sub);
}

// A tracking start asked for at the NEXT view goes to the back-end's camera service; with an
// auto-tracking camera set up, the back-end's camera drive hands the start point back as the engine's
// start request, which reaches the tracking library (the fake) through the camera notices.
TEST_F(BackEndCameras, ATrackingStartComesBackToTheTrackerAtItsPoint) {
    auto* inputs = UIInputController::getInstance();
    QMap<int, bool> closed;
    int loads = 0;
    QObject::connect(inputs, &UIInputController::signalCloseCamInitStatus,
                     [&](int cam, bool connected) { closed[cam] = connected; });
    QObject::connect(inputs, &UIInputController::signalsInitializeInputCtrl, [&] { ++loads; });
    UIEventToATE::GetInstance();
    UIEventToCamera::GetInstance();
    auto& lib = ctltest::FakeTrackingLibrary::get();
    inputs->setMainPanelFactory(factory_.get());
    inputs->slotStartUpdateCamStatus();
    ASSERT_TRUE(waitFor([&] { return inputs->cameraClientId() != -1 && loads == 1; }));
    command("register");
    ASSERT_FALSE(line("camregistered").isEmpty());
    ASSERT_TRUE(waitFor([&] { return !closed.isEmpty(); }, 120000));
    const int camera = std::find(closed.begin(), closed.end(), true) == closed.end()
                           ? -1
                           : std::find(closed.begin(), closed.end(), true).key();
    ASSERT_NE(camera, -1) << "no emulated camera connected";

    // Auto-tracking on the video input whose remote control drives that camera (the first one,
    // given the camera, when none does).
    IUIInputController::Input port;
    for (auto& i : inputs->getInputData()) {
        if (!i->bIsNonTitle || i->iPortNum < 0 || i->iPortNum >= 6)
            continue;
        if (i->iRemoteCamera == camera) {
            port = i;
            break;
        }
        if (!port)
            port = i;
    }
    ASSERT_NE(port, nullptr);
    // The settings go to the system setup service as a registered client of it.
    SystemSetupController setupClient;
    setupClient.setMainPanelFactory(factory_.get());
    ASSERT_TRUE(waitFor([&] { return setupClient.clientId() != -1; }));
    void* proxy = nullptr;
    factory_->createInstance(114, &proxy);
    ASSERT_NE(proxy, nullptr);
    std::unique_ptr<ISystemSetupManager> setup(static_cast<ISystemSetupManager*>(proxy));
    SystemSetupDef::tagSystemInputSettingInfo info;
    info.iClientID = setupClient.clientId();
    info.setting.iPortNumber = port->iPortNum;
    info.setting.wstrName = port->wstrName;
    info.setting.emConnnector = static_cast<SystemSetupDef::emSystemConnector>(port->iConnector);
    info.setting.emVideoFormat = static_cast<SystemSetupDef::emSystemVideoFormat>(port->iVideoFormat);
    info.setting.emBeddedAudio = static_cast<SystemSetupDef::emSystemBeddedAudio>(port->iEmbeddedAudio);
    info.setting.emRemoteControl = static_cast<SystemSetupDef::emSystemRemoteControl>(camera);
    info.setting.emAutoTracking = SystemSetupDef::AUTO_TRACKING_ON;
    setup->setVideoSetupInput(info);

    // The back-end accepts a start only once its setup names the camera: the request is asked again
    // until the start point comes back.
    const ctltest::LibCall expected{"setStart", "1.5,-2"};
    auto started = [&] {
        const auto calls = lib.calls();
        return std::find(calls.begin(), calls.end(), expected) != calls.end();
    };
    lib.clear();
    // A sanitizer build under a full test run applies the setup slowly: up to two minutes.
    for (int i = 0; i < 40 && !started(); ++i) {
        inputs->reqTrackingStart(1.5f, -2.0f, true);
        waitFor(started, 3000);
    }
    EXPECT_TRUE(started());
    EXPECT_GE(backEndLogLinesWith("AutoTrack Start Accepted."), 1);
}

} // namespace
