// The in-process sender: events to a receiver of the same process, without a socket.
#pragma once

#include <ptc/PTC.h>

namespace PTC {

class ILocalSender : public ISender {
public:
    virtual void setReceiver(IReceiver* receiver) = 0;
};

// Hands events to a receiver of the same process, without a socket. An in-process record (remote flag
// clear) goes with the event to the receiver; a packed payload stays the caller's and is copied.
class LocalSender : public ILocalSender {
public:
    long getId() override { return mReceiver ? mReceiver->getId() : -1; }
    void send(Event* event) override;
    void setReceiver(IReceiver* receiver) override { mReceiver = receiver; }

private:
    IReceiver* mReceiver = nullptr;
};

} // namespace PTC
