// The main panel's one top-level window (1920 x 1080): the centre column with the clock, the
// recording and streaming status, the PGM and NEXT views, the transition rates, CUT, TAKE and the PGM
// audio meter, between the scene and input pane on the left and the option pane on the right; the
// touch masks that freeze it while a transition runs or a dialog is open; its message boxes.
// GUI thread only.
#pragma once

#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/MessageTypes.h>
#include <mainpanelshell/SystemOtherInfo.h>

#include <QFont>
#include <QMainWindow>

#include <string>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <set>

class QApplication;
class QBitmap;
class QLabel;
class QTimer;
class QTranslator;

#include <vxtoolkit/VXDialogs.h>

class VXPushbutton;
class VXCombobox;
class VXInputContext;
class GLVideoView;
class GLPgmVideoView;
class GLNextVideoView;
class PGMView;
class QGLWidget;
class VideoViewManager;
class IMainMessageController;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QApplication* app = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The system format the back-end reported last, as the panel keeps it in its data root for its next
    // start ("<data root>/mainpanel/LastSystemFormat"): SYSTEM_FORMAT_UNKNOWN when none is kept or the
    // file holds anything else.
    static emSystemFormat rememberedSystemFormat();
    static bool rememberSystemFormat(emSystemFormat format);
    // The format the renderer was started in before the back-end reported one (from the remembered
    // format, while the window was built); SYSTEM_FORMAT_UNKNOWN when it waited for the report.
    emSystemFormat earlyRendererFormat() const { return mEarlyFormat; }

    // The interface language (1 English, 2 Chinese).
    void setLanguage(int language) { mLanguage = language; }
    int language() const { return mLanguage; }

    // For the window's other parts and tests.
    VXMessageDialog* currentMessageDialog() const { return mMessageDialog; }
    VXMessageDialog* progressDialog() const { return mProgressDialog; }
    VXPushbutton* progressCancelButton() const { return mCancelButton; }
    QWidget* messageMask() const { return mMessageMask; }
    bool isMessageMaskShown() const { return mMessageMaskShown; }
    QWidget* takeMask() const { return mTakeMask; }
    QWidget* dialogMask() const { return mDialogMask; }
    bool isDialogMaskShown() const { return mDialogMaskShown; }
    VXPushbutton* takeButton() const { return mTakeButton; }
    // The panes the registered makers built (null without a maker).
    QWidget* sceneInputPane() const { return mSceneInput; }
    QWidget* optionPane() const { return mOptionView; }
    VXPushbutton* cutButton() const { return mCutButton; }
    VXCombobox* transRateList() const { return mTransRateList; }
    VideoViewManager* videoViewManager() const { return mVideoViewManager; }
    GLPgmVideoView* pgmView() const { return mPgmView; }
    GLNextVideoView* nextView() const { return mNextView; }
    PGMView* topContainer() const { return mTopContainer; }
    PGMView* bottomContainer() const { return mBottomContainer; }
    QLabel* meterSegment(int row, int i) const { return mMeter[row][i]; }
    QLabel* recordingIndicator() const { return mRecIndicator; }
    QLabel* liveIndicator() const { return mLiveIndicator; }
    QLabel* vodIndicator() const { return mVodIndicator; }
    QLabel* clockLabel() const { return mClockLabel; }
    QLabel* monitorLabel() const { return mMonitorLabel; }
    QWidget* recordingPanel() const { return mRecPanel; }
    QWidget* streamingPanel() const { return mStreamPanel; }
    QWidget* meterFrame() const { return mMeterFrame; }
    bool directMode() const { return mDirectMode; }
    int throughput() const { return mThroughput; }
    bool hasBlinkTimer() const { return mBlinkTimer != nullptr; }
    // The Qt key a forwarded keyboard command stands for (0 when none).
    int keyForCommand(int command) const { return mKeyMap.value(command, 0); }
    // The throughput bar's cell images, left to right, for a throughput (what a paint draws).
    static QStringList throughputCells(int throughput);

    // Time seam of the fan check and the take watch: monotonic milliseconds (tests inject theirs; an
    // empty function restores the steady clock).
    using Clock = std::function<qint64()>;
    static void setClockForTest(Clock clock);
    static void resetFanTimersForTest();
    static qint64 clockNow();

