// The camera snapshot list: its records come from its file (CameraSsListB.xml, once migrated from
// the older CameraSsList.xml); the program changes their fields in place.
#pragma once

#include "BSXML.h"
#include "ProjectCameraSs.h"
#include <svcdata/IProjectCameraSsListManager.h>

#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

class IXMLLoader;

// The text form of one "cameraSs" element of the older file.
struct ProjectCameraInfo_t {
    std::string uuid;
    std::string id;
    std::string name;
    std::string thumbnailPath;
    std::string detail;
    std::string isEmpty;
    std::string isPanTiltEnable;
    std::string isZoomEnable;
    std::string whiteBalance;
};

class ProjectCameraSsListManager : public IProjectCameraSsListManager {
public:
    ProjectCameraSsListManager() = default;
    ~ProjectCameraSsListManager() override;
    ProjectCameraSsListManager(const ProjectCameraSsListManager&) = delete;
    ProjectCameraSsListManager& operator=(const ProjectCameraSsListManager&) = delete;

    bool initialize(std::string path) override;
    bool save() override;
    ProjectCameraSs* getProjectCamera(int uuid, int id) override;
    // The list's records come only from its file: these change nothing and report true.
    bool deleteSnapShot(int uuid, int id) override;
    bool addSnapShot(ProjectCameraSs* snapshot) override;
    int getProjectCameraCount() override;
    int getSnapShotCount() override;
    std::vector<ProjectCameraSs*>* getCameraSsList() override;

    void cleanCamera();
    // Reads the older file; a missing file is created empty and the list stays empty (true).
    bool loadCameraSnapshot(std::string path);
    static bool setProjectCameraAttribute(ProjectCameraInfo_t* info, ProjectCameraSs* snapshot);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectCameraSsListManager>(version);
        BSXMLOwnedContainer(ar, "mProjectCameraSerializer", mProjectCameraSerializer);
    }

private:
    std::vector<ProjectCameraSs*> mProjectCameraSerializer;
    IXMLLoader* mXmlLoader = nullptr;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(ProjectCameraSsListManager& list, const std::string& oldPath) {
    return list.loadCameraSnapshot(oldPath);
}
inline void BSXMLReleaseOwned(ProjectCameraSsListManager& list) {
    list.cleanCamera();
}
