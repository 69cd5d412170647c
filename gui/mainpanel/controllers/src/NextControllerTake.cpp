// The take and the cut, the programme and saved copies, direct mode, the transition rate, the
// control signals and the callbacks that go straight to the renderer binding.
#include <mainpanelcontrollers/NextController.h>

#include <mainpanelcontrollers/IMainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/IPowerController.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MessageTypes.h>
#include <mainpanelvideo/GPUVideoUIController.h>

namespace {
bool differs(float a, float b) {
    return !(a == b);
}

int groundOfText(const std::wstring& text, int current) {
    if (text == L"BG")
        return 0;
    if (text == L"FG1")
        return 1;
    if (text == L"FG2")
        return 2;
    return current;
}
} // namespace

void NextController::sendTakeStartSignals() {
    if (mDirectMode)
        emit signalsTakeStart();
}

void NextController::doEmbedded(int fromInput, int toInput) {
    if (mInputController && mSubPanelController)
        mSubPanelController->tapTake(mInputController->getEmbeddedType(fromInput, toInput));
}

void NextController::tapTake() {
    takeOrCut(false);
}

void NextController::tapCut() {
    takeOrCut(true);
}

void NextController::takeOrCut(bool cut) {
    if (!mNextVideoController)
        return;
    const int onAir =
        (!cut && mNextSceneItem.bIsEffectExist) ? mNextSceneItem.iBGInput : mNextSceneItem.iInput;
    updatePGM(onAir);
    mPgmSceneItem = mNextSceneItem;
    saveTagNextItem();
    updatePrieviewMode();
    if (cut)
        mNextVideoController->cut(mClientID);
    else
        mNextVideoController->take(mClientID);
}

void NextController::updatePGM(int inputID) {
    if (!mInputController || !mSubPanelController)
        return;
    const int mediaPlayer = mInputController->getInputIDByPortNum(8);
    bool toMediaPlayer = false;
    if (getInputOfNextItem(mediaPlayer))
        toMediaPlayer = true;
    else if (mAuxController && mAuxController->isSelectedMediaPlayer())
        toMediaPlayer = true;
    if (toMediaPlayer)
        inputID = mediaPlayer;
    if (auto item = mInputController->getInputDataItem(inputID)) {
        mSubPanelController->updatePGM(*item);
        return;
    }
    SceneCommonDefine::tagInputItem record;
    if (toMediaPlayer) {
        record.iInputID = mediaPlayer;
        record.iPortNum = 8;
    }
    mSubPanelController->updatePGM(record);
}

void NextController::tellProgrammeInput() {
    updatePGM(mNextSceneItem.bIsEffectExist ? mNextSceneItem.iBGInput : mNextSceneItem.iInput);
}

void NextController::saveTagNextItem() {
    if (mItems.aux && mAuxController)
        mAuxController->setMonitorAuxID(mItems.aux->iAuxID);
    mSavedItems = mItems;
    mSavedSceneItem = mNextSceneItem;
    switch (mEffectGround) {
    case 0:
        mSavedSceneItem.wstrEffectCurrentSelect = L"BG";
        break;
    case 1:
        mSavedSceneItem.wstrEffectCurrentSelect = L"FG1";
        break;
    case 2:
        mSavedSceneItem.wstrEffectCurrentSelect = L"FG2";
        break;
    default:
        break;
    }
    const auto& s = mSavedSceneItem;
    if (mLogoController) {
        if (s.bIsLogo1Exist && s.iLogo1 != -2)
            if (auto item = mLogoController->getLogo1DataItem(s.iLogo1)) {
                mSavedLogo1.fPosX = item->fPosX;
                mSavedLogo1.fPosY = item->fPosY;
            }
        if (s.bIsLogo2Exist && s.iLogo2 != -2)
            if (auto item = mLogoController->getLogo2DataItem(s.iLogo2)) {
                mSavedLogo2.fPosX = item->fPosX;
                mSavedLogo2.fPosY = item->fPosY;
            }
    }
    if (mTitleController) {
        if (s.bIsTitle1Exist && s.iTitle1 >= -1)
            if (auto item = mTitleController->getTitle1(s.iTitle1))
                mSavedTitle1 = *item;
        if (s.bIsTitle2Exist && s.iTitle2 >= -1)
            if (auto item = mTitleController->getTitle2(s.iTitle2))
                mSavedTitle2 = *item;
    }
}

