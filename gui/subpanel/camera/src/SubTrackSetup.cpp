/*
 * Settings page for camera auto tracking: it builds its widgets at fixed pixel positions, shows
 * the values held by a camera controller and writes the user's edits back to it. For buttons, a
 * press slot changes only the look, and the release slot writes to the controller when the release
 * was not outside. Data comes the other way through updateTrackSetup, which runs when a controller
 * is loaded, when it reports new data while the page is visible, and when the page is shown with
 * video settings present. A preset stands for a set of values, so choosing one reloads the other
 * controls, while changing one of those controls by hand drops the preset to 0. Until a controller
 * is loaded, edits reach nothing.
 */
#include <subpanelcamera/SubTrackSetup.h>

#include <cmnfw/ILogManager.h>

#include <QPainter>
#include <QShowEvent>

#include <syslog.h>

namespace {
// Each skin string starts with "SubButtons" and then lists eighteen image names, in six groups of
// three: left edge, centre, right edge. The groups run rest, pressed, disabled, then the same
// three for the selected look. Order and colons both matter: adjacent literals are joined, so a
// lost colon at a line end would merge two names. This one has a rounded left end and a separator
// on the right.
const char* const kPresetLeftSkin =
    "SubButtons:Button_82_Rest_Left:Button_82_Rest_Center:Button-82_switch_separator:Button_82_Pressed_Left:"
    "Button_82_Pressed_Center:Button-82_switch_separator:Button_82_Disabled_Left:Button_82_Disabled_Center:"
    "Button-82_switch_separator_Disabled:Button_82selected_Rest_Left:Button_82selected_Rest_Center:"
    "Button-82_switch_separator:Button_82selected_Pressed_Left:Button_82selected_Pressed_Center:"
    "Button-82_switch_separator:Button_82selected_Disabled_Left:Button_82selected_Disabled_Center:"
    "Button-82_switch_separator_Disabled";
// Middle segment of the row: separators stand on both sides in all six groups.
const char* const kPresetCenterSkin =
    "SubButtons:Button-82_switch_separator:Button_82_Rest_Center:Button-82_switch_separator:"
    "Button-82_switch_separator:Button_82_Pressed_Center:Button-82_switch_separator:Button-82_switch_"
    "separator:"
    "Button_82_Disabled_Center:Button-82_switch_separator:Button-82_switch_separator:"
    "Button_82selected_Rest_Center:Button-82_switch_separator:Button-82_switch_separator:"
    "Button_82selected_Pressed_Center:Button-82_switch_separator:Button-82_switch_separator:"
    "Button_82selected_Disabled_Center:Button-82_switch_separator";
const char* const kPresetRightSkin =
    "SubButtons:Button-82_switch_separator:Button_82_Rest_Center:Button_82_Rest_Right:"
    "Button-82_switch_separator:Button_82_Pressed_Center:Button_82_Pressed_Right:"
    "Button-82_switch_separator_Disabled:Button_82_Disabled_Center:Button_82_Disabled_Right:"
    "Button-82_switch_separator:Button_82selected_Rest_Center:Button_82selected_Rest_Right:"
    "Button-82_switch_separator:Button_82selected_Pressed_Center:Button_82selected_Pressed_Right:"
    "Button-82_switch_separator_Disabled:Button_82selected_Disabled_Center:Button_82selected_Disabled_Right";
// Same layout for the 48 pixel high rows. Only the middle position button uses it; the end
// segments take kLeftSkin and kRightSkin.
const char* const kCenterSkin =
    "SubButtons:Button-48_switch_separator:Button_48_Rest_Center:Button-48_switch_separator:"
    "Button-48_switch_separator:Button_48_Pressed_Center:Button-48_switch_separator:Button-48_switch_"
    "separator:"
    "Button_48_Disabled_Center:Button-48_switch_separator:Button-48_switch_separator:"
    "Button_48selected_Rest_Center:Button-48_switch_separator:Button-48_switch_separator:"
    "Button_48selected_Pressed_Center:Button-48_switch_separator:Button-48_switch_separator:"
    "Button_48selected_Disabled_Center:Button-48_switch_separator";

// Builds the icon path from the preset number, counted from 1, and the look: k = 2 gives
// ":/SubButtons/portrait2w" when selected and ":/SubButtons/portrait2b" when not.
QString presetImage(int k, bool selected) {
    return QStringLiteral(":/SubButtons/portrait%1%2")
        .arg(k)
        .arg(selected ? QLatin1Char('w') : QLatin1Char('b'));
}
} // namespace

