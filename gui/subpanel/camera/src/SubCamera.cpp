/*
 * Turns taps, slider moves and pad drags into calls on the camera controller, and sets the looks
 * of its controls from what the controller reports. Movement and adjustment commands go out after
 * a canSend() check. Four flags steer what the user may touch: mManualAllowed, mPanZoomAllowed,
 * mEffectBlocks and mAutoTrackingSet. Incoming signals change a flag and then lead to
 * runAvailabilityRules(), which first sets a broad state and then lets refreshManualControls()
 * narrow it to the camera's current settings. A one-push white balance run has its own start, end
 * and time limit.
 */
#include <subpanelcamera/SubCamera.h>

#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>

#include <QPainter>

#include <syslog.h>

namespace {
const char* const kModule = "sub Camera tab";
const char* const kTraceModule = "SubCamera trace";
// Interval at which a held iris step is sent again: 500 ms gives two repeats a second.
constexpr int kIrisRepeatMs = 500;
// Longest time a one-push run may stay open, 15 seconds, before slotOnePushWatchdog() closes it.
constexpr int kOnePushGuardMs = 15000;
// Message numbers are single bits because mMessages holds them combined: both shown gives 1 | 2 =
// 3. A further message would need 4, not 3.
constexpr int kMsg6003 = 1;
constexpr int kMsg6004 = 2;

// After the leading SubButtons the names come in six groups of three: left, centre and right piece
// for rest, pressed and disabled, then the same three states for a selected button.
const char* const kFullSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
// Same order as kFullSkin, but the right piece in each group is a separator, so this button can
// form the left half of a pair.
const char* const kLeftSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button-48_switch_separator:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button-48_switch_separator:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button-48_switch_separator_Disabled:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button-48_switch_separator:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button-48_switch_separator:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button-48_switch_separator_Disabled";
// Counterpart of kLeftSkin: here the left piece in each group is the separator.
const char* const kRightSkin =
    "SubButtons:Button-48_switch_separator:Button_48_Rest_Center:Button_48_Rest_Right:"
    "Button-48_switch_separator:Button_48_Pressed_Center:Button_48_Pressed_Right:"
    "Button-48_switch_separator_Disabled:Button_48_Disabled_Center:Button_48_Disabled_Right:"
    "Button-48_switch_separator:Button_48selected_Rest_Center:Button_48selected_Rest_Right:"
    "Button-48_switch_separator:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
    "Button-48_switch_separator_Disabled:Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";
const char* const kSliderSkin =
    "Slider:Slider_H_L_Handle_Rest:Slider_H_L_Handle_Pressed:Slider_H_L_Handle_Disabled:Slider_H_L_Left:"
    "Slider_H_L_Center:Slider_H_L_Right";

const QString kLight = QStringLiteral("color:rgb(220,220,220)");
const QString kEndLight = QStringLiteral("color:rgb(220, 220, 220)");
const QString kEndGrey = QStringLiteral("color:rgb(128, 128, 128)");
const QString kMinus = QStringLiteral("QWidget{ border-image : url(:/SubButtons/MinusIcon)}");
const QString kPlus = QStringLiteral("QWidget{ border-image : url(:/SubButtons/PlusIcon)}");
const QString kMinusOff = QStringLiteral("QWidget{ border-image : url(:/SubButtons/Sub_icon_minus_disable)}");
const QString kPlusOff = QStringLiteral("QWidget{ border-image : url(:/SubButtons/Sub_icon_plus_disable)}");

void logOperation(const QString& text) {
    LOG_USER_OPERATE(QString::fromLatin1(kModule).toStdWString(), 200, text.toStdWString());
}
} // namespace

// Sets the look and the selected flag together. pressLook() and restoreLook() later choose their
// state from that flag, so changing one without the other would bring back the wrong look.
void SubCamera::on(VXPushbutton* b) {
    b->changeButtonState(BUTTON_STATE_SELECTED);
    b->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    b->setSelected(true);
    b->setEnabled(true);
}

// Leaves the button usable but unselected. For plain action buttons such as Reset this is simply
// the resting state; for a pair it marks the half that is not chosen.
void SubCamera::off(VXPushbutton* b) {
    b->changeButtonState(BUTTON_STATE_REST);
    b->setStyleSheet(QStringLiteral("color:black"));
    b->setSelected(false);
    b->setEnabled(true);
}

// Also clears the selected flag, so a button that was selected before being dimmed needs on() to
// become selected again; enabling it alone is not enough.
void SubCamera::dim(VXPushbutton* b) {
    b->changeButtonState(BUTTON_STATE_DISABLED);
    b->setStyleSheet(QStringLiteral("color:rgb(40,40,40)"));
    b->setSelected(false);
    b->setEnabled(false);
}

void SubCamera::dimBackLight(bool backLightOn) {
    // Both are dimmed first because dim() sets the plain disabled state; run last, it would
    // overwrite the selected-disabled look given below. With backLightOn false, the Off button
    // gets that look.
    dim(mBackLightOn);
    dim(mBackLightOff);
    // Dimmed alike, neither would show the camera's setting: the current one keeps its selected look.
    (backLightOn ? mBackLightOn : mBackLightOff)->changeButtonState(BUTTON_STATE_SELECTED_DISABLED);
}

