// The tab bar: the eleven tab records, entering a tab, the selection, the dynamic tabs packed from the
// left, the audio channel access page and the camera and tracking setup pages over the tabs, the effect
// target badge.
#include <subpanelwindow/SubMainWindow.h>

#include "PageCalls.h"

#include <subpanelfx/SubEffectController.h>
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/ShellLog.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelshell/SubMediaPlayerController.h>
#include <subpanelshell/SubMessageController.h>
#include <subpanelsetup/ISysSetupManagerController.h>

#include <cmnfw/ILogManager.h>

#include <vxtoolkit/VXButtons.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using pagecall::call;
using pagecall::Pointer;

namespace {
// One string from adjoining literals. The first break falls inside a name, between
// "Tab_Unselect_rest_" and "Right", so nothing may be added at that break. The runs of colons are
// empty fields and are passed to the button as they are.
const char* const kTabSkin = "Pane_Tab:Tab_Unselect_rest_Left:Tab_Unselect_rest_Center:Tab_Unselect_rest_"
                             "Right:Tab_Unselected_Pressed_Left:"
                             "Tab_Unselected_Pressed_Center:Tab_Unselected_Pressed_Right::::Tab_Selected_"
                             "rest_Left:Tab_Selected_rest_Center:"
                             "Tab_Selected_rest_Right:Tab_Selected_Pressed_Left:Tab_Selected_Pressed_Center:"
                             "Tab_Selected_Pressed_Right:::";

// The starting look of one tab button. An x of -1 means no fixed place: setupTabs() does not move
// such a button, and adjustDynamicTabPosition() places it once it is shown.
struct TabSpec {
    const char* name;
    int width;
    int x;
    bool visible;
};
// The row number is the tab index used throughout the file, so this table, kEntries and the page
// list in createTabAndWidget() must keep the same order. Fixed buttons stand 4 pixels apart: Media
// Player at 724 is 80 wide, so Recording starts at 724 + 80 + 4 = 808. The last one ends at 1192 +
// 80 = 1272, 8 short of the window's 1280. Rows with an empty name carry an icon instead.
const TabSpec kTabSpecs[SubMainWindow::kTabCount] = {
    {"Audio Mixer", 175, 8, true}, {"", 80, 724, false},       {"Recording", 146, 808, true},
    {"Streaming", 146, 958, true}, {"", 80, 1108, true},       {"", 80, 1192, true},
    {"Input", 175, -1, false},     {"Camera", 175, -1, false}, {"Title", 175, -1, false},
    {"Effect", 175, -1, false},    {"Logo", 175, -1, false}};

// The icon buttons (Media Player, File Manager, System Setup): unselected and selected icons.
const char* iconOf(int index, bool selected) {
    // Null marks a tab that shows text. setupTabs() and setUnselectedLook() rely on it to choose
    // between setting an icon and setting a text colour.
    switch (index) {
    case 1:
        return selected ? ":/SubButtons/Parts_Player_Enabled" : ":/SubButtons/Parts_Player_Disabled";
    case 4:
        return selected ? ":/SubButtons/Parts_002_Enabled" : ":/SubButtons/Parts_002_Disabled";
    case 5:
        return selected ? ":/SubButtons/Parts_001_Enabled" : ":/SubButtons/Parts_001_Disabled";
    default:
        return nullptr;
    }
}

// Entry table: tab code, log module and text (none for the Media Player).
struct EntrySpec {
    Ui::_emCurrentTab code;
    const char* module;
    const char* text;
};
// Rows go by tab index, while the code in each row is what mCurrentTab stores. The two numberings
// differ, so one must not be used in place of the other; slotChangePanelFormNetWork() has a table
// that goes by code.
const EntrySpec kEntries[SubMainWindow::kTabCount] = {
    {Ui::TAB_AUDIO_MIXER, "Audio Mixer", "Enter Audio Mixer."},
    {Ui::TAB_MEDIA_PLAYER, nullptr, nullptr},
    {Ui::TAB_RECORDING, "SubPanel Recording", "Enter SubPanel Recording window."},
    {Ui::TAB_STREAMING, "SubPanel Streaming", "Enter SubPanel Streaming window."},
    {Ui::TAB_FILE_MANAGER, "SubPanel File Manager", "Enter SubPanel File Manager window."},
    {Ui::TAB_SYSTEM_SETUP, "System Setup", "Enter System Setup main window."},
    {Ui::TAB_INPUT, "SubPanel Input", "Enter SubPanel InputList window."},
    {Ui::TAB_CAMERA, "SubPanel Camera", "Enter Camera window."},
    {Ui::TAB_TITLE, "SubPanel Title", "Enter SubPanel Title window."},
    {Ui::TAB_EFFECT, "SubPanel Effect", "Enter SubPanel Effect window."},
    {Ui::TAB_LOGO, "SubPanel Logo", "Enter SubPanel Logo window."}};

// The icon buttons draw their icon centred over the skin.
void showIcon(VXPushbutton* button, const char* path) {
    button->setImage(QString::fromLatin1(path));
    button->update();
}

// hideIf() and showIf() let callers pass a page pointer without testing it for null.
void hideIf(QWidget* w) {
    if (w)
        w->hide();
}
void showIf(QWidget* w) {
    if (w)
        w->show();
}
} // namespace

