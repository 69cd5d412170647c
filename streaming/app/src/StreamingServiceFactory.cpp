/*
 * Puts two service objects behind one receiver and opens the socket endpoint on which other
 * processes call them. Initialization gives each object an adapter that points to it as target and
 * to this factory for proxies, then opens the endpoint. Objects registered before initialization
 * take the place of the default ones. In the other direction, callback and notify proxies are
 * built here, with a sender looked up by the client's port.
 */
#include <streaming_app/StreamingServiceFactory.h>

#include "streaming_app_core_server_stubs.h"
#include <streaming_app/StreamingIPCResponder.h>
#include <streaming_app/StreamingService.h>

#include "ptc_catalogue.h"
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>

namespace {
constexpr long kIdentityOffset = 5;
constexpr long kReceiverId = 6;

// The target travels as void*, so callers must first cast to the interface that belongs to the id;
// a pointer to the concrete class could hold another address.
void addAdapter(LTReceiver* receiver, PTC::IProxyFactory* factory, long id, void* target) {
    PTC::Adapter* adapter = streaming_app_core_server_stubs::createServiceAdapter(id);
    adapter->setProxyFactory(factory);
    adapter->setTarget(target);
    receiver->addAdapter(adapter);
}
} // namespace

long StreamingServiceFactory::identity() {
    return PTC::identityBase() + kIdentityOffset;
}

StreamingServiceFactory::~StreamingServiceFactory() {
    closeEndpoint();
    // Never served (the endpoint did not open): the receiver with its adapters and objects is ours.
    delete mReceiver;
    mReceiver = nullptr;
}

bool StreamingServiceFactory::initialize() {
    PTC::InstanceFactory::initialize();
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
    auto* receiver = new LTReceiver(kReceiverId);
    if (!mpResponder)
        mpResponder = new StreamingIPCResponder();
    addAdapter(receiver, this, PtcCatalogue::IStreamingIPCResponder_ID,
               static_cast<IStreamingIPCResponder*>(mpResponder));
    if (!mpStreamingService)
        mpStreamingService = new StreamingService();
    addAdapter(receiver, this, PtcCatalogue::IStreamingService_ID,
               static_cast<IStreamingService*>(mpStreamingService));

    if (!openSocketEndpoint(receiver, identity())) {
        // Kept only on failure, so that the destructor frees what no endpoint serves.
        mReceiver = receiver;
        return false;
    }
    return true;
}

void StreamingServiceFactory::createInstance(long, void** proxy) {
    if (proxy)
        *proxy = nullptr;
}

// The first object for an id wins, and other ids are ignored. After initialize both places are
// taken, so a later call changes nothing. The pointer must have been made from the interface type,
// as it is cast straight back to it.
void StreamingServiceFactory::RegisterObject(long classId, void* object) {
    if (!object)
        return;
    if (classId == PtcCatalogue::IStreamingIPCResponder_ID && !mpResponder)
        mpResponder = static_cast<IStreamingIPCResponder*>(object);
    else if (classId == PtcCatalogue::IStreamingService_ID && !mpStreamingService)
        mpStreamingService = static_cast<IStreamingService*>(object);
}

PTC::IProxyBase* StreamingServiceFactory::createProxy(long classId, long objectId, long port) {
    if (classId != PtcCatalogue::IStreamingIPCResponderCallBack_ID &&
        classId != PtcCatalogue::IStreamingIPCResponderNotify_ID &&
        classId != PtcCatalogue::IStreamingServiceCallBack_ID &&
        classId != PtcCatalogue::IStreamingServiceNotify_ID)
        return nullptr;
    // None for a port that is not one of the system's other processes (logged by the base).
    PTC::ISender* sender = senderForClient(port);
    if (!sender)
        return nullptr;
    PTC::CallbackProxy* proxy = streaming_app_core_server_stubs::createCallbackProxy(classId, objectId);
    if (proxy)
        proxy->setSender(sender);
    return proxy;
}
