// The network page's copy of the IPv4, IPv6 and SNMP settings as the system setup service last sent
// them. The tabs read and edit the records in place and ask for an apply; the controller validates
// nothing. IPv4 and IPv6 reach the tabs only as a pair. Process-wide singleton, GUI thread only.
#pragma once

#include <ISystemSetupManager.h>

#include <payload/SystemSetupDef.h>

#include <QObject>

class ISysNetWorkController : public QObject {
    Q_OBJECT
public:
    static ISysNetWorkController* getInstance();
    static void clearInstance();
    ~ISysNetWorkController() override = default;

    virtual void initialize(ISystemSetupManager* manager, int clientID, bool flag) = 0;
    virtual void initNetWorkIPV4Data(SystemSetupDef::tagSystemNetworkIPV4 param) = 0;
    virtual void initNetWorkIPV6Data(SystemSetupDef::tagSystemNetworkIPV6 param) = 0;
    virtual void initNetWorkSNMPData(SystemSetupDef::tagSystemNetworkSNMP param) = 0;
    virtual SystemSetupDef::tagSystemNetworkIPV4* getNetWorkIPV4Data() = 0;
    virtual SystemSetupDef::tagSystemNetworkIPV6* getNetWorkIPV6Data() = 0;
    virtual SystemSetupDef::tagSystemNetworkSNMP* getNetWorkSNMPData() = 0;
    virtual void tapIPv4Apply() = 0;
    virtual void tapIPv6Apply() = 0;
    virtual void tapSNMPApply() = 0;
    virtual void getIPv4(bool flag) = 0;
    virtual void getIPv6(bool flag) = 0;
    virtual void getSNMP(bool flag) = 0;
    virtual void setIPv4CallBack(SystemSetupDef::emSetAttributeState state) = 0;
    virtual void setIPv6CallBack(SystemSetupDef::emSetAttributeState state) = 0;
    virtual void setSNMPCallBack(SystemSetupDef::emSetAttributeState state) = 0;
signals:
    void signalUpdateNetWorkIPV4Data();
    void signalUpdateNetWorkIPV6Data();
    void signalUpdateNetWorkSNMPData();
    void signalIPv4CallBack(SystemSetupDef::emSetAttributeState emValue);
    void signalIPv6CallBack(SystemSetupDef::emSetAttributeState emValue);
    void signalSNMPCallBack(SystemSetupDef::emSetAttributeState emValue);
};

class SubSysNetWorkController : public ISysNetWorkController {
    Q_OBJECT
public:
    static SubSysNetWorkController* getInstance();
    void initialize(ISystemSetupManager* manager, int clientID, bool flag) override;
    void initNetWorkIPV4Data(SystemSetupDef::tagSystemNetworkIPV4 param) override;
    void initNetWorkIPV6Data(SystemSetupDef::tagSystemNetworkIPV6 param) override;
    void initNetWorkSNMPData(SystemSetupDef::tagSystemNetworkSNMP param) override;
    SystemSetupDef::tagSystemNetworkIPV4* getNetWorkIPV4Data() override { return &mIPv4; }
    SystemSetupDef::tagSystemNetworkIPV6* getNetWorkIPV6Data() override { return &mIPv6; }
    SystemSetupDef::tagSystemNetworkSNMP* getNetWorkSNMPData() override { return &mSNMP; }
    void tapIPv4Apply() override;
    void tapIPv6Apply() override;
    void tapSNMPApply() override;
    void getIPv4(bool flag) override;
    void getIPv6(bool flag) override;
    void getSNMP(bool flag) override;
    void setIPv4CallBack(SystemSetupDef::emSetAttributeState state) override;
    void setIPv6CallBack(SystemSetupDef::emSetAttributeState state) override;
    void setSNMPCallBack(SystemSetupDef::emSetAttributeState state) override;

private:
    void pairIPv4AndIPv6();
    void askIPv4();
    void askIPv6();
    void askSNMP();

    SystemSetupDef::tagSystemNetworkIPV4 mIPv4;
    SystemSetupDef::tagSystemNetworkIPV6 mIPv6;
    SystemSetupDef::tagSystemNetworkSNMP mSNMP;
    ISystemSetupManager* mManager = nullptr;
    bool mFlag = true;
    bool mIPv4Arrived = false;
    bool mIPv6Arrived = false;
};
