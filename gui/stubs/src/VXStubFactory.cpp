/*
 * Wires the stubs and adapters to one receiver and to a sender per serving process. initialize
 * must run first, since it makes the receiver that createInstance requires. A client stub then
 * gets this factory, so that callback registrations can come back to createAdapter, the receiver,
 * and a sender chosen by servingOffset. createProxy handles the opposite direction, with the stub
 * left to makeCallbackProxy, which a serving process overrides.
 */
#include <vxstubs/VXStubFactory.h>

#include "vxstubs_client_stubs.h"

#include <cmnfw/ILogManager.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>

#include <cstdlib>
#include <syslog.h>

namespace vxstubs {

namespace {
const char* const kModule = "VXStubs";
}

long servingOffset(long interfaceId) {
    switch (interfaceId) {
    case 92:
    case 95:
    case 110:
        return kSubPanelOffset;
    case 117:
        return kTitlerOffset;
    case 39:
        return 4;
    case 51:
    case 56:
    case 62:
        return 8;
    case 1: case 4: case 7: case 9: case 11: case 13: case 16: case 18: case 21: case 24: case 27:
    case 29: case 31: case 33: case 36: case 41: case 43: case 46: case 48: case 53: case 59: case 65:
    case 68: case 71: case 74: case 76: case 79: case 81: case 87: case 90: case 94: case 97: case 99:
    case 105: case 112: case 114: case 119: case 122: case 124:
        return 0;
    // Callback ids fall here too, so createInstance makes nothing for 96, for example.
    default:
        return -1;
    }
}

VXStubFactory::VXStubFactory(long ownOffset) : mOwnOffset(ownOffset) {}

VXStubFactory::~VXStubFactory() {
    // The endpoint closes before the receiver it delivers to is deleted.
    closeEndpoint();
    if (mReceiverOwned)
        delete mReceiver;
}

long VXStubFactory::ownIdentity() const { return PTC::identityBase() + mOwnOffset; }

bool VXStubFactory::initialize() {
    // A second call repeats the first result without trying the endpoint again.
    if (mInitialized)
        return mOpen;
    mInitialized = true;
    CSimpleBuffer::simplebuffer_system_init(4, malloc, free);
    long moduleId = toModuleId(ownIdentity());
    PTC::setOwnModuleId(moduleId);
    mReceiver = new PTC::QtReceiver(moduleId);
    mReceiverOwned = true;
    if (!openSocketEndpoint(mReceiver, ownIdentity())) {
        LOG_EVENT(LOG_ERR, kModule, 301, "the endpoint at identity %ld cannot be opened", ownIdentity());
        return false;
    }
    // From here the destructor no longer deletes the receiver; it does so only when the endpoint
    // failed to open.
    mReceiverOwned = false;
    mOpen = true;
    return true;
}

void VXStubFactory::createInstance(long interfaceId, void** stub) {
    if (!stub)
        return;
    *stub = nullptr;
    long offset = servingOffset(interfaceId);
    if (offset < 0 || !mReceiver)
        return;
    vxstubs_client_stubs::CreatedProxy created = vxstubs_client_stubs::createRemoteProxy(interfaceId);
    if (!created.proxy)
        return;
    created.proxy->setAdapterFactory(this);
    created.proxy->setReceiver(mReceiver);
    // For id 110 the offset is 2, so the sender goes to identityBase() + 2; for 71 it is the base
    // itself.
    created.proxy->setSender(senderForService(PTC::identityBase() + offset));
    *stub = created.instance;
}

PTC::IAdapterBase* VXStubFactory::createAdapter(long classId, PTC::IReceiver* receiver, void* target) {
    if (!receiver)
        return nullptr;
    PTC::CallbackAdapter* adapter = vxstubs_client_stubs::createCallbackAdapter(classId, nextAdapterId());
    if (!adapter)
        return nullptr;
    adapter->setTarget(target);
    receiver->addCBAdapter(adapter);
    return adapter;
}

PTC::IProxyBase* VXStubFactory::createProxy(long classId, long adapterId, long identity) {
    PTC::ISender* sender = senderForClient(identity);
    if (!sender)
        return nullptr;
    PTC::CallbackProxy* proxy = makeCallbackProxy(classId, adapterId);
    if (!proxy)
        return nullptr;
    proxy->setSender(sender);
    return proxy;
}

PTC::CallbackProxy* VXStubFactory::makeCallbackProxy(long, long) { return nullptr; }

} // namespace vxstubs
