// Input list: ids by source kind, the display-order text, the ".FileNotFound" filter after each
// load, and the migration from the older attribute file.
#include "ProjectInputListManager.h"

#include "OldFormElementCursor.h"
#include "OldFormValues.h"
#include "ProjectListItems.h"
#include "ProjectListOrder.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/PathManagerEx.h>
#include <cmnfw/XMLLoader.h>

#include <set>

using SceneCommonDefine::emCommonInputType;

namespace {

const char* const kInputTypeTexts[] = {"unknow",
                                       "TitleImage",
                                       "TitleResource",
                                       "input",
                                       "ColorBar",
                                       "Black",
                                       "MediaplayerStillImage",
                                       "MediaplayerStillResource",
                                       "MediaplayerStreaming",
                                       "MediaplayerRecording",
                                       "MediaplayerMovie"};
const int kInputTypeCount = sizeof kInputTypeTexts / sizeof kInputTypeTexts[0];

bool isMediaPlayer(int type) {
    return type >= SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_STILL_IMAGE &&
           type <= SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE;
}

} // namespace

ProjectInputListManager::ProjectInputListManager() : mXmlLoader(new XMLLoader) {}

ProjectInputListManager::~ProjectInputListManager() {
    cleanVector();
}

SceneCommonDefine::emCommonInputType ProjectInputListManager::stringIntoInputType(const std::string& text) {
    for (int i = 0; i < kInputTypeCount; ++i)
        if (text == kInputTypeTexts[i])
            return static_cast<emCommonInputType>(i);
    return SceneCommonDefine::COMMON_INPUT_UNKNOW;
}

std::string ProjectInputListManager::inputTypeIntoString(SceneCommonDefine::emCommonInputType type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < kInputTypeCount ? kInputTypeTexts[v] : kInputTypeTexts[0];
}

void ProjectInputListManager::cleanVector() {
    projectlist::freeAll(mInput);
}

bool ProjectInputListManager::load(std::string path) {
    cleanVector();
    mFilePath = path;
    return projectlist::loadFiltered(*this, mFilePath);
}

bool ProjectInputListManager::reload() {
    return load(mFilePath);
}

bool ProjectInputListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

ProjectInput* ProjectInputListManager::getInput(int id) {
    return projectlist::find(mInput, id);
}

std::vector<ProjectInput*>* ProjectInputListManager::getInputList() {
    return &mInput;
}

int ProjectInputListManager::setAddInputID(ProjectInput* item) {
    const int type = item->getType();
    int id;
    if (type == SceneCommonDefine::COMMON_INPUT_INPUT || type == SceneCommonDefine::COMMON_INPUT_COLORBAR ||
        type == SceneCommonDefine::COMMON_INPUT_BLACK) {
        id = item->getPortNum() + 1001;
    } else if (isMediaPlayer(type)) {
        id = 1009;
    } else {
        std::set<int> used;
        int largest = 100;
        for (ProjectInput* p : mInput) {
            used.insert(p->getID());
            if (p->getID() <= 199 && p->getID() > largest)
                largest = p->getID();
        }
        id = largest + 1;
        if (id == 200) {
            const int free = ProjectListOrder::lowestFree(used, 101, 199);
            id = free > 0 ? free : 200;
        }
    }
    // Two records under one id would make every lookup by id ambiguous (the second could never be
    // selected or deleted), so a second source on the same id is refused.
    if (getInput(id))
        return -1;
    item->setID(id);
    return id;
}

int ProjectInputListManager::addInput(ProjectInput* item, int anchorId) {
    if (!item)
        return -1;
    const int id = setAddInputID(item);
    if (id < 0)
        return -1;
    ProjectListOrder::insert(mInputOrder, id, anchorId);
    mInput.push_back(item);
    return id;
}

bool ProjectInputListManager::deleteInput(int id) {
    return projectlist::erase(mInput, mInputOrder, id);
}

int ProjectInputListManager::getInputCount() {
    return static_cast<int>(mInput.size());
}

std::string ProjectInputListManager::getInputOrder() {
    return mInputOrder;
}

void ProjectInputListManager::setInputOrder(std::string order) {
    mInputOrder = order;
}

int ProjectInputListManager::getRemoveTitleID(const std::wstring& base, const std::wstring& path) {
    return projectlist::idByLibraryPath(mInput, base, path);
}

int ProjectInputListManager::getTitleResoucreID(std::wstring path) {
    if (path.empty())
        return 0;
    return getRemoveTitleID(PathManagerEx::getInstance()->getTitleResourcesPath(), path);
}

int ProjectInputListManager::getTitleImageID(std::wstring path) {
    if (path.empty())
        return 0;
    return getRemoveTitleID(PathManagerEx::getInstance()->getTitleImagesPath(), path);
}

bool ProjectInputListManager::filterFileNotFound() {
    // Media-player sources stay, as empty movie sources.
    return projectlist::dropFileNotFound(mInput, mInputOrder, [](ProjectInput& p) {
        if (!isMediaPlayer(p.getType()))
            return false;
        p.setPath(L"");
        p.setType(SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE);
        return true;
    });
}

void ProjectInputListManager::readInputNode(const OldFormElementCursor& node) {
    auto attr = [&](const char* name) { return node.attr(name); };
    auto* item = new ProjectInput;
    item->setID(oldform::toInt(attr("ID")));
    item->setName(oldform::toText(attr("name")));
    item->setType(stringIntoInputType(attr("type")));
    switch (item->getType()) {
    case SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE:
    case SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE:
        item->setPath(oldform::toText(attr("path")));
        break;
    case SceneCommonDefine::COMMON_INPUT_INPUT:
        item->setPortNum(oldform::toInt(attr("portNumber")));
        break;
    case SceneCommonDefine::COMMON_INPUT_COLORBAR:
        item->setPortNum(oldform::toInt(attr("portNumber")));
        item->setThumbnailPath(oldform::toText(attr("thumbnailPath")));
        break;
    default:
        item->setPath(oldform::toText(attr("path")));
        item->setThumbnailPath(oldform::toText(attr("thumbnailPath")));
        item->setPortNum(oldform::toInt(attr("portNumber")));
        break;
    }
    mInput.push_back(item);
}

bool ProjectInputListManager::loadOld(std::string path) {
    if (!mXmlLoader->load(path))
        return false;
    mXmlLoader->selectRootNode();
    if (!mXmlLoader->selectNode("inputOrder"))
        return true;
    mXmlLoader->selectRootNode();
    mInputOrder = mXmlLoader->getAttribute("inputOrder", "order");
    OldFormElementCursor node(*mXmlLoader, "input");
    if (!node.found())
        return true;
    do
        readInputNode(node);
    while (node.next());
    filterFileNotFound();
    return true;
}
