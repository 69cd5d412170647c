/*
 * Keeps a local copy of the effect status for the pages and exchanges foreground properties with
 * the NEXT video service. The factory must be set first, as it yields the service stub; the client
 * ID given later completes the registration and marks what is sent. A property sent through
 * sendFGProp does not touch the copy, which changes when setFGPropCallBack or a whole status
 * arrives. Listeners are then told by signal and read the copy.
 */
#include <subpanelfx/SubEffectController.h>

#include <cmnfw/ILogManager.h>
#include <payload/FGPropTable.h>
#include <ptc/PTC.h>

#include <syslog.h>

namespace {
const char* const kModule = "SubEffectController";

// Starts a layer uncropped at full size, so the pages have usable values before the first status
// arrives.
void initialLayer(SceneCommonDefine::tagSceneItemFG_t& fg) {
    fg.crop.cropParam.fLeft = -100;
    fg.crop.cropParam.fRight = 100;
    fg.crop.cropParam.fTop = 100;
    fg.crop.cropParam.fBottom = -100;
    fg.tform.bIsOn = true;
    fg.tform.fSize = 100;
}
} // namespace

SubEffectController::SubEffectController() {
    initialLayer(mStatus.effect.fg1);
    initialLayer(mStatus.effect.fg2);
}

// Unregisters both registrations so that the service does not keep a pointer to a destroyed
// object. The stub itself is not deleted here.
SubEffectController::~SubEffectController() {
    if (!mProxy)
        return;
    mProxy->unregisterCallBack(mClientId);
    mProxy->unregisterNotify(mClientId);
}

// The first factory is kept and later ones are ignored. Without a stub, mProxy stays null and the
// send methods do nothing.
void SubEffectController::setSubPanelFactoryInstance(PTC::IInstanceFactory* factory) {
    if (!factory || mFactory)
        return;
    mFactory = factory;
    void* stub = nullptr;
    mFactory->createInstance(68, &stub);
    if (!stub)
        return;
    // Set before registerCallBack, so that getClientID finds the stub even if it is called during
    // the registration.
    mProxy = static_cast<INextVideoController*>(stub);
    mProxy->registerCallBack(this);
}

void SubEffectController::getClientID(int clientID) {
    mClientId = clientID;
    if (mProxy) {
        tagNextVideoCtrlNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotify(record);
    }
}

// Works on a copy, leaving the caller's record as it was. Client and layer are overwritten here,
// so callers need not fill them: target 2 goes to FG2, 0 and 1 to FG1.
void SubEffectController::sendFGProp(SceneCommonDefine::tagFGProp* prop) {
    if (!prop || !mProxy)
        return;
    SceneCommonDefine::tagFGProp copy = *prop;
    copy.iClientID = mClientId;
    copy.eFGNo = mStatus.kind == 2 ? KeyDefine::FG2 : KeyDefine::FG1;
    mProxy->setFGProp(copy);
}

void SubEffectController::setFGPropCallBack(SceneCommonDefine::tagFGProp prop) {
    const FGPropTable::Row* row = FGPropTable::find(prop.ePropID);
    if (!row || row->field == FGPropTable::Field::None)
        return;
    prop.eFGNo = prop.eFGNo != KeyDefine::FG1 ? KeyDefine::FG2 : KeyDefine::FG1;
    FGPropTable::set(*row, mStatus.effect, prop);
    emit signalChangeEffectStatus();
}

// Addresses FG1 directly instead of using sendFGProp, which would pick FG2 while the target is 2.
void SubEffectController::sendManualPair() {
    if (!mProxy)
        return;
    SceneCommonDefine::tagFGProp mode;
    mode.iClientID = mClientId;
    mode.eFGNo = KeyDefine::FG1;
    mode.ePropID = KeyDefine::MODE_CRK;
    mode.bIsSave = true;
    mode.iValue = SceneCommonDefine::CHROMAKEY_MODE_MANUAL;
    mProxy->setFGProp(mode);
    SceneCommonDefine::tagFGProp others;
    others.iClientID = mClientId;
    others.eFGNo = KeyDefine::FG1;
    others.ePropID = KeyDefine::SW_CRK_IS_DISABLE_OTHERS_ON;
    others.bIsSave = true;
    others.bValue = false;
    mProxy->setFGProp(others);
}

