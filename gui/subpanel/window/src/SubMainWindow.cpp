/*
 * Runs the sub panel's main window and links its pages, the main controller and the on-screen
 * keyboard. The constructor shows the splash, builds the widgets, creates the main controller and
 * then the keyboard, and wires them together last, because the wiring reads all of them. The
 * controllers reach the pages later, when the main controller reports its data complete, and the
 * setup callbacks hand over the settings group by group. Pages are addressed by method name, so
 * one that lacks a method drops out without special handling. The destructor takes the parts down
 * so that users go before what they use.
 */
#include <subpanelwindow/SubMainWindow.h>

#include "PageCalls.h"

#include <subpanelcamera/SubCameraController.h>
#include <subpanelcommon/ISubCameraController.h>
#include <subpanelfx/SubEffectController.h>
#include <subpanelfx/SubLogoController.h>
#include <subpanelfx/SubTitleController.h>
#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelshell/AudioManagerController.h>
#include <subpanelshell/ShellLog.h>
#include <subpanelshell/SoftKeyBoardController.h>
#include <subpanelshell/SubMainController.h>
#include <subpanelshell/SubMediaPlayerController.h>
#include <subpanelshell/SubStreamingController.h>
#include <subpanelshell/SubUIAudioAccessController.h>
#include <subpanelshell/SubUIAudioInputListController.h>
#include <subpanelshell/SubUIAudioMixerController.h>
#include <subpanelshell/SubUIAudioSetupController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXToolTip.h>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTranslator>
#include <QVBoxLayout>

#include <ctime>

using pagecall::call;
using pagecall::connectIf;
using pagecall::Pointer;

// These follow the numbering of mTabs, where 6 to 10 are input, camera, title, effect and logo.
// The TAB_ codes count differently: there 6 is the media player and TAB_INPUT is 1, so the two
// numberings must not be mixed.
const unsigned char SubMainWindow::m_dynamicTabIndex[5] = {6, 7, 8, 9, 10};

namespace {
// The translation folder under the installation prefix (which already lies inside the system root).
QString translationFolder(const QString& prefix) {
    return prefix + "/share/orvanta/translations/SubPanel/";
}
} // namespace

SubMainWindow::SubMainWindow(QWidget* parent) : QMainWindow(parent) {
    // Shown before anything else is built, so that the box shows it at once.
    createStartDialog();

    if (objectName().isEmpty())
        setObjectName("MainWindow");
    setWindowModality(Qt::NonModal);
    resize(1280, 800);
    setMinimumSize(0, 0);
    setMaximumSize(1280, 800);
    setContextMenuPolicy(Qt::NoContextMenu);
    mCentral = new QWidget(this);
    mCentral->setObjectName("centralWidget");
    mCentral->setEnabled(true);
    mCentral->setLayoutDirection(Qt::LeftToRight);
    setCentralWidget(mCentral);
    setWindowTitle(QCoreApplication::translate("MainWindow", "SubWindow"));
    QMetaObject::connectSlotsByName(this);
    // Sets the minimum and the maximum size together, so the window stays at 1280 x 768 and the
    // 800 pixel height given above no longer applies.
    setFixedSize(1280, 768);
    // The #CentralWidget selector in the style sheet matches the object name with its case, so the
    // earlier "centralWidget" is replaced before the sheet is set. With the old name the black
    // background would not apply.
    mCentral->setObjectName("CentralWidget");
    mCentral->setStyleSheet("QWidget#CentralWidget {background-color: rgb(0, 0, 0);}");

    mSystemFont.setPixelSize(24);
    mTabContainer = new QWidget(this);
    mTabContainer->setObjectName("SubTabContainer");

    // The widgets come before initialize(), which already calls and connects entries of mPages.
    setupWidgets();

    VXToolTip::s_mainWindow = this;

    initialize();

    // The sub panel's own input context calls the keyboard service in process.
    mSoftKeyBoardController = new SoftKeyBoardController(false);
    // The input context is one shared object reached through instance(). It keeps using the
    // service set here until the destructor clears it. Calling winId() also makes the native
    // window exist at this point, ahead of the first show.
    VXInputContext* context = VXInputContext::instance();
    context->setSoftKeyBoard(mSoftKeyBoardController);
    context->setWindowID(winId());

    // The keyboard window stands above the window's overlays: a window of its own, never focused.
    mSoftKeyBoard = new SoftKeyBoardWindow(this);
    // The keyboard has this window as its parent, and Qt::Tool makes it a top-level window all the
    // same. Because it refuses focus, the field being typed into keeps the focus while keys are
    // tapped.
    mSoftKeyBoard->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    mSoftKeyBoard->setWindowTitle("SoftKeyBoardWindow");
    // The mixer page and the main controller both receive the keyboard window itself, so this has
    // to wait until it has been created. It remains this window's object, which the destructor
    // deletes.
    call(mPages[SubPages::AudioMixer], "setSoftKeyBoardWindowHandle(SoftKeyBoardWindow*)",
         Pointer("SoftKeyBoardWindow*", mSoftKeyBoard).arg());
    if (mMainController)
        mMainController->setSoftKeyBoardWindowHandle(mSoftKeyBoard);

    // Has to follow both initialize(), which sets mMainController, and the creation of the
    // keyboard window, whose closed signal is connected inside. The pages' signals and slots are
    // looked up once, at this moment.
    connectSignalsAndSlots();

    // Enters the audio mixer as the first tab through the same slot that its button's release
    // calls, so start-up and a tap take one path. It runs after the wiring, so signals raised on
    // entry already have their receivers.
    slotReleaseAudioMixerTab(false);
}

