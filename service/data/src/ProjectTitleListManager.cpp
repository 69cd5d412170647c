// Title lists: ids (101-199 for pictures and titler titles, 3001 + input number for inputs used as
// titles), the display-order text, the ".FileNotFound" filter and the older-file migration.
#include "ProjectTitleListManager.h"

#include "CommonFunction.h"
#include "OldFormValues.h"
#include "PathManagerEx.h"
#include "ProjectListOrder.h"
#include "XMLLoader.h"

#include <set>
#include <vector>

using namespace SceneCommonDefine;

namespace {

bool hasKeyValues(int type) {
    return type == TitleType_input || type == TitleType_colorbar || type == TitleType_black;
}

} // namespace

ProjectTitleListManager::ProjectTitleListManager() : mXmlLoader(new XMLLoader) {}

ProjectTitleListManager::~ProjectTitleListManager() {
    cleanMapTitle();
}

void ProjectTitleListManager::cleanMapTitle() {
    for (auto& kv : mMapTitle)
        delete kv.second;
    mMapTitle.clear();
}

bool ProjectTitleListManager::initialize(std::wstring path) {
    cleanMapTitle();
    if (!mXmlLoader)
        return false;
    mFilePath = path;
    if (BSXMLLoadByOldName(CommonFunction::wstringToStringType(path), *this) != 0)
        return false;
    filterFileNotFound();
    save();
    return true;
}

bool ProjectTitleListManager::save() {
    if (mFilePath.empty())
        return false;
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

int ProjectTitleListManager::setAddTitleID(ProjectTitle* title) {
    int id;
    if (hasKeyValues(title->getType())) {
        id = 3001 + title->getPortNum();
    } else {
        int largest = 100;
        std::set<int> used;
        for (auto& kv : mMapTitle) {
            used.insert(kv.first);
            if (kv.first < 200 && kv.first > largest)
                largest = kv.first;
        }
        id = largest + 1;
        if (id >= 200) {
            const int free = ProjectListOrder::lowestFree(used, 101, 199);
            id = free > 0 ? free : 200;
        }
    }
    // The map keeps one title per id; a second one under the same id would be lost silently.
    if (mMapTitle.count(id))
        return -1;
    title->setID(id);
    return id;
}

void ProjectTitleListManager::setTitleOrder(int id, int anchorId) {
    ProjectListOrder::insert(mstrOrder, id, anchorId);
}

int ProjectTitleListManager::findPos(std::string order, std::string idText) {
    return ProjectListOrder::findPos(order, idText);
}

int ProjectTitleListManager::add(ProjectTitle* title, int anchorId) {
    if (!title)
        return -1;
    const int id = setAddTitleID(title);
    if (id < 0)
        return -1;
    setTitleOrder(id, anchorId);
    mMapTitle[id] = title;
    return id;
}

bool ProjectTitleListManager::deleteTitle(int id) {
    auto it = mMapTitle.find(id);
    if (it == mMapTitle.end())
        return false;
    delete it->second;
    mMapTitle.erase(it);
    return ProjectListOrder::remove(mstrOrder, id);
}

ProjectTitle* ProjectTitleListManager::getTitle(int id) {
    auto it = mMapTitle.find(id);
    return it == mMapTitle.end() ? nullptr : it->second;
}

int ProjectTitleListManager::getCount() {
    return static_cast<int>(mMapTitle.size());
}

std::string ProjectTitleListManager::getOrder() {
    return mstrOrder;
}

void ProjectTitleListManager::setOrder(std::string order) {
    mstrOrder = order;
}

bool ProjectTitleListManager::rename(std::wstring name) {
    if (mMapTitle.empty())
        return true;
    for (auto& kv : mMapTitle) {
        if (kv.second->getName() == name) {
            kv.second->setName(name);
            kv.second->setPath(name);
            return true;
        }
    }
    return false;
}

int ProjectTitleListManager::getRemoveTitleID(bool, std::wstring base, std::wstring path) {
    for (auto& kv : mMapTitle)
        if (base + L"/" + kv.second->getPath() == path)
            return kv.first;
    return -1;
}

int ProjectTitleListManager::getTitleResoucreID(std::wstring path) {
    if (path.empty())
        return 0;
    return getRemoveTitleID(false, PathManagerEx::getInstance()->getTitleResourcesPath(), path);
}

int ProjectTitleListManager::getTitleImageID(std::wstring path) {
    if (path.empty())
        return 0;
    return getRemoveTitleID(true, PathManagerEx::getInstance()->getTitleImagesPath(), path);
}

std::map<int, ProjectTitle*>* ProjectTitleListManager::getProjectTitleList() {
    return &mMapTitle;
}

void ProjectTitleListManager::filterFileNotFound() {
    std::vector<int> gone;
    for (auto& kv : mMapTitle)
        if (kv.second->getPath() == L".FileNotFound")
            gone.push_back(kv.first);
    for (int id : gone)
        deleteTitle(id);
}

emTitleType ProjectTitleListManager::stringIntoEnTitleType(const std::string& text) {
    static const struct {
        const char* word;
        emTitleType type;
    } kWords[] = {{"input", TitleType_input},
                  {"image", TitleType_image},
                  {"resource", TitleType_resource},
                  {"colorbar", TitleType_colorbar},
                  {"black", TitleType_black}};
    for (const auto& w : kWords)
        if (text == w.word)
            return w.type;
    return TitleType_unknow;
}

void ProjectTitleListManager::readTitleNode(bool first) {
    auto attr = [&](const char* name) {
        return first ? mXmlLoader->getAttribute("Title", name) : mXmlLoader->getNextNodeAttribute(name);
    };
    auto* title = new ProjectTitle;
    title->setID(oldform::toInt(attr("ID")));
    title->setName(oldform::toText(attr("Name")));
    title->setPath(oldform::toText(attr("Path")));
    title->setType(stringIntoEnTitleType(attr("Type")));
    title->setPortNum(oldform::toInt(attr("Portnum")));
    if (hasKeyValues(title->getType())) {
        title->setClip(oldform::toFloat(attr("clip")));
        title->setGain(oldform::toFloat(attr("gain")));
        title->setDensity(oldform::toFloat(attr("density")));
    }
    if (!mMapTitle.emplace(title->getID(), title).second)
        delete title;
}

void ProjectTitleListManager::getFirstNode() {
    readTitleNode(true);
}

void ProjectTitleListManager::getOtherNode() {
    while (mXmlLoader->getNextNode("Title"))
        readTitleNode(false);
}

bool ProjectTitleListManager::loadXml() {
    if (!mXmlLoader->load(CommonFunction::wstringToStringType(mFilePath))) {
        mFilePath.clear();
        return false;
    }
    mXmlLoader->selectRootNode();
    mstrOrder = mXmlLoader->getAttribute("TitleOrder", "Order");
    if (!mXmlLoader->selectNode("Title"))
        return true;
    mXmlLoader->selectRootNode();
    getFirstNode();
    getOtherNode();
    return true;
}
