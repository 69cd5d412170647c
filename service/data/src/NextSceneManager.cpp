#include "NextSceneManager.h"

#include "CurrentStatus.h"
#include "CurrentStatusListManager.h"
#include "OldFormValues.h"
#include "PanelStateNode.h"
#include "ProjectEffectPattern.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/XMLLoader.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>

#include <atomic>
#include <unistd.h>

using KeyDefine::FG_NO_t;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using SceneCommonDefine::tagSnapShotInfo_t;

namespace {

std::atomic<INextSceneLinks*> gLinks{nullptr};

using Guard = std::lock_guard<std::recursive_mutex>;

bool isFirst(TITLE_NO_t no) {
    return no == KeyDefine::TITLE1;
}
bool isFirst(LOGO_NO_t no) {
    return no == KeyDefine::LOGO1;
}

} // namespace

void setNextSceneLinks(INextSceneLinks* links) {
    gLinks.store(links);
}
INextSceneLinks* getNextSceneLinks() {
    return gLinks.load();
}

NextSceneManager::NextSceneManager() : NextSceneManager(getNextSceneLinks()) {}

NextSceneManager::NextSceneManager(INextSceneLinks* links) : mLinks(links), mXmlLoader(new XMLLoader) {
    // The older node lives in CurrentStatus.xml, which holds the streaming key.
    mXmlLoader->setFileMode(CurrentStatusListManager::kFileMode);
}

NextSceneManager::~NextSceneManager() {
    delete mXmlLoader;
}

ISystemSetupLayers* NextSceneManager::systemSetup() const {
    return mLinks ? mLinks->getSystemSetup() : nullptr;
}

float& NextSceneManager::titleValue(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id) {
    if (id == KeyDefine::TITLE_PROP_CLIP)
        return isFirst(no) ? mfTItle1Clip : mfTItle2Clip;
    if (id == KeyDefine::TITLE_PROP_GAIN)
        return isFirst(no) ? mfTitle1Gain : mfTitle2Gain;
    return isFirst(no) ? mfTitle1Density : mfTitle2Density;
}

// ---------------------------------------------------------------------------------------------
// Plain setters, deletes and removes

bool NextSceneManager::setTransType(int type) {
    Guard g(mMutex);
    miTheTrans = type;
    mbIsTransExist = true;
    mbIsTransOn = true;
    return true;
}

bool NextSceneManager::selectAux(int id) {
    Guard g(mMutex);
    miTheAux = id;
    mbIsAuxExist = true;
    mbIsAuxDisplay = true;
    return true;
}

bool NextSceneManager::setLogoStatus(LOGO_NO_t no, bool display) {
    Guard g(mMutex);
    logoDisplay(no) = display;
    return true;
}

bool NextSceneManager::setTitleStatus(TITLE_NO_t no, bool display) {
    Guard g(mMutex);
    titleDisplay(no) = display;
    return true;
}

bool NextSceneManager::setCameraSsOn(bool on) {
    Guard g(mMutex);
    mbIsCamSsDisplay = on;
    return true;
}

bool NextSceneManager::setTransStatus(bool on) {
    Guard g(mMutex);
    mbIsTransOn = on;
    return true;
}

bool NextSceneManager::setTransSpeed(SceneCommonDefine::emTranslationType speed) {
    Guard g(mMutex);
    mfTransSpeed = speed;
    return true;
}

bool NextSceneManager::setAuxStatus(bool display) {
    Guard g(mMutex);
    mbIsAuxDisplay = display;
    return true;
}

void NextSceneManager::setChromakeyAutoArea(const SceneCommonDefine::tagChromakeyAutoArea& area) {
    Guard g(mMutex);
    mChromakeyAutoArea = area;
}

bool NextSceneManager::deleteLogo(LOGO_NO_t no) {
    Guard g(mMutex);
    logoID(no) = -1;
    logoExist(no) = false;
    return true;
}

bool NextSceneManager::deleteTitle(TITLE_NO_t no) {
    Guard g(mMutex);
    titleID(no) = -1;
    titleExist(no) = false;
    return true;
}

bool NextSceneManager::deleteTrans() {
    Guard g(mMutex);
    miTheTrans = -1;
    mbIsTransExist = false;
    return true;
}

bool NextSceneManager::deleteCameraSs() {
    Guard g(mMutex);
    miTheCameraSs = -1;
    mbIsCamSsExist = false;
    miLastSs = -1;
    mBGSnapShotInfo = tagSnapShotInfo_t{-1, false};
    return true;
}

bool NextSceneManager::deleteCameraSsFG(FG_NO_t no) {
    Guard g(mMutex);
    miTheCameraSs = -1;
    mbIsCamSsExist = false;
    miLastSs = -1;
    if (no != KeyDefine::FG1 && no != KeyDefine::FG2)
        return false;
    mFGSnapShotInfoArray[no] = tagSnapShotInfo_t{-1, false};
    return true;
}

bool NextSceneManager::deleteAux() {
    Guard g(mMutex);
    miTheAux = -1;
    mbIsAuxExist = false;
    return true;
}

bool NextSceneManager::deleteEffect() {
    Guard g(mMutex);
    miTheEffect = -1;
    mbIsEffectExist = false;
    return true;
}

void NextSceneManager::setFGSnapShot(FG_NO_t no, int id) {
    Guard g(mMutex);
    const int self = no == KeyDefine::FG1 ? 0 : 1;
    const int other = 1 - self;
    mFGSnapShotInfoArray[self] = tagSnapShotInfo_t{id, true};
    if (mFGInputArray[self] == mFGInputArray[other] || mFGInputArray[self] == mBGInput)
        miLastSs = id;
}

void NextSceneManager::setBGSnapShot(int id) {
    Guard g(mMutex);
    mBGSnapShotInfo = tagSnapShotInfo_t{id, true};
    if (mBGInput == mFGInputArray[0] || mBGInput == mFGInputArray[1])
        miLastSs = id;
}

void NextSceneManager::setIsFGSnapShotExist(FG_NO_t no, bool exist) {
    Guard g(mMutex);
    if (no == KeyDefine::FG1 || no == KeyDefine::FG2)
        mFGSnapShotInfoArray[no].bIsExist = exist;
}

void NextSceneManager::setIsBGSnapShotExist(bool exist) {
    Guard g(mMutex);
    mBGSnapShotInfo.bIsExist = exist;
}

void NextSceneManager::removeLogo1(int id) {
    Guard g(mMutex);
    if (id == miLogo1)
        mbIsLogo1Exist = false;
}

void NextSceneManager::removeLogo2(int id) {
    Guard g(mMutex);
    if (id == miLogo2)
        mbIsLogo2Exist = false;
}

void NextSceneManager::removeTitle1(int id) {
    Guard g(mMutex);
    if (id == miTitle1) {
        miTitle1 = -1;
        mbIsTitle1Exist = false;
    }
}

void NextSceneManager::removeTitle2(int id) {
    Guard g(mMutex);
    if (id == miTitle2) {
        miTitle2 = -1;
        mbIsTitle2Exist = false;
    }
}

void NextSceneManager::removeAUX(int id) {
    Guard g(mMutex);
    if (id == miTheAux)
        mbIsAuxExist = false;
}

void NextSceneManager::removeInput(int id) {
    Guard g(mMutex);
    if (id == miISelectedInputID)
        miISelectedInputID = -1;
}

void NextSceneManager::setSelectedInputID(int id) {
    Guard g(mMutex);
    miISelectedInputID = id;
}

void NextSceneManager::copyLogoProperty(LOGO_NO_t no, float x, float y) {
    Guard g(mMutex);
    (isFirst(no) ? mflogo1PosX : mflogo2PosX) = x;
    (isFirst(no) ? mflogo1PosY : mflogo2PoxY) = y;
}

void NextSceneManager::copyTitleProperty(TITLE_NO_t no, const KeyDefine::TitleInfo_t& info) {
    Guard g(mMutex);
    titleValue(no, KeyDefine::TITLE_PROP_CLIP) = info.fClip;
    titleValue(no, KeyDefine::TITLE_PROP_GAIN) = info.fGain;
    titleValue(no, KeyDefine::TITLE_PROP_DENSITY) = info.fDensity;
}