// Deletes the parts by hand instead of leaving them to the clean-up of child objects, which would
// run only after this body and in no order that respects who uses whom. The main controller and
// the input settings adapter have no parent, so nothing else would delete them.
SubMainWindow::~SubMainWindow() {
    const char* module = "[SubMainWindow][~SubMainWindow]";
    SUB_SHELL_LOG(module, " sub beginDestructor ");
    SUB_SHELL_LOG(module, " sub A Destr ");
    // The keyboard window and the input context go before the service object they call.
    delete mSoftKeyBoard;
    mSoftKeyBoard = nullptr;
    // The shared input context is not deleted here, so its pointer to the keyboard service is
    // cleared before the service goes. In the other order it would hold a dangling pointer.
    VXInputContext::instance()->setSoftKeyBoard(nullptr);
    delete mSoftKeyBoardController;
    mSoftKeyBoardController = nullptr;
    SUB_SHELL_LOG(module, " sub B Destr ");
    // The pages may hold the controllers the main controller owns: they go first.
    for (QWidget*& page : mPages) {
        // Deleting a widget also takes it out of its parent's list of children, so the later
        // clean-up of this window does not reach it a second time. The loop variable is a
        // reference, so the null lands in mPages itself.
        delete page;
        page = nullptr;
    }
    // The tab records keep page pointers of their own, which would otherwise still refer to the
    // widgets just deleted.
    for (TabRecord& record : mTabs)
        record.page = nullptr;
    delete mMainController;
    mMainController = nullptr;
    // The camera pages were given this pointer in slotVideoInputCallBack(), so it goes after them.
    // If that callback never came it is null, and deleting null does nothing.
    delete mVideoInputSettings;
    mVideoInputSettings = nullptr;
    SUB_SHELL_LOG(module, " sub C Destr ");
    SUB_SHELL_LOG(module, " sub endDestructor ");
}

// ---- start splash -------------------------------------------------------------------------------