void SubCamera::pressLook(VXPushbutton* b) {
    // Reads the selected flag but leaves it unchanged, so restoreLook() can return to the look
    // from before the press when the finger is lifted outside the button.
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void SubCamera::restoreLook(VXPushbutton* b) {
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
}

VXPushbutton* SubCamera::makeButton(const char* skin, int x, int y, int w) {
    // Passing this as parent makes Qt delete the button with the tab. The closing off() gives a
    // new button an enabled, unselected start.
    auto* b = new VXPushbutton(QString::fromLatin1(skin), this);
    b->setFixedSize(w, 48);
    b->setFocusPolicy(Qt::NoFocus);
    b->move(x, y);
    off(b);
    return b;
}

QLabel* SubCamera::makeLabel(int x, int y, int w, int h, Qt::Alignment alignment) {
    auto* l = new QLabel(this);
    l->setFixedSize(w, h);
    l->move(x, y);
    l->setAlignment(alignment);
    l->setStyleSheet(kLight);
    return l;
}

VXSLider* SubCamera::makeSlider(int x, int y) {
    auto* s = new VXSLider(QString::fromLatin1(kSliderSkin), this);
    s->setOrientation(Qt::Horizontal);
    s->setFixedSize(477, 54);
    // The value is a drive step and not a position: 0 in the middle is rest, and the two sides
    // reach 8 steps in opposite directions. The release slots put the slider back to 0.
    s->setRange(-8, 8);
    s->setValue(0);
    s->move(x, y);
    return s;
}

SubCamera::SubCamera(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    // The two halves overlap by 2 pixels: Framing covers x 24 to 167 and Tracking starts at 166.
    // The Backlight pair does the same, with 692 + 144 = 836 against a start at 834.
    mFraming = makeButton(kLeftSkin, 24, 24, 144);
    mTracking = makeButton(kRightSkin, 166, 24, 144);
    mStop = makeButton(kFullSkin, 320, 24, 80);
    mTrackSetup = makeButton(kFullSkin, 862, 24, 182);
    mTrackSetup->setMovableImage(QStringLiteral(":/SubButtons/setting_button_icon"));
    mTrackSetup->setMovableImagePosition(15, 10);
    mCameraSetup = makeButton(kFullSkin, 1056, 24, 182);
    mCameraSetup->setMovableImage(QStringLiteral(":/SubButtons/setting_button_icon"));
    mCameraSetup->setMovableImagePosition(15, 10);
    mReset = makeButton(kFullSkin, 101, 124, 284);
    mPad = new CameraControlPanel(CameraPanel::PANEL_CAMERA, this, font);
    mPad->move(70, 202);
    // The pad stays locked until a controller is loaded and the availability code enables it.
    mPad->setEnabled(false);
    mPanTiltLabel = makeLabel(127, 590, 232, 48, Qt::AlignCenter);

    const Qt::Alignment column = Qt::AlignLeft | Qt::AlignBottom;
    mBackLightLabel = makeLabel(502, 136, 160, 30, column);
    mBackLightOn = makeButton(kLeftSkin, 692, 124, 144);
    mBackLightOff = makeButton(kRightSkin, 834, 124, 144);
    mZoomLabel = makeLabel(502, 216, 160, 30, column);
    mZoom = makeSlider(665, 216);
    mWide = makeLabel(666, 190, 54, 30, Qt::AlignLeft | Qt::AlignVCenter);
    mTele = makeLabel(1086, 190, 54, 30, Qt::AlignRight | Qt::AlignVCenter);
    mFocusLabel = makeLabel(502, 296, 160, 30, column);
    mFocus = makeSlider(665, 296);
    mNear = makeLabel(666, 264, 54, 30, Qt::AlignLeft | Qt::AlignVCenter);
    mFar = makeLabel(1086, 264, 54, 30, Qt::AlignRight | Qt::AlignVCenter);
    mFocusAuto = makeButton(kFullSkin, 1160, 285, 80);
    mIrisLabel = makeLabel(502, 376, 160, 30, column);
    mIris = makeSlider(665, 376);
    mIrisMinus = new QWidget(this);
    mIrisMinus->setGeometry(683, 357, 20, 20);
    mIrisPlus = new QWidget(this);
    mIrisPlus->setGeometry(1103, 357, 20, 20);
    mIrisAuto = makeButton(kFullSkin, 1160, 365, 80);
    mAWBLabel = makeLabel(502, 456, 160, 30, column);
    mAWBLabel->setContentsMargins(-2, 0, 0, 0);
    mOnePush = makeButton(kFullSkin, 692, 444, 142);
    mLoading = new LoadingIconWidget(this);
    mLoading->move(1080, 444);
    mLoading->hide();
    mProcessing = makeLabel(850, 456, 190, 30, Qt::AlignLeft | Qt::AlignVCenter);
    mProcessing->hide();
    // Both messages use the same rectangle, so showing them together would draw one text over the
    // other.
    mMsg6003 = makeLabel(502, 566, 736, 56, Qt::AlignLeft | Qt::AlignBottom);
    mMsg6004 = makeLabel(502, 566, 736, 56, Qt::AlignLeft | Qt::AlignBottom);
    mMsg6003->hide();
    mMsg6004->hide();
    for (QLabel* l : {mBackLightLabel, mZoomLabel, mFocusLabel, mIrisLabel})
        l->setIndent(2);
    setIrisManual(false);

    // Connects a button's press and release to their slots. qOverload<bool> picks the
    // signalReleased version that carries the outside flag, which the release slots need to
    // recognise a cancelled tap.
    auto wire = [this](VXPushbutton* b, void (SubCamera::*press)(), void (SubCamera::*release)(bool)) {
        connect(b, &QPushButton::pressed, this, press);
        connect(b, qOverload<bool>(&VidodEventButton::signalReleased), this, release);
    };
    wire(mOnePush, &SubCamera::slotPressAWBButton, &SubCamera::slotReleaseAWBButton);
    wire(mReset, &SubCamera::slotPressReset, &SubCamera::slotReleaseReset);
    wire(mCameraSetup, &SubCamera::slotCameraSetupPressed, &SubCamera::slotCameraSetupRelesed);
    wire(mTrackSetup, &SubCamera::slotTrackSetupPressed, &SubCamera::slotTrackSetupRelesed);
    wire(mFraming, &SubCamera::slotPressFraming, &SubCamera::slotReleaseFraming);
    wire(mTracking, &SubCamera::slotPressTracking, &SubCamera::slotReleaseTracking);
    wire(mStop, &SubCamera::slotPressStop, &SubCamera::slotReleaseStop);
    wire(mBackLightOn, &SubCamera::slotPressBackLightOn, &SubCamera::slotReleaseBackLightOn);
    wire(mBackLightOff, &SubCamera::slotPressBackLightOff, &SubCamera::slotReleaseBackLightOff);
    wire(mFocusAuto, &SubCamera::slotPressFocusAuto, &SubCamera::slotReleaseFocusAuto);
    wire(mIrisAuto, &SubCamera::slotPressIrisAuto, &SubCamera::slotReleaseIrisAuto);
    connect(mZoom, &QSlider::valueChanged, this, &SubCamera::slotZoomValueChange);
    connect(mZoom, &VXSLider::signalMouseRelease, this, &SubCamera::slotReleaseZoom);
    connect(mFocus, &QSlider::valueChanged, this, &SubCamera::slotFocusValueChange);
    connect(mFocus, &VXSLider::signalMouseRelease, this, &SubCamera::slotReleaseFocus);
    connect(mIris, &QSlider::valueChanged, this, &SubCamera::slotIrisValueChange);
    connect(mIris, &VXSLider::signalMouseRelease, this, &SubCamera::slotReleaseIris);
    mIrisTimer.setInterval(kIrisRepeatMs);
    connect(&mIrisTimer, &VXTickTimer::timeout, this, &SubCamera::IrisTimeOut);
    mOnePushWatchdog.setInterval(kOnePushGuardMs);
    // One timeout is enough, since it closes the run; startOnePushRun() starts the timer again for
    // the next one.
    mOnePushWatchdog.setSingleShot(true);
    connect(&mOnePushWatchdog, &VXTickTimer::timeout, this, &SubCamera::slotOnePushWatchdog);

    connect(mPad, &CameraControlPanel::signalPanMoveDirectionChange, this,
            &SubCamera::slotPanMoveOrientation);
    connect(mPad, &CameraControlPanel::signalTiltMoveDirectionChange, this,
            &SubCamera::slotTiltMoveOrientation);
    connect(mPad, &CameraControlPanel::signalPanSpeedLevelChange, this, &SubCamera::slotPanMoveSpeed);
    connect(mPad, &CameraControlPanel::signalTiltSpeedLevelChange, this, &SubCamera::slotTiltMoveSpeed);
    connect(mPad, &CameraControlPanel::signalStopMovement, this, &SubCamera::slotPanAndTiltStop);
    // The tracking setup page's pad drives the camera through these (the window connects them).
    connect(this, &SubCamera::signalPanMoveDirectionChange, this, &SubCamera::slotPanMoveOrientation);
    connect(this, &SubCamera::signalTiltMoveDirectionChange, this, &SubCamera::slotTiltMoveOrientation);
    connect(this, &SubCamera::signalPanSpeedLevelChange, this, &SubCamera::slotPanMoveSpeed);
    connect(this, &SubCamera::signalTiltSpeedLevelChange, this, &SubCamera::slotTiltMoveSpeed);
    connect(this, &SubCamera::signalStopMovement, this, &SubCamera::slotPanAndTiltStop);
    // These connect the tab's own signals to its own slots. Within one thread such an emit is a
    // direct call: when updataCamera() emits signalTrackingStatus, slotTrackingStatusChange() has
    // finished before the emit returns. Other objects can listen to or raise the same signals.
    connect(this, &SubCamera::signalAutoTrackingStop, this, &SubCamera::slotAutoTrackingStop);
    connect(this, &SubCamera::signalTrackingStatus, this, &SubCamera::slotTrackingStatusChange);
    connect(this, &SubCamera::signalDefaultTrackingStatus, this, &SubCamera::slotDefaultTrackingStatus);
    connect(this, &SubCamera::signalInputNumChanged, this, &SubCamera::slotInputNumChanged);
    connect(this, &SubCamera::signalEffectPatternChanged, this, &SubCamera::slotEffectPatternChanged);

    if (APPEventFilter* filter = APPEventFilter::instance()) {
        // Zoom is registered first because that call yields mLockGroup, which the pad ball then
        // joins. With no filter instance this block is skipped and the constructor carries on
        // without the locks.
        mZoomLock = filter->createLockObject(mZoom, nullptr, LOCKOBJECT_MUTEX, nullptr);
        mLockGroup = filter->registerLockObject(mZoomLock, nullptr, LOCKOBJECT_MULTIMUTEX, nullptr);
        mBallLock =
            filter->createLockObject(mPad->getCameraControlBall(), nullptr, LOCKOBJECT_MUTEX, nullptr);
        filter->registerLockObject(mBallLock, mLockGroup, LOCKOBJECT_MULTIMUTEX, nullptr);
    }

    // Framing on, Tracking off, Stop dimmed, the tracking controls hidden until an input has auto
    // tracking set.
    on(mFraming);
    off(mTracking);
    dim(mStop);
    for (QWidget* w : std::initializer_list<QWidget*>{mFraming, mTracking, mStop, mTrackSetup})
        w->hide();

    applyFonts();
    translate();
    setFixedSize(1264, 702);
    paintBase();
}

SubCamera::~SubCamera() = default;

void SubCamera::trace(const char* tag, int value) {
    LOG_USER_OPERATE(kTraceModule, 200, "%s %d", tag, value);
}

void SubCamera::applyFonts() {
    if (!mFont)
        return;
    // The font object is shared and its size is changed in place. setFont() copies the font, so
    // the widgets above keep 24 pixels when the size drops to 16 for the slider end labels. The
    // last line puts it back to 24 for whoever uses the font next.
    mFont->setPixelSize(24);
    for (QWidget* w : std::initializer_list<QWidget*>{
             mFraming,   mTracking,     mStop,           mTrackSetup,  mCameraSetup,
             mReset,     mPanTiltLabel, mBackLightLabel, mBackLightOn, mBackLightOff,
             mZoomLabel, mFocusLabel,   mFocusAuto,      mIrisLabel,   mIrisAuto,
             mAWBLabel,  mOnePush,      mProcessing,     mMsg6003,     mMsg6004})
        w->setFont(*mFont);
    mFont->setPixelSize(16);
    for (QWidget* w : {mWide, mTele, mNear, mFar})
        w->setFont(*mFont);
    mFont->setPixelSize(24);
}

void SubCamera::translate() {
    // tr() looks the text up at the moment of the call, so a label keeps its old language until
    // this method runs again; changeSystemLanguage() does that.
    mFraming->setText(tr("Framing"));
    mTracking->setText(tr("Tracking"));
    mStop->setText(tr("Stop"));
    mTrackSetup->setText(tr("Tracking"));
    mCameraSetup->setText(tr("Camera"));
    mReset->setText(tr("Pan/Tilt Reset"));
    mPanTiltLabel->setText(tr("Pan/Tilt"));
    mBackLightLabel->setText(tr("Backlight"));
    mBackLightOn->setText(tr("On"));
    mBackLightOff->setText(tr("Off"));
    mZoomLabel->setText(tr("Zoom :"));
    mWide->setText(tr("Wide"));
    mTele->setText(tr("Tele"));
    mFocusLabel->setText(tr("Focus :"));
    mNear->setText(tr("Near"));
    mFar->setText(tr("Far"));
    mFocusAuto->setText(tr("Auto"));
    mIrisLabel->setText(tr("Iris :"));
    mIrisAuto->setText(tr("Auto"));
    mAWBLabel->setText(tr("AWB"));
    mOnePush->setText(tr("One Push"));
    mProcessing->setText(tr("Being processed"));
    mMsg6003->setText(tr("ID-6003"));
    mMsg6004->setText(tr("ID-6004"));
}

void SubCamera::changeSystemLanguage() {
    applyFonts();
    translate();
}

void SubCamera::paintBase() {
    static const char* const names[9] = {
        ":/Pane_Tab/Pane_1_Upper_Left",  ":/Pane_Tab/Pane_1_Upper_Center",  ":/Pane_Tab/Pane_1_Upper_Right",
        ":/Pane_Tab/Pane_1_Middle_Left", ":/Pane_Tab/Pane_1_Middle_Center", ":/Pane_Tab/Pane_1_Middle_Right",
        ":/Pane_Tab/Pane_1_Bottom_Left", ":/Pane_Tab/Pane_1_Bottom_Center", ":/Pane_Tab/Pane_1_Bottom_Right"};
    QImage img[9];
    for (int i = 0; i < 9; ++i)
        img[i] = QImage(QString::fromLatin1(names[i]));
    // The background is built once, 743 pixels high, while the widget is fixed at 702. The lowest
    // 41 rows of the picture therefore fall outside the widget, which matters when either height
    // is changed.
    const int W = 1264;
    const int H = 743;
    mBase = QPixmap(W, H);
    mBase.fill(Qt::black);
    QPainter p(&mBase);
    // Corner images keep their own size, and edges and centre are tiled to fill the rest. With a
    // right edge image 10 pixels wide, for instance, right would be 1264 - 10 = 1254 and the edge
    // would fill x 1254 to 1263.
    const int left = img[3].width();
    const int right = W - img[5].width();
    const int top = img[1].height();
    const int bottom = H - img[7].height();
    p.drawTiledPixmap(QRect(left, top, right - left, bottom - top), QPixmap::fromImage(img[4]));
    p.drawTiledPixmap(QRect(img[0].width(), 0, W - img[0].width() - img[2].width(), top),
                      QPixmap::fromImage(img[1]));
    p.drawTiledPixmap(QRect(img[6].width(), bottom, W - img[6].width() - img[8].width(), H - bottom),
                      QPixmap::fromImage(img[7]));
    p.drawTiledPixmap(QRect(0, img[0].height(), left, H - img[0].height() - img[6].height()),
                      QPixmap::fromImage(img[3]));
    p.drawTiledPixmap(QRect(right, img[2].height(), W - right, H - img[2].height() - img[8].height()),
                      QPixmap::fromImage(img[5]));
    // The corners are drawn last so that they lie over any tile that reaches into their area.
    p.drawImage(0, 0, img[0]);
    p.drawImage(W - img[2].width(), 0, img[2]);
    p.drawImage(0, H - img[6].height(), img[6]);
    p.drawImage(W - img[8].width(), H - img[8].height(), img[8]);
}

void SubCamera::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mBase);
    // The end marks are drawn here and not in mBase because their colour follows the slider's
    // enabled state, so a change of that state needs an update() to show. A QRect made from two
    // points includes both: x 692 to 693 is 2 pixels wide, and y 212 to 220 is 9 high.
    auto marks = [&p](bool enabled, int y0, int y1) {
        const QColor c = enabled ? QColor(220, 220, 220) : QColor(128, 128, 128);
        p.fillRect(QRect(QPoint(692, y0), QPoint(693, y1)), c);
        p.fillRect(QRect(QPoint(1112, y0), QPoint(1113, y1)), c);
    };
    marks(mZoom->isEnabled(), 212, 220);
    marks(mFocus->isEnabled(), 287, 295);
    // The separator image depends on mAutoTrackingSet, which is one reason runAvailabilityRules()
    // ends with update(). The guard below skips both lines if the image could not be loaded.
    const QPixmap sep(mAutoTrackingSet ? QStringLiteral(":/Pane_Tab/Separator_H")
                                       : QStringLiteral(":/Pane_Tab/Separator_H2"));
    if (!sep.isNull()) {
        p.drawTiledPixmap(QRect(22, 84, 1240 - 22, sep.height()), sep);
        p.drawTiledPixmap(QRect(504, 517, 1240 - 504, sep.height()), sep);
    }
}

