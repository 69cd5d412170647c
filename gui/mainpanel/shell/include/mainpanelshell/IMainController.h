// The root of the main panel's controllers as the window and the panes see it: the controller getters,
// the requests it forwards to the sub panel and the titler, and the signals it relays. The one
// implementation lives with the controllers; getInstance() and clearInstance() are defined there (a
// test defines them for its fake).
#pragma once

#include <payload/LAAudioDefine.h>
#include <payload/LAAudioRecords.h>
#include <payload/LAStreamingDefine.h>
#include <payload/RecordingDefine.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SubCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

// Forward declarations are enough here because the getters return pointers only. Code that calls
// something on a returned controller has to include that controller's own header.
class MainPanelFactory;
class IAuxController;
class IEffectController;
class IUIInputController;
class ILogoController;
class IOptionController;
class ISceneController;
class ITitleController;
class ITransController;
class INextController;
class IMainCameraController;

using LAAudioDefine::_tagPGMLightValue;
using SceneCommonDefine::emTranslationType;
using SubCommonDefine::KEYBOARD_TYPE;
using SystemSetupDef::emInputLanguageType;
using SystemSetupDef::emSystemFormat;
using SystemSetupDef::emSystemLanguageType;
using SystemSetupDef::tagTranslationRateNumber;

namespace LAAudioDefine {
using emMONITOR_OBJECT = _emMONITOR_OBJECT;
}
namespace LAStreamingDefine {
using emErrorList = _emErrorList;
}
namespace RecordingDefine {
using emRecordingErrorCode = _emRecordingErrorCode;
}

// Deriving from QObject lets a receiver connect to the signals through the interface pointer,
// without knowing the implementing class. QObject's destructor is virtual, so deleting through
// this type also runs the implementation's destructor.
class IMainController : public QObject {
    Q_OBJECT
public:
    // Static and not virtual: the program gets whichever definition is linked in. Exactly one may
    // be linked, so a fake replaces the real definition and cannot stand beside it.
    static IMainController* getInstance();
    static void clearInstance();

