// The AUX list of a project, as the services see it.
#pragma once

#include <string>
#include <vector>

class ProjectAux;

class IProjectAuxListManager {
public:
    virtual ~IProjectAuxListManager() = default;
    virtual bool load(std::string path) = 0;
    virtual bool save() = 0;
    // Reads the list again from the file it was loaded from, so that after a failed save memory holds
    // what the file holds; false when the file cannot be read.
    virtual bool reload() = 0;
    virtual ProjectAux* getAux(int id) = 0;
    virtual std::vector<ProjectAux*>* getAuxList() = 0;
    virtual int getAuxCount() = 0;
    // Takes ownership of item and returns its new id; -1 (item not taken) for a null item or an id
    // that another record already holds.
    virtual int addAux(ProjectAux* item, int anchorId) = 0;
    virtual std::string getAuxOrder() = 0;
    virtual void setAuxOrder(std::string order) = 0;
    virtual int getResourceIDByPath(std::wstring path) = 0;
    virtual int getImageIDByPath(std::wstring path) = 0;
    virtual bool deleteAux(int id) = 0;
};
