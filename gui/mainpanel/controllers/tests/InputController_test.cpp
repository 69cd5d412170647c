// The input controller on the fake back-end: the full and the merging fetch, the queries and their
// not-found values, selection, removal, the order, the notices and their signal order, the camera
// map, and the camera relays, including commands from the tracking library's own thread.
#include "FakeNext.h"
#include "TrackingTestSupport.h"

#include <mainpanelcontrollers/MainCameraControllerNotify.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/UIEventBridges.h>
#include <mainpanelcontrollers/UIInputController.h>

#include <ISubPanelController.h>
#include <ptc_catalogue.h>
#include <ptc_records_CameraCtrl.h>
#include <ptc_records_SceneCommonDefine.h>
#include <ptc_records_SubCommonDefine.h>

#include <payload/CameraCtrlPropId.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

using ctltest::Sent;
using SceneCommonDefine::tagInputItem;

// Drives the input controller through the callbacks a back-end would make, then checks the
// requests it sent, the signals it raised and the list it holds. A test usually hands over a
// client id, lets serve answer the batch requests of a refresh, and then triggers one action or
// notice. The fixture wires the singletons to one recording back-end, and the helpers decode its
// frames back into records. Inputs come from this builder, which names each after its id, so 1003
// becomes "Input 1003". The last test adds a second thread that sends camera commands while
// selections run.
tagInputItem input(int id, int type, int port, bool live = true) {
    tagInputItem i;
    i.iInputID = id;
    i.iType = type;
    i.iPortNum = port;
    i.bIsNonTitle = live;
    i.wstrName = L"Input " + std::to_wstring(id);
    i.iConnector = 0;
    return i;
}

class InputControllerTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Made before the singletons are touched, because each of them is handed this factory.
        wide = std::make_unique<ctltest::WideFactory>(backEnd);
        status = MainCurrentStatusManagerCallBack::getInstance();
        status->setMainPanelFactory(wide.get());
        status->getClientID(4);
        status->initializeFinished(true);
        void* sub = nullptr;
        wide->createInstance(110, &sub);
        // createInstance hands back a void pointer. The fixture takes ownership here, while the
        // controller gets only the raw pointer.
        subPanel.reset(static_cast<ISubPanelController*>(sub));
        ctl = UIInputController::getInstance();
        ctl->setINextController(&next);
        ctl->setISubPanelController(subPanel.get());
        ctl->setMainPanelFactory(wide.get());
    }
    void TearDown() override {
        // The singletons hold raw pointers to the sub panel and the factory, so they are cleared
        // first. Releasing those objects earlier would leave the controllers with dangling
        // pointers.
        UIInputController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        subPanel.reset();
        wide.reset();
        ControllerTest::TearDown();
    }
    std::vector<SceneCommonDefine::tagGetInputList> batchRequests() const {
        std::vector<SceneCommonDefine::tagGetInputList> out;
        for (const Sent& s : backEnd.to(43, PtcCatalogue::IInputManager_getInputListBatched))
            out.push_back(ctltest::decode<SceneCommonDefine::tagGetInputList>(
                s, ptc_unpack_SceneCommonDefine_tagGetInputList_wire));
        return out;
    }
    // Serves a whole refresh of `items` as the back-end does.
    void serve(const std::vector<tagInputItem>& items) {
        // Requests from earlier refreshes stay recorded, so only those past this count are
        // answered.
        size_t before = batchRequests().size();
        ctl->getTotalOfInputListCallBack(static_cast<int>(items.size()));
        // The size is read afresh on each pass, because answering one batch can make the
        // controller ask for the next. The loop ends once an answer brings no further request.
        while (batchRequests().size() > before) {
            auto r = batchRequests()[before++];
            SceneCommonDefine::tagGetInputList a;
            a.clientID = r.clientID;
            a.start = r.start;
            // The last batch may be short. With 23 items and a request for 10 from 20, items 20 to
            // 22 are sent, itemCount is 3 and remaining is 23 - (20 + 3) = 0.
            for (int i = r.start; i < std::min<int>(items.size(), r.start + r.count); ++i)
                a.items.push_back(items[i]);
            a.itemCount = static_cast<int>(a.items.size());
            a.remaining = static_cast<int>(items.size()) - (a.start + a.itemCount);
            ctl->getInputListBatchedCallBack(a);
        }
    }
    // Keeps the controller's own order, so comparing the result checks position as well as
    // content.
    std::vector<int> ids() {
        std::vector<int> out;
        for (auto& i : ctl->getInputData())
            out.push_back(i->iInputID);
        return out;
    }
    // Three live inputs on ports 1 to 3, then three without a port of their own. Tests edit this
    // list by index: 1 is input 1002 and 3 is 1007, the black input, so a change of order here
    // breaks them.
    std::vector<tagInputItem> project() {
        return {input(1001, 3, 1),  input(1002, 3, 2),  input(1003, 3, 3),
                input(1007, 5, -1), input(1008, 4, -1), input(1009, 10, -1, false)};
    }
    std::vector<CameraCtrl::tagCamProp> camProps() const {
        std::vector<CameraCtrl::tagCamProp> out;
        for (const Sent& s : backEnd.to(24, PtcCatalogue::ICameraController_setCamProp))
            out.push_back(ctltest::decode<CameraCtrl::tagCamProp>(s, ptc_unpack_CameraCtrl_tagCamProp_wire));
        return out;
    }
    // The slot comes first and the id second, as the id completes the registration. Until then,
    // camera requests are dropped, which the tracking test relies on.
    void registerCamera(int clientID) {
        ctl->slotStartUpdateCamStatus();
        MainCameraControllerNotify::getInstance()->getClientID(clientID);
    }

    std::unique_ptr<ctltest::WideFactory> wide;
    std::unique_ptr<ISubPanelController> subPanel;
    MainCurrentStatusManagerCallBack* status = nullptr;
    // A plain member, so it outlives TearDown, where the controller pointing to it is cleared.
    ctltest::FakeNext next;
    UIInputController* ctl = nullptr;
};