signals:
    void signalCloseEvent();
    void signalIsDirectMode(bool on);
    void signalSelectScene();
    void signalSelectInput(bool camera);
    void signalSetCamListTitle(QString title);
    void signalSelectAux();
    void signalUpdateAux();

public slots:
    // Controller hand-over.
    void slotSetAuxController();
    void slotSetEffectController();
    void slotSetOptionController();
    void slotSetLogoController();
    void slotSetTitleController();
    void slotSetTransController();
    void slotSetCameraController();
    void slotSetInputController();
    void slotSetSceneController();
    void slotSetNextController();
    void slotSystemFormatFinish(emSystemFormat format);
    void slotGetVideoView(int32_t index);
    void slotShowMainWindow();
    void slotHideMainWindow();
    void slotPGMMonitorUpper(bool upper);
    void slotSendSelectedPortNumUpdate(int32_t port, bool effectExists);
    void slotSendCamWidgetShowStatus(bool show);
    void slotSendShowCameraTab(bool show);
    void slotAutoTrackingRun(bool run);
    void slotChangeVideoSetupInput(int32_t port, bool enable);
    void slotUpdateNextCameraView();
    void slotSetAutoChromakeySampleArea(float x, float y, float size);
    void slotSendAutoTrackingMousePressEvent(int x, int y);
    void slotRestoreAll();
    void slotOnClickNextVideoView() {}
    void slotSeneSoftKeyBoardNotify(bool) {}
    void slotFinishLoadProject(bool) {}

    // Take, cut, transition rates, direct mode and the masks.
    void slotTakeButtonPressed();
    void slotOnClickTake(bool outside);
    void slotHardwareTake();
    void slotDirectModeTakeStart();
    void slotTakeStop();
    void slotCutButtonPressed();
    void slotCutButtonReleased(bool outside);
    void slotLeftTransRate(tagTranslationRateNumber rate);
    void slotMiddleTransRate(tagTranslationRateNumber rate);
    void slotRightTransRate(tagTranslationRateNumber rate);
    void slotOtherInfo(SystemOtherInfo info);
    void slotGetCurrentStatusForMainWindowCtrl();
    void slotChangeTransRate(int index);
    void slotChangButtonState();
    void slotShowComboxList(bool open);
    void slotTransSpeed(emTranslationType type);
    void slotOnClickPGMVideoView();
    void slotSelectEffect(int32_t effect);
    void slotSelectEffectOff();
    void slotChromakeyModeChanged(bool automatic);
    void slotChromakeyOnlyViewChanged(bool onlyView);
    void slotTapCutForLoadProject();
    void slotModeDialogShow(bool show);
    void slotUpdateMask();
    void slotRemoveMaskBeforeOpenOptions();

    // Status displays, fan check, language, keys and power-off.
    void slotSetTime();
    void slotSystemTimeChanged();
    void slotAudioMeterTimeOut();
    void slotUpdateMainAudioMonitorButton(LAAudioDefine::emMONITOR_OBJECT object);
    void slotStartRecording();
    void slotStopRecording(RecordingDefine::emRecordingErrorCode code);
    void slotRemainTime(int32_t minutes);
    void slotRecordingRemainTimeOut();
    void slotThroughput(int32_t throughput);
    void slotTurnLiveOff(LAStreamingDefine::emErrorList error);
    void slotTurnVODOff(LAStreamingDefine::emErrorList error);
    void slotGUITallyEnable(bool on);
    void slotFanError();
    void slotChangeSystemLanguage(emSystemLanguageType language);
    void slotChangeInputLanguageFont(emInputLanguageType language);
    void slotKeyRelease(KEYBOARD_TYPE& key);
    void slotSoftKeyBoardWindowState(bool shown);
    void slotWillPowerOff();
    void slotpowerOffmyself();
    void slotRebootDialogShow(bool show);

    // Message boxes.
    void slotShowMessage(MessageDefine::emBoxType box, MessageDefine::tagMessageParam param);
    void slotShowDialog(bool show);
    void slotShowBar(bool show);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotExportCancelRelease(bool outside);

