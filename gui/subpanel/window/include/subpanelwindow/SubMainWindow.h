// The sub panel's one top-level window (1280 x 768 on the sub panel's screen): the start splash over both
// screens, the page area with the tab buttons above it, the eleven tab pages and the three full-window
// pages, the overlays (black board, message mask, take mask, white-balance mask) and the soft keyboard
// window. It creates and owns the main controller and wires the main controller, the pages and itself
// together. GUI thread only.
#pragma once

#include <subpanelwindow/SubPages.h>

#include <payload/SubCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <QFont>
#include <QMainWindow>
#include <QStringList>

namespace SceneCommonDefine {
// The layer under adjustment the effect page names (2 FG2, 0 and 1 FG1); declared with the effect
// controller.
enum emTargetID : int32_t;
} // namespace SceneCommonDefine

class ISubVideoInputSettings;
class QDialog;
class QLabel;
class QTranslator;
class SoftKeyBoardController;
class SoftKeyBoardWindow;
class SubMainController;
class VXPushbutton;

class SubMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SubMainWindow(QWidget* parent = nullptr);
    ~SubMainWindow() override;

    // One tab record: its name, button, page and state (1 made, 2 selected, 0 deselected since).
    struct TabRecord {
        QString name;
        VXPushbutton* button = nullptr;
        QWidget* page = nullptr;
        int state = 1;
    };
    static constexpr int kTabCount = 11;
    // The record index of dynamic bits 0 to 4 (Input, Camera, Title, Effect, Logo).
    static const unsigned char m_dynamicTabIndex[5];

    // What the tests and the process entry read.
    SubMainController* mainController() const { return mMainController; }
    const TabRecord& tabRecord(int index) const { return mTabs[index]; }
    QWidget* page(SubPages::Page page) const { return mPages[page]; }
    QWidget* pageArea() const { return mPageArea; }
    QWidget* tabContainer() const { return mTabContainer; }
    QDialog* startDialog() const { return mStartDialog; }
    QLabel* progressLabel() const { return mProgressLabel; }
    QLabel* effectBadge() const { return mEffectBadge; }
    QWidget* blackBoard() const { return mBlackBoard; }
    QWidget* messageMask() const { return mMessageMask; }
    QWidget* takeMask() const { return mTakeMask; }
    QWidget* whiteBalanceMask() const { return mWhiteBalanceMask; }
    SoftKeyBoardWindow* softKeyBoardWindow() const { return mSoftKeyBoard; }
    SoftKeyBoardController* softKeyBoardController() const { return mSoftKeyBoardController; }
    int currentTab() const { return mCurrentTab; }
    unsigned dynamicTabBits() const { return mDynamicBits; }
    bool audioMixerSelected() const { return mAudioMixerSelected; }
    bool takeInProgress() const { return mTakeInProgress; }
    QFont& systemFont() { return mSystemFont; }
    // The record selected now (state 2), -1 when none.
    int selectedTab() const;

signals:
    void signalLoadSysSetupTopViewPanel();
    void signalSetSliderCurrentStatus(qint32 currentChannelID, QString currentFaderFullName,
                                      qint32 currentValue, bool currentSliderStatus);
    void signalUpdateEmbeddedData();
    void signalTakeStart();
    void signalTakeFinished();
    void signalSetTransitionRate(float transRate);
    void signalInputNumChanged(SubCommonDefine::SIGNALTYPE type);

public slots:
    // Start-up, hand-out and settings.
    void slotInitializeWindowsCtrl();
    void slotcloseStartDialog();
    void ChangeProgressimage();
    void slotSetSysProjectController();
    void slotLanguageCallBack();
    void slotDateTimeCallBack();
    void slotIPv4CallBack();
    void slotIPv6CallBack();
    void slotSNMPCallBack();
    void slotVideoInputCallBack();
    void slotVideoFormatCallBack();
    void slotVideoOutputCallBack();
    void slotVideoTimeCodeCallBack();
    void slotOthersCallBack();
    void slotServiceCallBack();
    void slotVersionCallBack();
    void slotBackLightCallBack();
    void slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    void slotSystemTimerChanged();
    void slotSetTransitionRate(float rate);
    void slotEmbeddedAudioStatus(bool bStatus);
    void slotEmbeddedAudioStatusForInitial(bool bStatus);
    void slotPowerOff();
    void slotNoOperation() {}

    // Tabs.
    void slotPressTab(int emTabIndex);
    void slotReleaseAudioMixerTab(bool bIsReleasedOutside);
    void slotReleaseMediaPlayerTab(bool bIsReleasedOutside);
    void slotReleaseRecordingTab(bool bIsReleasedOutside);
    void slotReleaseStreamingTab(bool bIsReleasedOutside);
    void slotReleaseFileManagerTab(bool bIsReleasedOutside);
    void slotLoadSystemSetupMainPanel(bool bIsReleasedOutside);
    void slotShowInputListWindow(bool bIsReleasedOutside);
    void slotReleaseCameraControlTab(bool bIsReleasedOutside);
    void slotReleaseTitleEffectTab(bool bIsReleasedOutside);
    void slotReleasePinPEffectTab(bool bIsReleasedOutside);
    void slotReleaseLogoEffectTab(bool bIsReleasedOutside);
    void slotChangePanelFormNetWork(bool isChanged);
    void slotButtonShow(int32_t portNum, SubCommonDefine::SIGNALTYPE type);
    void slotHideInputButton(int32_t portNum);
    void slotLoadAccessWidget(qint32 channel, QString faderFullName, qint32 value, bool sliderStatus);
    void loadCentralWidget();
    void slotReleaseCameraSetupTab();
    void slotReleaseTrackSetupTab();
    void slotReleaseReturnCameraControlTab();
    void slotReleaseReturnTrackControlTab();
    void slotChangeEffectTargetID(SceneCommonDefine::emTargetID targetID);

    // Overlays and the soft keyboard.
    void slotShowBlackBoard();
    void slotHideBlackBoard();
    void slotShowMessageDialog(bool isShow);
    void slotTakeStart();
    void slotTakeFinished();
    void slotModeDialogShowStartForCam();
    void slotModeDialogShowFinishForCam();
    void slotShowSoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardInitData data);
    void slotCloseSoftKeyBoardWindow();
    void slotDummyCloseSoftKeyBoardWindow();
    void slotSimpleCloseSoftKeyBoardWindow();
    void slotBeforeRegisterSoftKeyboardCB();
    void slotSendkeySoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardKeyData key);
    void slotSoftKeyBoardWindowDestroyed();
    void showLimitInfo(SubCommonDefine::_tag_limitInfo limitInfo);
    void closeLimitInfo();
    void showMaskOnSoftKeyboard();
    void hideMaskOnSoftKeyboard();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent*) override {}

