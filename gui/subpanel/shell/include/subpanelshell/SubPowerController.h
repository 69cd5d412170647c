// The sub panel's client of the back-end's power manager (71): registers for its callbacks and
// notifications, turns its power-off notice into signalPowerOff(), and reports the sub panel's close
// when it is torn down (closeClient, then 5 seconds, then the unregistrations).
#pragma once

#include <IPowerManager.h>

#include <QObject>

#include <chrono>

class SubPanelFactory;

class ISubPowerController : public QObject {
    Q_OBJECT
public:
    static ISubPowerController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void shutDown() = 0;
signals:
    void signalPowerOff();
public slots:
    virtual void powerOffBack() = 0;
};

class SubPowerController : public ISubPowerController,
                           public IPowerManagerCallBack,
                           public IPowerManagerNotify {
    Q_OBJECT
public:
    // How long the tear-down waits between closeClient and the unregistrations (through Clock, so
    // tests move it by hand).
    static constexpr std::chrono::seconds kCloseWait{5};

    static SubPowerController* getInstance();
    ~SubPowerController() override;

    bool initialize() override { return true; }
    void setSubPanelFactory(SubPanelFactory* factory) override;
    void shutDown() override;
    void powerOffBack() override;

    void getClientID(int clientID) override;
    void powerOn() override {}
    void powerOff() override;
    void willPowerOffNotify() override {}

    int clientID() const { return mNotify.clientID; }

private:
    SubPanelFactory* mFactory = nullptr;
    IPowerManager* mPower = nullptr;
    _tagPowerManagerNotify mNotify{nullptr, -1};
};