public:
    bool canTakeByHardware();
    void updateTakeWidgetState(bool on);
    void updateMaskWidgetState(bool on);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void initializeUI();
    void initializeAllController();
    void setSignalsAndSlots();
    void paintPanel();
    void initializeVideoView(emSystemFormat format);
    // Starts the renderer in the remembered format once the window is built, so that its set-up runs
    // while the back-end's first replies come in.
    void startRendererEarly();
    // The renderer's start in a format on the shared context: the contexts, then its initialisation.
    void startRenderer(emSystemFormat format);
    // A path below the data root (QV_DATA); empty when the root cannot be read.
    static std::string dataPath(const std::string& below);
    void connectVideoViewSignalsAndSlots();
    void createPanes(QWidget* central);
    void connectPanes();
    void connectPaneViews();
    // Calls a pane's slot or Q_INVOKABLE method by name; false (logged) when the pane lacks it.
    bool callPane(QWidget* pane, const char* method, QGenericArgument arg = QGenericArgument());
    void modelWindowForTake();
    // The application-event-filter controller's restore request with receiver 4: every panel, this
    // one too, closes its open list.
    void restoreOriginalEverywhere();
    void enableUpdatePGM();
    void disableUpdatePGM();
    void updateTakeWidgetMask();
    void updateMaskWidgetMask();
    void setComboBox(float rates[3]);
    void sensorInit();
    void sensorProc();
    void installTranslator();
    void changeLanguageSetFont();
    void setRecordingRemainTimeShow(bool show);
    void CreateMap();
    void ShowORHideDialog(KEYBOARD_TYPE& key);
    void keyReleaseToSceneInput(QKeyEvent* event);
    void keyReleaseToOption(QKeyEvent* event);
    // Both panes' take lock, while a take, a message or a mask is on.
    void disablePaneOperation(bool disable);

    void initializeMessageText();
    void initializeMessage() {}
    void showMessageDialog(MessageDefine::_emBoxType box, _tagMessage& record);
    void showConfirmMessage(MessageDefine::_emBoxType box, _tagMessage& record);
    void showMessageProgressBar(_tagMessage record, int value, bool withCancel);
    void showMessageInfoNoButton(_tagMessage record, int value);
    MessageDef::Message_ID getMessageID(const _tagMessage& record) const;
    QString getMsgCloseTypeWithDefault(const QString& fallback) const;
    void sentCloseMessageData(const QString& text, MessageDef::Message_ID id);
    void updateMessageWidgetState(bool show);
    void updateMessageWidgetMask();
    void Close1008Message(MessageDefine::_tagCloseParam param);