void NextSceneManager::copyEmbeddedAudio(bool on) {
    Guard g(mMutex);
    mbEmbeddedAudio = on;
}

void NextSceneManager::setAutoTrackDisableOthers(const SceneCommonDefine::tagAutoTrackDisableOthers& v) {
    Guard g(mMutex);
    mAutoTrackDisableOthers = v;
}

// ---------------------------------------------------------------------------------------------
// Title and logo selection, protected layers, AUX from the option list

NextSceneManager::Layer NextSceneManager::titleLayer(TITLE_NO_t no, ISystemSetupLayers& setup) {
    return Layer{titleID(no),
                 titleExist(no),
                 titleDisplay(no),
                 setup.getTitleIsProtected(no),
                 [&setup, no] { return setup.getTitleSelected(no); },
                 [&setup, no](int id) { setup.setTitleSelected(no, id); },
                 [&setup, no] { return setup.getIsTitleDisplay(no); },
                 [&setup, no](bool d) { setup.setIsTitleDisplay(no, d); }};
}

NextSceneManager::Layer NextSceneManager::logoLayer(LOGO_NO_t no, ISystemSetupLayers& setup) {
    return Layer{logoID(no),
                 logoExist(no),
                 logoDisplay(no),
                 setup.getLogoIsProtected(no),
                 [&setup, no] { return setup.getLogoSelected(no); },
                 [&setup, no](int id) { setup.setLogoSelected(no, id); },
                 [&setup, no] { return setup.getIsLogoDisplay(no); },
                 [&setup, no](bool d) { setup.setIsLogoDisplay(no, d); }};
}

void NextSceneManager::selectLayer(const Layer& layer, ISystemSetupLayers& setup, int id) {
    if (layer.isProtected) {
        layer.setHeldId(id);
    } else {
        layer.id = id >= 0 ? id : -1;
        layer.exist = id >= 0;
        layer.display = true;
        layer.setHeldId(layer.id);
    }
    layer.setHeldDisplay(true);
    setup.save();
}

void NextSceneManager::protectLayer(const Layer& layer, ISystemSetupLayers& setup) {
    layer.setHeldId(layer.id);
    layer.setHeldDisplay(layer.display);
    setup.save();
    layer.id = -1;
    layer.display = false;
    layer.exist = false;
}

void NextSceneManager::unprotectLayer(const Layer& layer) {
    if (layer.isProtected)
        return;
    const int held = layer.heldId();
    if (held > 0) {
        layer.id = held;
        layer.exist = true;
        layer.display = layer.heldDisplay();
    } else {
        layer.id = -1;
        layer.display = false;
        layer.exist = false;
    }
}

// Items that disappeared keep their id, exist and not shown; no item shows as an empty layer.
void NextSceneManager::layerFromScene(const Layer& layer, ISystemSetupLayers& setup, int id, bool itemExists,
                                      bool sceneDisplay, bool sceneExist) {
    if (id < 0) {
        layer.id = -1;
        layer.display = true;
        layer.exist = false;
    } else if (itemExists) {
        layer.id = id;
        layer.display = sceneDisplay;
        layer.exist = sceneExist;
    } else {
        layer.id = id;
        layer.display = false;
        layer.exist = true;
    }
    layer.setHeldId(layer.id);
    layer.setHeldDisplay(layer.display);
    setup.save();
}

bool NextSceneManager::selectTitle(TITLE_NO_t no, int id) {
    Guard g(mMutex);
    if (ISystemSetupLayers* setup = systemSetup())
        selectLayer(titleLayer(isFirst(no) ? KeyDefine::TITLE1 : KeyDefine::TITLE2, *setup), *setup, id);
    return true;
}

bool NextSceneManager::selectLogo(LOGO_NO_t no, int id) {
    Guard g(mMutex);
    if (ISystemSetupLayers* setup = systemSetup())
        selectLayer(logoLayer(isFirst(no) ? KeyDefine::LOGO1 : KeyDefine::LOGO2, *setup), *setup, id);
    return true;
}

// The caller sets the system setup's protect flag (and saves it) before calling.
void NextSceneManager::settheTitleIsProtect(TITLE_NO_t no, bool protect) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const Layer layer = titleLayer(isFirst(no) ? KeyDefine::TITLE1 : KeyDefine::TITLE2, *setup);
    if (protect)
        protectLayer(layer, *setup);
    else
        unprotectLayer(layer);
}

void NextSceneManager::settheLogoIsProtect(LOGO_NO_t no, bool protect) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const Layer layer = logoLayer(isFirst(no) ? KeyDefine::LOGO1 : KeyDefine::LOGO2, *setup);
    if (protect)
        protectLayer(layer, *setup);
    else
        unprotectLayer(layer);
}

void NextSceneManager::setAuxByMisc(int id, bool display) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (id < 0) {
        miTheAux = -1;
        mbIsAuxExist = false;
        mbIsAuxDisplay = true;
    } else {
        miTheAux = id;
        mbIsAuxExist = true;
        mbIsAuxDisplay = display;
    }
    if (!setup)
        return;
    setup->setAuxSelected(miTheAux);
    setup->save();
}

// ---------------------------------------------------------------------------------------------
// Take, reset

void NextSceneManager::copyLogoData(LOGO_NO_t no, const INextSceneManager* source) {
    ISystemSetupLayers* setup = systemSetup();
    if (setup) {
        logoID(no) = setup->getLogoSelected(no);
        logoExist(no) = logoID(no) >= 0;
        logoDisplay(no) = setup->getIsLogoDisplay(no);
    }
    if (isFirst(no))
        source->getCurrentLogo1Pos(mflogo1PosX, mflogo1PosY);
    else
        source->getCurrentLogo2Pos(mflogo2PosX, mflogo2PoxY);
}

void NextSceneManager::copyTitleData(TITLE_NO_t no) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    titleID(no) = setup->getTitleSelected(no);
    titleExist(no) = titleID(no) >= 0;
    titleDisplay(no) = setup->getIsTitleDisplay(no);
}

void NextSceneManager::copyData(const INextSceneManager* source) {
    if (!source || source == this)
        return;
    Guard g(mMutex);
    mBGInput = source->getBGInputID();
    mBGSnapShotInfo = source->getBGSnapShotInfo();
    // Without a system setup the layers keep what they held; only the positions follow NEXT.
    copyLogoData(KeyDefine::LOGO1, source);
    copyLogoData(KeyDefine::LOGO2, source);
    miTheEffect = source->getEffectID();
    mbIsEffectExist = source->getIsEffectExist();
    mFGInputArray[0] = source->getFGInputID(KeyDefine::FG1);
    mFGSnapShotInfoArray[0] = source->getFGSnapShotInfo(KeyDefine::FG1);
    mFGInputArray[1] = source->getFGInputID(KeyDefine::FG2);
    mFGSnapShotInfoArray[1] = source->getFGSnapShotInfo(KeyDefine::FG2);
    miISelectedInputID = source->getSelectedInputID();
    mfTransSpeed = source->getTransSpeed();
    copyTitleData(KeyDefine::TITLE1);
    copyTitleData(KeyDefine::TITLE2);
    miTheAux = source->getAuxID();
    mbIsAuxExist = source->getAuxIsExist();
    mbIsAuxDisplay = source->getAuxIsDisplay();
    mSceneItemEffect = source->getSceneItemEffect();
}