void SubMainWindow::createStartDialog() {
    mStartDialog = new QDialog(this, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    mStartDialog->setObjectName("SubStartDialog");
    mStartDialog->setWindowTitle("SubStartDialog");
    mStartDialog->setStyleSheet("background:black");
    // The area is 1920 wide and 1848 high, which is 1080 plus 768. The logos are centred in those
    // two bands: (1920 - 500) / 2 = 710 across, (1080 - 120) / 2 = 480 down for the upper one, and
    // 1080 + (768 - 120) / 2 = 1404 for the lower.
    mStartDialog->setGeometry(0, 0, 1920, 1848);
    auto* upper = new QLabel(mStartDialog);
    upper->setStyleSheet("background: url(:/LOGO)");
    upper->setGeometry(710, 480, 500, 120);
    auto* lower = new QLabel(mStartDialog);
    lower->setStyleSheet("background: url(:/LOGO)");
    lower->setGeometry(710, 1404, 500, 120);
    mProgressLabel = new QLabel(mStartDialog);
    mProgressLabel->setObjectName("SubStartProgress");
    mProgressLabel->setGeometry(428, 25, 1064, 1030);
    // The progress steps are drawn under the logos, which stay in sight in front of them.
    mProgressLabel->lower();
    // One style sheet per progress step, split at the commas, so no entry may contain a comma
    // itself. The first is used at the end of this method, the second when the main controller's
    // data has been handed out and the third with the version callback.
    mProgressList =
        QString("background: url(:/Progress30),background: url(:/Progress31),background: url(:/Progress32)")
            .split(",");
    mStartDialog->show();
    mStartDialog->move(0, 0);
    SUB_SHELL_LOG("[SubMainWindow]", " show StartDialog(Splash) ");
    ChangeProgressimage();
}

// Takes the next step off the front of the list, so each image is shown once and in order. When
// the list is used up a further call leaves the last image standing, which makes repeated
// callbacks harmless.
void SubMainWindow::ChangeProgressimage() {
    if (mProgressList.isEmpty() || !mProgressLabel)
        return;
    mProgressLabel->setStyleSheet(mProgressList.takeFirst());
}

// Runs on the main controller's start signal. A splash that is already hidden, for instance after
// slotPowerOff() closed it, returns early, so the benchmark line is logged only when this call
// really closes it.
void SubMainWindow::slotcloseStartDialog() {
    if (!mStartDialog || mStartDialog->isHidden())
        return;
    mStartDialog->close();
    SUB_SHELL_LOG("[SubMainWindow]", " close StartDialog(Splash) ");
    // The start-up benchmark's mark, in the monotonic clock every process of the machine shares.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanoseconds are padded to nine digits so that they read as a decimal fraction: 12 s and
    // 5000000 ns print as 12.005000000, where an unpadded value would look like 12.5.
    SUB_SHELL_LOG("[SubMainWindow]", "the sub panel is ready (its splash closed) at monotonic %lld.%09ld",
                  static_cast<long long>(now.tv_sec), now.tv_nsec);
}

// ---- controllers --------------------------------------------------------------------------------

void SubMainWindow::initialize() {
    // Created without a parent, so this window's destructor has to delete it, and does so after
    // the pages that hold its controllers.
    mMainController = new SubMainController();
    mMainController->initialize();
    SubMainController* main = mMainController;
    connect(main, &SubMainController::signalInitSuccess, this, &SubMainWindow::slotInitializeWindowsCtrl);
    connect(main, &SubMainController::signalSetSysProjectController, this,
            &SubMainWindow::slotSetSysProjectController);
    connect(main, &SubMainController::signalsLanguageCallBack, this, &SubMainWindow::slotLanguageCallBack);
    connect(main, &SubMainController::signalsDateTimeCallBack, this, &SubMainWindow::slotDateTimeCallBack);
    connect(main, &SubMainController::signalsIPv4CallBack, this, &SubMainWindow::slotIPv4CallBack);
    connect(main, &SubMainController::signalsIPv6CallBack, this, &SubMainWindow::slotIPv6CallBack);
    connect(main, &SubMainController::signalsSNMPCallBack, this, &SubMainWindow::slotSNMPCallBack);
    connect(main, &SubMainController::signalsVideoInputCallBack, this,
            &SubMainWindow::slotVideoInputCallBack);
    connect(main, &SubMainController::signalsVideoFormatCallBack, this,
            &SubMainWindow::slotVideoFormatCallBack);
    connect(main, &SubMainController::signalsVideoOutputCallBack, this,
            &SubMainWindow::slotVideoOutputCallBack);
    connect(main, &SubMainController::signalsVideoTimeCodeCallBack, this,
            &SubMainWindow::slotVideoTimeCodeCallBack);
    connect(main, &SubMainController::signalsOthersCallBack, this, &SubMainWindow::slotOthersCallBack);
    connect(main, &SubMainController::signalsServiceCallBack, this, &SubMainWindow::slotServiceCallBack);
    connect(main, &SubMainController::signalsVersionCallBack, this, &SubMainWindow::slotVersionCallBack);
    connect(main, &SubMainController::signalsBackLightCallBack, this, &SubMainWindow::slotBackLightCallBack);
    connect(main, &SubMainController::signalsChangeSystemLanguage, this,
            &SubMainWindow::slotChangeSystemLanguage);
    connect(main, &SubMainController::signalsSystemTimerChanged, this,
            &SubMainWindow::slotSystemTimerChanged);
    connect(main, &SubMainController::signalShowMessageDialog, this, &SubMainWindow::slotShowMessageDialog);
    connect(main, &SubMainController::signalTakeStart, this, &SubMainWindow::slotTakeStart);
    connect(main, &SubMainController::signalTakeFinished, this, &SubMainWindow::slotTakeFinished);
    connect(main, &SubMainController::signalSetTransitionRate, this, &SubMainWindow::slotSetTransitionRate);
    // This connection goes by name because the input list may be a placeholder without the signal.
    // Those above name members of a known class and are checked by the compiler.
    connectIf(mPages[SubPages::InputList], SIGNAL(signalInputSliderValueToMixerController(int32_t, int32_t)),
              main, SLOT(slotSetFader5ValueByInput(int32_t, int32_t)));
    // The media player page gets the main controller itself already here. Its own controller
    // follows in slotInitializeWindowsCtrl(), so the page must cope with having the first without
    // the second for a while.
    call(mPages[SubPages::MediaPlayer], "setSubMainControllerInstance(SubMainController*)",
         Pointer("SubMainController*", main).arg());
}

void SubMainWindow::slotInitializeWindowsCtrl() {
    SUB_SHELL_LOG("[SubMainWindow][slotInitializeWindowsCtrl]", " sub panel data complete");
    // Hands the controllers to their pages once the main controller has its data. Each source is
    // tested on its own, so a missing registry or streaming controller skips only the calls that
    // depend on it, while the binders and the progress step still run.
    SubMainController* main = mMainController;
    AudioManagerController* registry = main ? main->getIManagerControllerInstance() : nullptr;
    if (registry) {
        // Pointer stores the address as void*, so no conversion happens at the call. The pointer
        // must therefore already be of exactly the type named in the string: an interface base can
        // lie at another address than the object, and the static_cast applies that offset. A
        // mismatch would compile and hand the page a wrong address.
        const Pointer mixer("ISubUIAudioMixerController*",
                            static_cast<ISubUIAudioMixerController*>(registry->getAudioMixerController()));
        const Pointer setup("ISubUIAudioSetupController*", registry->getAudioSetupController());
        const Pointer access("ISubUIAudioAccessController*",
                             static_cast<ISubUIAudioAccessController*>(registry->getAudioAccessController()));
        const Pointer inputList(
            "ISubUIAudioInputListController*",
            static_cast<ISubUIAudioInputListController*>(registry->getAudioInputListController()));
        const Pointer effect("ISubEffectController*",
                             static_cast<ISubEffectController*>(registry->getSubEffectController()));
        const Pointer logo("ISubLogoController*",
                           static_cast<ISubLogoController*>(registry->getSubLogoController()));
        const Pointer camera("ISubCameraController*",
                             static_cast<ISubCameraController*>(registry->getCameraController()));
        const Pointer title("ISubTitleController*",
                            static_cast<ISubTitleController*>(registry->getSubTitleController()));
        call(mPages[SubPages::AudioMixer], "loadAudioMixerController(ISubUIAudioMixerController*)",
             mixer.arg());
        call(mPages[SubPages::SystemSetup], "setAudioSetupController(ISubUIAudioSetupController*)",
             setup.arg());
        call(mPages[SubPages::AudioAccess], "setAudioAccessController(ISubUIAudioAccessController*)",
             access.arg());
        call(mPages[SubPages::InputList], "setAudioInputController(ISubUIAudioInputListController*)",
             inputList.arg());
        // The effect controller goes to two pages, as the camera page takes it beside its own
        // camera controller.
        call(mPages[SubPages::Effect], "setEffectController(ISubEffectController*)", effect.arg());
        call(mPages[SubPages::Camera], "setEffectController(ISubEffectController*)", effect.arg());
        call(mPages[SubPages::Logo], "setSubLogoController(ISubLogoController*)", logo.arg());
        // One camera controller is shared by four pages: camera, system setup, camera setup and
        // tracking setup. None of them owns it, since it comes from the main controller's
        // registry.
        call(mPages[SubPages::Camera], "loadSubCameraController(ISubCameraController*)", camera.arg());
        call(mPages[SubPages::SystemSetup], "setSubCameraController(ISubCameraController*)", camera.arg());
        call(mPages[SubPages::CameraSetup], "loadSubCameraSetupController(ISubCameraController*)",
             camera.arg());
        call(mPages[SubPages::TrackSetup], "loadSubTrackSetupController(ISubCameraController*)",
             camera.arg());
        call(mPages[SubPages::Title], "setISubTitleController(ISubTitleController*)", title.arg());
    }
    if (main && main->getISubStreamingControllerInstance())
        call(mPages[SubPages::Streaming], "loadStreamingController(SubStreamingController*)",
             Pointer("SubStreamingController*", main->getISubStreamingControllerInstance()).arg());
    if (main && main->getISubRecordingControllerInstance())
        call(mPages[SubPages::Recording], "loadRecordingController(SubRecordingController*)",
             Pointer("SubRecordingController*", main->getISubRecordingControllerInstance()).arg());
    if (main && main->getISubMediaPlayerControllerInstance())
        call(mPages[SubPages::MediaPlayer], "setSubMediaPlayerController(ISubMediaPlayerController*)",
             Pointer("ISubMediaPlayerController*", main->getISubMediaPlayerControllerInstance()).arg());
    // The views' own binders, for the controllers whose types only they know.
    for (int p = 0; p < SubPages::Count; ++p)
        SubPages::bind(static_cast<SubPages::Page>(p), mPages[p], main);
    ChangeProgressimage();
}

// ---- system setup callbacks ---------------------------------------------------------------------

namespace {
// Hands the setup page one group's controller. The controllers the shell knows (languages, video) go by
// their type; the others' types belong to the setup views, whose binder hands them, so the window only
// names the group.
void handSetup(QWidget* setupPage, const char* setter) {
    call(setupPage, setter);
}
} // namespace

namespace {
// The camera pages' view of the setup's input settings: the record of a port, or none.
class VideoInputSettings : public ISubVideoInputSettings {
public:
    // Only borrows the controller. Calling it again redirects the adapter, and pages that already
    // hold the adapter see the new controller on their next lookup.
    void setController(ISysVideoController* controller) { mController = controller; }
    // Gives null when no controller is set or the port has no entry, so callers must test the
    // result. The record still belongs to the map's smart pointer: it should be read at once and
    // not kept, because a change of the settings may release it.
    const SystemSetupDef::tagSystemVideoInputSetting* inputSetting(int port) const override {
        if (!mController)
            return nullptr;
        const ISysVideoController::InputMap* settings = mController->getVideoSetupInputData();
        auto it = settings->find(port);
        return it == settings->end() ? nullptr : it.value().get();
    }

private:
    ISysVideoController* mController = nullptr;
};

// Follows the chain from the main controller through the setup manager and gives null as soon as
// either link is missing, which lets the four video callbacks share one check.
ISysVideoController* videoController(SubMainController* main) {
    return main && main->getSubSysManageController()
               ? main->getSubSysManageController()->getSysVideoController()
               : nullptr;
}
} // namespace

void SubMainWindow::slotSetSysProjectController() {
    handSetup(mPages[SubPages::SystemSetup], "setSysProjectController()");
}
// When the main controller or its setup manager is missing, the page is still called, with a null
// language controller. The setter on the page has to accept that.
void SubMainWindow::slotLanguageCallBack() {
    ISysLanguageController* languages =
        mMainController && mMainController->getSubSysManageController()
            ? mMainController->getSubSysManageController()->getSysLanguageController()
            : nullptr;
    call(mPages[SubPages::SystemSetup], "setSysLanguageController(ISysLanguageController*)",
         Pointer("ISysLanguageController*", languages).arg());
}
void SubMainWindow::slotDateTimeCallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysDateTimeController()");
}
void SubMainWindow::slotIPv4CallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysIPv4Controller()");
}
void SubMainWindow::slotIPv6CallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysIPv6Controller()");
}
void SubMainWindow::slotSNMPCallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysSNMPController()");
}
// The setup page is called in every case, even with a null controller, whereas the camera pages
// are reached only when there is a controller to read from.
void SubMainWindow::slotVideoInputCallBack() {
    ISysVideoController* video = videoController(mMainController);
    const Pointer controller("ISysVideoController*", video);
    call(mPages[SubPages::SystemSetup], "setSysVideoInputController(ISysVideoController*)", controller.arg());
    // The camera pages read the input settings through an adapter that asks the controller each time,
    // so a later list of the setup is seen without a new hand-out.
    if (!video)
        return;
    // The adapter is made once and then reused. Pages keep the pointer from an earlier callback,
    // so replacing the object on each callback would leave them with a deleted one.
    if (!mVideoInputSettings)
        mVideoInputSettings = new VideoInputSettings();
    // The cast relies on mVideoInputSettings having been created as a VideoInputSettings just
    // above. If another class were stored there, this line would have to change with it.
    static_cast<VideoInputSettings*>(mVideoInputSettings)->setController(video);
    const Pointer settings("ISubVideoInputSettings*", mVideoInputSettings);
    for (SubPages::Page p : {SubPages::Camera, SubPages::CameraSetup, SubPages::TrackSetup})
        call(mPages[p], "loadVideoSetupInputController(ISubVideoInputSettings*)", settings.arg());
}
// Format, output and time code all pass the same video controller. It is the name of the setter
// that tells the setup page which group of settings has arrived.
void SubMainWindow::slotVideoFormatCallBack() {
    call(mPages[SubPages::SystemSetup], "setSysVideoFormatController(ISysVideoController*)",
         Pointer("ISysVideoController*", videoController(mMainController)).arg());
}
void SubMainWindow::slotVideoOutputCallBack() {
    call(mPages[SubPages::SystemSetup], "setSysVideoOutputController(ISysVideoController*)",
         Pointer("ISysVideoController*", videoController(mMainController)).arg());
}
void SubMainWindow::slotVideoTimeCodeCallBack() {
    call(mPages[SubPages::SystemSetup], "setSysVideoTimeCodeController(ISysVideoController*)",
         Pointer("ISysVideoController*", videoController(mMainController)).arg());
}
void SubMainWindow::slotOthersCallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysOthersController()");
}
void SubMainWindow::slotServiceCallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysServiceController()");
}
void SubMainWindow::slotVersionCallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysVersionController()");
    ChangeProgressimage();
}
void SubMainWindow::slotBackLightCallBack() {
    handSetup(mPages[SubPages::SystemSetup], "setSysBackLightController()");
}