void SubCamera::showEvent(QShowEvent* event) {
    VXCommonWidget::showEvent(event);
    // The camera may have changed while the tab was hidden, so the controls are read again first.
    // If the controller then reports tracking as on, the signal below makes
    // slotDefaultTrackingStatus() send the on state once more.
    updataCamera();
    if (mController && mVideo && mController->getTrackingStatus())
        emit signalDefaultTrackingStatus(false);
}

void SubCamera::slotDefaultTrackingStatus(bool) {
    // The argument is ignored: showEvent() passes false, yet what goes out is true, a repeat of
    // the on state. While an effect blocks tracking, nothing is sent.
    if (mEffectBlocks || !canSend())
        return;
    mController->setTrackingStatus(true);
    logOperation(QStringLiteral("Resend Tracking Status On"));
}

void SubCamera::loadSubCameraController(ISubCameraController* controller) {
    // Drops the old controller's connections to this tab, so a replaced controller can no longer
    // change the controls. Passing null is allowed and leaves the tab without a controller.
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    // This connection is between the tab and itself, so it outlives a change of controller.
    // Without the disconnect, a second load would add it again and one tap on Framing or Tracking
    // would run the slot twice.
    disconnect(this, &SubCamera::signalFramingTrackingChanged, this, &SubCamera::slotFramingTrackingChanged);
    mController = controller;
    if (mController) {
        connect(mController, &ISubCameraController::signalCameraDataUpdate, this,
                &SubCamera::slotCameraUpdate);
        connect(mController, &ISubCameraController::signalSetSubCameraPanZoomEnable, this,
                &SubCamera::slotSetSubCameraPanZoomEnable);
        connect(mController, &ISubCameraController::signalSendCamActionStatus, this,
                &SubCamera::slotCamActionStatusChanged);
        connect(mController, &ISubCameraController::signalConnectStatusChange, this,
                &SubCamera::slotCamConnectChange);
        // Forwards one signal to another instead of to a slot. The constructor has connected the
        // tab's signal to slotAutoTrackingStop(), so that slot and any outside listener both hear
        // the controller.
        connect(mController, &ISubCameraController::signalAutoTrackingStop, this,
                &SubCamera::signalAutoTrackingStop);
        connect(mController, &ISubCameraController::signalAutoTrackingOnOffChanged, this,
                &SubCamera::slotAutoTrackingOnOffChanged);
    }
    connect(this, &SubCamera::signalFramingTrackingChanged, this, &SubCamera::slotFramingTrackingChanged);
    refreshManualControls();
}

