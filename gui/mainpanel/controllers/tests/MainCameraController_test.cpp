// The camera snapshot lists on the fake back-end: the batched load, the selected snapshot per camera,
// and the save, rename and delete requests.
#include "TrackingTestSupport.h"

#include <mainpanelcontrollers/MainCameraController.h>

#include <CameraSsManagerCallBackAdapter.h>
#include <ptc_catalogue.h>
#include <ptc_records_CameraCtrl.h>

#include <QSignalSpy>

#include <fixtures/DropClock.h>

namespace {

using ctltest::Sent;

// Plays the back-end by calling the controller's callbacks directly, and checks the requests the
// controller leaves in the journal.
class CameraSnapshots : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        wide = std::make_unique<ctltest::WideFactory>(backEnd);
        cam = MainCameraController::getInstance();
        cam->setMainPanelFactory(wide.get());
    }
    void TearDown() override {
        // The singleton was handed a raw pointer to the factory, so it is cleared before the
        // factory is destroyed.
        MainCameraController::clearInstance();
        wide.reset();
        ControllerTest::TearDown();
    }
    // Decodes the whole journal anew on each call, so the result grows as the controller asks for
    // more, and an index stays valid until backEnd.clear().
    std::vector<CameraCtrl::tagCameraSsParam> batchRequests() const {
        std::vector<CameraCtrl::tagCameraSsParam> out;
        for (const Sent& s : backEnd.to(27, PtcCatalogue::ICameraSsManager_getCameraSnapshotsList))
            out.push_back(ctltest::decode<CameraCtrl::tagCameraSsParam>(
                s, ptc_unpack_CameraCtrl_tagCameraSsParam_wire));
        return out;
    }
    // Snapshot n belongs to camera 1 + n % 3.
    static CameraCtrl::tagSnapShotParam answer(const CameraCtrl::tagCameraSsParam& r, int total) {
        CameraCtrl::tagSnapShotParam a;
        a.start = r.start;
        // The range is cut at total: start 40 with count 20 and total 45 gives snapshots 40 to 44,
        // and a start at or past total gives an empty answer.
        for (int i = r.start; i < std::min(total, r.start + r.count); ++i) {
            CameraCtrl::tagCameraSsData d;
            d.iSsID = i;
            d.iSsUUID = 1 + i % 3;
            d.wstrSsName = L"Snap " + std::to_wstring(i);
            d.bIsEmpty = false;
            a.items.push_back(d);
        }
        a.count = static_cast<int>(a.items.size());
        return a;
    }
    // Registers, announces `total` and serves every batch request; the number of requests.
    int load(int total) {
        // The client id has to come first, since a total announced before it is ignored.
        cam->getClientID(7);
        cam->initializeCallBack(total);
        size_t served = 0;
        // An answer can make the controller send its next request, so the journal is read again on
        // each turn; the loop ends once an answer brings no new request.
        while (served < batchRequests().size()) {
            auto r = batchRequests()[served++];
            cam->getCameraSnapshotListListCallBack(answer(r, total));
        }
        return static_cast<int>(served);
    }
    std::unique_ptr<ctltest::WideFactory> wide;
    MainCameraController* cam = nullptr;
};

TEST_F(CameraSnapshots, RegistersAndAsksForTheListWithItsClientId) {
    // The registration frame is already there because SetUp handed over the factory.
    EXPECT_EQ(backEnd.count(27, PtcCatalogue::ICameraSsManager_registerCallBack), 1);
    EXPECT_NE(backEnd.targets.count(PtcCatalogue::ICameraSsManagerCallBack_ID), 0u);
    cam->initializeCallBack(3); // before the client id: ignored
    EXPECT_TRUE(batchRequests().empty());
    cam->getClientID(7);
    auto init = backEnd.to(27, PtcCatalogue::ICameraSsManager_initialize);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(ctltest::decodeInt(init[0]), 7);
}

