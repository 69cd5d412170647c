#include <ptc/QtReceiver.h>

#include <QCoreApplication>

namespace PTC {

QtReceiverEvent::~QtReceiverEvent() {
    if (mEvent)
        deleteEvent(mEvent);
}

Event* QtReceiverEvent::getEvent() {
    Event* e = mEvent;
    mEvent = nullptr;
    return e;
}

void QtReceiver::recv(Event* event) {
    if (!event)
        return;
    auto* posted = new QtReceiverEvent(event);
    mPosted.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(this, posted);
}

void QtReceiver::customEvent(QEvent* e) {
    mPosted.load(std::memory_order_acquire);
    if (e->type() != QtReceiverEvent::TYPE)
        return;
    auto* posted = dynamic_cast<QtReceiverEvent*>(e);
    if (!posted)
        return;
    if (Event* event = posted->getEvent())
        Receiver::recv(event);
}

} // namespace PTC