TEST_F(InputControllerTest, RegistersItsNoticesAndFetchesTheListInOrderWithPseudoPorts) {
    EXPECT_EQ(backEnd.count(43, PtcCatalogue::IInputManager_registerCallBack), 1);
    ctl->getTotalOfInputListCallBack(3); // before the client id
    EXPECT_TRUE(batchRequests().empty());
    // Despite its name, this call hands the id to the controller, which then registers for notices
    // and asks for the total.
    ctl->getClientID(8);
    EXPECT_EQ(backEnd.count(43, PtcCatalogue::IInputManager_registerNotifyCallBack), 1);
    EXPECT_EQ(backEnd.count(43, PtcCatalogue::IInputManager_getTotalOfInputList), 1);
    std::vector<std::string> order;
    QObject::connect(ctl, &UIInputController::signalInitSnapShotFinish, [&] { order.push_back("snap"); });
    QObject::connect(ctl, &UIInputController::signalsInitializeInputCtrl, [&] { order.push_back("init"); });
    std::vector<tagInputItem> many;
    // As 7 and 23 share no factor, each id from 1100 to 1122 occurs once, but out of order: 1100,
    // 1107, 1114, 1121, 1105 and so on. A controller that sorted by id would fail the check below.
    for (int i = 0; i < 23; ++i)
        many.push_back(input(1100 + (i * 7) % 23, 3, i));
    serve(many);
    ASSERT_EQ(ctl->getInputData().size(), 23u);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(ctl->getInputData()[i]->iInputID, 1100 + (i * 7) % 23);
    EXPECT_EQ(order, (std::vector<std::string>{"snap", "init"}));
    EXPECT_EQ(ctl->getFirstInputID(), 1100);

    // A second full refresh leaves nothing of the first: the 23 earlier ids must be gone.
    serve(project());
    EXPECT_EQ(ids(), (std::vector<int>{1001, 1002, 1003, 1007, 1008, 1009}));
    // These three were served with port -1. They read back as 6, 7 and 8, clear of the live ports
    // 1 to 3.
    EXPECT_EQ(ctl->getPortNumByInputID(1007), 6);
    EXPECT_EQ(ctl->getPortNumByInputID(1008), 7);
    EXPECT_EQ(ctl->getPortNumByInputID(1009), 8);
}

