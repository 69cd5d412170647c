// Camera snapshot list: B file, older-file migration, lookup by camera and preset number.
#include "ProjectCameraSsListManager.h"

#include "OldFormElementCursor.h"
#include "OldFormValues.h"
#include "ProjectListItems.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IXMLLoader.h>

#include <filesystem>

ProjectCameraSsListManager::~ProjectCameraSsListManager() {
    cleanCamera();
}

void ProjectCameraSsListManager::cleanCamera() {
    projectlist::freeAll(mProjectCameraSerializer);
}

bool ProjectCameraSsListManager::initialize(std::string path) {
    cleanCamera();
    if (!mXmlLoader)
        mXmlLoader = IXMLLoader::getInstance();
    const int code = BSXMLLoadByOldName(path, *this);
    mFilePath = path;
    return code == 0;
}

bool ProjectCameraSsListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

ProjectCameraSs* ProjectCameraSsListManager::getProjectCamera(int uuid, int id) {
    for (ProjectCameraSs* s : mProjectCameraSerializer)
        if (s->getUUID() == uuid && s->getID() == id)
            return s;
    return nullptr;
}

bool ProjectCameraSsListManager::deleteSnapShot(int, int) {
    return true;
}
bool ProjectCameraSsListManager::addSnapShot(ProjectCameraSs*) {
    return true;
}

int ProjectCameraSsListManager::getProjectCameraCount() {
    return static_cast<int>(mProjectCameraSerializer.size());
}
int ProjectCameraSsListManager::getSnapShotCount() {
    return static_cast<int>(mProjectCameraSerializer.size());
}

std::vector<ProjectCameraSs*>* ProjectCameraSsListManager::getCameraSsList() {
    return &mProjectCameraSerializer;
}

bool ProjectCameraSsListManager::setProjectCameraAttribute(ProjectCameraInfo_t* info, ProjectCameraSs* s) {
    if (!info || !s)
        return false;
    s->setUUID(oldform::toInt(info->uuid));
    s->setID(oldform::toInt(info->id));
    s->setName(oldform::toText(info->name));
    s->setThumbnailPath(oldform::toText(info->thumbnailPath));
    s->setDetail(oldform::toText(info->detail));
    s->setIsEmpty(oldform::toBool(info->isEmpty));
    s->setIsPanTiltEnable(oldform::toBool(info->isPanTiltEnable));
    s->setIsZoomEnable(oldform::toBool(info->isZoomEnable));
    s->setWhiteBalance(
        static_cast<CameraCtrl::emWhiteBalance>(CommonFunction::stringToWhiteBalance(info->whiteBalance)));
    return true;
}

bool ProjectCameraSsListManager::loadCameraSnapshot(std::string path) {
    mXmlLoader = IXMLLoader::getInstance(); // the shared loader may have been rebuilt since
    if (!mXmlLoader->load(path)) {
        // A first start creates the empty list; a list that is there but does not parse is a
        // failed read and is left as it is.
        std::error_code ec;
        if (std::filesystem::exists(path, ec) || ec) {
            LOG_EVENT(std::string("ProjectCameraSsListManager::loadCameraSnapshot"), 446,
                      "file:" + path + " unreadable", 3);
            return false;
        }
        CommonFunction::createDir(path);
        mXmlLoader->createEmptyXML(path);
        return true;
    }
    OldFormElementCursor node(*mXmlLoader, "cameraSs");
    if (!node.found())
        return true;
    do {
        auto attr = [&](const char* name) { return node.attr(name); };
        ProjectCameraInfo_t info;
        info.uuid = attr("uuid");
        info.id = attr("id");
        info.name = attr("name");
        info.thumbnailPath = attr("thumbnailPath");
        info.detail = attr("detail");
        info.isEmpty = attr("isEmpty");
        info.isPanTiltEnable = attr("isPanTiltEnable");
        info.isZoomEnable = attr("isZoomEnable");
        info.whiteBalance = attr("whiteBalance");
        auto* s = new ProjectCameraSs;
        setProjectCameraAttribute(&info, s);
        mProjectCameraSerializer.push_back(s);
    } while (node.next());
    return true;
}
