// The process's object factory: the endpoint 1004 (of the identity block in force), the receiver of
// module 5 with the adapter of interface 39, and the callback proxies (interface 40) towards the
// registering keyboard. Registrations are taken only from the system's other identities.
#pragma once

#include <ptc/InstanceFactory.h>

class IME;
class LTReceiver;

class IMEFactory : public PTC::InstanceFactory {
public:
    IMEFactory() = default;
    ~IMEFactory() override;

    // True when the endpoint listens.
    bool initialize() override;
    void createInstance(long, void** proxy) override;
    virtual void RegisterObject(long classId, void* object);
    PTC::IAdapterBase* createAdapter(long, PTC::IReceiver*, void*) override { return nullptr; }
    PTC::IProxyBase* createProxy(long classId, long objectId, long port) override;

    static long identity();

private:
    IME* mService = nullptr;
    LTReceiver* mReceiver = nullptr;
};
