// The main panel's listener on the streaming controller's notifications.
#pragma once

#include <payload/LAStreamingDefine.h>

#include <QObject>

#include <cstdint>

// Relays streaming events as signals; both stop signals carry an error-list value, so a slot must
// examine it before treating the end of a stream or VOD recording as normal.
class MainPanelFactory;

class IMainStreamingNotify : public QObject {
    Q_OBJECT
public:
    static IMainStreamingNotify* getInstance();
    static void clearInstance();

    virtual void initialize(MainPanelFactory* factory) = 0;

signals:
    void signalStopStreaming(LAStreamingDefine::_emErrorList error);
    void signalStopVODRecord(LAStreamingDefine::_emErrorList error);
    void signalThroughput(int32_t throughput);
};