// ---- language, timers, relays -------------------------------------------------------------------

void SubMainWindow::slotChangeSystemLanguage(SystemSetupDef::emSystemLanguageType language) {
    // The translation folder is derived from the main controller's prefix path, so without a
    // controller nothing of the switch is done, not even the fonts.
    if (!mMainController)
        return;
    const QString folder = translationFolder(mMainController->getPrefixPath());
    QString file;
    // Value 1 selects English and 2 Chinese, each with its own font family and catalogue. Any
    // other value leaves the family and the loaded catalogues as they are, but the labels and
    // pages further down are still refreshed.
    if (language == 1) {
        mSystemFont.setFamily("KDT");
        file = "en.qm";
    } else if (language == 2) {
        mSystemFont.setFamily("DFHeiW5-A");
        file = "cn.qm";
    }
    // The translator is created on the first switch and reused afterwards. Loading replaces its
    // former content, so it carries one language at a time.
    if (!mTranslator)
        mTranslator = new QTranslator(this);
    if (!file.isEmpty() && mTranslator->load(file, folder, QString(), QString()))
        QCoreApplication::installTranslator(mTranslator);
    // The camera, effect, file manager and setup views carry their catalogues inside their libraries.
    const QString suffix = language == 1 ? "en" : language == 2 ? "cn" : QString();
    if (!suffix.isEmpty()) {
        // The pairs hold the addresses of the member pointers, so a translator created in the loop
        // is stored in its member and found again at the next switch. For English the camera entry
        // loads ":/translations/subpanel_camera_en.qm". A catalogue that fails to load is not
        // installed, and the others carry on.
        for (auto [translator, catalogue] :
             {std::make_pair(&mCameraTranslator, "subpanel_camera"),
              std::make_pair(&mFxTranslator, "subpanel_fx"),
              std::make_pair(&mFileManagerTranslator, "subpanel_filemanager"),
              std::make_pair(&mSetupTranslator, "subpanel_setup")}) {
            if (!*translator)
                *translator = new QTranslator(this);
            if ((*translator)->load(QString(":/translations/%1_%2.qm").arg(catalogue, suffix)))
                QCoreApplication::installTranslator(*translator);
        }
        // The audio views' catalogue is installed beside the window's own.
        if (!mAudioTranslator)
            mAudioTranslator = new QTranslator(this);
        // The audio catalogue is a file in the translation folder, SubPanelAudio_en or
        // SubPanelAudio_cn by name, not a built-in resource like the four above. Qt asks the most
        // recently installed translator first, so this one is asked ahead of them.
        if (mAudioTranslator->load(QStringLiteral("SubPanelAudio_") + suffix, folder, QString(), QString()))
            QCoreApplication::installTranslator(mAudioTranslator);
    }
    // tr() looks its texts up at the moment of the call, so this message and the tab labels below
    // have to come after the catalogues are loaded. Set earlier, they would appear in the previous
    // language.
    VXLineEdit::setLimitMessage(tr("The following characters cannot be entered."),
                                tr("You can only enter up to 1% characters."));
    mSystemFont.setPixelSize(24);
    setFont(mSystemFont);
    for (int index : {6, 7, 8, 9, 10, 3, 2, 0, 1})
        mTabs[index].button->setFont(mSystemFont);
    mTabs[6].button->setText(tr("Input"));
    mTabs[7].button->setText(tr("Camera"));
    // The title and logo captions depend on the layer flags, so a language switch keeps the
    // current layer in view: with mTitleLayer1 set the text is "Title 1", otherwise "Title 2".
    mTabs[8].button->setText(mTitleLayer1 ? tr("Title 1") : tr("Title 2"));
    mTabs[9].button->setText(tr("Effect"));
    mTabs[10].button->setText(mLogoLayer1 ? tr("Logo1") : tr("Logo2"));
    mTabs[3].button->setText(tr("Streaming"));
    mTabs[2].button->setText(tr("Recording"));
    mTabs[0].button->setText(tr("Audio Mixer"));
    for (SubPages::Page p :
         {SubPages::Streaming, SubPages::FileManager, SubPages::Camera, SubPages::CameraSetup,
          SubPages::TrackSetup, SubPages::Recording, SubPages::AudioAccess, SubPages::Effect,
          SubPages::InputList, SubPages::SystemSetup, SubPages::AudioMixer, SubPages::Title})
        call(mPages[p], "changeSystemLanguage()");
    // The logo and media player pages spell this method differently from the twelve above. The
    // string must repeat their spelling exactly, because a name that is not found is skipped
    // without a message.
    call(mPages[SubPages::Logo], "changeSystemLagnuage()");
    call(mPages[SubPages::MediaPlayer], "changeSystemLagnuage()");
    // These pages receive the address of the window's own font, whose family and size were set
    // above, so they must be called after those changes. The spelling of the name again follows
    // the pages.
    for (SubPages::Page p : {SubPages::Streaming, SubPages::FileManager, SubPages::SystemSetup})
        call(mPages[p], "changeIntputLanguageFont(QFont*)", Pointer("QFont*", &mSystemFont).arg());
}

