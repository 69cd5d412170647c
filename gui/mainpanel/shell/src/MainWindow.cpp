// The main window's construction: the layout of the centre column, the background, the controller
// hand-over, the wiring of the panes, the next controller and the video views, and the tear-down.
//
// The scene and input pane and the option pane come from their own libraries through the makers the
// process entry registers (MainPanelViews); without a maker a pane's member stays null and every call
// on it is skipped.
#include <mainpanelshell/MainWindow.h>

#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/INextController.h>
#include <mainpanelshell/MainDef.h>
#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelshell/MainPanelViews.h>
#include <mainpanelshell/MessageCatalogue.h>

#include <mainpanelvideo/GLNextVideoView.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/GPUVideoUIController.h>
#include <mainpanelvideo/InPlaceGLContext.h>
#include <mainpanelvideo/PGMView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXMenu.h>
#include <vxtoolkit/VXScrollViewerWidget.h>
#include <vxtoolkit/VXToolTip.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QGLWidget>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QTranslator>

#include <j4sys.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <syslog.h>

namespace {

// The start-up benchmark's mark: when the shown window first painted itself, once per process, in
// the monotonic clock every process of the machine shares.
void markFirstFrame() {
    // The static flag lasts for the whole process, so the mark is written once even though
    // eventFilter calls in here on later paints of the central widget too. A plain bool is enough
    // because Qt delivers paint events on the GUI thread.
    static bool marked = false;
    if (marked)
        return;
    marked = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanoseconds are padded to nine digits so that the text reads as a decimal fraction: 5 s
    // and 1200000 ns print as 5.001200000. Without the padding the same moment would read as
    // 5.1200000.
    LOG_EVENT(LOG_INFO, "[MainWindow]", 200,
              "the main window painted its first frame at monotonic %lld.%09ld",
              static_cast<long long>(now.tv_sec), now.tv_nsec);
}

// The system format the back-end reported last, kept by the panel for its next start: the renderer's
// start (two seconds of its own pause first) then runs while the window is built instead of after it.
const char* const kFormatFolder = "/mainpanel";
// This path has to stay directly below kFormatFolder, because rememberSystemFormat makes that one
// folder and then writes here.
const char* const kFormatFile = "/mainpanel/LastSystemFormat";

// These names are the file format of the kept value: rememberSystemFormat writes one and
// rememberedSystemFormat compares against it, so renaming one makes a file kept earlier
// unreadable. A null result marks a format that is not kept, and callers have to test for it
// unless they pass one of the two cases.
const char* formatName(emSystemFormat f) {
    switch (f) {
    case SystemSetupDef::SYSTEM_FORMAT_50:
        return "SYSTEM_FORMAT_50";
    case SystemSetupDef::SYSTEM_FORMAT_60:
        return "SYSTEM_FORMAT_60";
    default:
        return nullptr;
    }
}

// Adjacent literals join into one string, so the colon closing a line is what keeps the last name
// on it apart from the first name on the next. After the leading name come eighteen more, in
// threes ordered left, centre, right.
const char* const kCutSkin =
    "MainButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
// One name is split over two literals here: the first ends in "Rest_" and the next begins with
// "Right:", which join to a single name. A colon added at that break would cut it in two.
const char* const kTakeSkin =
    "MainButtons:Softkey_Button_Text_Rest_Left:Softkey_Button_Text_Rest_Center:Softkey_Button_Text_Rest_"
    "Right:"
    "Softkey_Button_Text_Pressed_Left:Softkey_Button_Text_Pressed_Center:Softkey_Button_Text_Pressed_Right:"
    "Softkey_Button_Text_Disabled_Left:Softkey_Button_Text_Disabled_Center:"
    "Softkey_Button_Function_Selected_Rest_Right:Softkey_Button_Text_Selected_Left:"
    "Softkey_Button_Text_Selected_Center:Softkey_Button_Text_Selected_Right";

// The font comes in by value, so the change stays in the copy. Callers pass *mMainFont, which is
// shared with labels and panes and has to keep its own size.
QFont sized(QFont f, int pixelSize) {
    f.setPixelSize(pixelSize);
    return f;
}

// setColor without a colour group sets the role for the active, inactive and disabled states
// alike, so the text keeps this colour when the widget is disabled or its window loses the focus.
void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

} // namespace

// Joins the data folder with a path below it. An empty result means that the folder is not known,
// and callers have to test for that before they use the path; it never returns the lower part
// alone, which would point at the root of the file system.
std::string MainWindow::dataPath(const std::string& below) {
    char buf[4096];
    const ssize_t n = j4sys_getenv_qv_data(buf, sizeof buf);
    // The result is taken as the length of the folder's text. A length of 4095 still leaves room
    // for the closing zero in the 4096-byte buffer; 4096 or more does not fit and is refused,
    // since a cut path would name some other folder.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
        return std::string();
    return std::string(buf) + below;
}

// Reads back the format kept by rememberSystemFormat. No data folder, no file, an unreadable file
// and unknown contents all come out as SYSTEM_FORMAT_UNKNOWN, which startRendererEarly takes as
// "do not start early", so a bad file costs time at the start but does not stop it.
emSystemFormat MainWindow::rememberedSystemFormat() {
    const std::string path = dataPath(kFormatFile);
    if (path.empty())
        return SystemSetupDef::SYSTEM_FORMAT_UNKNOWN;
    // A few bytes are enough for every form kept; a longer file is none of them. A file not kept yet is
    // the first start's; one that is no form kept (or no file) is said, and the renderer then waits for
    // the back-end's format as at a first start.
    struct stat st;
    // Only a missing file is passed over in silence; another error of lstat falls through to the
    // read, whose failure is logged with its reason. lstat does not follow links, so a link whose
    // target is gone counts as present and is reported as well.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return SystemSetupDef::SYSTEM_FORMAT_UNKNOWN;
    std::string kept, reason;
    // The limit of 32 bytes leaves room to spare: the longest form kept is "SYSTEM_FORMAT_50" with
    // its newline, 17 bytes.
    if (!readStoredFile(path, 32, kept, reason)) {
        LOG_EVENT(LOG_WARNING, "[MainWindow][rememberedSystemFormat]", 300,
                  "%s cannot be read (%s): the renderer waits for the back-end's format", path.c_str(),
                  reason.c_str());
        return SystemSetupDef::SYSTEM_FORMAT_UNKNOWN;
    }
    // The whole contents have to match, newline included: "SYSTEM_FORMAT_60" without the newline,
    // or with a blank after it, is no form kept. A format added to formatName has to be added to
    // this list too, or it would be written but never recognised.
    for (emSystemFormat f : {SystemSetupDef::SYSTEM_FORMAT_50, SystemSetupDef::SYSTEM_FORMAT_60})
        if (kept == std::string(formatName(f)) + "\n")
            return f;
    LOG_EVENT(LOG_WARNING, "[MainWindow][rememberedSystemFormat]", 300,
              "%s names no system format: the renderer waits for the back-end's format", path.c_str());
    return SystemSetupDef::SYSTEM_FORMAT_UNKNOWN;
}

// Returns true when the file holds the given format at the end, whether it was written now or held
// it before. False means that nothing was kept: the format has no name, the data folder is
// unknown, or the folder or the file could not be made.
bool MainWindow::rememberSystemFormat(emSystemFormat format) {
    const char* name = formatName(format);
    const std::string folder = dataPath(kFormatFolder);
    if (!name || folder.empty())
        return false;
    // The same format comes at nearly each start, so the file is read first and left untouched
    // when it already agrees. A file that is damaged reads as unknown, differs from the format
    // asked for, and is therefore replaced below.
    if (rememberedSystemFormat() == format)
        return true;
    // The folder has to be there before the file can be written. If making it does not give 0, the
    // write is not tried and rc becomes -1, so both failures end in the one warning below.
    const int rc = j4sys_mkdir(folder.c_str(), 0755) == 0
                       ? writeFileAtomic(dataPath(kFormatFile), std::string(name) + "\n")
                       : -1;
    if (rc != 0) {
        LOG_EVENT(LOG_WARNING, "[MainWindow][rememberSystemFormat]", 300,
                  "the system format for the next start is not kept (%d)", rc);
        return false;
    }
    return true;
}