void NextSceneManager::resetKeyData() {
    miISelectedSceneID = -1;
    miLogo1 = miLogo2 = -1;
    miTitle1 = miTitle2 = -1;
    miTheAux = -1;
    miTheCameraSs = -1;
    miTheEffect = -1;
    miTheTrans = 1;
    msCamUUID.clear();
    mbIsLogo1Exist = mbIsLogo2Exist = mbIsTitle1Exist = mbIsTitle2Exist = false;
    mbIsCamSsExist = mbIsEffectExist = mbIsTransExist = mbIsAuxExist = false;
    mFGInputArray = {{-1, -1}};
    mBGInput = -1;
    mFGSnapShotInfoArray = {{{-1, false}, {-1, false}}};
    mBGSnapShotInfo = tagSnapShotInfo_t{-1, false};
    mChromakeyAutoArea.fCentX = 0.0f;
    mChromakeyAutoArea.fCentY = 0.0f;

    mSceneItemEffect.iID = -1;
    mSceneItemEffect.bIsFGRevPriority = false;
    for (SceneCommonDefine::tagSceneItemFG_t* fg : {&mSceneItemEffect.fg1, &mSceneItemEffect.fg2}) {
        fg->bIsKeyOn = false;
        fg->chromakey.bIsOn = false;
        fg->chromakey.eMode = SceneCommonDefine::CHROMAKEY_MODE_MANUAL;
        fg->chromakey.bColorCancel = false;
        fg->chromakey.bDisableOthers = false;
        fg->chromakey.fClip = 0.0f;
        fg->chromakey.fGain = 0.0f;
        fg->chromakey.fHue = 0.0f;
        fg->chromakey.fDensity = 100.0f;
        fg->chromakey.ccParam = SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t{};
        fg->density.fDensity = 100.0f;
        fg->crop.bIsOn = false;
        fg->crop.eResetType = SceneCommonDefine::RESET_TYPE_FULL;
        fg->crop.cropParam = SceneCommonDefine::tagSceneItemFGCropParam_t{-100.0f, 100.0f, 100.0f, -100.0f};
        fg->border.bIsOn = false;
        fg->border.fWidth = 100.0f;
        fg->border.colorParam = SceneCommonDefine::tagSceneItemFGBorderColorParam_t{100.0f, 0.0f, 0.0f};
        fg->tform.bIsOn = true;
        fg->tform.fSize = 100.0f;
        fg->tform.rotParam.bIsRotV = false;
        fg->tform.rotParam.fAngle = 0.0f;
        fg->tform.posParam = SceneCommonDefine::tagSceneItemFGTFormPosParam_t{0.0f, 0.0f};
    }
}

void NextSceneManager::resetData() {
    Guard g(mMutex);
    resetKeyData();
    mflogo1PosX = mflogo1PosY = mflogo2PosX = mflogo2PoxY = 0.0f;
    mftitle1PosX = mftitle1PosY = mftitle2PosX = mftitle2PosY = 0.0f;
    mbisLogo1Display = mbisLogo2Display = mbisTitle1Display = mbisTitle2Display = false;
    mfTransSpeed = SceneCommonDefine::TRANSLATION_NONE;
    mbIsAuxDisplay = mbIsEffectDisplay = mbIsCamSsDisplay = mbIsTransOn = false;
    // A reset title is keyed with the record's own defaults: clip and gain 0, density 100. A
    // density of 0 would key a fully transparent title after the next selection.
    mfTItle1Clip = mfTItle2Clip = 0.0f;
    mfTitle1Gain = mfTitle2Gain = 0.0f;
    mfTitle1Density = mfTitle2Density = kDefaultTitleDensity;
}

// ---------------------------------------------------------------------------------------------
// Getters

const SceneCommonDefine::tagSceneItemEffect& NextSceneManager::getSceneItemEffect() const {
    Guard g(mMutex);
    return mSceneItemEffect;
}

void NextSceneManager::getChromakeyAutoArea(SceneCommonDefine::tagChromakeyAutoArea& area) const {
    Guard g(mMutex);
    area = mChromakeyAutoArea;
}

bool NextSceneManager::getCurrentLogo1Pos(float& x, float& y) const {
    Guard g(mMutex);
    x = mflogo1PosX;
    y = mflogo1PosY;
    return true;
}

bool NextSceneManager::getCurrentLogo2Pos(float& x, float& y) const {
    Guard g(mMutex);
    x = mflogo2PosX;
    y = mflogo2PoxY;
    return true;
}

int NextSceneManager::getSelectedInputID() const {
    Guard g(mMutex);
    return miISelectedInputID;
}

int NextSceneManager::getBGInputID() const {
    Guard g(mMutex);
    return mBGInput;
}

int NextSceneManager::getFGInputID(FG_NO_t no) const {
    Guard g(mMutex);
    return (no == KeyDefine::FG1 || no == KeyDefine::FG2) ? mFGInputArray[no] : -1;
}

bool NextSceneManager::getIsEffectExist() const {
    Guard g(mMutex);
    return mbIsEffectExist;
}

int NextSceneManager::getEffectID() const {
    Guard g(mMutex);
    return miTheEffect;
}

const tagSnapShotInfo_t& NextSceneManager::getBGSnapShotInfo() const {
    Guard g(mMutex);
    return mBGSnapShotInfo;
}

const tagSnapShotInfo_t& NextSceneManager::getFGSnapShotInfo(FG_NO_t no) const {
    Guard g(mMutex);
    return mFGSnapShotInfoArray[no == KeyDefine::FG2 ? 1 : 0];
}

SceneCommonDefine::emTranslationType NextSceneManager::getTransSpeed() const {
    Guard g(mMutex);
    return mfTransSpeed;
}

bool NextSceneManager::getIsTitleExist(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbIsTitle1Exist : mbIsTitle2Exist;
}

bool NextSceneManager::getIsTitleDisplay(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbisTitle1Display : mbisTitle2Display;
}

int NextSceneManager::getTitleID(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? miTitle1 : miTitle2;
}

float NextSceneManager::getTitleClip(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mfTItle1Clip : mfTItle2Clip;
}

float NextSceneManager::getTitleDensity(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mfTitle1Density : mfTitle2Density;
}

float NextSceneManager::getTitleGain(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mfTitle1Gain : mfTitle2Gain;
}

int NextSceneManager::getTransType() const {
    Guard g(mMutex);
    return miTheTrans;
}

bool NextSceneManager::getIsLogoExist(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbIsLogo1Exist : mbIsLogo2Exist;
}

bool NextSceneManager::getIsLogoDisplay(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mbisLogo1Display : mbisLogo2Display;
}

int NextSceneManager::getLogoID(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? miLogo1 : miLogo2;
}

float NextSceneManager::getLogoPosX(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mflogo1PosX : mflogo2PosX;
}

float NextSceneManager::getLogoPosY(LOGO_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mflogo1PosY : mflogo2PoxY;
}

bool NextSceneManager::getAuxIsExist() const {
    Guard g(mMutex);
    return mbIsAuxExist;
}

bool NextSceneManager::getAuxIsDisplay() const {
    Guard g(mMutex);
    return mbIsAuxDisplay;
}

bool NextSceneManager::getEmbeddedAudio() const {
    Guard g(mMutex);
    return mbEmbeddedAudio;
}

void NextSceneManager::getProtectIDTitle(TITLE_NO_t no, int& id) const {
    if (ISystemSetupLayers* setup = systemSetup())
        id = setup->getTitleSelected(no);
}

void NextSceneManager::getProtectIDLogo(LOGO_NO_t no, int& id) const {
    if (ISystemSetupLayers* setup = systemSetup())
        id = setup->getLogoSelected(no);
}

bool NextSceneManager::getTitleIsProtect(TITLE_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    return setup ? setup->getTitleIsProtected(no) : false;
}

bool NextSceneManager::getLogoIsProtect(LOGO_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    return setup ? setup->getLogoIsProtected(no) : false;
}

bool NextSceneManager::getOptionIsDisplayTitle(TITLE_NO_t no, bool& display) const {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return false;
    display = setup->getIsTitleDisplay(no);
    return true;
}

bool NextSceneManager::getOptionIsDisplayLogo(LOGO_NO_t no, bool& display) const {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return false;
    display = setup->getIsLogoDisplay(no);
    return true;
}

int NextSceneManager::getLastSs() const {
    Guard g(mMutex);
    return miLastSs;
}

int NextSceneManager::gettheLogoID(LOGO_NO_t no) const {
    return getLogoID(no);
}
int NextSceneManager::gettheTitleID(TITLE_NO_t no) const {
    return getTitleID(no);
}

int NextSceneManager::getAuxID() const {
    Guard g(mMutex);
    return miTheAux;
}

NextSceneManager::OlderEffectLayout NextSceneManager::getOlderEffectLayout() const {
    Guard g(mMutex);
    return OlderEffectLayout{mfeffectLeftPosX,  mfeffectLeftPosY,   mfeffectRightPosX,  mfeffectRightPosY,
                             mfEffectLeftWidth, mfEffectLeftHeight, mfEffectRightWidth, mfEffectRightHeight,
                             miEffectBGSs,      miEffectLeftSs,     miEffectRightSs,    mEffectSize};
}