TEST_F(InputControllerTest, AnUpdateMergesInPlaceAndReportsOnlyTheInsertedInput) {
    ctl->getClientID(8);
    serve(project());
    // Held across the refresh to show that the object itself survives, so that holders of the
    // pointer see the new name.
    auto held = ctl->getInputDataItem(1002);
    QSignalSpy added(ctl, SIGNAL(signalsAddInput()));
    QSignalSpy removed(ctl, SIGNAL(signalsRemoveInput(QList<int>, int)));
    ctl->onUpdateInput();
    auto items = project();
    items[1].wstrName = L"Renamed";
    // Inserted in the middle, between 1002 and 1003, so the merge has to respect the position and
    // not just append.
    items.insert(items.begin() + 2, input(1004, 3, 4));
    serve(items);
    EXPECT_EQ(ids(), (std::vector<int>{1001, 1002, 1004, 1003, 1007, 1008, 1009}));
    EXPECT_EQ(held.get(), ctl->getInputDataItem(1002).get()); // overwritten in place
    EXPECT_EQ(held->wstrName, L"Renamed");
    ASSERT_EQ(ctl->updateInputData().size(), 1u);
    EXPECT_EQ(ctl->updateInputData()[0]->iInputID, 1004);
    EXPECT_EQ(added.count(), 1);
    ASSERT_EQ(removed.count(), 1);
    // The signal's name says remove, but here it carries the inserted id. The second argument
    // tells the cases apart: 2 for an insertion, 1 after removeInput and 0 for a delete notice.
    EXPECT_EQ(removed.at(0).at(0).value<QList<int>>(), QList<int>{1004});
    EXPECT_EQ(removed.at(0).at(1).toInt(), 2);
    // An update with nothing new says nothing.
    ctl->onUpdateInput();
    // The same seven items again: the counts below must stay at one from the first update.
    serve(items);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(InputControllerTest, EditAndDeleteNoticesSignalInTheirOrder) {
    ctl->getClientID(8);
    serve(project());
    std::vector<std::string> order;
    QObject::connect(ctl, &UIInputController::signalEditFiles, [&] { order.push_back("edit"); });
    QObject::connect(ctl, &UIInputController::signalsAddInput, [&] { order.push_back("add"); });
    QObject::connect(ctl, &UIInputController::signalDeleteFiles, [&] { order.push_back("delete"); });
    QObject::connect(ctl, &UIInputController::signalsRemoveInput, [&](QList<int> l, int mode) {
        order.push_back("remove " + std::to_string(l.size()) + " " + std::to_string(mode));
    });
    ctl->updateInputEditNotify({1002}, 1, 4);
    EXPECT_EQ(ctl->getEditIdInfo(), QList<int>{1002});
    auto items = project();
    items.push_back(input(1010, 3, 5)); // even with a new item, an edit refresh only says "edited"
    serve(items);
    EXPECT_EQ(order, (std::vector<std::string>{"edit"}));
    order.clear();
    ctl->updateInputDeleteNotify({1003, 1009}, 2, 8);
    // Listeners hear of the deleted files first and then get both ids in one signal, with mode 0.
    EXPECT_EQ(order, (std::vector<std::string>{"delete", "remove 2 0"}));
    EXPECT_EQ(ctl->getDeleteIdInfo(), (QList<int>{1003, 1009}));
    // The notice only announces. The items stay available for lookup until
    // removeInputForDeleteNotify is called for each id.
    EXPECT_NE(ctl->getInputDataItem(1003), nullptr);
    EXPECT_NE(ctl->getInputDataItem(1009), nullptr);
    ctl->removeInputForDeleteNotify(1003);
    EXPECT_EQ(ctl->getInputDataItem(1003), nullptr);
    order.clear();
    // An empty list raises neither signal.
    ctl->updateInputDeleteNotify({}, 0, 0);
    EXPECT_TRUE(order.empty());
}

TEST_F(InputControllerTest, QueriesAnswerTheirNotFoundValues) {
    // With no list there is no black input to fall back on, so the port is 0.
    EXPECT_EQ(ctl->getPortNumByInputID(1003), 0); // empty list
    ctl->getClientID(8);
    serve(project());
    struct Case {
        const char* what;
        int got, expected;
    };
    // The answers are all taken while this table is built, before the first comparison. An unknown
    // id gets the port of the black input, here 6, and counts as a still.
    for (const Case& c : std::vector<Case>{
             {"port of unknown with black", ctl->getPortNumByInputID(4242), 6},
             {"port of 1003", ctl->getPortNumByInputID(1003), 3},
             {"input on port 2", ctl->getInputIDByPortNum(2), 1002},
             {"input on port 9", ctl->getInputIDByPortNum(9), -1},
             {"black", ctl->getBlackInputID(), 1007},
             {"camera of unknown", ctl->getCAMIDByInputID(4242), -1},
             {"still of unknown", ctl->getStillByInputID(4242), 1},
             {"still of live", ctl->getStillByInputID(1001), 0},
             {"embedded both", ctl->getEmbeddedType(1001, 1002), 3},
             {"embedded first", ctl->getEmbeddedType(1001, 4242), 2},
         })
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(ctl->getInputNameByInputID(4242).isEmpty());
    EXPECT_FALSE(ctl->isInputItemExitByInputID(4242));
    EXPECT_FALSE(ctl->isStillFileIsExitByInputID(4242));
    auto noBlack = project();
    // Index 3 is the black input 1007. Without it, an unknown id falls back to port 0 again.
    noBlack.erase(noBlack.begin() + 3);
    serve(noBlack);
    EXPECT_EQ(ctl->getPortNumByInputID(4242), 0);
    EXPECT_EQ(ctl->getBlackInputID(), -1);
}

TEST_F(InputControllerTest, AStillWhoseFileIsRemovedReadsAsMissing) {
    ctl->getClientID(8);
    // As the back-end hands it out: a host path, below the run's root.
    const std::string path = tempRoot.sys("/orvanta/still1.png");
    testing_support::TempRootGuard::writeFile(path, "png");
    auto items = project();
    tagInputItem still = input(1011, 1, -1, false);
    // Widens the path character by character, which suits plain ASCII paths only.
    still.wstrThumbnailPath = std::wstring(path.begin(), path.end());
    items.push_back(still);
    serve(items);
    EXPECT_TRUE(ctl->isInputItemExitByInputID(1011));
    EXPECT_TRUE(ctl->isStillFileIsExitByInputID(1011));
    // No refresh follows, so the changed answers below show that the file is looked up at query
    // time and not remembered from the list.
    std::remove(path.c_str());
    EXPECT_FALSE(ctl->isInputItemExitByInputID(1011));
    EXPECT_FALSE(ctl->isStillFileIsExitByInputID(1011));
    EXPECT_TRUE(ctl->isInputItemExitByInputID(1001));  // live
    EXPECT_FALSE(ctl->isInputItemExitByInputID(1009)); // media player without its clip
    // The two queries differ on purpose: for the media player the item counts as missing, yet the
    // still check does not fail it.
    EXPECT_TRUE(ctl->isStillFileIsExitByInputID(1009));
}

TEST_F(InputControllerTest, SelectingAnInputLoadsNextTellsTheSubPanelAndTheStatus) {
    ctl->getClientID(8);
    serve(project());
    // Drops the set-up traffic, so that the frame counts below belong to the selection alone.
    backEnd.clear();
    ctl->selectInput(1003);
    ASSERT_NE(next.currentInput, nullptr);
    EXPECT_EQ(next.currentInput->iInputID, 1003);
    EXPECT_EQ(ctl->getCurrentInputID(), 1003);
    auto st = backEnd.to(29, PtcCatalogue::ICurrentStatusManager_setInputSelected);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(ctltest::decode<CurrentStatusDefine::_tagInputStatusParam>(
                  st[0], ptc_unpack_CurrentStatusDefine__tagInputStatusParam_wire)
                  .inputID,
              1003);
    auto sub = backEnd.to(110, PtcCatalogue::ISubPanelController_selectInput);
    ASSERT_EQ(sub.size(), 1u);
    auto rec = ctltest::decode<SubCommonDefine::_tagInputData>(sub[0],
                                                               ptc_unpack_SubCommonDefine__tagInputData_wire);
    EXPECT_EQ(rec.iClientID, 2);
    // The field names mislead: iInputNo carries the input's id, and iInputID its port.
    EXPECT_EQ(rec.iInputNo, 1003);
    EXPECT_EQ(rec.wstrInputName, L"Input 1003");
    EXPECT_EQ(rec.iInputID, 3); // the port, in its wire place

    // An unknown id: NEXT gets nothing, the sub panel the no-input record.
    backEnd.clear();
    ctl->selectInput(4242);
    EXPECT_EQ(next.currentInput, nullptr);
    rec = ctltest::decode<SubCommonDefine::_tagInputData>(backEnd.to(110).at(0),
                                                          ptc_unpack_SubCommonDefine__tagInputData_wire);
    EXPECT_EQ(rec.iInputNo, -1);
    // An unknown id clears NEXT but leaves the current id at 1003. The titler resource further
    // down is in the list but unusable, and there the current id reads -1.
    EXPECT_EQ(ctl->getCurrentInputID(), 1003);

    // A titler resource without its file selects nothing.
    auto items = project();
    items.push_back(input(1012, 2, -1, false));
    serve(items);
    ctl->selectInput(1012);
    EXPECT_EQ(next.currentInput, nullptr);
    EXPECT_EQ(ctl->getCurrentInputID(), -1);
}

TEST_F(InputControllerTest, RemovalAndOrderGoToTheService) {
    ctl->getClientID(8);
    serve(project());
    QSignalSpy removed(ctl, SIGNAL(signalsRemoveInput(QList<int>, int)));
    backEnd.clear();
    // One call has four effects, checked in turn: the item leaves the local list, NEXT is told,
    // the service gets the request, and a signal goes out with mode 1.
    ctl->removeInput(1002);
    EXPECT_EQ(ctl->getInputDataItem(1002), nullptr);
    EXPECT_EQ(next.calls.back(), "deleteInputID 1002");
    auto rm = backEnd.to(43, PtcCatalogue::IInputManager_removeInput);
    ASSERT_EQ(rm.size(), 1u);
    auto opt = ctltest::decode<SceneCommonDefine::tagRemoveOption>(
        rm[0], ptc_unpack_SceneCommonDefine_tagRemoveOption_wire);
    EXPECT_EQ(opt.clientID, 8);
    EXPECT_EQ(opt.itemID, 1002);
    EXPECT_EQ(opt.listNo, 1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);

    // 4242 is unknown and 1002 was just removed. The local list skips the unknown id and ends up
    // with five entries.
    int order[] = {1009, 4242, 1001, 1003, 1008, 1007};
    ctl->setInputSort(order, 6);
    EXPECT_EQ(ids(), (std::vector<int>{1009, 1001, 1003, 1008, 1007}));
    auto so = backEnd.to(43, PtcCatalogue::IInputManager_setInputOrder);
    ASSERT_EQ(so.size(), 1u);
    auto sorted = ctltest::decode<SceneCommonDefine::tagOptionSortList>(
        so[0], ptc_unpack_SceneCommonDefine_tagOptionSortList_wire);
    // The service gets the order as passed in, including the unknown id. The data size is six ids
    // of 4 bytes, 24 in all.
    EXPECT_EQ(sorted.itemIDs, (std::vector<int>(order, order + 6)));
    EXPECT_EQ(sorted.dataSize, 24);
    // A null array or a count of zero sends nothing, so the request count stays at one.
    ctl->setInputSort(nullptr, 3);
    ctl->setInputSort(order, 0);
    EXPECT_EQ(backEnd.count(43, PtcCatalogue::IInputManager_setInputOrder), 1);
}

TEST_F(InputControllerTest, RemoteControlAndNameNoticesChangeTheirInput) {
    ctl->getClientID(8);
    serve(project());
    // Selected first, because the test expects the change signal for an input that is currently
    // selected.
    ctl->selectInput(1002);
    QSignalSpy changed(ctl, SIGNAL(signalSelectInputWhenDataChange(int)));
    // The notice names its input by port, not by id: port 2 is input 1002, which gets camera 5 and
    // kind 4.
    ctl->updateInputRemoteControlNotify({2, 5, 0});
    EXPECT_EQ(ctl->getCAMIDByInputID(1002), 5);
    EXPECT_EQ(ctl->getInputDataItem(1002)->iCameraKind, 4);
    EXPECT_EQ(changed.count(), 1);
    // Both 8 and 0 stand for no camera: the camera reads back as -1 and the kind returns to 0.
    for (int camera : {8, 0}) {
        ctl->updateInputRemoteControlNotify({2, camera, 0});
        EXPECT_EQ(ctl->getCAMIDByInputID(1002), -1);
        EXPECT_EQ(ctl->getInputDataItem(1002)->iCameraKind, 0);
    }
    // The last field decides: with 0 the name stays as it was, with 1 it is replaced.
    ctl->updateInputNameNotify({3, L"Stage", 0});
    EXPECT_EQ(ctl->getInputNameByInputID(1003), "Input 1003");
    ctl->updateInputNameNotify({3, L"Stage", 1});
    EXPECT_EQ(ctl->getInputNameByInputID(1003), "Stage");
}

TEST_F(InputControllerTest, CameraNoticesFillTheCameraMapAndTheSceneLookup) {
    ctl->getClientID(8);
    auto items = project();
    // Set before the refresh, so that the scene lookup below finds camera 2 behind input 1001.
    items[0].iCameraKind = 4;
    items[0].iRemoteCamera = 2;
    serve(items);
    registerCamera(15);
    EXPECT_EQ(ctl->cameraClientId(), 15);
    auto reg = backEnd.to(24, PtcCatalogue::ICameraController_registerNotify);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_setCameraRegisterNotifySuccess), 1);
    QSignalSpy show(ctl, SIGNAL(signalShowCamInitStatus(int)));
    QSignalSpy close(ctl, SIGNAL(signalCloseCamInitStatus(int, bool)));
    QSignalSpy conn(ctl, SIGNAL(signalUpdateCamConnectedStatus(int, bool)));
    QSignalSpy cam(ctl, SIGNAL(signalCameraIDChanged(int, bool)));
    auto* n = MainCameraControllerNotify::getInstance();
    n->CamInitStatusNotify({0, 2, false, 0, 0});
    EXPECT_EQ(show.count(), 1);
    n->CamInitStatusNotify({0, 2, true, 1, 0});
    n->CamInitStatusNotify({0, 3, false, 1, 1});
    // The first notice only opened the display. Each later one closes it with that camera's
    // result, true for 2 and false for 3, and the map keeps the same values.
    ASSERT_EQ(close.count(), 2);
    EXPECT_TRUE(close.at(0).at(1).toBool());
    EXPECT_FALSE(close.at(1).at(1).toBool());
    EXPECT_EQ(next.calls.back(), "updateCameraTally");
    EXPECT_EQ(ctl->getCameraesConnectSatusMap(), (QMap<int, bool>{{2, true}, {3, false}}));
    // The lookup goes from the background input to its camera and on to the map: 1001 gives camera
    // 2, connected.
    ctl->selectScene(1001, -1, "BG");
    ASSERT_EQ(cam.count(), 1);
    EXPECT_EQ(cam.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(cam.at(0).at(1).toBool());
    // The 1 reports a lost connection: camera 2 goes from true to false in the map.
    n->CamConnectionNotify({0, 2, 1});
    EXPECT_FALSE(ctl->getCameraesConnectSatusMap()[2]);
    ASSERT_EQ(conn.count(), 1);
    // Input 1002 has no camera, so the signal carries -1.
    ctl->selectScene(1002, -1, "BG");
    EXPECT_EQ(cam.at(1).at(0).toInt(), -1);
}

