// The sub panel's main controller: runs the start-up (controllers, factory, registrations), receives
// the audio data sets of the audio data service (11/12) and opens the readiness gate once all have
// arrived, relays the served objects' requests to the main window as signals and passes the window's
// events on to the main panel. One per process, GUI thread only.
#pragma once

#include <IAudioManager.h>
#include <IIME.h>

#include <payload/SubCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

class SubPanelFactory;
class AudioManagerController;
class SubStreamingController;
class SubRecordingController;
class ISubUIAudioAccessController;
class ISubUIAudioSetupController;
class ISubUIAudioInputListController;
class ISubUIAudioMixerController;
class ISysSetupManagerController;
class ISubPowerController;
class ISubPanelController;
class ISubMediaPlayerController;
class ISubMediaPlayerDialogController;
class SoftKeyBoardWindow;
class ISoftKeyBoardControllerCallBack;

class SubMainController : public QObject, public IAudioManagerCallBack {
    Q_OBJECT
public:
    // A data set asked for and not in after this long is asked once more.
    static constexpr std::chrono::seconds kReaskAfter{10};

    SubMainController();
    ~SubMainController() override;

    bool initialize();
    void unInitialize() {}
    static SubMainController* getInstance();

    static void onInitializeSuccess();
    void initializeInstance();
    void initializeFactory();
    void initializeFileManager(SubPanelFactory* factory);
    void initalizeSystemSetup(SubPanelFactory* factory);
    void setController();
    void setConnect();

    // The readiness gate: emits signalInitSuccess() once every data set is in, then closes again.
    void sendSuccessMSG();
    void sendInitSuccessMessage() { emit signalInitSuccess(); }
    void closeSubPanelProcess() { emit signalPowerOff(); }
    // Asks once more, with a log line, for each data set asked for at least kReaskAfter ago and not in
    // yet (run by a timer; tests call it after moving the clock).
    void checkOverdueReplies();

    // Getters.
    SubPanelFactory* getSubPanelFactoryInstance() const { return mFactory; }
    AudioManagerController* getIManagerControllerInstance() const { return mRegistry; }
    ISysSetupManagerController* getSubSysManageController() const { return mSysSetup; }
    SubStreamingController* getISubStreamingControllerInstance() const { return mStreaming; }
    SubRecordingController* getISubRecordingControllerInstance() const { return mRecording; }
    ISubMediaPlayerController* getISubMediaPlayerControllerInstance() const { return mMediaPlayer; }
    ISubMediaPlayerDialogController* getISubMediaPlayerDialogControllerInstance() const {
        return mMediaPlayerDialog;
    }
    IIME* getIIME() const { return mIME; }
    int clientID() const { return mClientID; }

    // Towards the main panel.
    void subKeyRelease(SubCommonDefine::KEYBOARD_TYPE type);
    void sendSoftKeyBoardState(bool shown);
    // Ports of the peers the start-up still waits for (the back-end's and the media service's).
    const std::vector<long>& awaitedPorts() const { return mAwaitedPorts; }
    void setCameraWidgetShow(bool shown);
    void sendInputTabShowNotify(bool shown);
    void sendMediaPlayerTabShowNotify(bool shown);
    void MediaPlayerOpenNotify(bool open);
    void sendEmbeddedAudioStatus(bool on);
    void sendEmbeddedAudioStatusForInitial(bool on);
    void enterRecordingPanel();

    // Embedded audio and mixer.
    void setEmbeddedInputId(int id);
    void setEmbeddedPGMInputId(int id);
    void setAudioMixerFader5Data(SceneCommonDefine::tagInputItem* item);
    void setEmbeddedName(std::wstring name);
    void setDirectModeStatus(bool on);
    void setCurrentAccessID(int id) { mCurrentAccessID = id; }
    int embeddedInputId() const { return mEmbeddedInputId; }