SubTrackSetup::SubTrackSetup(QFont* font, QWidget* parent) : SubSetupPageFrame(font, parent) {
    // Must come first, because the connections below use the widgets it creates.
    initialize();
    connect(mReturn, &QPushButton::pressed, this, &SubTrackSetup::slotPressedReturn);
    connect(mReturn, qOverload<bool>(&VidodEventButton::signalReleased), this,
            &SubTrackSetup::slotReleasedReturn);
    // Ties a button to its press and release slots. The bool sent with the release reaches the
    // slot as "outside", which decides between cancelling and applying.
    auto wire = [this](VXPushbutton* b, void (SubTrackSetup::*press)(),
                       void (SubTrackSetup::*release)(bool)) {
        connect(b, &QPushButton::pressed, this, press);
        connect(b, qOverload<bool>(&VidodEventButton::signalReleased), this, release);
    };
    wire(mUpperRightSet, &SubTrackSetup::slotPressUp, &SubTrackSetup::slotReleaseUp);
    wire(mUpperRightReset, &SubTrackSetup::slotPressRight, &SubTrackSetup::slotReleaseRight);
    wire(mLowerLeftSet, &SubTrackSetup::slotPressDown, &SubTrackSetup::slotReleaseDown);
    wire(mLowerLeftReset, &SubTrackSetup::slotPressLeft, &SubTrackSetup::slotReleaseLeft);
    wire(mPresets[0], &SubTrackSetup::slotPressPresetLeft, &SubTrackSetup::slotReleasePresetLeft);
    wire(mPresets[1], &SubTrackSetup::slotPresPresetCenter, &SubTrackSetup::slotReleasePresetCenter);
    wire(mPresets[2], &SubTrackSetup::slotPressPresetRight, &SubTrackSetup::slotReleasePresetRight);
    wire(mPositions[0], &SubTrackSetup::slotPressPositionLeft, &SubTrackSetup::slotReleasePositionLeft);
    wire(mPositions[1], &SubTrackSetup::slotPressPositionCenter, &SubTrackSetup::slotReleasePositionCenter);
    wire(mPositions[2], &SubTrackSetup::slotPressPositionRight, &SubTrackSetup::slotReleasePositionRight);
    wire(mStabilizeOn, &SubTrackSetup::slotPressStabilizeOn, &SubTrackSetup::slotReleaseStabilizeOn);
    wire(mStabilizeOff, &SubTrackSetup::slotPressStabilizeOff, &SubTrackSetup::slotReleaseStabilizeOff);
    connect(mSize, &VXSLider::signalMousePressed, this, &SubTrackSetup::slotSizePressed);
    connect(mSpeed, &VXSLider::signalMousePressed, this, &SubTrackSetup::slotSpeedPressed);
    connect(mSize, &VXSLider::signalMouseRelease, this, &SubTrackSetup::slotSizeRelease);
    connect(mSpeed, &VXSLider::signalMouseRelease, this, &SubTrackSetup::slotSpeedRelease);
    connect(mSize, &VXSLider::signalDrawTip, this, &SubTrackSetup::OndrawTip);
    // These connections are kept apart from the others because refillFromController has to take
    // them down and put them back.
    connectRightHalf(true);
    // Movements of the pad are passed on signal to signal; this page neither handles them nor
    // sends them to its controller.
    connect(mPad, &CameraControlPanel::signalPanMoveDirectionChange, this,
            &SubTrackSetup::signalPanMoveDirectionChange);
    connect(mPad, &CameraControlPanel::signalTiltMoveDirectionChange, this,
            &SubTrackSetup::signalTiltMoveDirectionChange);
    connect(mPad, &CameraControlPanel::signalPanSpeedLevelChange, this,
            &SubTrackSetup::signalPanSpeedLevelChange);
    connect(mPad, &CameraControlPanel::signalTiltSpeedLevelChange, this,
            &SubTrackSetup::signalTiltSpeedLevelChange);
    connect(mPad, &CameraControlPanel::signalStopMovement, this, &SubTrackSetup::signalStopMovement);
    // The page listens to two of its own signals, so emitting signalInputNumChanged runs the port
    // check, and that check can in turn emit signalReleasedReturnINC to close the page.
    connect(this, &SubTrackSetup::signalInputNumChanged, this, &SubTrackSetup::slotInputNumChanged);
    connect(this, &SubTrackSetup::signalReleasedReturnINC, this, &SubTrackSetup::slotReleasedReturnINC);
    finishFrame();
}