private:
    // The common routine of the box types with plain buttons (0 and 2 to 13).
    void showCommonBox(MessageDefine::_emBoxType box, _tagMessage& record);
    void showMessageCanCheck(_tagMessage& record);
    VXMessageDialog* newMessageDialog(_tagMessage& record, bool withLoadingIcon, const QString& icon);
    void deleteCurrentDialog();
    void prepareModal(QDialog* dialog);
    QBitmap* maskBitmap();

    // Helpers of the layout and the displays.
    QLabel* newLabel(QWidget* parent, QRect geometry, const QString& style, int pixelSize);
    void drawMeterRow(int row, int level, int peak);
    void setTakeReady();
    void setTakeControlsEnabled(bool enabled);
    void applyEffectRule(bool disable);
    float currentRate() const;
    void setRate(int entry, tagTranslationRateNumber rate);
    void paintThreeParts(QWidget* w, const QString& left, const QString& centre, const QString& right);
    void paintStreamingPanel();
    void updateIndicators();
    // Cuts each view of the set that shows out of the bitmap (dialog rules clip at y 66 and 924).
    void cutViews(QBitmap& bitmap, const std::set<GLVideoView*>& views, bool dialogRules,
                  std::set<GLVideoView*>& record);
    QRect viewRectInWindow(const QWidget* view) const;
    void postFanMessage();
    void checkTakeTimeout();

    QApplication* mApp = nullptr;
    IMainController* mMainController = nullptr;
    INextController* mNextController = nullptr;
    IOptionController* mOptionController = nullptr;
    QObject* mProjectDataNotify = nullptr;
    void* mSoftKeyBoard = nullptr;
    VXInputContext* mInputContext = nullptr;
    QTranslator* mTranslator = nullptr;

    // Panes built by the registered makers; null without one, and their calls skipped.
    QWidget* mSceneInput = nullptr;
    QWidget* mOptionView = nullptr;

    QGLWidget* mShareWidget = nullptr;
    PGMView* mTopContainer = nullptr;
    PGMView* mBottomContainer = nullptr;
    GLPgmVideoView* mPgmView = nullptr;
    GLNextVideoView* mNextView = nullptr;
    VideoViewManager* mVideoViewManager = nullptr;
    emSystemFormat mEarlyFormat = SystemSetupDef::SYSTEM_FORMAT_UNKNOWN;
    QLabel* mTopTitle = nullptr;
    QLabel* mBottomTitle = nullptr;
    QLabel* mTransRateLabel = nullptr;
    QLabel* mSecLabel = nullptr;
    VXCombobox* mTransRateList = nullptr;
    VXPushbutton* mCutButton = nullptr;
    VXPushbutton* mTakeButton = nullptr;
    QWidget* mMeterFrame = nullptr;
    QLabel* mMonitorLabel = nullptr;
    QLabel* mMeterL = nullptr;
    QLabel* mMeterR = nullptr;
    QLabel* mMeter[2][17] = {};
    QLabel* mClockLabel = nullptr;
    QWidget* mRecPanel = nullptr;
    QLabel* mRecTitle = nullptr;
    QLabel* mRemainLabel = nullptr;
    QLabel* mMinutesLabel = nullptr;
    QLabel* mMinLabel = nullptr;
    QLabel* mRecIndicator = nullptr;
    QWidget* mStreamPanel = nullptr;
    QLabel* mStreamTitle = nullptr;
    QLabel* mLiveIndicator = nullptr;
    QLabel* mVodIndicator = nullptr;

    QFont* mMainFont = nullptr;
    QFont* mInputFont = nullptr;
    QPixmap mBackground;
    QTimer* mClockTimer = nullptr;
    QTimer* mMeterTimer = nullptr;
    QTimer* mBlinkTimer = nullptr;

    float mRates[3] = {1.0f, 1.5f, 2.0f};
    int mRateIndex = 0;
    bool mDirectMode = false;
    bool mChromaAuto = false;
    bool mChromaOnlyView = false;
    bool mTakeReady = false;
    bool mPgmClickAllowed = true;
    bool mPgmMonitorUpper = true;
    bool mGuiTally = false;
    bool mSoftKeyBoardShown = false;
    bool mLive = false;
    bool mVod = false;
    bool mRecording = false;
    int mThroughput = -1;
    bool mFanWarned = false;
    bool mFanError = false;
    QMap<int, int> mKeyMap;

    QWidget* mTakeMask = nullptr;
    std::set<GLVideoView*> mTakeMaskViews;
    QWidget* mDialogMask = nullptr;
    std::set<GLVideoView*> mDialogMaskViews;
    bool mDialogMaskShown = false;
    // When the take mask went up (clock ms) and the rate it waits for, for the take watch.
    qint64 mTakeStartedAt = -1;
    float mTakeRate = 0.0f;

    QMap<int, QStringList> mMessageText;
    QPointer<VXMessageDialog> mMessageDialog;
    QPointer<VXMessageDialog> mProgressDialog;
    QPointer<VXPushbutton> mCancelButton;
    // The message the routine running now was called for.
    MessageDef::Message_ID mShowing = MessageDef::MSG_NONE;
    int mProgressId = -1;
    int mProgressValue = 0;
    QWidget* mMessageMask = nullptr;
    bool mMessageMaskShown = false;
    bool mBarShown = false;
    int mLanguage = 1;
    QFont mFont;
};
