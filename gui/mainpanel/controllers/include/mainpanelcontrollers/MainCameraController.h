// The client of the back-end's camera snapshot manager (interface 27, the lists) and snapshot
// controller (interface 94, save, rename, delete).
#pragma once

#include <mainpanelcontrollers/IMainCameraController.h>

#include <ICameraSsManager.h>
#include <ISnapShotController.h>

#include <ptc/DropLog.h>

#include <map>

class MainCameraController : public IMainCameraController, public ICameraSsManagerCallBack {
    Q_OBJECT
public:
    static constexpr int kBatchSize = 20;

    static MainCameraController* getInstance();
    static void clearInstance();
    ~MainCameraController() override;

    int clientId() const { return mClientID; }
    // The cached snapshot of a camera, whatever the current camera is.
    Snapshot findCached(int cameraID, int snapshotID) { return findInCamera(cameraID, snapshotID); }

    void setMainPanelFactory(MainPanelFactory* factory) override;
    const SnapshotList* loadCameraData(int cameraID) override;
    void selectSnapshot(int snapshotID) override;
    void saveSnapshot(int snapshotID) override;
    void renameSnapshot(int snapshotID, std::wstring name) override;
    void deleteSnapshot(int snapshotID) override;
    Snapshot getCameraDataItem(int snapshotID) override;
    void setCamUUID(int cameraID) override;
    void setCurrentCameraDataItem(Snapshot item) override;
    void setCurrentSnapshotID(int snapshotID) override;
    int getCurrentSnapshotID() override { return mCurrentSnapshotID; }
    Snapshot getCurrentCameraDataItem() override;
    int getCurrentCameraID() override { return mCurrentCameraID; }
    bool isSnapshotItemExitBySnapshotId(int cameraID, int snapshotID) override;

    void getClientID(int clientID) override;
    void getCameraSsListCallBack(CameraCtrl::tagSnapShotItemParam list) override;
    void initializeCallBack(int count) override;
    void getCameraSnapshotListListCallBack(CameraCtrl::tagSnapShotParam list) override;

public slots:
    void slotProjectLoadCAMData();

private:
    MainCameraController();
    void requestBatch(int start, int remaining);
    Snapshot findInCamera(int cameraID, int snapshotID);

    MainPanelFactory* mMainPanelFactory = nullptr;
    ICameraSsManager* mSsManager = nullptr;
    ISnapShotController* mSnapShotController = nullptr;
    QObject* mProjectDataNotify = nullptr;
    std::map<int, SnapshotList> mLists;
    std::map<int, int> mSelected;
    Snapshot mCurrentItem;
    int mCurrentCameraID = -1;
    int mCurrentSnapshotID = -1;
    int mClientID = -1;
    int mTotal = 0;
    int mNextStart = -1; // the start of the batch asked for; -1 while no load runs
    // Batches a peer sends outside the list, without end, cost one line a second.
    PTC::DropLog mDrops;
};
