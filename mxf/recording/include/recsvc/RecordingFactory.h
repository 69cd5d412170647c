// The process's IPC object factory: opens the recording service's endpoint (identity 1007), serves
// the service object on the dispatch receiver 7 through the adapter of interface 84, and makes the
// callback (85) and notify (86) proxies towards registering clients. Senders are keyed by the
// client's port; registrations are accepted only from the system's other identities.
#pragma once

#include <ptc/InstanceFactory.h>

class LTReceiver;

namespace recsvc {

class RecordingService;

class RecordingFactory : public PTC::InstanceFactory {
public:
    RecordingFactory() = default;
    // Closes the endpoint first: the dispatch thread ends, then the adapter deletes the service,
    // whose controller ends the recording.
    ~RecordingFactory() override;

    // True when the endpoint is open.
    bool initialize() override;
    void createInstance(long, void** proxy) override;
    virtual void RegisterObject(long classId, void* object);
    PTC::IAdapterBase* createAdapter(long, PTC::IReceiver*, void*) override { return nullptr; }
    PTC::IProxyBase* createProxy(long classId, long objectId, long port) override;

    // The identity the endpoint listens at (1007 of the block in force).
    static long identity();

private:
    RecordingService* mService = nullptr;
    LTReceiver* mReceiver = nullptr;
};

} // namespace recsvc
