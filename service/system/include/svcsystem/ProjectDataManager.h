// The project list service: lists the stored projects in batches, checks and saves the working
// project as a new project, and loads a stored project or the default project over the working
// folder. A load builds the new working folder beside the old one and swaps it in; when the registry
// cannot be initialised from it the old folder is swapped back, so a failed load leaves the working
// project as it was.
#pragma once

#include "IProjectDataManager.h"
#include <ptc/ClientNotify.h>

#include <functional>
#include <map>
#include <string>

class IDataListManager;

class ProjectDataManager : public IProjectDataManager {
public:
    // Free space of the data root's disk in thousands of bytes (0 when the root cannot be had).
    using DiskRemain = std::function<long()>;

    ProjectDataManager();
    // For tests: the registry and the free-space reading to use (null: the process's own).
    ProjectDataManager(IDataListManager* registry, DiskRemain diskRemain);
    ~ProjectDataManager() override;

    void initializeProjectList(int clientID) override;
    void getProjectList(SystemSetupDef::tagSystemProjectParam param) override;
    void loadDefaultProject(SystemSetupDef::tagSystemSelectedProjectParam param) override;
    void loadProject(SystemSetupDef::tagSystemSelectedProjectParam param) override;
    void saveProjectCheck(SystemSetupDef::tagSystemNewProjectParam param) override;
    void saveProject(SystemSetupDef::tagSystemNewProjectParam param) override;
    void registerCallBack(IProjectDataManagerCallBack* callback) override;
    void registerNotifyCallBack(_tagProjectDataManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotifyCallBack(int clientID) override;

    // Bytes of packed items one batch carries at most, so that the reply stays within one frame.
    static constexpr size_t kBatchBytes = 20000;
    // The free space that must remain after a save, in thousands of bytes.
    static constexpr long kSaveReserveKb = 200000;
    // The list holds at most this many projects; a save check beyond it answers 4.
    static constexpr int kMaxProjects = 98;

    // The input a reset selects: the first input named "Black" in display order, else the first in
    // display order; -1 without inputs.
    int selectedInputForReset();

private:
    struct LoadSource {
        std::wstring folder;    // the stored project's folder name
        std::string tab;        // the list tab the reset uses
        std::string currentId;  // what the current project id becomes
        bool isDefault = false; // the default project (initialised as such, no AUX restore)
        const char* module;     // log module of the removal failure
        const char* formatLine; // log text before the system format
    };

    IDataListManager* registry();
    void updateProjectList();
    void broadcastLoad(SystemSetupDef::emLoadProjectState state);
    // False (after loadNotify 6 or 7) when the stored project's formats differ from the running ones.
    bool formatsMatch(const std::wstring& projectFolder);
    void load(const SystemSetupDef::tagSystemSelectedProjectParam& param, const LoadSource& source);
    // Copies the project beside the working folder, swaps it in and initialises the registry from
    // it; on failure the previous working folder is back in place. True when the registry took it.
    bool replaceWorkingFolder(const std::string& projects, const std::string& source,
                              const std::string& working, const LoadSource& from);
    void resetLastData(const std::string& tab, bool isDefault);

    IDataListManager* mRegistry = nullptr;
    DiskRemain mDiskRemain;
    ClientNotify mClients;
    std::map<int, SystemSetupDef::tagSystemProjectInfoParam> mProjects;
};