void NextSceneManager::getFileOnlySnapShotFlags(bool& pip1, bool& pip2, bool& bg) const {
    Guard g(mMutex);
    pip1 = mbIsPIP1SnapShotExist;
    pip2 = mbIsPIP2SnapShotExist;
    bg = mbIsBGSnapShotExist;
}

int NextSceneManager::getSelectedSceneID() const {
    Guard g(mMutex);
    return miISelectedSceneID;
}

int NextSceneManager::getTheCameraSs() const {
    Guard g(mMutex);
    return miTheCameraSs;
}

std::string NextSceneManager::getCamUUID() const {
    Guard g(mMutex);
    return msCamUUID;
}

bool NextSceneManager::getIsCamSsExist() const {
    Guard g(mMutex);
    return mbIsCamSsExist;
}

bool NextSceneManager::getIsCamSsDisplay() const {
    Guard g(mMutex);
    return mbIsCamSsDisplay;
}

bool NextSceneManager::getIsTransExist() const {
    Guard g(mMutex);
    return mbIsTransExist;
}

bool NextSceneManager::getIsTransOn() const {
    Guard g(mMutex);
    return mbIsTransOn;
}

bool NextSceneManager::getIsEffectDisplay() const {
    Guard g(mMutex);
    return mbIsEffectDisplay;
}

float NextSceneManager::getTitlePosX(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mftitle1PosX : mftitle2PosX;
}

float NextSceneManager::getTitlePosY(TITLE_NO_t no) const {
    Guard g(mMutex);
    return isFirst(no) ? mftitle1PosY : mftitle2PosY;
}

// ---------------------------------------------------------------------------------------------
// B file

void NextSceneManager::setBsxmlPath(std::string path) {
    Guard g(mMutex);
    mBsxmlPath = std::move(path);
}

bool NextSceneManager::loadBsxml() {
    Guard g(mMutex);
    if (mBsxmlPath.empty()) {
        LOG_EVENT("loadBsxml", 401, "mBsxmlPath not set", 3);
        return false;
    }
    return BSXMLRead(mBsxmlPath, *this) == 0;
}

bool NextSceneManager::saveBsxml() {
    Guard g(mMutex);
    if (mBsxmlPath.empty()) {
        LOG_EVENT("saveBsxml", 401, "mBsxmlPath not set", 3);
        return false;
    }
    return BSXMLWrite(mBsxmlPath, *this) == 0;
}

// ---------------------------------------------------------------------------------------------
// Older node of CurrentStatus.xml

bool NextSceneManager::initialize(std::string path, bool isNext) {
    Guard g(mMutex);
    const bool ok = load(path, isNext ? "NEXT" : "PGM");
    mOldFilePath = path;
    return ok;
}

bool NextSceneManager::save(bool isNext) {
    Guard g(mMutex);
    const bool xml = saveXML(mOldFilePath, isNext ? "NEXT" : "PGM");
    const bool bsxml = saveBsxml();
    return xml && bsxml;
}

bool NextSceneManager::saveXML(std::string path, std::string nodeName) {
    Guard g(mMutex);
    if (!mXmlLoader->load(path) || !panelnode::selectNode(*mXmlLoader, nodeName))
        return false;
    subSave();
    // A write that fails is reported: the file keeps its previous content.
    if (!mXmlLoader->save(path)) {
        LOG_EVENT("saveXML", 446, "file:" + path + " node " + nodeName + " not written", 3);
        return false;
    }
    return true;
}

void NextSceneManager::subSave() {
    using CF = CommonFunction;
    const SceneCommonDefine::tagSceneItemFG_t& f1 = mSceneItemEffect.fg1;
    const SceneCommonDefine::tagSceneItemFG_t& f2 = mSceneItemEffect.fg2;
    auto I = [](int v) { return CF::intToStringType(v); };
    auto F = [](float v) { return CF::floatToStringType(v); };
    auto B = [](bool v) { return CF::boolToStringType(v); };
    panelnode::writeAttributes(*mXmlLoader, [&](const std::string& e, const std::string& a, std::string& v) {
        const std::string key = e + "/" + a;
        // clang-format off
        if (key == "scene/id") v = I(miISelectedSceneID);
        else if (key == "scene/input") v = I(mBGInput);
        else if (key == "scene/snapshot") v = I(mBGSnapShotInfo.iID);
        else if (key == "scene/isSsExist") v = B(mBGSnapShotInfo.bIsExist);
        else if (key == "input/id") v = I(miISelectedInputID);
        else if (key == "logo1/id") v = I(miLogo1);
        else if (key == "logo1/posX") v = F(mflogo1PosX);
        else if (key == "logo1/posY") v = F(mflogo1PosY);
        else if (key == "logo1/isDisplay") v = B(mbisLogo1Display);
        else if (key == "logo1/isExist") v = B(mbIsLogo1Exist);
        else if (key == "logo2/id") v = I(miLogo2);
        else if (key == "logo2/posX") v = F(mflogo2PosX);
        else if (key == "logo2/posY") v = F(mflogo2PoxY);
        else if (key == "logo2/isDisplay") v = B(mbisLogo2Display);
        else if (key == "logo2/isExist") v = B(mbIsLogo2Exist);
        else if (key == "title1/id") v = I(miTitle1);
        else if (key == "title1/posX") v = F(mftitle1PosX);
        else if (key == "title1/posY") v = F(mftitle1PosY);
        else if (key == "title1/isDisplay") v = B(mbisTitle1Display);
        else if (key == "title1/isExist") v = B(mbIsTitle1Exist);
        else if (key == "title1/clip") v = F(mfTItle1Clip);
        else if (key == "title1/gain") v = F(mfTitle1Gain);
        else if (key == "title1/density") v = F(mfTitle1Density);
        else if (key == "title2/id") v = I(miTitle2);
        else if (key == "title2/posX") v = F(mftitle2PosX);
        else if (key == "title2/posY") v = F(mftitle2PosY);
        else if (key == "title2/isDisplay") v = B(mbisTitle2Display);
        else if (key == "title2/isExist") v = B(mbIsTitle2Exist);
        else if (key == "title2/clip") v = F(mfTItle2Clip);
        else if (key == "title2/gain") v = F(mfTitle2Gain);
        else if (key == "title2/density") v = F(mfTitle2Density);
        else if (key == "aux/id") v = I(miTheAux);
        else if (key == "aux/isExist") v = B(mbIsAuxExist);
        else if (key == "aux/isDisplay") v = B(mbIsAuxDisplay);
        else if (key == "trans/id") v = I(miTheTrans);
        else if (key == "trans/speed") v = I(mfTransSpeed);
        else if (key == "trans/isExist") v = B(mbIsTransExist);
        else if (key == "trans/enable") v = B(mbIsTransOn);
        else if (key == "cam/snapshot") v = I(miTheCameraSs);
        else if (key == "cam/id") v = msCamUUID;
        else if (key == "cam/isExist") v = B(mbIsCamSsExist);
        else if (key == "cam/isDisplay") v = B(mbIsCamSsDisplay);
        else if (key == "effect/id") v = I(miTheEffect);
        else if (key == "effect/isExist") v = B(mbIsEffectExist);
        else if (key == "effect/isDisplay") v = B(mbIsEffectDisplay);
        else if (key == "effect/size") v = CF::sizeToString(mEffectSize);
        else if (key == "PIP1/isSsExist") v = B(mFGSnapShotInfoArray[0].bIsExist);
        else if (key == "PIP1/snapshot") v = I(mFGSnapShotInfoArray[0].iID);
        else if (key == "PIP1/width") v = F(mfEffectLeftWidth);
        else if (key == "PIP1/height") v = F(mfEffectLeftHeight);
        else if (key == "PIP1/input") v = I(mFGInputArray[0]);
        else if (key == "PIP1/posX") v = F(mfeffectLeftPosX);
        else if (key == "PIP1/posY") v = F(mfeffectLeftPosY);
        else if (key == "PIP1/ColorPickerBoxSize") v = F(mChromakeyAutoArea.fSize);
        else if (key == "PIP1/ColorPickerBoxPositionX") v = F(mChromakeyAutoArea.fCentX);
        else if (key == "PIP1/ColorPickerBoxPositionY") v = F(mChromakeyAutoArea.fCentY);
        else if (key == "PIP1/isColorCancel") v = B(f1.chromakey.bColorCancel);
        else if (key == "PIP1/isOnlyView") v = B(f1.chromakey.bDisableOthers);
        else if (key == "PIP1/clip") v = F(f1.chromakey.fClip);
        else if (key == "PIP1/gain") v = F(f1.chromakey.fGain);
        else if (key == "PIP1/hue") v = F(f1.chromakey.fHue);
        else if (key == "PIP1/density") v = F(f1.chromakey.fDensity);
        else if (key == "PIP1/ccClip") v = F(f1.chromakey.ccParam.fccClip);
        else if (key == "PIP1/ccGain") v = F(f1.chromakey.ccParam.fccGain);
        else if (key == "PIP1/ccLum") v = F(f1.chromakey.ccParam.fccLum);
        else if (key == "PIP1/ccSat") v = F(f1.chromakey.ccParam.fccSat);
        else if (key == "PIP1/ccHue") v = F(f1.chromakey.ccParam.fccHue);
        else if (key == "PIP1/ybLum") v = F(f1.chromakey.ccParam.fybLum);
        else if (key == "PIP1/ybClip") v = F(f1.chromakey.ccParam.fybClip);
        else if (key == "PIP1/ybGain") v = F(f1.chromakey.ccParam.fybGain);
        else if (key == "PIP1/isCropOn") v = B(f1.crop.bIsOn);
        else if (key == "PIP1/hundleLeft") v = F(f1.crop.cropParam.fLeft);
        else if (key == "PIP1/hundleRight") v = F(f1.crop.cropParam.fRight);
        else if (key == "PIP1/hundleTop") v = F(f1.crop.cropParam.fTop);
        else if (key == "PIP1/hundleButtom") v = F(f1.crop.cropParam.fBottom);
        else if (key == "PIP1/reset") v = CF::resetTypeToString(f1.crop.eResetType);
        else if (key == "PIP1/isResizer") v = B(f1.tform.bIsOn);
        else if (key == "PIP1/size") v = F(f1.tform.fSize);
        else if (key == "PIP1/hundleX") v = F(f1.tform.posParam.fPosX);
        else if (key == "PIP1/hundleY") v = F(f1.tform.posParam.fPosY);
        else if (key == "PIP2/isSsExist") v = B(mFGSnapShotInfoArray[1].bIsExist);
        else if (key == "PIP2/snapshot") v = I(mFGSnapShotInfoArray[1].iID);
        else if (key == "PIP2/width") v = F(mfEffectRightWidth);
        else if (key == "PIP2/height") v = F(mfEffectRightHeight);
        else if (key == "PIP2/input") v = I(mFGInputArray[1]);
        else if (key == "PIP2/posX") v = F(mfeffectRightPosX);
        else if (key == "PIP2/posY") v = F(mfeffectRightPosY);
        else if (key == "PIP2/isCropOn") v = B(f2.crop.bIsOn);
        else if (key == "PIP2/isBorderOn") v = B(f2.border.bIsOn);
        else if (key == "PIP2/hundleLeft") v = F(f2.crop.cropParam.fLeft);
        else if (key == "PIP2/hundleRight") v = F(f2.crop.cropParam.fRight);
        else if (key == "PIP2/hundleTop") v = F(f2.crop.cropParam.fTop);
        else if (key == "PIP2/hundleButtom") v = F(f2.crop.cropParam.fBottom);
        else if (key == "PIP2/reset") v = CF::resetTypeToString(f2.crop.eResetType);
        else if (key == "PIP2/isResizer") v = B(f2.tform.bIsOn);
        else if (key == "PIP2/size") v = F(f2.tform.fSize);
        else if (key == "PIP2/hundleX") v = F(f2.tform.posParam.fPosX);
        else if (key == "PIP2/hundleY") v = F(f2.tform.posParam.fPosY);
        else return false;
        // clang-format on
        return true;
    });
}