TEST_F(InputControllerTest, TrackingRelaysSendOneRequestPerChange) {
    ctl->getClientID(8);
    ctl->sendAutoTrackingStatus(PtzTracker::AUTO_TRACKING_STATUS_RUNNING); // no camera service yet
    ctl->reqTrackingStart(1.5f, -2.0f, true);
    EXPECT_TRUE(camProps().empty());
    registerCamera(15);
    using S = PtzTracker::AutoTrackingStatus;
    // Five reports yield two requests. A status repeated back to back sends nothing, so a tracker
    // that keeps reporting one state does not flood the camera service.
    for (S s : {S::AUTO_TRACKING_STATUS_RUNNING_FAILURE, S::AUTO_TRACKING_STATUS_RUNNING_FAILURE,
                S::AUTO_TRACKING_STATUS_RUNNING_CHANGING_POSTURE, S::AUTO_TRACKING_STATUS_READY,
                S::AUTO_TRACKING_STATUS_READY})
        ctl->sendAutoTrackingStatus(s);
    auto props = camProps();
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].propertyCode, CameraCtrl::AT_STOP);
    EXPECT_EQ(props[1].propertyCode, CameraCtrl::ATE_NOTIFY_STOPPED);
    for (auto& p : props) {
        EXPECT_EQ(p.clientID, 15);
        EXPECT_EQ(p.length, 0);
    }
    ctl->reqTrackingStart(1.5f, -2.0f, true);
    auto start = camProps().back();
    EXPECT_EQ(start.propertyCode, CameraCtrl::S_AT_START);
    // The payload is two 4-byte floats followed by a 4-byte flag, 12 bytes in all. The size is
    // asserted first, because the copies below read up to that offset.
    ASSERT_EQ(start.data.size(), 12u);
    float xy[2];
    int32_t flag;
    std::memcpy(xy, start.data.data(), 8);
    std::memcpy(&flag, start.data.data() + 8, 4);
    EXPECT_FLOAT_EQ(xy[0], 1.5f);
    EXPECT_FLOAT_EQ(xy[1], -2.0f);
    EXPECT_EQ(flag, 1);
}

