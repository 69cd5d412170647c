// The main panel's listener on the back-end's project data service (interface 76): a project load
// turns the status mirroring off and, once the project is in, tells every list controller to reload.
#pragma once

#include <IProjectDataManager.h>

#include <QObject>

class MainPanelFactory;

class MainProjectDataManagerNotify : public QObject,
                                     public IProjectDataManagerNotify,
                                     public IProjectDataManagerCallBack {
    Q_OBJECT
public:
    static MainProjectDataManagerNotify* getInstance();
    static void clearInstance();
    ~MainProjectDataManagerNotify() override;

    int clientId() const { return mClientID; }

    virtual void initialize(MainPanelFactory* factory);

    void loadNotify(SystemSetupDef::emLoadProjectState state) override;
    void saveProjectNotify() override {}
    void getClientID(int clientID) override;
    void initializeProjectListCallBack(int) override {}
    void getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam) override {}
    void saveProjectCheckCallBack(SystemSetupDef::emSaveProjectCheckResult) override {}

signals:
    void signalStopUpdateVideoView();
    void signalProjectTitleData();
    void signalProjectTransData();
    void signalProjectEffectData();
    void signalProjectLogoData();
    void signalProjectAUXData();
    void signalProjectCAMData();
    void signalProjectSystemSetupData();
    void signalFinishLoadProject(bool isDefalutProject);

private:
    MainProjectDataManagerNotify() = default;

    IProjectDataManager* mService = nullptr;
    bool mInitialized = false;
    int mClientID = -1;
};
