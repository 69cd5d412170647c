// The project page's controller: the stored projects' list (announced, then asked for in batches of 20
// and put in force whole when complete), load and default load with the format confirmation, and the
// two-step save (check, then save). A list whose batches stop coming for 10 s is asked for once more,
// and given up after a second silence. Process-wide singleton, GUI thread only.
#pragma once

#include <IProjectDataManager.h>

#include <payload/FileManagerDefine.h>
#include <payload/SystemSetupDef.h>
#include <vxtoolkit/VXTickSource.h>

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class ISysProjectController : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatch = 20;
    static constexpr int kReplyTimeoutMs = 10000;

    static ISysProjectController* getInstance();
    static void clearInstance();
    ~ISysProjectController() override = default;

    virtual void initialize(IProjectDataManager* manager, int clientID) = 0;
    virtual void setProjectData(SystemSetupDef::tagSystemProjectListParam param) = 0;
    virtual void saveProjectCheckCallBack(SystemSetupDef::emSaveProjectCheckResult result) = 0;
    virtual void initializeProjectListCallBack(int count) = 0;
    virtual void getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam param) = 0;
    virtual void loadProjectWhenSystemFormatChanged() = 0;
    virtual void getProjectResource() = 0;
    virtual void getProjectResourceWhenDelete(FileManagerDefine::_emINFO_TYPE category,
                                              std::wstring fileName) = 0;
    // The list in force (iSendNum projects in items), null before the first complete list.
    virtual const SystemSetupDef::tagSystemProjectListParam* getProjectData() = 0;
    virtual void loadDefaultProject() = 0;
    virtual void loadProject(int projectID) = 0;
    virtual void saveProject(std::wstring name) = 0;
    virtual void overwriteExitProject(bool overwrite) = 0;
    virtual void projectLoadFinish() = 0;
signals:
    void signalsGetProjectResourceOK();
    void signalProjectNameNull();
    void signalProjectNameExist();
    void signalDiskFull();
    void signalLoadProjectFinished();
    void signalLoadProjectWaiting();
    void signalLoadProjectSystemFormatChanged();
    void signalMainProjectLoadFinish();
    void signalProjectMaxNumber();
    void signalProjectFiledeleted(std::wstring fileName);
    // The back-end reported the load failed.
    void signalLoadProjectFailed();
};

class SubSysProjectController : public ISysProjectController {
    Q_OBJECT
public:
    static SubSysProjectController* getInstance();
    SubSysProjectController();

    void initialize(IProjectDataManager* manager, int clientID) override;
    void setProjectData(SystemSetupDef::tagSystemProjectListParam) override {}
    void saveProjectCheckCallBack(SystemSetupDef::emSaveProjectCheckResult result) override;
    void initializeProjectListCallBack(int count) override;
    void getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam param) override;
    void loadProjectWhenSystemFormatChanged() override;
    void getProjectResource() override;
    void getProjectResourceWhenDelete(FileManagerDefine::_emINFO_TYPE category,
                                      std::wstring fileName) override;
    const SystemSetupDef::tagSystemProjectListParam* getProjectData() override { return mProjects.get(); }
    void loadDefaultProject() override;
    void loadProject(int projectID) override;
    void saveProject(std::wstring name) override;
    void overwriteExitProject(bool overwrite) override;
    void projectLoadFinish() override { emit signalMainProjectLoadFinish(); }

private:
    void getList(int count);
    void clearPendingSave();
    void listTimedOut();

    IProjectDataManager* mManager = nullptr;
    int mClientID = -1;
    std::shared_ptr<SystemSetupDef::tagSystemProjectListParam> mProjects;
    // The list being received: one slot per announced project, and which slots have arrived.
    std::unique_ptr<SystemSetupDef::tagSystemProjectListParam> mIncoming;
    std::vector<bool> mArrived;
    long long mAnnounced = 0; // the count the list being received was announced with
    int mSaveClientID = 0;
    std::wstring mSaveName;
    bool mCheckInFlight = false;
    int mLastProjectID = -1;
    bool mLastWasDefault = false;
    VXTickTimer mListTimer;
    bool mListRetried = false;
};