SubTrackSetup::~SubTrackSetup() {
    LOG_EVENT(std::string("[~SubTrackSetup]"), 200, std::string("end Destr."), LOG_INFO);
}

// Attaches or detaches the handlers that write aspect, size and speed to the controller. Calls
// must alternate: a second call with true would add duplicate connections, and each edit would
// then be handled twice.
void SubTrackSetup::connectRightHalf(bool on) {
    if (on) {
        connect(mAspectGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
                &SubTrackSetup::slotSelectPortrait);
        connect(mSize, &QSlider::valueChanged, this, &SubTrackSetup::slotSizeValueChange);
        connect(mSpeed, &QSlider::valueChanged, this, &SubTrackSetup::slotSpeedValueChange);
    } else {
        disconnect(mAspectGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
                   &SubTrackSetup::slotSelectPortrait);
        disconnect(mSize, &QSlider::valueChanged, this, &SubTrackSetup::slotSizeValueChange);
        disconnect(mSpeed, &QSlider::valueChanged, this, &SubTrackSetup::slotSpeedValueChange);
    }
}

void SubTrackSetup::initialize() {
    buildTitleBar(tr("Tracking Settings"), 230);
    QWidget* content = contentWidget();
    mPad = new CameraControlPanel(CameraPanel::PANEL_CAMERA, content, mFont);
    mPad->move(114, 135);
    // Stays disabled until updateTrackSetup runs with a controller.
    mPad->setEnabled(false);
    mUpperRightSet = makeButton(kFullSkin, tr("Set"), 80, 48, 382, 75);
    mUpperRightReset = makeButton(kFullSkin, tr("Reset"), 80, 48, 472, 135);
    mLowerLeftSet = makeButton(kFullSkin, tr("Set"), 80, 48, 24, 435);
    mLowerLeftReset = makeButton(kFullSkin, tr("Reset"), 80, 48, 114, 493);
    mLimitCaption = makeCaption(tr("Pan/Tilt Limit Setting"), 280, 48, 184, 593, Qt::AlignLeft);

    mPresetCaption = makeCaption(tr("Preset"), 142, 48, 646, 73, Qt::AlignLeft);
    const char* presetSkins[3] = {kPresetLeftSkin, kPresetCenterSkin, kPresetRightSkin};
    for (int i = 0; i < 3; ++i) {
        // The step of 142 is two less than the width of 144, so neighbours overlap by two pixels.
        // The buttons start at x = 792, 934 and 1076, the same columns as the position buttons
        // further down.
        mPresets[i] = makeButton(presetSkins[i], QString(), 144, 82, 792 + 142 * i, 57);
        mPresets[i]->setMovableImage(presetImage(i + 1, false));
        mPresets[i]->setMovableImagePosition(27, 14);
    }
    mSizeCaption = makeCaption(tr("Size"), 280, 48, 646, 173, Qt::AlignLeft);
    mAspectCaption = makeCaption(tr("Aspect Ratio"), 280, 48, 792, 173, Qt::AlignLeft);
    mPortrait = new VXRadiobutton(content);
    mPortrait->setGeometry(792, 205, 36, 36);
    mPortraitLabel = makeCaption(tr("Portrait"), 280, 48, 838, 205, Qt::AlignLeft);
    mLandscape = new VXRadiobutton(content);
    mLandscape->setGeometry(1020, 205, 36, 36);
    mLandscapeLabel = makeCaption(tr("Landscape"), 280, 48, 1066, 205, Qt::AlignLeft);
    mAspectGroup = new QButtonGroup(this);
    mAspectGroup->setExclusive(true);
    for (VXRadiobutton* r : {mPortrait, mLandscape}) {
        r->setFocusPolicy(Qt::NoFocus);
        r->setStyleSheet(r->styleSheet() + QStringLiteral("QRadioButton{color:rgb(220,220,220);}"));
        // Both buttons are set checked, but the exclusive group keeps just the last one, so
        // landscape is the starting choice until the controller's value is loaded.
        r->setChecked(true);
        mAspectGroup->addButton(r);
    }
    mSize = makeSlider(765, 262, 25, 100, 80);
    // This is the text OndrawTip produces for a slider value of 100.
    mSize->setLongText(QStringLiteral("1.00"));
    mSizeMinus = new QWidget(content);
    mSizeMinus->setGeometry(783, 280, 20, 20);
    mSizeMinus->setStyleSheet(QStringLiteral("QWidget{ border-image : url(:/SubButtons/MinusIcon)}"));
    mSizeMinus->setAutoFillBackground(true);
    mSizePlus = new QWidget(content);
    mSizePlus->setGeometry(1203, 280, 20, 20);
    mSizePlus->setStyleSheet(QStringLiteral("QWidget{ border-image : url(:/SubButtons/PlusIcon)}"));
    mSizePlus->setAutoFillBackground(true);
    mSpeedCaption = makeCaption(tr("Speed"), 280, 48, 646, 385, Qt::AlignLeft);
    mSpeed = makeSlider(765, 362, 0, 300, 200);
    mMin = makeCaption(tr("Min"), 54, 48, 780, 370, Qt::AlignLeft);
    mMax = makeCaption(tr("Max"), 54, 48, 1204, 370, Qt::AlignLeft);
    // mFont is one shared object, while setFont stores a copy. The two small labels therefore keep
    // 16 pixels after the shared font goes to 24, and later users of mFont do not inherit the
    // small size.
    if (mFont) {
        mFont->setPixelSize(16);
        mMin->setFont(*mFont);
        mMax->setFont(*mFont);
        mFont->setPixelSize(24);
    }
    mPositionCaption = makeCaption(tr("Position"), 280, 48, 646, 480, Qt::AlignLeft);
    mOffsetCaption = makeCaption(tr("Offset"), 280, 48, 646, 510, Qt::AlignLeft);
    mPositions[0] = makeButton(kLeftSkin, tr("Left"), 144, 48, 792, 495);
    mPositions[1] = makeButton(kCenterSkin, tr("Center"), 144, 48, 934, 495);
    mPositions[2] = makeButton(kRightSkin, tr("Right"), 144, 48, 1076, 495);
    mStabilizeCaption = makeCaption(tr("Stabilize"), 280, 48, 646, 595, Qt::AlignLeft);
    mStabilizeOn = makeButton(kLeftSkin, tr("On"), 144, 48, 792, 595);
    mStabilizeOff = makeButton(kRightSkin, tr("Off"), 144, 48, 934, 595);
}

