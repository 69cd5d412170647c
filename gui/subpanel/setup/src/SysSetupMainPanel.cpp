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

#include <QLabel>
#include <QPainter>

namespace {
// Calls a page's operation when the page has it (the pending stand-ins have none).
bool callIf(QWidget* page, const char* name) {
    const QByteArray signature = QByteArray(name) + "()";
    if (page->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(page, name);
}
} // namespace

// ---- pending page -------------------------------------------------------------------------------

SysSetupPendingPage::SysSetupPendingPage(QFont* font, QString title, QWidget* parent)
    : VXCommonWidget(parent) {
    setFixedSize(1264, 702);
    mReturnArea = new VXVidodWidget(this);
    mReturnArea->setGeometry(8, 8, 296, 42);
    auto* icon = new QLabel(mReturnArea);
    icon->setGeometry(6, 4, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    mTitle = new QLabel(title, mReturnArea);
    mTitle->setGeometry(53, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (font) {
        font->setPixelSize(28);
        mTitle->setFont(*font);
    }
    connect(mReturnArea, &VXVidodWidget::signalReleased, this, [this](bool outside) {
        if (!outside)
            emit signalReturn();
    });
}

void SysSetupPendingPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(38, 38, 38));
    p.setPen(QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- frame --------------------------------------------------------------------------------------

SysSetupMainPanel::SysSetupMainPanel(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    const char* const pending[PageCount] = {nullptr,         "Language",    "Date/Time", "Network",
                                            nullptr,         "Audio Setup", nullptr,     nullptr,
                                            "About Orvanta", "Service"};
    for (int i = 0; i < PageCount; ++i) {
        QWidget* page = nullptr;
        if (i == Top)
            page = new SysSetupTopViewPanel(font, this);
        else if (i == Project)
            page = new SysSetupProjectView(font, this);
        else if (i == Others)
            page = new SysOthersMainPanel(font, this);
        else if (i == Video)
            page = new SysVideoView(font, this);
        else if (i == Network)
            page = new SysNetWorkMainPanel(font, this);
        else if (i == Language)
            page = new SysLanguageView(font, this);
        else if (i == DateTime)
            page = new SysDateTimeView(font, this);
        else if (i == Audio)
            page = new AudioSetupMain(font, this);
        else if (i == Version)
            page = new SubVersionWindow(font, this);
        else if (i == Service)
            page = new SysServiceView(font, this);
        else
            page = new SysSetupPendingPage(font, tr(pending[i]), this);
        page->move(0, 0);
        page->setVisible(i == Top);
        mPages[i] = page;
    }

    SysSetupTopViewPanel* top = topView();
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

    for (int i = Language; i < PageCount; ++i)
        if (auto* p = qobject_cast<SysSetupPendingPage*>(mPages[i]))
            connect(p, &SysSetupPendingPage::signalReturn, this,
                    &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(projectView(), &SysSetupProjectView::signalProjectReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(othersView(), &SysOthersMainPanel::signalReturnTopMenuWidget, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);

    connect(versionView(), &SubVersionWindow::signalSubVersionReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(serviceView(), &SysServiceView::signalServiceReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    SysVideoView* video = videoView();
    auto* audio = static_cast<AudioSetupMain*>(mPages[Audio]);
    connect(audio, &AudioSetupMain::signalAudioSetupReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(video, &SysVideoView::signalVideoOnComposite, audio, &AudioSetupMain::signalVideoOnComposite);
    connect(video, &SysVideoView::signalVideoOnRGB, audio, &AudioSetupMain::signalVideoOnRGB);
    connect(video, &SysVideoView::signalVideoOnCompositeForInputChannelOnInitial, audio,
            &AudioSetupMain::signalVideoOnCompositeForInputChannelOnInitial);
    connect(video, &SysVideoView::signalVideoOnRGBForInputChannelOnInitial, audio,
            &AudioSetupMain::signalVideoOnRGBForInputChannelOnInitial);
    connect(audio, &AudioSetupMain::signalAudioIncludeCorrectType, video,
            &SysVideoView::signalAudioIncludeCorrectType);
    connect(video, &SysVideoView::signalVideoSetupReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(video, &SysVideoView::signalVideoOnRGB, this, &SysSetupMainPanel::signalVideoOnRGB);
    connect(video, &SysVideoView::signalVideoOnComposite, this, &SysSetupMainPanel::signalVideoOnComposite);
    connect(video, &SysVideoView::signalInputNameChangedForEmbedded, this,
            &SysSetupMainPanel::signalInputNameChangedForEmbedded);
    connect(video, &SysVideoView::signalSysLocalTime, this, &SysSetupMainPanel::signalSysLocalTime);
    connect(video, &SysVideoView::signalSysFreeRunTime, this, &SysSetupMainPanel::signalSysFreeRunTime);
    connect(this, &SysSetupMainPanel::signalUpdateVideoOutput, video, &SysVideoView::signalUpdateVideoOutput);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, video,
            &SysVideoView::signalStreamingLiveIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingRecIsStart, video,
            &SysVideoView::signalStreamingRecIsStart);
    connect(this, &SysSetupMainPanel::signalRecordingRecIsStart, video,
            &SysVideoView::signalRecordingRecIsStart);

    connect(languageView(), &SysLanguageView::signalLanguageReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    SysDateTimeView* dateTime = dateTimeView();
    connect(dateTime, &SysDateTimeView::signalReturnButtonClicked, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(dateTime, &SysDateTimeView::signalDateTimeChanged, video, &SysVideoView::signalDataTimeChanged);
    connect(dateTime, &SysDateTimeView::signalRebootSystem, this, &SysSetupMainPanel::signalRebootSystem);
    connect(this, &SysSetupMainPanel::signalSetTimeBeforeReboot, dateTime,
            &SysDateTimeView::slotSetTimeBeforeReboot);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, dateTime,
            &SysDateTimeView::slotLiveIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingRecIsStart, dateTime, &SysDateTimeView::slotRecIsStart);
    connect(this, &SysSetupMainPanel::signalRecordingRecIsStart, dateTime,
            &SysDateTimeView::slotIsReccording);

    SysNetWorkMainPanel* network = networkView();
    connect(network, &SysNetWorkMainPanel::signalNetWorkReturn, this,
            &SysSetupMainPanel::slotLoadSysSetupTopViewPanel);
    connect(network, &SysNetWorkMainPanel::signalChangePanel, this,
            &SysSetupMainPanel::slotChangePanelFormNetWork);
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, network,
            &SysNetWorkMainPanel::slotLiveIsStart);
    connect(projectView(), &SysSetupProjectView::signalLoadProjectFinishForNetWork, network,
            &SysNetWorkMainPanel::slotLoadProjectFinishForNetWork);

    SysSetupProjectView* project = projectView();
    connect(this, &SysSetupMainPanel::signalStreamingLiveIsStart, project,
            &SysSetupProjectView::slotLiveIsStart);
    connect(this, &SysSetupMainPanel::signalStreamingRecIsStart, project,
            &SysSetupProjectView::slotRecIsStart);
    connect(this, &SysSetupMainPanel::signalRecordingRecIsStart, project,
            &SysSetupProjectView::slotRecordingRecIsStart);
}

SysSetupMainPanel::~SysSetupMainPanel() {
    for (QWidget*& page : mPages) {
        delete page;
        page = nullptr;
    }
}

SysSetupTopViewPanel* SysSetupMainPanel::topView() const {
    return static_cast<SysSetupTopViewPanel*>(mPages[Top]);
}
SysSetupProjectView* SysSetupMainPanel::projectView() const {
    return static_cast<SysSetupProjectView*>(mPages[Project]);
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

int SysSetupMainPanel::shownPage() const {
    for (int i = 0; i < PageCount; ++i)
        if (mPages[i]->isVisible())
            return i;
    return -1;
}

void SysSetupMainPanel::showOnly(int index) {
    for (int i = 0; i < PageCount; ++i)
        mPages[i]->setVisible(i == index);
}

void SysSetupMainPanel::slotLoadSysProjectPanel() {
    showOnly(Project);
    projectView()->showProjectPanel();
}

void SysSetupMainPanel::slotLoadSysVersionMainPanel() {
    for (int i = Top; i <= Others; ++i)
        mPages[i]->setVisible(false);
    // The version window refreshes its content each time it is opened; it comes with its own page.
    callIf(mPages[Version], "iniData");
    mPages[Version]->setVisible(true);
    mPages[Service]->setVisible(false);
}

void SysSetupMainPanel::changeSystemLanguage() {
    topView()->changeSystemLanguage();
    for (int i = Language; i < PageCount; ++i)
        callIf(mPages[i], "changeSystemLanguage");
}

void SysSetupMainPanel::changeIntputLanguageFont(QFont* font) {
    if (font && mPages[Service]->metaObject()->indexOfMethod("changeIntputLanguageFont(QFont*)") >= 0)
        QMetaObject::invokeMethod(mPages[Service], "changeIntputLanguageFont", Q_ARG(QFont*, font));
}

void SysSetupMainPanel::setTabButton(VXPushbutton* button) {
    topView()->setTabButton(button);
    videoView()->setTabButton(button);
    static_cast<AudioSetupMain*>(mPages[Audio])->setTabButton(button);
    versionView()->setTabButton(button);
    projectView()->setTabButton(button);
}

void SysSetupMainPanel::showSysMainPanel() {
    if (mPages[Project]->isVisible())
        projectView()->showProjectPanel();
}

void SysSetupMainPanel::postMessage1029() {
    // The network section asks about settings not applied yet; its reply comes through
    // slotChangePanelFormNetWork.
    if (mPages[Network]->isHidden())
        emit signalChangePanelFormNetWork(true);
    else
        networkView()->postMessage1029();
}

void SysSetupMainPanel::slotSysSetupButtonRelease() {
    bool pageShown = false;
    for (int i = Language; i < PageCount; ++i)
        pageShown = pageShown || mPages[i]->isVisible();
    if (!pageShown)
        return;
    if (!mPages[Network]->isHidden()) {
        mPendingReturn = true;
        networkView()->postMessage1029();
        return;
    }
    showOnly(Top);
}

void SysSetupMainPanel::slotChangePanelFormNetWork(bool mayLeave) {
    if (mayLeave && mPendingReturn) {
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
void SysSetupMainPanel::setSysIPv4Controller(ISysNetWorkController* controller) {
    networkView()->setIPv4Controller(controller);
}
void SysSetupMainPanel::setSysIPv6Controller(ISysNetWorkController* controller) {
    networkView()->setIPv6Controller(controller);
}
void SysSetupMainPanel::setSysSNMPController(ISysNetWorkController* controller) {
    networkView()->setSNMPController(controller);
}
void SysSetupMainPanel::setSysVideoInputController(ISysVideoController* controller) {
    if (!controller)
        return;
    othersView()->setVideoInputController(controller);
    videoView()->setVideoInputController(controller);
}
void SysSetupMainPanel::setSysVideoFormatController(ISysVideoController* controller) {
    videoView()->setVideoFormatController(controller);
}
void SysSetupMainPanel::setSysVideoOutputController(ISysVideoController* controller) {
    videoView()->setVideoOutputController(controller);
}
void SysSetupMainPanel::setSysVideoTimeCodeController(ISysVideoController* controller) {
    videoView()->setVideoTimeCodeController(controller);
}
void SysSetupMainPanel::setSubCameraController(ISubCameraController* controller) {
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
    serviceView()->setServiceController(controller);
}
void SysSetupMainPanel::setSysVersionController(ISysVersionController* controller) {
    versionView()->setSysVersionController(controller);
}
void SysSetupMainPanel::setAudioSetupController(ISubUIAudioSetupController* controller) {
    if (controller)
        static_cast<AudioSetupMain*>(mPages[Audio])->setAudioSetupController(controller);
}

namespace {
ISysSetupManagerController* hub() {
    return ISysSetupManagerController::getInstance();
}
} // namespace

void SysSetupMainPanel::setSysBackLightController() {
    setSysBackLightController(hub() ? hub()->getSysBackLightController() : nullptr);
}
void SysSetupMainPanel::setSysDateTimeController() {
    setSysDateTimeController(hub() ? hub()->getSysDateTimeController() : nullptr);
}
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
