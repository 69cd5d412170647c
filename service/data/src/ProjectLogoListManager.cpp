// Logo lists: ids from 1 upwards (the lowest free one), the display-order text, matching library
// pictures by file name, the ".FileNotFound" filter and the older-file migration.
#include "ProjectLogoListManager.h"

#include "OldFormElementCursor.h"
#include "OldFormValues.h"
#include "ProjectListItems.h"
#include "ProjectListOrder.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/XMLLoader.h>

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
    projectlist::freeAll(mLogo);
}

bool ProjectLogoListManager::initialize(std::wstring path) {
    cleanMap();
    mFilePath = path;
    return projectlist::loadFiltered(*this, CommonFunction::wstringToStringType(path));
}

ProjectLogo* ProjectLogoListManager::getLogo(int id) {
    return projectlist::find(mLogo, id);
}

bool ProjectLogoListManager::reload() {
    return initialize(mFilePath);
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
    return projectlist::erase(mLogo, mOrder, id);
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

bool ProjectLogoListManager::filterFileNotFound() {
    return projectlist::dropFileNotFound(mLogo, mOrder, [](ProjectLogo&) { return false; });
}

void ProjectLogoListManager::readLogoNode(const OldFormElementCursor& node) {
    auto attr = [&](const char* name) { return node.attr(name); };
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
    OldFormElementCursor node(*mXmlLoader, "Logo");
    if (node.found()) {
        do
            readLogoNode(node);
        while (node.next());
    }
    mXmlLoader->selectRootNode();
    mOrder = mXmlLoader->getAttribute("sort", "sort");
    filterFileNotFound();
    return true;
}
