#include <imeserver/IMEFactory.h>

#include "imeserver_core_server_stubs.h"
#include <imeserver/IME.h>

#include "ptc_catalogue.h"
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>

namespace {
constexpr long kIdentityOffset = 4;
constexpr long kReceiverId = 5;
} // namespace

long IMEFactory::identity() {
    return PTC::identityBase() + kIdentityOffset;
}

IMEFactory::~IMEFactory() {
    closeEndpoint();
    // Never served (the endpoint did not open): the receiver with its adapter and service is ours.
    delete mReceiver;
    mReceiver = nullptr;
}

bool IMEFactory::initialize() {
    PTC::InstanceFactory::initialize();
    CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
    // A key's reply is what the keyboard waits for, and the input methods belong to no thread: no GUI
    // object, nothing kept per thread (anthy's, libhangul's and the Chinese engine's state is the
    // process's), so a key that finds the receiver idle is composed on the connection thread that
    // read it. Calls still run one at a time in arrival order, which is all the unlocked IME needs.
    auto* receiver = new LTReceiver(kReceiverId, LTReceiver::Dispatch::OnCallerWhenIdle);
    if (!mService)
        mService = new IME();
    PTC::Adapter* adapter = imeserver_core_server_stubs::createServiceAdapter(PtcCatalogue::IIME_ID);
    adapter->setProxyFactory(this);
    adapter->setTarget(static_cast<IIME*>(mService));
    receiver->addAdapter(adapter);

    if (!openSocketEndpoint(receiver, identity())) {
        mReceiver = receiver;
        return false;
    }
    return true;
}

void IMEFactory::createInstance(long, void** proxy) {
    if (proxy)
        *proxy = nullptr;
}

void IMEFactory::RegisterObject(long classId, void* object) {
    if (classId == PtcCatalogue::IIME_ID && !mService && object)
        mService = static_cast<IME*>(object);
}

PTC::IProxyBase* IMEFactory::createProxy(long classId, long objectId, long port) {
    if (classId != PtcCatalogue::IIMECallBack_ID)
        return nullptr;
    // None for a port that is not one of the system's other processes (logged by the base).
    PTC::ISender* sender = senderForClient(port);
    if (!sender)
        return nullptr;
    PTC::CallbackProxy* proxy = imeserver_core_server_stubs::createCallbackProxy(classId, objectId);
    if (proxy)
        proxy->setSender(sender);
    return proxy;
}
