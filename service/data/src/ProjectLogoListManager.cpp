// Logo lists: ids from 1 upwards (the lowest free one), the display-order text, matching library
// pictures by file name, the ".FileNotFound" filter and the older-file migration.
#include "ProjectLogoListManager.h"

#include "CommonFunction.h"
#include "OldFormValues.h"
#include "ProjectListOrder.h"
#include "XMLLoader.h"

#include <vector>

namespace {

// The file name without folders and without its last extension.
std::wstring bareName(const std::wstring& path) {
    const std::wstring::size_type slash = path.rfind(L'/');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring::size_type dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

} // namespace

ProjectLogoListManager::ProjectLogoListManager() : mXmlLoader(new XMLLoader) {}

ProjectLogoListManager::~ProjectLogoListManager() {
    cleanMap();
}

void ProjectLogoListManager::cleanMap() {
    for (auto& kv : mLogo)
        delete kv.second;
    mLogo.clear();
}

bool ProjectLogoListManager::initialize(std::wstring path) {
    cleanMap();
    mFilePath = path;
    if (BSXMLLoadByOldName(CommonFunction::wstringToStringType(path), *this) != 0)
        return false;
    filterFileNotFound();
    save();
    return true;
}

ProjectLogo* ProjectLogoListManager::getLogo(int id) {
    auto it = mLogo.find(id);
    return it == mLogo.end() ? nullptr : it->second;
}

bool ProjectLogoListManager::save() {
    if (mFilePath.empty())
        return false;
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

int ProjectLogoListManager::getNewID() {
    int id = 1;
    while (mLogo.count(id))
        ++id;
    return id;
}

int ProjectLogoListManager::add(ProjectLogo* logo, int anchorId) {
    if (!logo)
        return -1;
    const int id = getNewID();
    logo->setID(id);
    mLogo[id] = logo;
    ProjectListOrder::insert(mOrder, id, anchorId);
    return id;
}

bool ProjectLogoListManager::deleteLogo(int id) {
    auto it = mLogo.find(id);
    if (it == mLogo.end())
        return false;
    delete it->second;
    mLogo.erase(it);
    return ProjectListOrder::remove(mOrder, id);
}

int ProjectLogoListManager::getCount() {
    return static_cast<int>(mLogo.size());
}

std::string ProjectLogoListManager::getOrder() {
    return mOrder;
}

void ProjectLogoListManager::setOrder(std::string order) {
    mOrder = order;
}

int ProjectLogoListManager::getIDByPath(std::wstring path) {
    const std::wstring wanted = bareName(path);
    for (auto& kv : mLogo)
        if (bareName(kv.second->getPath()) == wanted)
            return kv.first;
    return -1;
}

std::map<int, ProjectLogo*>* ProjectLogoListManager::getProjectLogoList() {
    return &mLogo;
}

int ProjectLogoListManager::findPos(std::string order, std::string idText) {
    return ProjectListOrder::findPos(order, idText);
}

void ProjectLogoListManager::filterFileNotFound() {
    std::vector<int> gone;
    for (auto& kv : mLogo)
        if (kv.second->getPath() == L".FileNotFound")
            gone.push_back(kv.first);
    for (int id : gone)
        deleteLogo(id);
}

void ProjectLogoListManager::readLogoNode(bool first) {
    auto attr = [&](const char* name) {
        return first ? mXmlLoader->getAttribute("Logo", name) : mXmlLoader->getNextNodeAttribute(name);
    };
    auto* logo = new ProjectLogo;
    logo->setID(oldform::toInt(attr("ID")));
    logo->setName(oldform::toText(attr("name")));
    logo->setPath(oldform::toText(attr("path")));
    logo->setPosX(oldform::toFloat(attr("posX")));
    logo->setPosY(oldform::toFloat(attr("posY")));
    if (!mLogo.emplace(logo->getID(), logo).second)
        delete logo;
}

bool ProjectLogoListManager::loadOld(std::string path) {
    if (!mXmlLoader->load(path))
        return false;
    mXmlLoader->selectRootNode();
    if (mXmlLoader->selectNode("Logo")) {
        mXmlLoader->selectRootNode();
        readLogoNode(true);
        while (mXmlLoader->getNextNode("Logo"))
            readLogoNode(false);
    }
    mXmlLoader->selectRootNode();
    mOrder = mXmlLoader->getAttribute("sort", "sort");
    filterFileNotFound();
    return true;
}