CurrentStatus* NextSceneManager::initCurrent() {
    mCurrentStatusManager = mLinks ? mLinks->getCurrentStatusManager() : nullptr;
    mCurrentStatus = mCurrentStatusManager ? mCurrentStatusManager->getCurrentStatus() : nullptr;
    return mCurrentStatus;
}

bool NextSceneManager::load(std::string path, std::string nodeName) {
    Guard g(mMutex);
    if (!mXmlLoader->load(path) || !panelnode::selectNode(*mXmlLoader, nodeName))
        return false;
    XMLLoader& x = *mXmlLoader;
    auto I = [&](const char* e, const char* a) { return oldform::toInt(x.getAttribute(e, a)); };
    auto F = [&](const char* e, const char* a) { return oldform::toFloat(x.getAttribute(e, a)); };
    miISelectedSceneID = I("scene", "id");
    miISelectedInputID = I("input", "id");
    miLogo1 = I("logo1", "id");
    miLogo2 = I("logo2", "id");
    miTitle1 = I("title1", "id");
    miTitle2 = I("title2", "id");
    miTheAux = I("aux", "id");
    miTheCameraSs = I("cam", "snapshot");
    miTheEffect = I("effect", "id");
    miTheTrans = I("trans", "id");
    msCamUUID = x.getAttribute("cam", "id");
    mflogo1PosX = F("logo1", "posX");
    mflogo1PosY = F("logo1", "posY");
    mbisLogo1Display = oldform::toBool(x.getAttribute("logo1", "isDisplay"));
    mflogo2PosX = F("logo2", "posX");
    mflogo2PoxY = F("logo2", "posY");
    mbisLogo2Display = oldform::toBool(x.getAttribute("logo2", "isDisplay"));
    mftitle1PosX = F("title1", "posX");
    mftitle1PosY = F("title1", "posY");
    mbisTitle1Display = oldform::toBool(x.getAttribute("title1", "isDisplay"));
    mftitle2PosX = F("title2", "posX");
    mftitle2PosY = F("title2", "posY");
    mbisTitle2Display = oldform::toBool(x.getAttribute("title2", "isDisplay"));
    subLoad();
    return true;
}