void NextController::updatePrieviewMode() {
    if (!mNextVideoController)
        return;
    bool preview = false;
    if (mMediaPlayerTabShown) {
        if (mAuxController && mAuxController->isMonitoredMediaPlayer()) {
            preview = false;
        } else {
            const int mediaPlayer = mInputController ? mInputController->getInputIDByPortNum(8) : -1;
            const auto& programme = mDirectMode ? mNextSceneItem : mPgmSceneItem;
            if (programme.bIsEffectExist)
                preview =
                    mDirectMode ? !getInputOfNextItem(mediaPlayer) : !getInputOfPgmSceneItem(mediaPlayer);
            else
                preview = mediaPlayer != programme.iInput;
        }
    } else if (mInputTabShown && !mDirectMode) {
        const int next = mNextSceneItem.bIsEffectExist ? mNextSceneItem.iBGInput : mNextSceneItem.iInput;
        const int pgm = mPgmSceneItem.bIsEffectExist ? mPgmSceneItem.iBGInput : mPgmSceneItem.iInput;
        preview = next != pgm && mEmbeddedAudioOn;
    }
    SceneCommonDefine::tagPreviewMode mode;
    mode.clientID = mClientID;
    mode.isIntercomOn = preview;
    mode.flag = mInputTabShown;
    mode.isFixedInput = mMediaPlayerTabShown;
    mNextVideoController->setPreviewMode(mode);
}

void NextController::tapPGM(bool on) {
    if (!mNextVideoController)
        return;
    if (mSubPanelController)
        mSubPanelController->tapPGM(on);
    if (IGPUVideoUIController* b = binding())
        b->setDirectMode(on);
    if (on) {
        directModePGMToNext();
        mDirectMode = true;
        mNextVideoController->openDirectMode(mClientID);
        updatePrieviewMode();
        return;
    }
    if (mAuxController)
        mAuxController->setMonitorState(false);
    mDirectMode = false;
    saveTagNextItem();
    mPgmSceneItem = mNextSceneItem;
    mNextVideoController->closeDirectMode(mClientID);
}

void NextController::directModePGMToNext() {
    const auto saved = mSavedSceneItem;
    // Input and ground.
    int input = saved.iInput;
    if (saved.wstrEffectCurrentSelect == L"FG1")
        input = saved.iFGInput1;
    else if (saved.wstrEffectCurrentSelect == L"FG2")
        input = saved.iFGInput2;
    mEffectGround = groundOfText(saved.wstrEffectCurrentSelect, mEffectGround);
    if (mEffectController)
        mEffectController->setEffectSelect(static_cast<SystemSetupDef::emEffectSelect>(mEffectGround));
    updateNextItemInput(input);
    if (mCurrentStatus)
        mCurrentStatus->setInputID(mNextSceneItem.iInput);

    // Titles, then logos.
    if (mSavedItems.title1 || saved.iTitle1 < -1)
        titleDataForDirectMode(0);
    else if (mNextSceneItem.bIsTitle1Exist)
        deleteTitle1();
    if (mSavedItems.title2 || saved.iTitle2 < -1)
        titleDataForDirectMode(1);
    else if (mNextSceneItem.bIsTitle2Exist)
        deleteTitle2();
    if (mSavedItems.logo1 || saved.iLogo1 == -2)
        logoDataForDirectMode(0);
    else if (mNextSceneItem.bIsLogo1Exist)
        deleteLogo1();
    if (mSavedItems.logo2 || saved.iLogo2 == -2)
        logoDataForDirectMode(1);
    else if (mNextSceneItem.bIsLogo2Exist)
        deleteLogo2();

    // Effect.
    if (mCurrentStatus) {
        if (saved.bIsEffectExist) {
            mEffectGround = groundOfText(saved.wstrEffectCurrentSelect, mEffectGround);
            mCurrentStatus->setEffectSelectGroud(static_cast<SystemSetupDef::emEffectSelect>(mEffectGround));
            if (needSetEffect()) {
                mEffectBGInputID = saved.iBGInput;
                mCurrentStatus->setNextBGInput(mEffectBGInputID);
                mEffectPIP1InputID = saved.iFGInput1;
                mCurrentStatus->setNextPIP1Input(mEffectPIP1InputID);
                if (effectTypeOf(saved.iEffect) == 2) {
                    mEffectPIP2InputID = saved.iFGInput2;
                    mCurrentStatus->setNextPIP2Input(mEffectPIP2InputID);
                }
                setEffect(saved.iEffect);
            }
        } else {
            mEffectGround = 0;
            mCurrentStatus->setEffectSelectGroud(SystemSetupDef::EFFECT_SELECT_BG);
            if (mNextSceneItem.bIsEffectExist)
                deleteEffectForUpdtateLastData();
            if (saved.iInput < 0)
                sendInput(0, saved.iInput, 0);
        }
    }

    // AUX.
    if (!mAuxLock) {
        if (mAuxController)
            mAuxController->setMonitorState(true);
        if (saved.iAux == -3) {
            setAux(1);
        } else if (!mSavedItems.aux && saved.iAux >= -1) {
            if (mNextSceneItem.bIsAuxExist)
                deleteAux();
        } else if (saved.iAux != mNextSceneItem.iAux) {
            setAux(saved.iAux);
        }
    }

    // Transition.
    if (mSavedItems.trans && mSavedItems.trans->transID >= 0) {
        if (mSavedItems.trans->transID != mNextSceneItem.iTrans)
            setTrans(mSavedItems.trans->transID);
    } else {
        setTrans(2);
    }

    emit signalsDirectModePGMToNext();
    emit signalsInitializeCurrentStatus();
    if (saved.bIsEffectExist)
        setEffectParamForDirectMode();
}