// The tracking library sends 2000 commands at 200 Hz from its thread while the GUI thread selects
// inputs: every frame toward the back-end comes out whole, the commands in their order.
TEST_F(InputControllerTest, CommandsFromTheTrackingThreadNeverInterleaveWithTheGuiThreadsFrames) {
    // Called for its effect alone. The next check makes sure that relayed commands end up in this
    // controller.
    UIEventToCamera::GetInstance();
    ASSERT_EQ(ITrackingRelay::current(), ctl);
    ctl->getClientID(8);
    serve(project());
    registerCamera(15);
    backEnd.clear();
    auto& lib = ctltest::FakeTrackingLibrary::get();
    // 2000 commands at 200 a second take about ten seconds, well within the 60 second limit of the
    // loop below.
    lib.emitCommands(2000, 200);
    int selects = 0;
    const int ids[] = {1001, 1002, 1003};
    QElapsedTimer t;
    t.start();
    // Ends on the full count or on the time limit, so a lost command shows up as a wrong count
    // below and not as a hang.
    while (backEnd.count(24, PtcCatalogue::ICameraController_setCamProp) < 2000 && t.elapsed() < 60000) {
        ctl->selectInput(ids[selects++ % 3]);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The sending thread must have finished before the records are read. The events still queued
    // for this thread are then processed.
    lib.join();
    QCoreApplication::processEvents();
    auto props = camProps();
    ASSERT_EQ(props.size(), 2000u);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(props[i].propertyCode, CameraCtrl::ATE_NOTIFY_CAMERA_CMD);
        // Commands travel with client id 0, unlike the status requests, which carry the registered
        // 15.
        EXPECT_EQ(props[i].clientID, 0);
        // Asserted before the copy, which reads exactly 24 bytes.
        ASSERT_EQ(props[i].length, 24);
        CameraControl::CameraSendParameter c;
        std::memcpy(&c, props[i].data.data(), 24);
        EXPECT_EQ(c.visca_command, 1);
        // Each command carries its own number, 1 and -1 in the first, 2000 and -2000 in the last.
        // A lost, doubled or swapped command breaks the match with the index.
        EXPECT_EQ(c.drive_pan_speed, i + 1);
        EXPECT_EQ(c.drive_tilt_speed, -(i + 1));
    }
    // Without at least one selection the two threads would not have competed, and the test would
    // prove nothing.
    EXPECT_GT(selects, 0);
    int subFrames = 0;
    for (const Sent& s : backEnd.to(110, PtcCatalogue::ISubPanelController_selectInput)) {
        auto rec =
            ctltest::decode<SubCommonDefine::_tagInputData>(s, ptc_unpack_SubCommonDefine__tagInputData_wire);
        EXPECT_TRUE(rec.iInputNo >= 1001 && rec.iInputNo <= 1003);
        ++subFrames;
    }
    // One sub panel frame for each selection: none lost among the commands and none sent twice.
    EXPECT_EQ(subFrames, selects);
}

} // namespace