// Repeats the source strings used in initialize, so a text changed in one place must be changed in
// the other. The preset buttons are absent because they carry icons and no text.
void SubTrackSetup::translate() {
    mTitle->setText(tr("Tracking Settings"));
    mUpperRightSet->setText(tr("Set"));
    mLowerLeftSet->setText(tr("Set"));
    mUpperRightReset->setText(tr("Reset"));
    mLowerLeftReset->setText(tr("Reset"));
    mLimitCaption->setText(tr("Pan/Tilt Limit Setting"));
    mPresetCaption->setText(tr("Preset"));
    mSizeCaption->setText(tr("Size"));
    mAspectCaption->setText(tr("Aspect Ratio"));
    mPortraitLabel->setText(tr("Portrait"));
    mLandscapeLabel->setText(tr("Landscape"));
    mSpeedCaption->setText(tr("Speed"));
    mMin->setText(tr("Min"));
    mMax->setText(tr("Max"));
    mPositionCaption->setText(tr("Position"));
    mOffsetCaption->setText(tr("Offset"));
    mPositions[0]->setText(tr("Left"));
    mPositions[1]->setText(tr("Center"));
    mPositions[2]->setText(tr("Right"));
    mStabilizeCaption->setText(tr("Stabilize"));
    mStabilizeOn->setText(tr("On"));
    mStabilizeOff->setText(tr("Off"));
}

// Sets the fonts again before the texts: 28 pixels for the title, 16 for the Min and Max labels,
// 24 for the rest listed. The shared font is left at 24, as initialize leaves it. Without a font
// only the texts change.
void SubTrackSetup::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(16);
        mMin->setFont(*mFont);
        mMax->setFont(*mFont);
        mFont->setPixelSize(24);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 mUpperRightSet, mUpperRightReset, mLowerLeftSet, mLowerLeftReset, mLimitCaption,
                 mPresetCaption, mSizeCaption, mAspectCaption, mPortraitLabel, mLandscapeLabel, mSpeedCaption,
                 mPositionCaption, mOffsetCaption, mStabilizeCaption})
            w->setFont(*mFont);
    }
    translate();
}

