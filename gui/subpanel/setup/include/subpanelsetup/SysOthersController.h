// The "others" settings (AUX clean and lock, GPI functions, PGM viewer position and GUI tally, remote
// cameras' automatic power, the three transition rates) as the system setup service last sent them,
// and the requests that change them. Process-wide singleton, GUI thread only.
#pragma once

#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QObject>

class ISysOthersController : public QObject {
    Q_OBJECT
public:
    static ISysOthersController* getInstance();
    static void clearInstance();
    ~ISysOthersController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID) = 0;
    virtual void getSystemOtherInfo() = 0;
    virtual void setSystemOtherData(SystemSetupDef::tagSystemOtherParam record) = 0;
    virtual void setSysOthersAuxLockFromMain(bool locked) = 0;
    virtual SystemSetupDef::tagSystemOtherParam* getSysOthersData() = 0;
    virtual void setSysOthersAuxCleanTitle1(bool on) = 0;
    virtual void setSysOthersAuxCleanTitle2(bool on) = 0;
    virtual void setSysOthersAuxCleanLogo1(bool on) = 0;
    virtual void setSysOthersAuxCleanLogo2(bool on) = 0;
    virtual void setSysOthersAuxLock(bool locked) = 0;
    virtual void setSysOthersAutoPowerControl(bool on) = 0;
    virtual void setSysOthersGPIIn(int number, int function) = 0;
    virtual void setSysOthersGPIOut(int number, int function) = 0;
    virtual void setSysOthersPGMMonitorPosition(bool upper) = 0;
    virtual void setSysOthersGUITallyEnable(bool on) = 0;
    virtual void setSysOthersLeftTransRate(int whole, int tenths) = 0;
    virtual void setSysOthersMiddleTransRate(int whole, int tenths) = 0;
    virtual void setSysOthersAuxRightTransRate(int whole, int tenths) = 0;
    virtual void resetSysOthersCamera() = 0;
signals:
    void signalUpdateOthersData();
    void signalSetOtherAuxLockFromMain(bool locked);
};

class SubSysOthersController : public ISysOthersController {
    Q_OBJECT
public:
    static SubSysOthersController* getInstance();
    static void clearInstance();

    void initialize(ISystemSetupManager* manager, int clientID) override;
    void getSystemOtherInfo() override;
    void setSystemOtherData(SystemSetupDef::tagSystemOtherParam record) override;
    void setSysOthersAuxLockFromMain(bool locked) override;
    SystemSetupDef::tagSystemOtherParam* getSysOthersData() override { return &mData; }
    void setSysOthersAuxCleanTitle1(bool on) override;
    void setSysOthersAuxCleanTitle2(bool on) override;
    void setSysOthersAuxCleanLogo1(bool on) override;
    void setSysOthersAuxCleanLogo2(bool on) override;
    void setSysOthersAuxLock(bool locked) override;
    void setSysOthersAutoPowerControl(bool on) override;
    void setSysOthersGPIIn(int number, int function) override;
    void setSysOthersGPIOut(int number, int function) override;
    void setSysOthersPGMMonitorPosition(bool upper) override;
    void setSysOthersGUITallyEnable(bool on) override;
    void setSysOthersLeftTransRate(int whole, int tenths) override;
    void setSysOthersMiddleTransRate(int whole, int tenths) override;
    void setSysOthersAuxRightTransRate(int whole, int tenths) override;
    void resetSysOthersCamera() override;

private:
    void setGPI(bool in, int number, int function);

    ISystemSetupManager* mManager = nullptr;
    int mClientID = -1;
    SystemSetupDef::tagSystemOtherParam mData;
};
