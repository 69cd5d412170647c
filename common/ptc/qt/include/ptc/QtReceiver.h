// The receiver of a GUI process: connection threads only post each incoming call into the Qt event
// loop; adapters and their targets run on the GUI thread, in posting order.
#pragma once

#include <ptc/Receiver.h>

#include <QEvent>
#include <QObject>

#include <atomic>

namespace PTC {

// One framework event on its way to the GUI thread. It owns the event until getEvent() hands it over,
// so an event Qt discards undelivered (its receiver gone, the loop ended) is freed with its payload.
class QtReceiverEvent : public QEvent {
public:
    static constexpr QEvent::Type TYPE = static_cast<QEvent::Type>(0xfffe);

    explicit QtReceiverEvent(Event* event) : QEvent(TYPE), mEvent(event) {}
    ~QtReceiverEvent() override;
    QtReceiverEvent(const QtReceiverEvent&) = delete;
    QtReceiverEvent& operator=(const QtReceiverEvent&) = delete;

    // Hands the framework event over to the caller (null once taken).
    Event* getEvent();

private:
    Event* mEvent;
};

// Made on the GUI thread and used there; recv() alone is called from the connection threads.
class QtReceiver : public QObject, public Receiver {
public:
    explicit QtReceiver(long id) : QObject(nullptr), Receiver(id) {}
    ~QtReceiver() override = default;

    // Posts the call to the GUI thread and returns at once.
    void recv(Event* event) override;
    // Calls run on the GUI thread only: never at once on a connection thread.
    bool recvNow(Event&) override { return false; }

protected:
    // Runs a posted call through the receiver's dispatch; other event types change nothing.
    void customEvent(QEvent* e) override;

private:
    // Qt's posted-event queue already orders a call's writes on the connection thread before its
    // delivery; this release/acquire pair states that order where the thread checker can see it
    // (Qt's own locks are invisible to it).
    std::atomic<unsigned long> mPosted{0};
};

} // namespace PTC
