// The next controller as the main window sees it: the take, the cut, the transition speed, direct
// mode and the NEXT view's chroma-key and tracking requests, and the signals the window follows. The
// implementation lives with the controllers.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class INextController : public QObject {
    Q_OBJECT
public:
    static INextController* getInstance();
    static void clearInstance();

    virtual void tapTake() = 0;
    virtual void tapCut() = 0;
    virtual void tapPGM(bool enter) = 0;
    // The list entry of the transition speed (0 to 2; -1 a cut).
    virtual void setTransitionSpeed(int entry) = 0;
    // The transition speed as emTranslationType (1 left, 2 middle, 3 right).
    virtual int getTransitionSpeed() = 0;
    virtual void setAutoChromakeySampleArea(float x, float y, float size) = 0;
    virtual void sendAutoTrackingMousePressEvent(int x, int y) = 0;

signals:
    void signalsSendOptionUpdate();
    void signalSendCameraUpdate(bool camera);
    void signalSetCamListTitle(QString title);
    void signalSelectAux();
    void signalOptionUpdateAux();
    void signalSendSelectedPortNumUpdate(int32_t port, bool effectExists);
    void signalsTakeStart();
    void signalFanError();
};
