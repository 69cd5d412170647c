// The camera notify centre: keeps which camera positions are connected and whether the cameras are
// being initialised, and fans camera messages out to the registered camera notice clients. It runs
// on the back-end's receiver-1 worker; the hardware control thread only reads its flags, so those
// are atomics.
#pragma once

#include <svchardware/CameraCmdMaker.h>

#include <payload/CameraCtrl.h>

#include <atomic>
#include <map>
#include <mutex>

class ICameraNotify {
public:
    virtual ~ICameraNotify() = default;
    virtual void CamNotify(CamMessage::tagCamMessage message) = 0;
    virtual void CamActionNotify(CameraCtrl::tagCamActionStatus status) = 0;
};

class CameraNotifyCenter {
public:
    static CameraNotifyCenter& GetInstance();

    void registNotify(ICameraNotify* client);
    bool IsCameraConnected(unsigned position) const;
    bool IsCameraInitializing() const { return mInitializing.load(std::memory_order_acquire); }
    void OnCamMsgReceived(CamMessage::tagCamMessage message);
    void OnCamActionStatus(CameraCtrl::tagCamActionStatus status);

    // Test hook: back to the start state (no clients, nothing connected, initialisation pending).
    void resetForTest();

private:
    std::mutex mClientsMutex;
    std::map<int, ICameraNotify*> mClients;
    int mNextId = 0;
    std::atomic<bool> mFirstPending{true};
    std::atomic<bool> mInitializing{false};
    std::atomic<unsigned char> mConnected[8] = {};
    int mInitResults = 0;
};
