#include <svccontrol/GPUSceneData.h>

#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/SwitchLogicController.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/SceneItemReaders.h>

using namespace GPURenderer;
using SceneCommonDefine::tagSceneItem;
using SceneCommonDefine::tagSceneItemFG_t;

GPUSceneData::GPUSceneData()
    : GPUSceneData(FrameMemoryManager::GetInstance(), IDataListManager::getInstance()) {}

GPUSceneData::GPUSceneData(FrameMemoryManager* banks, IDataListManager* registry)
    : mBanks(banks), mRegistry(registry), mNext(nullptr), mLogic(new SwitchLogicController(registry)),
      mDesc(initialSceneDesc()) {
    if (mRegistry)
        mNext = mRegistry->getNextSceneInstance();
}

GPUSceneData::~GPUSceneData() {
    delete mLogic;
}

_SceneDesc GPUSceneData::initialSceneDesc() {
    _SceneDesc d = defaultSceneDesc();
    for (DMEKeyDesc& k : d.dmeKeyDesc) {
        k.size = 100.0f;
        k.edgeParam.color.luminance = 1.0f;
        k.edgeParam.width = 0.0f;
    }
    return d;
}

int GPUSceneData::getInputType(int id) {
    int type = 0, port = 0;
    mLogic->getInputXptType(id, type, port);
    return type;
}

int GPUSceneData::getInputPortNo(int id) {
    int port = 0;
    return mLogic->getInputXpid(id, port) ? port : 0;
}

void GPUSceneData::liveSource(int type, int inputId, VideoSourceType& srcType, int32_t& srcId) {
    switch (type) {
    case SceneCommonDefine::COMMON_INPUT_UNKNOW:
    case SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE:
    case SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE:
        break;
    case SceneCommonDefine::COMMON_INPUT_INPUT:
        srcType = VIDEO_INPUT, srcId = getInputPortNo(inputId);
        break;
    case SceneCommonDefine::COMMON_INPUT_COLORBAR:
        srcType = VIDEO_SG, srcId = 1;
        break;
    case SceneCommonDefine::COMMON_INPUT_BLACK:
        srcType = VIDEO_SG, srcId = 0;
        break;
    default:
        srcType = VIDEO_MOVIE, srcId = 0;
        break;
    }
}

void GPUSceneData::setGPUSceneData(const tagSceneItem& item) {
    _SceneDesc d = defaultSceneDesc();
    if (!mNext)
        return;
    d.bgSrcId = getInputPortNo(item.iInput);
    if (item.iInput == -1) {
        d.bgSrcType = VIDEO_SG;
        d.bgSrcId = 0;
    } else {
        const int type = getInputType(item.iInput);
        if (type == SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE ||
            type == SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE) {
            d.bgSrcType = VIDEO_STILL;
            d.bgSrcId = mBanks ? mBanks->getBank(FrameMemoryManager::BANK_BKGD) : 0;
        } else {
            liveSource(type, item.iInput, d.bgSrcType, d.bgSrcId);
        }
    }
    if (item.bIsEffectExist)
        buildEffect(item, d);
    buildTitles(item, d);
    buildLogos(item, d);
    disableOthers(item, d);
    mDesc = d;
    buildLogoPositions(mDesc);
}

void GPUSceneData::buildEffect(const tagSceneItem& item, _SceneDesc& d) {
    const auto& effect = item.sceneItemEffect;
    d.layerId[0] = effect.bIsFGRevPriority ? LAYER_FGA : LAYER_FGB;
    d.layerId[1] = effect.bIsFGRevPriority ? LAYER_FGB : LAYER_FGA;
    d.layerId[2] = LAYER_TITLE2;
    d.layerId[3] = LAYER_TITLE1;
    d.layerId[4] = LAYER_LOGO2;
    d.layerId[5] = LAYER_LOGO1;
    // A foreground whose transform is off takes its geometry from the effect type's defaults.
    SceneCommonDefine::tagSceneItemEffect defaults;
    defaults.iID = item.iEffect;
    defaults.SetDefaultValue();
    buildDME(effect.fg1, defaults.fg1, item.iFGInput1, d.dmeKeyDesc[0]);
    buildDME(effect.fg2, defaults.fg2, item.iFGInput2, d.dmeKeyDesc[1]);
}

