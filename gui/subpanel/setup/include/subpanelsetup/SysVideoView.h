// The video setup page of the setup menu: a menu column with four tabs (Input, System, Output, System
// Time Code) and the page area showing one of the four pages. Switching tabs never asks anything; the
// Input, System and Time Code pages reload from the controller's data when their tab is released. The
// frame relays the setup frame's notices (recording and streaming state, output refresh, clock tick,
// audio channel types) to the pages and the pages' notices upwards. GUI thread only.
#pragma once

#include <payload/MessageDefine.h>
#include <payload/SystemSetupDef.h>
#include <vxtoolkit/VXWidgets.h>

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <string>

class ISysVideoController;
class ISubCameraController;
class VXPushbutton;
class VXCombobox;
class VXLineEdit;
class VXRadiobutton;
class VXTimeDialog;
class QAbstractButton;
class QButtonGroup;
class QLabel;

// The six inputs and, for the one chosen, its name, connector, format, embedded audio pair, SD aspect,
// remote camera (VISCA address) and tracking: each change is sent at once as the whole input record.
// The Auto format entry shows what the card detects on the input; Composite or RGB is refused while
// the audio page uses that input's embedded audio. Reloads fill the controls with their handlers
// quiet: nothing sent, nothing logged.
class SysVideoInputView : public VXCommonWidget {
    Q_OBJECT
public:
    static constexpr int kInputCount = 6;
    static constexpr int kSourceCount = 8;

    SysVideoInputView(QFont* font, QWidget* parent);
    void loadVideoSetupInputController(ISysVideoController* controller);
    void loadSubCameraController(ISubCameraController* controller);
    int getCurrentInputIndex() const { return mCurrent; }
    void loadInputDataByIndex(int index);
    void changeSystemLanguage();
    bool isSetCurrentInputData() const;

    VXPushbutton* inputButton(int index) const { return mButtons[index]; }
    VXLineEdit* nameField() const { return mName; }
    VXCombobox* connectorBox() const { return mConnector; }
    VXCombobox* formatBox() const { return mFormat; }
    VXCombobox* audioBox() const { return mAudio; }
    VXCombobox* aspectBox() const { return mAspect; }
    VXCombobox* remoteBox() const { return mRemote; }
    VXCombobox* trackingBox() const { return mTracking; }
    QLabel* baudRate() const { return mBaudValue; }
    QTimer* busyTimer() { return &mBusyTimer; }
    bool isBusy() const { return mBusy; }
    // The detected-format label of a source (0 IN1 SDI .. 7 IN4 HDMI).
    QString sourceLabel(int source) const { return mSourceLabels[source]; }

public slots:
    void slotInputNameLineEditFinish();
    void slotChangeConnectorComboValue(QString strItem);
    void slotChangeVideoFormatComboValue(QString strItem);
    void slotChangeEmbeddedAudioComboValue(QString strItem);
    void slotChangeRemoteControlComboValue(QString strItem);
    void slotChangeSDInputAspectComboValue(QString strItem);
    void slotChangeTrackingComboValue(QString strItem);
    void slotLoadVideoSetupInputController();
    void slotUpdateCameraNameCallback();
    void slotUpdateCameraName();
    void slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType videoFormatAutoType);
    void slotSetVideoInputFinish();
    void slotAudioIncludeCorrectType(int index, bool isIncludeCorrectType);
    void slotAutoTrackingStop(bool isEnable);
    void inputPressed(int index);
    void inputReleased(int index, bool outside);

signals:
    void signalVideoOnRGB(int portNum, bool isRGB);
    void signalVideoOnComposite(int portNum, bool isComposite);
    void signalVideoOnRGBForInputChannelOnInitial(int portNum, bool isRGB);
    void signalVideoOnCompositeForInputChannelOnInitial(int portNum, bool isComposite);
    void signalInputNameChangedForEmbedded(int32_t portNum, std::wstring inputName);
    void signalAutoTrackingStop(bool isEnable);
    void signalAutoTrackingOnOffChanged(bool isEnable);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotCloseMessage2058(MessageDefine::tagCloseParam closeParam);
    void slotCloseMessage2059(MessageDefine::tagCloseParam closeParam);