// The order of the steps matters. The timers and the widgets come before initializeAllController,
// which connects the timers and relays a signal to the option pane; the main controller comes
// before the keyboard, whose factory is asked from it. The window does not show itself here: that
// waits for signalCloseStartDialog or for a caller's show().
MainWindow::MainWindow(QApplication* app, QWidget* parent) : QMainWindow(parent), mApp(app) {
    mainpanel::registerMessageTypes();
    mFont.setPixelSize(24);
    // Step 1: the pointer goes off the screen while the window is built.
    QCursor::setPos(1920, 1080);
    // The pop-up menus of the panes place themselves inside this window.
    VXMenu::setMainWindow(this);
    VXScrollViewerWidget::s_mainWnd = this;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainWindow"));
    setWindowModality(Qt::WindowModal);
    // The size is set before the central widget takes geometry() as its box further down; without
    // it the box would be copied from the default size.
    resize(1920, 1080);
    setMaximumSize(1920, 1080);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    // In its box before the first X window of the views' is made: the windows of the widgets that hold
    // one are made at their boxes, and a window moved or resized afterwards costs round trips to the X
    // server on the GUI thread.
    central->setGeometry(geometry());
    // The window's sheet goes on before its widgets are made: each then takes it as it is first
    // polished. Set once they were all there, it polished every widget of the window again (the
    // panes and their lists among them) before the window's first frame.
    central->setStyleSheet(MainDef::MAIN_STYLE);
    setWindowTitle(tr("MainWindow"));
    // This matches slots by the object names of the children that exist now. The widgets made
    // later in initializeUI are not covered by it and are connected by hand.
    QMetaObject::connectSlotsByName(this);

    // The timers have no parent, so the destructor deletes them. They may be started before
    // setSignalsAndSlots connects them, because a timeout is delivered by the event loop and not
    // in the middle of this constructor.
    mClockTimer = new QTimer();
    mClockTimer->start(1000);
    sensorInit();
    mMeterTimer = new QTimer();
    // A tick each 30 ms gives the audio meter about 33 updates a second.
    mMeterTimer->start(30);

    // Makes the widgets and both panes. It has to precede initializeAllController, which relays to
    // mOptionView: a pane made later would miss that connection, as relay skips a null target
    // without a word.
    initializeUI();
    // Brings the pointer back to the last pixel of the 1920 by 1080 area, the bottom right corner,
    // since columns run from 0 to 1919 and rows from 0 to 1079.
    QCursor::setPos(1919, 1079);
    initializeAllController();
    if (mMainController)
        connect(mMainController, SIGNAL(signalCloseStartDialog()), this, SLOT(show()));

    setFocusPolicy(Qt::ClickFocus);
    central->setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The window paints the central widget's background from its own eventFilter. The filter may
    // go on before paintPanel has filled mBackground, because paint events are not handled until
    // the constructor has returned to the event loop.
    central->installEventFilter(this);
    VXScrollViewerWidget::s_mainWnd = this;
    VXToolTip::s_mainWindow = this;

    // Another panel hands the touch back: open pop-ups and locks here are released as by a touch.
    if (QObject* lock = APPEventFilter::lockController())
        if (lock->metaObject()->indexOfSignal("signalRestoreFocus()") >= 0)
            connect(lock, SIGNAL(signalRestoreFocus()), this, SLOT(slotRestoreAll()));
    // These connections are made before initializeMessage and the rest of the set-up, so a message
    // raised from there on already finds the window's slots.
    if (IMainMessageController* c = IMainMessageController::getInstance()) {
        c->setMessageMainWindow(this);
        connect(c, SIGNAL(signalShowMessage(MessageDefine::emBoxType, MessageDefine::tagMessageParam)), this,
                SLOT(slotShowMessage(MessageDefine::emBoxType, MessageDefine::tagMessageParam)));
        connect(c, SIGNAL(signalShowDialog(bool)), this, SLOT(slotShowDialog(bool)));
        connect(c, SIGNAL(signalShowBar(bool)), this, SLOT(slotShowBar(bool)));
    }
    initializeMessage();
    // Draws the background into a pixmap of the window's present size, so it has to follow the
    // resize above.
    paintPanel();

    // The soft keyboard of the sub panel (interface 95) serves the window's text fields.
    mInputContext = VXInputContext::instance();
    // winId() makes the native window if there is none yet, so it is asked for late, once the
    // size, the touch attribute and the child widgets are in place.
    mInputContext->setWindowID(winId());
    MainPanelFactory* factory = mMainController ? mMainController->getMainPanelFactoryInstance() : nullptr;
    if (factory) {
        // Starts as null so that a factory which does not fill it in can be told from one that
        // does; the window then goes on without a soft keyboard.
        void* stub = nullptr;
        factory->createInstance(95, &stub);
        if (stub) {
            // A cast from void* neither checks nor adjusts the pointer. What the factory stores
            // for interface 95 has to be exactly an ISoftKeyBoardController pointer; another base
            // of the same object would give calls through the wrong table.
            auto* keyboard = static_cast<ISoftKeyBoardController*>(stub);
            keyboard->registerCallBack(mInputContext);
            mInputContext->setSoftKeyBoard(keyboard);
            // Kept as a plain pointer that the window does not own: the destructor sets it to null
            // and does not delete it.
            mSoftKeyBoard = stub;
        }
    }
    if (mMainController) {
        // The signal carries a non-const reference, which Qt can pass only in a direct call and
        // cannot queue. It therefore has to be emitted on the thread this window lives in, or the
        // slot is not reached.
        connect(mMainController, SIGNAL(signalSentQevent(KEYBOARD_TYPE&)), this,
                SLOT(slotKeyRelease(KEYBOARD_TYPE&)));
        connect(mMainController, SIGNAL(signalSendShowCameraTab(bool)), this,
                SLOT(slotSendShowCameraTab(bool)));
        connect(mMainController, SIGNAL(signalSendSoftKeyBoardNotify(bool)), this,
                SLOT(slotSoftKeyBoardWindowState(bool)));
    }
    mKeyMap.clear();
    CreateMap();
}

// The body runs before the base class deletes the child widgets, so the views, the panes and the
// video view manager, which is a child of the window, still exist while the controllers are
// cleared. The timers are deleted ahead of the main controller, so no tick can follow its end.
MainWindow::~MainWindow() {
    LOG_EVENT(LOG_INFO, "[MainWindow][~MainWindow]", 200, " Main beginDestructor ");
    // The menus' parent is cleared only if it is still this window; one set since by another
    // window stays.
    if (VXMenu::s_parent == this)
        VXMenu::setMainWindow(nullptr);
    delete mMessageDialog.data();
    delete mProgressDialog.data();
    IMainMessageController::clearInstance();
    mSoftKeyBoard = nullptr;
    // The context lets go of the keyboard first, and is itself cleaned up further down, so it does
    // not hold the keyboard's pointer while it is destroyed.
    if (mInputContext)
        mInputContext->setSoftKeyBoard(nullptr);
    mMessageText.clear();
    // This acts on the whole process: it removes the fonts registered with the application, not
    // just those this window uses.
    QFontDatabase::removeAllApplicationFonts();
    delete mMainFont;
    mMainFont = nullptr;
    delete mInputFont;
    mInputFont = nullptr;
    // The translator is taken out of the application before it is deleted, so that no look-up of a
    // text can reach it half destroyed.
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator);
    delete mTranslator;
    mTranslator = nullptr;
    // The context is the process's singleton: destroyed through it, so that no stale pointer stays.
    if (mInputContext)
        VXInputContext::cleanUp();
    mInputContext = nullptr;
    delete mClockTimer;
    delete mMeterTimer;
    delete mBlinkTimer;
    mBlinkTimer = nullptr;
    // The pointers set to null after this were handed out by controllers that may now be gone.
    // Slots of the window test them before use, so one reached while the base class tears down the
    // children does nothing.
    IMainController::clearInstance();
    mMainController = nullptr;
    mNextController = nullptr;
    mOptionController = nullptr;
    // The project data notify singleton is cleared with the controllers that own it.
    mProjectDataNotify = nullptr;
    LOG_EVENT(LOG_INFO, "[MainWindow][~MainWindow]", 200, " Main endDestructor ");
}

