// The back-end's way into the streaming process (interface 107): client registration, the stream
// URL, encoder settings, recording file and video format, the starts and stops of the LIVE and VOD
// lines on the control centre, the notifications of their outcome, and the power-off request.
//
// Safeguards:
//  - the recording folder must be the VOD folder or lie inside it and the file name must be one path
//    component, otherwise nothing is stored;
//  - URLs are logged with the stream key masked;
//  - the notification list is guarded; broadcasts walk a copy;
//  - starting and stopping the lines (capture, live and recording graphs, with their waits) runs on
//    a line thread of its own, in the order the requests came: the one IPC worker only checks the
//    caller and queues, so registrations and short calls are answered whatever the lines are doing.
//    At most kMaxPendingSwitches requests wait; beyond that a request is dropped with a log line.
#pragma once

#include "IStreamingService.h"

#include <streaming_control/StreamingControlCenter.h>

#include <cmnfw/ControlWorker.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class StreamingService : public IStreamingService {
public:
    StreamingService();
    ~StreamingService() override;
    StreamingService(const StreamingService&) = delete;
    StreamingService& operator=(const StreamingService&) = delete;

    void setFileName(StreamingServiceDefine::_tagFileName name) override;
    void startVODRecord(int clientID) override;
    void stopVODRecord(int clientID) override;
    void startStreaming(int clientID) override;
    void stopStreaming(int clientID) override;
    void networkStatusNotify(StreamingServiceDefine::_tagNetworkStatus) override {}
    void configFlash(StreamingServiceDefine::_tagFlashConfig config) override;
    void configStreamingURL(StreamingServiceDefine::_tagStreamingURL url) override;
    void powerOff(int clientID) override;
    void setSystemFormat(int format) override;
    void registerCallBack(IStreamingServiceCallBack* callback) override;
    void registerNotify(_tagStreamingServiceNotify record) override;

    // Sends notification kind 2 to 8 with *value to every notify object (nothing once powered off).
    int broadcastNotify(unsigned kind, const int* value, unsigned char size);
    // The VOD owner.
    int getClientID() { return mVodOwner.load(); }

    static int videoBitrateDisplay2Real(int bitRate);

    static constexpr std::size_t kMaxPendingSwitches = 8;
    // Waits until every line request queued so far has run (tests).
    void drainLines() { mLines.drain(); }

private:
    int runStartVOD(int clientID);
    int runStopVOD(int clientID);
    void runStartStreaming(int clientID);
    void runStopStreaming(int clientID);
    void runPowerOff(int clientID);
    // Queues a line request of a registered client (name for the log); false when it was dropped.
    // A bounded request is dropped when kMaxPendingSwitches already wait.
    bool postLineRequest(const char* name, int clientID, std::function<void()> job, bool bounded = true);
    // The control centre's view of the service (its stopVODRecord returns the status, ours does not).
    class Link : public IStreamingServiceLink {
    public:
        explicit Link(StreamingService* owner) : mOwner(owner) {}
        void broadcastNotify(int kind, const void* data, unsigned size) override;
        // An automatic stop (full disk, recording too long) is queued behind the clients' requests,
        // and never dropped for their number.
        int stopVODRecord(int clientId) override {
            mOwner->postLineRequest(
                "stopVODRecord", clientId, [owner = mOwner, clientId] { owner->runStopVOD(clientId); },
                false);
            return 0;
        }
        int getClientID() override { return mOwner->getClientID(); }

    private:
        StreamingService* mOwner;
    };
    bool isEnableID(int id);
    IStreamingServiceCallBack* callbackOf(int id);
    void saveLastState(const char* text);
    void broadcastNotifyStatus(int kind, int value, IStreamingServiceNotify* proxy);
    // Sends one notice to every notify object.
    void deliver(unsigned kind, int value);
    // The live stream's and the recording's state notices (kinds 2 and 5), sent by the centre's threads,
    // wait while that line's start is being told: a client hears of a recording's start before it hears
    // of its disk. hold starts the wait; release sends what waited, in order, and ends it.
    bool held(unsigned kind, int value);
    void hold(unsigned kind);
    void release(unsigned kind);

    std::mutex mClientsMutex;
    int mLastId = 0;
    std::map<int, IStreamingServiceCallBack*> mCallbacks;
    std::vector<IStreamingServiceNotify*> mNotifies;
    Link mLink{this};
    StreamingControlCenter* mpControlCenter = nullptr;
    std::atomic<int> mVodOwner{0};
    std::atomic<bool> mbPoweredOff{false};
    struct HeldNotices {
        bool holding = false;
        std::vector<int> values;
    };
    std::mutex mHeldMutex;
    HeldNotices mHeld[2]; // the live stream's (kind 2), the recording's (kind 5)
    // Declared last: its thread is joined first, before anything a line request uses goes.
    ControlWorker mLines;
};
