// Logo list 1 or 2 of a project, as the services see it.
#pragma once

#include <map>
#include <string>

class ProjectLogo;

class IProjectLogoListManager {
public:
    virtual ~IProjectLogoListManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual ProjectLogo* getLogo(int id) = 0;
    virtual bool save() = 0;
    // Reads the list again from the file it was loaded from, so that after a failed save memory holds
    // what the file holds; false when the file cannot be read.
    virtual bool reload() = 0;
    // Takes ownership of logo and returns its new id; -1 for a null logo.
    virtual int add(ProjectLogo* logo, int anchorId) = 0;
    virtual bool deleteLogo(int id) = 0;
    virtual int getCount() = 0;
    virtual std::string getOrder() = 0;
    virtual void setOrder(std::string order) = 0;
    virtual int getIDByPath(std::wstring path) = 0;
    virtual std::map<int, ProjectLogo*>* getProjectLogoList() = 0;
};
