// AUX list: ids by source kind, the display-order text, the ".FileNotFound" filter after each load
// and the migration from the older attribute file.
#include "ProjectAuxListManager.h"

#include "CommonFunction.h"
#include "OldFormValues.h"
#include "PathManagerEx.h"
#include "ProjectListOrder.h"
#include "XMLLoader.h"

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
    for (ProjectAux* p : mAux)
        delete p;
    mAux.clear();
}

bool ProjectAuxListManager::load(std::string path) {
    cleanAux();
    mFilePath = path;
    if (BSXMLLoadByOldName(mFilePath, *this) != 0)
        return false;
    filterFileNotFound();
    save();
    return true;
}

bool ProjectAuxListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

ProjectAux* ProjectAuxListManager::getAux(int id) {
    for (ProjectAux* p : mAux)
        if (p->getID() == id)
            return p;
    return nullptr;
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
    for (ProjectAux* p : mAux)
        if (base + L"/" + p->getPath() == path)
            return p->getID();
    return -1;
}

int ProjectAuxListManager::getResourceIDByPath(std::wstring path) {
    return idByPath(PathManagerEx::getInstance()->getTitleResourcesPath(), path);
}

int ProjectAuxListManager::getImageIDByPath(std::wstring path) {
    return idByPath(PathManagerEx::getInstance()->getTitleImagesPath(), path);
}

bool ProjectAuxListManager::deleteAux(int id) {
    for (auto it = mAux.begin(); it != mAux.end(); ++it) {
        if ((*it)->getID() != id)
            continue;
        delete *it;
        mAux.erase(it);
        return ProjectListOrder::remove(mAuxOrder, id);
    }
    return false;
}

void ProjectAuxListManager::filterFileNotFound() {
    std::vector<int> gone;
    for (ProjectAux* p : mAux) {
        if (p->getPath() != L".FileNotFound")
            continue;
        if (isMediaPlayer(p->getType())) {
            p->setPath(L"");
            p->setType(AUX_MEDIAPLAYER_MOVIE);
        } else {
            gone.push_back(p->getID());
        }
    }
    for (int id : gone)
        deleteAux(id);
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

void ProjectAuxListManager::readAuxNode(bool first) {
    auto attr = [&](const char* name) {
        return first ? mXmlLoader->getAttribute("aux", name) : mXmlLoader->getNextNodeAttribute(name);
    };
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
    mXmlLoader->selectRootNode();
    if (mXmlLoader->selectNode("aux")) {
        mXmlLoader->selectRootNode();
        readAuxNode(true);
        while (mXmlLoader->getNextNode("aux"))
            readAuxNode(false);
    }
    mXmlLoader->selectRootNode();
    mAuxOrder = mXmlLoader->getAttribute("auxOrder", "order");
    return true;
}
