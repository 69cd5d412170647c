/*
 * Keeps clip, gain and density of the selected title and sends changes to the video controller
 * through a proxy fetched on the first send. The set...Data methods send a value as unfinished and
 * then store it; the set...Pressed methods send the stored value as finished. Sending needs a
 * factory and an mItemKind of 2, but storing does not.
 */
#include <subpanelfx/SubTitleController.h>

#include <INextVideoController.h>
#include <cmnfw/ILogManager.h>
#include <ptc/PTC.h>

#include <syslog.h>

bool SubTitleController::setSubPanelFactory(PTC::IInstanceFactory* factory) {
    if (factory && !mFactory)
        mFactory = factory;
    return true;
}

void SubTitleController::initializeINextVideoController() {
    if (!mFactory || mProxy)
        return;
    void* stub = nullptr;
    mFactory->createInstance(68, &stub);
    mProxy = static_cast<INextVideoController*>(stub);
}

// Returns true for a refused layer too, so the result does not tell whether the selection was
// taken; the earlier one then stays in force.
bool SubTitleController::initialize(SubCommonDefine::_tagTitleData data) {
    // The back-end has title layers 0 and 1 only; another layer is refused, not read as the second.
    if (data.iLayer != 0 && data.iLayer != 1) {
        LOG_EVENT(LOG_WARNING, "SubTitleController", 301, "title selection with layer %d ignored",
                  data.iLayer);
        return true;
    }
    mItemKind = data.iClientID;
    mTitleId = data.iTitleID;
    mLayer = data.iLayer;
    // The title data carries clip and gain in its position fields and density in its size field.
    mClip = data.fPosX;
    mGain = data.fPosY;
    mDensity = data.fSize;
    return true;
}

void SubTitleController::send(KeyDefine::TITLE_PROP_ID_t property, float value, bool force) {
    initializeINextVideoController();
    if (!mProxy || mItemKind != 2)
        return;
    SceneCommonDefine::tagTitleProp prop;
    prop.clientID = 3;
    prop.layer = mLayer != 0 ? KeyDefine::TITLE2 : KeyDefine::TITLE1;
    prop.property = property;
    prop.value = value;
    prop.isMoveFinish = force;
    mProxy->setTitleProp(prop);
}

bool SubTitleController::setClipData(float value) {
    send(KeyDefine::TITLE_PROP_CLIP, value, false);
    mClip = value;
    return true;
}

bool SubTitleController::setGainData(float value) {
    send(KeyDefine::TITLE_PROP_GAIN, value, false);
    mGain = value;
    return true;
}

bool SubTitleController::setDensityData(float value) {
    send(KeyDefine::TITLE_PROP_DENSITY, value, false);
    mDensity = value;
    return true;
}

void SubTitleController::setClipPressed() {
    send(KeyDefine::TITLE_PROP_CLIP, mClip, true);
}
void SubTitleController::setGainPressed() {
    send(KeyDefine::TITLE_PROP_GAIN, mGain, true);
}
void SubTitleController::setDensityPressed() {
    send(KeyDefine::TITLE_PROP_DENSITY, mDensity, true);
}

void SubTitleController::reset() {
    // The members come first because the three calls below send what is stored.
    mClip = 0;
    mGain = 0;
    mDensity = 100;
    setClipPressed();
    setGainPressed();
    setDensityPressed();
}