// Makes a label owned by its parent. An empty style sets no sheet of its own, and a pixel size of
// 0 leaves the font alone, as the picture labels and the meter's bars ask for. With a size above 0
// it reads *mMainFont, which therefore has to exist first.
QLabel* MainWindow::newLabel(QWidget* parent, QRect geometry, const QString& style, int pixelSize) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    if (pixelSize > 0) {
        QFont f = *mMainFont;
        f.setPixelSize(pixelSize);
        l->setFont(f);
    }
    return l;
}

// Builds the centre column from the top layer of shared objects down: the font comes first because
// newLabel reads it, then the sharing widget because the views and panes are given it, and the
// panes last. The boxes are fixed pixels for a window of 1920 by 1080.
void MainWindow::initializeUI() {
    QWidget* c = centralWidget();
    // The font is on the heap because its address is handed on to NEXT's view and to the panes'
    // makers, so it must not be replaced while they live.
    mMainFont = new QFont(QStringLiteral("KDT"));
    mMainFont->setPixelSize(24);
    // The views' contexts share their textures with this widget's. It is never shown and draws
    // nothing: its context is made without a window, and it gets none.
    mShareWidget = new QGLWidget(InPlaceGLContext::windowless(QGLFormat::defaultFormat(), nullptr), c);
    InPlaceGLContext::keep(mShareWidget);
    mShareWidget->setAttribute(Qt::WA_NativeWindow, false);
    mShareWidget->setGeometry(0, 0, 1, 1);
    mShareWidget->hide();
    // The renderer's set-up (its test pictures, outputs and programs, some 0.2 s) runs on its own
    // thread while the GUI thread builds the rest of the window: started once the window was built,
    // NEXT's first texture waited for it well after the window's first frame.
    startRendererEarly();
    mTopContainer = new PGMView(mShareWidget, c);
    // Both containers are 746 by 420, the size of the views inside them, so slotPGMMonitorUpper
    // can exchange the views without changing their size. The column runs from x = 587 to 587 +
    // 746 = 1333, the edge the meter frame also ends on.
    mTopContainer->setGeometry(587, 96, 746, 420);
    mBottomContainer = new PGMView(mShareWidget, c);
    mBottomContainer->setGeometry(587, 650, 746, 420);
    mPgmView = new GLPgmVideoView(mTopContainer, mShareWidget);
    // The two views are told apart by this number: 0 for the view in the PGM role and 1 for NEXT.
    // It belongs to the view and not to the place, and stays when the views change containers.
    mPgmView->setVideoID(0);
    mPgmView->setGeometry(0, 0, 746, 420);
    connect(mPgmView, SIGNAL(signalPGMViewClicked()), this, SLOT(slotOnClickPGMVideoView()));
    mNextView = new GLNextVideoView(mMainFont, mBottomContainer, mShareWidget);
    mNextView->setVideoID(1);
    mNextView->setGeometry(0, 0, 746, 420);
    mNextView->setIsEnableBallChange(true);
    mNextView->setIsEnableZoomChange(true);
    connect(mNextView, SIGNAL(signalNextViewClicked()), this, SLOT(slotOnClickNextVideoView()));
    // What the user does on NEXT's picture reaches the window's slots, which pass it to the next
    // controller once there is one.
    connect(mNextView, SIGNAL(signalSetAutoChromakeySampleArea(float, float, float)), this,
            SLOT(slotSetAutoChromakeySampleArea(float, float, float)));
    connect(mNextView, SIGNAL(signalSendAutoTrackingMousePressEvent(int, int)), this,
            SLOT(slotSendAutoTrackingMousePressEvent(int, int)));

    mTransRateLabel = newLabel(c, QRect(587, 534, 198, 27), QStringLiteral("color:rgb(220,220,220)"), 20);
    mTransRateLabel->setText(tr("Transition Rate:"));
    mTransRateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mTransRateLabel->setIndent(4);
    mTransRateLabel->setContentsMargins(-5, 0, 0, 0);
    mSecLabel = newLabel(c, QRect(685, 576, 40, 27), QStringLiteral("color:rgb(220,220,220)"), 20);
    mSecLabel->setText(tr("sec"));
    mSecLabel->setIndent(5);
    mSecLabel->setContentsMargins(-5, 0, 0, 0);

    mTransRateList = new VXCombobox(c);
    mTransRateList->setGeometry(587, 560, 94, 50);
    mTransRateList->setStyleSheet(MainDef::TRANS_RATE_STYLE);
    mTransRateList->setFont(sized(*mMainFont, 24));
    // The entries follow the order of mRates, so an entry's index in the list is the index of its
    // rate. One decimal is always shown: 2 appears as "2.0" and not as "2".
    for (float r : mRates)
        mTransRateList->addItem(QString::asprintf("%.1f", r));

    mCutButton = new VXPushbutton(QString::fromLatin1(kCutSkin), c);
    mCutButton->setGeometry(760, 562, 84, 48);
    mCutButton->setText(tr("Cut"));
    mCutButton->setFont(sized(*mMainFont, 24));
    mCutButton->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0)"));
    // Without focus on click, a press on the button leaves the keyboard focus where it was, for
    // example in a text field.
    mCutButton->setFocusPolicy(Qt::NoFocus);
    // A QRect made from two points includes both corners, hence the width less one: the button is
    // 84 wide, so x runs from 0 to 83. Downwards 0 to 147 makes 148 rows, 100 more than the
    // button's own 48.
    mCutButton->setVidodRect(QRect(QPoint(0, 0), QPoint(mCutButton->width() - 1, 147)));

    mTakeButton = new VXPushbutton(QString::fromLatin1(kTakeSkin), c);
    mTakeButton->setGeometry(856, 528, 208, 82);
    mTakeButton->setText(MainDef::TAKE_TEXT);
    mTakeButton->setFont(sized(*mMainFont, 32));
    mTakeButton->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0)"));
    setTextColour(mTakeButton, Qt::black);
    mTakeButton->setFocusPolicy(Qt::NoFocus);
    // As for the Cut button: 208 wide gives x from 0 to 207, and 0 to 181 makes 182 rows, again
    // 100 more than the button's height of 82.
    mTakeButton->setVidodRect(QRect(QPoint(0, 0), QPoint(mTakeButton->width() - 1, 181)));
    // Take is connected as soon as it is made, while Cut is connected in
    // connectVideoViewSignalsAndSlots, so Cut answers only once the first system format has come.
    connect(mTakeButton, SIGNAL(pressed()), this, SLOT(slotTakeButtonPressed()));
    connect(mTakeButton, SIGNAL(signalReleased(bool)), this, SLOT(slotOnClickTake(bool)));

    // The two titles stay in place and their pictures are exchanged by slotPGMMonitorUpper, so
    // they have to start out as PGM above and NEXT below, matching the containers chosen above.
    mTopTitle = newLabel(c, QRect(588, 65, 74, 22), MainDef::PGM_IMAGE, 0);
    mBottomTitle = newLabel(c, QRect(588, 624, 74, 22), MainDef::NEXT_IMAGE, 0);

    mMeterFrame = new QWidget(c);
    mMeterFrame->setGeometry(1072, 562, 261, 48);
    // The frame is a plain widget; its three-part background is painted by the window's
    // eventFilter, which needs this line to see the frame's paint events.
    mMeterFrame->installEventFilter(this);
    mMonitorLabel =
        newLabel(mMeterFrame, QRect(3, 14, 59, 24), QStringLiteral("color:rgb(220, 220, 220)"), 20);
    mMonitorLabel->setText(MainDef::PGM_TEXT);
    mMonitorLabel->setAlignment(Qt::AlignCenter);
    mMonitorLabel->setFocusPolicy(Qt::NoFocus);
    mMeterL = newLabel(mMeterFrame, QRect(66, 7, 14, 14), MainDef::METER_LEFT_STYLE, 14);
    mMeterL->setText(MainDef::METER_LEFT_TEXT);
    mMeterR = newLabel(mMeterFrame, QRect(66, 27, 14, 14), MainDef::METER_RIGHT_STYLE, 14);
    mMeterR->setText(MainDef::METER_RIGHT_TEXT);
    // Each row has sixteen bars 10 pixels apart and 7 wide, which leaves gaps of 3: bar 0 is at x
    // = 82 and bar 15 at 82 + 150 = 232. The seventeenth stands at 246 instead of the 242 the step
    // would give, so it is set off from the rest by a wider gap.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 17; ++i)
            mMeter[row][i] = newLabel(
                mMeterFrame, QRect(i < 16 ? 82 + 10 * i : 246, row == 0 ? 7 : 27, 7, 14), QString(), 0);
    // The bars were made without a style, so both rows are drawn once here and do not wait for the
    // meter timer.
    drawMeterRow(0, 0, -1);
    drawMeterRow(1, 0, -1);

    mClockLabel = newLabel(c, QRect(583, 14, 120, 35), MainDef::TIME_LABEL_STYLE, 28);
    mClockLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mClockLabel->setIndent(6);
    mClockLabel->setContentsMargins(-7, 0, 0, 0);

    mRecPanel = new QWidget(c);
    mRecPanel->setGeometry(879, 4, 228, 45);
    // Asks Qt for touch events on this panel; eventFilter takes TouchBegin as well as a mouse
    // press as a tap.
    mRecPanel->setAttribute(Qt::WA_AcceptTouchEvents);
    mRecPanel->installEventFilter(this);
    mRecTitle = newLabel(mRecPanel, QRect(8, 10, 102, 27), MainDef::RECORDING_STYLE, 21);
    mRecTitle->setText(tr("Recording"));
    mRecTitle->setIndent(2);
    mRecTitle->setContentsMargins(-4, 0, 0, 0);
    mRemainLabel = newLabel(mRecPanel, QRect(115, 7, 58, 21), MainDef::REMAIN_STYLE, 15);
    mRemainLabel->setText(MainDef::REMAIN_TEXT);
    mMinutesLabel = newLabel(mRecPanel, QRect(115, 22, 58, 21), MainDef::MIN360_STYLE, 15);
    // This label lies over the right part of the minutes label: it begins at 148 against 115, so
    // the number has 33 pixels before the unit covers it. It is made second because a later
    // sibling is drawn on top.
    mMinLabel = newLabel(mRecPanel, QRect(148, 23, 25, 18), MainDef::MIN360_STYLE, 13);
    mMinLabel->setText(tr("min"));
    mRecIndicator = newLabel(mRecPanel, QRect(173, 3, 52, 39), MainDef::RECPICTURE_STYLE, 0);
    setRecordingRemainTimeShow(false);

    mStreamPanel = new QWidget(c);
    // Starts 4 pixels right of the recording panel, which ends at 879 + 228 = 1107, and has the
    // same size.
    mStreamPanel->setGeometry(1111, 4, 228, 45);
    mStreamPanel->setAttribute(Qt::WA_AcceptTouchEvents);
    mStreamPanel->installEventFilter(this);
    mStreamTitle = newLabel(mStreamPanel, QRect(8, 10, 102, 27), MainDef::STREAM_STYLE, 21);
    mStreamTitle->setText(tr("Streaming"));
    mStreamTitle->setIndent(2);
    mStreamTitle->setContentsMargins(-2, 0, 0, 0);
    // The two indicators stand edge to edge: the first covers 52 pixels from 121 and ends where
    // the second begins, at 173.
    mLiveIndicator = newLabel(mStreamPanel, QRect(121, 3, 52, 39), MainDef::STREAM_LIVE_STYLE, 0);
    mVodIndicator = newLabel(mStreamPanel, QRect(173, 3, 52, 39), MainDef::STREAM_VOD_STYLE, 0);
    // Called directly so that the clock shows a time at once; the timer's first tick is a second
    // away and is not connected yet.
    slotSetTime();
    createPanes(c);
}