void GPUSceneData::buildDME(const tagSceneItemFG_t& fg, const tagSceneItemFG_t& defaults, int inputId,
                            DMEKeyDesc& k) {
    k.enabled = fg.bIsKeyOn;
    const int type = inputId == -1 ? SceneCommonDefine::COMMON_INPUT_BLACK : getInputType(inputId);
    liveSource(type, inputId, k.srcType, k.srcId);
    const auto& ck = fg.chromakey;
    if (ck.bIsOn) {
        k.keyType = KEY_INPUT_CHROMA;
        ChromaKeyParam& c = k.chromaKeyParam;
        c.mode = static_cast<ChromaKeyMode>(ck.eMode);
        c.colCancelOn = ck.bColorCancel;
        c.clip = ck.fClip;
        c.gain = ck.fGain;
        c.hue = ck.fHue;
        c.density = ck.fDensity;
        c.ccClip = ck.ccParam.fccClip;
        c.ccGain = ck.ccParam.fccGain;
        c.ccLum = ck.ccParam.fccLum;
        c.ccSat = ck.ccParam.fccSat;
        c.ybLum = ck.ccParam.fybLum;
        c.ybClip = ck.ccParam.fybClip;
        c.ybGain = ck.ccParam.fybGain;
        // The renderer's colour cancel turns on the key's own hue, not the block's.
        c.ccHue = ck.fHue;
    } else {
        k.keyType = KEY_INPUT_ALWAYS;
    }
    k.lumKeyParam.density = fg.density.fDensity;
    const auto& tf = fg.tform.bIsOn ? fg.tform : defaults.tform;
    k.rotOn = true;
    k.size = tf.fSize / 100.0f;
    if (tf.rotParam.bIsRotV) {
        k.rotParam.rotAxis = ROT_AXIS_X;
        k.rotParam.rotX = tf.rotParam.fAngle / 360.0f;
        k.rotParam.rotY = 0.0f;
    } else {
        k.rotParam.rotAxis = ROT_AXIS_Y;
        k.rotParam.rotX = 0.0f;
        k.rotParam.rotY = tf.rotParam.fAngle / 360.0f;
    }
    k.rotParam.perspective = 1.0f;
    k.locX = tf.posParam.fPosX;
    k.locY = tf.posParam.fPosY;
    k.edgeOn = fg.border.bIsOn;
    k.edgeParam.softOn = false;
    k.edgeParam.softness = 0.0f;
    if (fg.border.bIsOn) {
        k.edgeParam.color.hue = fg.border.colorParam.fHue;
        k.edgeParam.color.saturation = fg.border.colorParam.fSat / 100.0f;
        k.edgeParam.color.luminance = fg.border.colorParam.fLum / 100.0f;
        k.edgeParam.width =
            static_cast<float>(static_cast<double>(fg.border.fWidth) / 100.0 * 16.0 * 64.0 / 960.0);
    } else {
        k.edgeParam.color = EdgeColor{0.0f, 0.0f, 100.0f};
        k.edgeParam.width = 0.0f;
    }
    k.cropOn = true;
    if (fg.crop.bIsOn) {
        const auto& c = fg.crop.cropParam;
        k.cropParam = CropParam{c.fTop, c.fBottom, c.fLeft, c.fRight};
    } else {
        k.cropParam = CropParam{100.0f, -100.0f, -100.0f, 100.0f};
    }
}

void GPUSceneData::buildTitles(const tagSceneItem& item, _SceneDesc& d) {
    for (KeyDefine::TITLE_NO_t layer : {KeyDefine::TITLE1, KeyDefine::TITLE2}) {
        int id = layer == KeyDefine::TITLE1 ? item.iTitle1 : item.iTitle2;
        bool shown = layer == KeyDefine::TITLE1 ? item.bIsTitle1Display : item.bIsTitle2Display;
        if (mNext->getTitleIsProtect(layer)) {
            mNext->getProtectIDTitle(layer, id);
            mNext->getOptionIsDisplayTitle(layer, shown);
            if (id <= 0)
                continue;
        } else if (!(layer == KeyDefine::TITLE1 ? item.bIsTitle1Exist : item.bIsTitle2Exist)) {
            continue;
        }
        const int slot = mBanks
                             ? mBanks->getBank(layer == KeyDefine::TITLE1 ? FrameMemoryManager::BANK_TITLE1
                                                                          : FrameMemoryManager::BANK_TITLE2)
                             : -1;
        if (slot < 0)
            continue;
        SimpleKeyDesc& key = d.simpleKeyDesc[layer];
        key.srcId = slot;
        key.enabled = shown;
        KeyDefine::TitleInfo_t info{0.0f, 0.0f, 100.0f};
        mLogic->getTitleInfo(layer, id, info);
        key.lumKeyParam = LumKeyParam{info.fClip, info.fGain, info.fDensity};
        const int type = mLogic->getTitleType(layer, id);
        if (type == SceneCommonDefine::TitleType_image || type == SceneCommonDefine::TitleType_resource) {
            key.srcType = VIDEO_STILL;
            key.keyType = KEY_INPUT_ALWAYS;
            continue;
        }
        key.keyType = KEY_INPUT_LUM;
        int port = -1;
        if (type == SceneCommonDefine::TitleType_input && mLogic->getTitleXpid(layer, id, port))
            key.srcType = VIDEO_INPUT, key.srcId = port;
        else if (type == SceneCommonDefine::TitleType_colorbar)
            key.srcType = VIDEO_SG, key.srcId = 1;
        else if (type == SceneCommonDefine::TitleType_black)
            key.srcType = VIDEO_SG, key.srcId = 0;
    }
}

