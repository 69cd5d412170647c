// The camera snapshots of the current project grouped by camera, the selected camera and the
// snapshot selected on each camera, and the operator's save, rename and delete of snapshots.
#pragma once

#include <payload/CameraCtrlSnapshot.h>

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class MainPanelFactory;

class IMainCameraController : public QObject {
    Q_OBJECT
public:
    using Snapshot = std::shared_ptr<CameraCtrl::tagCameraSsData>;
    using SnapshotList = std::vector<Snapshot>;

    static IMainCameraController* getInstance();
    static void clearInstance();

    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    // The cached snapshots of a camera, null when none are cached. Handles stay valid through a
    // reload for as long as their holder keeps them.
    virtual const SnapshotList* loadCameraData(int cameraID) = 0;
    virtual void selectSnapshot(int snapshotID) = 0;
    virtual void saveSnapshot(int snapshotID) = 0;
    virtual void renameSnapshot(int snapshotID, std::wstring name) = 0;
    virtual void deleteSnapshot(int snapshotID) = 0;
    virtual Snapshot getCameraDataItem(int snapshotID) = 0;
    virtual void setCamUUID(int cameraID) = 0;
    virtual void setCurrentCameraDataItem(Snapshot item) = 0;
    virtual void setCurrentSnapshotID(int snapshotID) = 0;
    virtual int getCurrentSnapshotID() = 0;
    virtual Snapshot getCurrentCameraDataItem() = 0;
    virtual int getCurrentCameraID() = 0;
    virtual bool isSnapshotItemExitBySnapshotId(int cameraID, int snapshotID) = 0;

signals:
    void signalsInitializeCameraCtrl();
};
