// The version pages' data (system information, the component version texts, the GUI and software
// versions) and the client side of the software update: the update service's steps chained one after
// another, with the first and second error told apart. Process-wide singleton, GUI thread only.
#pragma once

#include <ISystemSetupManager.h>
#include <IUpdateManager.h>

#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

// Splits the work into an abstract controller, whose signals carry the results to the pages, and a
// concrete class that holds the version records and the state of the update run. Version data
// enters through the init methods and is read back through pointers to the stored records. The run
// is driven by callbacks: tapUpdateStart and confirmUpdate take the page's requests, and the
// service reports a status for each step to that step's own callback.
class SubPanelFactory;

// QObject has to stay the first base, because Qt's meta-object compiler requires it when a class
// has several bases.
class ISysVersionController : public QObject, public IUpdateManagerCallBack, public IUpdateManagerNotify {
    Q_OBJECT
public:
    static ISysVersionController* getInstance();
    static void clearInstance();
    ~ISysVersionController() override = default;

    virtual void initialize(SubPanelFactory* factory, ISystemSetupManager* manager, int clientID) = 0;
    virtual void iniData() = 0;
    virtual void initVersionData(SystemSetupDef::tagGetSystemVersionParam param) = 0;
    virtual void initInformationData(SystemSetupDef::tagSystemInformation param) = 0;
    virtual SystemSetupDef::tagSystemVersionParam* getVersionData() = 0;
    virtual SystemSetupDef::tagSystemInformation* getInformationData() = 0;
    virtual void getGUIData(QString text) = 0;
    // Despite its name this reads: it returns the stored GUI version, while getGUIData takes a
    // text and returns nothing.
    virtual QString SetGUIData() = 0;
    virtual void tapUpdateStart(QString path) = 0;
    virtual void confirmUpdate(bool install) = 0;
    virtual void setShutDown() = 0;
    virtual QString getVersion() = 0;
signals:
    void signalUpdateVersionData();
    void signalUpdateInformationData();
    void signalUpdateGUI(QString text);
    void signalSetController();
    // The flag can tell only success from failure, so a full disk is reported by a separate
    // signal.
    void signalUnZipFileStatue(bool isSuccessed);
    void signalUnZipFileStatueForDiskFull();
    void signalUpdateFinish();
    void signalIsFirstError();
    void signalIsScendError();
};

class SubSysVersionController : public ISysVersionController {
    Q_OBJECT
public:
    // Hides the base's static method rather than overriding it, so the class named in the call
    // decides which pointer type the caller gets.
    static SubSysVersionController* getInstance();
    ~SubSysVersionController() override;

    void initialize(SubPanelFactory* factory, ISystemSetupManager* manager, int clientID) override;
    void iniData() override;
    void initVersionData(SystemSetupDef::tagGetSystemVersionParam param) override;
    void initInformationData(SystemSetupDef::tagSystemInformation param) override;
    // Hands out the address of the member, not a copy: the pointer stays the same when the data is
    // refreshed, and writing through it changes the controller's own record without any signal.
    SystemSetupDef::tagSystemVersionParam* getVersionData() override { return &mVersions; }
    SystemSetupDef::tagSystemInformation* getInformationData() override { return &mInformation; }
    void getGUIData(QString text) override;
    QString SetGUIData() override { return mGUIVersion; }
    void tapUpdateStart(QString path) override;
    void confirmUpdate(bool install) override;
    void setShutDown() override;
    QString getVersion() override { return mSoftwareVersion; }

    void setClientID(int clientID) override;
    void getVersionCallBack(std::wstring version) override;
    void prepareUpdateCallBack(SystemSetupDef::emSystemSetupUpdateStatus status) override;
    void unzipUpdateFileCallBack(SystemSetupDef::emSystemSetupUpdateStatus status) override;
    void updateStep1CallBack(SystemSetupDef::emSystemSetupUpdateStatus status) override;
    void updateStep2CallBack(SystemSetupDef::emSystemSetupUpdateStatus status) override;
    void updateStep3CallBack(SystemSetupDef::emSystemSetupUpdateStatus status) override;
    void cleanUpdateFileCallBack(SystemSetupDef::emSystemSetupUpdateStatus status) override;
    // The replies to shutdown and end, and the general update notice, are ignored, so nothing in
    // the run may wait for them.
    void shutdownSystemCallBack(SystemSetupDef::emSystemSetupUpdateStatus) override {}
    void endUpdateCallBack(SystemSetupDef::emSystemSetupUpdateStatus) override {}
    void updateNotify(SystemSetupDef::emSystemSetupUpdateStatus) override {}

private:
    void stepFailed();
    // The result of the cleaning arrives in a callback that gets only a status, so the choice to
    // end afterwards has to be remembered in a member until then.
    void clean(bool thenEnd);

    IUpdateManager* mUpdate = nullptr;
    // Kept apart from mClientID because the update service and the setup manager are separate
    // services; both ids start at -1.
    int mUpdateClientID = -1;
    QString mPackagePath;
    bool mEndAfterCleaning = false;
    bool mFirstAttempt = true;
    ISystemSetupManager* mManager = nullptr;
    int mClientID = -1;
    SystemSetupDef::tagSystemVersionParam mVersions;
    SystemSetupDef::tagSystemInformation mInformation;
    // A single space, not an empty text, is what SetGUIData returns until a GUI version has been
    // stored.
    QString mGUIVersion = QStringLiteral(" ");
    QString mSoftwareVersion;
};