// A pane can be missing in two ways: no maker is registered, or the maker returns null. Both leave
// the member null and are handled the same. The sharing widget and the main font are handed to the
// maker, so both have to exist before this is called.
void MainWindow::createPanes(QWidget* c) {
    if (MainPanelViews::Maker make = MainPanelViews::maker(MainPanelViews::SceneInput)) {
        mSceneInput = make(mShareWidget, mMainFont, c);
        if (mSceneInput)
            mSceneInput->move(8, 3);
    }
    if (MainPanelViews::Maker make = MainPanelViews::maker(MainPanelViews::Option)) {
        mOptionView = make(mShareWidget, mMainFont, c);
        if (mOptionView)
            mOptionView->move(1353, 4);
    }
    connectPanes();
}

// Calls a pane's method by name, since the panes' classes are not known here. A missing pane gives
// false in silence; a pane without the method gives false and a warning. The type written in Q_ARG
// is compared as text with the method's declaration, so the two have to be spelled alike.
bool MainWindow::callPane(QWidget* pane, const char* method, QGenericArgument arg) {
    if (!pane)
        return false;
    // The direct call runs the method before this returns. That keeps the argument valid, as
    // QGenericArgument only points at the caller's value.
    if (QMetaObject::invokeMethod(pane, method, Qt::DirectConnection, arg))
        return true;
    LOG_EVENT(LOG_WARNING, "[MainWindow]", 300, "the pane %s has no %s", pane->metaObject()->className(),
              method);
    return false;
}

// Connects a signal to a slot or signal when both exist: the panes are only known by name, and a pane
// built for a test may have fewer of them.
static void relay(QObject* from, const char* signal, QObject* to, const char* member) {
    if (!from || !to)
        return;
    const QMetaObject* fm = from->metaObject();
    const QMetaObject* tm = to->metaObject();
    // SIGNAL() and SLOT() put a digit in front of the signature, which the meta object does not
    // know: "2signalUpdateMask()" has to be looked up as "signalUpdateMask()", hence the + 1.
    // Normalising evens out blanks and const references in the spelling.
    if (fm->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) < 0)
        return;
    // indexOfMethod finds signals as well as slots, so a target may be a signal that passes the
    // call on. connectPanes makes use of this for many of its pairs.
    if (tm->indexOfMethod(QMetaObject::normalizedSignature(member + 1)) < 0)
        return;
    // A unique connection keeps a repeated call from delivering the signal twice.
    QObject::connect(from, signal, to, member, Qt::UniqueConnection);
}

// Connects the panes to the window and to each other. Either pane may be null here, and relay then
// skips the pairs it belongs to. A wrongly spelled signature is skipped just as silently, so a new
// pair should be tried out with the real panes.
void MainWindow::connectPanes() {
    QObject* s = mSceneInput;
    QObject* o = mOptionView;
    relay(s, SIGNAL(signalUpdateMask()), this, SLOT(slotUpdateMask()));
    relay(o, SIGNAL(signalUpdateMask()), this, SLOT(slotUpdateMask()));
    relay(this, SIGNAL(signalCloseEvent()), s, SIGNAL(signalCloseEvent()));
    // The title of the camera list takes two steps: from the input pane to the window's signal
    // here, and from that to the option pane below. The next controller feeds the same signal of
    // the window, so the option pane needs one connection for both sources.
    relay(s, SIGNAL(signalSetCamListTitle(QString)), this, SIGNAL(signalSetCamListTitle(QString)));
    // The effect status goes both ways between the panes.
    relay(o, SIGNAL(signalChangeEffectStatus(int)), s, SLOT(slotEffectStatus(int)));
    relay(s, SIGNAL(signalChangeEffectStatus()), o, SLOT(slotChangeEffectStatusFromInput()));
    relay(this, SIGNAL(signalIsDirectMode(bool)), o, SIGNAL(signalIsDirectMode(bool)));
    relay(o, SIGNAL(signalHideMainWindow()), this, SLOT(slotHideMainWindow()));
    relay(o, SIGNAL(signalShowMainWindow()), this, SLOT(slotShowMainWindow()));
    relay(o, SIGNAL(signalSelectEffects(int32_t)), this, SLOT(slotSelectEffect(int32_t)));
    relay(o, SIGNAL(signalSelectEffectOff()), this, SLOT(slotSelectEffectOff()));
    // The next controller's updates, relayed by the window, refresh the option panes.
    relay(this, SIGNAL(signalSelectScene()), o, SIGNAL(signalSelectScene()));
    relay(this, SIGNAL(signalSelectInput(bool)), o, SIGNAL(signalSelectInput(bool)));
    relay(this, SIGNAL(signalSetCamListTitle(QString)), o, SIGNAL(signalSetCamListTitle(QString)));
    relay(this, SIGNAL(signalSelectAux()), o, SIGNAL(signalSelectAux()));
    relay(this, SIGNAL(signalUpdateAux()), o, SIGNAL(signalUpdateAux()));
    relay(o, SIGNAL(signalRemoveMaskBeforeOpenOptions()), this, SLOT(slotRemoveMaskBeforeOpenOptions()));
    // A question and answer through the window: the option pane asks for a view by its index,
    // slotGetVideoView fetches it from the scene and input pane and hands it back through
    // setCurrentVideoView.
    relay(o, SIGNAL(signalGetVideoView(int32_t)), this, SLOT(slotGetVideoView(int32_t)));
    // What the input list reports reaches the option pane's camera and effect rows.
    relay(s, SIGNAL(signalCameraIDChanged(int32_t, bool)), o,
          SLOT(slotSelectInputItemChanged(int32_t, bool)));
    relay(s, SIGNAL(signalCameraConnectStatusChanged(int32_t, bool)), o,
          SLOT(slotCameraConnectStatusChanged(int32_t, bool)));
    relay(s, SIGNAL(signalInitInputFinished()), o, SIGNAL(signalInitInputFinished()));
    // The signal changes its name on the way, gaining an "On" at the option pane. The video view
    // manager is connected to the same signal later, in connectPaneViews, and since Qt calls
    // receivers in the order of connection the option pane hears of it first.
    relay(s, SIGNAL(signalSwitchToSceneViewEnd()), o, SIGNAL(signalOnSwitchToSceneViewEnd()));
    relay(s, SIGNAL(signalSwitchToInputViewEnd()), o, SIGNAL(signalOnSwitchToInputViewEnd()));
}

