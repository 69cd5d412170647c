/*
 * Implements the chroma key, density, crop, border and transform pages of the effect tab on one
 * shared base. A page's constructor creates its controls with the small factory helpers and
 * connects their signals to slots. A slot turns a button index or slider value into a property
 * record and hands it to the effect controller through sendSwitch, sendAnalog or sendMode. The way
 * back is updateStatus, which reads the controller's status and sets the values and enabled states
 * of the controls. setEffectController has to come first, because without a controller the send
 * helpers and updateStatus return at once.
 */
#include <subpanelfx/SubEffectSubPages.h>

#include <subpanelcommon/CameraControlPanel.h>

#include <QFont>
#include <QPainter>

using namespace KeyDefine;

namespace {
// The page's size inside the effect tab's page area.
constexpr int kPageWidth = 964;
constexpr int kPageHeight = 690;

// The parameter record is a local passed by address, so that address is valid only while the
// constructor runs. Option a is index 0 and option b index 1; the slots and the setSelect calls in
// updateStatus rely on that order.
PButtonSelectAB* selector(QFont* font, QWidget* page, const char* title, const char* a, const char* b, int x,
                          int y, int titleWidth) {
    tagPButtonSelectAB r{title, a, b, x, y, titleWidth};
    return new PButtonSelectAB(font, page, &r);
}

PSliderH* slider(QFont* font, QWidget* page, const char* title, int x, int y, int titleWidth, float min,
                 float max, bool plus) {
    // The initialiser is positional. Swapping min and max in the record would still compile, as
    // both are floats, and would turn the range round.
    tagPSliderH r{title, x, y, titleWidth, min, max, plus};
    return new PSliderH(font, page, &r);
}

PButtonExecute* button(QFont* font, QWidget* page, const char* text, int x, int y, int width) {
    tagPButtonExecute r{text, x, y, width};
    return new PButtonExecute(font, page, &r);
}

// Packs the two option texts in index order, as the selector takes them in one array. Selectors
// without a title are given an empty one.
void setTexts(PButtonSelectAB* s, const QString& title, const QString& a, const QString& b) {
    QString texts[2] = {a, b};
    s->changeSystemLanguage(title, texts);
}
} // namespace

// ---- shared

SubEffectSubPage::SubEffectSubPage(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(kPageWidth, kPageHeight);
}

// Stores the controller even when it is null, which turns the send helpers and updateStatus into
// no-ops.
void SubEffectSubPage::setEffectController(ISubEffectController* controller) {
    mController = controller;
    if (!controller)
        return;
    // Disconnecting first makes a repeated call with the same controller harmless: each signal
    // stays connected once. Without it, a second call would make the slots run twice per signal.
    disconnect(controller, &ISubEffectController::signalChangeEffectAllStatus, this,
               &SubEffectSubPage::slotChangeEffectAllStatus);
    disconnect(controller, &ISubEffectController::signalChangeEffectStatus, this,
               &SubEffectSubPage::slotChangeEffectStatus);
    connect(controller, &ISubEffectController::signalChangeEffectAllStatus, this,
            &SubEffectSubPage::slotChangeEffectAllStatus);
    connect(controller, &ISubEffectController::signalChangeEffectStatus, this,
            &SubEffectSubPage::slotChangeEffectStatus);
}

namespace {
// Fills the fields that are the same for every property sent from these pages. The value is left
// to the caller, which sets the one field that fits the property: bValue, fValue or iValue.
SceneCommonDefine::tagFGProp pageRecord(FG_PROP_ID_t id, bool save) {
    SceneCommonDefine::tagFGProp p;
    p.iClientID = 0;
    p.eFGNo = static_cast<FG_NO_t>(-1);
    p.ePropID = id;
    p.bIsSave = save;
    return p;
}
} // namespace

// Sends an on/off property. Callers that leave out save get the default given in the class
// declaration.
void SubEffectSubPage::sendSwitch(FG_PROP_ID_t id, bool value, bool save) {
    if (!mController)
        return;
    SceneCommonDefine::tagFGProp p = pageRecord(id, save);
    p.bValue = value;
    mController->sendFGProp(&p);
}

