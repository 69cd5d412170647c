#include "CurrentStatusListManager.h"

#include "OldFormValues.h"
#include "PanelStateNode.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/XMLLoader.h>
#include <payload/SceneCommonDefine.h>

#include <boost/serialization/nvp.hpp>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

const char* const kModule = "CurrentStatusListManager";

// Level attributes: the decimal digits up to the first other character ("194.5" gives 194).
int levelOf(const std::string& text) {
    return oldform::toInt(text);
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value written into a new file's "NEXT"/"PGM" node; false for attributes it leaves out.
bool defaultNodeValue(const std::string& element, const std::string& attribute, std::string& value) {
    const bool pip = element == "PIP1" || element == "PIP2";
    if (attribute.rfind("is", 0) == 0 || attribute == "enable") {
        if (pip && attribute != "isSsExist")
            return false;
        value = "false";
        return true;
    }
    if (pip) {
        if (attribute == "posX" || attribute == "posY") {
            value = "0";
            return true;
        }
        if (attribute == "snapshot" || attribute == "width" || attribute == "height" ||
            attribute == "input") {
            value = "-1";
            return true;
        }
        return false;
    }
    if ((element == "trans" && attribute == "id") || (element == "cam" && attribute == "snapshot")) {
        value = "1";
        return true;
    }
    if (element == "effect" && attribute == "size") {
        value = CommonFunction::sizeToString(SceneCommonDefine::EFFECT_SIZE_MIDDLE);
        return true;
    }
    value = "-1";
    return true;
}

} // namespace

CurrentStatusListManager::CurrentStatusListManager() = default;

CurrentStatusListManager::~CurrentStatusListManager() {
    delete mXmlLoader;
    delete mCurrentStatus;
}

void CurrentStatusListManager::releaseCurrentStatus() {
    delete mCurrentStatus;
    mCurrentStatus = nullptr;
}

bool CurrentStatusListManager::initialize(std::wstring path) {
    if (!mXmlLoader) {
        mXmlLoader = new XMLLoader;
        mXmlLoader->setFileMode(kFileMode);
    }
    mOldFilePath = CommonFunction::wstringToStringType(path);
    return BSXMLLoadByOldName(mOldFilePath, *this) == 0;
}

bool CurrentStatusListManager::save() {
    return BSXMLWriteByOldName(mOldFilePath, *this) == 0;
}

void CurrentStatusListManager::resetCurrentStatus(std::string tab, bool flag) {
    if (mCurrentStatus)
        mCurrentStatus->resetCurrentData(std::move(tab), flag);
}

bool BSXMLReadOldForm(CurrentStatusListManager& manager, const std::string& oldPath) {
    return manager.loadCurrentStatusXml(oldPath);
}

bool CurrentStatusListManager::loadCurrentStatusXml(std::string path) {
    delete mCurrentStatus;
    mCurrentStatus = new CurrentStatus;
    if (!mXmlLoader) {
        mXmlLoader = new XMLLoader;
        mXmlLoader->setFileMode(kFileMode);
    }
    if (mXmlLoader->load(path)) {
        CurrentStatusInfo_t info;
        mXmlLoader->selectRootNode();
        info.defaultProjectID = mXmlLoader->getAttribute("defaultProject", "id");
        info.checkDialog = mXmlLoader->getAttribute("ShowFileOption", "CheckDialog");
        mDefaultProjectID = oldform::toInt(info.defaultProjectID);
        mCheckBoxIsDisplay = oldform::toBool(info.checkDialog);
        loadMainPanelFromXml(&info);
        loadSubPanelFromXml(&info);
        setCurrentStatusAttribute(&info);
        loadStreamingXml();
        loadCameraInfoXml();
        loadChromakeyInfo();
        return true;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 || errno != ENOENT) {
        // A file that exists but does not parse is left alone (it may be repairable by hand, and it
        // may hold the streaming key): a failed read, not a start from defaults.
        LOG_EVENT(kModule, 446, "file:" + path + " unreadable", 3);
        return false;
    }
    // First start: the older file's skeleton with its default nodes; the B file is written by the
    // caller once this succeeded.
    CommonFunction::createDir(path);
    if (!mXmlLoader->createEmptyXML(path))
        LOG_EVENT(kModule, 446, "file:" + path + " cannot be created", 3);
    else
        createNewXmlNode();
    return true;
}