void NextSceneManager::subLoad() {
    // The transition speed of the older layout is the panel's transition choice; without a panel
    // status record (not created yet) the speed keeps its value.
    if (CurrentStatus* status = initCurrent())
        mfTransSpeed = static_cast<SceneCommonDefine::emTranslationType>(status->getTransitionKind());
    XMLLoader& x = *mXmlLoader;
    auto I = [&](const char* e, const char* a) { return oldform::toInt(x.getAttribute(e, a)); };
    auto F = [&](const char* e, const char* a) { return oldform::toFloat(x.getAttribute(e, a)); };
    auto B = [&](const char* e, const char* a) { return oldform::toBool(x.getAttribute(e, a)); };
    mbIsLogo1Exist = B("logo1", "isExist");
    mbIsLogo2Exist = B("logo2", "isExist");
    mbIsTitle1Exist = B("title1", "isExist");
    mbIsTitle2Exist = B("title2", "isExist");
    mbIsCamSsExist = B("cam", "isExist");
    mbIsEffectExist = B("effect", "isExist");
    mbIsTransExist = B("trans", "isExist");
    mbIsAuxExist = B("aux", "isExist");
    mBGInput = I("scene", "input");
    miEffectBGSs = I("scene", "snapshot");
    mBGSnapShotInfo.iID = miEffectBGSs;
    mbIsAuxDisplay = B("aux", "isDisplay");
    mbIsEffectDisplay = B("effect", "isDisplay");
    mbIsCamSsDisplay = B("cam", "isDisplay");
    mbIsTransOn = B("trans", "enable");
    mEffectSize = static_cast<SceneCommonDefine::EFFECT_SIZE>(
        CommonFunction::stringToSIZE(x.getAttribute("effect", "size")));
    mBGSnapShotInfo.bIsExist = B("scene", "isSsExist");
    mfTItle1Clip = F("title1", "clip");
    mfTitle1Gain = F("title1", "gain");
    mfTitle1Density = F("title1", "density");
    mfTItle2Clip = F("title2", "clip");
    mfTitle2Gain = F("title2", "gain");
    mfTitle2Density = F("title2", "density");
    if (!x.selectNode("effect"))
        return;
    SceneCommonDefine::tagSceneItemFG_t& f1 = mSceneItemEffect.fg1;
    SceneCommonDefine::tagSceneItemFG_t& f2 = mSceneItemEffect.fg2;
    mFGSnapShotInfoArray[0].bIsExist = B("PIP1", "isSsExist");
    mFGSnapShotInfoArray[1].bIsExist = B("PIP2", "isSsExist");
    miEffectLeftSs = I("PIP1", "snapshot");
    mFGSnapShotInfoArray[0].iID = miEffectLeftSs;
    miEffectRightSs = I("PIP2", "snapshot");
    mFGSnapShotInfoArray[1].iID = miEffectRightSs;
    mfEffectLeftWidth = F("PIP1", "width");
    mfEffectLeftHeight = F("PIP1", "height");
    mfEffectRightWidth = F("PIP2", "width");
    mfEffectRightHeight = F("PIP2", "height");
    mFGInputArray[0] = I("PIP1", "input");
    mFGInputArray[1] = I("PIP2", "input");
    mfeffectLeftPosX = F("PIP1", "posX");
    mfeffectLeftPosY = F("PIP1", "posY");
    mfeffectRightPosX = F("PIP2", "posX");
    mfeffectRightPosY = F("PIP2", "posY");
    mChromakeyAutoArea.fSize = F("PIP1", "ColorPickerBoxSize");
    mChromakeyAutoArea.fCentX = F("PIP1", "ColorPickerBoxPositionX");
    mChromakeyAutoArea.fCentY = F("PIP1", "ColorPickerBoxPositionY");
    f1.chromakey.bColorCancel = B("PIP1", "isColorCancel");
    f1.chromakey.bDisableOthers = B("PIP1", "isOnlyView");
    f1.chromakey.fClip = F("PIP1", "clip");
    f1.chromakey.fGain = F("PIP1", "gain");
    f1.chromakey.fHue = F("PIP1", "hue");
    f1.chromakey.fDensity = F("PIP1", "density");
    f1.chromakey.ccParam.fccClip = F("PIP1", "ccClip");
    f1.chromakey.ccParam.fccGain = F("PIP1", "ccGain");
    f1.chromakey.ccParam.fccLum = F("PIP1", "ccLum");
    f1.chromakey.ccParam.fccSat = F("PIP1", "ccSat");
    f1.chromakey.ccParam.fccHue = F("PIP1", "ccHue");
    f1.chromakey.ccParam.fybLum = F("PIP1", "ybLum");
    f1.chromakey.ccParam.fybClip = F("PIP1", "ybClip");
    f1.chromakey.ccParam.fybGain = F("PIP1", "ybGain");
    f1.crop.bIsOn = B("PIP1", "isCropOn");
    f1.crop.cropParam.fLeft = F("PIP1", "hundleLeft");
    f1.crop.cropParam.fRight = F("PIP1", "hundleRight");
    f1.crop.cropParam.fTop = F("PIP1", "hundleTop");
    f1.crop.cropParam.fBottom = F("PIP1", "hundleButtom");
    f1.crop.eResetType = static_cast<SceneCommonDefine::enChromaKeyCropResetType>(
        CommonFunction::stringToResetType(x.getAttribute("PIP1", "reset")));
    f1.tform.bIsOn = B("PIP1", "isResizer");
    f1.tform.fSize = F("PIP1", "size");
    f1.tform.posParam.fPosX = F("PIP1", "hundleX");
    f1.tform.posParam.fPosY = F("PIP1", "hundleY");
    f2.crop.bIsOn = B("PIP2", "isCropOn");
    f2.border.bIsOn = B("PIP2", "isBorderOn");
    f2.crop.cropParam.fLeft = F("PIP2", "hundleLeft");
    f2.crop.cropParam.fRight = F("PIP2", "hundleRight");
    f2.crop.cropParam.fTop = F("PIP2", "hundleTop");
    f2.crop.cropParam.fBottom = F("PIP2", "hundleButtom");
    f2.crop.eResetType = static_cast<SceneCommonDefine::enChromaKeyCropResetType>(
        CommonFunction::stringToResetType(x.getAttribute("PIP2", "reset")));
    f2.tform.bIsOn = B("PIP2", "isResizer");
    f2.tform.fSize = F("PIP2", "size");
    f2.tform.posParam.fPosX = F("PIP2", "hundleX");
    f2.tform.posParam.fPosY = F("PIP2", "hundleY");
}

// ---------------------------------------------------------------------------------------------
// Existence checks

namespace {

// Title kinds of the title lists and input kinds of the input list that name library files.
constexpr int kTitleKindImage = 2;
constexpr int kTitleKindResource = 3;
constexpr int kInputKindTitleImage = 1;
constexpr int kInputKindTitleResource = 2;

bool fileExists(const std::wstring& path) {
    return access(CommonFunction::wstringToStringType(path).c_str(), F_OK) == 0;
}

} // namespace

ProjectEffectPattern* NextSceneManager::getProjectEffectPattern(int id) const {
    IProjectEffectPatternListManager* list = mLinks ? mLinks->getEffectPatternList() : nullptr;
    return list ? list->getEffect(id) : nullptr;
}

bool NextSceneManager::getEffectIsExist(int id) const {
    return getProjectEffectPattern(id) != nullptr;
}

bool NextSceneManager::getAuxPointIsExist(int id) const {
    IProjectAuxListManager* list = mLinks ? mLinks->getAuxList() : nullptr;
    return list && list->getAux(id);
}

bool NextSceneManager::getTitlePathIsExistCaseImage(std::wstring path) const {
    ITitleLibrary* library = mLinks ? mLinks->getTitleImageLibrary() : nullptr;
    IPathManagerEx* paths = mLinks ? mLinks->getPathManager() : nullptr;
    ITitleLibraryEntry* entry = library ? library->getTitle(path) : nullptr;
    if (!entry || !paths)
        return false;
    return fileExists(paths->getTitleImagesPath() + L"/" + entry->getMiddleImagePath());
}

bool NextSceneManager::getTitlePathIsExistCaseResource(std::wstring path) const {
    ITitleLibrary* library = mLinks ? mLinks->getTitleResourceLibrary() : nullptr;
    ITitleLibraryEntry* entry = library ? library->getTitle(path) : nullptr;
    return entry && fileExists(entry->getMiddleImagePath());
}

bool NextSceneManager::getTitlePathIsExist(int type, std::wstring path) const {
    if (type == kTitleKindImage)
        return getTitlePathIsExistCaseImage(path);
    if (type == kTitleKindResource)
        return getTitlePathIsExistCaseResource(path);
    return true;
}

bool NextSceneManager::getInputTItleIsExist(bool& exist, const ProjectInput* input) const {
    const int type = static_cast<int>(input->getType());
    if (type == kInputKindTitleImage)
        exist = getTitlePathIsExistCaseImage(input->getPath());
    else if (type == kInputKindTitleResource)
        exist = getTitlePathIsExistCaseResource(input->getPath());
    else
        return false;
    return true;
}

bool NextSceneManager::getInputIsExist(int id) const {
    IProjectInputListManager* list = mLinks ? mLinks->getInputList() : nullptr;
    ProjectInput* input = list ? list->getInput(id) : nullptr;
    if (!input)
        return false;
    bool exist = true;
    getInputTItleIsExist(exist, input);
    return exist;
}

bool NextSceneManager::getTitleIsExist(TITLE_NO_t no, int id) const {
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(no) : nullptr;
    ProjectTitle* title = list ? list->getTitle(id) : nullptr;
    return title && getTitlePathIsExist(static_cast<int>(title->getType()), title->getPath());
}

bool NextSceneManager::getLogoPathIsExist(std::wstring path) const {
    ILogoLibrary* library = mLinks ? mLinks->getLogoLibrary() : nullptr;
    IPathManagerEx* paths = mLinks ? mLinks->getPathManager() : nullptr;
    ILogoLibraryEntry* entry = library && paths ? library->get(path) : nullptr;
    return entry && fileExists(paths->getLogosPath() + L"/" + entry->getMiddlePath());
}

