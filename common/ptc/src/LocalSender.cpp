#include <ptc/LocalSender.h>

#include <ptc/Receiver.h>

#include <cstring>

namespace PTC {
void LocalSender::send(Event* event) {
    if (!event)
        return;
    if (event->remote) {
        // A packed payload stays its caller's, as with a socket sender; the receiver gets its own copy.
        auto* copy = new unsigned char[event->payloadLength > 0 ? event->payloadLength : 1];
        if (event->payloadLength > 0)
            memcpy(copy, event->payload, static_cast<size_t>(event->payloadLength));
        event->payload = copy;
    }
    if (!mReceiver) {
        deleteEvent(event);
        return;
    }
    mReceiver->recv(event);
}
} // namespace PTC