// Sends a float property. The slider slots pass the second argument of signalValueChanged on as
// save, so the slider decides which of its values are marked for saving.
void SubEffectSubPage::sendAnalog(FG_PROP_ID_t id, float value, bool save) {
    if (!mController)
        return;
    SceneCommonDefine::tagFGProp p = pageRecord(id, save);
    p.fValue = value;
    mController->sendFGProp(&p);
}

// Sends an integer property, used for the chroma key mode and the crop reset type.
void SubEffectSubPage::sendMode(FG_PROP_ID_t id, int32_t value, bool save) {
    if (!mController)
        return;
    SceneCommonDefine::tagFGProp p = pageRecord(id, save);
    p.iValue = value;
    mController->sendFGProp(&p);
}

// ---- chroma key

SubEffectSubChromakey::SubEffectSubChromakey(QFont* font, QWidget* parent)
    : SubEffectSubPage(font, parent), mHueNormal(":/Effect/Hue_Normal"),
      mHueDisabled(":/Effect/Hue_Disable") {
    mMode = selector(font, this, "Mode", "Auto", "Manual", 30, 20, 180);
    mCC = selector(font, this, "Color Cancel", "Off", "On", 30, 90, 180);
    mOthers = selector(font, this, "Disable Others", "Off", "On", 30, 160, 180);
    mClip = slider(font, this, "Clip", 130, 250, 120, 0, 100, false);
    mGain = slider(font, this, "Gain", 130, 330, 120, -100, 100, true);
    // +180 degrees is the same angle as -180, so a range ending at 179.9 does not offer one hue at
    // both ends.
    mHue = slider(font, this, "Hue", 130, 410, 120, -180, 179.9f, true);
    mDensity = slider(font, this, "Density", 130, 490, 120, 0, 100, false);
    mReset = button(font, this, "Reset", 190, 570, 140);
    connect(mMode, &PButtonSelectAB::signalSelected, this, &SubEffectSubChromakey::slotModeButtonSelected);
    connect(mCC, &PButtonSelectAB::signalSelected, this, &SubEffectSubChromakey::slotCCButtonSelected);
    connect(mOthers, &PButtonSelectAB::signalSelected, this,
            &SubEffectSubChromakey::slotOnlyViewButtonSelected);
    connect(mClip, &PSliderH::signalValueChanged, this, &SubEffectSubChromakey::slotClipSliderChanged);
    connect(mGain, &PSliderH::signalValueChanged, this, &SubEffectSubChromakey::slotGainSliderChanged);
    connect(mHue, &PSliderH::signalValueChanged, this, &SubEffectSubChromakey::slotHueSliderChanged);
    connect(mDensity, &PSliderH::signalValueChanged, this, &SubEffectSubChromakey::slotDensitySliderChanged);
    connect(mReset, &PButtonExecute::signalSelected, this, &SubEffectSubChromakey::slotResetButtonSelected);
}

// Switches between Auto and Manual and carries the "Disable Others" setting across. Auto forces
// that switch on, and Manual puts back what was remembered. For example, with the switch off in
// Manual, choosing Auto remembers false and sends true; choosing Manual again sends false.
void SubEffectSubChromakey::slotModeButtonSelected(int id) {
    if (!mController)
        return;
    // Button index and mode value run opposite ways: index 0 (Auto) is sent as 1, index 1 (Manual)
    // as 0. Any other index sends nothing.
    if (id == 0) {
        sendMode(MODE_CRK, 1, true);
        // The status has to be read before the switch is forced on in the next step, or the
        // remembered value could already be the forced one.
        mRememberedOthers = mController->getEffectStatusChromakey()->bDisableOthers;
        sendSwitch(SW_CRK_IS_DISABLE_OTHERS_ON, true);
    } else if (id == 1) {
        sendMode(MODE_CRK, 0, true);
        sendSwitch(SW_CRK_IS_DISABLE_OTHERS_ON, mRememberedOthers);
    }
}