void SubCamera::loadVideoSetupInputController(ISubVideoInputSettings* settings) {
    // Null is ignored and the earlier settings stay in use, unlike loadSubCameraController(),
    // which accepts null as a way to detach.
    if (settings)
        mVideo = settings;
}

void SubCamera::setInputPortNum(int port) {
    trace("setInputPortNum", port);
    // Ports 0 to 5 are accepted. A call with 6 or -1 is traced but leaves the previous port in
    // place.
    if (port < 0 || port > 5)
        return;
    mInputPort = port;
}

bool SubCamera::inputAutoTracking() const {
    if (!mVideo)
        return false;
    // The setting is looked up on each call, so a change of port or of the setting takes effect
    // without a refresh here. Missing settings or a missing entry for the port count as tracking
    // off.
    const SystemSetupDef::tagSystemVideoInputSetting* s = mVideo->inputSetting(mInputPort);
    return s && s->emAutoTracking == SystemSetupDef::AUTO_TRACKING_ON;
}

void SubCamera::setIrisManual(bool manual) {
    mIrisMinus->setStyleSheet(manual ? kMinus : kMinusOff);
    mIrisPlus->setStyleSheet(manual ? kPlus : kPlusOff);
}

void SubCamera::applyZoomRow() {
    if (mPanZoomAllowed) {
        mZoom->setEnabled(true);
        mWide->setStyleSheet(kEndLight);
        mTele->setStyleSheet(kEndLight);
    } else {
        mZoom->setEnabled(false);
        // Setting a moved slider back to 0 raises valueChanged, which runs slotZoomValueChange(0).
        // If canSend() allows it, the camera is told to stop zooming as the row is locked.
        mZoom->setValue(0);
        mWide->setStyleSheet(kEndGrey);
        mTele->setStyleSheet(kEndGrey);
    }
}

