// AUX list: ids by source kind, the display-order text, the ".FileNotFound" filter after each load
// and the migration from the older attribute file.
#include "ProjectAuxListManager.h"

#include "OldFormElementCursor.h"
#include "OldFormValues.h"
#include "ProjectListItems.h"
#include "ProjectListOrder.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/PathManagerEx.h>
#include <cmnfw/XMLLoader.h>

#include <filesystem>
#include <set>

using namespace SceneCommonDefine;

namespace {

bool isMediaPlayer(int type) {
    return type >= AUX_MEDIAPLAYER_STILL_IMAGE && type <= AUX_MEDIAPLAYER_MOVIE;
}

} // namespace

ProjectAuxListManager::ProjectAuxListManager() : mXmlLoader(new XMLLoader) {}

ProjectAuxListManager::~ProjectAuxListManager() {
    cleanAux();
}

void ProjectAuxListManager::cleanAux() {
    projectlist::freeAll(mAux);
}

bool ProjectAuxListManager::load(std::string path) {
    cleanAux();
    mFilePath = path;
    return projectlist::loadFiltered(*this, mFilePath);
}

bool ProjectAuxListManager::reload() {
    return load(mFilePath);
}

bool ProjectAuxListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

ProjectAux* ProjectAuxListManager::getAux(int id) {
    return projectlist::find(mAux, id);
}

std::vector<ProjectAux*>* ProjectAuxListManager::getAuxList() {
    return &mAux;
}

int ProjectAuxListManager::getAuxCount() {
    return static_cast<int>(mAux.size());
}

int ProjectAuxListManager::setAddAuxID(ProjectAux* item) {
    const int type = item->getType();
    int id;
    if (type == AUX_INPUT || type == AUX_COLORBAR || type == AUX_BLACK) {
        id = item->getInputID() + 2001;
    } else if (isMediaPlayer(type)) {
        id = 2009;
    } else if (mAux.empty()) {
        id = 101;
    } else {
        // The walk stops at the first id above 199: from then on the lowest free id is taken.
        int largest = 100;
        for (ProjectAux* p : mAux) {
            if (p->getID() > largest)
                largest = p->getID();
            if (p->getID() > 199)
                break;
        }
        id = largest + 1;
        if (id > 199) {
            std::set<int> used;
            for (ProjectAux* p : mAux)
                used.insert(p->getID());
            const int free = ProjectListOrder::lowestFree(used, 101, 199);
            if (free > 0)
                id = free;
        }
    }
    if (getAux(id))
        return -1;
    item->setID(id);
    return id;
}

int ProjectAuxListManager::addAux(ProjectAux* item, int anchorId) {
    if (!item)
        return -1;
    const int id = setAddAuxID(item);
    if (id < 0)
        return -1;
    mAux.push_back(item);
    ProjectListOrder::insert(mAuxOrder, id, anchorId);
    return id;
}

std::string ProjectAuxListManager::getAuxOrder() {
    return mAuxOrder;
}

void ProjectAuxListManager::setAuxOrder(std::string order) {
    mAuxOrder = order;
}

int ProjectAuxListManager::idByPath(const std::wstring& base, const std::wstring& path) {
    return projectlist::idByLibraryPath(mAux, base, path);
}

int ProjectAuxListManager::getResourceIDByPath(std::wstring path) {
    return idByPath(PathManagerEx::getInstance()->getTitleResourcesPath(), path);
}

int ProjectAuxListManager::getImageIDByPath(std::wstring path) {
    return idByPath(PathManagerEx::getInstance()->getTitleImagesPath(), path);
}

bool ProjectAuxListManager::deleteAux(int id) {
    return projectlist::erase(mAux, mAuxOrder, id);
}

bool ProjectAuxListManager::filterFileNotFound() {
    // Media-player sources stay, as empty movie sources.
    return projectlist::dropFileNotFound(mAux, mAuxOrder, [](ProjectAux& p) {
        if (!isMediaPlayer(p.getType()))
            return false;
        p.setPath(L"");
        p.setType(AUX_MEDIAPLAYER_MOVIE);
        return true;
    });
}

bool ProjectAuxListManager::setAuxAttribute(ProjectAuxInfo_t* info, ProjectAux* aux) {
    if (!info || !aux)
        return false;
    aux->setID(oldform::toInt(info->ID));
    aux->setName(oldform::toText(info->name));
    aux->setType(static_cast<AUXTYPE>(CommonFunction::stringToAuxType(info->type)));
    aux->setInputID(oldform::toInt(info->inputID));
    aux->setPath(oldform::toText(info->path));
    aux->setThumbnailPath(oldform::toText(info->thumbnailPath));
    aux->setIsLock(oldform::toBool(info->isLock));
    aux->setIsAnimate(oldform::toBool(info->isAnimate));
    return true;
}

void ProjectAuxListManager::readAuxNode(const OldFormElementCursor& node) {
    auto attr = [&](const char* name) { return node.attr(name); };
    ProjectAuxInfo_t info;
    info.ID = attr("ID");
    info.name = attr("name");
    info.type = attr("type");
    info.inputID = attr("inputID");
    info.path = attr("path");
    info.thumbnailPath = attr("thumbnailPath");
    info.isLock = attr("isLock");
    info.isAnimate = attr("isAnimate");
    auto* aux = new ProjectAux;
    setAuxAttribute(&info, aux);
    mAux.push_back(aux);
}

bool ProjectAuxListManager::loadAuxXml(std::string path) {
    if (!mXmlLoader->load(path)) {
        CommonFunction::createDir(path);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            mXmlLoader->createEmptyXML(path);
        return false;
    }
    OldFormElementCursor node(*mXmlLoader, "aux");
    if (node.found()) {
        do
            readAuxNode(node);
        while (node.next());
    }
    mXmlLoader->selectRootNode();
    mAuxOrder = mXmlLoader->getAttribute("auxOrder", "order");
    return true;
}