void CurrentStatusListManager::loadMainPanelFromXml(CurrentStatusInfo_t* info) {
    if (!info)
        return;
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("mainPanel"))
        return;
    info->mainType = mXmlLoader->getAttribute("inputSceneTab", "type");
    info->inputSelected = mXmlLoader->getAttribute("input", "selected");
    info->pip1InputSelected = mXmlLoader->getAttribute("PIP1input", "selected");
    info->pip2InputSelected = mXmlLoader->getAttribute("PIP2input", "selected");
    info->bgInputSelected = mXmlLoader->getAttribute("BGinput", "selected");
    info->sceneSelected = mXmlLoader->getAttribute("scene", "selected");
    info->transition = mXmlLoader->getAttribute("transition", "kind");
    info->top = mXmlLoader->getAttribute("scene", "top");
}

void CurrentStatusListManager::loadSubPanelFromXml(CurrentStatusInfo_t* info) {
    if (!info)
        return;
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("subPanel") || !mXmlLoader->selectNode("audio"))
        return;
    for (int n = 0; n < 6; ++n) {
        const std::string fader = "fader" + std::to_string(n + 1);
        info->faderAssigned[n] = mXmlLoader->getAttribute(fader, "assigned");
        info->faderLevel[n] = mXmlLoader->getAttribute(fader, "level");
    }
    for (int n = 0; n < 6; ++n) {
        const std::string channel = "EmbeddedAudio" + std::to_string(n + 1);
        info->embeddedAssigned[n] = mXmlLoader->getAttribute(channel, "assigned");
        info->embeddedLevel[n] = mXmlLoader->getAttribute(channel, "level");
    }
    if (!mXmlLoader->selectNode("Monitor"))
        return;
    info->monitorType = mXmlLoader->getAttribute("MonitorData", "type");
    info->monitorLevel = mXmlLoader->getAttribute("MonitorData", "level");
}

void CurrentStatusListManager::setCurrentStatusAttribute(CurrentStatusInfo_t* info) {
    if (!info || !mCurrentStatus)
        return;
    mCurrentStatus->setCurrentID(oldform::toInt(info->defaultProjectID));
    setMainPanelAttribute(info);
    setSubPanelAttribute(info);
}

void CurrentStatusListManager::setMainPanelAttribute(CurrentStatusInfo_t* info) {
    if (!info || !mCurrentStatus)
        return;
    CurrentStatus& r = *mCurrentStatus;
    r.setMainType(info->mainType);
    r.setInputSelected(oldform::toInt(info->inputSelected));
    r.setPIP1InputSelected(oldform::toInt(info->pip1InputSelected));
    r.setPIP2InputSelected(oldform::toInt(info->pip2InputSelected));
    r.setBGInputSelected(oldform::toInt(info->bgInputSelected));
    r.setSceneSelected(oldform::toInt(info->sceneSelected));
    r.setTop(oldform::toInt(info->top));
    r.setTransitionKind(stringIntoTransitionEnum(info->transition));
}

void CurrentStatusListManager::setSubPanelAttribute(CurrentStatusInfo_t* info) {
    if (!info || !mCurrentStatus)
        return;
    CurrentStatus& r = *mCurrentStatus;
    bool assigned[6];
    int level[6];
    for (int n = 0; n < 6; ++n) {
        assigned[n] = oldform::toBool(info->faderAssigned[n]);
        level[n] = levelOf(info->faderLevel[n]);
    }
    r.setFader1Assigned(assigned[0]);
    r.setFader1Level(level[0]);
    r.setFader2Assigned(assigned[1]);
    r.setFader2Level(level[1]);
    r.setFader3Assigned(assigned[2]);
    r.setFader3Level(level[2]);
    r.setFader4Assigned(assigned[3]);
    r.setFader4Level(level[3]);
    r.setFader5Assigned(assigned[4]);
    r.setFader5Level(level[4]);
    r.setFader6Assigned(assigned[5]);
    r.setFader6Level(level[5]);
    for (int n = 0; n < 6; ++n) {
        r.setEmbeddedAudioAssigned(n, oldform::toBool(info->embeddedAssigned[n]));
        r.setEmbeddedAudioLevel(n, levelOf(info->embeddedLevel[n]));
    }
    r.setMonType(static_cast<LAAudioDefine::_emMONITOR_OBJECT>(
        CommonFunction::stringToMonitorType(info->monitorType)));
    r.setMonLevel(levelOf(info->monitorLevel));
}

