// The client of the back-end's power service (interface 71).
#pragma once

#include <mainpanelcontrollers/IPowerController.h>

#include <IPowerManager.h>

class PowerController : public IPowerController, public IPowerManagerCallBack, public IPowerManagerNotify {
    Q_OBJECT
public:
    static PowerController* getInstance();
    static void clearInstance();
    // Gives the last closeClient time to leave before the process ends: 5 s on the process's Clock.
    ~PowerController() override;

    int clientId() const { return mClientID; }

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory* factory) override;
    void KeyRelease() override;
    void WillPowerOff() override;
    void powerOff() override;
    void powerOffBack() override;

    void getClientID(int clientID) override;
    void powerOn() override {}
    void willPowerOffNotify() override;

private:
    PowerController() = default;

    MainPanelFactory* mFactory = nullptr;
    IPowerManager* mService = nullptr;
    _tagPowerManagerNotify mNotify;
    int mClientID = -1;
};