bool NextSceneManager::getLogoIsExist(LOGO_NO_t no, int id) const {
    IProjectLogoListManager* list = mLinks ? mLinks->getLogoList(no) : nullptr;
    ProjectLogo* logo = list ? list->getLogo(id) : nullptr;
    return logo && getLogoPathIsExist(logo->getPath());
}

// ---------------------------------------------------------------------------------------------
// Live state from a project scene

bool NextSceneManager::selectScene(int id) {
    Guard g(mMutex);
    miISelectedSceneID = id;
    if (!mLinks)
        return false;
    IProjectSceneListManager* scenes = mLinks->getSceneList();
    IProjectLogoListManager* logo1 = mLinks->getLogoList(KeyDefine::LOGO1);
    IProjectLogoListManager* logo2 = mLinks->getLogoList(KeyDefine::LOGO2);
    IProjectTitleListManager* title1 = mLinks->getTitleList(KeyDefine::TITLE1);
    IProjectTitleListManager* title2 = mLinks->getTitleList(KeyDefine::TITLE2);
    ILogoLibrary* logos = mLinks->getLogoLibrary();
    ITitleLibrary* resources = mLinks->getTitleResourceLibrary();
    ITitleLibrary* images = mLinks->getTitleImageLibrary();
    if (!scenes || !logo1 || !logo2 || !title1 || !title2 || !logos || !resources || !images)
        return false;
    ProjectScene* scene = scenes->getScene(id);
    if (!scene)
        return false;
    getSceneData(scene);
    getLogosData(logo1, logo2);
    getTitleData(KeyDefine::TITLE1, title1, resources, images);
    getTitleData(KeyDefine::TITLE2, title2, resources, images);
    ProjectEffectPattern* pattern = getProjectEffectPattern(miTheEffect);
    if (!pattern)
        return false;
    pattern->setSceneItemEffect(mSceneItemEffect);
    pattern->save();
    return true;
}

void NextSceneManager::getSceneData(const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (setup && !setup->getLogoIsProtected(KeyDefine::LOGO1))
        setLogoData(KeyDefine::LOGO1, scene);
    if (setup && !setup->getLogoIsProtected(KeyDefine::LOGO2))
        setLogoData(KeyDefine::LOGO2, scene);
    if (setup && !setup->getTitleIsProtected(KeyDefine::TITLE1))
        setTitleData(KeyDefine::TITLE1, scene);
    if (setup && !setup->getTitleIsProtected(KeyDefine::TITLE2))
        setTitleData(KeyDefine::TITLE2, scene);
    setInput(scene);
    setEffect(scene);
    setEffectBGInput(scene);
    setEffectFGInput(KeyDefine::FG1, scene);
    setEffectFGInput(KeyDefine::FG2, scene);
    setAuxData(scene);
    miTheCameraSs = scene->getBGSnapShot();
    mbIsCamSsExist = scene->getIsBGSnapShotExist();
    miTheTrans = scene->getTrans();
    msCamUUID = CommonFunction::intToStringType(scene->getInput());
    mftitle1PosX = 0.0f;
    mftitle1PosY = 0.0f;
    mbIsTransExist = scene->getIsTransExist();
    mbIsCamSsDisplay = scene->getIsEffectDisplay();
    mfTransSpeed = scene->getTranlationType();
    miLastSs = scene->getLastSnapShotID();
}

void NextSceneManager::setTitleData(TITLE_NO_t no, const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const int id = scene->getTitle(no);
    layerFromScene(titleLayer(no, *setup), *setup, id, id >= 0 && getTitleIsExist(no, id),
                   scene->getIsTitleDisplay(no), scene->getIsTitleExist(no));
}

void NextSceneManager::setLogoData(LOGO_NO_t no, const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const int id = scene->getLogo(no);
    layerFromScene(logoLayer(no, *setup), *setup, id, id >= 0 && getLogoIsExist(no, id),
                   scene->getIsLogoDisplay(no), scene->getIsLogoExist(no));
}

void NextSceneManager::setInput(const ProjectScene* scene) {
    miISelectedInputID = getInputIsExist(scene->getInput()) ? scene->getInput() : -1;
}

void NextSceneManager::setEffectBGInput(const ProjectScene* scene) {
    mBGInput = getInputIsExist(scene->getInput()) ? scene->getInput() : -1;
}

void NextSceneManager::setEffectFGInput(FG_NO_t no, const ProjectScene* scene) {
    const int id = scene->getEffectFGInput(no);
    mFGInputArray[no == KeyDefine::FG1 ? 0 : 1] = getInputIsExist(id) ? id : -1;
}

void NextSceneManager::setEffect(const ProjectScene* scene) {
    if (getEffectIsExist(scene->getEffect())) {
        miTheEffect = scene->getEffect();
        mbIsEffectExist = scene->getIsEffectExist();
        mbIsEffectDisplay = scene->getIsEffectDisplay();
        mBGSnapShotInfo = scene->getBGSnapShotInfo();
        mFGSnapShotInfoArray[0] = scene->getFGSnapShotInfo(KeyDefine::FG1);
        mFGSnapShotInfoArray[1] = scene->getFGSnapShotInfo(KeyDefine::FG2);
        mSceneItemEffect = scene->getSceneItemEffect();
        return;
    }
    miTheEffect = -1;
    mbIsEffectExist = false;
    mbIsEffectDisplay = false;
    mBGSnapShotInfo = scene->getBGSnapShotInfo();
    mFGSnapShotInfoArray = {{{-1, false}, {-1, false}}};
}

void NextSceneManager::setAuxData(const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup || setup->getIsLocked())
        return;
    const int id = scene->getAux();
    if (id < 0) {
        miTheAux = -1;
        mbIsAuxExist = false;
        mbIsAuxDisplay = true;
    } else if (getAuxPointIsExist(id)) {
        miTheAux = id;
        mbIsAuxExist = scene->getIsAuxExist();
        mbIsAuxDisplay = scene->getIsAuxDisplay();
    } else {
        miTheAux = id;
        mbIsAuxExist = true;
        mbIsAuxDisplay = false;
    }
    setup->setAuxSelected(miTheAux);
    setup->save();
}

void NextSceneManager::getLogosData(IProjectLogoListManager* logo1, IProjectLogoListManager* logo2) {
    ProjectLogo* first = logo1->getLogo(miLogo1);
    if (!first)
        return;
    mflogo1PosX = first->getPosX();
    mflogo1PosY = first->getPosY();
    if (ProjectLogo* second = logo2->getLogo(miLogo2)) {
        mflogo2PosX = second->getPosX();
        mflogo2PoxY = second->getPosY();
    }
}

void NextSceneManager::getTitleData(TITLE_NO_t no, IProjectTitleListManager* list, ITitleLibrary* resources,
                                    ITitleLibrary* images) {
    ProjectTitle* title = list->getTitle(titleID(no));
    if (!title)
        return;
    const int type = static_cast<int>(title->getType());
    ITitleLibraryEntry* entry = nullptr;
    if (type == kTitleKindImage)
        entry = images->getTitle(title->getPath());
    else if (type == kTitleKindResource)
        entry = resources->getTitle(title->getPath());
    titleValue(no, KeyDefine::TITLE_PROP_CLIP) = entry ? entry->getClip() : 0.0f;
    titleValue(no, KeyDefine::TITLE_PROP_GAIN) = entry ? entry->getGain() : 0.0f;
    titleValue(no, KeyDefine::TITLE_PROP_DENSITY) = entry ? entry->getDensity() : kDefaultTitleDensity;
}

bool NextSceneManager::selectInput(int id) {
    Guard g(mMutex);
    const int value = getInputIsExist(id) ? id : -1;
    miISelectedInputID = value;
    mBGInput = value;
    return true;
}

bool NextSceneManager::selectEffectBGInput(int id) {
    return selectInput(id);
}

bool NextSceneManager::selectEffectFGInput(FG_NO_t no, int id) {
    if (no != KeyDefine::FG1 && no != KeyDefine::FG2)
        return false;
    Guard g(mMutex);
    mFGInputArray[no] = getInputIsExist(id) ? id : -1;
    return true;
}

bool NextSceneManager::selectEffect(int id) {
    Guard g(mMutex);
    miTheEffect = id;
    mbIsEffectExist = true;
    mBGInput = miISelectedInputID;
    ProjectEffectPattern* pattern = getProjectEffectPattern(id);
    if (!pattern)
        return false;
    mSceneItemEffect = pattern->getSceneItemEffect();
    return true;
}