// Hands the one manager to the panes under the interface each method takes. It needs
// mVideoViewManager, so initializeVideoView calls it last, after the manager has been made and
// given the PGM and NEXT views.
void MainWindow::connectPaneViews() {
    VideoViewManager* m = mVideoViewManager;
    QObject* s = mSceneInput;
    QObject* o = mOptionView;
    // The casts are needed: callPane passes the argument as an untyped address, so the compiler
    // cannot convert it to a base later. With several interfaces in one object their addresses can
    // differ, and each pointer has to be the right one already.
    callPane(mSceneInput, "setSceneVideoViewManager",
             Q_ARG(ISceneVideoViewManager*, static_cast<ISceneVideoViewManager*>(m)));
    callPane(mSceneInput, "setInputVideoViewManager",
             Q_ARG(IInputVideoViewManager*, static_cast<IInputVideoViewManager*>(m)));
    callPane(mOptionView, "setInputVideoViewManager",
             Q_ARG(IInputVideoViewManager*, static_cast<IInputVideoViewManager*>(m)));
    callPane(mOptionView, "setAuxVideoViewManager",
             Q_ARG(IAUXVideoViewManager*, static_cast<IAUXVideoViewManager*>(m)));
    callPane(mOptionView, "setOptionVideoViewManager",
             Q_ARG(IOptionVideoViewManager*, static_cast<IOptionVideoViewManager*>(m)));
    callPane(mOptionView, "setTitleVideoViewManager",
             Q_ARG(ITitleVideoViewManager*, static_cast<ITitleVideoViewManager*>(m)));
    // A switch of list or a refill hands a new view set to the manager between its begin and end.
    relay(s, SIGNAL(signalSwitchToInputViewBegin()), m, SLOT(slotOnSwitchToInputViewBegin()));
    relay(s, SIGNAL(signalSwitchToInputViewEnd()), m, SLOT(slotOnSwitchToInputViewEnd()));
    relay(s, SIGNAL(signalSwitchToSceneViewBegin()), m, SLOT(slotOnSwitchToSceneViewBegin()));
    relay(s, SIGNAL(signalSwitchToSceneViewEnd()), m, SLOT(slotOnSwitchToSceneViewEnd()));
    relay(s, SIGNAL(signalOnSceneViewUpdateBegin()), m, SLOT(slotOnSceneViewUpdateBegin()));
    relay(s, SIGNAL(signalOnSceneViewUpdateEnd()), m, SLOT(slotOnSceneViewUpdateEnd()));
    relay(s, SIGNAL(signalOnInputViewUpdateBegin()), m, SLOT(slotOnInputViewUpdateBegin()));
    relay(s, SIGNAL(signalOnInputViewUpdateEnd()), m, SLOT(slotOnInputViewUpdateEnd()));
    // Begin and end signals are listed in pairs and have to stay so. The updates of Title1 and
    // Title2 share one pair of slots, as the manager has a single begin and end for titles; the
    // other rows go one to one.
    static const char* const optionViews[][2] = {
        {SIGNAL(signalSwitchToOptionViewBegin()), SLOT(slotOnSwitchToOptionViewBegin())},
        {SIGNAL(signalSwitchToOptionViewEnd()), SLOT(slotOnSwitchToOptionViewEnd())},
        {SIGNAL(signalSwitchToAuxViewBegin()), SLOT(slotOnSwitchToAuxViewBegin())},
        {SIGNAL(signalSwitchToAuxViewEnd()), SLOT(slotOnSwitchToAuxViewEnd())},
        {SIGNAL(signalSwitchToTitleViewBegin()), SLOT(slotOnSwitchToTitleViewBegin())},
        {SIGNAL(signalSwitchToTitleViewEnd()), SLOT(slotOnSwitchToTitleViewEnd())},
        {SIGNAL(signalSwitchToOptionOtherViewBegin()), SLOT(slotOnSwitchToOptionOtherViewBegin())},
        {SIGNAL(signalSwitchToOptionOtherViewEnd()), SLOT(slotOnSwitchToOptionOtherViewEnd())},
        {SIGNAL(signalOnOptionViewUpdateBegin()), SLOT(slotOnOptionViewUpdateBegin())},
        {SIGNAL(signalOnOptionViewUpdateEnd()), SLOT(slotOnOptionViewUpdateEnd())},
        {SIGNAL(signalOnAuxViewUpdateBegin()), SLOT(slotOnAuxViewUpdateBegin())},
        {SIGNAL(signalOnAuxViewUpdateEnd()), SLOT(slotOnAuxViewUpdateEnd())},
        {SIGNAL(signalOnTitle1ViewUpdateBegin()), SLOT(slotOnTitleViewUpdateBegin())},
        {SIGNAL(signalOnTitle1ViewUpdateEnd()), SLOT(slotOnTitleViewUpdateEnd())},
        {SIGNAL(signalOnTitle2ViewUpdateBegin()), SLOT(slotOnTitleViewUpdateBegin())},
        {SIGNAL(signalOnTitle2ViewUpdateEnd()), SLOT(slotOnTitleViewUpdateEnd())},
    };
    for (const auto& v : optionViews)
        relay(o, v[0], m, v[1]);
}

// Fetches the main controller, starts it and connects it. The translator is installed even when
// there is no controller; the rest is then left out and the members stay null, which the slots
// test for.
void MainWindow::initializeAllController() {
    mMainController = IMainController::getInstance();
    installTranslator();
    if (!mMainController)
        return;
    // The window's slots are connected after this call, so a signal emitted directly from inside
    // initialize() does not reach them.
    mMainController->initialize();
    setSignalsAndSlots();
    // relay is used here because the option pane may be missing or lack the signal; the plain
    // connects that follow are between objects this class knows.
    relay(mMainController, SIGNAL(signalAuxLock(bool)), mOptionView, SIGNAL(signalAuxLock(bool)));
    connect(mMainController, SIGNAL(signalUpdateMainAudioMonitorObject(LAAudioDefine::emMONITOR_OBJECT)),
            this, SLOT(slotUpdateMainAudioMonitorButton(LAAudioDefine::emMONITOR_OBJECT)));
    connect(mMainController, SIGNAL(signalCamWidgetShowStatus(bool)), this,
            SLOT(slotSendCamWidgetShowStatus(bool)));
    connect(mMainController, SIGNAL(signalTapCutForLoadProject()), this, SLOT(slotTapCutForLoadProject()));
    mOptionController = mMainController->getIOptionController();
}

