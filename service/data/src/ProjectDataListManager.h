// The project list: every saved project under the projects folder, the default and current
// project, and saving, renaming and deleting projects on disk. Stored as ProjectListB.xml (once
// migrated from the older ProjectList.xml).
#pragma once

#include "BSXML.h"
#include "ProjectData.h"
#include <payload/AddSourceDefDateTime.h>
#include <svcdata/IProjectDataListManager.h>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include <map>
#include <string>

class IPathManagerEx;
class IXMLLoader;
class MiscProjData;

class ProjectDataListManager : public IProjectDataListManager {
public:
    ProjectDataListManager();
    ~ProjectDataListManager() override;
    ProjectDataListManager(const ProjectDataListManager&) = delete;
    ProjectDataListManager& operator=(const ProjectDataListManager&) = delete;

    void setPMiscProjData(MiscProjData* misc) override;
    bool initialize(std::wstring path) override;
    bool save() override;
    bool saveProject(std::wstring name, std::string inputSceneTab) override;
    ProjectData* getProjectData(int id) override;
    std::map<int, ProjectData*>* getProjectList() override;
    std::wstring getProjectName(int id) override;
    std::wstring getProjectPath(int id) override;
    std::string getProjectInputSceneTab(int id) override;
    std::wstring getDefaultProjectPath() override;
    void setDefaultProjectPath(std::wstring path) override;
    std::string getCurrentProjectID() override;
    void setCurrentProjectID(std::string id) override;
    std::wstring getCurrentProjectPath() override;
    void setCurrentProjectPath(std::wstring path) override;
    bool copyFolder(std::wstring source, std::wstring destination) override;
    std::string getInputSceneTab() override;
    int getYear(int id) override;
    int getMonth(int id) override;
    int getDay(int id) override;
    int getHour(int id) override;
    int getMinute(int id) override;
    int getSecond(int id) override;
    void reName(int id, std::wstring name) override;
    bool deleteProject(int id) override;
    int getCount() override;

    // The smallest id from 1 upwards that neither a key nor an entry's id holds.
    int getNewID();
    ProjectData* getProjectByName(std::wstring name);
    // The folder's last-modification date in local time as "yyyymmdd"; "00000000" when unreadable.
    std::wstring getCurrentDate(std::wstring path);
    bool saveMisc();
    bool loadOld(std::string path);
    bool copyFile(const std::string& source, const std::string& destination);
    void cleanMap();
    // True when name may be used as a project's folder: one plain path component that is neither
    // the working folder nor the default project's folder.
    bool checkProjectFolderName(const std::wstring& name);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectDataListManager>(version);
        ar& BOOST_SERIALIZATION_NVP(mDefaultProjectPath);
        ar& BOOST_SERIALIZATION_NVP(mCurrentProjectID);
        ar& BOOST_SERIALIZATION_NVP(mCurrentProjectPath);
        BSXMLOwnedContainer(ar, "mProjectMap", mProjectMap);
        ar& BOOST_SERIALIZATION_NVP(mInputSceneTab);
    }

private:
    std::string projectsFolder();
    bool folderTime(int id, struct tm& out);
    void getDate(int id);
    void getTime(int id);

    std::string mFilePath;
    IXMLLoader* mXmlLoader = nullptr;
    std::wstring mDefaultProjectPath;
    std::string mCurrentProjectID;
    std::wstring mCurrentProjectPath;
    std::map<int, ProjectData*> mProjectMap;
    IPathManagerEx* mPathManager;
    AddSourceDef::_tagDate mDate;
    AddSourceDef::_tagTime mTime;
    std::string mInputSceneTab = "input";
    MiscProjData* mMiscProjData = nullptr;
};

inline bool BSXMLReadOldForm(ProjectDataListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
inline void BSXMLReleaseOwned(ProjectDataListManager& list) {
    list.cleanMap();
}