private:
    // Construction steps.
    void createStartDialog();
    void initialize();
    void connectSignalsAndSlots();
    void createTabAndWidget();
    void initializeTabContainer();
    void setupTabs();
    void setupWidgets();
    void createOverlays();

    // Tab steps.
    bool refusedByHdcp(int index);
    bool enterTab(int index, bool bIsReleasedOutside);
    void hideAllWidgets();
    void setCurrentTab(Ui::_emCurrentTab code);
    void changeTabStateToSelected(int index);
    void ReleaseOutButton(VXPushbutton* button);
    void setUnselectedLook(int index);
    void showSelectedTab(SubCommonDefine::SIGNALTYPE type);
    void adjustDynamicTabPosition();
    void slotPinPEffectTabShow();
    void slotShowLogoEffectTab(bool layer1);
    void slotShowTitleEffectTab(bool layer1);
    void slotShowAudioInputTab();
    void slotShowCameraControlTab();
    void slotHideAllDynamicTabs();
    void slotNoneButtonOfInput();
    void hideAudioInputTab();
    void slotHideMediaPlayerTab();
    void setDynamicButton(int bit, bool shown);
    void returnToAudioMixerIfShownPageHidden();
    void sendTabNotifies(bool camera, bool input, bool mediaPlayer);

    // Overlay steps.
    void setTakeDialogStatus(bool mixerSelected);
    void releaseTouchLocks();
    void resetCameraSliders();
    bool keyboardShown() const;
    void giveKeyboardCallBack();

    SubMainController* mMainController = nullptr;
    QFont mSystemFont;
    QWidget* mCentral = nullptr;
    QWidget* mPageArea = nullptr;
    QWidget* mTabContainer = nullptr;
    TabRecord mTabs[kTabCount];
    QWidget* mPages[SubPages::Count] = {};
    QLabel* mEffectBadge = nullptr;

    QDialog* mStartDialog = nullptr;
    QLabel* mProgressLabel = nullptr;
    QStringList mProgressList;

    QWidget* mBlackBoard = nullptr;
    QWidget* mMessageMask = nullptr;
    QWidget* mTakeMask = nullptr;
    QWidget* mWhiteBalanceMask = nullptr;

    SoftKeyBoardController* mSoftKeyBoardController = nullptr;
    SoftKeyBoardWindow* mSoftKeyBoard = nullptr;
    QTranslator* mTranslator = nullptr;
    // The camera, effect, file manager and setup views' own catalogues, compiled into their libraries.
    QTranslator* mCameraTranslator = nullptr;
    QTranslator* mFxTranslator = nullptr;
    QTranslator* mFileManagerTranslator = nullptr;
    QTranslator* mSetupTranslator = nullptr;
    QTranslator* mAudioTranslator = nullptr;
    // What the camera pages read of the video input setup, over the setup's video controller.
    ISubVideoInputSettings* mVideoInputSettings = nullptr;

    // Tab state.
    unsigned mDynamicBits = 0;
    int mCurrentTab = Ui::TAB_NONE;
    bool mSystemSetupSelected = false;
    bool mRecordingStreamingFileSelected = false;
    bool mCameraSelected = false;
    bool mAudioMixerSelected = false;
    bool mInputListShown = false;
    bool mFileManagerInitialized = false;
    bool mTitleLayer1 = true;
    bool mLogoLayer1 = true;
    int mInputPortNum = 0;

    bool mTakeInProgress = false;
};