// To be called once for a controller: these are plain connections, and a second call would run
// each slot twice for one signal.
void MainWindow::setSignalsAndSlots() {
    connect(mClockTimer, SIGNAL(timeout()), this, SLOT(slotSetTime()));
    connect(mMeterTimer, SIGNAL(timeout()), this, SLOT(slotAudioMeterTimeOut()));
    IMainController* m = mMainController;
    if (!m)
        return;
    // The controllers' readiness and every other signal of the main controller the window follows.
    struct Pair {
        const char* signal;
        const char* slot;
    };
    // The signatures are matched as text at run time. A wrong one still compiles, and shows itself
    // just as a warning from Qt and a slot that is never called. The first ten rows announce
    // controllers that have become ready; their slots fetch the controller and hand it on.
    static const Pair pairs[] = {
        {SIGNAL(signalsInitializeAuxCtrl()), SLOT(slotSetAuxController())},
        {SIGNAL(signalsInitializeEffectCtrl()), SLOT(slotSetEffectController())},
        {SIGNAL(signalsInitializeInputCtrl()), SLOT(slotSetInputController())},
        {SIGNAL(signalsInitializeLogoCtrl()), SLOT(slotSetLogoController())},
        {SIGNAL(signalsInitializeOptionCtrl()), SLOT(slotSetOptionController())},
        {SIGNAL(signalsInitializeSceneCtrl()), SLOT(slotSetSceneController())},
        {SIGNAL(signalsInitializeTitleCtrl()), SLOT(slotSetTitleController())},
        {SIGNAL(signalsInitializeTransCtrl()), SLOT(slotSetTransController())},
        {SIGNAL(signalsInitializeNextCtrl()), SLOT(slotSetNextController())},
        {SIGNAL(signalsInitializeCameraCtrl()), SLOT(slotSetCameraController())},
        {SIGNAL(signalTurnLiveOff(LAStreamingDefine::emErrorList)),
         SLOT(slotTurnLiveOff(LAStreamingDefine::emErrorList))},
        {SIGNAL(signalTurnVODOff(LAStreamingDefine::emErrorList)),
         SLOT(slotTurnVODOff(LAStreamingDefine::emErrorList))},
        {SIGNAL(signalThroughput(int32_t)), SLOT(slotThroughput(int32_t))},
        {SIGNAL(signalStartRecording()), SLOT(slotStartRecording())},
        {SIGNAL(signalStopRecording(RecordingDefine::emRecordingErrorCode)),
         SLOT(slotStopRecording(RecordingDefine::emRecordingErrorCode))},
        {SIGNAL(signalRemainTime(int32_t)), SLOT(slotRemainTime(int32_t))},
        {SIGNAL(signalPGMMonitorUpper(bool)), SLOT(slotPGMMonitorUpper(bool))},
        {SIGNAL(signalGUITallyEnable(bool)), SLOT(slotGUITallyEnable(bool))},
        {SIGNAL(signalLeftTransRate(tagTranslationRateNumber)),
         SLOT(slotLeftTransRate(tagTranslationRateNumber))},
        {SIGNAL(signalMiddleTransRate(tagTranslationRateNumber)),
         SLOT(slotMiddleTransRate(tagTranslationRateNumber))},
        {SIGNAL(signalRightTransRate(tagTranslationRateNumber)),
         SLOT(slotRightTransRate(tagTranslationRateNumber))},
        {SIGNAL(signalOtherInfo(SystemOtherInfo)), SLOT(slotOtherInfo(SystemOtherInfo))},
        {SIGNAL(signalsChangeSystemLanguage(emSystemLanguageType)),
         SLOT(slotChangeSystemLanguage(emSystemLanguageType))},
        {SIGNAL(signalsChangeInputLanguage(emInputLanguageType)),
         SLOT(slotChangeInputLanguageFont(emInputLanguageType))},
        {SIGNAL(signalsChangeVideoSetupInput(int32_t, bool)), SLOT(slotChangeVideoSetupInput(int32_t, bool))},
        {SIGNAL(signalsAutoTrackingRun(bool)), SLOT(slotAutoTrackingRun(bool))},
        {SIGNAL(signalsTransSpeed(emTranslationType)), SLOT(slotTransSpeed(emTranslationType))},
        {SIGNAL(signalsTakeStop()), SLOT(slotTakeStop())},
        {SIGNAL(signalHardwareTake()), SLOT(slotHardwareTake())},
        {SIGNAL(signalsSystemTimeChanged()), SLOT(slotSystemTimeChanged())},
        {SIGNAL(signalSendModeDialogShow(bool)), SLOT(slotModeDialogShow(bool))},
        {SIGNAL(signalPowerOff()), SLOT(slotpowerOffmyself())},
        {SIGNAL(signalWillPowerOff()), SLOT(slotWillPowerOff())},
        {SIGNAL(signalsUpdateNextCamera()), SLOT(slotUpdateNextCameraView())},
        {SIGNAL(signalChromakeyModeChanged(bool)), SLOT(slotChromakeyModeChanged(bool))},
        {SIGNAL(signalSystemFormatFinish(emSystemFormat)), SLOT(slotSystemFormatFinish(emSystemFormat))},
        {SIGNAL(signalGetCurrentStatusForMainWindowCtrl()), SLOT(slotGetCurrentStatusForMainWindowCtrl())},
        {SIGNAL(signalChromakeyOnlyViewChanged(bool)), SLOT(slotChromakeyOnlyViewChanged(bool))},
    };
    for (const Pair& p : pairs)
        connect(m, p.signal, this, p.slot);
}

// Each hand-over passes its controller to the pane that uses it.
void MainWindow::slotSetAuxController() {
    // The controller is fetched when its signal says it is ready, not while the window is built,
    // and is passed on as it comes. The other hand-overs below work the same way.
    if (mMainController)
        callPane(mOptionView, "setAuxController",
                 Q_ARG(IAuxController*, mMainController->getIAuxController()));
}
void MainWindow::slotSetEffectController() {
    if (mMainController)
        callPane(mOptionView, "setEffectController",
                 Q_ARG(IEffectController*, mMainController->getIEffectController()));
}
void MainWindow::slotSetOptionController() {
    if (mMainController)
        callPane(mOptionView, "setOptionController",
                 Q_ARG(IOptionController*, mMainController->getIOptionController()));
}
void MainWindow::slotSetLogoController() {
    if (mMainController)
        callPane(mOptionView, "setLogoController",
                 Q_ARG(ILogoController*, mMainController->getILogoController()));
}
void MainWindow::slotSetTitleController() {
    if (mMainController)
        callPane(mOptionView, "setTitleController",
                 Q_ARG(ITitleController*, mMainController->getITitleController()));
}
void MainWindow::slotSetTransController() {
    if (mMainController)
        callPane(mOptionView, "setTransController",
                 Q_ARG(ITransController*, mMainController->getITransController()));
}
void MainWindow::slotSetCameraController() {
    // The type in Q_ARG is IMainCameraController although the getter is named
    // getICameraController; it has to match the parameter type of the pane's method and not the
    // getter.
    if (mMainController)
        callPane(mOptionView, "setCameraController",
                 Q_ARG(IMainCameraController*, mMainController->getICameraController()));
}
void MainWindow::slotSetInputController() {
    // Input and scene controllers go to the scene and input pane, the others handed over in this
    // group to the option pane. The type here is IUIInputController, which the pane's method has
    // to name in the same way.
    if (mMainController)
        callPane(mSceneInput, "setInputController",
                 Q_ARG(IUIInputController*, mMainController->getIInputController()));
}
void MainWindow::slotSetSceneController() {
    if (mMainController)
        callPane(mSceneInput, "setSceneController",
                 Q_ARG(ISceneController*, mMainController->getISceneController()));
}