    void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window);
    void initializeIIME();
    void GetVersion(QString version);
    QString getPrefixPath() const;
    void PowerOffBack();

    // Relays of the served objects.
    void StartSub() { emit signalstartSub(); }
    void takeStart() { emit signalTakeStart(); }
    void takeFinished() { emit signalTakeFinished(); }
    void SetTimeBeforeReboot() { emit signalSetTimeBeforeReboot(); }
    void setTransSpeed(float speed) { emit signalSetTransitionRate(speed); }
    void setTransType(int index) { emit signalSetTransType(index); }
    void addSourceStart() { emit signalAddSourceStart(); }
    void addSourceFinished() { emit signalAddSourceFinished(); }
    void addMediaFileStart() { emit signalAddMediaFileStart(); }
    void addMediaFileFinished() { emit signalAddMediaFileFinished(); }
    void showMessageDialog(bool show) { emit signalShowMessageDialog(show); }
    void setEffectPattern(int pattern) { emit signalEffectPatternChanged(pattern); }
    void tapToShowStreaming() { emit signalTapToShowStreaming(false); }
    void tapToShowRecording() { emit signalTapToShowRecording(false); }
    void hideInputButton(int port) { emit signalHideInputButton(port); }
    // A tab code for the main window, with the input number set last by setEmbeddedInputId.
    void sendSignalButtonShow(SubCommonDefine::SIGNALTYPE type) {
        emit signalButtonShow(mEmbeddedInputId, type);
    }
    void sendSignalShowSoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardInitData data) {
        emit signalShowSoftKeyBoardWindow(data);
    }
    void sendSignalCloseSoftKeyBoardWindow() { emit signalCloseSoftKeyBoardWindow(); }
    void sendSignalDummyCloseSoftKeyBoardWindow() { emit signalDummyCloseSoftKeyBoardWindow(); }
    void sendSignalSimpleCloseSoftKeyBoardWindow() { emit signalSimpleCloseSoftKeyBoardWindow(); }
    void sendSignalBeforeRegisterSoftKeyboardCB() { emit signalBeforeRegisterSoftKeyboardCB(); }
    void sendSignalSendkeySoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardKeyData key) {
        emit signalSendkeySoftKeyBoardWindow(key);
    }
    void sendSingalSendLimitInfo(SubCommonDefine::_tag_limitInfo info) { emit signalSendLimitInfo(info); }
    void sendSingalCloseLimitBalloon() { emit signalCloseLimitBalloon(); }
    void sendSignalShowMask() { emit signalShowMask(); }
    void sendSignalHideMask() { emit signalHideMask(); }
    // The soft keyboard's current client: one at a time, the newest registration wins. An owned
    // callback (a proxy made for the served object) is released when it is replaced.
    void setSoftKeyBoardCallBack(ISoftKeyBoardControllerCallBack* callback, bool owned);
    ISoftKeyBoardControllerCallBack* getSoftKeyBoardCallBack() const { return mKeyboardCallBack; }

    // IAudioManagerCallBack
    void getAccessDataCallBack(LAAudioDefine::_tagAudioAccessData data) override;
    void getInputStantStartDataCallBack(LAAudioDefine::_tagInputInstantStartData) override {}
    void getInputListDataCallBack(LAAudioDefine::_tagInputListData data) override;
    void getAudioMixerDataCallBack(LAAudioDefine::_tagAudioMixerData data) override;
    void getAudioSetupFaderNameCallBack(LAAudioDefine::_tagFaderNameOfAudioSetup data) override;
    void getAudioSetupInputTypeCallBack(LAAudioDefine::_tagFaderInputTypeOfAudioSetup data) override;
    void getAudioSetupInputDelayCallBack(LAAudioDefine::_tagFaderInputDelayOfAudioSetup data) override;
    void getAudioSetupFaderOutCallBack(LAAudioDefine::_tagFaderOutOfAudioSetup data) override;
    void getAudioSetupOscCallBack(LAAudioDefine::_tagOSCAudioSetup data) override;
    void getAudioSetupMicLineCallBack(LAAudioDefine::_tagMICLineAudioSetup data) override;
    void getInputEmbeddedLevelDataCallBack(LAAudioDefine::_tagInputFaderLevel data) override;
    void getClientID(int clientID) override;