void SubMainWindow::slotSystemTimerChanged() {
    for (SubPages::Page p :
         {SubPages::AudioAccess, SubPages::AudioMixer, SubPages::Camera, SubPages::FileManager})
        call(mPages[p], "resetTimer()");
}

// The rate comes from the main controller and leaves again as the window's signal, which
// connectSignalsAndSlots() joins to the mixer page. That way the controller needs no knowledge of
// the page.
void SubMainWindow::slotSetTransitionRate(float rate) {
    emit signalSetTransitionRate(rate);
}

// This slot and the next carry the input list page's embedded audio state up to the main
// controller. They are separate so that the state reported at start-up stays distinguishable from
// a later change.
void SubMainWindow::slotEmbeddedAudioStatus(bool bStatus) {
    if (mMainController)
        mMainController->sendEmbeddedAudioStatus(bStatus);
}

void SubMainWindow::slotEmbeddedAudioStatusForInitial(bool bStatus) {
    if (mMainController)
        mMainController->sendEmbeddedAudioStatusForInitial(bStatus);
}

// ---- keys, painting, power-off ------------------------------------------------------------------

void SubMainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!mMainController)
        return;
    // Translates the Qt key to the controller's codes 1 to 20, with 0 for a key that is not passed
    // on. F1 to F12 fill 3 to 14, so F5 gives 3 + 4 = 7 and Home follows at 15. The values are
    // cast to KEYBOARD_TYPE and must stay in step with it.
    int value = 0;
    const int key = event->key();
    if (key == Qt::Key_Tab)
        value = 1;
    else if (key == Qt::Key_Space)
        value = 2;
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        value = 3 + (key - Qt::Key_F1);
    else if (key == Qt::Key_Home)
        value = 15;
    else if (key == Qt::Key_End)
        value = 16;
    else if (key == Qt::Key_PageUp)
        value = 17;
    else if (key == Qt::Key_PageDown)
        value = 18;
    else if (key == Qt::Key_F34)
        value = 19;
    else if (key == Qt::Key_F35)
        value = 20;
    if (value == 0)
        return;
    mMainController->subKeyRelease(static_cast<SubCommonDefine::KEYBOARD_TYPE>(value));
    // The controller has already been told at this point. F34 (19) resets the camera sliders and
    // touch locks before the black board covers the window, and raise() puts the board above its
    // siblings. F35 (20) only takes the board away.
    if (value == 19) {
        resetCameraSliders();
        releaseTouchLocks();
        mBlackBoard->show();
        mBlackBoard->raise();
    } else if (value == 20) {
        mBlackBoard->hide();
    }
}

void SubMainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    QPainter painter(this);
    // A pen of width 4 is centred on the outline, so half of the line falls outside the rectangle
    // and is clipped at the window's left and top edges. Changing the width shifts how much of the
    // frame remains visible.
    QPen pen(QColor(103, 103, 103), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(QColor(38, 38, 38));
    painter.drawRect(QRect(QPoint(0, 0), mPageArea ? mPageArea->size() : QSize()));
}

void SubMainWindow::slotPowerOff() {
    SUB_SHELL_LOG("[SubMainWindow][slotPowerOff]", " sub close");
    // The pointer is cleared after the delete, so a second power-off signal finds nothing left to
    // delete.
    if (mMessageMask) {
        if (!mMessageMask->isHidden())
            mMessageMask->hide();
        delete mMessageMask;
        mMessageMask = nullptr;
    }
    // The splash is a window of its own: it goes with the main window.
    if (mStartDialog && !mStartDialog->isHidden())
        mStartDialog->close();
    // The keyboard is a top-level window too and is hidden explicitly. It is not deleted here,
    // because the destructor does that in its proper order.
    if (mSoftKeyBoard)
        mSoftKeyBoard->hide();
    close();
}

// ---- connections --------------------------------------------------------------------------------

void SubMainWindow::connectSignalsAndSlots() {
    // Page connections go through connectIf() by string, so pages and placeholders are treated
    // alike. The argument types in those strings are compared as text: qint32, int32_t and int
    // count as different, and a string that deviates from the page's declaration makes no
    // connection and gives no error.
    QWidget* mixer = mPages[SubPages::AudioMixer];
    QWidget* setup = mPages[SubPages::SystemSetup];
    QWidget* inputList = mPages[SubPages::InputList];
    QWidget* access = mPages[SubPages::AudioAccess];
    QWidget* camera = mPages[SubPages::Camera];
    QWidget* cameraSetup = mPages[SubPages::CameraSetup];
    QWidget* trackSetup = mPages[SubPages::TrackSetup];
    QWidget* recording = mPages[SubPages::Recording];
    QWidget* streaming = mPages[SubPages::Streaming];
    QWidget* fileManager = mPages[SubPages::FileManager];
    QWidget* mediaPlayer = mPages[SubPages::MediaPlayer];
    QWidget* effect = mPages[SubPages::Effect];
    SubMainController* main = mMainController;

    // Tab buttons: each release to its entry slot, every press to slotPressTab.
    void (SubMainWindow::*const entries[kTabCount])(bool) = {
        &SubMainWindow::slotReleaseAudioMixerTab,  &SubMainWindow::slotReleaseMediaPlayerTab,
        &SubMainWindow::slotReleaseRecordingTab,   &SubMainWindow::slotReleaseStreamingTab,
        &SubMainWindow::slotReleaseFileManagerTab, &SubMainWindow::slotLoadSystemSetupMainPanel,
        &SubMainWindow::slotShowInputListWindow,   &SubMainWindow::slotReleaseCameraControlTab,
        &SubMainWindow::slotReleaseTitleEffectTab, &SubMainWindow::slotReleasePinPEffectTab,
        &SubMainWindow::slotReleaseLogoEffectTab};
    // The entry slots and mTabs share one index, so their orders must match. Exchanging two
    // entries would make a tab button open another tab's page.
    for (int i = 0; i < kTabCount; ++i) {
        connect(mTabs[i].button, &VidodEventButton::signalReleased, this, entries[i]);
        connect(mTabs[i].button, &VXPushbutton::pressed, this, &SubMainWindow::slotPressTab);
    }

    connectIf(access, SIGNAL(returnButtonClicked()), this, SLOT(loadCentralWidget()));
    connectIf(this, SIGNAL(signalLoadSysSetupTopViewPanel()), setup, SLOT(slotSysSetupButtonRelease()));
    connectIf(this, SIGNAL(signalTakeStart()), mixer, SLOT(slotTakeStart()));
    connectIf(this, SIGNAL(signalTakeFinished()), mixer, SLOT(slotTakeFinished()));
    connectIf(this, SIGNAL(signalSetTransitionRate(float)), mixer, SLOT(slotSetTransitionRate(float)));
    connectIf(main, SIGNAL(signalSetTransType(int)), mixer, SLOT(slotSetTransType(int)));
    // The receiving end is a signal: the setup page re-emits it, and whatever listens to that page
    // gets the reboot time. The line below carries the reboot request back to the main controller.
    connectIf(main, SIGNAL(signalSetTimeBeforeReboot()), setup, SIGNAL(signalSetTimeBeforeReboot()));
    connectIf(setup, SIGNAL(signalRebootSystem()), main, SLOT(slotRebootSystem()));
    connectIf(camera, SIGNAL(signalModeDialogShowStart()), this, SLOT(slotModeDialogShowStartForCam()));
    connectIf(camera, SIGNAL(signalModeDialogShowFinish()), this, SLOT(slotModeDialogShowFinishForCam()));
    connectIf(this, SIGNAL(signalUpdateEmbeddedData()), inputList, SLOT(slotInitializeEmbeddedData()));
    // From here the input list page and the mixer page exchange the state of fader 5. Neither
    // knows the other, so each direction needs a connection of its own.
    connectIf(inputList, SIGNAL(signalEmbeddedStatus(bool)), mixer, SLOT(slotChangeFader5Status(bool)));
    connectIf(inputList, SIGNAL(signalIsDirectMode(bool)), mixer, SLOT(slotIsDirectMode(bool)));
    connectIf(inputList, SIGNAL(signalEmbeddedAudioStatus(bool)), this, SLOT(slotEmbeddedAudioStatus(bool)));
    connectIf(inputList, SIGNAL(signalEmbeddedAudioStatusForInitial(bool)), this,
              SLOT(slotEmbeddedAudioStatusForInitial(bool)));
    connectIf(mixer, SIGNAL(signalInputListSliderValue(bool, int32_t)), inputList,
              SLOT(slotInputListSliderValue(bool, int32_t)));
    connectIf(mixer, SIGNAL(signalPGMEmbeddedAudioStatus(bool)), inputList,
              SLOT(slotPGMEmbeddedAudioStatus(bool)));
    // Request and answer: the input list page asks for the fader value with the first signal, and
    // the second connection is the way the mixer's value comes back.
    connectIf(inputList, SIGNAL(signalGetCurrentFader5Value()), mixer, SLOT(slotGetCurrentFader5Value()));
    connectIf(mixer, SIGNAL(signalSetCurrentFader5Value(float)), inputList,
              SLOT(slotSetInputFader5Value(float)));
    // Output changes for composite and RGB go from the setup page to the input list page, which
    // has its own signal to the mixer. The input name takes the same two-step route, so all these
    // links are needed for a setup change to reach the fader.
    connectIf(setup, SIGNAL(signalVideoOnComposite(int, bool)), inputList,
              SLOT(slotUpdatePGMFaderStatusForComposite(int, bool)));
    connectIf(setup, SIGNAL(signalVideoOnRGB(int, bool)), inputList,
              SLOT(slotUpdatePGMFaderStatusForRGB(int, bool)));
    connectIf(inputList, SIGNAL(signalSetPGMFaderStatusByCompositeOrRGB(bool)), mixer,
              SLOT(slotSetPGMFaderStatusByCompositeOrRGB(bool)));
    connectIf(inputList, SIGNAL(signalSetAudioMixerFader5Name(std::wstring)), mixer,
              SLOT(slotSetAudioMixerFader5Name(std::wstring)));
    connectIf(setup, SIGNAL(signalInputNameChangedForEmbedded(int32_t, std::wstring)), inputList,
              SLOT(slotUpdateEmbeddedInputName(int32_t, std::wstring)));
    connectIf(recording, SIGNAL(signalUpdateVideoOutput()), setup, SIGNAL(signalUpdateVideoOutput()));
    // The channel access page works in a loop with the mixer. A click on the mixer reaches this
    // window with four arguments, signalSetSliderCurrentStatus passes the same list on to the
    // access page, and its slider changes return to the mixer. The slot names are spelled as the
    // pages declare them.
    connectIf(access, SIGNAL(currentChannelSliderValueChanged(qint32, qint32)), mixer,
              SLOT(updateFaderSolt(qint32, qint32)));
    connectIf(mixer, SIGNAL(clickedAccessSignals(qint32, QString, qint32, bool)), this,
              SLOT(slotLoadAccessWidget(qint32, QString, qint32, bool)));
    connectIf(this, SIGNAL(signalSetSliderCurrentStatus(qint32, QString, qint32, bool)), access,
              SLOT(soltSetSliderCurrentStatus(qint32, QString, qint32, bool)));
    connectIf(setup, SIGNAL(signalSysLocalTime()), recording, SLOT(slotSysLocalTime()));
    connectIf(setup, SIGNAL(signalSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime*)), recording,
              SLOT(slotSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime*)));
    // The camera page opens its two setup pages through this window. Each of them returns through
    // a separate slot, although both use the same signal name.
    connectIf(camera, SIGNAL(pressCameraSetup()), this, SLOT(slotReleaseCameraSetupTab()));
    connectIf(camera, SIGNAL(pressTrackSetup()), this, SLOT(slotReleaseTrackSetupTab()));
    connectIf(cameraSetup, SIGNAL(signalReturnCamera()), this, SLOT(slotReleaseReturnCameraControlTab()));
    connectIf(cameraSetup, SIGNAL(signalUpdateAWBStatus(bool)), camera, SLOT(slotUpdateAWBStatus(bool)));
    connectIf(trackSetup, SIGNAL(signalReturnCamera()), this, SLOT(slotReleaseReturnTrackControlTab()));
    // The guard covers the connections made by member pointer. The connectIf() calls above need
    // none, because connectIf() itself turns away a null sender or receiver.
    if (main) {
        connect(main, &SubMainController::signalButtonShow, this, &SubMainWindow::slotButtonShow);
        connect(main, &SubMainController::signalHideInputButton, this, &SubMainWindow::slotHideInputButton);
        // Requests from the controller to show recording or streaming enter by the same slots as
        // the tab buttons, so the tab state changes in one way only.
        connect(main, &SubMainController::signalTapToShowRecording, this,
                &SubMainWindow::slotReleaseRecordingTab);
        connect(main, &SubMainController::signalTapToShowStreaming, this,
                &SubMainWindow::slotReleaseStreamingTab);
        connect(main, &SubMainController::signalShowSoftKeyBoardWindow, this,
                &SubMainWindow::slotShowSoftKeyBoardWindow);
        connect(main, &SubMainController::signalCloseSoftKeyBoardWindow, this,
                &SubMainWindow::slotCloseSoftKeyBoardWindow);
        connect(main, &SubMainController::signalDummyCloseSoftKeyBoardWindow, this,
                &SubMainWindow::slotDummyCloseSoftKeyBoardWindow);
        connect(main, &SubMainController::signalSimpleCloseSoftKeyBoardWindow, this,
                &SubMainWindow::slotSimpleCloseSoftKeyBoardWindow);
        connect(main, &SubMainController::signalBeforeRegisterSoftKeyboardCB, this,
                &SubMainWindow::slotBeforeRegisterSoftKeyboardCB);
        connect(main, &SubMainController::signalSendkeySoftKeyBoardWindow, this,
                &SubMainWindow::slotSendkeySoftKeyBoardWindow);
        connect(main, &SubMainController::signalSendLimitInfo, this, &SubMainWindow::showLimitInfo);
        connect(main, &SubMainController::signalCloseLimitBalloon, this, &SubMainWindow::closeLimitInfo);
        connect(main, &SubMainController::signalShowMask, this, &SubMainWindow::showMaskOnSoftKeyboard);
        connect(main, &SubMainController::signalHideMask, this, &SubMainWindow::hideMaskOnSoftKeyboard);
        connect(main, &SubMainController::signalPowerOff, this, &SubMainWindow::slotPowerOff);
        connect(main, &SubMainController::signalstartSub, this, &SubMainWindow::slotcloseStartDialog);
        // Starting to add a source or a media file brings up the black board and finishing removes
        // it. The start and finish signals belong together: without the finish connection the
        // board would stay up.
        connect(main, &SubMainController::signalAddSourceStart, this, &SubMainWindow::slotShowBlackBoard);
        connect(main, &SubMainController::signalAddMediaFileStart, this, &SubMainWindow::slotShowBlackBoard);
        connect(main, &SubMainController::signalAddSourceFinished, this, &SubMainWindow::slotHideBlackBoard);
        connect(main, &SubMainController::signalAddMediaFileFinished, this,
                &SubMainWindow::slotHideBlackBoard);
        connectIf(main, SIGNAL(signalEffectPatternChanged(int32_t)), camera,
                  SIGNAL(signalEffectPatternChanged(int32_t)));
    }
    connect(mSoftKeyBoard, &SoftKeyBoardWindow::signalSoftKeyboardClosed, this,
            &SubMainWindow::slotSoftKeyBoardWindowDestroyed);
    connectIf(streaming, SIGNAL(signalStreamingLiveIsStart(bool)), setup,
              SIGNAL(signalStreamingLiveIsStart(bool)));
    connectIf(streaming, SIGNAL(signalStreamingRecIsStart(bool, QString)), setup,
              SIGNAL(signalStreamingRecIsStart(bool, QString)));
    // The setup page's signal has another name than the recording page's, while the file manager
    // and media player below use the same name on both sides.
    connectIf(recording, SIGNAL(signalRecordingIsStart(bool, QString)), setup,
              SIGNAL(signalRecordingRecIsStart(bool, QString)));
    connectIf(effect, SIGNAL(signalChangeEffectTargetID(SceneCommonDefine::emTargetID)), this,
              SLOT(slotChangeEffectTargetID(SceneCommonDefine::emTargetID)));
    for (QWidget* target : {fileManager, mediaPlayer}) {
        connectIf(recording, SIGNAL(signalRecordingIsStart(bool, QString)), target,
                  SIGNAL(signalRecordingIsStart(bool, QString)));
        connectIf(streaming, SIGNAL(signalStreamingRecIsStart(bool, QString)), target,
                  SIGNAL(signalStreamingRecIsStart(bool, QString)));
        // connectIf() accepts a null streaming controller and then does nothing, but main is
        // dereferenced to obtain it and needs its own test.
        if (main)
            connectIf(main->getISubStreamingControllerInstance(), SIGNAL(signalStartVODRecordNotify()),
                      target, SIGNAL(signalStartVODRecordNotify()));
    }
    connectIf(setup, SIGNAL(signalChangePanelFormNetWork(bool)), this,
              SLOT(slotChangePanelFormNetWork(bool)));
    for (QWidget* target : {camera, cameraSetup, trackSetup})
        connectIf(this, SIGNAL(signalInputNumChanged(SubCommonDefine::SIGNALTYPE)), target,
                  SIGNAL(signalInputNumChanged(SubCommonDefine::SIGNALTYPE)));
    // The tracking setup page's pan, tilt, speed and stop signals are re-emitted as the camera
    // page's signals of the same names. Whatever listens to the camera page therefore handles
    // movement from both pages, and a new movement signal needs its relay here too.
    connectIf(trackSetup, SIGNAL(signalPanMoveDirectionChange(CameraCtrl::emMoveDirection)), camera,
              SIGNAL(signalPanMoveDirectionChange(CameraCtrl::emMoveDirection)));
    connectIf(trackSetup, SIGNAL(signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection)), camera,
              SIGNAL(signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection)));
    connectIf(trackSetup, SIGNAL(signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel)), camera,
              SIGNAL(signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel)));
    connectIf(trackSetup, SIGNAL(signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel)), camera,
              SIGNAL(signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel)));
    connectIf(trackSetup, SIGNAL(signalStopMovement()), camera, SIGNAL(signalStopMovement()));
}
