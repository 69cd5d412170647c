// The process's object factory: the endpoint 1008 (of the identity block in force), the receiver of
// module 8 with the adapters of interfaces 51, 56 and 62, and the callback and notify proxies (52, 57,
// 58, 63, 64) towards the registering clients. Registrations are taken only from the system's other
// identities; senders are kept per client identity.
#pragma once

#include <ptc/InstanceFactory.h>

class IMediaDiscovererService;
class IMediaImporterService;
class IMediaPlayerService;
class LTReceiver;

class MediaServiceFactory : public PTC::InstanceFactory {
public:
    MediaServiceFactory() = default;
    ~MediaServiceFactory() override;

    // True when the endpoint listens.
    bool initialize() override;
    void createInstance(long, void** proxy) override;
    // Only before initialize: the object served for 51, 56 or 62; the first one registered stays.
    virtual void RegisterObject(long classId, void* object);
    PTC::IAdapterBase* createAdapter(long, PTC::IReceiver*, void*) override { return nullptr; }
    PTC::IProxyBase* createProxy(long classId, long objectId, long port) override;

    static long identity();

private:
    IMediaDiscovererService* mDiscovererService = nullptr;
    IMediaImporterService* mImporterService = nullptr;
    IMediaPlayerService* mPlayerService = nullptr;
    LTReceiver* mReceiver = nullptr;
};