// ---- creation -----------------------------------------------------------------------------------

void SubMainWindow::setupWidgets() {
    // The order matters here. The page area comes first, as the parent of the take mask and of the
    // tab pages; the buttons must exist before setupTabs() dresses them, and the pages before
    // initializeTabContainer() hides and shows them.
    mPageArea = new QWidget(mTabContainer);
    mPageArea->setObjectName("SubMainCentralWidget");
    mPageArea->setFixedSize(1264, 702);
    mPageArea->setStyleSheet("QWidget#SubMainCentralWidget {background-color: rgb(38, 38, 38)}");
    createOverlays();
    createTabAndWidget();
    setupTabs();
    initializeTabContainer();

    // A child of the window and not of the page area, because slotLoadAccessWidget() hides the
    // whole tab container while this page is shown. At 1264 x 752 and placed at 8, 8 it leaves an
    // 8 pixel border on every side of 1280 x 768.
    mPages[SubPages::AudioAccess] = SubPages::make(SubPages::AudioAccess, &mSystemFont, this);
    mPages[SubPages::AudioAccess]->setFixedSize(1264, 752);
    mPages[SubPages::AudioAccess]->move(8, 8);
    mPages[SubPages::AudioAccess]->setStyleSheet(".QWidget { background-color: rgb(38, 38, 38); }");
    mPages[SubPages::AudioAccess]->setAutoFillBackground(true);
    mPages[SubPages::AudioAccess]->hide();
    // These two cover the full window from mCentral, outside the tab container, so they too can be
    // shown while the container is hidden.
    for (SubPages::Page p : {SubPages::CameraSetup, SubPages::TrackSetup}) {
        mPages[p] = SubPages::make(p, &mSystemFont, mCentral);
        mPages[p]->setGeometry(rect());
        mPages[p]->setStyleSheet(".QWidget { background-color: rgb(38, 38, 38); }");
        mPages[p]->hide();
    }

    auto* vertical = new QVBoxLayout();
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    auto* horizontal = new QHBoxLayout();
    horizontal->setContentsMargins(0, 0, 0, 0);
    horizontal->setSpacing(0);
    horizontal->addSpacing(8);
    horizontal->addWidget(mPageArea);
    horizontal->addSpacing(8);
    // The heights add up to the window: 58 + 702 + 8 = 768, and across it 8 + 1264 + 8 = 1280. The
    // tab buttons are not part of this layout, so they keep the positions set with move().
    vertical->addSpacing(58);
    vertical->addLayout(horizontal);
    vertical->addSpacing(8);

    // The black board over the whole window.
    mBlackBoard = new QWidget(this);
    mBlackBoard->setObjectName("SubBlackBoard");
    mBlackBoard->setAutoFillBackground(true);
    QPalette look = mBlackBoard->palette();
    look.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, 166));
    mBlackBoard->setPalette(look);
    mBlackBoard->setGeometry(0, 0, 1280, 768);
    // Raised above what exists now; slotShowBlackBoard() raises it again each time it is shown.
    mBlackBoard->raise();
    mBlackBoard->hide();

    mTabContainer->setLayout(vertical);
    mTabContainer->setGeometry(rect());
}

// Creates the buttons first, since the effect badge is a child of one of them, then the eleven tab
// pages. Each page is held twice, by page name in mPages and by tab index in mTabs, and both
// entries point to the same widget.
void SubMainWindow::createTabAndWidget() {
    for (TabRecord& record : mTabs)
        record.button = new VXPushbutton(kTabSkin, mTabContainer);
    static const SubPages::Page pages[kTabCount] = {
        SubPages::AudioMixer,  SubPages::MediaPlayer, SubPages::Recording, SubPages::Streaming,
        SubPages::FileManager, SubPages::SystemSetup, SubPages::InputList, SubPages::Camera,
        SubPages::Title,       SubPages::Effect,      SubPages::Logo};
    for (int i = 0; i < kTabCount; ++i) {
        mPages[pages[i]] = SubPages::make(pages[i], &mSystemFont, mPageArea);
        mPages[pages[i]]->setGeometry(0, 0, 1264, 702);
        mTabs[i].page = mPages[pages[i]];
    }
    // As a child of the Effect button the badge moves and disappears with it. It ends at 140 + 28
    // = 168 within the button's width of 175.
    mEffectBadge = new QLabel(mTabs[9].button);
    mEffectBadge->setObjectName("SubEffectBadge");
    mEffectBadge->setGeometry(140, 13, 28, 28);
    mEffectBadge->hide();
    for (int i = 0; i < kTabCount; ++i) {
        mTabs[i].name = kTabSpecs[i].name;
        // 2 marks the selected tab, and changeTabStateToSelected() turns a former 2 into 0. The
        // starting 1 therefore counts as not selected, and selectedTab() gives -1 until a tab is
        // chosen.
        mTabs[i].state = 1;
    }
}