void CurrentStatusListManager::loadStreamingXml() {
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("streaming") || !mCurrentStatus)
        return;
    CurrentStatus& r = *mCurrentStatus;
    r.setURL(oldform::toText(mXmlLoader->getAttribute("streamingData", "URL")));
    r.setStreamingKey(oldform::toText(mXmlLoader->getAttribute("streamingData", "streamingKey")));
    r.setIsFull(oldform::toBool(mXmlLoader->getAttribute("streamingData", "isFull")));
    r.setVODFileName(oldform::toText(mXmlLoader->getAttribute("streamingData", "VODFileName")));
    r.setEncodePreset(oldform::toInt(mXmlLoader->getAttribute("streamingData", "encodePreset")));
    r.setVideoSourceType(
        stringIntoemVideoSourceType(mXmlLoader->getAttribute("streamingData", "videoSource")));
    r.setAudioSourceType(
        stringIntoemAudioSourceType(mXmlLoader->getAttribute("streamingData", "audioSource")));
}

void CurrentStatusListManager::loadCameraInfoXml() {
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("camera") || !mCurrentStatus)
        return;
    mCurrentStatus->setCurrentCameraID(oldform::toInt(mXmlLoader->getAttribute("cameraInfo", "ID")));
    mCurrentStatus->setIsCameraSelected(
        oldform::toBool(mXmlLoader->getAttribute("cameraInfo", "isSelected")));
    mCurrentStatus->setCameraSettingIsDisplay(
        oldform::toBool(mXmlLoader->getAttribute("cameraSetting", "isDisplay")));
}

void CurrentStatusListManager::loadChromakeyInfo() {
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("chromakey") || !mCurrentStatus)
        return;
    mCurrentStatus->setLeftUpPosX(oldform::toFloat(mXmlLoader->getAttribute("autoModeBox", "leftupPosX")));
    mCurrentStatus->setLeftUpPosY(oldform::toFloat(mXmlLoader->getAttribute("autoModeBox", "letfupPosY")));
    mCurrentStatus->setRightDownPosX(
        oldform::toFloat(mXmlLoader->getAttribute("autoModeBox", "rightdownPosX")));
    mCurrentStatus->setRightDownPosY(
        oldform::toFloat(mXmlLoader->getAttribute("autoModeBox", "rightdownPosY")));
}

SceneCommonDefine::transitionEnum
CurrentStatusListManager::stringIntoTransitionEnum(const std::string& text) {
    if (text == "left")
        return SceneCommonDefine::TRANSITION_LEFT;
    if (text == "middle")
        return SceneCommonDefine::TRANSITION_MIDDLE;
    if (text == "right")
        return SceneCommonDefine::TRANSITION_RIGHT;
    return SceneCommonDefine::TRANSITION_UNKNOW;
}

LAStreamingDefine::_emVideoSourceType
CurrentStatusListManager::stringIntoemVideoSourceType(const std::string& text) {
    const std::string t = lower(text);
    if (t == "pgm")
        return LAStreamingDefine::VIDEO_SOURCE_PGM;
    if (t == "aux")
        return LAStreamingDefine::VIDEO_SOURCE_AUX;
    return LAStreamingDefine::VIDEO_SOURCE_UNKNOW;
}

LAStreamingDefine::_emAudioSourceType
CurrentStatusListManager::stringIntoemAudioSourceType(const std::string& text) {
    const std::string t = lower(text);
    if (t == "pgm")
        return LAStreamingDefine::AUDIO_SOURCE_PGM;
    if (t == "mix")
        return LAStreamingDefine::AUDIO_SOURCE_MIX;
    return LAStreamingDefine::AUDIO_SOURCE_UNKNOW;
}