void SubCamera::refreshManualControls() {
    // While manual control is locked the dimmed state set by runAvailabilityRules() must stand, so
    // nothing is touched.
    if (!mController || !mManualAllowed)
        return;
    mPad->setEnabled(mPanZoomAllowed);
    off(mReset);
    const bool backLight = mController->getBackLightOn();
    // Backlight can be chosen while the iris is automatic. With a manual iris the pair is dimmed,
    // but it still shows the camera's current setting. Example: iris automatic and backlight off
    // leaves both buttons usable with Off selected.
    if (mController->getIrisAuto()) {
        if (backLight) {
            on(mBackLightOn);
            off(mBackLightOff);
        } else {
            off(mBackLightOn);
            on(mBackLightOff);
        }
    } else {
        dimBackLight(backLight);
    }
    applyZoomRow();
    if (mController->getFocusAuto()) {
        on(mFocusAuto);
        mFocus->setEnabled(false);
        // As with zoom, a slider that was off its rest sends a final 0 through its value slot when
        // it is reset here.
        mFocus->setValue(0);
        mNear->setStyleSheet(kEndGrey);
        mNear->setEnabled(false);
        mFar->setStyleSheet(kEndGrey);
        mFar->setEnabled(false);
    } else {
        off(mFocusAuto);
        mFocus->setEnabled(true);
        mNear->setStyleSheet(kEndLight);
        mNear->setEnabled(true);
        mFar->setStyleSheet(kEndLight);
        mFar->setEnabled(true);
    }
    // Backlight is tested before the iris mode because it outranks it: with backlight on, both the
    // Auto button and the iris slider are locked, whatever getIrisAuto() says.
    if (backLight) {
        dim(mIrisAuto);
        mIris->setEnabled(false);
        mIris->setValue(0);
        setIrisManual(false);
    } else if (!mController->getIrisAuto()) {
        off(mIrisAuto);
        mIris->setEnabled(true);
        setIrisManual(true);
    } else {
        on(mIrisAuto);
        mIris->setEnabled(false);
        mIris->setValue(0);
        setIrisManual(false);
    }
}

void SubCamera::updataCamera() {
    // With input settings loaded, the emit below leads through runAvailabilityRules() to a second
    // refresh. This first call covers the case without settings, where no signal is sent.
    refreshManualControls();
    if (mVideo)
        emit signalTrackingStatus(inputAutoTracking());
}

void SubCamera::resetSlidersValue() {
    // Ends a drag in progress as well as resetting the value, so a finger still on a slider does
    // not keep driving the camera.
    for (VXSLider* s : {mZoom, mFocus, mIris}) {
        s->mouseReleaseHelp();
        s->setValue(0);
    }
    // Setting the iris slider to 0 stops the timer through its value slot, but a slider already at
    // 0 raises no valueChanged. This line covers that case.
    mIrisTimer.stop();
}

void SubCamera::resetTimer() {
    mLoading->resetTimer();
}

void SubCamera::showMessage(int bit, bool shown) {
    // Keeps the label and its bit in mMessages in step, as runAvailabilityRules() reads the bit to
    // decide on the other message. Hiding bit 1 while both are set turns 3 into 2.
    QLabel* label = bit == kMsg6003 ? mMsg6003 : mMsg6004;
    label->setVisible(shown);
    if (shown)
        mMessages |= bit;
    else
        mMessages &= ~bit;
}

void SubCamera::runAvailabilityRules() {
    // The tracking type is read after the first data update. Until then it counts as off and the
    // Stop button stays hidden.
    const bool tracking = mController && mDataReceived && mController->getTrackingType();
    // Tracking controls.
    mFraming->setVisible(mAutoTrackingSet);
    mTracking->setVisible(mAutoTrackingSet);
    mTrackSetup->setVisible(mAutoTrackingSet);
    mStop->setVisible(mAutoTrackingSet && tracking);
    trace("showTracking", mAutoTrackingSet ? 1 : 0);

    if (mManualAllowed) {
        // An effect locks the Framing and Tracking choice even though manual control is allowed.
        // Otherwise both start unselected and the camera's current mode is then selected; before
        // the first data update neither is.
        if (mEffectBlocks) {
            dim(mFraming);
            dim(mTracking);
        } else {
            off(mFraming);
            off(mTracking);
            if (mController && mDataReceived) {
                if (mController->getTrackingType())
                    on(mTracking);
                else
                    on(mFraming);
            }
        }
        // Stop is dimmed while the user has manual control and usable in the other branch, where
        // the manual controls are locked. In both cases it is visible just in tracking mode.
        if (mAutoTrackingSet) {
            dim(mStop);
            if (mController && mDataReceived)
                mStop->setVisible(mController->getTrackingType());
        }
        off(mCameraSetup);
        off(mTrackSetup);
    } else {
        dim(mFraming);
        dim(mTracking);
        if (mAutoTrackingSet && mController && mDataReceived) {
            off(mStop);
            mStop->setVisible(mController->getTrackingType());
        }
        dim(mCameraSetup);
        dim(mTrackSetup);
    }
    trace("enableATSetup", mManualAllowed ? 1 : 0);

    if (mManualAllowed) {
        showMessage(kMsg6003, false);
        // Opens the manual controls broadly, without regard to the camera's own modes. The
        // refreshManualControls() call near the end then locks what automatic focus, automatic
        // iris, backlight or the pan and zoom flag rule out, so it has to come after this block.
        mPad->setEnabled(true);
        for (VXPushbutton* b : {mReset, mBackLightOn, mBackLightOff, mFocusAuto, mIrisAuto})
            off(b);
        for (VXSLider* s : {mZoom, mFocus, mIris})
            s->setEnabled(true);
        for (QLabel* l : {mWide, mTele, mNear, mFar})
            l->setStyleSheet(kEndLight);
        setIrisManual(true);
        if (mController && mDataReceived) {
            // One Push belongs to a single white balance mode and is dimmed in the others. Before
            // the first data update the button is left as it was.
            if (mController->getWhiteBalance() == CameraCtrl::WB_ONEPUSH)
                off(mOnePush);
            else
                dim(mOnePush);
        }
    } else {
        // The second message has priority: while its bit is set, this one is not raised over it in
        // the shared rectangle.
        if (!(mMessages & kMsg6004))
            showMessage(kMsg6003, true);
        mPad->setEnabled(false);
        for (VXPushbutton* b : {mReset, mBackLightOn, mBackLightOff, mFocusAuto, mIrisAuto, mOnePush})
            dim(b);
        for (VXSLider* s : {mZoom, mFocus, mIris}) {
            // The sliders are disabled and returned to rest, so none is left showing a drive step
            // the user can no longer release.
            s->setEnabled(false);
            s->setValue(0);
        }
        for (QLabel* l : {mWide, mTele, mNear, mFar})
            l->setStyleSheet(kEndGrey);
        setIrisManual(false);
    }
    trace("enableViscaFunction", mManualAllowed ? 1 : 0);
    if (mManualAllowed)
        refreshManualControls();
    update();
}