TEST_F(CameraSnapshots, FortyFiveSnapshotsComeInThreeBatchesAndOneSignal) {
    QSignalSpy done(cam, SIGNAL(signalsInitializeCameraCtrl()));
    EXPECT_EQ(load(45), 3);
    auto r = batchRequests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].start, 0);
    EXPECT_EQ(r[0].count, 20);
    EXPECT_EQ(r[1].start, 20);
    EXPECT_EQ(r[1].count, 20);
    EXPECT_EQ(r[2].start, 40);
    EXPECT_EQ(r[2].count, 5);
    EXPECT_EQ(r[2].clientID, 7);
    EXPECT_EQ(done.count(), 1);
    ASSERT_NE(cam->loadCameraData(1), nullptr);
    // Snapshots 0, 3 up to 42 fall to camera 1, which makes 15, and the last one, 44, falls to
    // camera 3. A camera without snapshots gives null, not an empty list.
    EXPECT_EQ(cam->loadCameraData(1)->size(), 15u);
    EXPECT_EQ(cam->loadCameraData(3)->back()->iSsID, 44);
    EXPECT_EQ(cam->loadCameraData(4), nullptr);
}

TEST_F(CameraSnapshots, AnEmptyProjectAsksForNothingAndSignalsOnTheEmptyReply) {
    QSignalSpy done(cam, SIGNAL(signalsInitializeCameraCtrl()));
    // The one request sent has count 0; its empty answer is what ends the load and raises the
    // signal.
    EXPECT_EQ(load(0), 1);
    EXPECT_EQ(batchRequests()[0].start, 0);
    EXPECT_EQ(batchRequests()[0].count, 0);
    EXPECT_EQ(done.count(), 1);
}

TEST_F(CameraSnapshots, BatchesOutsideTheListAreDroppedAndAShortListStillEnds) {
    QSignalSpy done(cam, SIGNAL(signalsInitializeCameraCtrl()));
    // A second apart: a peer's batches outside the list give one line a second.
    fixtures::DropClock clock;
    cam->getClientID(7);
    cam->initializeCallBack(25);
    auto first = batchRequests().at(0);
    CameraCtrl::tagCameraSsParam wrong = first;
    // Snapshots 5 to 24 lie inside the announced 25, so it is the start alone, 5 where 0 was asked
    // for, that gets this batch dropped.
    wrong.start = 5;
    cam->getCameraSnapshotListListCallBack(answer(wrong, 25)); // not the batch asked for
    clock.nextSecond();
    CameraCtrl::tagCameraSsParam past = first;
    // Here the start is the one asked for, but 30 items overrun the announced 25.
    past.start = 0;
    past.count = 30;
    auto big = answer(past, 30); // more than the announced total
    cam->getCameraSnapshotListListCallBack(big);
    // Neither batch left anything in the cache or moved the load on: the first request still waits
    // for its answer.
    EXPECT_EQ(cam->loadCameraData(1), nullptr);
    EXPECT_EQ(batchRequests().size(), 1u);
    cam->getCameraSnapshotListListCallBack(answer(first, 25));
    auto second = batchRequests().at(1);
    CameraCtrl::tagSnapShotParam none;
    // An empty answer ends the load although snapshots 20 to 24 were still expected.
    none.start = second.start; // the back-end has fewer than it said
    cam->getCameraSnapshotListListCallBack(none);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(logLinesWith("outside the list"), 2);
}

TEST_F(CameraSnapshots, EachCameraKeepsItsSelectedSnapshot) {
    load(45);
    cam->setCamUUID(5);
    EXPECT_EQ(cam->getCurrentSnapshotID(), -1);
    // Snapshot 12 belongs to camera 1 and camera 5 has none, so a selection is remembered without
    // being checked against the camera's list.
    cam->selectSnapshot(12);
    cam->setCamUUID(2);
    EXPECT_EQ(cam->getCurrentSnapshotID(), -1);
    // Snapshot 4 does belong to camera 2 (1 + 4 % 3), so its data item can be found below.
    cam->selectSnapshot(4);
    cam->setCamUUID(5);
    EXPECT_EQ(cam->getCurrentSnapshotID(), 12);
    cam->setCamUUID(2);
    EXPECT_EQ(cam->getCurrentSnapshotID(), 4);
    ASSERT_NE(cam->getCurrentCameraDataItem(), nullptr);
    EXPECT_EQ(cam->getCurrentCameraDataItem()->wstrSsName, L"Snap 4");
    cam->setCamUUID(-1);
    EXPECT_EQ(cam->getCurrentSnapshotID(), -1);
    // Snapshot 4 is still cached for camera 2, but the lookup goes by the current camera, and -1
    // is none.
    EXPECT_EQ(cam->getCameraDataItem(4), nullptr);
}

