// The main panel's end of the touch lock shared by the three panels: its own lock events out, the
// other panels' events in as signals.
#pragma once

#include <payload/APPEventDefine.h>

#include <QObject>

class MainPanelFactory;

class IMainAPPEventFilterController : public QObject {
    Q_OBJECT
public:
    static IMainAPPEventFilterController* getInstance();
    static void clearInstance();

    virtual void initialize(MainPanelFactory* factory) = 0;
    virtual void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) = 0;
    virtual void informRestoreOriginal(APPEventDefine::EventRevicer receiver) = 0;

signals:
    void signalSendAPPEvent(APPEventDefine::_tagAPPEvent param);
    void signalRestoreOriginal();
    void signalRestoreFocus();
};