void NextController::titleDataForDirectMode(int layer) {
    if (!mTitleController)
        return;
    auto& saved = layer == 0 ? mSavedTitle1 : mSavedTitle2;
    const int id = layer == 0 ? mSavedSceneItem.iTitle1 : mSavedSceneItem.iTitle2;
    bool& savedDisplay = layer == 0 ? mSavedSceneItem.bIsTitle1Display : mSavedSceneItem.bIsTitle2Display;
    const int nextId = layer == 0 ? mNextSceneItem.iTitle1 : mNextSceneItem.iTitle2;
    const bool nextDisplay = layer == 0 ? mNextSceneItem.bIsTitle1Display : mNextSceneItem.bIsTitle2Display;
    auto item = layer == 0 ? mTitleController->getTitle1(id) : mTitleController->getTitle2(id);
    if (item && id >= -1 &&
        (differs(item->fClip, saved.fClip) || differs(item->fGain, saved.fGain) ||
         differs(item->fDensity, saved.fDensity))) {
        const bool display = savedDisplay;
        setTitle(layer, id);
        setOnTitle(layer, display);
        item->fClip = saved.fClip;
        item->fGain = saved.fGain;
        item->fDensity = saved.fDensity;
        if (!mNextVideoController)
            return;
        const float values[3] = {saved.fClip, saved.fGain, saved.fDensity};
        for (int p = 0; p < 3; ++p) {
            SceneCommonDefine::tagTitleProp prop;
            prop.clientID = mClientID;
            prop.layer = static_cast<KeyDefine::TITLE_NO_t>(layer);
            prop.property = static_cast<KeyDefine::TITLE_PROP_ID_t>(p);
            prop.value = values[p];
            prop.isMoveFinish = true;
            mNextVideoController->setTitleProp(prop);
        }
        return;
    }
    if (id == nextId) {
        if (savedDisplay == nextDisplay)
            return;
        if (id < -1)
            savedDisplay = false;
        setOnTitle(layer, savedDisplay);
        return;
    }
    if (id < -1)
        savedDisplay = false;
    const bool display = savedDisplay;
    setTitle(layer, id);
    setOnTitle(layer, display);
}

void NextController::logoDataForDirectMode(int layer) {
    if (!mLogoController)
        return;
    auto& saved = layer == 0 ? mSavedLogo1 : mSavedLogo2;
    const int id = layer == 0 ? mSavedSceneItem.iLogo1 : mSavedSceneItem.iLogo2;
    bool& savedDisplay = layer == 0 ? mSavedSceneItem.bIsLogo1Display : mSavedSceneItem.bIsLogo2Display;
    const int nextId = layer == 0 ? mNextSceneItem.iLogo1 : mNextSceneItem.iLogo2;
    const bool nextDisplay = layer == 0 ? mNextSceneItem.bIsLogo1Display : mNextSceneItem.bIsLogo2Display;
    auto item = layer == 0 ? mLogoController->getLogo1DataItem(id) : mLogoController->getLogo2DataItem(id);
    if (item && id != -2 && (differs(item->fPosX, saved.fPosX) || differs(item->fPosY, saved.fPosY))) {
        const bool display = savedDisplay;
        setLogo(layer, id);
        setOnLogo(layer, display);
        item->fPosX = saved.fPosX;
        item->fPosY = saved.fPosY;
        item->eLogoNo = static_cast<KeyDefine::LOGO_NO_t>(layer);
        item->bIsFinal = true;
        if (mNextVideoController) {
            SceneCommonDefine::tagLOGOItem copy = *item;
            copy.iClientID = mClientID;
            mNextVideoController->setLOGOPosition(copy);
        }
        return;
    }
    if (id == nextId) {
        if (savedDisplay == nextDisplay)
            return;
        if (id == -2)
            savedDisplay = false;
        setOnLogo(layer, savedDisplay);
        return;
    }
    if (id == -2)
        savedDisplay = false;
    const bool display = savedDisplay;
    setLogo(layer, id);
    setOnLogo(layer, display);
}