TEST_F(CameraSnapshots, SaveRenameAndDeleteGoToTheSnapshotControllerForTheCurrentCamera) {
    load(45);
    cam->setCamUUID(3);
    // Drops the frames of the load, so that the count below covers only the three requests.
    backEnd.clear();
    cam->saveSnapshot(5);
    cam->renameSnapshot(5, L"Podium");
    cam->deleteSnapshot(5);
    auto s = backEnd.to(94);
    // Each request is a pair of frames, the camera selection and then the operation, so the
    // selections sit at 0, 2 and 4 and the operations at 1, 3 and 5.
    ASSERT_EQ(s.size(), 6u);
    for (int i : {0, 2, 4}) {
        EXPECT_EQ(s[i].method, PtcCatalogue::ISnapShotController_selectCamID);
        auto c = ctltest::decode<CameraCtrl::tagSelectCamID>(s[i], ptc_unpack_CameraCtrl_tagSelectCamID_wire);
        EXPECT_EQ(c.camID, 3);
        // The selection carries client 0, not the 7 given at load.
        EXPECT_EQ(c.clientID, 0);
    }
    EXPECT_EQ(ctltest::decode<CameraCtrl::tagSaveSnapShot>(s[1], ptc_unpack_CameraCtrl_tagSaveSnapShot_wire)
                  .snapshotID,
              5);
    auto rn =
        ctltest::decode<CameraCtrl::tagRenameSnapShot>(s[3], ptc_unpack_CameraCtrl_tagRenameSnapShot_wire);
    EXPECT_EQ(rn.snapshotID, 5);
    EXPECT_EQ(rn.name, L"Podium");
    auto del =
        ctltest::decode<CameraCtrl::tagDeleteSnapShot>(s[5], ptc_unpack_CameraCtrl_tagDeleteSnapShot_wire);
    EXPECT_EQ(del.snapshotID, 5);
    // Camera 3's snapshot 5 took the name, is empty now, and no snapshot is selected on camera 3.
    auto item = cam->findCached(3, 5);
    // The test delivered no reply, so the controller changed its own cache when it sent the
    // requests. Deleting keeps the entry and marks it empty.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->wstrSsName, L"Podium");
    EXPECT_TRUE(item->bIsEmpty);
    // An emptied snapshot counts as absent even though its entry is still cached; snapshot 8, also
    // camera 3's, is untouched.
    EXPECT_FALSE(cam->isSnapshotItemExitBySnapshotId(3, 5));
    EXPECT_TRUE(cam->isSnapshotItemExitBySnapshotId(3, 8));
    EXPECT_FALSE(cam->isSnapshotItemExitBySnapshotId(-1, 8));
    // Switching away and back reads the selection remembered for camera 3, which the delete has to
    // have cleared.
    cam->setCamUUID(1);
    cam->setCamUUID(3);
    EXPECT_EQ(cam->getCurrentSnapshotID(), -1);
}

TEST_F(CameraSnapshots, AHeldSnapshotSurvivesAReload) {
    load(45);
    auto held = cam->loadCameraData(2)->front();
    // Announcing a new total drops the cached lists at once, before any batch is answered.
    cam->initializeCallBack(0);
    EXPECT_EQ(cam->loadCameraData(2), nullptr);
    // The item taken earlier stays readable after its list is gone; snapshot 1 is the first of
    // camera 2.
    EXPECT_EQ(held->wstrSsName, L"Snap 1");
}

TEST_F(CameraSnapshots, APerCameraListReplacesThatCamerasSnapshots) {
    load(45);
    CameraCtrl::tagSnapShotItemParam p;
    p.cameraNo = 2;
    CameraCtrl::tagCameraSsData d;
    // A client id other than 0, to show below that the cached item does not keep it.
    d.iClientID = 9;
    d.iSsID = 100;
    d.iSsUUID = 2;
    p.items = {d};
    p.count = 1;
    cam->getCameraSsListCallBack(p);
    // The one new snapshot takes the place of the 15 that the load gave camera 2.
    ASSERT_EQ(cam->loadCameraData(2)->size(), 1u);
    EXPECT_EQ(cam->loadCameraData(2)->front()->iClientID, 0);
    // A list for camera -1 is ignored and creates no entry.
    p.cameraNo = -1;
    cam->getCameraSsListCallBack(p);
    EXPECT_EQ(cam->loadCameraData(-1), nullptr);
}

} // namespace