void SubEffectController::changeEffectAllStatus(SceneCommonDefine::tagEffectStatus* status) {
    if (!status)
        return;
    // The back-end knows only layers 0 and 1 and the targets 0 to 2: a record naming others is refused
    // rather than read as the second layer.
    auto layerOk = [](KeyDefine::FG_NO_t n) { return n == KeyDefine::FG1 || n == KeyDefine::FG2; };
    if (status->kind < 0 || status->kind > 2 || !layerOk(status->effect.fg1.fgNo) ||
        !layerOk(status->effect.fg2.fgNo)) {
        LOG_EVENT(LOG_WARNING, kModule, 301, "effect status with target %d and layers %d, %d ignored",
                  status->kind, static_cast<int>(status->effect.fg1.fgNo),
                  static_cast<int>(status->effect.fg2.fgNo));
        return;
    }
    int previousEffect = mStatus.status;
    mStatus = *status;
    SceneCommonDefine::tagSceneItemFGChromakey_t& key = mStatus.effect.fg1.chromakey;
    // An automatic key survives only if direct mode is off, the effect is unchanged and the target
    // is 0 or 1. A change of effect from 12 to 13, for instance, forces manual mode. The copy is
    // corrected before the signal, so listeners already read the manual mode.
    if (mDirectMode || mStatus.status != previousEffect || mStatus.kind == 2 ||
        key.eMode == SceneCommonDefine::CHROMAKEY_MODE_MANUAL) {
        key.eMode = SceneCommonDefine::CHROMAKEY_MODE_MANUAL;
        key.bDisableOthers = false;
        sendManualPair();
    }
    emit signalChangeEffectAllStatus();
}

void SubEffectController::changeDirectMode(bool on) {
    mDirectMode = on;
    if (on)
        sendManualPair();
    emit signalChangeEffectStatus();
}

void SubEffectController::resetAutoChromakey() {
    sendManualPair();
}

// Does not check mProxy; the caller must have done so.
void SubEffectController::sendFG1(KeyDefine::FG_PROP_ID_t id, float value) {
    SceneCommonDefine::tagFGProp prop;
    prop.iClientID = mClientId;
    prop.eFGNo = KeyDefine::FG1;
    prop.ePropID = id;
    prop.bIsSave = true;
    prop.fValue = value;
    mProxy->setFGProp(prop);
}

void SubEffectController::changeAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo info) {
    // fValues: hue, clip, gain, then the eight colour-cancel values.
    float hue = info.fValues[0];
    // Brings a hue of 180 or more into the signed range: 200 becomes -160 and 180 becomes -180,
    // while 179 stays.
    bool wrapped = hue >= 180.0f;
    if (wrapped)
        hue -= 360.0f;
    float clip = info.fValues[1];
    float gain = info.fValues[2];
    SceneCommonDefine::tagSceneItemFGChromakey_t& key = mStatus.effect.fg1.chromakey;
    key.fClip = clip;
    key.fGain = gain;
    key.fHue = hue;
    // Emitted before the stub is checked, so the pages show the new key even when nothing can be
    // sent.
    emit signalChangeEffectAllStatus();
    if (!mProxy)
        return;
    SceneCommonDefine::tagChromakeyAutoInfo out;
    out.clientID = mClientId;
    SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc = out.ccParam;
    cc.fccClip = info.fValues[3];
    cc.fccGain = info.fValues[4];
    cc.fccLum = info.fValues[5];
    cc.fccSat = info.fValues[6];
    cc.fccHue = wrapped ? hue : info.fValues[7];
    cc.fybLum = info.fValues[8];
    cc.fybClip = info.fValues[9];
    cc.fybGain = info.fValues[10];
    mProxy->setAutoChromakeyInfo(out);
    sendFG1(KeyDefine::AN_CRK_CLIP, clip);
    sendFG1(KeyDefine::AN_CRK_GAIN, gain);
    sendFG1(KeyDefine::AN_CRK_HUE, hue);
}
