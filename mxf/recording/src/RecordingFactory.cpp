/*
 * Makes the recording service reachable over a socket and builds the proxies through which it
 * calls its clients back. initialize() hangs a service on an adapter and the adapter on a
 * receiver, then passes the receiver to the endpoint; createProxy() serves the two callback
 * interfaces over the sender of the client's port. A service handed in through RegisterObject()
 * before initialize() is used in place of a new one.
 */
#include <recsvc/RecordingFactory.h>

#include <recsvc/RecordingService.h>
#include "recsvc_core_server_stubs.h"

#include "ptc_catalogue.h"
#include <cmnfw/ILogManager.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>

namespace recsvc {

namespace {
constexpr long kIdentityOffset = 7;
constexpr long kReceiverId = 7;
} // namespace

// Adds to the base at each call, so a moved base must be in place before the first use; with a
// base of 1000 the identity is 1007.
long RecordingFactory::identity() {
    return PTC::identityBase() + kIdentityOffset;
}

RecordingFactory::~RecordingFactory() {
    // The endpoint closes first, so its dispatch thread has ended before the receiver is deleted.
    closeEndpoint();
    // Never served (the endpoint did not open): the receiver with its adapter and service is ours.
    delete mReceiver;
    mReceiver = nullptr;
}

bool RecordingFactory::initialize() {
    PTC::InstanceFactory::initialize();
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
    auto* receiver = new LTReceiver(kReceiverId);
    if (!mService)
        mService = new RecordingService();
    PTC::Adapter* adapter =
        recsvc_core_server_stubs::createServiceAdapter(PtcCatalogue::IRecordingService_ID);
    adapter->setProxyFactory(this);
    adapter->setTarget(static_cast<IRecordingService*>(mService));
    receiver->addAdapter(adapter);

    if (!openSocketEndpoint(receiver, identity())) {
        mReceiver = receiver;
        return false;
    }
    return true;
}

void RecordingFactory::createInstance(long, void** proxy) {
    if (proxy)
        *proxy = nullptr;
}

void RecordingFactory::RegisterObject(long classId, void* object) {
    if (classId == PtcCatalogue::IRecordingService_ID && !mService && object)
        mService = static_cast<RecordingService*>(object);
}

PTC::IProxyBase* RecordingFactory::createProxy(long classId, long objectId, long port) {
    if (classId != PtcCatalogue::IRecordingServiceCallBack_ID &&
        classId != PtcCatalogue::IRecordingServiceNotify_ID)
        return nullptr;
    // One sender per client process, shared by its proxies; none for a port that is not a peer's.
    PTC::ISender* sender = senderForClient(port);
    if (!sender)
        return nullptr;
    PTC::CallbackProxy* proxy = recsvc_core_server_stubs::createCallbackProxy(classId, objectId);
    if (proxy)
        proxy->setSender(sender);
    return proxy;
}

} // namespace recsvc