// Keeps the next controller and connects it in both directions: its updates go out through the
// window's signals, and the moves made on NEXT's view go in to its slots. The readiness signal may
// come again, and the unique connections then change nothing.
void MainWindow::slotSetNextController() {
    mNextController = INextController::getInstance();
    if (!mNextController)
        return;
    INextController* n = mNextController;
    // Relayed to the option pane, which connects to the window's signals of these names.
    connect(n, SIGNAL(signalsSendOptionUpdate()), this, SIGNAL(signalSelectScene()), Qt::UniqueConnection);
    connect(n, SIGNAL(signalSendCameraUpdate(bool)), this, SIGNAL(signalSelectInput(bool)),
            Qt::UniqueConnection);
    connect(n, SIGNAL(signalSetCamListTitle(QString)), this, SIGNAL(signalSetCamListTitle(QString)),
            Qt::UniqueConnection);
    connect(n, SIGNAL(signalSelectAux()), this, SIGNAL(signalSelectAux()), Qt::UniqueConnection);
    connect(n, SIGNAL(signalOptionUpdateAux()), this, SIGNAL(signalUpdateAux()), Qt::UniqueConnection);
    // This one ends in a slot of the window and not in a signal, because the port number is meant
    // for NEXT's view, which slotSendSelectedPortNumUpdate calls directly.
    connect(n, SIGNAL(signalSendSelectedPortNumUpdate(int32_t, bool)), this,
            SLOT(slotSendSelectedPortNumUpdate(int32_t, bool)), Qt::UniqueConnection);
    if (mNextView) {
        const char* const relays[][2] = {
            {SIGNAL(signalPanSpeedLevelChange(CameraCtrl::emSpeedLevel)),
             SLOT(slotPanSpeedLevelChange(CameraCtrl::emSpeedLevel))},
            {SIGNAL(signalTiltSpeedLevelChange(CameraCtrl::emSpeedLevel)),
             SLOT(slotTiltSpeedLevelChange(CameraCtrl::emSpeedLevel))},
            {SIGNAL(signalPanMoveDirectionChange(CameraCtrl::emMoveDirection)),
             SLOT(slotPanMoveDirectionChange(CameraCtrl::emMoveDirection))},
            {SIGNAL(signalTiltMoveDirectionChange(CameraCtrl::emMoveDirection)),
             SLOT(slotTiltMoveDirectionChange(CameraCtrl::emMoveDirection))},
            {SIGNAL(signalZoomChange(int32_t)), SLOT(slotZoomChange(int32_t))},
            {SIGNAL(signalCamTabStateByUser(bool)), SLOT(slotCamTabStateByUser(bool))},
            {SIGNAL(signalStopBallChange()), SLOT(slotStopChange())},
        };
        // Only the controller's side is looked up first, so a next controller without one of these
        // slots is passed over without Qt's warning. The + 1 skips the digit that SLOT() puts in
        // front of the signature.
        for (const auto& r : relays)
            if (n->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(r[1] + 1)) >= 0)
                connect(mNextView, r[0], n, r[1], Qt::UniqueConnection);
    }
    connect(n, SIGNAL(signalsTakeStart()), this, SLOT(slotDirectModeTakeStart()), Qt::UniqueConnection);
    connect(n, SIGNAL(signalFanError()), this, SLOT(slotFanError()), Qt::UniqueConnection);
}

void MainWindow::slotSystemFormatFinish(emSystemFormat format) {
    initializeVideoView(format);
}

// Starts the renderer from the kept format while the window is still being built. It needs
// mShareWidget, whose context startRenderer hands over. Without a kept format it does nothing, and
// the start is left to initializeVideoView.
void MainWindow::startRendererEarly() {
    const emSystemFormat format = rememberedSystemFormat();
    if (format == SystemSetupDef::SYSTEM_FORMAT_UNKNOWN)
        return;
    // The same steps in the same order as when the back-end's format comes (the contexts, then the
    // renderer's start); the views and their manager follow when it comes. The start returns at once,
    // the renderer's pause and set-up running on their own thread.
    startRenderer(format);
    // Tells initializeVideoView which format the renderer is already running in, so that it is not
    // started a second time for the same one.
    mEarlyFormat = format;
    LOG_EVENT(LOG_INFO, "[MainWindow][startRendererEarly]", 200,
              "renderer started in the last system format %d", static_cast<int>(format));
}

// The context has to be handed over before initialize, which starts the renderer with it. The
// const_cast is there because QGLWidget gives out its context as const while the setter takes a
// plain pointer.
void MainWindow::startRenderer(emSystemFormat format) {
    IGPUVideoUIController* binding = IGPUVideoUIController::getGPUVideoUIControllerInstance();
    binding->setCurrentGLContext(const_cast<QGLContext*>(mShareWidget->context()));
    binding->initialize(format);
}

// Runs each time the back-end reports a format. Started early in 50 and told 50, the renderer goes
// on; told 60, it is started again in 60; not started early, it starts here. Once the manager
// exists, a further report restarts the renderer even in the same format, and nothing else is
// rebuilt.
void MainWindow::initializeVideoView(emSystemFormat format) {
    IGPUVideoUIController* binding = IGPUVideoUIController::getGPUVideoUIControllerInstance();
    // Kept first, so that a report which only restarts the renderer also reaches the next start.
    // The result is not needed: a format that cannot be kept has been logged and does not hinder
    // this run.
    rememberSystemFormat(format);
    // The renderer already started in this format while the window was built: it goes on as it is.
    const bool started = !mVideoViewManager && mEarlyFormat == format;
    if (!mVideoViewManager && mEarlyFormat != SystemSetupDef::SYSTEM_FORMAT_UNKNOWN && !started)
        LOG_EVENT(LOG_INFO, "[MainWindow][initializeVideoView]", 200,
                  "system format %d, not the last one: renderer restarted", static_cast<int>(format));
    if (mVideoViewManager) {
        // The system format again (it changed, or was asked again): the renderer restarts in it,
        // while the views, the manager that feeds them and its connections stay as they are.
        LOG_EVENT(LOG_INFO, "[MainWindow][initializeVideoView]", 200, "system format %d: renderer restarted",
                  static_cast<int>(format));
        startRenderer(format);
        // Leaving here is what keeps the plain connections below from being made twice and the
        // views from being added to the manager again.
        return;
    }
    mVideoViewManager = new VideoViewManager(binding);
    // As a child of the window the manager is deleted with it, after the destructor's own body has
    // run.
    mVideoViewManager->setParent(this);
    if (!started) {
        startRenderer(format);
    }
    // The manager listens from here on. A renderer started early may have finished frames before
    // this, which nobody was told of; the check of hasRenderedFrame below makes up for them.
    binding->setListener(mVideoViewManager);
    connectVideoViewSignalsAndSlots();
    mPgmView->update();
    // The views have to be with the manager before it is asked to take the renderer's textures
    // below, or that call would have no view to serve.
    mVideoViewManager->addPGMVideoView(mPgmView);
    mVideoViewManager->addNextVideoView(mNextView);
    // A renderer started early has frames by now: the views take its textures at once, as at a
    // frame's notice, rather than after the events queued before the next one (the window's build
    // and first paint, the back-end's first batches); NEXT's first paint then shows its picture.
    if (binding->hasRenderedFrame())
        mVideoViewManager->slotVideoViewOnGPURenderDone();
    // Last, because the panes are given the manager here and may begin to hand it their own views.
    connectPaneViews();
}

// Called once, when the manager has just been made. The connections to the manager are plain ones
// and rely on that; those to the window's slots are unique.
void MainWindow::connectVideoViewSignalsAndSlots() {
    connect(mPgmView, SIGNAL(signalVideoWidgetRendered()), mVideoViewManager,
            SLOT(slotOnNotifyVideoWidgetRendered()));
    // The panes' view signals (table of the panes) are connected once the panes exist.
    connect(mCutButton, SIGNAL(pressed()), this, SLOT(slotCutButtonPressed()), Qt::UniqueConnection);
    connect(mCutButton, SIGNAL(signalReleased(bool)), this, SLOT(slotCutButtonReleased(bool)),
            Qt::UniqueConnection);
    // Without a main controller the views and the Cut button still work; only the stop, reboot and
    // project signals are missing.
    if (mMainController) {
        connect(mMainController, SIGNAL(signalStopUpdateVideoView()), mVideoViewManager,
                SLOT(slotStopUpdateVideoView()));
        connect(mMainController, SIGNAL(signalSendRebootDialogShow(bool)), this,
                SLOT(slotRebootDialogShow(bool)), Qt::UniqueConnection);
        connect(mMainController, SIGNAL(signalFinishLoadProject(bool)), this,
                SLOT(slotFinishLoadProject(bool)), Qt::UniqueConnection);
    }
}