void GPUSceneData::buildLogos(const tagSceneItem& item, _SceneDesc& d) {
    for (KeyDefine::LOGO_NO_t layer : {KeyDefine::LOGO1, KeyDefine::LOGO2}) {
        const int slot = mBanks ? mBanks->getBank(layer == KeyDefine::LOGO1 ? FrameMemoryManager::BANK_LOGO1
                                                                            : FrameMemoryManager::BANK_LOGO2)
                                : -1;
        if (slot < 0)
            continue;
        LogoKeyDesc& key = d.logoKeyDesc[layer];
        if (mNext->getLogoIsProtect(layer)) {
            int id = -1;
            mNext->getProtectIDLogo(layer, id);
            if (id <= 0)
                continue;
            bool shown = false;
            mNext->getOptionIsDisplayLogo(layer, shown);
            key.srcId = slot;
            key.enabled = shown;
        } else if (layer == KeyDefine::LOGO1 ? item.bIsLogo1Exist : item.bIsLogo2Exist) {
            key.srcId = slot;
            key.enabled = layer == KeyDefine::LOGO1 ? item.bIsLogo1Display : item.bIsLogo2Display;
        }
    }
}

void GPUSceneData::buildLogoPositions(_SceneDesc& d) {
    tagSceneItem scene;
    if (!SceneItemReaders::readSceneItem(mNext, scene))
        return;
    for (KeyDefine::LOGO_NO_t layer : {KeyDefine::LOGO1, KeyDefine::LOGO2}) {
        int id = layer == KeyDefine::LOGO1 ? scene.iLogo1 : scene.iLogo2;
        if (mNext->getLogoIsProtect(layer))
            mNext->getProtectIDLogo(layer, id);
        float x = 0.0f, y = 0.0f;
        mLogic->getLogoPosition(layer, id, x, y);
        d.logoKeyDesc[layer].locX = x;
        d.logoKeyDesc[layer].locY = y;
    }
}

void GPUSceneData::disableOthers(const tagSceneItem& item, _SceneDesc& d) {
    auto keysOff = [&d] {
        for (SimpleKeyDesc& s : d.simpleKeyDesc)
            s.enabled = false;
        for (LogoKeyDesc& l : d.logoKeyDesc)
            l.enabled = false;
    };
    if (item.autoTrackDisableOthers.bIsOn) {
        d.bgSrcType = VIDEO_INPUT;
        d.bgSrcId = item.autoTrackDisableOthers.iPortNum;
        keysOff();
        d.dmeKeyDesc[0].enabled = d.dmeKeyDesc[1].enabled = false;
        return;
    }
    const auto& effect = item.sceneItemEffect;
    int chosen = -1;
    if (effect.fg1.chromakey.bIsOn && effect.fg1.chromakey.bDisableOthers)
        chosen = 0;
    else if (effect.fg2.chromakey.bIsOn && effect.fg2.chromakey.bDisableOthers)
        chosen = 1;
    if (chosen < 0)
        return;
    keysOff();
    d.dmeKeyDesc[1 - chosen].enabled = false;
    DMEKeyDesc& k = d.dmeKeyDesc[chosen];
    k.size = 1.0f;
    k.locX = k.locY = 0.0f;
    k.rotOn = false;
}

void GPUSceneData::setAutoChromakeyInfo(int fg, const SceneCommonDefine::tagChromakeyAutoInfo& info) {
    if (fg != 0 && fg != 1)
        return;
    ChromaKeyParam& c = mDesc.dmeKeyDesc[fg].chromaKeyParam;
    const auto& cc = info.ccParam;
    c.ccClip = cc.fccClip;
    c.ccGain = cc.fccGain;
    c.ccLum = cc.fccLum;
    c.ccSat = cc.fccSat;
    c.ccHue = cc.fccHue;
    c.ybLum = cc.fybLum;
    c.ybClip = cc.fybClip;
    c.ybGain = cc.fybGain;
}
