#include "ProjectSceneListManager.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>
#include <cmnfw/XMLLoader.h>
#include <svcdata/SceneListEditing.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
constexpr int kMaxScenes = 99;
}

ProjectSceneListManager::ProjectSceneListManager() : mXmlLoader(new XMLLoader()) {}

ProjectSceneListManager::~ProjectSceneListManager() {
    cleanMap();
}

bool ProjectSceneListManager::loadSceneList(std::wstring path) {
    cleanMap();
    mFilePath = utf8::ws2sOrReplace(path);
    if (BSXMLLoadByOldName(mFilePath, *this) != 0)
        return false;
    mendOrder();
    return true;
}

// The list is served in its display order, position by position: an order that leaves a scene out,
// names one twice or names none left the panels waiting for scenes that never came. It is mended as
// it is read: the listed scenes in their order, each once, then those it left out in id order.
void ProjectSceneListManager::mendOrder() {
    const std::string stored = mSceneOrder;
    if (!SceneListEditing::storeCompleteOrder(this, SceneListEditing::orderIds(stored)))
        return;
    LOG_EVENT(std::string("ProjectSceneListManager"), 101,
              "the scene order of " + BSXMLOldToBName(mFilePath) + " did not list each of its " +
                  std::to_string(mArrayScene.size()) + " scenes once (\"" + stored + "\"): mended to \"" +
                  mSceneOrder + "\"",
              4);
    if (!saveScene())
        LOG_EVENT(std::string("ProjectSceneListManager"), 101,
                  "the mended scene order of " + BSXMLOldToBName(mFilePath) + " could not be stored", 3);
}

ProjectScene* ProjectSceneListManager::getScene(int id) {
    auto it = mArrayScene.find(id);
    return it == mArrayScene.end() ? nullptr : it->second;
}

ProjectScene* ProjectSceneListManager::createScene() {
    int id = 1;
    if (!mArrayScene.empty()) {
        const int largest = mArrayScene.rbegin()->first;
        if (largest == kMaxScenes) {
            // Ids run up to 99; reuse the smallest free one.
            for (id = 1; id <= kMaxScenes && mArrayScene.count(id); ++id) {
            }
        } else {
            id = largest + 1;
        }
    }
    if (mArrayScene.size() >= static_cast<size_t>(kMaxScenes))
        return nullptr;
    auto* scene = new ProjectScene();
    scene->setID(id);
    const std::string name = std::string("Scene_") + (id < 10 ? "0" : "") + std::to_string(id);
    scene->setName(std::wstring(name.begin(), name.end()));
    std::string folder = mFilePath;
    const std::string::size_type p = folder.rfind("SceneList.xml");
    if (p != std::string::npos)
        folder.erase(p);
    scene->setThumbnail(utf8::s2wsOrReplace(folder + name + ".png"));
    return scene;
}

bool ProjectSceneListManager::addScene(ProjectScene* scene) {
    if (!scene)
        return false;
    mArrayScene.emplace(scene->getID(), scene);
    return true;
}

bool ProjectSceneListManager::deleteScene(int id) {
    auto it = mArrayScene.find(id);
    if (it == mArrayScene.end())
        return false;
    delete it->second;
    mArrayScene.erase(it);
    // The display order names the scene no more: a later scene given the same id starts at the end of
    // the list, not at the place of the one it replaces. An order text that cannot be read is left as
    // it stands.
    std::vector<int> ids;
    if (parseOrder(mSceneOrder, ids) && std::find(ids.begin(), ids.end(), id) != ids.end()) {
        std::string order;
        for (int kept : ids)
            if (kept != id)
                order += std::to_string(kept) + ",";
        mSceneOrder = order + "#";
    }
    return true;
}

int ProjectSceneListManager::getSceneCount() {
    return static_cast<int>(mArrayScene.size());
}

bool ProjectSceneListManager::saveScene() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

std::string ProjectSceneListManager::getSceneOrder() {
    return mSceneOrder;
}

void ProjectSceneListManager::setSceneOrder(std::string order) {
    mSceneOrder = std::move(order);
}

void ProjectSceneListManager::removeLogo1(int id) {
    for (auto& kv : mArrayScene)
        if (kv.second->getLogo(KeyDefine::LOGO1) == id)
            kv.second->setIsLogoExist(KeyDefine::LOGO1, false);
}