// The direct call fills in view before invokeMethod returns, so it can be passed on at once. The
// index goes as "int" since the type name is compared as text, and a null view returned by the
// pane is passed on as it is.
void MainWindow::slotGetVideoView(int32_t index) {
    GLVideoView* view = nullptr;
    if (!mSceneInput || !QMetaObject::invokeMethod(mSceneInput, "getVideoView", Qt::DirectConnection,
                                                   Q_RETURN_ARG(GLVideoView*, view), Q_ARG(int, index)))
        return;
    // The look-up beforehand keeps callPane from logging a warning at each request when the option
    // pane does not take a view.
    if (mOptionView && mOptionView->metaObject()->indexOfMethod("setCurrentVideoView(GLVideoView*)") >= 0)
        callPane(mOptionView, "setCurrentVideoView", Q_ARG(GLVideoView*, view));
}

void MainWindow::slotShowMainWindow() {
    show();
}

// Hiding is not closing: closeEvent does not run, so the renderer goes on and slotShowMainWindow
// can bring the window back without starting it again.
void MainWindow::slotHideMainWindow() {
    hide();
}

// Exchanges the places of PGM and NEXT. With upper false, PGM's view goes to the bottom container
// and NEXT's to the top one, and the title pictures follow. A repeated value is dropped first,
// which spares the views a needless change of parent.
void MainWindow::slotPGMMonitorUpper(bool upper) {
    if (upper == mPgmMonitorUpper)
        return;
    mPgmMonitorUpper = upper;
    PGMView* pgmHome = upper ? mTopContainer : mBottomContainer;
    PGMView* nextHome = upper ? mBottomContainer : mTopContainer;
    mTopTitle->setStyleSheet(upper ? MainDef::PGM_IMAGE : MainDef::NEXT_IMAGE);
    mBottomTitle->setStyleSheet(upper ? MainDef::NEXT_IMAGE : MainDef::PGM_IMAGE);
    // setParent hides a widget, so show() has to follow for both views. For a moment both may sit
    // in the same container, which does no harm as the second view moves out right after.
    mPgmView->setParent(pgmHome);
    mPgmView->setGeometry(pgmHome->rect());
    mPgmView->show();
    mNextView->setParent(nextHome);
    mNextView->setGeometry(nextHome->rect());
    mNextView->show();
}

void MainWindow::slotSendSelectedPortNumUpdate(int32_t port, bool effectExists) {
    if (mNextView)
        mNextView->setSelectedPortNum(port, effectExists);
}

void MainWindow::slotSendCamWidgetShowStatus(bool show) {
    if (mNextView)
        mNextView->setIsSubCamWidgetShow(show);
}

void MainWindow::slotSendShowCameraTab(bool show) {
    if (mNextView)
        mNextView->setIsEnableShowCamTab(show);
}

void MainWindow::slotAutoTrackingRun(bool run) {
    if (mNextView)
        mNextView->setAutoTrackingRun(run);
}

void MainWindow::slotChangeVideoSetupInput(int32_t port, bool enable) {
    if (mNextView)
        mNextView->setAutoTrackingEnable(port, enable);
}

void MainWindow::slotUpdateNextCameraView() {
    // The camera controller over NEXT comes back as it was kept: asked for, it opens once the sub
    // panel's camera page is shown.
    if (mNextView && mMainController)
        mNextView->showCamView(mMainController->getCameraSettingIsDisplay());
}

void MainWindow::slotSetAutoChromakeySampleArea(float x, float y, float size) {
    // Before slotSetNextController has run there is no next controller, and the user's choice on
    // the picture is dropped, not stored for later.
    if (mNextController)
        mNextController->setAutoChromakeySampleArea(x, y, size);
}

void MainWindow::slotSendAutoTrackingMousePressEvent(int x, int y) {
    if (mNextController)
        mNextController->sendAutoTrackingMousePressEvent(x, y);
}

void MainWindow::slotRestoreAll() {
    // The event can live on the stack because sendEvent delivers it before it returns and does not
    // take it over. It passes the application's event filters like a real press, and the point 0,
    // 0 is the window's corner, away from the buttons.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
}

// Draws the fixed background once into a pixmap, so that a repaint of the central widget is a
// single copy. The pixmap is not renewed when the size changes; the window is built for one size.
void MainWindow::paintPanel() {
    mBackground = QPixmap(size());
    // A new pixmap holds undefined contents, so it is filled before anything is drawn; black stays
    // wherever no picture is put.
    mBackground.fill(Qt::black);
    QPainter p(&mBackground);
    const QPixmap head(MainDef::HEAD_IMAGE);
    const QPixmap separator(QStringLiteral(":/Separator_H"));
    // Lays the pictures side by side at each column from 577 to 1342, between the two upright
    // bars. The separators come at the heights 52, below the head, and 616, above the lower title.
    for (int x = 577; x <= 1342; ++x) {
        if (!head.isNull())
            p.drawPixmap(x, 0, head);
        if (!separator.isNull()) {
            p.drawPixmap(x, 52, separator);
            p.drawPixmap(x, 616, separator);
        }
    }
    // Drawn after the loop, so the left bar, which covers 568 to 577, lies over the first column
    // of the strips. The pictures are stretched to 10 by 1080; the right bar begins at 1343, just
    // past the last column.
    p.drawPixmap(QRect(568, 0, 10, 1080), QPixmap(QStringLiteral(":/Main_talwe")));
    p.drawPixmap(QRect(1343, 0, 10, 1080), QPixmap(QStringLiteral(":/Main_Vemo")));
}

// Fills a widget with a left end, a repeated centre and a right end. In a panel 228 wide, ends of
// 10 pixels each leave 208 for the centre. It may only be called while the widget handles a paint
// event, as Qt allows no painter on it otherwise.
void MainWindow::paintThreeParts(QWidget* w, const QString& left, const QString& centre,
                                 const QString& right) {
    QPainter p(w);
    const QPixmap l(left), c(centre), r(right);
    // A picture that cannot be loaded counts as 0 wide, so the centre spreads over its place and
    // no gap is left.
    const int lw = l.isNull() ? 0 : l.width();
    const int rw = r.isNull() ? 0 : r.width();
    if (!l.isNull())
        p.drawPixmap(0, 0, l.width(), w->height(), l);
    if (!c.isNull())
        p.drawTiledPixmap(lw, 0, w->width() - lw - rw, w->height(), c);
    if (!r.isNull())
        p.drawPixmap(w->width() - rw, 0, rw, w->height(), r);
}

// Paints the plain widgets' backgrounds and takes the taps on the two status panels. Nothing is
// swallowed on purpose: the base class's answer is returned, so the watched widget still handles
// the event, and what it or its children draw comes on top of what is painted here.
bool MainWindow::eventFilter(QObject* obj, QEvent* event) {
    const QEvent::Type t = event->type();
    if (obj == centralWidget() && t == QEvent::Paint) {
        QPainter p(centralWidget());
        p.drawPixmap(0, 0, mBackground);
        // A paint while the window is hidden, such as one into a picture, does not count as the
        // first frame.
        if (isVisible())
            markFirstFrame();
    } else if (obj == mRecPanel || obj == mStreamPanel) {
        if (t == QEvent::Paint) {
            if (obj == mRecPanel)
                paintThreeParts(mRecPanel, MainDef::REC_LEFT_IMAGE, MainDef::REC_CENTER_IMAGE,
                                MainDef::REC_RIGHT_IMAGE);
            else
                paintStreamingPanel();
        } else if (t == QEvent::MouseButtonPress || t == QEvent::TouchBegin) {
            const bool rec = obj == mRecPanel;
            if (mMainController) {
                if (rec)
                    mMainController->tapToShowRecording();
                else
                    mMainController->tapToShowStreaming();
            }
            // The tap is logged whether or not there was a main controller to act on it.
            LOG_USER_OPERATE(rec ? "Recording" : "Streaming", 200, "Tap Main Status Area");
        }
    } else if (obj == mMeterFrame && t == QEvent::Paint) {
        paintThreeParts(mMeterFrame, MainDef::METER_LEFT_IMAGE, MainDef::METER_CENTER_IMAGE,
                        MainDef::METER_RIGHT_IMAGE);
    }
    return QMainWindow::eventFilter(obj, event);
}

// The signal goes first, so that panes connected to it directly have finished before the renderer
// is shut down. The base class handles the event last.
void MainWindow::closeEvent(QCloseEvent* event) {
    emit signalCloseEvent();
    IGPUVideoUIController::getGPUVideoUIControllerInstance()->unInitialize();
    QMainWindow::closeEvent(event);
}