void SubMainWindow::setupTabs() {
    for (int i = 0; i < kTabCount; ++i) {
        VXPushbutton* button = mTabs[i].button;
        // ReleaseOutButton() gets only the button and reads the tab index back from this id.
        button->setID(i);
        button->setParent(mTabContainer);
        // Keys belong to the window (they go to the main panel), never to a tab button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(tr("%1").arg(mTabs[i].name));
        button->setStyleSheet("color:rgb(220,220,220)");
        button->setFont(mSystemFont);
        button->setFixedSize(kTabSpecs[i].width, 53);
        if (const char* icon = iconOf(i, false))
            showIcon(button, icon);
        if (kTabSpecs[i].x >= 0)
            button->move(kTabSpecs[i].x, 8);
        button->setVisible(kTabSpecs[i].visible);
    }
}

// Shows the mixer page and reports the input list as closed. Tab states and mCurrentTab are not
// touched here.
void SubMainWindow::initializeTabContainer() {
    hideAllWidgets();
    mInputListShown = false;
    if (mMainController)
        mMainController->sendInputTabShowNotify(false);
    showIf(mPages[SubPages::AudioMixer]);
}

// Covers the eleven tab pages only. The audio access page and the two setup pages are not in
// mTabs, so the slots that enter a tab hide those themselves where they need to.
void SubMainWindow::hideAllWidgets() {
    for (TabRecord& record : mTabs)
        hideIf(record.page);
}

int SubMainWindow::selectedTab() const {
    for (int i = 0; i < kTabCount; ++i)
        if (mTabs[i].state == 2)
            return i;
    return -1;
}

// ---- pressing, releasing outside, selecting ------------------------------------------------------