void NextController::setEffectParamForDirectMode() {
    if (!mEffectController || !mNextVideoController)
        return;
    const auto& effect = mSavedSceneItem.sceneItemEffect;
    auto send = [&](KeyDefine::FG_NO_t fg, KeyDefine::FG_PROP_ID_t id) {
        SceneCommonDefine::tagFGProp prop;
        prop.iClientID = mClientID;
        prop.eFGNo = fg;
        prop.ePropID = id;
        nextctl::readFGProp(effect, fg, id, prop);
        prop.bIsSave = false;
        mNextVideoController->setFGProp(prop);
    };
    if (mSavedSceneItem.iEffect == 12 || mSavedSceneItem.iEffect == 13) {
        SceneCommonDefine::tagChromakeyAutoInfo info;
        info.clientID = mClientID;
        info.ccParam = effect.fg1.chromakey.ccParam;
        mNextVideoController->setAutoChromakeyInfo(info);
        for (auto id : nextctl::kPropIdTableChromakey)
            send(KeyDefine::FG1, id);
    }
    for (auto fg : nextctl::kFgNoTable)
        for (auto id : nextctl::kPropIdTable)
            send(fg, id);
    SceneCommonDefine::tagFGProp last;
    last.iClientID = mClientID;
    last.eFGNo = KeyDefine::FG2;
    last.ePropID = KeyDefine::NOP;
    last.bIsSave = true;
    mNextVideoController->setFGProp(last);
}

bool NextController::needSetEffect() const {
    const auto& s = mSavedSceneItem;
    const auto& n = mNextSceneItem;
    const auto& sp = s.sceneItemEffect.fg1.tform.posParam;
    const auto& np = n.sceneItemEffect.fg1.tform.posParam;
    if (s.iEffect != n.iEffect || s.eEffectSize != n.eEffectSize || differs(sp.fPosX, np.fPosX) ||
        differs(sp.fPosY, np.fPosY) || s.iBGInput != n.iBGInput || s.iFGInput1 != n.iFGInput1)
        return true;
    if (effectTypeOf(s.iEffect) == 2 && s.iFGInput2 != n.iFGInput2)
        return true;
    return needSetEffectChromakey();
}

bool NextController::needSetEffectChromakey() const {
    const auto& a = mSavedSceneItem.sceneItemEffect;
    const auto& b = mNextSceneItem.sceneItemEffect;
    auto crop = [](const SceneCommonDefine::tagSceneItemFG_t& x,
                   const SceneCommonDefine::tagSceneItemFG_t& y) {
        const auto& p = x.crop.cropParam;
        const auto& q = y.crop.cropParam;
        return x.crop.bIsOn != y.crop.bIsOn || differs(p.fLeft, q.fLeft) || differs(p.fRight, q.fRight) ||
               differs(p.fTop, q.fTop) || differs(p.fBottom, q.fBottom);
    };
    auto tform = [](const SceneCommonDefine::tagSceneItemFG_t& x,
                    const SceneCommonDefine::tagSceneItemFG_t& y) {
        return x.tform.bIsOn != y.tform.bIsOn || differs(x.tform.fSize, y.tform.fSize) ||
               differs(x.tform.posParam.fPosX, y.tform.posParam.fPosX) ||
               differs(x.tform.posParam.fPosY, y.tform.posParam.fPosY);
    };
    const auto& c = a.fg1.chromakey;
    const auto& d = b.fg1.chromakey;
    const auto& cc = c.ccParam;
    const auto& dd = d.ccParam;
    if (c.bColorCancel != d.bColorCancel || differs(c.fClip, d.fClip) || differs(c.fGain, d.fGain) ||
        differs(c.fHue, d.fHue) || differs(c.fDensity, d.fDensity) || differs(cc.fccClip, dd.fccClip) ||
        differs(cc.fccGain, dd.fccGain) || differs(cc.fccLum, dd.fccLum) || differs(cc.fccSat, dd.fccSat) ||
        differs(cc.fccHue, dd.fccHue) || differs(cc.fybLum, dd.fybLum) || differs(cc.fybClip, dd.fybClip) ||
        differs(cc.fybGain, dd.fybGain))
        return true;
    if (crop(a.fg1, b.fg1) || tform(a.fg1, b.fg1))
        return true;
    return crop(a.fg2, b.fg2) || a.fg2.border.bIsOn != b.fg2.border.bIsOn || tform(a.fg2, b.fg2);
}