// A null argument is ignored and the earlier settings stay in use, unlike the controller below,
// which can be cleared with null.
void SubTrackSetup::loadVideoSetupInputController(ISubVideoInputSettings* settings) {
    if (settings)
        mVideo = settings;
}

void SubTrackSetup::loadSubTrackSetupController(ISubCameraController* controller) {
    // Drops every connection from the old controller to this page, so loading the same one twice
    // does not double its signals. The old controller must still exist at this point.
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    if (mController) {
        connect(mController, &ISubCameraController::signalCameraDataUpdate, this,
                &SubTrackSetup::slotDataUpdate);
        // Shares the slot of the Return button: a false value closes the page, a true one leaves
        // it open.
        connect(mController, &ISubCameraController::signalAutoTrackingStop, this,
                &SubTrackSetup::slotReleasedReturn);
    }
    updateTrackSetup();
}

// Lights the button whose number equals style and turns the other two off. Numbers start at 1, so
// style 0 leaves all three off, which is how "no preset" is shown.
void SubTrackSetup::showPreset(int style) {
    for (int k = 1; k <= 3; ++k) {
        VXPushbutton* b = mPresets[k - 1];
        if (k == style)
            SubSetupPageFrame::pressButtonOn(b);
        else
            SubSetupPageFrame::pressButtonOff(b);
        b->setMovableImage(presetImage(k, k == style));
        b->update();
    }
}

void SubTrackSetup::showPosition(int offset) {
    // Any value other than 0 and 1 selects the right button, so exactly one button is always lit.
    const int on = offset == 0 ? 0 : offset == 1 ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
        if (i == on)
            SubSetupPageFrame::pressButtonOn(mPositions[i]);
        else
            SubSetupPageFrame::pressButtonOff(mPositions[i]);
    }
}

void SubTrackSetup::showStabilize(bool on) {
    SubSetupPageFrame::pressButtonOn(on ? mStabilizeOn : mStabilizeOff);
    SubSetupPageFrame::pressButtonOff(on ? mStabilizeOff : mStabilizeOn);
}

// Copies the controller's values into the controls. The controller must not be null; both callers
// check this first.
void SubTrackSetup::refillFromController() {
    // setValue emits valueChanged when the value differs. With the handlers attached, loading a
    // size of 60 over 80 would run slotSizeValueChange, which calls leavePreset and would reset
    // the very preset being shown.
    connectRightHalf(false);
    (mController->getTrackingAspectRatio() ? mLandscape : mPortrait)->setChecked(true);
    mSize->setEnabled(true);
    mSize->setValue(mController->getTrackingSize());
    mSpeed->setEnabled(true);
    mSpeed->setValue(mController->getTrackingSpeed());
    for (VXPushbutton* b : mPositions)
        b->setEnabled(true);
    showPosition(mController->getTrackingPositionOffset());
    mStabilizeOn->setEnabled(true);
    mStabilizeOff->setEnabled(true);
    showStabilize(mController->getTrackingStabilize());
    // Must be reached on every path through this method, or later edits of aspect, size and speed
    // would no longer get to the controller.
    connectRightHalf(true);
}

// Without a controller the controls keep what they show and only a repaint is requested.
void SubTrackSetup::updateTrackSetup() {
    if (mController) {
        mPad->setEnabled(true);
        for (VXPushbutton* b : mPresets)
            b->setEnabled(true);
        showPreset(mController->getTrackingPresetStyle());
        refillFromController();
    }
    update();
}

void SubTrackSetup::showEvent(QShowEvent* event) {
    SubSetupPageFrame::showEvent(event);
    if (mVideo)
        updateTrackSetup();
}

void SubTrackSetup::slotDataUpdate() {
    // Updates are skipped while hidden; showEvent reads the current values again once the video
    // settings are loaded.
    if (!isVisible())
        return;
    updateTrackSetup();
}

// Called before a single value is written by hand, since the settings then no longer match a
// preset. Callers must have checked the controller.
void SubTrackSetup::leavePreset() {
    // The test avoids repeated writes: while a slider is dragged, this runs for each new value,
    // but style 0 needs setting just once.
    if (mController->getTrackingPresetStyle() != 0) {
        showPreset(0);
        mController->setTrackingPresetStyle(0);
    }
}

