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

#include <functional>

#include "INextVideoController.h"

#include <svchardware/HardwarePeers.h>
#include <svchardware/SwitchCmdMaker.h>

#include <ptc/ClientNotify.h>

#include <map>
#include <string>
#include <vector>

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

    // --- Scene selection and option setters (NextVideoEdits.cpp), titles and logos
    // (NextVideoTitles.cpp), keyer properties (NextVideoKeyer.cpp), snapshots (NextVideoSnapshots.cpp)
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

    // --- The NEXT scene for the panels (used by every edit)
    void sendNextSceneCallBack(int clientID);
    void sendNextSceneCallBack(int clientID, const SceneCommonDefine::tagSceneItem& item);
    // kind 1, 2: title layers; 3, 4: logo layers.
    void sendNextSceneKeyOFFCallBack(int clientID, int kind);
    void sendNextSceneAllKeyOFFCallBack(int clientID);
    void sendNextSceneNotify();
    void sendNextSceneNotify(const SceneCommonDefine::tagSceneItem& item);

    // --- Titler titles whose file is gone (NextVideoTitlerCleanup.cpp). False refuses the request;
    // a missing file has then been cleaned up everywhere.
    bool checkInputAvailable(int inputId);
    bool checkTitleAvailable(KeyDefine::TITLE_NO_t layer, int titleId);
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
    // Takes a title or logo layer off NEXT (and, in direct mode, PGM) and clears its selection:
    // `remove` deletes it from one scene, `unselect` clears the system setup's selection.
    void removeKeyLayer(int clientID, const std::function<void(INextSceneManager&)>& remove,
                        const std::function<void()>& unselect);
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

    // --- NEXT edits (NextVideoEdits.cpp)
    void buildNextItem(SceneCommonDefine::tagSceneItem& item);
    // A still without a frame-memory bank (source -1) is shown as the colour generator.
    static void stillWithoutBankAsColour(GPURenderer::_SceneDesc& desc);
    // The reply steps for one panel; keyOff: 0 none, 1 and 2 title layers, 3 and 4 logo layers, -1 all.
    void sendDesc(int clientID, const SceneCommonDefine::tagSceneItem& item, int keyOff);
    void directTake(); // the switcher take of direct mode
    bool prepareBGStill(int clientID, int inputId, int& bank);
    void getStillPaths(int inputId, std::wstring& middle, std::wstring& full);
    void sendSwitcherBGFM(int bank, const std::wstring& path);
    void sendSwitcherBGFG(const SceneCommonDefine::tagSceneItem& item);
    void sendSwitcherFG(const SceneCommonDefine::tagSceneItem& item, bool pgm);
    void sendSwitcherKeyerOn(const SceneCommonDefine::tagSceneItem& item, bool pgm, bool queued);
    void sendSwitcherKeyerOff(const SceneCommonDefine::tagSceneItem& item, bool pgm, bool queued);
    SWITCHER_DEVICE::tagKeyerStatus keyerStatusOf(const SceneCommonDefine::tagSceneItem& item);
    void selectSceneImages(int clientID, int sceneId);
    void selectSceneForSwitcher(const SceneCommonDefine::tagSceneItem& item);
    INextVideoControllerCallBack* callbackOf(int clientID);

    // --- Titles and logos (NextVideoTitles.cpp)
    bool isStillTitle(KeyDefine::TITLE_NO_t layer, int id);
    static int titleBank(KeyDefine::TITLE_NO_t layer);
    static int logoBank(KeyDefine::LOGO_NO_t layer);
    static int getTitleImageType(int layer);
    static int getLogoImageType(int layer);
    std::wstring getTitleMiddlePath(KeyDefine::TITLE_NO_t layer, int id);
    std::wstring getLogoMiddlePath(KeyDefine::LOGO_NO_t layer, int id);
    void sendSwitcherTitleFM(KeyDefine::TITLE_NO_t layer, int id, int bank);
    void sendSwitcherLOGOFM(KeyDefine::LOGO_NO_t layer, int id, int bank);
    void sendSwitcherTitleFMXpt(KeyDefine::TITLE_NO_t layer, bool pgm);
    void sendSwitcherTitleXpt(KeyDefine::TITLE_NO_t layer, int id, bool pgm);
    void sendSwitcherLOGOXpt(KeyDefine::LOGO_NO_t layer, bool pgm);
    void sendSwitcherTitleProperty(KeyDefine::TITLE_NO_t layer, int id, bool direct, bool final);
    void sendSwitcherLOGOPos(KeyDefine::LOGO_NO_t layer, int id, bool pgm);
    void sendSwitcherTitle(KeyDefine::TITLE_NO_t layer, const SceneCommonDefine::tagSceneItem& item);
    void sendSwitcherLOGO(KeyDefine::LOGO_NO_t layer, const SceneCommonDefine::tagSceneItem& item);
    void sendImage(int clientID, int bank, const std::wstring& path, int kind, bool logo);

    // --- Keyer properties (NextVideoKeyer.cpp)
    void sendSwitcherFGProp(const SceneCommonDefine::tagSceneItem& item, int address, KeyDefine::FG_NO_t fg,
                            int id);
    void sendSwitcherFGPropAll(const SceneCommonDefine::tagSceneItem& item, int address,
                               KeyDefine::FG_NO_t fg);
    void sendFGPropForReset(const SceneCommonDefine::tagFGProp& prop, const std::vector<int>& ids);
    void sendFGPropForCropReset(const SceneCommonDefine::tagFGProp& prop,
                                const SceneCommonDefine::tagSceneItem& item);
    void callbackForCrkMode(const SceneCommonDefine::tagSceneItem& item, int clientID, KeyDefine::FG_NO_t fg);
    void sendChromakeyColorCancelInfo(int address, KeyDefine::FG_NO_t fg);
    void sendChromakeyWindowInfo(int address, KeyDefine::FG_NO_t fg);

    // --- Camera snapshots (NextVideoSnapshots.cpp)
    int cameraPositionOfInput(int inputId, bool portLimit);
    void sendSelectCameraSnapShotCommand(int position, int id);
    void setSnapShotIDForInput(std::map<int, int>& recall, int inputId, int id);
    void judgeToSetSSMsgToCamera();

    // --- Titler clean-up (NextVideoTitlerCleanup.cpp)
    enum class TitleFile { Available, Missing, Unreadable };
    TitleFile titlerFileState(const std::wstring& libraryPath);
    void cleanUpTitlerPath(const std::wstring& path);
    void removeTitlerFile(const std::wstring& path);
    void reCreateOrderXML(const std::wstring& xmlPath);
    void updateCurrentProjectTitleList(KeyDefine::TITLE_NO_t layer, const std::wstring& path);
    void updateCurrentProjectInputList(const std::wstring& path);
    void updateOtherProjectTitleList(KeyDefine::TITLE_NO_t layer, const std::wstring& path);
    void updateOtherProjectInputList(const std::wstring& path);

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
