// Title lists: ids (101-199 for pictures and titler titles, 3001 + input number for inputs used as
// titles), the display-order text, the ".FileNotFound" filter and the older-file migration.
#include "ProjectTitleListManager.h"

#include "OldFormElementCursor.h"
#include "OldFormValues.h"
#include "ProjectListItems.h"
#include "ProjectListOrder.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/PathManagerEx.h>
#include <cmnfw/XMLLoader.h>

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
    projectlist::freeAll(mMapTitle);
}

bool ProjectTitleListManager::initialize(std::wstring path) {
    cleanMapTitle();
    if (!mXmlLoader)
        return false;
    mFilePath = path;
    return projectlist::loadFiltered(*this, CommonFunction::wstringToStringType(path));
}

bool ProjectTitleListManager::reload() {
    return initialize(mFilePath);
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
    return projectlist::erase(mMapTitle, mstrOrder, id);
}

ProjectTitle* ProjectTitleListManager::getTitle(int id) {
    return projectlist::find(mMapTitle, id);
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
    return projectlist::idByLibraryPath(mMapTitle, base, path);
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

bool ProjectTitleListManager::filterFileNotFound() {
    return projectlist::dropFileNotFound(mMapTitle, mstrOrder, [](ProjectTitle&) { return false; });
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

void ProjectTitleListManager::readTitleNode(const OldFormElementCursor& node) {
    auto attr = [&](const char* name) { return node.attr(name); };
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
    if (mCursor && mCursor->found())
        readTitleNode(*mCursor);
}

void ProjectTitleListManager::getOtherNode() {
    while (mCursor && mCursor->next())
        readTitleNode(*mCursor);
}

bool ProjectTitleListManager::loadXml() {
    if (!mXmlLoader->load(CommonFunction::wstringToStringType(mFilePath))) {
        mFilePath.clear();
        return false;
    }
    mXmlLoader->selectRootNode();
    mstrOrder = mXmlLoader->getAttribute("TitleOrder", "Order");
    OldFormElementCursor node(*mXmlLoader, "Title");
    mCursor = &node;
    getFirstNode();
    getOtherNode();
    mCursor = nullptr;
    return true;
}