void SubEffectSubChromakey::slotCCButtonSelected(int id) {
    sendSwitch(SW_CRK_IS_CC_ON, id == 1);
}
void SubEffectSubChromakey::slotOnlyViewButtonSelected(int id) {
    sendSwitch(SW_CRK_IS_DISABLE_OTHERS_ON, id == 1);
}
void SubEffectSubChromakey::slotClipSliderChanged(float v, bool last) {
    sendAnalog(AN_CRK_CLIP, v, last);
}
void SubEffectSubChromakey::slotGainSliderChanged(float v, bool last) {
    sendAnalog(AN_CRK_GAIN, v, last);
}
void SubEffectSubChromakey::slotHueSliderChanged(float v, bool last) {
    sendAnalog(AN_CRK_HUE, v, last);
}
void SubEffectSubChromakey::slotDensitySliderChanged(float v, bool last) {
    sendAnalog(AN_CRK_DENSITY, v, last);
}
// The value is a constant false, so the property id alone carries the request. The reset slots of
// the other pages work the same way.
void SubEffectSubChromakey::slotResetButtonSelected() {
    sendSwitch(SW_CRK_RESET, false);
}

// Copies the key status into the controls, then decides which of them can be used. In direct mode
// the mode and "Disable Others" selectors are locked and Clip, Gain and Hue are open whatever the
// mode. Otherwise the mode selector is open, and Auto locks "Disable Others", Clip, Gain and Hue.
// Density and Color Cancel stay open in both cases.
void SubEffectSubChromakey::updateStatus() {
    if (!mController)
        return;
    const auto* key = mController->getEffectStatusChromakey();
    bool automatic = key->eMode == SceneCommonDefine::CHROMAKEY_MODE_AUTO;
    mMode->setSelect(automatic ? 0 : 1);
    mCC->setSelect(key->bColorCancel ? 1 : 0);
    mOthers->setSelect(key->bDisableOthers ? 1 : 0);
    mClip->setValue(key->fClip);
    mGain->setValue(key->fGain);
    mHue->setValue(key->fHue);
    mDensity->setValue(key->fDensity);
    if (mController->getDirectMode()) {
        mMode->setDisable(true);
        mOthers->setDisable(true);
        mClip->setDisable(false);
        mGain->setDisable(false);
        mHue->setDisable(false);
    } else {
        mMode->setDisable(false);
        mOthers->setDisable(automatic);
        mClip->setDisable(automatic);
        mGain->setDisable(automatic);
        mHue->setDisable(automatic);
    }
    mDensity->setDisable(false);
    mCC->setDisable(false);
    // The hue strip is painted by the page itself, not by a child widget, so it needs a repaint to
    // follow a changed mode.
    update();
}

void SubEffectSubChromakey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // This is the same condition under which updateStatus disables the hue slider; the two must
    // change together, or strip and slider will disagree. With no controller the normal strip is
    // drawn.
    bool dim = mController && !mController->getDirectMode() &&
               mController->getEffectStatusChromakey()->eMode == SceneCommonDefine::CHROMAKEY_MODE_AUTO;
    p.drawImage(271, 390, dim ? mHueDisabled : mHueNormal);
}

void SubEffectSubChromakey::changeSystemLanguage() {
    setTexts(mMode, tr("Mode"), tr("Auto"), tr("Manual"));
    setTexts(mCC, tr("Color Cancel"), tr("Off"), tr("On"));
    // The title's key carries an old misspelling; its English text is "Disable Others".
    QString others = tr("Disable Othres");
    // tr() returns its key when it finds no translation, so a result equal to the key means the
    // misspelt text would reach the screen. A real translation differs from the key and is used as
    // it is.
    setTexts(mOthers, others == "Disable Othres" ? QStringLiteral("Disable Others") : others, tr("Off"),
             tr("On"));
    mReset->changeSystemLanguage(tr("Reset"));
    mClip->changeSystemLanguage(tr("Clip"));
    mGain->changeSystemLanguage(tr("Gain"));
    mHue->changeSystemLanguage(tr("Hue"));
    mDensity->changeSystemLanguage(tr("Density"));
}

// ---- density

