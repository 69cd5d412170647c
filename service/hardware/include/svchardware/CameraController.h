// The camera controller service behind interface 24: the panels' one door to the PTZ cameras. It keeps
// the selected camera, turns property changes into stored camera settings and camera commands, relays
// the auto-tracking conversation between the main panel's tracking engine and the camera drive, and
// fans camera notices out to the registered panels. Requests and camera notices both arrive on the
// back-end's receiver-1 worker, one at a time, so the service takes no lock of its own.
#pragma once

#include "ICameraController.h"
#include <svchardware/CameraFamily.h>
#include <svchardware/CameraNotifyCenter.h>

#include <payload/CameraCtrl.h>
#include <ptc/ClientNotify.h>

#include <functional>
#include <string>

class ICameraSettingListManager;

class CameraController : public ICameraController, public ICameraNotify {
public:
    CameraController();
    ~CameraController() override = default;

    // Not on the wire: clears the connection table and fetches the camera setting list.
    void initialize(int unused);

    void setCamID(CameraCtrl::tagLACamID camera) override;
    void setCamProp(CameraCtrl::tagCamProp property) override;
    void getCurrentCamera(int clientID) override;
    void registerCallBack(ICameraControllerCallBack* callback) override;
    void registerNotify(tagCameraNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;

    void CamNotify(CamMessage::tagCamMessage message) override;
    void CamActionNotify(CameraCtrl::tagCamActionStatus status) override;

    // Where initialize takes the camera setting list from (default: the data registry's).
    static void setSettingListSource(std::function<ICameraSettingListManager*()> source);

private:
    void onCameraProp(const CameraCtrl::tagCamProp& p);
    void onAutoTrackCommand(const CameraCtrl::tagCamProp& p);
    void onAutoTrackState(const CameraCtrl::tagCamProp& p);
    void onAutoTrackSetting(const CameraCtrl::tagCamProp& p);
    void onAutoTrackNotice(const tagCameraAutoTrackNotify& n);
    void sendParamToATE(bool force);
    void notifyProp(int32_t id, const void* value = nullptr, int size = 0);
    CameraCtrl::tagCameraSetting* record(int camera);
    void saveRecord(int camera, const CameraCtrl::tagCameraSetting& updated);
    bool connected(int camera) const { return camera >= 0 && camera <= 7 && mIsConnected[camera]; }

    ClientNotify mClients;
    ICameraControllerCallBack* mCurrentCallBack = nullptr;
    int mCamID = 0;
    ICameraSettingListManager* mCameraSettingList = nullptr;
    bool mIsConnected[8] = {};
    int mNotifyRegistrations = 0;
};

// The parameter block sent to the tracking engine (one per process).
class CameraAutoTrackParam {
public:
    // The engine's setting block (16 bytes) and camera setting block (32 bytes).
    struct AutoTrackingSettingParameter {
        int32_t reserved;
        bool displayStatus;
        float sizeWidth;
        float sizeHeight;
    };
    struct CameraSettingParameter {
        float positionOffset;
        int32_t reserved1;
        float stabilize1;
        float stabilize2;
        int32_t speed1;
        int32_t reserved2;
        int32_t speed2;
        int32_t reserved3;
    };

    static CameraAutoTrackParam& GetInstance();

    void Update(const CameraCtrl::tagCameraSettingAutoTrack& settings);
    void setSize(int aspect, int size);
    void setPositionOffset(int offset);
    void setIsStabilize(bool on);
    void setSpeed(int speed);
    void setIsDisplayStatus(bool on) { mSetting.displayStatus = on; }
    void UpdateIsDisplayStatus(bool on) { mSetting.displayStatus = on; }
    void UpdateIsTracking(bool on) { mMode = on ? 0 : 1; }
    bool GetIsTracking() const { return mMode == 0; }
    int GetAutoTrackingMode() const { return mMode; }
    int GetInputId() const { return mInputId; }
    bool GetIsDisplayStatus() const { return mSetting.displayStatus; }
    void UpdateInputId(int port) {
        if (port >= 0 && port <= 5)
            mInputId = port;
    }
    void GetAutoTrackingSettingParam(AutoTrackingSettingParameter& out) const { out = mSetting; }
    void GetCameraSettingParam(CameraSettingParameter& out) const { out = mCamera; }
    static int ConvertCameraType(int type) { return type >= 1 && type <= 7 ? type : 3; }
    static bool IsKMRCamera(int type) { return type != 5 && type != 6 && type != 7; }

    // Test hook: the start values.
    void resetForTest() { *this = CameraAutoTrackParam(); }

private:
    int32_t mInputId = 0;
    int32_t mMode = 1;
    AutoTrackingSettingParameter mSetting{0, false, 0.0f, 0.0f};
    CameraSettingParameter mCamera{0.0f, 0, 0.0f, 0.0f, 0, 0, 0, 0};
};
static_assert(sizeof(CameraAutoTrackParam::AutoTrackingSettingParameter) == 16, "engine setting block");
static_assert(sizeof(CameraAutoTrackParam::CameraSettingParameter) == 32, "engine camera block");
