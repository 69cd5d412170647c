// The root of the main panel's controllers: fetches every controller and adapter singleton, links and
// wires them, creates the process factory and hands it on, and follows the controllers' readiness
// until the back-end's first current-status reply, when the window may appear. Afterwards it relays
// the adapters' and the system-setup controller's signals and drives the reload after a project load.
#pragma once

#include <mainpanelshell/IMainController.h>

#include <mainpanelshell/SystemOtherInfo.h>

#include <payload/SystemSetupDef.h>

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ISubPanelController;
class IMainCurrentStatusManagerCallBack;
class IMainMediaFileManagerCallBack;
class IMainSourceManagerCallBack;
class IMainStreamingNotify;
class IMainMediaPlayerNotify;
class IMainAudioMixerControllerNotify;
class MainProjectDataManagerNotify;
class IMainFileManagerControllerNotify;
class IMainSubPanelControllerNotify;
class IMainRecordingController;
class IPowerController;
class IMainMessageController;
class TitlerCallBack;
class IMainAPPEventFilterController;
class SystemSetupController;
class NextController;

namespace mainctl {
class ListFaces;
}

class MainController : public IMainController {
    Q_OBJECT
public:
    static MainController* getInstance();
    static void clearInstance();
    ~MainController() override;

    // Tests: what makes the process factory (empty: the real one).
    static void setFactoryMakerForTest(std::function<MainPanelFactory*()> maker);

    QString getPrefixPath() override;
    bool initialize() override;
    IAuxController* getIAuxController() override { return mAuxController; }
    IEffectController* getIEffectController() override { return mEffectController; }
    IUIInputController* getIInputController() override { return mInputController; }
    ILogoController* getILogoController() override { return mLogoController; }
    IOptionController* getIOptionController() override { return mOptionController; }
    ISceneController* getISceneController() override { return mSceneController; }
    ITitleController* getITitleController() override { return mTitleController; }
    ITransController* getITransController() override { return mTransController; }
    INextController* getINextController() override;
    IMainCameraController* getICameraController() override { return mCameraController; }
    MainPanelFactory* getMainPanelFactoryInstance() override { return mFactory.get(); }
    void removeSubTab() override;
    void takeStart() override;
    void takeFinished() override;
    void tapToShowStreaming() override;
    void tapToShowRecording() override;
    void GetVersion(std::wstring version) override;
    LAAudioDefine::_tagPGMLightValue getPGMLightValue() override;
    void setInputMediaPlayerStatus(bool on) override;
    void setAUXMediaPlayerStatus(bool on) override;
    void powerOffUI() override;
    void powerOffUIBack() override;
    void WillPowerOff() override;
    void SetTimeBeforeReboot() override;
    void setTransSpeed(float seconds) override;
    void closeMainWindowProcess() override;
    void showMaskDialog(bool show) override;
    void showMessageDialog(bool show) override;
    bool getCameraSettingIsDisplay() override;

    bool isFinishedInit() const;
    bool isFirstInit() const { return firstInit; }
    SystemSetupController* systemSetupController() const { return mSystemSetup; }
    // The connections that could not be made (sender's signal or receiver's member missing), as
    // "sender.signal -> receiver.member" lines; empty when the wiring is whole.
    const std::vector<std::string>& missingLinks() const { return mMissingLinks; }

public slots:
    void slotSentQevent(KEYBOARD_TYPE& key);
    void slotsInitializeAuxCtrl();
    void slotsInitializeEffectCtrl();
    void slotsInitializeInputCtrl();
    void slotsInitializeLogoCtrl();
    void slotsInitializeSceneCtrl();
    void slotsInitializeTitleCtrl();
    void slotsInitializeTransCtrl();
    void slotsInitializeNextCtrl();
    void slotsInitializeCameraCtrl();
    void slotsDisplayScene();
    void slotsDisplayInput();
    void slotNeedSceneSort();
    void slotsGetCurrentStatusCallBack();
    void slotStopStreaming(LAStreamingDefine::emErrorList error);
    void slotStopVODRec(LAStreamingDefine::emErrorList error);
    void slotOtherInfo(SystemOtherInfo info);
    void slotChangeVideoSetupInput(int32_t port, bool enable);
    void slotAuxLock(bool locked);
    void slotsDirectModePGMToNext();

signals:
    void signalGetCurrentStatusForINextCtrl();
    void signalGetCurrentStatusForISceneCtrl();
    void signalGetCurrentStatusForIUIInputCtrl();
    void signalGetCurrentStatusForMainWindowCtrl();
    void signalUpdateLanguage();
    void signalMediaPlayerOpened(bool opened);
    void signalChromakeyOnlyViewChanged(bool onlyView);
    void signalUpdateGUITallyForLoadProject();
    // The window's interface cannot name the system-setup record; the window connects to it by name.
    void signalOtherInfo(SystemOtherInfo info);

private:
    MainController();

    void createInstance();
    void setController();
    void createConnect();
    void createConnectTwo();
    void typedConnect();
    void initializeFactory();
    void initializeUCS();
    void initializeSubPanel();
    void initializeTitler();
    void initializeScene();
    void updateMediaPlayerTab();

    // Connects sender's signal (by name) to receiver's signal or slot (by name); a missing end is
    // noted in mMissingLinks and logged, and the rest of the wiring goes on.
    void link(QObject* sender, const char* signal, QObject* receiver, const char* member);

    IAuxController* mAuxController = nullptr;
    IEffectController* mEffectController = nullptr;
    IUIInputController* mInputController = nullptr;
    ILogoController* mLogoController = nullptr;
    IOptionController* mOptionController = nullptr;
    ISceneController* mSceneController = nullptr;
    ITitleController* mTitleController = nullptr;
    ITransController* mTransController = nullptr;
    NextController* mNextController = nullptr;
    IMainCameraController* mCameraController = nullptr;
    std::unique_ptr<MainPanelFactory> mFactory;
    ISubPanelController* mSubPanelController = nullptr;

    IMainCurrentStatusManagerCallBack* mCurrentStatus = nullptr;
    IMainMediaFileManagerCallBack* mMediaFile = nullptr;
    IMainSourceManagerCallBack* mSource = nullptr;
    IMainStreamingNotify* mStreaming = nullptr;
    IMainMediaPlayerNotify* mMediaPlayer = nullptr;
    IMainAudioMixerControllerNotify* mAudioMixer = nullptr;
    MainProjectDataManagerNotify* mProjectData = nullptr;
    IMainFileManagerControllerNotify* mFileManager = nullptr;
    IMainSubPanelControllerNotify* mSubPanelNotify = nullptr;
    IMainRecordingController* mRecording = nullptr;
    IPowerController* mPower = nullptr;
    IMainMessageController* mMessage = nullptr;
    TitlerCallBack* mTitler = nullptr;
    IMainAPPEventFilterController* mAppEventFilter = nullptr;
    SystemSetupController* mSystemSetup = nullptr;
    std::unique_ptr<mainctl::ListFaces> mFaces;

    bool firstInit = true;
    bool inputMediaPlayer = false;
    bool auxMediaPlayer = false;
    std::vector<std::string> mMissingLinks;

    static bool bInitCameraCtrl;
    static bool bInitInputCtrl;
    static bool bInitNextCtrl;
    static bool bInitTransCtrl;
    static bool bInitTitleCtrl;
    static bool bInitLogoCtrl;
    static bool bInitEffectCtrl;
    static bool bInitAuxCtrl;
};
