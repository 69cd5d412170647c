// The back-end's next-video service (interface 68): owns the operator's work on the preview scene
// (NEXT) and the take that puts it on air (PGM). A take lets the switch logic choose cut, mix or
// wipe, queues the switcher sequence through the device controllers, copies NEXT over PGM and tells
// the requesting panel what to animate; the take finish comes back through the switch device
// controller and is broadcast to every notify client.
//
// Every request and the in-process reports (take finish, hardware signals) arrive on the port-1000
// worker one after another, so the service takes no lock of its own; the client registry guards its
// own maps.
#pragma once

#include "INextVideoController.h"

#include <svchardware/HardwarePeers.h>
#include <svchardware/SwitchCmdMaker.h>

#include <ptc/ClientNotify.h>

class FrameMemoryManager;
class GPUSceneData;
class IDataListManager;
class IHardwareControlThread;
class INextSceneManager;
class IProjectInputListManager;
class ISystemSetup;
class SwitchLogicController;

class NextVideoController : public INextVideoController, public ITakeStopReceiver {
public:
    // What the service works on; the default constructor takes the process's objects.
    struct Parts {
        IDataListManager* registry = nullptr;
        FrameMemoryManager* banks = nullptr;
        IHardwareControlThread* hardware = nullptr; // null: the service registers with no thread
    };
    NextVideoController();
    explicit NextVideoController(const Parts& parts);
    ~NextVideoController() override;
    NextVideoController(const NextVideoController&) = delete;
    NextVideoController& operator=(const NextVideoController&) = delete;