SubEffectSubDensity::SubEffectSubDensity(QFont* font, QWidget* parent) : SubEffectSubPage(font, parent) {
    mPriority = selector(font, this, "Priority", "Lower", "Upper", 30, 20, 120);
    mReset = button(font, this, "Reset", 760, 20, 140);
    mDensity = slider(font, this, "Density", 30, 150, 120, 0, 100, false);
    connect(mPriority, &PButtonSelectAB::signalSelected, this,
            &SubEffectSubDensity::slotPriorityButtonSelected);
    connect(mReset, &PButtonExecute::signalSelected, this, &SubEffectSubDensity::slotResetButtonSelected);
    connect(mDensity, &PSliderH::signalValueChanged, this, &SubEffectSubDensity::slotDensitySliderChanged);
}

// Turns Lower/Upper into the reversed-priority flag, which depends on the layer being adjusted.
// Indices other than 0 and 1 are dropped.
void SubEffectSubDensity::slotPriorityButtonSelected(int id) {
    if (!mController || (id != 0 && id != 1))
        return;
    bool fg2 = mController->getEffectStatus()->kind == 2;
    // "Lower" puts the layer under adjustment below the other one: for FG1 that is the reversed order.
    bool reversed = (id == 0) != fg2;
    sendSwitch(SW_DENSITY_IS_REV_PRI, reversed);
}

void SubEffectSubDensity::slotResetButtonSelected() {
    sendSwitch(SW_DENSITY_RESET, false);
}
void SubEffectSubDensity::slotDensitySliderChanged(float v, bool last) {
    sendAnalog(AN_DENSITY_DENSITY, v, last);
}

// Shows the priority as the inverse of slotPriorityButtonSelected: Upper is selected when "is FG2"
// and "is reversed" are equal. So FG1 with reversed order shows Lower, the choice that produced
// it. Both mappings must be changed together.
void SubEffectSubDensity::updateStatus() {
    if (!mController)
        return;
    const auto* s = mController->getEffectStatus();
    bool fg2 = s->kind == 2;
    bool reversed = s->effect.bIsFGRevPriority;
    mPriority->setSelect((fg2 && reversed) || (!fg2 && !reversed) ? 1 : 0);
    // Only the priority selector is locked by the status; the density slider is left as it is.
    mPriority->setDisable(s->status == 1);
    mDensity->setValue(mController->getEffectStatusDensity()->fDensity);
}

void SubEffectSubDensity::changeSystemLanguage() {
    setTexts(mPriority, tr("Priority"), tr("Lower"), tr("Upper"));
    mReset->changeSystemLanguage(tr("Reset"));
    mDensity->changeSystemLanguage(tr("Density"));
}

// ---- crop

SubEffectSubCrop::SubEffectSubCrop(QFont* font, QWidget* parent) : SubEffectSubPage(font, parent) {
    // This selector has no title, hence the null text and the zero title width.
    mOnOff = selector(font, this, nullptr, "Off", "On", 30, 20, 0);
    mResetSel = selector(font, this, "Reset", "Full", "4:3", 30, 130, 120);
    mPanel = new EffEctConrtrolPanl(this);
    mPanel->move(100, 250);
    connect(mOnOff, &PButtonSelectAB::signalSelected, this, &SubEffectSubCrop::slotOnOffButtonSelected);
    connect(mResetSel, &PButtonSelectAB::signalSelected, this, &SubEffectSubCrop::slotResetButtonSelected);
    connect(mPanel, &EffEctConrtrolPanl::signalMove, this, &SubEffectSubCrop::slotCropPanelMove);
    connect(mPanel, &EffEctConrtrolPanl::signalRelease, this, &SubEffectSubCrop::slotCropPanelRelease);
}

void SubEffectSubCrop::slotOnOffButtonSelected(int id) {
    sendSwitch(SW_CROP_IS_ON, id == 1);
}

// The button index is sent directly as the reset type, 0 for Full and 1 for 4:3, and updateStatus
// compares eResetType with the same two numbers.
void SubEffectSubCrop::slotResetButtonSelected(int id) {
    if (id == 0 || id == 1)
        sendMode(MODE_CROP_RESET, id, true);
}