void SubTrackSetup::slotPressedReturn() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubTrackSetup::slotReleasedReturn(bool outside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (!outside)
        emit signalReturnCamera();
}

// Shared end of the four limit buttons. The index tells the controller which one was used: 0 upper
// right Reset, 1 lower left Reset, 2 upper right Set, 3 lower left Set. They act as momentary
// buttons, so the look goes back to off even without a controller.
void SubTrackSetup::releaseLimit(VXPushbutton* button, bool outside, int index) {
    if (outside) {
        restoreLook(button);
        return;
    }
    SubSetupPageFrame::pressButtonOff(button);
    if (mController)
        mController->setTrackingLimitSetting(index, false);
}

void SubTrackSetup::slotPressUp() {
    showPressed(mUpperRightSet);
}
// The Up, Right, Down and Left slot names do not describe directions: Up and Right are Set and
// Reset of the upper right corner, Down and Left those of the lower left.
void SubTrackSetup::slotReleaseUp(bool outside) {
    releaseLimit(mUpperRightSet, outside, 2);
}
void SubTrackSetup::slotPressRight() {
    showPressed(mUpperRightReset);
}
void SubTrackSetup::slotReleaseRight(bool outside) {
    releaseLimit(mUpperRightReset, outside, 0);
}
void SubTrackSetup::slotPressDown() {
    showPressed(mLowerLeftSet);
}
void SubTrackSetup::slotReleaseDown(bool outside) {
    releaseLimit(mLowerLeftSet, outside, 3);
}
void SubTrackSetup::slotPressLeft() {
    showPressed(mLowerLeftReset);
}
void SubTrackSetup::slotReleaseLeft(bool outside) {
    releaseLimit(mLowerLeftReset, outside, 1);
}

// k counts from 1, as the controller's preset style does, while the array counts from 0: k = 3
// uses mPresets[2].
void SubTrackSetup::releasePreset(int k, bool outside) {
    VXPushbutton* b = mPresets[k - 1];
    if (outside || !mController) {
        restoreLook(b);
        return;
    }
    showPreset(k);
    mController->setTrackingPresetStyle(k);
    // The read follows the write so that the controls show what the controller reports for the new
    // preset. Reversing the two would display the values from before.
    refillFromController();
    update();
}

void SubTrackSetup::slotPressPresetLeft() {
    showPressed(mPresets[0]);
}
void SubTrackSetup::slotReleasePresetLeft(bool outside) {
    releasePreset(1, outside);
}
void SubTrackSetup::slotPresPresetCenter() {
    showPressed(mPresets[1]);
}
void SubTrackSetup::slotReleasePresetCenter(bool outside) {
    releasePreset(2, outside);
}
void SubTrackSetup::slotPressPresetRight() {
    showPressed(mPresets[2]);
}
void SubTrackSetup::slotReleasePresetRight(bool outside) {
    releasePreset(3, outside);
}

// offset serves both as index into mPositions and as the value sent to the controller, so it must
// stay within 0 to 2 and keep the left, center, right order.
void SubTrackSetup::releasePosition(int offset, bool outside) {
    if (outside || !mController) {
        restoreLook(mPositions[offset]);
        return;
    }
    leavePreset();
    showPosition(offset);
    mController->setTrackingPositionOffset(offset);
}

void SubTrackSetup::slotPressPositionLeft() {
    showPressed(mPositions[0]);
}
void SubTrackSetup::slotReleasePositionLeft(bool outside) {
    releasePosition(0, outside);
}
void SubTrackSetup::slotPressPositionCenter() {
    showPressed(mPositions[1]);
}
void SubTrackSetup::slotReleasePositionCenter(bool outside) {
    releasePosition(1, outside);
}
void SubTrackSetup::slotPressPositionRight() {
    showPressed(mPositions[2]);
}
void SubTrackSetup::slotReleasePositionRight(bool outside) {
    releasePosition(2, outside);
}

// On and Off are two separate buttons for one flag; the one released names the new state, so
// releasing the lit button again does not toggle it.
void SubTrackSetup::releaseStabilize(bool on, bool outside) {
    VXPushbutton* b = on ? mStabilizeOn : mStabilizeOff;
    if (outside || !mController) {
        restoreLook(b);
        return;
    }
    leavePreset();
    showStabilize(on);
    mController->setTrackingStabilize(on);
}