private:
    SystemSetupDef::tagSystemVideoInputSetting* record(int index) const;
    void showInput(int index);
    void setPictures(int index, int connector);
    void fill(VXCombobox* box, const QStringList& items, int current, bool enabled);
    QString sourceText(int source, int code) const;
    void rebuildSourceLabel(int source);
    QString inputLabel(int index, int kind) const;
    void postMessage0040();
    void send();
    void showTracking(int remote);
    QString cameraText(const QString& name) const;
    void initialDefaultValue();
    void translateTexts();
    void connectorSignal(int index, int connector);

    QFont* mFont = nullptr;
    ISysVideoController* mController = nullptr;
    ISubCameraController* mCamera = nullptr;
    QMap<int, std::shared_ptr<SystemSetupDef::tagSystemVideoInputSetting>>* mInputs = nullptr;
    int mCurrent = 0;
    bool mAudioInUse[4] = {};
    bool mLoading = false;
    bool mBusy = false;
    bool mTrackingFree = true;
    bool mRenaming = false;
    QTimer mBusyTimer;
    QStringList mConnectors, mFormats, mAudioPairs, mAspects, mRemotes, mTrackings;
    QString mSourceLabels[kSourceCount];
    int mSourceCodes[kSourceCount];

    VXPushbutton* mButtons[kInputCount] = {};
    QLabel* mCaptions[kInputCount] = {};
    QWidget* mPictures[kInputCount][2] = {};
    QLabel* mLabels[7] = {};
    VXLineEdit* mName = nullptr;
    VXCombobox* mConnector = nullptr;
    VXCombobox* mFormat = nullptr;
    VXCombobox* mAudio = nullptr;
    VXCombobox* mAspect = nullptr;
    QLabel* mAspectPicture = nullptr;
    VXCombobox* mRemote = nullptr;
    QLabel* mBaudValue = nullptr;
    VXCombobox* mTracking = nullptr;
};

// The four outputs (RGB, SDI PGM, HDMI, SDI) and, for the one chosen, its video source, audio source,
// format and SD aspect: each change sent at once as the output record, some after a confirmation; an
// SDI PGM format change ends in the power-off. The wait after a change ends with the back-end's output
// result, a format report or, when neither comes, after nine seconds.
class SysVideoOutputView : public VXCommonWidget {
    Q_OBJECT
public:
    static constexpr int kOutputCount = 4;

    SysVideoOutputView(QFont* font, QWidget* parent);
    void loadVideoOutputController(ISysVideoController* controller);
    void changeSystemLanguage();
    void setFont(QFont* font) { mFont = font; }

    VXPushbutton* outputButton(int type) const { return mButtons[type]; }
    VXCombobox* videoSourceBox() const { return mBoxes[0]; }
    VXCombobox* audioSourceBox() const { return mBoxes[1]; }
    VXCombobox* formatBox() const { return mBoxes[2]; }
    VXCombobox* aspectBox() const { return mBoxes[3]; }
    QLabel* notice() const { return mNotice; }
    QTimer* waitTimer() { return &mWaitTimer; }
    bool isWaiting() const { return mWaiting; }
    int shownOutput() const { return mShown; }
    int32_t systemFormat() const { return mSystemFormat; }
    int32_t systemHdcp() const { return mHdcp; }
    void selectOutput(int type, bool outside);

public slots:
    void slotUpdateVideoOutput();
    void slotStreamingLiveStart(bool isStart);
    void slotStreamingRecStart(bool isStart, QString);
    void slotRecordDisableFormatByRecording(bool isRecording, QString);
    void slotRecordingRecStart(bool isStart, QString);
    void slotSystemFormatValue(int32_t value);
    void slotSystemHdcpValue(int32_t value);
    void slotSetVideoOutputFinish();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotloadVideoOutputController();
    void slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType type);
    void slotVideoSourceComChanged(int index);
    void slotAudioSourceComChanged(int index);
    void slotVideoFormatComChanged(int index);
    void slotSDOutputAspectComChanged(int index);
    void slotVideoSourceMSG(MessageDefine::tagCloseParam param);
    void slotAudioSourceMSG(MessageDefine::tagCloseParam param);
    void slotDoSDIPgmFormatMessage(MessageDefine::tagCloseParam param);

