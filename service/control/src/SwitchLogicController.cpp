#include <svccontrol/SwitchLogicController.h>

#include <cmnfw/IPathManagerEx.h>
#include <svcdata/IAudioInputListData.h>
#include <svcdata/IAudioMixerData.h>
#include <svcdata/IAudioSetupData.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneLinks.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>

#include <algorithm>
#include <cmath>

using namespace SwitchValues;

namespace {

// Chroma-key levels within this distance are the same key for a transition.
constexpr float kChromaTolerance = 0.05f;

bool isStillInputType(int type) {
    return type == SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE ||
           type == SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE;
}

} // namespace

SwitchLogicController::SwitchLogicController() : SwitchLogicController(IDataListManager::getInstance()) {}

SwitchLogicController::SwitchLogicController(IDataListManager* registry) : mRegistry(registry) {
    if (mRegistry)
        mRegistry->initialize();
}

ISystemSetup* SwitchLogicController::getSystemSetupInstance() const {
    return mRegistry ? mRegistry->getSystemSetupInstance() : nullptr;
}

ICurrentStatusListManager* SwitchLogicController::getCurrentStatusStore() const {
    return mRegistry ? mRegistry->getCurrentStatusInstance() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Transition and keys

bool SwitchLogicController::getInputIsStill(int id) {
    SceneItemReaders::InputInfo in;
    if (!mRegistry || !SceneItemReaders::readInput(mRegistry->getProjectInputSerializerInstance(), id, in))
        return false;
    return isStillInputType(in.type);
}

int SwitchLogicController::getTransTypeForBkgd(int kind, const INextSceneManager* pgm,
                                               const INextSceneManager* next) {
    if (!pgm || !next)
        return kind;
    const int a = pgm->getSelectedInputID();
    const int b = next->getSelectedInputID();
    if (getInputIsStill(a) && getInputIsStill(b) && a != b)
        return TRANS_CUT;
    return kind;
}

bool SwitchLogicController::judgeFGIsCut(KeyDefine::FG_NO_t fg, const INextSceneManager* pgm,
                                         const INextSceneManager* next) {
    if (!pgm || !next)
        return false;
    if (pgm->getFGInputID(fg) != next->getFGInputID(fg))
        return true;
    const auto& p = fg == KeyDefine::FG1 ? pgm->getSceneItemEffect().fg1 : pgm->getSceneItemEffect().fg2;
    const auto& n = fg == KeyDefine::FG1 ? next->getSceneItemEffect().fg1 : next->getSceneItemEffect().fg2;
    // Exact comparisons treat a NaN as a difference.
    auto differ = [](float a, float b) { return !(a == b); };
    auto farApart = [](float a, float b) { return std::fabs(a - b) > kChromaTolerance; };
    if (p.bIsKeyOn != n.bIsKeyOn)
        return true;
    if (p.chromakey.bColorCancel != n.chromakey.bColorCancel)
        return true;
    if (farApart(p.chromakey.fClip, n.chromakey.fClip) || farApart(p.chromakey.fGain, n.chromakey.fGain) ||
        farApart(p.chromakey.fHue, n.chromakey.fHue))
        return true;
    if (differ(p.chromakey.fDensity, n.chromakey.fDensity) || differ(p.density.fDensity, n.density.fDensity))
        return true;
    const auto& pc = p.crop.cropParam;
    const auto& nc = n.crop.cropParam;
    if (p.crop.bIsOn != n.crop.bIsOn || differ(pc.fLeft, nc.fLeft) || differ(pc.fRight, nc.fRight) ||
        differ(pc.fTop, nc.fTop) || differ(pc.fBottom, nc.fBottom))
        return true;
    const auto& pb = p.border;
    const auto& nb = n.border;
    return pb.bIsOn != nb.bIsOn || differ(pb.fWidth, nb.fWidth) ||
           differ(pb.colorParam.fLum, nb.colorParam.fLum) || differ(pb.colorParam.fSat, nb.colorParam.fSat) ||
           differ(pb.colorParam.fHue, nb.colorParam.fHue);
}

// ---------------------------------------------------------------------------------------------
// Crosspoints and embedded audio

void SwitchLogicController::getInputXptType(int id, int& type, int& port) {
    SceneItemReaders::InputInfo in;
    if (!mRegistry || !SceneItemReaders::readInput(mRegistry->getProjectInputSerializerInstance(), id, in))
        return;
    type = in.type;
    port = in.port;
}

bool SwitchLogicController::getInputXpid(int id, int& port) {
    SceneItemReaders::InputInfo in;
    if (!mRegistry || !SceneItemReaders::readInput(mRegistry->getProjectInputSerializerInstance(), id, in))
        return false;
    port = in.port;
    return true;
}

int SwitchLogicController::getInputXptEnum(int id) {
    if (id < 0)
        return XPID_BLACK;
    int type = -1, port = -1;
    getInputXptType(id, type, port);
    if (isStillInputType(type))
        return XPID_BKGD_FM;
    if (type > SceneCommonDefine::COMMON_INPUT_BLACK)
        return XPID_MEDIAPLAYER;
    return port >= 0 ? port : XPID_BLACK;
}

int SwitchLogicController::getEmbeddedInputXptEnum(const INextSceneManager* scene) {
    if (!scene)
        return XPID_BLACK;
    if (scene->getAuxIsExist()) {
        int type = 0, input = -1;
        std::wstring path;
        getAuxInfo(scene->getAuxID(), type, input, path);
        if (type > SceneCommonDefine::AUX_BLACK)
            return XPID_MEDIAPLAYER;
    }
    if (!scene->getIsEffectExist())
        return getInputXptEnum(scene->getSelectedInputID());
    const auto& effect = scene->getSceneItemEffect();
    if ((effect.fg1.bIsKeyOn && getInputXptEnum(scene->getFGInputID(KeyDefine::FG1)) == XPID_MEDIAPLAYER) ||
        (effect.fg2.bIsKeyOn && getInputXptEnum(scene->getFGInputID(KeyDefine::FG2)) == XPID_MEDIAPLAYER))
        return XPID_MEDIAPLAYER;
    return getInputXptEnum(scene->getBGInputID());
}

bool SwitchLogicController::getIsEmbeddedAudio(int source) {
    ISystemSetup* setup = getSystemSetupInstance();
    if (!setup)
        return false;
    const int connector = setup->getConnector(source);
    return connector == SystemSetupDef::SYSTEM_CONNECTOR_SDI ||
           connector == SystemSetupDef::SYSTEM_CONNECTOR_HDMI;
}

bool SwitchLogicController::getEmbeddedAudioStatus(int source) {
    return SceneItemReaders::embeddedAudioAssigned(getCurrentStatusStore(), source);
}

void SwitchLogicController::getEmbeddedAudioChannelOn(AUDIO_DEVICE_RETURN::_tagChannelOn& on) {
    if (!mRegistry)
        return;
    ICurrentStatusListManager* store = getCurrentStatusStore();
    if (mRegistry->getAudioInputListDataInstance() && SceneItemReaders::hasStatus(store)) {
        on.bFader1 = SceneItemReaders::faderAssigned(store, 0);
        on.bFader2 = SceneItemReaders::faderAssigned(store, 1);
        on.bFader3 = SceneItemReaders::faderAssigned(store, 2);
        on.bFader4 = SceneItemReaders::faderAssigned(store, 3);
    }
    if (IAudioSetupData* setup = mRegistry->getAudioSetupDataInstance()) {
        on.bPGM = setup->getInputIsPGMOut(4);
        on.bMIX = setup->getInputIsMIXOut(4);
    }
}

void SwitchLogicController::getEmbeddedAudioLevel(AUDIO_DEVICE_RETURN::_tagChannelLevel& level) {
    if (!mRegistry)
        return;
    ICurrentStatusListManager* store = getCurrentStatusStore();
    IAudioMixerData* mixer = mRegistry->getAudioMixerDataInstance();
    if (!mixer || !SceneItemReaders::hasStatus(store))
        return;
    level.iFader1 = SceneItemReaders::faderLevel(store, 0);
    level.iFader2 = SceneItemReaders::faderLevel(store, 1);
    level.iFader3 = SceneItemReaders::faderLevel(store, 2);
    level.iFader4 = SceneItemReaders::faderLevel(store, 3);
    level.iPGM = static_cast<int32_t>(mixer->getPGMFaderLevel());
    level.iMIX = static_cast<int32_t>(mixer->getMIXFaderLevel());
}

int SwitchLogicController::getEmbeddedAudioConverg(double seconds) {
    ISystemSetup* setup = getSystemSetupInstance();
    if (!setup)
        return 0;
    switch (setup->getSystemFormat()) {
    case SystemSetupDef::SYSTEM_FORMAT_50:
        return static_cast<int>(seconds * 50);
    case SystemSetupDef::SYSTEM_FORMAT_60:
        return static_cast<int>(seconds * 60);
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Tally and GPI

void SwitchLogicController::getInputPortIDVectorForCameraTally(std::vector<int>& ports,
                                                               const INextSceneManager* scene, bool isPGM) {
    ISystemSetup* setup = getSystemSetupInstance();
    if (!setup || !scene)
        return;
    std::vector<int> ids;
    if (scene->getIsEffectExist()) {
        ids.push_back(scene->getBGInputID());
        const auto& effect = scene->getSceneItemEffect();
        if (effect.fg1.bIsKeyOn)
            ids.push_back(scene->getFGInputID(KeyDefine::FG1));
        if (effect.fg2.bIsKeyOn)
            ids.push_back(scene->getFGInputID(KeyDefine::FG2));
    } else {
        ids.push_back(scene->getSelectedInputID());
    }
    std::vector<int> found;
    for (int id : ids) {
        int port = 0;
        if (getInputXpid(id, port))
            found.push_back(port);
    }
    for (KeyDefine::TITLE_NO_t layer : {KeyDefine::TITLE1, KeyDefine::TITLE2}) {
        int id = -1;
        bool counted = false;
        if (isPGM) {
            id = scene->getTitleID(layer);
            counted = scene->getIsTitleExist(layer) && scene->getIsTitleDisplay(layer);
        } else {
            id = setup->getTitleSelected(layer);
            counted = id >= 0 && setup->getIsTitleDisplay(layer);
        }
        int port = 0;
        if (counted && getTitleXpid(layer, id, port))
            found.push_back(port);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    ports.insert(ports.end(), found.begin(), found.end());
}

int SwitchLogicController::getGPIOutData(const std::vector<int>& ports, bool isPGM) {
    ISystemSetup* setup = getSystemSetupInstance();
    if (!setup)
        return 0;
    int bits = 0;
    for (unsigned output = 0; output < 4; ++output) {
        const int function = setup->getGPIFunctionOut(output);
        for (int port : ports) {
            if (port < 0)
                port = XPID_BLACK;
            if (port > XPID_PORT5)
                continue;
            if ((isPGM ? port + 1 : port + 7) == function) {
                bits |= 1 << output;
                break;
            }
        }
    }
    return bits;
}

int SwitchLogicController::getGPIOutData(const INextSceneManager* pgm, const INextSceneManager* next,
                                         bool atTake) {
    std::vector<int> pgmPorts, nextPorts;
    if (atTake) {
        getInputPortIDVectorForCameraTally(pgmPorts, next, false);
        nextPorts = pgmPorts;
    } else {
        getInputPortIDVectorForCameraTally(pgmPorts, pgm, true);
        getInputPortIDVectorForCameraTally(nextPorts, next, false);
    }
    return getGPIOutData(pgmPorts, true) | getGPIOutData(nextPorts, false);
}

// ---------------------------------------------------------------------------------------------
// Frame-memory outputs

int SwitchLogicController::getFMTitleOutNum(int slot) {
    return slot >= 0 && slot <= 3 ? slot + 1 : 1;
}
int SwitchLogicController::getFMLogoOutNum(int slot) {
    return slot >= 0 && slot <= 3 ? slot + 9 : 9;
}
int SwitchLogicController::getFMBKGDOutNum(int slot) {
    return slot == 4 || slot == 5 ? slot + 1 : 5;
}

// ---------------------------------------------------------------------------------------------
// Titles, logos and AUX

int SwitchLogicController::getTitleType(KeyDefine::TITLE_NO_t title, int id) {
    SceneItemReaders::TitleInfo t;
    if (!mRegistry || !SceneItemReaders::readTitle(mRegistry->getProjectTitleListInstance(title), id, t))
        return -1;
    return t.type;
}

void SwitchLogicController::getTitleInfo(KeyDefine::TITLE_NO_t title, int id, KeyDefine::TitleInfo_t& info) {
    SceneItemReaders::TitleInfo t;
    if (!mRegistry || !SceneItemReaders::readTitle(mRegistry->getProjectTitleListInstance(title), id, t))
        return;
    switch (t.type) {
    case SceneCommonDefine::TitleType_unknow:
        return;
    case SceneCommonDefine::TitleType_image:
        getImageTitleInfo(t.path, info);
        return;
    case SceneCommonDefine::TitleType_resource:
        getResourceTitleInfo(t.path, info);
        return;
    default:
        info = t.info;
        return;
    }
}

bool SwitchLogicController::getTitleXpid(KeyDefine::TITLE_NO_t title, int id, int& port) {
    SceneItemReaders::TitleInfo t;
    if (!mRegistry || !SceneItemReaders::readTitle(mRegistry->getProjectTitleListInstance(title), id, t))
        return false;
    if (t.type != SceneCommonDefine::TitleType_input && t.type != SceneCommonDefine::TitleType_colorbar &&
        t.type != SceneCommonDefine::TitleType_black)
        return false;
    port = t.port;
    return true;
}

void SwitchLogicController::getTitlePath(KeyDefine::TITLE_NO_t title, int id, std::wstring& path) {
    SceneItemReaders::TitleInfo t;
    if (!mRegistry || !SceneItemReaders::readTitle(mRegistry->getProjectTitleListInstance(title), id, t))
        return;
    if (t.type == SceneCommonDefine::TitleType_image)
        getImageTitlePath(t.path, path);
    else if (t.type == SceneCommonDefine::TitleType_resource)
        getResourceTitlePath(t.path, path);
}

namespace {

ITitleLibraryEntry* libraryTitle(bool image, const std::wstring& path) {
    INextSceneLinks* links = getNextSceneLinks();
    ITitleLibrary* library = !links  ? nullptr
                             : image ? links->getTitleImageLibrary()
                                     : links->getTitleResourceLibrary();
    return library ? library->getTitle(path) : nullptr;
}

void infoOf(ITitleLibraryEntry* entry, KeyDefine::TitleInfo_t& info) {
    if (!entry)
        return;
    info.fClip = entry->getClip();
    info.fGain = entry->getGain();
    info.fDensity = entry->getDensity();
}

} // namespace

void SwitchLogicController::getImageTitleInfo(const std::wstring& path, KeyDefine::TitleInfo_t& info) {
    if (mRegistry)
        infoOf(libraryTitle(true, path), info);
}

void SwitchLogicController::getResourceTitleInfo(const std::wstring& path, KeyDefine::TitleInfo_t& info) {
    if (mRegistry)
        infoOf(libraryTitle(false, path), info);
}

void SwitchLogicController::getImageTitlePath(const std::wstring& path, std::wstring& out) {
    ITitleLibraryEntry* entry = mRegistry ? libraryTitle(true, path) : nullptr;
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    if (entry && paths)
        out = paths->getTitleImagesPath() + L"/" + entry->getMiddleImagePath();
}

void SwitchLogicController::getResourceTitlePath(const std::wstring& path, std::wstring& out) {
    if (ITitleLibraryEntry* entry = mRegistry ? libraryTitle(false, path) : nullptr)
        out = entry->getMiddleImagePath();
}

void SwitchLogicController::getLogoPosition(KeyDefine::LOGO_NO_t logo, int id, float& x, float& y) {
    SceneItemReaders::LogoInfo l;
    if (!mRegistry || !SceneItemReaders::readLogo(mRegistry->getProjectLogoListInstance(logo), id, l))
        return;
    x = l.x;
    y = l.y;
}

void SwitchLogicController::getLogoPath(KeyDefine::LOGO_NO_t logo, int id, std::wstring& path) {
    SceneItemReaders::LogoInfo l;
    if (!mRegistry || !SceneItemReaders::readLogo(mRegistry->getProjectLogoListInstance(logo), id, l))
        return;
    INextSceneLinks* links = getNextSceneLinks();
    ILogoLibrary* library = links ? links->getLogoLibrary() : nullptr;
    ILogoLibraryEntry* entry = library ? library->get(l.path) : nullptr;
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    if (entry && paths)
        path = paths->getLogosPath() + L"/" + entry->getMiddlePath();
}

void SwitchLogicController::getAuxInfo(int id, int& type, int& inputId, std::wstring& path) {
    SceneItemReaders::AuxInfo a;
    if (!mRegistry || !SceneItemReaders::readAux(mRegistry->getProjectAuxSerializerInstance(), id, a))
        return;
    type = a.type;
    inputId = a.inputId;
    if (a.type == SceneCommonDefine::AUX_TITLERESOURCE)
        getResourceTitlePath(a.path, path);
    else if (a.type == SceneCommonDefine::AUX_TITLEIMAGE)
        getImageTitlePath(a.path, path);
}

// ---------------------------------------------------------------------------------------------
// Scene item

void SwitchLogicController::convertFromNextData(const INextSceneManager* scene,
                                                SceneCommonDefine::tagSceneItem& item) {
    SceneCommonDefine::tagSceneItem read = item;
    if (!SceneItemReaders::readSceneItem(scene, read))
        return;
    // The fields the scene does not fill stay as the caller's record has them.
    read.iClientID = item.iClientID;
    read.bSpare = item.bSpare;
    read.bIsFileWarningExist = item.bIsFileWarningExist;
    read.iBGInput = item.iBGInput;
    read.wstrEffectCurrentSelect = item.wstrEffectCurrentSelect;
    read.eTranslationType = item.eTranslationType;
    read.iLastSnapShotID = item.iLastSnapShotID;
    item = read;
    setLogostoSceneItem(item);
}

void SwitchLogicController::setLogostoSceneItem(SceneCommonDefine::tagSceneItem& item) {
    float x = 0.0f, y = 0.0f;
    getLogoPosition(KeyDefine::LOGO1, item.iLogo1, x, y);
    item.fLogo1PosX = x;
    item.fLogo1PosY = y;
    x = y = 0.0f;
    getLogoPosition(KeyDefine::LOGO2, item.iLogo2, x, y);
    item.fLogo2PosX = x;
    item.fLogo2PosY = y;
}