void SubTrackSetup::slotPressStabilizeOn() {
    showPressed(mStabilizeOn);
}
void SubTrackSetup::slotReleaseStabilizeOn(bool outside) {
    releaseStabilize(true, outside);
}
void SubTrackSetup::slotPressStabilizeOff() {
    showPressed(mStabilizeOff);
}
void SubTrackSetup::slotReleaseStabilizeOff(bool outside) {
    releaseStabilize(false, outside);
}

// Handles both radio buttons despite its name: portrait is sent as false and landscape as true,
// the same meaning refillFromController uses when reading. It is driven by clicks, so clicking the
// choice already checked also leaves the preset.
void SubTrackSetup::slotSelectPortrait(QAbstractButton* button) {
    if (!mController)
        return;
    leavePreset();
    mController->setTrackingAspectRatio(button == mLandscape);
}

void SubTrackSetup::slotSizeValueChange(int v) {
    if (!mController)
        return;
    leavePreset();
    mController->setTrackingSize(v);
}

void SubTrackSetup::slotSpeedValueChange(int v) {
    if (!mController)
        return;
    leavePreset();
    mController->setTrackingSpeed(v);
}

// Shows the slider's whole number as a fraction with two decimals: 80 becomes "0.80" and 25
// becomes "0.25".
void SubTrackSetup::OndrawTip(VXSLider* slider) {
    if (slider)
        slider->DrawTipText(QString::number(slider->value() / 100.0, 'f', 2));
}

// Closes the page when the current input has no auto tracking. The signal type is ignored;
// mInputPort must already hold the new port, and only 0 to 5 are looked up.
void SubTrackSetup::slotInputNumChanged(SubCommonDefine::SIGNALTYPE) {
    if (!isVisible() || !mVideo || mInputPort < 0 || mInputPort > 5)
        return;
    // No record for the port counts as an input without auto tracking: the page closes.
    const SystemSetupDef::tagSystemVideoInputSetting* s = mVideo->inputSetting(mInputPort);
    if (!s || s->emAutoTracking != SystemSetupDef::AUTO_TRACKING_ON)
        emit signalReleasedReturnINC(false);
}

// Ignores its argument, unlike slotReleasedReturn, and asks to go back only while the page is
// visible.
void SubTrackSetup::slotReleasedReturnINC(bool) {
    if (isVisible())
        emit signalReturnCamera();
}

// The bool is ignored and the state is read from the port's record, so the record must be up to
// date before this runs. With tracking on, the controller is pointed at the camera ID stored
// there; with tracking off, its ID is left alone.
void SubTrackSetup::slotAutoTrackingOnOffChanged(bool) {
    if (!mController || !mVideo)
        return;
    const SystemSetupDef::tagSystemVideoInputSetting* s = mVideo->inputSetting(mInputPort);
    if (s && s->emAutoTracking == SystemSetupDef::AUTO_TRACKING_ON)
        mController->setCameraID(s->emRemoteControl);
}

// Gives a button its disabled look while still showing whether it is the selected one.
// setStyleSheet replaces the button's previous sheet, so other rules set there are lost.
void SubTrackSetup::buttonDisabled(VXPushbutton* button, bool isOn) {
    if (isOn) {
        button->changeButtonState(BUTTON_STATE_SELECTED_DISABLED);
        button->setStyleSheet(QStringLiteral("color:rgb(101,107,128)"));
    } else {
        button->changeButtonState(BUTTON_STATE_DISABLED);
        button->setStyleSheet(QStringLiteral("color:rgb(40,40,40)"));
    }
}

void SubTrackSetup::paintContent(QPainter& painter) {
    // The marks turn grey with the speed slider's enabled state, so a change of that state needs a
    // repaint to show here.
    const QColor c = mSpeed->isEnabled() ? QColor(220, 220, 220) : QColor(128, 128, 128);
    // Draws the end marks of the speed slider. QRect built from two points includes both corners,
    // so each mark is 2 pixels wide and 9 high: x 792 to 793, y 393 to 401.
    painter.fillRect(QRect(QPoint(792, 393), QPoint(793, 401)), c);
    painter.fillRect(QRect(QPoint(1212, 393), QPoint(1213, 401)), c);
}