// Sends the one edge that was dragged. A direction outside the four cases returns before id is
// used, since id has no value then.
void SubEffectSubCrop::slotCropPanelMove(emCropDirection direction, float value) {
    if (!mController)
        return;
    FG_PROP_ID_t id;
    switch (direction) {
    case CROP_TOP:
        id = AN_CROP_TOP;
        break;
    case CROP_BOTTOM:
        id = AN_CROP_BOTTOM;
        break;
    case CROP_RIGHT:
        id = AN_CROP_RIGHT;
        break;
    case CROP_LEFT:
        id = AN_CROP_LEFT;
        break;
    default:
        return;
    }
    // The edge is sent with save false because more moves may follow; slotCropPanelRelease sends
    // the closing record.
    sendAnalog(id, value, false);
    // An edge moved by hand no longer matches Full or 4:3, so the preset choice is cleared. The
    // check keeps a long drag from repeating this record once the status shows no choice.
    if (mController->getEffectStatusCrop()->eResetType != SceneCommonDefine::RESET_TYPE_NO_CHOICE)
        sendMode(MODE_CROP_RESET, SceneCommonDefine::RESET_TYPE_NO_CHOICE, false);
}

// Ends a drag with a NOP record, which names no crop edge; the edge values themselves have already
// gone out during the move.
void SubEffectSubCrop::slotCropPanelRelease() {
    sendSwitch(NOP, false);
}

void SubEffectSubCrop::updateStatus() {
    if (!mController)
        return;
    const auto* crop = mController->getEffectStatusCrop();
    mOnOff->setSelect(crop->bIsOn ? 1 : 0);
    // With crop off the handles show the full extent, -100 to 100 both ways, and not the stored
    // crop. The brace order is bottom, top, left, right, so top and bottom must not be swapped.
    if (crop->bIsOn)
        mPanel->setHandle(
            {crop->cropParam.fBottom, crop->cropParam.fTop, crop->cropParam.fLeft, crop->cropParam.fRight});
    else
        mPanel->setHandle({-100, 100, -100, 100});
    // Any reset type other than 0 or 1 becomes -1, which stands for neither button, as after an
    // edge was moved by hand.
    mResetSel->setSelect(crop->eResetType == 0 ? 0 : crop->eResetType == 1 ? 1 : -1);
    mResetSel->setDisable(!crop->bIsOn);
    mPanel->setDisabled(!crop->bIsOn);
}

void SubEffectSubCrop::changeSystemLanguage() {
    setTexts(mOnOff, QString(), tr("Off"), tr("On"));
    setTexts(mResetSel, tr("Reset"), tr("Full"), tr("4:3"));
}

// ---- border

SubEffectSubBorder::SubEffectSubBorder(QFont* font, QWidget* parent)
    : SubEffectSubPage(font, parent), mHueNormal(":/Effect/Hue_Normal"),
      mHueDisabled(":/Effect/Hue_Disable") {
    mOnOff = selector(font, this, nullptr, "Off", "On", 30, 20, 0);
    mReset = button(font, this, "Reset", 760, 20, 140);
    mWidth = slider(font, this, "Width", 80, 110, 130, 0, 100, false);
    mLum = slider(font, this, "Luminance", 80, 200, 130, 0, 100, false);
    mSat = slider(font, this, "Saturation", 80, 290, 130, 0, 100, false);
    mHue = slider(font, this, "Hue", 80, 380, 130, -180, 179.9f, true);
    connect(mOnOff, &PButtonSelectAB::signalSelected, this, &SubEffectSubBorder::slotOnOffButtonSelected);
    connect(mReset, &PButtonExecute::signalSelected, this, &SubEffectSubBorder::slotResetButtonSelected);
    connect(mWidth, &PSliderH::signalValueChanged, this, &SubEffectSubBorder::slotWidthSliderChanged);
    connect(mLum, &PSliderH::signalValueChanged, this, &SubEffectSubBorder::slotLumSliderChanged);
    connect(mSat, &PSliderH::signalValueChanged, this, &SubEffectSubBorder::slotSatSliderChanged);
    connect(mHue, &PSliderH::signalValueChanged, this, &SubEffectSubBorder::slotHueSliderChanged);
}