void ProjectSceneListManager::removeLogo2(int id) {
    for (auto& kv : mArrayScene)
        if (kv.second->getLogo(KeyDefine::LOGO2) == id)
            kv.second->setIsLogoExist(KeyDefine::LOGO2, false);
}

void ProjectSceneListManager::removeTitle1(int id) {
    for (auto& kv : mArrayScene)
        if (kv.second->getTitle(KeyDefine::TITLE1) == id)
            kv.second->setIsTitleExist(KeyDefine::TITLE1, false);
}

void ProjectSceneListManager::removeTitle2(int id) {
    for (auto& kv : mArrayScene)
        if (kv.second->getTitle(KeyDefine::TITLE2) == id)
            kv.second->setIsTitleExist(KeyDefine::TITLE2, false);
}

void ProjectSceneListManager::removeAUX(int id) {
    for (auto& kv : mArrayScene)
        if (kv.second->getAux() == id)
            kv.second->setIsAuxExist(false);
}

void ProjectSceneListManager::removeInput(int id) {
    for (auto& kv : mArrayScene)
        if (kv.second->getInput() == id)
            kv.second->setInput(-1);
}

bool ProjectSceneListManager::setFileWarningFlag(int* ids, int count, bool flag) {
    if (count < 0 || (count > 0 && !ids))
        return false;
    std::vector<std::pair<ProjectScene*, bool>> before;
    for (int i = 0; i < count; ++i) {
        ProjectScene* s = getScene(ids[i]);
        if (s && s->getIsFileWarningExist() != flag) {
            before.emplace_back(s, !flag);
            s->setIsFileWarningExist(flag);
        }
    }
    // The panel reports every scene it receives: a mark that stands as it was leaves the file as it
    // is (at 99 scenes a start wrote the whole list 99 times before its first status reply).
    if (before.empty())
        return true;
    if (saveScene())
        return true;
    // Memory and file stay in step: a mark that could not be stored is taken back.
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        it->first->setIsFileWarningExist(it->second);
    return false;
}

bool ProjectSceneListManager::setFileWarning(int* ids, int count) {
    return setFileWarningFlag(ids, count, true);
}

bool ProjectSceneListManager::resetFileWarning(int* ids, int count) {
    return setFileWarningFlag(ids, count, false);
}

const std::map<int, ProjectScene*>* ProjectSceneListManager::getSceneList() {
    return &mArrayScene;
}

bool ProjectSceneListManager::parseOrder(const std::string& order, std::vector<int>& ids) {
    ids.clear();
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = order.find(',', start);
        if (comma == std::string::npos)
            return true; // text after the last comma is not an entry
        const std::string entry = order.substr(start, comma - start);
        if (entry == "#")
            return true;
        if (entry.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(entry.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return false;
        ids.push_back(static_cast<int>(v));
        start = comma + 1;
    }
}

bool ProjectSceneListManager::pruneToOrder() {
    std::vector<int> ids;
    if (!parseOrder(mSceneOrder, ids) || ids.empty()) {
        if (!mArrayScene.empty())
            LOG_EVENT(std::string(__PRETTY_FUNCTION__), 101, "order text lists no scene: nothing pruned", 6);
        return true;
    }
    bool removed = false;
    for (auto it = mArrayScene.begin(); it != mArrayScene.end();) {
        if (std::find(ids.begin(), ids.end(), it->first) == ids.end()) {
            delete it->second;
            it = mArrayScene.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed ? saveScene() : true;
}

bool ProjectSceneListManager::checkAvaiableScene(std::vector<int> ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void ProjectSceneListManager::cleanMap() {
    for (auto& kv : mArrayScene)
        delete kv.second;
    mArrayScene.clear();
}

SceneCommonDefine::emTranslationType ProjectSceneListManager::stringIntoEmTranslationType(std::string text) {
    if (text == "left")
        return SceneCommonDefine::TRANSLATION_LEFT;
    if (text == "middle")
        return SceneCommonDefine::TRANSLATION_MIDDLE;
    if (text == "right")
        return SceneCommonDefine::TRANSLATION_RIGHT;
    return SceneCommonDefine::TRANSLATION_NONE;
}

std::string ProjectSceneListManager::emTranslationTypeIntoString(SceneCommonDefine::emTranslationType type) {
    switch (type) {
    case SceneCommonDefine::TRANSLATION_LEFT:
        return "left";
    case SceneCommonDefine::TRANSLATION_MIDDLE:
        return "middle";
    case SceneCommonDefine::TRANSLATION_RIGHT:
        return "right";
    default:
        return "unknow";
    }
}
