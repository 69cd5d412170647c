// Base of the process's receiving endpoints: the receivers by id, and the hand-over of one received
// frame to the receiver its destination names.
#pragma once

#include <ptc/DropLog.h>
#include <ptc/PTC.h>

#include <atomic>
#include <map>
#include <mutex>

namespace PTC {

class RemoteReceiver : public IRemoteReceiver {
public:
    explicit RemoteReceiver(long id) : mId(id) {}
    ~RemoteReceiver() override;
    long getId() override { return mId; }
    bool initialize(long identity) override {
        mIdentity = identity;
        return true;
    }
    long getIdentity() override { return mIdentity; }
    // Registers under the receiver's getId(); the endpoint owns it. An id present already keeps its receiver.
    void addReceiver(IReceiver* receiver) override;
    // Takes the receiver filed under id back (the caller owns it again); none when absent. Lets a
    // process file its receiver before the endpoint listens, and keep it when listening fails.
    IReceiver* releaseReceiver(long id);
    virtual void run() = 0;
    // Hands the packet's call to the receiver of its destination; the payload goes with it.
    void handleEventPacket(EventPacket* packet);
    // The same for a packet whose payload stays the caller's (a frame in a connection's buffer): a
    // receiver that runs the call at once reads it in place, any other gets a copy.
    void handleFramePacket(const EventPacket& packet);

protected:
    void deleteReceivers();
    // The receiver of the packet's destination; null (the drop logged) when there is none.
    IReceiver* receiverFor(const EventPacket& packet);

    std::mutex mReceiversLock;
    std::map<long, IReceiver*> mReceivers;
    // The receivers of the small ids (the module ids every frame names) again, read without the lock
    // on every frame; written under it together with mReceivers.
    static constexpr long kFastIds = 16;
    std::atomic<IReceiver*> mFast[kFastIds] = {};
    long mId;
    long mIdentity = -1;
    // Dropped frames, one log line per kind and connection each second.
    DropLog mDrops;
};

} // namespace PTC
