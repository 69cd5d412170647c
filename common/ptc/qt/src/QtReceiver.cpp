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
    QCoreApplication::postEvent(this, new QtReceiverEvent(event));
}

void QtReceiver::customEvent(QEvent* e) {
    if (e->type() != QtReceiverEvent::TYPE)
        return;
    auto* posted = dynamic_cast<QtReceiverEvent*>(e);
    if (!posted)
        return;
    if (Event* event = posted->getEvent())
        Receiver::recv(event);
}

} // namespace PTC
