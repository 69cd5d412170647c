// The client of the back-end's streaming controller (interface 99): every live-streaming and VOD
// result becomes one signal with the received value.
#pragma once

#include <mainpanelcontrollers/IMainStreamingNotify.h>

#include <IStreamingController.h>

// Notifications from the streaming controller are sorted into two groups, live and VOD, and each
// group leaves through one signal. The integer code is converted to the error enum on the way, and
// nothing is stored. Throughput has its own signal, and the import and streaming name callbacks
// are dropped.
class MainStreamingControllerNotify : public IMainStreamingNotify,
                                      public IStreamingControllerNotify,
                                      public IStreamingControllerCallBack {
    Q_OBJECT
public:
    static MainStreamingControllerNotify* getInstance();
    static void clearInstance();
    ~MainStreamingControllerNotify() override;

    int clientId() const { return mClientID; }

    void initialize(MainPanelFactory* factory) override;

    void getThroughput(int throughput) override { emit signalThroughput(throughput); }
    // Start, stop, live status and network status share live(), so signalStopStreaming is also
    // emitted for a start. Receivers must go by the code, not by the signal's name.
    void startStreamingNotify(int code) override { live(code); }
    void stopStreamingNotify(int code) override { live(code); }
    void liveStatusNotify(int code) override { live(code); }
    void networkStatusNotify(int code) override { live(code); }
    void startVODRecordNotify(int code) override { vod(code); }
    void stopVODRecordNotify(int code) override { vod(code); }
    void vodStatusNotify(int code) override { vod(code); }
    void importCallBack(LAStreamingDefine::_tagImportXMLList) override {}
    void importXMLIDCallBack(LAStreamingDefine::_tagImportXML) override {}
    void setStreamingInfoCallBack(LAStreamingDefine::_tagStreamingName) override {}
    void getClientID(int clientID) override;

private:
    MainStreamingControllerNotify() = default;
    // The cast does no range check, so a code without a named enumerator still reaches the
    // receivers.
    void live(int code) { emit signalStopStreaming(static_cast<LAStreamingDefine::_emErrorList>(code)); }
    void vod(int code) { emit signalStopVODRecord(static_cast<LAStreamingDefine::_emErrorList>(code)); }

    IStreamingController* mService = nullptr;
    int mClientID = -1;
};