private:
    SystemSetupDef::tagSystemOutput* record(int type) const;
    void buildLists();
    void showStored();
    void applyLocks();
    void wait();
    void send();
    QString hdmiSuffix(int code) const;
    QString rgbSuffix(int code) const;
    void showAspectPicture(int aspect);
    void translateTexts();

    QFont* mFont = nullptr;
    ISysVideoController* mController = nullptr;
    QMap<SystemSetupDef::emSystemOutputType, std::shared_ptr<SystemSetupDef::tagSystemOutput>>* mOutputs =
        nullptr;
    int mShown = 0;
    int mPending[4] = {-1, -1, -1, -1};
    int32_t mSystemFormat = 0;
    int32_t mHdcp = 0;
    bool mRefresh = false;
    bool mRecording = false;
    bool mStreamingRecording = false;
    bool mLive = false;
    QString mHdmiAuto;
    QString mRgbAuto;
    int mHdmiCode = 128;
    int mRgbCode = 128;
    bool mWaiting = false;
    QTimer mWaitTimer;
    VXPushbutton* mButtons[kOutputCount] = {};
    QLabel* mButtonLabels[kOutputCount] = {};
    QLabel* mLabels[4] = {};
    VXCombobox* mBoxes[4] = {};
    QLabel* mAspectPicture = nullptr;
    QLabel* mNotice = nullptr;
};

// The system format (1080/50i, 1080/60i) and HDCP handling: each change confirmed by a message, then
// sent and followed by the power-off; HDCP on only where the card can handle it; both locked while a
// live stream, a streaming recording or a recording runs.
class SysVideoSystemFormatView : public VXCommonWidget {
    Q_OBJECT
public:
    SysVideoSystemFormatView(QFont* font, QWidget* parent);
    void loadSysFormatController(ISysVideoController* controller);
    void loadSystemFormatData();
    void changeSystemLanguage();
    void setFont(QFont* font) { mFont = font; }
    VXCombobox* formatBox() const { return mFormat; }
    VXCombobox* hdcpBox() const { return mHdcp; }

public slots:
    void slotDisableFormatByStreaming(bool isStreaming);
    void slotDisableFormatByRecording(bool isRecording, QString);
    void slotRecordDisableFormatByRecording(bool isRecording, QString fileName);

signals:
    void signalSystemFormatValue(int32_t value);
    void signalSystemHdcpValue(int32_t value);

private slots:
    void slotLoadSysFormatController();
    void slotSystemFormatComboChanged(int iIndex);
    void slotSystemHdcpComboChanged(int iIndex);
    void slotDoFormatMessage(MessageDefine::tagCloseParam param);
    void slotDoHdcpMessage(MessageDefine::tagCloseParam param);

private:
    void applyLocks();
    void translateTexts();
    QFont* mFont = nullptr;
    ISysVideoController* mController = nullptr;
    SystemSetupDef::tagSystemFormat* mRecord = nullptr;
    QLabel* mFormatLabel = nullptr;
    QLabel* mHdcpLabel = nullptr;
    QLabel* mNote = nullptr;
    VXCombobox* mFormat = nullptr;
    VXCombobox* mHdcp = nullptr;
    int mPendingFormat = 1;
    int mPendingHdcp = 0;
    bool mLive = false;
    bool mStreamingRecording = false;
    bool mRecording = false;
};

// Where the system time code comes from: the local clock or a counter running from a start time set
// in a picker. Locked while a recording runs, so the source cannot change under it.
class SysVideoTimeCodeView : public VXCommonWidget {
    Q_OBJECT
public:
    SysVideoTimeCodeView(QFont* font, QWidget* parent);
    ~SysVideoTimeCodeView() override;
    void loadTimeCodeController(ISysVideoController* controller);
    void loadSysVideoTimeCodeData();
    void changeSyetemLanguage();
    void setFont(QFont* font) { mFont = font; }
    static QString timeText(int hour, int minute, int second);

    VXRadiobutton* localButton() const { return mLocal; }
    VXRadiobutton* freeRunButton() const { return mFreeRun; }
    VXLineEdit* freeRunField() const { return mField; }
    QLabel* display() const { return mDisplay; }
    QTimer* ticker() { return &mTimer; }
    VXTimeDialog* picker() const { return mPicker; }
    bool isLocalMode() const { return mLocalMode; }

public slots:
    void slotDateTimeChanged(QTime* time);
    void slotChangeTimeCodeStatusByRecording(bool isRecording, QString);
    void slotRunTimeChange(int* values, int count);
    void slotFreeRunTimeTimerOut();
    void showRunTimeDialog();

signals:
    void signalSysLocalTime();
    void signalSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime* freeRunTime);