    virtual QString getPrefixPath() = 0;
    virtual bool initialize() = 0;
    virtual IAuxController* getIAuxController() = 0;
    virtual IEffectController* getIEffectController() = 0;
    virtual IUIInputController* getIInputController() = 0;
    virtual ILogoController* getILogoController() = 0;
    virtual IOptionController* getIOptionController() = 0;
    virtual ISceneController* getISceneController() = 0;
    virtual ITitleController* getITitleController() = 0;
    virtual ITransController* getITransController() = 0;
    virtual INextController* getINextController() = 0;
    virtual IMainCameraController* getICameraController() = 0;
    virtual MainPanelFactory* getMainPanelFactoryInstance() = 0;
    virtual void removeSubTab() = 0;
    virtual void takeStart() = 0;
    virtual void takeFinished() = 0;
    virtual void tapToShowStreaming() = 0;
    virtual void tapToShowRecording() = 0;
    // Despite its name it returns nothing: the version is an input, passed by value as a wide
    // string.
    virtual void GetVersion(std::wstring version) = 0;
    virtual LAAudioDefine::_tagPGMLightValue getPGMLightValue() = 0;
    virtual void setInputMediaPlayerStatus(bool on) = 0;
    virtual void setAUXMediaPlayerStatus(bool on) = 0;
    virtual void powerOffUI() = 0;
    virtual void powerOffUIBack() = 0;
    virtual void WillPowerOff() = 0;
    virtual void SetTimeBeforeReboot() = 0;
    // Takes a duration in seconds, whereas signalsTransSpeed carries an emTranslationType, which
    // names one of the list's entries. The two values are not interchangeable.
    virtual void setTransSpeed(float seconds) = 0;
    virtual void closeMainWindowProcess() = 0;
    virtual void showMaskDialog(bool show) = 0;
    virtual void showMessageDialog(bool show) = 0;
    // Whether the camera controller over the NEXT picture was shown when the back-end last kept the
    // panels' status (the current status callback's record); false before the status has come.
    virtual bool getCameraSettingIsDisplay() = 0;

signals:
    // The ten signals from here to signalsInitializeCameraCtrl carry no pointer. A receiver that
    // needs the controller has to fetch it through the matching getter above, for example
    // getIAuxController() for this one.
    void signalsInitializeAuxCtrl();
    void signalsInitializeEffectCtrl();
    void signalsInitializeInputCtrl();
    void signalsInitializeLogoCtrl();
    void signalsInitializeOptionCtrl();
    void signalsInitializeSceneCtrl();
    void signalsInitializeTitleCtrl();
    void signalsInitializeTransCtrl();
    void signalsInitializeNextCtrl();
    void signalsInitializeCameraCtrl();
    void signalsDisplayScene();
    void signalsDisplayInput();
    // The spelling is part of the interface: a connection made with the SIGNAL macro is matched by
    // text at run time, so renaming the signal in one place still compiles but leaves such a
    // connection unmade.
    void signaNeedSceneSort();
    // The alias added to LAStreamingDefine above gives the signal and the window's slot the same
    // type spelling. Text-based connections compare that spelling, and a queued one also needs the
    // type registered with Qt's meta-type system.
    void signalTurnLiveOff(LAStreamingDefine::emErrorList error);
    void signalTurnVODOff(LAStreamingDefine::emErrorList error);
    void signalThroughput(int32_t throughput);
    void signalStartRecording();
    void signalStopRecording(RecordingDefine::emRecordingErrorCode code);
    void signalRemainTime(int32_t minutes);
    void signalUpdateMainAudioMonitorObject(LAAudioDefine::emMONITOR_OBJECT object);
    void signalAuxLock(bool locked);
    void signalPGMMonitorUpper(bool upper);
    void signalGUITallyEnable(bool on);
    // One signal for each selectable rate, so the position is told by the signal and not by its
    // argument. A receiver needs a separate slot for each to know which entry to change.
    void signalLeftTransRate(tagTranslationRateNumber rate);
    void signalMiddleTransRate(tagTranslationRateNumber rate);
    void signalRightTransRate(tagTranslationRateNumber rate);
    void signalsChangeSystemLanguage(emSystemLanguageType language);
    void signalsChangeInputLanguage(emInputLanguageType language);
    void signalsChangeVideoSetupInput(int32_t port, bool enable);
    void signalsAutoTrackingRun(bool run);
    // The key is passed by non-const reference, so slots work on the emitter's own object and a
    // change made by one is seen by the next. Qt cannot queue such an argument, so the connection
    // has to be direct and receivers must not keep the reference after returning.
    void signalSentQevent(KEYBOARD_TYPE& key);
    void signalSendShowCameraTab(bool show);
    // This signal, signalsTakeStop, signalHardwareTake and signalChromakeyModeChanged also exist
    // in INextController under the same names. Check which object a connection names: a slot
    // connected to both runs twice when both emit.
    void signalsTransSpeed(emTranslationType type);
    void signalsTakeStop();
    void signalHardwareTake();
    void signalSendSoftKeyBoardNotify(bool shown);
    void signalsSystemTimeChanged();
    void signalSendModeDialogShow(bool show);
    void signalSendRebootDialogShow(bool show);
    void signalCamWidgetShowStatus(bool show);
    void signalPowerOff();
    void signalWillPowerOff();
    void signalsUpdateNextCamera();
    void signalInputTabShowChanged(bool show);
    void signalMediaPlayerTabShowChanged(bool show);
    void signalEmbeddedAudioStatus(bool on);
    // Has the same argument as signalEmbeddedAudioStatus but is a separate signal, so a receiver
    // can treat the initial status differently from a later change.
    void signalEmbeddedAudioStatusForInitial(bool on);
    void signalChromakeyModeChanged(bool automatic);
    void signalStopUpdateVideoView();
    void signalSystemFormatFinish(emSystemFormat format);
    void signalTapCutForLoadProject();
    void signalFinishLoadProject(bool ok);
    void signalCloseStartDialog();
};