    // --- Registration, the take and the notices
    void initialize(int clientID) override;
    void openDirectMode(int clientID) override;
    void closeDirectMode(int clientID) override;
    void take(int clientID) override;
    void cut(int clientID) override;
    void registerCallBack(INextVideoControllerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;
    void registerNotify(tagNextVideoCtrlNotify record) override;
    void unregisterNotify(int clientID) override;
    void takeStop() override;
    void controlSignal(SceneCommonDefine::emControlSignal signal) override;
    void setPreviewMode(SceneCommonDefine::tagPreviewMode mode) override;
    void updateCameraTally() override;

    // --- Scene selection, titles, logos, keyer properties and snapshots (not built yet: each request
    // is accepted and changes nothing)
    void selectScene(SceneCommonDefine::tagSceneID scene) override;
    void selectInput(SceneCommonDefine::tagInputID input) override;
    void selectLOGO(SceneCommonDefine::tagLOGOItem logo) override;
    void setLOGOPosition(SceneCommonDefine::tagLOGOItem logo) override;
    void selectTitle(SceneCommonDefine::tagTitleItem title) override;
    void selectCameraSs(CameraCtrl::tagCameraSsData snapshot) override;
    void setTransType(SceneCommonDefine::tagTransItem trans) override;
    void selectEffect(SceneCommonDefine::tagEffectInputInfo effect) override;
    void selectAUX(SceneCommonDefine::tagAuxItem aux) override;
    void selectEffectBGInput(SceneCommonDefine::tagInputID input) override;
    void selectEffectFGInput(SceneCommonDefine::tagInputID input) override;
    void transSpeed(SceneCommonDefine::tagSpeedMode speed) override;
    void setFGSnapShot(SceneCommonDefine::tagFGSnapShot snapshot) override;
    void setBGSnapShot(SceneCommonDefine::tagBGSnapShot snapshot) override;
    void saveFGSnapShot(SceneCommonDefine::tagFGSnapShot snapshot) override;
    void saveBGSnapShot(SceneCommonDefine::tagBGSnapShot snapshot) override;
    void setIsFGSnapShotExist(SceneCommonDefine::tagIsFGSnapShotExist exist) override;
    void setIsBGSnapShotExist(SceneCommonDefine::tagIsBGSnapShotExist exist) override;
    void setTitleProp(SceneCommonDefine::tagTitleProp prop) override;
    void setTitleOn(SceneCommonDefine::tagOptionStatus status) override;
    void setLOGOOn(SceneCommonDefine::tagOptionStatus status) override;
    void setTransOn(SceneCommonDefine::tagOptionStatus status) override;
    void setCAMOn(SceneCommonDefine::tagOptionStatus status) override;
    void setAuxON(SceneCommonDefine::tagOptionStatus status) override;
    void deleteTitle(SceneCommonDefine::tagTitleID title) override;
    void deleteLOGO(SceneCommonDefine::tagLOGOID logo) override;
    void deleteTrans(SceneCommonDefine::tagTransID trans) override;
    void deleteCAM(SceneCommonDefine::tagCamID camera) override;
    void deleteCAMFG(SceneCommonDefine::tagCamID camera) override;
    void deleteAux(SceneCommonDefine::tagAuxID aux) override;
    void deleteEffect(SceneCommonDefine::tagEffectID effect) override;
    void setTitleIsProtect(SceneCommonDefine::tagOptionIsProtect protect) override;
    void setLogoIsProtect(SceneCommonDefine::tagOptionIsProtect protect) override;
    void setAuxClean(int clientID) override;
    void setFGProp(SceneCommonDefine::tagFGProp prop) override;
    void setAutoChromakeySampleArea(SceneCommonDefine::tagChromakeyAutoArea area) override;
    void setAutoChromakeyInfo(SceneCommonDefine::tagChromakeyAutoInfo info) override;
    void setAutoTrackDisableOthers(SceneCommonDefine::tagAutoTrackDisableOthers disable) override;

    bool isDirectMode() const { return mDirectMode; }
    // The kind of the last background transition a take asked for (SwitchValues::TransitionKind).
    int lastTransitionKind() const { return mLastTrans; }

protected:
    // --- The take (shared with the scene-editing requests, which run the same steps in direct mode)
    bool isRegistered(int clientID);
    // Runs the switcher side of a take: cut for scene transition 1, otherwise mix or wipe as the
    // background allows. Returns nothing; the board does the rest.
    void switcherTake();
    bool isForceCutByBGCondition();
    void copyNextToPGM();
    void takeForGPU(int clientID, bool cut);
    // Duration of the NEXT transition in seconds (0 for any other speed or without a system setup).
    double getTransSeconds();
    // The same for the panel: seconds x 60.
    float getTransSpeed();
    SceneCommonDefine::tagWipeInfo getWipeInfo();
    void setPGMBlack();

    // --- The switcher sequence (NextVideoSequence.cpp)
    void execTrans(int kind);
    void getKeyShowStatus(SWITCHER_DEVICE::tagKeyerStatus& pgm, SWITCHER_DEVICE::tagKeyerStatus& next);
    struct KeyerDiff {
        bool title1 = false, title2 = false, logo1 = false, logo2 = false, key1 = false, key2 = false,
             effect = false;
    };
    void getKeyDiff(KeyerDiff& toggled, KeyerDiff& changed);
    bool checkTitleIsDiffer(KeyDefine::TITLE_NO_t layer, int id);
    bool checkLogoIsDiffer(KeyDefine::LOGO_NO_t layer, int id);
    bool checkFGIsDiffer(KeyDefine::FG_NO_t fg, int effectId);
    void setTransitionStatusTag(int kind, SWITCHER_DEVICE::tagNextTransitionStatus& status,
                                SWITCHER_DEVICE::tagKeyerStatus& off, SWITCHER_DEVICE::tagKeyerStatus& on);
    void sendSwitcherAuxXpt();
    void sendSwitcherFMSwitchData();
    void sendAudioEmbeddedAudio(int frames);
    void sendAudioEmbeddedAudioFaderLevel(int level);
    void sendAudioEmbeddedAudioTransition(int frames, int level);
    void setInputMtx(int source, bool flag);
    bool playsEmbeddedAudio(int source);
    int getEmbeddedLevel(int source);
    void sendCameraTally(bool next);
    void sendGPIOut(bool atTake);
    void waitFields(int fields);

    ClientNotify mClients;
    IDataListManager* mRegistry = nullptr;
    INextSceneManager* mNext = nullptr;
    INextSceneManager* mPGM = nullptr;
    INextVideoControllerCallBack* mLastCallBack = nullptr;
    bool mDirectMode = false;
    FrameMemoryManager* mBanks = nullptr;
    SwitchLogicController* mLogic = nullptr;
    GPUSceneData* mGPUScene = nullptr;
    IProjectInputListManager* mInputs = nullptr;
    ISystemSetup* mSetup = nullptr;
    int mLastTrans = 2;             // cut
    bool mRegistrationSeen = false; // a panel has registered (the programme was blacked then)
    bool mTakeStopRegistered = false;

private:
    // The hardware thread hands card conditions to this as the switcher logic's receiver.
    class SignalReceiver : public IHardwareSignalReceiver {
    public:
        explicit SignalReceiver(NextVideoController& owner) : mOwner(owner) {}
        int controlSignal(SceneCommonDefine::emControlSignal signal) override;

    private:
        NextVideoController& mOwner;
    };
    SignalReceiver mSignals{*this};
    IHardwareControlThread* mHardware = nullptr;
};