// ---- one-push white balance ----

void SubCamera::startOnePushRun() {
    // Can run twice for one white balance: on the tap and again when the controller reports the
    // start. mOnePushRunning lets the signal and setModeDialogShow(true) go out once, while the
    // loading display and the watchdog are started on both calls.
    mLoading->startLoadingTimer();
    mLoading->show();
    mProcessing->show();
    if (!mOnePushRunning) {
        mOnePushRunning = true;
        emit signalModeDialogShowStart();
        if (mController)
            mController->setModeDialogShow(true);
    }
    mOnePushWatchdog.start();
}

void SubCamera::endOnePushRun() {
    // The display is cleared even if no run is open; the signal and setModeDialogShow(false) go
    // out just for an open one, which keeps starts and finishes paired. The flag is cleared before
    // the emit, so a listener that calls back in here returns early.
    mOnePushWatchdog.stop();
    mLoading->stopLoadingTimer();
    mLoading->hide();
    mProcessing->hide();
    if (!mOnePushRunning)
        return;
    mOnePushRunning = false;
    emit signalModeDialogShowFinish();
    if (mController)
        mController->setModeDialogShow(false);
}

void SubCamera::slotOnePushWatchdog() {
    // Covers a camera that reports neither a finish nor a lost connection. Without it the loading
    // display and the mode dialog state would stay on for good.
    if (!mOnePushRunning)
        return;
    LOG_EVENT(LOG_ERR, "SubCamera[OnePush]", 200, "one-push white balance not finished within %d ms; ended",
              kOnePushGuardMs);
    endOnePushRun();
}

void SubCamera::slotPressAWBButton() {
    pressLook(mOnePush);
}

void SubCamera::slotReleaseAWBButton(bool outside) {
    if (outside) {
        restoreLook(mOnePush);
        return;
    }
    if (mController) {
        // The run is opened right at the tap, without waiting for the controller to report
        // CAM_ACTION_STARTED, so the user sees the progress display at once.
        mController->setAWBStatus(true);
        startOnePushRun();
    }
    logOperation(QStringLiteral("Tap AWB On Push Button"));
    off(mOnePush);
}

void SubCamera::slotCamActionStatusChanged(CameraCtrl::emCamActionStatus status) {
    // A status other than started or finished leaves the run as it is.
    if (status == CameraCtrl::CAM_ACTION_STARTED)
        startOnePushRun();
    else if (status == CameraCtrl::CAM_ACTION_FINISHED)
        endOnePushRun();
}

void SubCamera::slotCamConnectChange(CameraCtrl::emCamConnectionStatus status) {
    // After a lost connection a finish report can't be counted on, so the run is closed here and
    // not left to the 15 second limit.
    if (status == CameraCtrl::CAM_NOT_CONNECTED && mOnePushRunning)
        endOnePushRun();
}

void SubCamera::slotUpdateAWBStatus(bool status) {
    // While manual control is locked the button stays dimmed. When the lock ends,
    // runAvailabilityRules() reads the white balance mode itself, so a status ignored here is made
    // up for.
    if (!mManualAllowed)
        return;
    if (status) {
        mOnePush->setEnabled(true);
        mOnePush->changeButtonState(BUTTON_STATE_REST);
        mOnePush->setStyleSheet(QStringLiteral("color:black"));
    } else {
        mOnePush->setEnabled(false);
        mOnePush->changeButtonState(BUTTON_STATE_DISABLED);
        mOnePush->setStyleSheet(QStringLiteral("color:rgb(40, 40, 40)"));
    }
}

// ---- buttons ----

void SubCamera::slotPressReset() {
    pressLook(mReset);
}

void SubCamera::slotReleaseReset(bool outside) {
    if (!outside) {
        if (canSend())
            mController->setPanReset();
        logOperation(QStringLiteral("Tap Pan/Tilt Reset Button"));
    }
    // The button holds no selected state, so it goes back to rest whether or not the finger was
    // still on it. A release outside sends no command and writes no log entry.
    off(mReset);
}

void SubCamera::slotCameraSetupPressed() {
    pressLook(mCameraSetup);
}

void SubCamera::slotCameraSetupRelesed(bool outside) {
    if (!outside)
        emit pressCameraSetup();
    off(mCameraSetup);
}

void SubCamera::slotTrackSetupPressed() {
    pressLook(mTrackSetup);
}

void SubCamera::slotTrackSetupRelesed(bool outside) {
    if (!outside)
        emit pressTrackSetup();
    off(mTrackSetup);
}

void SubCamera::slotPressFraming() {
    pressLook(mFraming);
}

void SubCamera::slotReleaseFraming(bool outside) {
    if (outside) {
        restoreLook(mFraming);
        return;
    }
    // The pair changes at once, without waiting for the camera. The type is stored in the
    // controller before the signal, because the emit runs slotFramingTrackingChanged() directly,
    // and that switches tracking itself off.
    on(mFraming);
    off(mTracking);
    mStop->hide();
    if (canSend()) {
        mController->setTrackingType(false);
        emit signalFramingTrackingChanged(false);
    }
    logOperation(QStringLiteral("Select Framing"));
}

void SubCamera::slotPressTracking() {
    pressLook(mTracking);
}

