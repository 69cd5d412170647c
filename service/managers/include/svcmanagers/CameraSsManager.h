// The panels' read of the current project's camera snapshots: per camera, as a range of the whole
// list, and their number.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ICameraSsManager.h"

#include <memory>

class CameraSsManager : public ICameraSsManager {
public:
    // The project's snapshots as this manager sees them; items come with their full thumbnail path.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool loaded() = 0;
        // The number of snapshots of all cameras.
        virtual int total() = 0;
        virtual bool byCamera(int camera, int number, CameraCtrl::tagCameraSsData& out) = 0;
        // The entries of the whole list, and the one at an index.
        virtual int size() = 0;
        virtual bool at(int index, CameraCtrl::tagCameraSsData& out) = 0;
    };

    CameraSsManager();
    explicit CameraSsManager(std::unique_ptr<Source> source);
    ~CameraSsManager() override;

    void getCameraSsList(CameraCtrl::tagCameraListParam request) override;
    void initialize(int clientID) override;
    void getCameraSnapshotsList(CameraCtrl::tagCameraSsParam request) override;
    void registerCallBack(ICameraSsManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<ICameraSsManagerCallBack> mClients;
    svcmanagers::StagingSlots<CameraCtrl::tagCameraSsData> mSlots;
};
