// The back-end's process factory: makes every service object with its adapter on the receiver of
// module 1, opens the endpoint at the back-end identity, and makes on demand the proxies towards
// registering clients, the adapters of the back-end's own registrations at the worker services, and
// the proxies towards those services and the in-process command receivers.
#pragma once

#include <svcipc/FactoryTables.h>

#include <ptc/InstanceFactory.h>
#include <ptc/LocalSender.h>

#include <chrono>
#include <map>
#include <mutex>

class LTReceiver;

class UnitControlServiceFactory : public PTC::InstanceFactory {
public:
    // How long initialize waits for the worker services before it opens the endpoint anyway.
    static constexpr std::chrono::milliseconds kWorkerWait{60000};

    explicit UnitControlServiceFactory(const svcipc::FactoryTables& tables = svcipc::backEndTables());
    ~UnitControlServiceFactory() override;

    // True once the endpoint is open. Runs once; later calls return the first result.
    bool initialize() override;
    void createInstance(long id, void** out) override;
    void RegisterObject(long id, void* object);
    PTC::IAdapterBase* createAdapter(long id, PTC::IReceiver* receiver, void* target) override;
    PTC::IProxyBase* createProxy(long id, long objectId, long port) override;

    void setWorkerWaitBound(std::chrono::milliseconds bound) { mWorkerWait = bound; }
    LTReceiver* receiver() { return mReceiver; }

private:
    void makeServices();
    void makeLocalReceivers();
    void awaitWorkers();
    bool openEndpoint();

    const svcipc::FactoryTables& mTables;
    std::mutex mLock;
    std::map<long, void*> mServices; // by served id: offered (RegisterObject) or made
    bool mInitialized = false;
    bool mOpen = false;
    LTReceiver* mReceiver = nullptr;
    bool mReceiverOwned = true; // until the endpoint takes it
    PTC::LocalSender* mLocalSender = nullptr;
    std::chrono::milliseconds mWorkerWait = kWorkerWait;
    PTC::DropLog mDrops;
};