signals:
    void signalInitSuccess();
    void signalTapToShowStreaming(bool);
    void signalTapToShowRecording(bool);
    void signalShowSoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardInitData data);
    void signalCloseSoftKeyBoardWindow();
    void signalDummyCloseSoftKeyBoardWindow();
    void signalSimpleCloseSoftKeyBoardWindow();
    void signalBeforeRegisterSoftKeyboardCB();
    void signalSendkeySoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardKeyData key);
    void signalSendLimitInfo(SubCommonDefine::_tag_limitInfo info);
    void signalCloseLimitBalloon();
    void signalButtonShow(int32_t portNum, SubCommonDefine::SIGNALTYPE type);
    void signalShowMask();
    void signalHideMask();
    void signalHideInputButton(int32_t portNum);
    void signalTakeStart();
    void signalTakeFinished();
    void signalSetTimeBeforeReboot();
    void signalSetTransitionRate(float fSpeed);
    void signalSetTransType(int index);
    void signalPowerOff();
    void signalAddSourceStart();
    void signalAddSourceFinished();
    void signalAddMediaFileStart();
    void signalAddMediaFileFinished();
    void signalShowMessageDialog(bool isShow);
    void signalstartSub();
    void signalEffectPatternChanged(int32_t effectPtrn);
    void signalSetSysProjectController();
    // The system setup's groups of settings as they arrive (relayed from the setup manager).
    void signalsLanguageCallBack();
    void signalsDateTimeCallBack();
    void signalsIPv4CallBack();
    void signalsIPv6CallBack();
    void signalsSNMPCallBack();
    void signalsVideoInputCallBack();
    void signalsVideoFormatCallBack();
    void signalsVideoOutputCallBack();
    void signalsVideoTimeCodeCallBack();
    void signalsOthersCallBack();
    void signalsServiceCallBack();
    void signalsVersionCallBack();
    void signalsBackLightCallBack();
    void signalsChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void signalsChangeInputLanguage(SystemSetupDef::emInputLanguageType language);
    void signalsSystemTimerChanged();

public slots:
    void slotAudioIsUpdate();
    void slotProjectLoadAudioData();
    void slotRebootSystem();

private:
    // The data sets of one request round; the access sets one bit per channel.
    enum Pending : unsigned { kMixer = 1, kSetup = 2, kInputList = 4, kEmbedded = 8 };
    void requestAll();
    void requestMixer();
    void requestAccess(int channel);
    void requestSetup();
    void requestInputList();
    void requestEmbedded();
    void setupHandOver();

    IAudioManager* mAudio = nullptr;
    SubPanelFactory* mFactory = nullptr;
    SubStreamingController* mStreaming = nullptr;
    SubRecordingController* mRecording = nullptr;
    IIME* mIME = nullptr;
    ISubUIAudioAccessController* mAccess = nullptr;
    ISubUIAudioSetupController* mSetup = nullptr;
    ISubUIAudioInputListController* mInputList = nullptr;
    ISubUIAudioMixerController* mMixer = nullptr;
    AudioManagerController* mRegistry = nullptr;
    ISysSetupManagerController* mSysSetup = nullptr;
    ISubPowerController* mPower = nullptr;
    ISubPanelController* mSubPanel = nullptr;
    ISubMediaPlayerController* mMediaPlayer = nullptr;
    ISubMediaPlayerDialogController* mMediaPlayerDialog = nullptr;
    int mClientID = -1;
    int mCurrentAccessID = -1;

    // Readiness gate. Access replies are counted per channel, so that a repeated reply of one channel
    // cannot stand in for a missing one.
    unsigned mAccessChannels = 0;
    bool mAccessReady = false;
    bool mSetupReady = false;
    bool mInputListReady = false;
    bool mMixerReady = false;
    bool mEmbeddedReady = false;

    // Data sets asked for and not answered yet, when they were asked for, and whether they were
    // already asked again.
    struct Asked {
        bool waiting = false;
        bool reasked = false;
        std::chrono::steady_clock::time_point at;
    };
    Asked mAsked[8]; // mixer, setup, input list, embedded, access 0..3
    void markAsked(int slot);
    void markAnswered(int slot) { mAsked[slot].waiting = false; }
    QTimer mOverdueTimer;

    // The start-up wait for the back-end and the media service, beside the running event loop: the
    // window maps and the endpoint serves meanwhile; requests wait in their senders' queues.
    void checkAwaitedPeers();
    std::vector<long> mAwaitedPorts;
    std::chrono::steady_clock::time_point mAwaitSince;
    int mAwaitReported = 0; // seconds of the last report
    QTimer mStartupTimer;

    LAAudioDefine::_tagFaderNameOfAudioSetup mFaderNames;
    LAAudioDefine::_tagFaderInputTypeOfAudioSetup mInputTypes;
    LAAudioDefine::_tagFaderInputDelayOfAudioSetup mInputDelays;
    LAAudioDefine::_tagFaderOutOfAudioSetup mFaderOuts;
    LAAudioDefine::_tagMICLineAudioSetup mMicLine;
    LAAudioDefine::_tagOSCAudioSetup mOsc;
    bool mSetupParts[6] = {false, false, false, false, false, false};

    bool mLastCameraWidget = false;
    bool mLastInputTab = false;
    bool mLastMediaPlayerTab = false;
    int mEmbeddedInputId = 0;
    ISoftKeyBoardControllerCallBack* mKeyboardCallBack = nullptr;
    bool mKeyboardCallBackOwned = false;
};
