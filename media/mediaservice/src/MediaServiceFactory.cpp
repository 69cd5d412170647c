/*
 * Builds the serving side of the process: initialize creates the services that RegisterObject has
 * not supplied, gives each an adapter, puts the adapters on one receiver and opens the socket
 * endpoint with it. In the other direction createProxy makes the objects through which a service
 * calls a client back, each bound to that client's sender. The adapters use this factory to make
 * proxies, so it has to outlive their work.
 */
#include "MediaServiceFactory.h"

#include "MediaDiscovererService.h"
#include "MediaImporterService.h"
#include "MediaPlayerService.h"
#include "mediaservice_core_server_stubs.h"

#include "ptc_catalogue.h"
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>

namespace {
constexpr long kIdentityOffset = 8;
constexpr long kReceiverId = 8;
} // namespace

// With an identity base of 1000 this gives 1008; another base moves the endpoint along with its
// block.
long MediaServiceFactory::identity() {
    return PTC::identityBase() + kIdentityOffset;
}

MediaServiceFactory::~MediaServiceFactory() {
    // Closed before anything is deleted. After a successful initialize mReceiver is null, and the
    // delete below does nothing.
    closeEndpoint();
    // Never served (the endpoint did not open): the receiver with its adapters is ours.
    delete mReceiver;
    mReceiver = nullptr;
}

bool MediaServiceFactory::initialize() {
    PTC::InstanceFactory::initialize();
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
    auto* receiver = new LTReceiver(kReceiverId);

    // Each adapter owns its service: they go with the endpoint when the process ends.
    if (!mDiscovererService)
        mDiscovererService = new MediaDiscovererService();
    if (!mImporterService)
        mImporterService = new MediaImporterService();
    if (!mPlayerService)
        mPlayerService = new MediaPlayerService();
    // The table holds the addresses of the interfaces, not of the concrete objects. Where a
    // service has QObject as its first base the two differ, and a void pointer cannot be adjusted
    // afterwards.
    const std::pair<long, void*> served[] = {
        {PtcCatalogue::IMediaDiscovererService_ID, static_cast<IMediaDiscovererService*>(mDiscovererService)},
        {PtcCatalogue::IMediaImporterService_ID, static_cast<IMediaImporterService*>(mImporterService)},
        {PtcCatalogue::IMediaPlayerService_ID, static_cast<IMediaPlayerService*>(mPlayerService)}};
    for (const auto& [id, target] : served) {
        PTC::Adapter* adapter = mediaservice_core_server_stubs::createServiceAdapter(id);
        adapter->setProxyFactory(this);
        adapter->setTarget(target);
        receiver->addAdapter(adapter);
    }

    if (!openSocketEndpoint(receiver, identity())) {
        // Kept on failure only: on success the endpoint has the receiver, and the destructor must
        // not delete it as well.
        mReceiver = receiver;
        return false;
    }
    return true;
}

// Creates nothing; the null keeps the caller from reading an unset pointer.
void MediaServiceFactory::createInstance(long, void** proxy) {
    if (proxy)
        *proxy = nullptr;
}

// The object must be passed as a pointer to its interface, since the cast back from void does not
// adjust the address. A null object, an unknown class or a second object for the same class is
// ignored and stays with the caller.
void MediaServiceFactory::RegisterObject(long classId, void* object) {
    if (!object)
        return;
    if (classId == PtcCatalogue::IMediaDiscovererService_ID && !mDiscovererService)
        mDiscovererService = static_cast<IMediaDiscovererService*>(object);
    else if (classId == PtcCatalogue::IMediaImporterService_ID && !mImporterService)
        mImporterService = static_cast<IMediaImporterService*>(object);
    else if (classId == PtcCatalogue::IMediaPlayerService_ID && !mPlayerService)
        mPlayerService = static_cast<IMediaPlayerService*>(object);
}

// Only the callback and notify classes pass the switch; other ids return null before a sender is
// looked up. The sender is set before the proxy is handed out, so its first call already has a
// destination.
PTC::IProxyBase* MediaServiceFactory::createProxy(long classId, long objectId, long port) {
    switch (classId) {
    case PtcCatalogue::IMediaDiscovererServiceCallBack_ID:
    case PtcCatalogue::IMediaImporterServiceCallBack_ID:
    case PtcCatalogue::IMediaImporterServiceNotify_ID:
    case PtcCatalogue::IMediaPlayerServiceCallBack_ID:
    case PtcCatalogue::IMediaPlayerServiceNotify_ID:
        break;
    default:
        return nullptr;
    }
    // None for a port that is not one of the system's other processes (logged by the base).
    PTC::ISender* sender = senderForClient(port);
    if (!sender)
        return nullptr;
    PTC::CallbackProxy* proxy = mediaservice_core_server_stubs::createCallbackProxy(classId, objectId);
    if (proxy)
        proxy->setSender(sender);
    return proxy;
}