void NextController::setTransitionSpeed(int rate) {
    if (!mNextVideoController)
        return;
    const nextctl::RateChoice choice = nextctl::rateChoice(rate);
    SceneCommonDefine::tagSpeedMode mode;
    mode.clientID = mClientID;
    mode.speed = static_cast<SceneCommonDefine::emTranslationType>(choice.mode);
    mNextVideoController->transSpeed(mode);
    if (choice.status != -1 && mCurrentStatus)
        mCurrentStatus->setTransType(static_cast<SceneCommonDefine::transitionEnum>(choice.status));
    mNextSceneItem.eTranslationType = mode.speed;
}

int NextController::getTransitionSpeed() {
    return mCurrentStatus ? static_cast<int>(mCurrentStatus->getTransType()) : 0;
}

void NextController::updateTransSpeed(const SceneCommonDefine::tagSceneItem& scene) {
    if (scene.eTranslationType == mNextSceneItem.eTranslationType)
        return;
    mNextSceneItem.eTranslationType = scene.eTranslationType;
    emit signalsTransSpeed(scene.eTranslationType);
}

void NextController::takeStopNotify() {
    emit signalsTakeStop();
}

void NextController::controlSignalNotify(SceneCommonDefine::emControlSignal signal) {
    switch (signal) {
    case SceneCommonDefine::SIGNAL_TAKE:
        if (!mDirectMode)
            emit signalHardwareTake();
        break;
    case SceneCommonDefine::SIGNAL_FANSTOP:
        emit signalFanError();
        break;
    case SceneCommonDefine::SIGNAL_BADTEMPERATURE:
        if (IMainMessageController* m = IMainMessageController::getInstance())
            m->postMessage(MessageDef::ID_2060);
        break;
    case SceneCommonDefine::SIGNAL_HARDWAREERROR:
        if (IMainMessageController* m = IMainMessageController::getInstance()) {
            if (!mCloseMessageConnected)
                mCloseMessageConnected = connect(m, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)),
                                                 this, SLOT(slotCloseMessage(MessageDefine::tagCloseParam)));
            m->postMessage(MessageDef::ID_2061);
        }
        break;
    default:
        break;
    }
}

void NextController::slotCloseMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_2061)
        return;
    if (IMainMessageController* m = IMainMessageController::getInstance())
        disconnect(m, SIGNAL(signalCloseMessage(MessageDefine::tagCloseParam)), this,
                   SLOT(slotCloseMessage(MessageDefine::tagCloseParam)));
    mCloseMessageConnected = false;
    if (IPowerController* p = IPowerController::getInstance())
        p->WillPowerOff();
}

// Renderer binding: each callback unchanged.
void NextController::setNextSceneCallBack(SceneCommonDefine::tagSceneDesc scene) {
    if (IGPUVideoUIController* b = binding())
        b->setNextScene(scene);
}

void NextController::setNextThumbnailScene(SceneCommonDefine::tagSceneDesc scene) {
    if (IGPUVideoUIController* b = binding())
        b->setNextThumbnailScene(scene);
}

void NextController::setProgramSceneCallBack(SceneCommonDefine::tagSceneDesc scene) {
    if (IGPUVideoUIController* b = binding())
        b->setProgramScene(scene);
}

void NextController::takeCallBack() {
    if (IGPUVideoUIController* b = binding())
        b->take();
}

void NextController::takeCutCallBack() {
    if (IGPUVideoUIController* b = binding())
        b->takeCut();
}

void NextController::takeMixCallBack(float length) {
    if (IGPUVideoUIController* b = binding())
        b->takeMix(length);
}

void NextController::takeWipeCallBack(SceneCommonDefine::tagWipeInfo wipe) {
    if (IGPUVideoUIController* b = binding())
        b->takeWipe(wipe);
}

void NextController::disableComponentsInCleanCallBack(unsigned int mask) {
    if (IGPUVideoUIController* b = binding())
        b->disableComponentsInClean(mask);
}

void NextController::setProgramCompositionWithHardwareCallBack(bool onHardware) {
    if (IGPUVideoUIController* b = binding())
        b->setProgramCompositionWithHardware(onHardware);
}

void NextController::setStillImageCallBack(SceneCommonDefine::tagImageInfo image) {
    if (IGPUVideoUIController* b = binding())
        b->setStillImage(image);
}

void NextController::setLogoImageCallBack(SceneCommonDefine::tagImageInfo image) {
    if (IGPUVideoUIController* b = binding())
        b->setLogoImage(image);
}