void SubEffectSubBorder::slotOnOffButtonSelected(int id) {
    sendSwitch(SW_BORDER_IS_ON, id == 1);
}
void SubEffectSubBorder::slotResetButtonSelected() {
    sendSwitch(SW_BORDER_RESET, false);
}
void SubEffectSubBorder::slotWidthSliderChanged(float v, bool last) {
    sendAnalog(AN_BORDER_WIDTH, v, last);
}
void SubEffectSubBorder::slotLumSliderChanged(float v, bool last) {
    sendAnalog(AN_BORDER_LUM, v, last);
}
void SubEffectSubBorder::slotSatSliderChanged(float v, bool last) {
    sendAnalog(AN_BORDER_SAT, v, last);
}
void SubEffectSubBorder::slotHueSliderChanged(float v, bool last) {
    sendAnalog(AN_BORDER_HUE, v, last);
}

// Shows the stored width and colour even while the border is off, but locks the sliders then. The
// on/off selector and the reset button are not locked here, so the border can be switched on
// again.
void SubEffectSubBorder::updateStatus() {
    if (!mController)
        return;
    const auto* b = mController->getEffectStatusBorder();
    mOnOff->setSelect(b->bIsOn ? 1 : 0);
    mWidth->setValue(b->fWidth);
    mLum->setValue(b->colorParam.fLum);
    mSat->setValue(b->colorParam.fSat);
    mHue->setValue(b->colorParam.fHue);
    for (PSliderH* s : {mWidth, mLum, mSat, mHue})
        s->setDisable(!b->bIsOn);
    // Repaints the hue strip, whose look depends on the on/off state.
    update();
}

void SubEffectSubBorder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Testing the controller first avoids reading a status through a null pointer; the strip then
    // looks normal, as it does with the border on.
    bool on = !mController || mController->getEffectStatusBorder()->bIsOn;
    p.drawImage(231, 360, on ? mHueNormal : mHueDisabled);
}

void SubEffectSubBorder::changeSystemLanguage() {
    setTexts(mOnOff, QString(), tr("Off"), tr("On"));
    mReset->changeSystemLanguage(tr("Reset"));
    mWidth->changeSystemLanguage(tr("Width"));
    mLum->changeSystemLanguage(tr("Luminance"));
    mSat->changeSystemLanguage(tr("Saturation"));
    mHue->changeSystemLanguage(tr("Hue"));
}

// ---- transform

SubEffectSubTransform::SubEffectSubTransform(QFont* font, QWidget* parent) : SubEffectSubPage(font, parent) {
    mOnOff = selector(font, this, nullptr, "Off", "On", 30, 20, 0);
    mReset = button(font, this, "Reset", 760, 20, 140);
    mSize = slider(font, this, "Size", 80, 90, 120, 12.5f, 100, false);
    mAngle = selector(font, this, "Angle", "Rot H", "Rot V", 80, 160, 130);
    mRotation = slider(font, this, nullptr, 200, 220, 0, -75, 75, true);
    // The pad reports ball moves in its own coordinates, so its signals go to slots that convert
    // them instead of being forwarded directly as the slider values are.
    mPad = new CameraControlPanel(CameraPanel::PANEL_TRANSFORM, this, font);
    mPad->setFixedSize(613, 346);
    mPad->setPosition(150, 340);
    connect(mOnOff, &PButtonSelectAB::signalSelected, this, &SubEffectSubTransform::slotSizeOnOffSelected);
    connect(mAngle, &PButtonSelectAB::signalSelected, this, &SubEffectSubTransform::slotRotationHVSelected);
    connect(mReset, &PButtonExecute::signalSelected, this, &SubEffectSubTransform::slotResetButtonSelected);
    connect(mSize, &PSliderH::signalValueChanged, this, &SubEffectSubTransform::slotSizeSliderValueChanged);
    connect(mRotation, &PSliderH::signalValueChanged, this,
            &SubEffectSubTransform::slotRotationSliderValueChanged);
    connect(mPad, &CameraControlPanel::signalPositionChanged, this,
            &SubEffectSubTransform::slotPositionChanged);
    connect(mPad, &CameraControlPanel::signalStopMovement, this, &SubEffectSubTransform::slotStopMovement);
}

