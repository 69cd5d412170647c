// The list of saved projects and the project-wide settings around it, as the services see it.
#pragma once

#include <map>
#include <string>

class MiscProjData;
class ProjectData;

class IProjectDataListManager {
public:
    virtual ~IProjectDataListManager() = default;
    virtual void setPMiscProjData(MiscProjData* misc) = 0;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    // Saves the working folder as project name. False, with nothing on disk changed, for a name that
    // is not one plain folder name or that names the working or default project's folder; false
    // also when the copy or the swap failed (the previous copy of the project is then kept).
    virtual bool saveProject(std::wstring name, std::string inputSceneTab) = 0;
    virtual ProjectData* getProjectData(int id) = 0;
    virtual std::map<int, ProjectData*>* getProjectList() = 0;
    // The display name ("<name>.j4pj") and the folder name of a listed project; empty when the id is
    // not in the list.
    virtual std::wstring getProjectName(int id) = 0;
    virtual std::wstring getProjectPath(int id) = 0;
    // The main panel's list tab stored with the project; empty when the id is not in the list.
    virtual std::string getProjectInputSceneTab(int id) = 0;
    virtual std::wstring getDefaultProjectPath() = 0;
    virtual void setDefaultProjectPath(std::wstring path) = 0;
    virtual std::string getCurrentProjectID() = 0;
    virtual void setCurrentProjectID(std::string id) = 0;
    virtual std::wstring getCurrentProjectPath() = 0;
    virtual void setCurrentProjectPath(std::wstring path) = 0;
    virtual bool copyFolder(std::wstring source, std::wstring destination) = 0;
    virtual std::string getInputSceneTab() = 0;
    virtual int getYear(int id) = 0;
    virtual int getMonth(int id) = 0;
    virtual int getDay(int id) = 0;
    virtual int getHour(int id) = 0;
    virtual int getMinute(int id) = 0;
    virtual int getSecond(int id) = 0;
    virtual void reName(int id, std::wstring name) = 0;
    // Removes the project from the list (saved at once) and its folder; false when the id is not
    // in the list or a step failed. A folder whose stored name is not a plain project folder name
    // is left alone.
    virtual bool deleteProject(int id) = 0;
    virtual int getCount() = 0;
};