void NextSceneManager::setCurrentSceneTitle(ProjectScene& scene, TITLE_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    if (setup && setup->getTitleIsProtected(no)) {
        const int held = setup->getTitleSelected(no);
        scene.setIsTitleDisplay(no, setup->getIsTitleDisplay(no));
        scene.setTitle(no, held);
        scene.setIsTitleExist(no, held >= 0);
        return;
    }
    scene.setIsTitleDisplay(no, isFirst(no) ? mbisTitle1Display : mbisTitle2Display);
    scene.setTitle(no, isFirst(no) ? miTitle1 : miTitle2);
    scene.setIsTitleExist(no, isFirst(no) ? mbIsTitle1Exist : mbIsTitle2Exist);
}

void NextSceneManager::setCurrentSceneLogo(ProjectScene& scene, LOGO_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    if (setup && setup->getLogoIsProtected(no)) {
        const int held = setup->getLogoSelected(no);
        scene.setIsLogoDisplay(no, setup->getIsLogoDisplay(no));
        scene.setLogo(no, held);
        scene.setIsLogoExist(no, held >= 0);
        return;
    }
    scene.setIsLogoDisplay(no, isFirst(no) ? mbisLogo1Display : mbisLogo2Display);
    scene.setLogo(no, isFirst(no) ? miLogo1 : miLogo2);
    scene.setIsLogoExist(no, isFirst(no) ? mbIsLogo1Exist : mbIsLogo2Exist);
}

bool NextSceneManager::setCurrentScene(ProjectScene& scene) const {
    Guard g(mMutex);
    scene.setAux(miTheAux);
    scene.setEffect(miTheEffect);
    scene.setEffectFGInput(KeyDefine::FG1, mFGInputArray[0]);
    scene.setEffectFGInput(KeyDefine::FG2, mFGInputArray[1]);
    scene.setInput(miISelectedInputID);
    scene.setIsAuxDisplay(mbIsAuxDisplay);
    scene.setIsAuxExist(mbIsAuxExist);
    scene.setIsEffectDisplay(mbIsEffectDisplay);
    scene.setIsEffectExist(mbIsEffectExist);
    scene.setIsTransExist(mbIsTransExist);
    scene.setTranslationType(mfTransSpeed);
    setCurrentSceneTitle(scene, KeyDefine::TITLE1);
    setCurrentSceneTitle(scene, KeyDefine::TITLE2);
    setCurrentSceneLogo(scene, KeyDefine::LOGO1);
    setCurrentSceneLogo(scene, KeyDefine::LOGO2);
    scene.setTrans(miTheTrans);
    scene.setBGSnapShotInfo(mBGSnapShotInfo);
    scene.setFGSnapShotInfo(KeyDefine::FG1, mFGSnapShotInfoArray[0]);
    scene.setFGSnapShotInfo(KeyDefine::FG2, mFGSnapShotInfoArray[1]);
    scene.setSceneItemEffect(mSceneItemEffect);
    scene.setAutoTrackDisableOthers(mAutoTrackDisableOthers);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Key, title and logo property edits

bool NextSceneManager::changeFGProp(const SceneCommonDefine::tagFGProp& prop) {
    Guard g(mMutex);
    mSceneItemEffect.SetFGProp(prop);
    ProjectEffectPattern* pattern = getProjectEffectPattern(miTheEffect);
    if (!pattern)
        return false;
    pattern->setFGProp(prop);
    if (prop.bIsSave)
        pattern->save();
    return true;
}

bool NextSceneManager::changeChromakeyCcParam(const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) {
    return changeChromakeyCcParam(KeyDefine::FG1, cc);
}

// An edit of FG2's colour cancel must land in FG2: the panel edits either key.
bool NextSceneManager::changeChromakeyCcParam(FG_NO_t no,
                                              const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) {
    if (no != KeyDefine::FG1 && no != KeyDefine::FG2)
        return false;
    Guard g(mMutex);
    (no == KeyDefine::FG1 ? mSceneItemEffect.fg1 : mSceneItemEffect.fg2).chromakey.ccParam = cc;
    ProjectEffectPattern* pattern = getProjectEffectPattern(miTheEffect);
    if (!pattern)
        return false;
    pattern->setFGChromakeyCcParam(no, cc);
    pattern->save();
    return true;
}

void NextSceneManager::setTitleProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    if (id == KeyDefine::TITLE_PROP_CLIP || id == KeyDefine::TITLE_PROP_GAIN ||
        id == KeyDefine::TITLE_PROP_DENSITY)
        titleValue(no, id) = value;
    setTitleProp(no, id, value, setup->getTitleIsProtected(no));
}

void NextSceneManager::setTitleProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                    bool useProtected) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(no) : nullptr;
    if (!setup || !list)
        return;
    const int titleId = useProtected ? setup->getTitleSelected(no) : getTitleID(no);
    ProjectTitle* title = list->getTitle(titleId);
    if (!title)
        return;
    switch (static_cast<int>(title->getType())) {
    case 1: // input
    case 4: // colour bar
    case 5: // black
        setTitleCaseAnimationProp(no, id, value, title);
        break;
    case kTitleKindImage:
        setTitleCaseImageProp(id, value, title->getPath());
        break;
    case kTitleKindResource:
        setTitleCaseResourceProp(id, value, title->getPath());
        break;
    default:
        break;
    }
}

void NextSceneManager::setTitleCaseAnimationProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                                 ProjectTitle* title) {
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(no) : nullptr;
    if (!list)
        return;
    title->setProp(id, value);
    list->save();
    checkTitleListProp(no, id, value, title->getPortNum());
}

// A title that keys a camera input carries the key values of that input in both title lists.
void NextSceneManager::checkTitleListProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                          int port) {
    const TITLE_NO_t other = isFirst(no) ? KeyDefine::TITLE2 : KeyDefine::TITLE1;
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(other) : nullptr;
    if (!list)
        return;
    std::map<int, ProjectTitle*>* titles = list->getProjectTitleList();
    if (!titles)
        return;
    for (auto& entry : *titles) {
        if (entry.second && entry.second->getPortNum() == port) {
            entry.second->setProp(id, value);
            list->save();
        }
    }
}

void NextSceneManager::setTitleCaseImageProp(KeyDefine::TITLE_PROP_ID_t id, float value, std::wstring path) {
    ITitleLibrary* library = mLinks ? mLinks->getTitleImageLibrary() : nullptr;
    ITitleLibraryEntry* entry = library ? library->getTitle(path) : nullptr;
    if (!entry)
        return;
    entry->setProp(id, value);
    entry->save();
}

void NextSceneManager::setTitleCaseResourceProp(KeyDefine::TITLE_PROP_ID_t id, float value,
                                                std::wstring path) {
    if (!mLinks || !mLinks->getTitleResourceLibrary())
        return;
    ITitleArchiveProps* archives = mLinks->getArchiveManager();
    IPathManagerEx* paths = mLinks->getPathManager();
    if (!archives || !paths)
        return;
    const std::string archive =
        CommonFunction::wstringToStringType(paths->getTitleResourcesPath() + L"/" + path);
    archives->modifyProp(id, archive, CommonFunction::floatToStringType(value));
}

bool NextSceneManager::changeLogoPos(LOGO_NO_t no, float x, float y) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return false;
    (isFirst(no) ? mflogo1PosX : mflogo2PosX) = x;
    (isFirst(no) ? mflogo1PosY : mflogo2PoxY) = y;
    setLogoPos(no, x, y, setup->getLogoIsProtected(no));
    return true;
}

void NextSceneManager::setLogoPos(LOGO_NO_t no, float x, float y, bool useProtected) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    IProjectLogoListManager* list = mLinks ? mLinks->getLogoList(no) : nullptr;
    if (!setup || !list || !mLinks->getLogoLibrary())
        return;
    const int logoId = useProtected ? setup->getLogoSelected(no) : getLogoID(no);
    ProjectLogo* logo = list->getLogo(logoId);
    if (!logo)
        return;
    logo->setPosX(x);
    logo->setPosY(y);
    list->save();
}
