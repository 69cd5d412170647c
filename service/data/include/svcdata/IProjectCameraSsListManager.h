// The camera snapshot list of a project, as the services see it.
#pragma once

#include <string>
#include <vector>

class ProjectCameraSs;

class IProjectCameraSsListManager {
public:
    virtual ~IProjectCameraSsListManager() = default;
    virtual bool initialize(std::string path) = 0;
    virtual bool save() = 0;
    virtual ProjectCameraSs* getProjectCamera(int uuid, int id) = 0;
    virtual bool deleteSnapShot(int uuid, int id) = 0;
    virtual bool addSnapShot(ProjectCameraSs* snapshot) = 0;
    virtual int getProjectCameraCount() = 0;
    virtual int getSnapShotCount() = 0;
    virtual std::vector<ProjectCameraSs*>* getCameraSsList() = 0;
};
