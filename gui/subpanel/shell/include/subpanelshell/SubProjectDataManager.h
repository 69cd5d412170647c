// The sub panel's receivers of the back-end's project data service (76): the callback receiver hands
// the replies to the project controller, the notify receiver turns project loads and saves into
// signals and raises the save message.
#pragma once

#include <IProjectDataManager.h>

#include <QObject>

class SubPanelFactory;

class SubProjectDataManagerCallBack : public QObject, public IProjectDataManagerCallBack {
    Q_OBJECT
public:
    static SubProjectDataManagerCallBack* getInstance();
    static void clearInstance();
    ~SubProjectDataManagerCallBack() override;

    virtual void initialize(SubPanelFactory* factory);
    IProjectDataManager* getProjectDataManger() const { return mProject; }

    void getClientID(int clientID) override;
    // The replies go to the project setup controller.
    void initializeProjectListCallBack(int count) override;
    void getProjectListCallBack(SystemSetupDef::tagSystemProjectListParam param) override;
    void saveProjectCheckCallBack(SystemSetupDef::emSaveProjectCheckResult result) override;
signals:
    void signalsClientIDCallBack(int32_t clientID);

private:
    IProjectDataManager* mProject = nullptr;
    int mClientID = -1;
    bool mRegistered = false;
};

class SubProjectDataManagerNotify : public QObject, public IProjectDataManagerNotify {
    Q_OBJECT
public:
    static SubProjectDataManagerNotify* getInstance();
    static void clearInstance();
    ~SubProjectDataManagerNotify() override;

    virtual void initialize(SubPanelFactory* factory, int clientID);
    void loadNotify(SystemSetupDef::emLoadProjectState state) override;
    void saveProjectNotify() override;
signals:
    void signalLoadAudioData();
    void signalInitChromakeyPanel();
    void signalLoadSystemSetupData();
    void signalSaveProjectNotify();
    void signalLoadProjectFinished();
    void signalLoadProjectWaiting();
    void signalLoadProjectSystemFormatChanged();
    // The back-end gave the load up (state 3).
    void signalLoadProjectFailed();

private:
    IProjectDataManager* mProject = nullptr;
    bool mRegistered = false;
    int mClientID = -1;
};
