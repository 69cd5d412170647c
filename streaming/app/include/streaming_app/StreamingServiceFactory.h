// The process's object factory: the endpoint 1005 (of the identity block in force), the receiver of
// module 6 with the adapters of interfaces 102 and 107, and the callback and notify proxies towards
// registering clients. Registrations are taken only from the system's other identities; senders are
// filed by the client's port.
#pragma once

#include <ptc/InstanceFactory.h>

class IStreamingIPCResponder;
class IStreamingService;
class LTReceiver;

class StreamingServiceFactory : public PTC::InstanceFactory {
public:
    StreamingServiceFactory() = default;
    ~StreamingServiceFactory() override;

    // True when the endpoint listens.
    bool initialize() override;
    void createInstance(long, void** proxy) override;
    virtual void RegisterObject(long classId, void* object);
    PTC::IAdapterBase* createAdapter(long, PTC::IReceiver*, void*) override { return nullptr; }
    PTC::IProxyBase* createProxy(long classId, long objectId, long port) override;

    static long identity();

private:
    IStreamingIPCResponder* mpResponder = nullptr;
    IStreamingService* mpStreamingService = nullptr;
    LTReceiver* mReceiver = nullptr;
};
