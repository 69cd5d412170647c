#include <svcipc/UnitControlServiceFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/SystemSignalHandler.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/SocketRemoteSender.h>
#include <svchardware/HardwareReceivers.h>

#include <string>
#include <syslog.h>
#include <thread>

namespace {
const char kModule[] = "CommonFactory";
// The back-end's receiver: frames addressed to module 1 reach it.
constexpr long kReceiverId = 1;
// The worker services the endpoint waits for, media first, then recording and streaming.
constexpr long kAwaitedOffsets[] = {8, 7, 5};
constexpr auto kPollPeriod = std::chrono::milliseconds(20);
constexpr auto kReportPeriod = std::chrono::seconds(5);
const char kNoClientStub[] = "no client stub";
const char kNoLocalStub[] = "no local stub";

template <typename Row> const Row* findRow(const std::vector<Row>& rows, long id) {
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

template <typename Row> const Row* findByClass(const std::vector<Row>& rows, long classId) {
    if (classId <= 0)
        return nullptr;
    for (const Row& row : rows)
        if (row.callbackId == classId || row.notifyId == classId)
            return &row;
    return nullptr;
}
} // namespace

constexpr std::chrono::milliseconds UnitControlServiceFactory::kWorkerWait;

UnitControlServiceFactory::UnitControlServiceFactory(const svcipc::FactoryTables& tables) : mTables(tables) {}

UnitControlServiceFactory::~UnitControlServiceFactory() {
    // The endpoint first: its threads end and it deletes the receiver it holds, with the adapters and
    // their services, while the senders those services use still exist.
    HardwareReceivers::setInstanceSource(nullptr);
    closeEndpoint();
    if (mReceiverOwned)
        delete mReceiver;
}

bool UnitControlServiceFactory::initialize() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mInitialized)
            return mOpen;
        mInitialized = true;
    }
    PTC::InstanceFactory::initialize();
    PTC::setOwnModuleId(kReceiverId);
    mReceiver = new LTReceiver(kReceiverId);
    makeServices();
    makeLocalReceivers();
    // The device controllers take their in-process receiver proxies from this factory.
    HardwareReceivers::setInstanceSource([this](long id, void** out) { createInstance(id, out); });
    awaitWorkers();
    bool open = openEndpoint();
    std::lock_guard<std::mutex> lock(mLock);
    mOpen = open;
    return open;
}

void UnitControlServiceFactory::makeServices() {
    std::string served;
    for (const svcipc::ServedInterface& row : mTables.served) {
        void* object = nullptr;
        {
            std::lock_guard<std::mutex> lock(mLock);
            auto it = mServices.find(row.id);
            if (it != mServices.end())
                object = it->second;
        }
        if (!object && row.makeService)
            object = row.makeService();
        if (!object) {
            LOG_EVENT(LOG_WARNING, kModule, 301, "interface %ld (%s) has no service object: not served",
                      row.id, row.service);
            continue;
        }
        PTC::Adapter* adapter = row.makeAdapter ? row.makeAdapter(row.id) : nullptr;
        if (!adapter) {
            LOG_EVENT(LOG_WARNING, kModule, 302, "interface %ld (%s) has no stub: not served", row.id,
                      row.service);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mLock);
            mServices[row.id] = object;
        }
        adapter->setProxyFactory(static_cast<PTC::IProxyFactory*>(this));
        adapter->setTarget(object);
        mReceiver->addAdapter(adapter);
        served += (served.empty() ? "" : " ") + std::to_string(row.id);
    }
    LOG_EVENT(LOG_INFO, kModule, 300, "serving interfaces %s", served.c_str());
}

void UnitControlServiceFactory::makeLocalReceivers() {
    for (const svcipc::LocalInterface& row : mTables.local) {
        void* object = row.makeService ? row.makeService() : nullptr;
        PTC::Adapter* adapter = object && row.makeAdapter ? row.makeAdapter(row.id) : nullptr;
        if (!adapter) {
            LOG_EVENT(LOG_WARNING, kModule, 303, "in-process receiver %ld (%s) has no service object or stub",
                      row.id, row.service);
            continue;
        }
        adapter->setTarget(object);
        mReceiver->addAdapter(adapter);
    }
}