private slots:
    void slotLoadTimeCodeController();
    void slotChangeTimeCode(QAbstractButton* radioButton);

private:
    void setFieldEnabled(bool on);
    void undoTyping(bool on);
    void translateTexts();
    SystemSetupDef::tagSystemSystemSetupTime* startTime();
    QFont* mFont = nullptr;
    ISysVideoController* mController = nullptr;
    SystemSetupDef::tagFreeRunTimeCode* mFreeRunRecord = nullptr;
    SystemSetupDef::tagSystemTimeCodeSelected* mSelected = nullptr;
    SystemSetupDef::tagSystemSystemSetupTime mStart;
    SystemSetupDef::tagFreeRunTimeCode mCounter;
    bool mLocalMode = true;
    bool mRecording = false;
    QTimer mTimer;
    QLabel* mTitle = nullptr;
    QLabel* mDisplay = nullptr;
    QLabel* mLocalLabel = nullptr;
    QLabel* mFreeRunLabel = nullptr;
    VXRadiobutton* mLocal = nullptr;
    VXRadiobutton* mFreeRun = nullptr;
    QButtonGroup* mGroup = nullptr;
    VXLineEdit* mField = nullptr;
    VXTimeDialog* mPicker = nullptr;
    QMetaObject::Connection mUndo;
};

class SysVideoView : public VXCommonWidget {
    Q_OBJECT
public:
    enum Tab { InputTab = 0, SystemTab, OutputTab, TimeCodeTab, TabCount };

    SysVideoView(QFont* font, QWidget* parent);
    ~SysVideoView() override;

    void setVideoInputController(ISysVideoController* controller);
    void setSubCameraController(ISubCameraController* controller);
    void setVideoFormatController(ISysVideoController* controller);
    void setVideoOutputController(ISysVideoController* controller);
    void setVideoTimeCodeController(ISysVideoController* controller);
    void setTabButton(VXPushbutton* button) { mTabButton = button; }
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void InitData() {}

    SysVideoInputView* inputView() const { return mInput; }
    SysVideoSystemFormatView* systemFormatView() const { return mSystemFormat; }
    SysVideoOutputView* outputView() const { return mOutput; }
    SysVideoTimeCodeView* timeCodeView() const { return mTimeCode; }
    VXPushbutton* tab(int index) const { return mTabs[index]; }
    VXVidodWidget* returnArea() const { return mHeader; }
    // The page shown, or -1.
    int shownTab() const;

public slots:
    void hideTopWindow() { hide(); }

signals:
    void signalVideoOnRGB(int portNum, bool isRGB);
    void signalVideoOnComposite(int portNum, bool isComposite);
    void signalVideoOnRGBForInputChannelOnInitial(int portNum, bool isRGB);
    void signalVideoOnCompositeForInputChannelOnInitial(int portNum, bool isComposite);
    void signalInputNameChangedForEmbedded(int32_t portNum, std::wstring inputName);
    void signalUpdateVideoOutput();
    void signalStreamingLiveIsStart(bool IsStart);
    void signalStreamingRecIsStart(bool IsStart, QString fileName);
    void signalRecordingRecIsStart(bool IsStart, QString fileName);
    void signalSysLocalTime();
    void signalSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime* freeRunTime);
    void signalVideoSetupReturn();
    void signalDataTimeChanged(QTime* time);
    void signalAudioIncludeCorrectType(int index, bool isIncludeHDMI);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tabPressed(int index);
    void tabReleased(int index, bool outside);
    void translateTexts();
    void paintBackground();

    QFont* mFont = nullptr;
    QPixmap mBackground;
    QWidget* mMenuColumn = nullptr;
    QWidget* mMenu = nullptr;
    VXVidodWidget* mHeader = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mTabs[TabCount] = {};
    QWidget* mPageArea = nullptr;
    SysVideoInputView* mInput = nullptr;
    SysVideoSystemFormatView* mSystemFormat = nullptr;
    SysVideoOutputView* mOutput = nullptr;
    SysVideoTimeCodeView* mTimeCode = nullptr;
    VXPushbutton* mTabButton = nullptr;
};