void SubCamera::slotReleaseTracking(bool outside) {
    if (outside) {
        restoreLook(mTracking);
        return;
    }
    on(mTracking);
    off(mFraming);
    // Shows the Stop button but does not change its state: it appears dimmed or usable, as the
    // last availability pass left it.
    mStop->show();
    if (canSend()) {
        mController->setTrackingType(true);
        emit signalFramingTrackingChanged(true);
    }
    logOperation(QStringLiteral("Select Tracking"));
}

void SubCamera::slotFramingTrackingChanged(bool isEnable) {
    if (!mController)
        return;
    // The two directions differ. Switching on is refused while an effect blocks tracking;
    // switching off is allowed during an effect but is sent just when the controller reports
    // tracking as on.
    if (isEnable) {
        if (!mEffectBlocks) {
            mController->setTrackingStatus(true);
            mController->setTrackingEnable(true);
        }
    } else if (mController->getTrackingStatus()) {
        mController->setTrackingStatus(false);
        mController->setTrackingEnable(false);
    }
}

void SubCamera::slotPressStop() {
    pressLook(mStop);
}

void SubCamera::slotReleaseStop(bool outside) {
    if (outside) {
        restoreLook(mStop);
        return;
    }
    // Dimming also disables the button, so a second tap cannot send another stop request until the
    // availability rules enable it again.
    dim(mStop);
    if (canSend())
        mController->reqTrackingStop();
    logOperation(QStringLiteral("Tap Tracking Stop Button"));
}

void SubCamera::slotPressBackLightOn() {
    pressLook(mBackLightOn);
}

void SubCamera::slotReleaseBackLightOn(bool outside) {
    if (outside) {
        restoreLook(mBackLightOn);
        return;
    }
    on(mBackLightOn);
    off(mBackLightOff);
    if (canSend()) {
        mController->setBackLightOn(true);
        // Locks the iris straight away, giving the same result refreshManualControls() would reach
        // from the next data update.
        dim(mIrisAuto);
        mIris->setEnabled(false);
        mIris->setValue(0);
        setIrisManual(false);
    }
    logOperation(QStringLiteral("Select Backlight On"));
}

void SubCamera::slotPressBackLightOff() {
    pressLook(mBackLightOff);
}

void SubCamera::slotReleaseBackLightOff(bool outside) {
    if (outside) {
        restoreLook(mBackLightOff);
        return;
    }
    on(mBackLightOff);
    off(mBackLightOn);
    if (canSend()) {
        mController->setBackLightOn(false);
        // Backlight had locked the iris, so its state is rebuilt from the controller: automatic
        // keeps the slider locked, manual frees it.
        if (mController->getIrisAuto()) {
            on(mIrisAuto);
            mIris->setEnabled(false);
            mIris->setValue(0);
            setIrisManual(false);
        } else {
            off(mIrisAuto);
            mIris->setEnabled(true);
            setIrisManual(true);
        }
    }
    logOperation(QStringLiteral("Select Backlight Off"));
}

void SubCamera::slotPressFocusAuto() {
    pressLook(mFocusAuto);
}

void SubCamera::slotReleaseFocusAuto(bool outside) {
    if (outside) {
        restoreLook(mFocusAuto);
        return;
    }
    if (canSend()) {
        // The toggle goes by the controller's mode and not by the button's look. If focus is
        // automatic, the tap makes it manual and frees the slider and its end labels; otherwise it
        // does the reverse and returns the slider to 0.
        if (mController->getFocusAuto()) {
            off(mFocusAuto);
            mController->setFocusAuto(false);
            mFocus->setEnabled(true);
            mNear->setStyleSheet(kEndLight);
            mNear->setEnabled(true);
            mFar->setStyleSheet(kEndLight);
            mFar->setEnabled(true);
        } else {
            on(mFocusAuto);
            mController->setFocusAuto(true);
            mFocus->setEnabled(false);
            mFocus->setValue(0);
            mNear->setStyleSheet(kEndGrey);
            mNear->setEnabled(false);
            mFar->setStyleSheet(kEndGrey);
            mFar->setEnabled(false);
        }
    } else {
        // With nothing sent, the mode has not changed, so the look from before the press comes
        // back.
        restoreLook(mFocusAuto);
    }
    logOperation(QStringLiteral("Tap Focus Auto Button"));
    // The focus marks are painted by paintEvent() from the slider's enabled state, so the tab has
    // to be redrawn after the toggle.
    update();
}

void SubCamera::slotPressIrisAuto() {
    pressLook(mIrisAuto);
}

void SubCamera::slotReleaseIrisAuto(bool outside) {
    if (outside) {
        restoreLook(mIrisAuto);
        return;
    }
    if (canSend()) {
        // Switching the iris mode also moves the backlight pair, following the same rule as
        // refreshManualControls(): manual iris dims it, automatic iris makes it usable with the
        // current setting selected.
        if (mController->getIrisAuto()) {
            off(mIrisAuto);
            mController->setIrisAuto(false);
            mIris->setEnabled(true);
            setIrisManual(true);
            dimBackLight(mController->getBackLightOn());
        } else {
            on(mIrisAuto);
            mController->setIrisAuto(true);
            mIris->setEnabled(false);
            mIris->setValue(0);
            setIrisManual(false);
            if (mController->getBackLightOn()) {
                on(mBackLightOn);
                off(mBackLightOff);
            } else {
                off(mBackLightOn);
                on(mBackLightOff);
            }
        }
    } else {
        restoreLook(mIrisAuto);
    }
    logOperation(QStringLiteral("Tap Iris Auto Button"));
}

// ---- sliders ----

void SubCamera::slotZoomValueChange(int v) {
    // The sign is turned on the way out: a slider at 5 sends -5. Focus does the same, but iris
    // sends its value unchanged.
    if (canSend())
        mController->setZoomValue(-v);
}

void SubCamera::slotReleaseZoom() {
    // The log line comes first because the reset loses the value; a slider released at 3 is logged
    // as -3, the value sent. The reset then raises valueChanged, which sends 0 and ends the zoom.
    logOperation(QStringLiteral("Adjust Zoom to%1").arg(-mZoom->value()));
    mZoom->setValue(0);
}

void SubCamera::slotFocusValueChange(int v) {
    if (canSend())
        mController->setFocusValue(-v);
}

void SubCamera::slotReleaseFocus() {
    // Same order as for zoom: log the step, then reset, which sends the closing 0.
    logOperation(QStringLiteral("Adjust Focus to%1").arg(-mFocus->value()));
    mFocus->setValue(0);
}

