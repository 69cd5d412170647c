// The main panel's end of an operator's power-off: announce, confirm, release the panel as a client.
#pragma once

#include <QObject>

class MainPanelFactory;

class IPowerController : public QObject {
    Q_OBJECT
public:
    static IPowerController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void KeyRelease() = 0;
    virtual void WillPowerOff() = 0;
    virtual void powerOff() = 0;

signals:
    void signalPowerOff();
    void signalWillPowerOff();

public slots:
    virtual void powerOffBack() = 0;
};