// ---- skeleton of a new older file ----

bool CurrentStatusListManager::saveOldFile(const char* what) {
    if (mXmlLoader->save(mOldFilePath))
        return true;
    LOG_EVENT(kModule, 446, std::string("file:") + mOldFilePath + " " + what + " not written", 3);
    return false;
}

void CurrentStatusListManager::createNewXmlNode() {
    if (!mXmlLoader->load(mOldFilePath))
        return;
    createMainPanelXmlNode();
    createCameraXmlNode();
    createNEXTXmlNode();
    createPGMXmlNode();
    createSubPanelXmlNode();
    createStreamingXmlNode();
    if (!saveOldFile("skeleton"))
        return;
    saveNEXTXmlNode();
    savePGMXmlNode();
}

void CurrentStatusListManager::createMainPanelXmlNode() {
    mXmlLoader->selectRootNode();
    mXmlLoader->insertNode(true, "", "defaultProject");
    mXmlLoader->insertNode(true, "", "ShowFileOption");
    mXmlLoader->insertNode(true, "", "mainPanel");
    if (!mXmlLoader->selectNode("mainPanel"))
        return;
    for (const char* child :
         {"inputSceneTab", "input", "PIP1input", "PIP2input", "BGinput", "transition", "scene"})
        mXmlLoader->insertNode(true, "", child);
}

void CurrentStatusListManager::createCameraXmlNode() {
    mXmlLoader->selectRootNode();
    mXmlLoader->insertNode(true, "", "camera");
    if (!mXmlLoader->selectNode("camera"))
        return;
    mXmlLoader->insertNode(true, "", "cameraInfo");
    mXmlLoader->insertNode(true, "", "cameraSetting");
}

void CurrentStatusListManager::createSubPanelXmlNode() {
    mXmlLoader->selectRootNode();
    mXmlLoader->insertNode(true, "", "subPanel");
    if (!mXmlLoader->selectNode("subPanel"))
        return;
    mXmlLoader->insertNode(true, "", "audio");
    if (!mXmlLoader->selectNode("audio"))
        return;
    for (int n = 1; n <= 6; ++n)
        mXmlLoader->insertNode(true, "", "fader" + std::to_string(n));
    mXmlLoader->insertNode(true, "", "Monitor");
    if (mXmlLoader->selectNode("Monitor"))
        mXmlLoader->insertNode(true, "", "MonitorData");
}

void CurrentStatusListManager::createStreamingXmlNode() {
    mXmlLoader->selectRootNode();
    mXmlLoader->insertNode(true, "", "streaming");
    if (mXmlLoader->selectNode("streaming"))
        mXmlLoader->insertNode(true, "", "streamingData");
}

void CurrentStatusListManager::createPanelStateNode(const char* name) {
    mXmlLoader->selectRootNode();
    if (mXmlLoader->selectNode("mainPanel"))
        panelnode::createNode(*mXmlLoader, name);
}

void CurrentStatusListManager::createNEXTXmlNode() {
    createPanelStateNode("NEXT");
}
void CurrentStatusListManager::createPGMXmlNode() {
    createPanelStateNode("PGM");
}

void CurrentStatusListManager::saveNextAndPGMXmlDefaults(const char* name) {
    if (!mXmlLoader->load(mOldFilePath) || !panelnode::selectNode(*mXmlLoader, name))
        return;
    saveNextAndPGMXmlNode();
}

// The default fill is one pass over the node's attribute table; the file is written once, at the end.
void CurrentStatusListManager::saveNextAndPGMXmlNode() {
    panelnode::writeAttributes(*mXmlLoader, defaultNodeValue);
    saveOldFile("default node");
}

void CurrentStatusListManager::saveNEXTXmlNode() {
    saveNextAndPGMXmlDefaults("NEXT");
}
void CurrentStatusListManager::savePGMXmlNode() {
    saveNextAndPGMXmlDefaults("PGM");
}
