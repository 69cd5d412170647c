// The client of the back-end's application event filter relay (interface 1).
#pragma once

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>

#include <IAPPEventFilter.h>
#include <vxlock/IAPPEventLockPeer.h>

class MainAPPEventFilterController : public IMainAPPEventFilterController,
                                     public IAPPEventFilterCallBack,
                                     public IAPPEventFilterNotify,
                                     public IAPPEventLockPeer {
    Q_OBJECT
public:
    static MainAPPEventFilterController* getInstance();
    static void clearInstance();
    ~MainAPPEventFilterController() override;

    int clientId() const { return mClientID; }

    void initialize(MainPanelFactory* factory) override;
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) override;
    void informRestoreOriginal(APPEventDefine::EventRevicer receiver) override;
    // The focus stays where the main panel's touch left it: it asks the other panels for nothing.
    void informRestoreFocus() override {}

    void setClientID(int clientID) override;
    void postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent appEvent) override;
    void postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent appEvent) override;
    void postRestoreFocusNotify() override { emit signalRestoreFocus(); }

private:
    MainAPPEventFilterController();

    IAPPEventFilter* mService = nullptr;
    int mClientID = -1;
};