void SubCamera::slotIrisValueChange(int v) {
    // Stopped before anything else, so an old step is not repeated after the slider has moved, nor
    // when sending is no longer possible. A move to 3 sends 3 at once, and the timer then repeats
    // it while the slider is held there.
    mIrisTimer.stop();
    if (!canSend())
        return;
    mController->setIrisValue(v);
    mIrisPending = v;
    // A slider back at its rest drives nothing; only a held step repeats.
    if (v != 0)
        mIrisTimer.start();
}

void SubCamera::IrisTimeOut() {
    // Sends the last step that slotIrisValueChange() passed on, not the slider's present value;
    // the check is made again because conditions may have changed since the timer was started.
    if (canSend())
        mController->setIrisValue(mIrisPending);
}

void SubCamera::slotReleaseIris() {
    logOperation(QStringLiteral("Adjust Iris to%1").arg(mIris->value()));
    // Going to 0 sends a last 0 and stops the timer through the value slot. The explicit stop
    // covers a slider that is already at 0 and so raises no signal.
    mIris->setValue(0);
    mIrisTimer.stop();
}

// ---- pad ----

void SubCamera::slotPanMoveOrientation(CameraCtrl::emMoveDirection orientation) {
    if (canSend())
        mController->setPanMoveOrientation(orientation);
}

void SubCamera::slotTiltMoveOrientation(CameraCtrl::emMoveDirection orientation) {
    if (canSend())
        mController->setTiltMoveOrientation(orientation);
}

void SubCamera::slotPanMoveSpeed(CameraCtrl::emSpeedLevel speed) {
    if (canSend())
        mController->setPanMoveSpeed(speed);
}

void SubCamera::slotTiltMoveSpeed(CameraCtrl::emSpeedLevel speed) {
    if (canSend())
        mController->setTiltMoveSpeed(speed);
}

void SubCamera::slotPanAndTiltStop() {
    if (!canSend())
        return;
    // Direction and speed are separate settings for pan and for tilt, so a full stop takes four
    // calls. Setting just one axis would leave the other as it was.
    mController->setPanMoveOrientation(CameraCtrl::MOVE_NONE);
    mController->setTiltMoveOrientation(CameraCtrl::MOVE_NONE);
    mController->setPanMoveSpeed(CameraCtrl::SPEED_LEVEL_0);
    mController->setTiltMoveSpeed(CameraCtrl::SPEED_LEVEL_0);
}

// ---- controller data and states ----

void SubCamera::slotCameraUpdate() {
    // With manual control locked, the new data must not reopen the controls, so it is picked up
    // when the lock ends.
    if (mManualAllowed)
        refreshManualControls();
    update();
    // From now on runAvailabilityRules() may read the tracking type and the white balance mode.
    mDataReceived = true;
}

void SubCamera::slotSetSubCameraPanZoomEnable(bool isEnable) {
    // Stored before the controller check, so a value that arrives early still applies once a
    // controller is loaded and the controls are refreshed.
    mPanZoomAllowed = isEnable;
    if (!mController)
        return;
    mPad->setEnabled(isEnable);
    off(mReset);
    applyZoomRow();
}

void SubCamera::slotAutoTrackingStop(bool isEnable) {
    // True means the user has manual control; false locks the manual controls and makes Stop
    // usable if auto tracking is set for the input and data has arrived.
    mManualAllowed = isEnable;
    runAvailabilityRules();
}

void SubCamera::slotTrackingStatusChange(bool isEnable) {
    mAutoTrackingSet = isEnable;
    runAvailabilityRules();
}

void SubCamera::slotEffectPatternChanged(int32_t effectPtrn) {
    // Must be stored before the emit: slotInputNumChanged() runs inside it and reads
    // mEffectPattern for type 7.
    mEffectPattern = effectPtrn;
    emit signalInputNumChanged(effectPtrn != 0 ? SubCommonDefine::SIGNAL_EFFECT
                                               : SubCommonDefine::SIGNAL_HIDE_TITLE_EFFECT_LOGO);
}

void SubCamera::slotInputNumChanged(SubCommonDefine::SIGNALTYPE type) {
    if (!mController || !mVideo)
        return;
    const int t = static_cast<int>(type);
    // Type 0 sets the block outright, and 7 derives it from the current pattern. Types 3, 6 and 8
    // are remembered for the decision further down, and other values leave both fields alone.
    // These changes stay even if the method returns at the port check.
    if (t == 0)
        mEffectBlocks = true;
    else if (t == 7)
        mEffectBlocks = mEffectPattern != 0;
    else if (t == 3 || t == 6 || t == 8)
        mLastInputEvent = t;
    if (mInputPort > 5)
        return;
    if (inputAutoTracking()) {
        if (t == 8 || t == 0 || t == -1 || mEffectBlocks) {
            mController->setTrackingStatus(false);
            mController->setTrackingEnable(false);
        } else {
            // In tracking mode the status follows the last remembered event: on after 3 or 6, off
            // after 8. Example: 8 followed by 7 with pattern 0 lifts the block, sends status false
            // and then enables tracking.
            if (mController->getTrackingType())
                mController->setTrackingStatus(mLastInputEvent == 3 || mLastInputEvent == 6);
            mController->setTrackingEnable(true);
        }
        if (mEffectBlocks) {
            // One message is hidden before the other is shown, as they share a place on the tab.
            showMessage(kMsg6003, false);
            showMessage(kMsg6004, true);
        } else {
            showMessage(kMsg6004, false);
            if (!mManualAllowed)
                showMessage(kMsg6003, true);
        }
    } else {
        // For an input without auto tracking, the off commands go out just when the controller
        // still reports tracking as on, so repeated input changes do not send them again.
        if (mController->getTrackingStatus()) {
            mController->setTrackingStatus(false);
            mController->setTrackingEnable(false);
        }
        showMessage(kMsg6004, false);
        if (!mManualAllowed)
            showMessage(kMsg6003, true);
    }
    // Runs last because the rules read the block flag and the message bits set above.
    runAvailabilityRules();
}

void SubCamera::slotAutoTrackingOnOffChanged(bool) {
    if (!mController || !mVideo)
        return;
    // The signal's argument is ignored; the setting of the current input port decides instead.
    if (inputAutoTracking()) {
        if (mEffectBlocks) {
            showMessage(kMsg6004, true);
        } else {
            // In framing mode the status is left alone and tracking is merely enabled; in tracking
            // mode the status is switched on first.
            if (mController->getTrackingType())
                mController->setTrackingStatus(true);
            mController->setTrackingEnable(true);
        }
    } else {
        if (mController->getTrackingStatus()) {
            mController->setTrackingStatus(false);
            mController->setTrackingEnable(false);
        }
        if (mEffectBlocks)
            showMessage(kMsg6004, false);
    }
}
