/*
 * Stacks the setup pages at one position inside a single widget and switches between them by
 * visibility. The constructor builds the pages first and then wires them together, so a page
 * reaches another page through signals joined here and not through a pointer of its own. Leaving
 * the network page is a two-step exchange: the page is asked, its answer comes back to
 * slotChangePanelFormNetWork, and mPendingReturn tells which request the answer belongs to.
 * Controllers are handed down to the pages, either passed in by the caller or fetched from the
 * setup manager, and a null one is dropped on the way.
 */
#include <subpanelsetup/SysSetupMainPanel.h>

#include <subpanelsetup/AudioSetupViews.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SubVersionWindow.h>
#include <subpanelsetup/SysDateTimeView.h>
#include <subpanelsetup/SysLanguageView.h>
#include <subpanelsetup/SysNetWorkViews.h>
#include <subpanelsetup/SysOthersMainPanel.h>
#include <subpanelsetup/SysServiceView.h>
#include <subpanelsetup/SysSetupProjectView.h>
#include <subpanelsetup/SysSetupTopViewPanel.h>
#include <subpanelsetup/SysVideoView.h>

#include <vxtoolkit/VXButtons.h>

// ---- frame --------------------------------------------------------------------------------------

SysSetupMainPanel::SysSetupMainPanel(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    // The loop index is both the slot in mPages and the page's identity, so the type created for a
    // value must match the type its accessor casts to.
    for (int i = 0; i < PageCount; ++i) {
        QWidget* page = nullptr;
        switch (i) {
        case Top: page = new SysSetupTopViewPanel(font, this); break;
        case Language: page = new SysLanguageView(font, this); break;
        case DateTime: page = new SysDateTimeView(font, this); break;
        case Network: page = new SysNetWorkMainPanel(font, this); break;
        case Video: page = new SysVideoView(font, this); break;
        case Audio: page = new AudioSetupMain(font, this); break;
        case Project: page = new SysSetupProjectView(font, this); break;
        case Others: page = new SysOthersMainPanel(font, this); break;
        case Version: page = new SubVersionWindow(font, this); break;
        // Service has no case of its own and lands here; serviceView() relies on mPages[Service]
        // being this type.
        default: page = new SysServiceView(font, this); break;
        }
        page->move(0, 0);
        // Hiding the other pages explicitly matters: Qt shows child widgets together with their
        // parent unless they were hidden by a call, so without this the pages would appear on top
        // of one another.
        page->setVisible(i == Top);
        mPages[i] = page;
    }

    // The connects below name member functions of the concrete page classes, so they need typed
    // pointers. The accessors read mPages and can be used from here on because the loop has filled
    // it.
    SysSetupTopViewPanel* top = topView();
    SysLanguageView* language = languageView();
    SysDateTimeView* dateTime = dateTimeView();
    SysNetWorkMainPanel* network = networkView();
    SysVideoView* video = videoView();
    AudioSetupMain* audio = audioView();
    SysSetupProjectView* project = projectView();
    SysOthersMainPanel* others = othersView();
    SubVersionWindow* version = versionView();
    SysServiceView* service = serviceView();

    // The top page only announces which page is wanted; the switch itself happens in this widget's
    // slots, which can reach the siblings.
    connect(top, &SysSetupTopViewPanel::signalLoadLanguageWindow, this,
            &SysSetupMainPanel::slotLoadSysLanguagePanel);
    connect(top, &SysSetupTopViewPanel::signalLoadDateTimeWindow, this,
            &SysSetupMainPanel::slotLoadSysDateAndTimePanel);
    connect(top, &SysSetupTopViewPanel::signalLoadNetworkWindow, this,
            &SysSetupMainPanel::slotLoadSysNetWorkPanel);
    connect(top, &SysSetupTopViewPanel::signalLoadVideoWindow, this,
            &SysSetupMainPanel::slotLoadSysVideoPanel);
    connect(top, &SysSetupTopViewPanel::signalLoadAudioTopWindow, this,
            &SysSetupMainPanel::slotLoadSysAudioSetupMainPanel);
    connect(top, &SysSetupTopViewPanel::signalLoadProjectWindow, this,
            &SysSetupMainPanel::slotLoadSysProjectPanel);
    connect(top, &SysSetupTopViewPanel::signalLoadOthersWindow, this,
            &SysSetupMainPanel::slotLoadSysOthersPanel);
    connect(top, &SysSetupTopViewPanel::signalLoadSubVersionWindow, this,
            &SysSetupMainPanel::slotLoadSysVersionMainPanel);
    connect(top, &SysSetupTopViewPanel::signalLoadServiceWindow, this,
            &SysSetupMainPanel::slotLoadSysServicePanel);

    // The nine other pages share one slot for their return signals, so going back takes the same
    // path whichever page was open.
    connect(language, &SysLanguageView::signalLanguageReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(dateTime, &SysDateTimeView::signalReturnButtonClicked, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(network, &SysNetWorkMainPanel::signalNetWorkReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(video, &SysVideoView::signalVideoSetupReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(audio, &AudioSetupMain::signalAudioSetupReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(project, &SysSetupProjectView::signalProjectReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(others, &SysOthersMainPanel::signalReturnTopMenuWidget, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(version, &SubVersionWindow::signalSubVersionReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(service, &SysServiceView::signalServiceReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);

    // Where one signal reaches several pages, the date/time page hears first and the network page last.
    connect(this, &SysSetupMainPanel::signalUpdateVideoOutput, video, &SysVideoView::signalUpdateVideoOutput);
    // The target here is itself a signal, so Qt simply emits it again on the video page. Many of
    // the connections below relay in this way and need no slot in this class.
    connect(dateTime, &SysDateTimeView::signalDateTimeChanged, video, &SysVideoView::signalDataTimeChanged);
    connect(video, &SysVideoView::signalVideoOnComposite, audio, &AudioSetupMain::signalVideoOnComposite);
    connect(video, &SysVideoView::signalVideoOnRGB, audio, &AudioSetupMain::signalVideoOnRGB);
    connect(video, &SysVideoView::signalInputNameChangedForEmbedded, this,
            &SysSetupMainPanel::signalInputNameChangedForEmbedded);
    // These two signals also go to the audio page, connected above. Qt calls receivers in the
    // order of connection, so the audio page hears of the change before the listeners outside this
    // panel do.
    connect(video, &SysVideoView::signalVideoOnComposite, this, &SysSetupMainPanel::signalVideoOnComposite);
    connect(video, &SysVideoView::signalVideoOnRGB, this, &SysSetupMainPanel::signalVideoOnRGB);
    connect(video, &SysVideoView::signalVideoOnCompositeForInputChannelOnInitial, audio,
            &AudioSetupMain::signalVideoOnCompositeForInputChannelOnInitial);
    connect(video, &SysVideoView::signalVideoOnRGBForInputChannelOnInitial, audio,
            &AudioSetupMain::signalVideoOnRGBForInputChannelOnInitial);
    // This one runs the other way, from audio back to video, so the two pages inform each other; a
    // handler that answers one signal by raising the other could start a loop.
    connect(audio, &AudioSetupMain::signalAudioIncludeCorrectType, video,
            &SysVideoView::signalAudioIncludeCorrectType);
    connect(dateTime, &SysDateTimeView::signalRebootSystem, this, &SysSetupMainPanel::signalRebootSystem);
    connect(this, &SysSetupMainPanel::signalSetTimeBeforeReboot, dateTime,
            &SysDateTimeView::slotSetTimeBeforeReboot);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, dateTime,
            &SysDateTimeView::slotLiveIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, video,
            &SysVideoView::signalStreamingLiveIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, project,
            &SysSetupProjectView::slotLiveIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, network,
            &SysNetWorkMainPanel::slotLiveIsStart);
    // The streaming record state and the recording state below go to the date/time, video and
    // project pages but not to the network page, which is told of live streaming alone.
    connect(this, &SysSetupMainPanel::signalStreamingRecIsStart, dateTime, &SysDateTimeView::slotRecIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingRecIsStart, video,
            &SysVideoView::signalStreamingRecIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingRecIsStart, project,
            &SysSetupProjectView::slotRecIsStart);
    connect(this, &SysSetupMainPanel::signalRecordingRecIsStart, dateTime,
            &SysDateTimeView::slotIsReccording);
    connect(this, &SysSetupMainPanel::signalRecordingRecIsStart, video,
            &SysVideoView::signalRecordingRecIsStart);
    connect(this, &SysSetupMainPanel::signalRecordingRecIsStart, project,
            &SysSetupProjectView::slotRecordingRecIsStart);
    connect(video, &SysVideoView::signalSysLocalTime, this, &SysSetupMainPanel::signalSysLocalTime);
    connect(video, &SysVideoView::signalSysFreeRunTime, this, &SysSetupMainPanel::signalSysFreeRunTime);
    // The project page raises this when the operator has closed the load-finished message, not at
    // the moment the load itself ends.
    connect(project, &SysSetupProjectView::signalLoadProjectFinishForNetWork, network,
            &SysNetWorkMainPanel::slotLoadProjectFinishForNetWork);
    connect(network, &SysNetWorkMainPanel::signalChangePanel, this,
            &SysSetupMainPanel::slotChangePanelFormNetWork);
}

// Deletes the pages while this object is still a complete SysSetupMainPanel. A deleted child takes
// itself off its parent's list, so the QWidget destructor does not delete it a second time.
SysSetupMainPanel::~SysSetupMainPanel() {
    for (QWidget*& page : mPages) {
        delete page;
        page = nullptr;
    }
}

// This accessor and those below cast without a check. They are correct as long as the
// constructor's switch puts the matching class at the same index, so a change there must be
// repeated here.
SysSetupTopViewPanel* SysSetupMainPanel::topView() const {
    return static_cast<SysSetupTopViewPanel*>(mPages[Top]);
}
SysSetupProjectView* SysSetupMainPanel::projectView() const {
    return static_cast<SysSetupProjectView*>(mPages[Project]);
}
AudioSetupMain* SysSetupMainPanel::audioView() const {
    return static_cast<AudioSetupMain*>(mPages[Audio]);
}
SysVideoView* SysSetupMainPanel::videoView() const {
    return static_cast<SysVideoView*>(mPages[Video]);
}
SysLanguageView* SysSetupMainPanel::languageView() const {
    return static_cast<SysLanguageView*>(mPages[Language]);
}
SysDateTimeView* SysSetupMainPanel::dateTimeView() const {
    return static_cast<SysDateTimeView*>(mPages[DateTime]);
}
SysNetWorkMainPanel* SysSetupMainPanel::networkView() const {
    return static_cast<SysNetWorkMainPanel*>(mPages[Network]);
}
SysServiceView* SysSetupMainPanel::serviceView() const {
    return static_cast<SysServiceView*>(mPages[Service]);
}
SubVersionWindow* SysSetupMainPanel::versionView() const {
    return static_cast<SubVersionWindow*>(mPages[Version]);
}
SysOthersMainPanel* SysSetupMainPanel::othersView() const {
    return static_cast<SysOthersMainPanel*>(mPages[Others]);
}

// Returns the lowest index whose page is visible, or -1. In Qt a child counts as visible only
// while its ancestors are shown too, so -1 also comes back when this whole panel is hidden, even
// though a page is still chosen inside it.
int SysSetupMainPanel::shownPage() const {
    for (int i = 0; i < PageCount; ++i)
        if (mPages[i]->isVisible())
            return i;
    return -1;
}

// Goes through the pages in index order, so when the new page has a lower index than the old one,
// both are visible for a moment within the call. An index that matches no page hides them all.
void SysSetupMainPanel::showOnly(int index) {
    for (int i = 0; i < PageCount; ++i)
        mPages[i]->setVisible(i == index);
}

// The page is shown before it asks its controller for the project list and restores sorting and
// the marked row.
void SysSetupMainPanel::slotLoadSysProjectPanel() {
    showOnly(Project);
    projectView()->showProjectPanel();
}

// Does by hand what showOnly() does, so that the version data is filled in between hiding the old
// page and showing the new one. The loop covers Top to Others and relies on Version and Service
// lying outside that range; a page added after Others would need its own line here.
void SysSetupMainPanel::slotLoadSysVersionMainPanel() {
    for (int i = Top; i <= Others; ++i)
        mPages[i]->setVisible(false);
    // The version window refreshes its content each time it is opened.
    versionView()->iniData();
    mPages[Version]->setVisible(true);
    mPages[Service]->setVisible(false);
}

// Hidden pages are told as well, because nothing translates a page at the moment it is opened.
void SysSetupMainPanel::changeSystemLanguage() {
    topView()->changeSystemLanguage();
    languageView()->changeSystemLanguage();
    dateTimeView()->changeSystemLanguage();
    networkView()->changeSystemLanguage();
    videoView()->changeSystemLanguage();
    audioView()->changeSystemLanguage();
    projectView()->changeSystemLanguage();
    othersView()->changeSystemLanguage();
    versionView()->changeSystemLanguage();
    serviceView()->changeSystemLanguage();
}

void SysSetupMainPanel::changeIntputLanguageFont(QFont* font) {
    if (font)
        serviceView()->changeIntputLanguageFont(font);
}

void SysSetupMainPanel::setTabButton(VXPushbutton* button) {
    topView()->setTabButton(button);
    audioView()->setTabButton(button);
    versionView()->setTabButton(button);
    videoView()->setTabButton(button);
    projectView()->setTabButton(button);
}

// Refreshes the project list when the panel comes back with that page open. Because visibility
// depends on the ancestors, a call made before this panel is shown does nothing.
void SysSetupMainPanel::showSysMainPanel() {
    if (mPages[Project]->isVisible())
        projectView()->showProjectPanel();
}

// Asks whether the setup panel may be left, with the answer given through
// signalChangePanelFormNetWork. With the network page hidden the answer is true and is emitted
// before this call returns. Otherwise the page is asked and its reply is passed on later. The test
// uses isHidden(), which ignores the ancestors, so an open network page is still asked when the
// panel itself is not on screen. mPendingReturn stays untouched, which marks the request as not
// being a return to the top page.
void SysSetupMainPanel::postMessage1029() {
    // The network section asks about settings the operator has not applied; its reply comes through
    // slotChangePanelFormNetWork.
    if (mPages[Network]->isHidden())
        emit signalChangePanelFormNetWork(true);
    else
        networkView()->postMessage1029();
}

// Returns from an open page to the top page. If the top page is already showing, or the panel is
// hidden, nothing happens.
void SysSetupMainPanel::slotSysSetupButtonRelease() {
    bool pageShown = false;
    // Starting at Language skips the top page, which therefore has to stay before it in the page
    // order.
    for (int i = Language; i < PageCount; ++i)
        pageShown = pageShown || mPages[i]->isVisible();
    if (!pageShown)
        return;
    if (!mPages[Network]->isHidden()) {
        // Set before asking, so that an answer given within the call already finds the request
        // marked. The page change then waits for slotChangePanelFormNetWork.
        mPendingReturn = true;
        networkView()->postMessage1029();
        return;
    }
    showOnly(Top);
}

// Sorts the network page's answer by who asked. With a pending return, true leads to the top page
// and is also reported outside, while false merely drops the request and emits nothing. Without
// one, the question came from outside and the answer, true or false, is passed on with no change
// of page.
void SysSetupMainPanel::slotChangePanelFormNetWork(bool mayLeave) {
    if (mayLeave && mPendingReturn) {
        // Cleared before the page change and the signal, so that a listener that asks again from
        // its handler starts with no old request open.
        mPendingReturn = false;
        showOnly(Top);
        emit signalChangePanelFormNetWork(true);
    } else if (!mPendingReturn) {
        emit signalChangePanelFormNetWork(mayLeave);
    } else {
        // The operator kept the network page: the next leave request starts afresh.
        mPendingReturn = false;
    }
}

// ---- controllers --------------------------------------------------------------------------------

void SysSetupMainPanel::setSysBackLightController(ISysLCDController* controller) {
    // A null controller is ignored, so a lookup that found nothing leaves the page with the
    // controller it had. The setters below keep the same rule.
    if (controller)
        topView()->initializeLCDController(controller);
}
void SysSetupMainPanel::setSysLanguageController(ISysLanguageController* controller) {
    if (controller)
        languageView()->setLanguageController(controller);
}
void SysSetupMainPanel::setSysDateTimeController(ISysDateTimeController* controller) {
    if (controller)
        dateTimeView()->setDateTimeController(controller);
}
// IPv4, IPv6 and SNMP take the same controller type, so the compiler cannot catch a mix-up; the
// method called on the network page is what tells them apart.
void SysSetupMainPanel::setSysIPv4Controller(ISysNetWorkController* controller) {
    if (controller)
        networkView()->setIPv4Controller(controller);
}
void SysSetupMainPanel::setSysIPv6Controller(ISysNetWorkController* controller) {
    if (controller)
        networkView()->setIPv6Controller(controller);
}
void SysSetupMainPanel::setSysSNMPController(ISysNetWorkController* controller) {
    if (controller)
        networkView()->setSNMPController(controller);
}
// Two pages work with the video input, so this controller goes to the video page and to the others
// page, and both must be kept on the same one.
void SysSetupMainPanel::setSysVideoInputController(ISysVideoController* controller) {
    if (!controller)
        return;
    videoView()->setVideoInputController(controller);
    othersView()->setVideoInputController(controller);
}
void SysSetupMainPanel::setSysVideoFormatController(ISysVideoController* controller) {
    if (controller)
        videoView()->setVideoFormatController(controller);
}
void SysSetupMainPanel::setSysVideoOutputController(ISysVideoController* controller) {
    if (controller)
        videoView()->setVideoOutputController(controller);
}
void SysSetupMainPanel::setSysVideoTimeCodeController(ISysVideoController* controller) {
    if (controller)
        videoView()->setVideoTimeCodeController(controller);
}
void SysSetupMainPanel::setSubCameraController(ISubCameraController* controller) {
    if (controller)
        videoView()->setSubCameraController(controller);
}
void SysSetupMainPanel::setSysOthersController(ISysOthersController* controller) {
    if (controller)
        othersView()->setOthersController(controller);
}
void SysSetupMainPanel::setSysProjectController(ISysProjectController* controller) {
    if (controller)
        projectView()->setSysProjectController(controller);
}
void SysSetupMainPanel::setSysServiceController(ISysServiceController* controller) {
    if (controller)
        serviceView()->setServiceController(controller);
}
void SysSetupMainPanel::setSysVersionController(ISysVersionController* controller) {
    if (controller)
        versionView()->setSysVersionController(controller);
}
void SysSetupMainPanel::setAudioSetupController(ISubUIAudioSetupController* controller) {
    if (controller)
        audioView()->setAudioSetupController(controller);
}

namespace {
// Looks the manager up at each use and keeps no copy of the pointer. The result can be null, which
// is why the callers test it before asking for a controller.
ISysSetupManagerController* hub() {
    return ISysSetupManagerController::getInstance();
}
} // namespace

// The versions without a parameter fetch the controller themselves and pass it to the version
// above. A missing manager becomes a null controller, which that version ignores, so the call then
// has no effect.
void SysSetupMainPanel::setSysBackLightController() {
    setSysBackLightController(hub() ? hub()->getSysBackLightController() : nullptr);
}
void SysSetupMainPanel::setSysDateTimeController() {
    setSysDateTimeController(hub() ? hub()->getSysDateTimeController() : nullptr);
}
// The IPv4, IPv6 and SNMP versions use the same getter, so the network page's three parts are fed
// from one source.
void SysSetupMainPanel::setSysIPv4Controller() {
    setSysIPv4Controller(hub() ? hub()->getSysNetWorkController() : nullptr);
}
void SysSetupMainPanel::setSysIPv6Controller() {
    setSysIPv6Controller(hub() ? hub()->getSysNetWorkController() : nullptr);
}
void SysSetupMainPanel::setSysSNMPController() {
    setSysSNMPController(hub() ? hub()->getSysNetWorkController() : nullptr);
}
void SysSetupMainPanel::setSysOthersController() {
    setSysOthersController(hub() ? hub()->getSysOthersController() : nullptr);
}
void SysSetupMainPanel::setSysProjectController() {
    setSysProjectController(hub() ? hub()->getSysProjectController() : nullptr);
}
void SysSetupMainPanel::setSysServiceController() {
    setSysServiceController(hub() ? hub()->getSysServiceController() : nullptr);
}
void SysSetupMainPanel::setSysVersionController() {
    setSysVersionController(hub() ? hub()->getSysVersionController() : nullptr);
}
