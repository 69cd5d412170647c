// The sub panel's client of the back-end's APP event relay (1): reports the sub panel's own touch and
// list locks to the other panels (always as panel 2) and hands theirs to the process lock object,
// dropping the relay's echoes of its own.
#pragma once

#include <IAPPEventFilter.h>

#include <payload/APPEventDefine.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>
#include <vxlock/IAPPEventLockPeer.h>

#include <QObject>
#include <QPointer>

class SubPanelFactory;

class ISubAPPEventFilterController : public QObject, public IAPPEventLockPeer {
    Q_OBJECT
public:
    static ISubAPPEventFilterController* getInstance();
    static void clearInstance();

    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) = 0;
signals:
    void signalSendAPPEvent(APPEventDefine::_tagAPPEvent param);
    void signalRestoreOriginal();
};

class SubAPPEventFilterController : public ISubAPPEventFilterController,
                                    public IAPPEventFilterCallBack,
                                    public IAPPEventFilterNotify {
    Q_OBJECT
public:
    static SubAPPEventFilterController* getInstance();
    ~SubAPPEventFilterController() override;

    void initialize(SubPanelFactory* factory) override;
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool locked) override;
    void informRestoreOriginal(APPEventDefine::EventRevicer receiver) override;
    void informRestoreFocus() override;
    void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) override;

    void setClientID(int clientID) override;
    void postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent appEvent) override;
    void postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent appEvent) override;
    void postRestoreFocusNotify() override {}

    int clientID() const { return mClientID; }

private:
    IAPPEventFilter* mRelay = nullptr;
    int mClientID = -1;
    // Cleared by Qt when the window goes first (power-off deletes it before the tear-down).
    QPointer<SoftKeyBoardWindow> mKeyboard;
};