void SubEffectSubTransform::slotSizeOnOffSelected(int id) {
    sendSwitch(SW_TFORM_IS_ON, id == 1);
}
void SubEffectSubTransform::slotRotationHVSelected(int id) {
    sendSwitch(SW_TFORM_ROT_IS_ROT_V, id == 1);
}
void SubEffectSubTransform::slotResetButtonSelected() {
    sendSwitch(SW_TFORM_RESET, false);
}
void SubEffectSubTransform::slotSizeSliderValueChanged(float v, bool last) {
    sendAnalog(AN_TFORM_SIZE, v, last);
}
void SubEffectSubTransform::slotRotationSliderValueChanged(float v, bool last) {
    sendAnalog(AN_TFORM_ROT_ANGLE, v, last);
}

// Scales a ball position to a layer location, the full width of the ball's area being 32 units and
// the full height 18. With an area 320 by 180, a ball at x 80, y 45 gives 80 / 320 * 32 = 8 and
// -45 / 180 * 18 = -4.5. updateStatus holds the inverse, so the factors must match there.
void SubEffectSubTransform::slotPositionChanged(int32_t x, int32_t y) {
    QRect r = mPad->getBallMoveRect();
    // QRect's right() is left + width - 1, so the 1 is added back to get the true width; the same
    // holds for the height.
    float w = static_cast<float>(r.right() - r.left() + 1);
    float h = static_cast<float>(r.bottom() - r.top() + 1);
    // The pad counts y upwards, a layer's location downwards from the picture's centre (as the renderer
    // places it): the ball and the picture on NEXT move the same way.
    sendAnalog(AN_TFORM_POS_X, x / w * 32, false);
    sendAnalog(AN_TFORM_POS_Y, -y / h * 18, false);
}

// The positions of a drag go out with save false; this NOP record follows when the movement stops
// and carries no position.
void SubEffectSubTransform::slotStopMovement() {
    sendSwitch(NOP, false);
}

// Shows the transform status and locks angle, size, rotation and pad while the transform is off.
// The on/off selector and the reset button remain usable.
void SubEffectSubTransform::updateStatus() {
    if (!mController)
        return;
    const auto* t = mController->getEffectStatusTransform();
    mOnOff->setSelect(t->bIsOn ? 1 : 0);
    mAngle->setSelect(t->rotParam.bIsRotV ? 1 : 0);
    mSize->setValue(t->fSize);
    mRotation->setValue(t->rotParam.fAngle);
    QRect r = mPad->getBallMoveRect();
    float w = static_cast<float>(r.right() - r.left() + 1);
    float h = static_cast<float>(r.bottom() - r.top() + 1);
    // Inverse of slotPositionChanged; 0.03125 is 1 / 32. In an area 320 by 180, location 8, -4.5
    // gives 320 * 8 / 32 = 80 and 180 * 4.5 / 18 = 45; adding 0.5 and truncating leaves 80 and 45.
    mPad->setBallPosition(static_cast<int>(w * t->posParam.fPosX * 0.03125f + 0.5f),
                          static_cast<int>(h * -t->posParam.fPosY / 18 + 0.5f));
    // Unlike setBallPosition, this takes the location in layer units, with y still counted
    // downwards.
    mPad->setValue(t->posParam.fPosX, t->posParam.fPosY);
    mAngle->setDisable(!t->bIsOn);
    mSize->setDisable(!t->bIsOn);
    mRotation->setDisable(!t->bIsOn);
    mPad->setEnabled(t->bIsOn);
}

void SubEffectSubTransform::changeSystemLanguage() {
    setTexts(mOnOff, QString(), tr("Off"), tr("On"));
    mReset->changeSystemLanguage(tr("Reset"));
    mSize->changeSystemLanguage(tr("Size"));
    setTexts(mAngle, tr("Angle"), tr("Rot H"), tr("Rot V"));
    mPad->changeSystemLanguage();
}