void SubMainWindow::slotPressTab(int index) {
    if (index < 0 || index >= kTabCount)
        return;
    VXPushbutton* button = mTabs[index].button;
    // The selected tab has a pressed look of its own. Only the look changes here; the selection
    // waits for the release.
    button->changeButtonState(button->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void SubMainWindow::setUnselectedLook(int index) {
    if (const char* icon = iconOf(index, false))
        showIcon(mTabs[index].button, icon);
    else
        mTabs[index].button->setStyleSheet("color:rgb(160, 160, 160)");
}

// Puts back the look a press has changed, after a release outside the button or a refusal by
// refusedByHdcp(). The selected tab returns to its selected look, so sliding off it does not lose
// the selection.
void SubMainWindow::ReleaseOutButton(VXPushbutton* button) {
    if (button->isSelected()) {
        button->changeButtonState(BUTTON_STATE_SELECTED);
        return;
    }
    button->changeButtonState(BUTTON_STATE_REST);
    button->setSelected(false);
    const int index = button->id();
    if (index == 4 || index == 5)
        showIcon(button, iconOf(index, false));
    else
        button->setStyleSheet("color:rgb(160, 160, 160)");
}

// Moves the selection to one tab: every button is first reset to the unselected look, then the
// chosen one is set up. The index is not checked and must be from 0 to 10. Pages are not touched,
// so callers hide and show them on their own.
void SubMainWindow::changeTabStateToSelected(int index) {
    for (int i = 0; i < kTabCount; ++i) {
        mTabs[i].button->setSelected(false);
        mTabs[i].button->changeButtonState(BUTTON_STATE_REST);
        if (mTabs[i].state == 2)
            mTabs[i].state = 0;
        setUnselectedLook(i);
    }
    // The four flags describe the selected tab by group. Media Player, Input, Title, Effect and
    // Logo set none of them, so all four are false for these.
    mSystemSetupSelected = mRecordingStreamingFileSelected = mCameraSelected = mAudioMixerSelected = false;
    VXPushbutton* chosen = mTabs[index].button;
    chosen->changeButtonState(BUTTON_STATE_SELECTED);
    chosen->setSelected(true);
    chosen->setStyleSheet("color:rgb(220, 220, 220)");
    // The buttons reach down to 8 + 53 = 61 while the page area starts at 58, so the raised button
    // lies over the page's top edge.
    chosen->raise();
    mTabs[index].state = 2;
    switch (index) {
    case 0:
        mAudioMixerSelected = true;
        break;
    case 1:
        showIcon(chosen, iconOf(1, true));
        break;
    case 2:
    case 3:
        mRecordingStreamingFileSelected = true;
        break;
    case 4:
        showIcon(chosen, iconOf(4, true));
        mRecordingStreamingFileSelected = true;
        break;
    case 5:
        showIcon(chosen, iconOf(5, true));
        mSystemSetupSelected = true;
        break;
    case 7:
        mCameraSelected = true;
        break;
    default:
        break;
    }
    // Comes last because it needs the new mAudioMixerSelected: during a take the mask goes away on
    // the mixer and comes up on the other tabs.
    setTakeDialogStatus(mAudioMixerSelected);
}

void SubMainWindow::setCurrentTab(Ui::_emCurrentTab code) {
    // Compared before the new code is stored, so the auto chromakey is reset on a real change of
    // tab and not when the same tab is entered again.
    if (code != mCurrentTab && mMainController) {
        AudioManagerController* registry = mMainController->getIManagerControllerInstance();
        if (registry && registry->getSubEffectController())
            registry->getSubEffectController()->resetAutoChromakey();
    }
    mCurrentTab = code;
}

// Tells the controller which of the camera, input list and media player is showing. The tab slots
// pass true for one of them at most.
void SubMainWindow::sendTabNotifies(bool camera, bool input, bool mediaPlayer) {
    if (!mMainController)
        return;
    mMainController->setCameraWidgetShow(camera);
    mMainController->sendInputTabShowNotify(input);
    mMainController->sendMediaPlayerTabShowNotify(mediaPlayer);
}

// ---- entering a tab -----------------------------------------------------------------------------

// HDCP Handling On refuses the Recording and Streaming tabs with a message, before every other test.
bool SubMainWindow::refusedByHdcp(int index) {
    if (index != 2 && index != 3)
        return false;
    // If any link on the way to the video format is missing, the tab is not refused.
    if (!mMainController || !mMainController->getSubSysManageController())
        return false;
    ISysVideoController* video = mMainController->getSubSysManageController()->getSysVideoController();
    const SystemSetupDef::tagSystemFormat* format = video ? video->getVideoSysFormatData() : nullptr;
    if (!format || static_cast<int>(format->emHdcp) != 1)
        return false;
    // slotPressTab() left the button in its pressed look, and no selection will follow to replace
    // it.
    ReleaseOutButton(mTabs[index].button);
    ISubMessageController::getInstance()->postMessage(index == 2 ? MessageDef::ID_0048 : MessageDef::ID_0047);
    return true;
}

// The common first half of entering a tab. True means that the tab is selected and all tab pages
// are hidden, so the caller must now show its own page. False means that the caller must stop: the
// tab was refused, the touch was released outside, or the open System Setup has to be left first.
bool SubMainWindow::enterTab(int index, bool bIsReleasedOutside) {
    if (refusedByHdcp(index))
        return false;
    if (bIsReleasedOutside) {
        ReleaseOutButton(mTabs[index].button);
        return false;
    }
    // Recording and Streaming do not open while the black board or the keyboard is up. The other
    // tabs are not held back by this.
    if ((index == 2 || index == 3) && ((mBlackBoard && !mBlackBoard->isHidden()) || keyboardShown()))
        return false;
    // Stored before the System Setup is asked, because slotChangePanelFormNetWork(true) finds the
    // wanted tab in mCurrentTab.
    setCurrentTab(kEntries[index].code);
    QWidget* setup = mPages[SubPages::SystemSetup];
    if (index != 5) {
        if (setup && !setup->isHidden()) {
            // The setup's leave confirmation decides; its reply enters the asked-for tab.
            if (!call(setup, "postMessage1029()"))
                slotChangePanelFormNetWork(true);
            return false;
        }
    } else {
        emit signalLoadSysSetupTopViewPanel();
    }
    // Set for the Input tab and cleared for the others; hideAudioInputTab() and
    // slotHideAllDynamicTabs() read it later to know whether the input list is open.
    mInputListShown = index == 6;
    changeTabStateToSelected(index);
    hideAllWidgets();
    return true;
}

namespace {
void logEntry(int index) {
    if (kEntries[index].module)
        LOG_USER_OPERATE(kEntries[index].module, 200, "%s", kEntries[index].text);
}
} // namespace

// The pattern for the slots below: stop if enterTab() says no, refresh the page and show it, put
// away pages that lie over the tabs, then report to the controller and the log.
void SubMainWindow::slotReleaseAudioMixerTab(bool bIsReleasedOutside) {
    if (!enterTab(0, bIsReleasedOutside))
        return;
    call(mPages[SubPages::AudioMixer], "updateAudioMixerMain()");
    showIf(mPages[SubPages::AudioMixer]);
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    // Leaving the File Manager for another tab makes its next entry run Initialize() again.
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(0);
}

void SubMainWindow::slotReleaseMediaPlayerTab(bool bIsReleasedOutside) {
    if (!enterTab(1, bIsReleasedOutside))
        return;
    showIf(mPages[SubPages::MediaPlayer]);
    hideIf(mPages[SubPages::AudioAccess]);
    call(mPages[SubPages::AudioMixer], "updateAudioMixerMain()");
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, true);
    call(mPages[SubPages::MediaPlayer], "initAllData()");
}

void SubMainWindow::slotReleaseRecordingTab(bool bIsReleasedOutside) {
    if (!enterTab(2, bIsReleasedOutside))
        return;
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    // The container may still be hidden by the audio access page or a setup page, and the page
    // could not be seen inside it.
    mTabContainer->show();
    hideIf(mPages[SubPages::AudioAccess]);
    call(mPages[SubPages::Recording], "updateRecordingData()");
    // The controller is told after the page data is updated and before the page is shown.
    if (mMainController)
        mMainController->enterRecordingPanel();
    showIf(mPages[SubPages::Recording]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(2);
}

void SubMainWindow::slotReleaseStreamingTab(bool bIsReleasedOutside) {
    if (!enterTab(3, bIsReleasedOutside))
        return;
    mTabContainer->show();
    hideIf(mPages[SubPages::AudioAccess]);
    call(mPages[SubPages::Streaming], "updateStreamingData()");
    showIf(mPages[SubPages::Streaming]);
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(3);
}

void SubMainWindow::slotReleaseFileManagerTab(bool bIsReleasedOutside) {
    if (!enterTab(4, bIsReleasedOutside))
        return;
    showIf(mPages[SubPages::FileManager]);
    // Initializes on the first entry since another tab was used. Tapping the File Manager tab
    // again while it is open keeps the page's present state.
    if (!mFileManagerInitialized) {
        mFileManagerInitialized = true;
        call(mPages[SubPages::FileManager], "Initialize()");
    }
    sendTabNotifies(false, false, false);
    logEntry(4);
}

void SubMainWindow::slotLoadSystemSetupMainPanel(bool bIsReleasedOutside) {
    if (!enterTab(5, bIsReleasedOutside))
        return;
    showIf(mPages[SubPages::SystemSetup]);
    call(mPages[SubPages::SystemSetup], "showSysMainPanel()");
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(5);
}

void SubMainWindow::slotShowInputListWindow(bool bIsReleasedOutside) {
    if (!enterTab(6, bIsReleasedOutside))
        return;
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    showIf(mPages[SubPages::InputList]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, true, false);
    logEntry(6);
}

void SubMainWindow::slotReleaseCameraControlTab(bool bIsReleasedOutside) {
    if (!enterTab(7, bIsReleasedOutside))
        return;
    showIf(mPages[SubPages::Camera]);
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    mFileManagerInitialized = false;
    sendTabNotifies(true, false, false);
    logEntry(7);
}

void SubMainWindow::slotReleaseTitleEffectTab(bool bIsReleasedOutside) {
    if (!enterTab(8, bIsReleasedOutside))
        return;
    // Loaded before the page is shown, so the page does not appear with the data of an earlier
    // visit.
    call(mPages[SubPages::Title], "initializeTitleWidgetData()");
    showIf(mPages[SubPages::Title]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(8);
}

void SubMainWindow::slotReleasePinPEffectTab(bool bIsReleasedOutside) {
    if (!enterTab(9, bIsReleasedOutside))
        return;
    showIf(mPages[SubPages::Effect]);
    hideIf(mPages[SubPages::AudioAccess]);
    call(mPages[SubPages::AudioMixer], "updateAudioMixerMain()");
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(9);
}

void SubMainWindow::slotReleaseLogoEffectTab(bool bIsReleasedOutside) {
    if (!enterTab(10, bIsReleasedOutside))
        return;
    // The page gets the tab button itself. The pointer is converted to QPushButton* first, to
    // agree with the type name given for the argument.
    call(mPages[SubPages::Logo], "setButtonInstance(QPushButton*)",
         Pointer("QPushButton*", static_cast<QPushButton*>(mTabs[10].button)).arg());
    call(mPages[SubPages::Logo], "initLogoPosition()");
    showIf(mPages[SubPages::Logo]);
    hideIf(mPages[SubPages::AudioAccess]);
    call(mPages[SubPages::AudioMixer], "updateAudioMixerMain()");
    hideIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(10);
}

// ---- leaving the System Setup -------------------------------------------------------------------

void SubMainWindow::slotChangePanelFormNetWork(bool isChanged) {
    // The answer to the question asked in enterTab(). True leaves the System Setup for the tab
    // stored in mCurrentTab; false stays in it and restores the selection.
    if (isChanged) {
        // Codes outside 0 to 9 have no row in the table below.
        if (mCurrentTab < 0 || mCurrentTab > 9)
            return;
        // Must come before the entry slot runs: enterTab() would otherwise find the setup still
        // open and ask again.
        hideIf(mPages[SubPages::SystemSetup]);
        // Ordered by tab code, not by tab index: row 1 is the input list, whose tab index is 6,
        // and row 4 is Logo, whose index is 10. A tap on Streaming during the setup stores its
        // code, and after the confirmation that code picks slotReleaseStreamingTab here.
        void (SubMainWindow::*const entries[10])(bool) = {
            &SubMainWindow::slotReleaseAudioMixerTab,    &SubMainWindow::slotShowInputListWindow,
            &SubMainWindow::slotReleaseCameraControlTab, &SubMainWindow::slotReleaseTitleEffectTab,
            &SubMainWindow::slotReleaseLogoEffectTab,    &SubMainWindow::slotReleasePinPEffectTab,
            &SubMainWindow::slotReleaseMediaPlayerTab,   &SubMainWindow::slotReleaseRecordingTab,
            &SubMainWindow::slotReleaseStreamingTab,     &SubMainWindow::slotReleaseFileManagerTab};
        (this->*entries[mCurrentTab])(false);
        return;
    }
    // enterTab() has already stored the code of the tab that was asked for, so it is set back to
    // the System Setup.
    mCurrentTab = Ui::TAB_SYSTEM_SETUP;
    mInputListShown = false;
    changeTabStateToSelected(5);
    for (SubPages::Page p : {SubPages::AudioMixer, SubPages::InputList, SubPages::Effect})
        hideIf(mPages[p]);
    showIf(mPages[SubPages::SystemSetup]);
    call(mPages[SubPages::SystemSetup], "showSysMainPanel()");
    for (SubPages::Page p :
         {SubPages::Logo, SubPages::Camera, SubPages::CameraSetup, SubPages::TrackSetup, SubPages::Title,
          SubPages::Streaming, SubPages::Recording, SubPages::FileManager, SubPages::MediaPlayer})
        hideIf(mPages[p]);
    mFileManagerInitialized = false;
    sendTabNotifies(false, false, false);
    logEntry(5);
}

// ---- dynamic tabs -------------------------------------------------------------------------------

void SubMainWindow::slotButtonShow(int32_t portNum, SubCommonDefine::SIGNALTYPE type) {
    LOG_DEBUG_OPERATE(L"SubMainWindow", 200,
                      L"slotButtonShow " + std::to_wstring(portNum) + L" " +
                          std::to_wstring(static_cast<int>(type)));
    LOG_USER_OPERATE("SubMainWindow", 200, "slotButtonShow %d %d", portNum, static_cast<int>(type));
    // The port number is stored and passed to the three camera pages before the signal and the tab
    // change, so that whatever follows works with the new input.
    mInputPortNum = portNum;
    for (SubPages::Page p : {SubPages::Camera, SubPages::CameraSetup, SubPages::TrackSetup})
        call(mPages[p], "setInputPortNum(int)", Q_ARG(int, portNum));
    emit signalInputNumChanged(type);
    showSelectedTab(type);
}

// Keeps the bit in mDynamicBits and the button's visibility in step. It does not move anything:
// adjustDynamicTabPosition() has to run afterwards, or the tabs keep gaps or overlap.
void SubMainWindow::setDynamicButton(int bit, bool shown) {
    VXPushbutton* button = mTabs[m_dynamicTabIndex[bit]].button;
    if (shown) {
        mDynamicBits |= 1u << bit;
        button->show();
    } else {
        mDynamicBits &= ~(1u << bit);
        button->hide();
    }
}

// Showing one of Title, Effect and Logo hides the other two. When the hidden one was the selected tab,
// its page went with it and no tab would be seen selected: the window returns to the Audio Mixer then,
// as hiding all three does.
void SubMainWindow::returnToAudioMixerIfShownPageHidden() {
    // Only these three tabs displace each other. With any other tab selected, its page is still
    // showing and the selection stays.
    const int selected = selectedTab();
    if (selected != 8 && selected != 9 && selected != 10)
        return;
    if (mTabs[selected].button->isVisible())
        return;
    hideIf(mPages[SubPages::MediaPlayer]);
    changeTabStateToSelected(0);
    // The mixer is entered directly and not through enterTab(), so there is no HDCP or setup check
    // on this way.
    mCurrentTab = Ui::TAB_AUDIO_MIXER;
    showIf(mPages[SubPages::AudioMixer]);
    if (mMainController)
        mMainController->sendMediaPlayerTabShowNotify(false);
}

// Turns the signal type into a change of the dynamic tabs and repacks them at the end. Types 1 and
// 2 are the two logos and 4 and 5 the two titles; the lower number of each pair is passed on as
// layer 1.
void SubMainWindow::showSelectedTab(SubCommonDefine::SIGNALTYPE type) {
    switch (static_cast<int>(type)) {
    case 0:
        slotPinPEffectTabShow();
        // Runs after the slot because it judges by the new visibility of the buttons. With Title
        // selected and type 0 arriving, the slot hides the Title button, and the window then goes
        // back to the mixer.
        returnToAudioMixerIfShownPageHidden();
        break;
    case 1:
    case 2:
        slotShowLogoEffectTab(type == 1);
        returnToAudioMixerIfShownPageHidden();
        break;
    case 3:
        slotShowAudioInputTab();
        break;
    case 4:
    case 5:
        slotShowTitleEffectTab(type == 4);
        returnToAudioMixerIfShownPageHidden();
        break;
    case 6:
        slotShowCameraControlTab();
        break;
    case 7:
        slotHideAllDynamicTabs();
        break;
    case 8:
        slotNoneButtonOfInput();
        break;
    case 9:
        // The Media Player button has a fixed place and no bit in mDynamicBits, so it is shown
        // directly.
        mTabs[1].button->show();
        break;
    case 10:
        slotHideMediaPlayerTab();
        break;
    default:
        break;
    }
    adjustDynamicTabPosition();
}

// Bits 2, 3 and 4 stand for Title, Effect and Logo in this slot and the ones below. One is
// switched on and the other two off, together with the pages of those two. The shown tab's own
// page is not opened; that waits for a tap.
void SubMainWindow::slotPinPEffectTabShow() {
    setDynamicButton(3, true);
    setDynamicButton(2, false);
    setDynamicButton(4, false);
    hideIf(mPages[SubPages::Title]);
    hideIf(mPages[SubPages::Logo]);
}

void SubMainWindow::slotShowLogoEffectTab(bool layer1) {
    mTabs[10].button->setText(layer1 ? tr("Logo1") : tr("Logo2"));
    mLogoLayer1 = layer1;
    call(mPages[SubPages::Logo], "initLogoPosition()");
    setDynamicButton(3, false);
    setDynamicButton(2, false);
    setDynamicButton(4, true);
    hideIf(mPages[SubPages::Title]);
    hideIf(mPages[SubPages::Effect]);
    call(mPages[SubPages::Logo], "setButtonInstance(QPushButton*)",
         Pointer("QPushButton*", static_cast<QPushButton*>(mTabs[10].button)).arg());
}

void SubMainWindow::slotShowTitleEffectTab(bool layer1) {
    mTabs[8].button->setText(layer1 ? tr("Title 1") : tr("Title 2"));
    mTitleLayer1 = layer1;
    call(mPages[SubPages::Title], "initializeTitleWidgetData()");
    setDynamicButton(3, false);
    setDynamicButton(2, true);
    setDynamicButton(4, false);
    hideIf(mPages[SubPages::Logo]);
    hideIf(mPages[SubPages::Effect]);
}

void SubMainWindow::slotShowAudioInputTab() {
    setDynamicButton(0, true);
    emit signalUpdateEmbeddedData();
}

void SubMainWindow::slotShowCameraControlTab() {
    // The page is brought up to date before its tab can be tapped.
    call(mPages[SubPages::Camera], "updataCamera()");
    setDynamicButton(1, true);
}

// Takes away Title, Effect and Logo; the Input and Camera tabs stay.
void SubMainWindow::slotHideAllDynamicTabs() {
    setDynamicButton(3, false);
    setDynamicButton(2, false);
    setDynamicButton(4, false);
    hideIf(mPages[SubPages::Logo]);
    hideIf(mPages[SubPages::Effect]);
    hideIf(mPages[SubPages::Title]);
    QWidget* mediaPlayer = mPages[SubPages::MediaPlayer];
    // Goes to the mixer only if no other page is in use, which leaves the cases where the mixer
    // itself, Title, Effect or Logo was selected. An operator who is in the System Setup, for
    // example, is not moved.
    if (!mSystemSetupSelected && !mRecordingStreamingFileSelected && !mInputListShown && !mCameraSelected &&
        (!mediaPlayer || mediaPlayer->isHidden())) {
        hideIf(mediaPlayer);
        changeTabStateToSelected(0);
        mCurrentTab = Ui::TAB_AUDIO_MIXER;
        showIf(mPages[SubPages::AudioMixer]);
        if (mMainController)
            mMainController->sendMediaPlayerTabShowNotify(false);
    }
    if (mMainController) {
        AudioManagerController* registry = mMainController->getIManagerControllerInstance();
        if (registry && registry->getSubEffectController())
            registry->getSubEffectController()->resetAutoChromakey();
    }
}

void SubMainWindow::slotNoneButtonOfInput() {
    auto visible = [](QWidget* w) { return w && w->isVisible(); };
    // The camera's tab is about to go, so if one of its pages is on screen the window returns to
    // the mixer first. The two setup pages hide the tab container, which is why it is shown again
    // here.
    if (visible(mPages[SubPages::Camera]) || visible(mPages[SubPages::CameraSetup]) ||
        visible(mPages[SubPages::TrackSetup])) {
        changeTabStateToSelected(0);
        mCurrentTab = Ui::TAB_AUDIO_MIXER;
        showIf(mPages[SubPages::AudioMixer]);
        mTabContainer->show();
        for (SubPages::Page p : {SubPages::Camera, SubPages::CameraSetup, SubPages::TrackSetup,
                                 SubPages::InputList, SubPages::MediaPlayer})
            hideIf(mPages[p]);
        mInputListShown = false;
        sendTabNotifies(false, false, false);
    }
    setDynamicButton(1, false);
}

void SubMainWindow::slotHideMediaPlayerTab() {
    QWidget* mediaPlayer = mPages[SubPages::MediaPlayer];
    // Tested before the page is hidden below; afterwards it could no longer be told whether the
    // operator was on it.
    if (mediaPlayer && !mediaPlayer->isHidden()) {
        showIf(mPages[SubPages::AudioMixer]);
        changeTabStateToSelected(0);
        mCurrentTab = Ui::TAB_AUDIO_MIXER;
    }
    mTabs[1].button->hide();
    hideIf(mediaPlayer);
    if (mMainController) {
        mMainController->sendMediaPlayerTabShowNotify(false);
        if (ISubMediaPlayerController* player = mMainController->getISubMediaPlayerControllerInstance())
            player->execClose();
    }
}

void SubMainWindow::slotHideInputButton(int32_t portNum) {
    mInputPortNum = portNum;
    hideAudioInputTab();
    adjustDynamicTabPosition();
}

void SubMainWindow::hideAudioInputTab() {
    setDynamicButton(0, false);
    // Only an open input list sends the window back to the mixer. Otherwise just the button goes
    // and the current page stays.
    if (mInputListShown) {
        hideIf(mPages[SubPages::InputList]);
        mInputListShown = false;
        changeTabStateToSelected(0);
        mCurrentTab = Ui::TAB_AUDIO_MIXER;
        showIf(mPages[SubPages::AudioMixer]);
        if (mMainController)
            mMainController->sendInputTabShowNotify(false);
    }
}

// Packs the shown dynamic tabs from the left in bit order, without gaps. They start at 187, 4
// pixels after the mixer button's end at 8 + 175 = 183, and each step is 175 + 4 = 179. With bits
// 0, 1 and 3 set the places are 187, 366 and 545; the last ends at 720, just before the Media
// Player at 724. There is no room for a fourth, which holds because only one of bits 2, 3 and 4 is
// set at a time.
void SubMainWindow::adjustDynamicTabPosition() {
    int x = 187;
    for (int bit = 0; bit < 5; ++bit) {
        if (mDynamicBits & (1u << bit)) {
            mTabs[m_dynamicTabIndex[bit]].button->move(x, 8);
            x += 179;
        }
    }
}

// ---- pages over the tabs ------------------------------------------------------------------------

void SubMainWindow::slotLoadAccessWidget(qint32 channel, QString faderFullName, qint32 value,
                                         bool sliderStatus) {
    // The controller learns the channel before the page loads its data and before the signal
    // carries the fader's name, value and state.
    if (mMainController)
        mMainController->setCurrentAccessID(channel);
    call(mPages[SubPages::AudioAccess], "initializeAccessDate(int)", Q_ARG(int, channel));
    emit signalSetSliderCurrentStatus(channel, faderFullName, value, sliderStatus);
    // Takes the tab bar and the page area away together. The mixer page itself is not hidden, so
    // it is back as soon as the container is shown.
    mTabContainer->hide();
    showIf(mPages[SubPages::AudioAccess]);
    hideIf(mPages[SubPages::Effect]);
    hideIf(mPages[SubPages::Logo]);
    hideIf(mPages[SubPages::MediaPlayer]);
    if (mMainController)
        mMainController->sendMediaPlayerTabShowNotify(false);
}

// The way back from the audio access page. It shows no page itself: the mixer page reappears with
// the container, after its data has been updated.
void SubMainWindow::loadCentralWidget() {
    hideIf(mPages[SubPages::AudioAccess]);
    mTabContainer->show();
    hideIf(mPages[SubPages::Effect]);
    call(mPages[SubPages::AudioMixer], "updateAudioMixerMain()");
    for (SubPages::Page p :
         {SubPages::Logo, SubPages::Camera, SubPages::CameraSetup, SubPages::TrackSetup, SubPages::Streaming,
          SubPages::Recording, SubPages::FileManager, SubPages::MediaPlayer})
        hideIf(mPages[p]);
    mFileManagerInitialized = false;
    if (mMainController) {
        mMainController->setCameraWidgetShow(false);
        mMainController->sendMediaPlayerTabShowNotify(false);
    }
}

void SubMainWindow::slotReleaseCameraSetupTab() {
    // Opens only from a visible Camera page. Hiding the container makes that page invisible too,
    // so a second call while the setup page is open does nothing.
    if (!mPages[SubPages::Camera] || !mPages[SubPages::Camera]->isVisible())
        return;
    mTabContainer->hide();
    showIf(mPages[SubPages::CameraSetup]);
    hideIf(mPages[SubPages::TrackSetup]);
}

void SubMainWindow::slotReleaseTrackSetupTab() {
    if (!mPages[SubPages::Camera] || !mPages[SubPages::Camera]->isVisible())
        return;
    mTabContainer->hide();
    hideIf(mPages[SubPages::CameraSetup]);
    showIf(mPages[SubPages::TrackSetup]);
}

namespace {
// The common way back from both setup pages. The tab selection needs no change, because the Camera
// tab stayed selected while its setup page covered the window.
void returnToCamera(SubMainWindow* w, QWidget* const* pages, QWidget* container, SubMainController* main) {
    hideIf(pages[SubPages::AudioAccess]);
    container->show();
    hideIf(pages[SubPages::Effect]);
    call(pages[SubPages::AudioMixer], "updateAudioMixerMain()");
    hideIf(pages[SubPages::Logo]);
    showIf(pages[SubPages::Camera]);
    for (SubPages::Page p : {SubPages::CameraSetup, SubPages::TrackSetup, SubPages::Streaming,
                             SubPages::Recording, SubPages::FileManager, SubPages::MediaPlayer})
        hideIf(pages[p]);
    if (main)
        main->sendMediaPlayerTabShowNotify(false);
    (void)w;
}
} // namespace

void SubMainWindow::slotReleaseReturnCameraControlTab() {
    // A return that arrives while the setup page is not on screen is ignored, so it cannot bring
    // up the Camera page over another tab.
    if (!mPages[SubPages::CameraSetup] || !mPages[SubPages::CameraSetup]->isVisible())
        return;
    returnToCamera(this, mPages, mTabContainer, mMainController);
    mFileManagerInitialized = false;
}

void SubMainWindow::slotReleaseReturnTrackControlTab() {
    if (!mPages[SubPages::TrackSetup] || !mPages[SubPages::TrackSetup]->isVisible())
        return;
    returnToCamera(this, mPages, mTabContainer, mMainController);
    mFileManagerInitialized = false;
}

void SubMainWindow::slotChangeEffectTargetID(SceneCommonDefine::emTargetID targetID) {
    // Targets 0 and 1 share one badge picture and 2 has its own; with any other target the badge
    // is hidden.
    if (targetID == 0 || targetID == 1) {
        mEffectBadge->setStyleSheet("background-image:url(:/Parts_026_Buttonicon_2f)");
        mEffectBadge->show();
    } else if (targetID == 2) {
        mEffectBadge->setStyleSheet("background-image:url(:/Parts_026_Buttonicon_3f)");
        mEffectBadge->show();
    } else {
        mEffectBadge->hide();
    }
}