void UnitControlServiceFactory::awaitWorkers() {
    // The services made above hold proxies towards the worker services; the endpoint opens once those
    // accept, so that the first panel requests find them. A missing worker delays start-up by the
    // bound only: its features come back when it appears.
    long base = PTC::identityBase();
    std::vector<SocketRemoteSender*> senders;
    for (long offset : kAwaitedOffsets)
        senders.push_back(dynamic_cast<SocketRemoteSender*>(senderForService(base + offset)));
    auto start = std::chrono::steady_clock::now();
    auto report = start;
    for (;;) {
        // A termination signal is the end of the run (its callback has asked the process to end): the
        // start goes on without the workers at once, not after the bound.
        if (systemSignalCount() > 0) {
            LOG_EVENT(LOG_INFO, kModule, 308,
                      "a termination signal came; the start does not wait for the worker "
                      "services");
            return;
        }
        std::string missing;
        for (size_t i = 0; i < senders.size(); ++i) {
            if (!senders[i] || !senders[i]->isConnected())
                missing += (missing.empty() ? "" : ", ") + std::to_string(base + kAwaitedOffsets[i]);
        }
        if (missing.empty()) {
            LOG_EVENT(LOG_INFO, kModule, 304, "the worker services accept connections");
            return;
        }
        auto now = std::chrono::steady_clock::now();
        if (now - start >= mWorkerWait) {
            LOG_EVENT(LOG_ERR, kModule, 305,
                      "worker services at identities %s did not accept within %lld ms; opening without them",
                      missing.c_str(), static_cast<long long>(mWorkerWait.count()));
            return;
        }
        if (now >= report) {
            LOG_EVENT(LOG_INFO, kModule, 306, "waiting for the worker services at identities %s",
                      missing.c_str());
            report = now + kReportPeriod;
        }
        std::this_thread::sleep_for(kPollPeriod);
    }
}

bool UnitControlServiceFactory::openEndpoint() {
    if (!openSocketEndpoint(mReceiver, PTC::identityBase())) {
        LOG_EVENT(LOG_ERR, kModule, 307, "the endpoint at identity %ld cannot be opened",
                  PTC::identityBase());
        return false;
    }
    mReceiverOwned = false;
    return true;
}

void UnitControlServiceFactory::RegisterObject(long id, void* object) {
    if (!object || !findRow(mTables.served, id))
        return;
    std::lock_guard<std::mutex> lock(mLock);
    mServices.emplace(id, object);
}

PTC::IProxyBase* UnitControlServiceFactory::createProxy(long id, long objectId, long port) {
    const svcipc::ServedInterface* row = findByClass(mTables.served, id);
    if (!row || !row->makeProxy)
        return nullptr;
    PTC::ISender* sender = senderForClient(port);
    if (!sender)
        return nullptr;
    PTC::CallbackProxy* proxy = row->makeProxy(id, objectId);
    if (!proxy)
        return nullptr;
    proxy->setSender(sender);
    return proxy;
}

PTC::IAdapterBase* UnitControlServiceFactory::createAdapter(long id, PTC::IReceiver* receiver, void* target) {
    const svcipc::WorkerInterface* row = findByClass(mTables.workers, id);
    if (!row || !row->makeAdapter || !receiver)
        return nullptr;
    PTC::CallbackAdapter* adapter = row->makeAdapter(id, nextAdapterId());
    if (!adapter)
        return nullptr;
    adapter->setTarget(target);
    receiver->addCBAdapter(adapter);
    return adapter;
}

void UnitControlServiceFactory::createInstance(long id, void** out) {
    if (!out)
        return;
    svcipc::MadeProxy made;
    PTC::ISender* sender = nullptr;
    if (const svcipc::WorkerInterface* row = findRow(mTables.workers, id)) {
        // The connection is made (in the background) whether or not the stub exists, so that the
        // worker is awaited and shared the same way.
        sender = senderForService(PTC::identityBase() + row->identityOffset);
        if (!row->makeProxy) {
            mDrops.log(kNoClientStub, id, LOG_WARNING, 308, "interface %ld (%s): no client stub; no proxy",
                       id, row->name);
            return;
        }
        made = row->makeProxy(id);
    } else if (const svcipc::LocalInterface* local = findRow(mTables.local, id)) {
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (!mReceiver)
                return;
            if (!mLocalSender) {
                mLocalSender = new PTC::LocalSender;
                mLocalSender->setReceiver(mReceiver);
                addSender(mLocalSender);
            }
            sender = mLocalSender;
        }
        if (!local->makeProxy) {
            mDrops.log(kNoLocalStub, id, LOG_WARNING, 309,
                       "in-process receiver %ld (%s): no local stub; no proxy", id, local->service);
            return;
        }
        made = local->makeProxy(id);
    } else {
        return;
    }
    if (!made.proxy)
        return;
    made.proxy->setAdapterFactory(static_cast<PTC::IAdapterFactory*>(this));
    made.proxy->setSender(sender);
    made.proxy->setReceiver(mReceiver);
    *out = made.instance;
}
