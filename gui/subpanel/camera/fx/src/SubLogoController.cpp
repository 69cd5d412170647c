/*
 * Keeps the selected logo's layer, id and position and sends position changes to the video
 * controller, whose proxy is fetched from the factory on the first send. Until a factory is set,
 * and while mItemKind is -1, nothing is sent, though new positions are still stored.
 */
#include <subpanelfx/SubLogoController.h>

#include <INextVideoController.h>
#include <cmnfw/ILogManager.h>
#include <ptc/PTC.h>

#include <syslog.h>

void SubLogoController::setSubPanelFactoryInstance(PTC::IInstanceFactory* factory) {
    if (factory && !mFactory)
        mFactory = factory;
}

// Also returns false when the proxy already exists, so send ignores the result and tests mProxy
// instead.
bool SubLogoController::initialize() {
    if (!mFactory || mProxy)
        return false;
    void* stub = nullptr;
    mFactory->createInstance(68, &stub);
    mProxy = static_cast<INextVideoController*>(stub);
    return mProxy != nullptr;
}

void SubLogoController::setLogoInitData(SubCommonDefine::_tagLogoData* data) {
    if (!data)
        return;
    // The back-end has logo layers 0 and 1 only; another layer is refused, not read as the second.
    if (data->iLayer != 0 && data->iLayer != 1) {
        LOG_EVENT(LOG_WARNING, "SubLogoController", 301, "logo selection with layer %d ignored",
                  data->iLayer);
        return;
    }
    mItemKind = data->iClientID;
    mLogoId = data->iLogoID;
    mHorizontal = data->fPosX;
    mVertical = data->fPosY;
    mLayer = data->iLayer;
}

void SubLogoController::send(float horizontal, float vertical, bool force) {
    initialize();
    if (!mProxy || mItemKind == -1)
        return;
    SceneCommonDefine::tagLOGOItem item;
    item.iClientID = 3;
    item.eLogoNo = mLayer != 0 ? KeyDefine::LOGO2 : KeyDefine::LOGO1;
    item.iLogoID = mLogoId;
    item.fPosX = horizontal;
    item.fPosY = vertical;
    item.bIsFinal = force;
    mProxy->setLOGOPosition(item);
}

// The position is stored even if it could not be sent.
void SubLogoController::setLogoPosition(float horizontal, float vertical) {
    send(horizontal, vertical, false);
    mHorizontal = horizontal;
    mVertical = vertical;
}

// Sends the stored position again with bIsFinal set, which the moves in setLogoPosition leave
// false.
void SubLogoController::mousePressed() {
    send(mHorizontal, mVertical, true);
}
