// Dispatch by object id, the queued receiver, the in-process sender, proxies and the client registry.
#include "IPtcProbe.h"
#include "PtcProbeCallBackAdapter.h"
#include "TestSupport.h"

#include <ptc/ClientNotify.h>
#include <ptc/InstanceFactory.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/Proxy.h>
#include <ptc/Receiver.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <stdexcept>

using namespace ptctest;

namespace {

unsigned char* payloadOf(std::initializer_list<unsigned char> bytes) {
    auto* p = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), p);
    return p;
}

PTC::Event* event(long object, long method, bool callback, unsigned char tag = 0) {
    return new PTC::Event(object, method, payloadOf({tag, 0, 0, 0}), 4, true, callback);
}

TEST(Receiver, CallbackFlagChoosesTheTableAndUnknownIdsAreFreed) {
    CallLog service, callback;
    PTC::Receiver r(1);
    r.addAdapter(new RecordingAdapter(5, service));
    r.addCBAdapter(new RecordingAdapter(5, callback));
    r.recv(event(5, 1, false));
    r.recv(event(5, 2, true));
    r.recv(event(6, 3, false));
    r.recv(event(6, 4, true));
    ASSERT_EQ(service.size(), 1u);
    ASSERT_EQ(callback.size(), 1u);
    EXPECT_EQ(service.calls()[0].method, 1);
    EXPECT_EQ(callback.calls()[0].method, 2);
}

TEST(Receiver, DuplicateIdsKeepTheFirstAdapterAndRemovingAnUnknownIdChangesNothing) {
    CallLog first, second;
    PTC::Receiver r(1);
    auto* dup = new RecordingAdapter(5, second);
    r.addAdapter(new RecordingAdapter(5, first));
    r.addAdapter(dup);
    delete dup;
    auto* dupCb = new RecordingAdapter(8, second);
    r.addCBAdapter(new RecordingAdapter(8, first));
    r.addCBAdapter(dupCb);
    delete dupCb;
    r.removeCBAdapter(99);
    r.recv(event(5, 1, false));
    r.recv(event(8, 1, true));
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(second.size(), 0u);
    r.removeCBAdapter(8);
    r.recv(event(8, 1, true));
    EXPECT_EQ(first.size(), 2u);
}

TEST(Receiver, CallbackAdapterRemovedDuringItsOwnCallIsDeletedAfterwards) {
    CallLog log;
    PTC::Receiver r(1);
    r.addCBAdapter(new RecordingAdapter(3, log, [&](PTC::Event*) { r.removeCBAdapter(3); }));
    r.recv(event(3, 1, true));
    r.recv(event(3, 1, true));
    EXPECT_EQ(log.size(), 1u);
}

// What handlers throw: the standard library's throws from a container sized or indexed by a peer's
// value, and throws of no standard type.
struct NotAnException {};
struct ThrowCase {
    const char* name;
    void (*raise)();
    const char* logged; // the thrown type as the line names it
};

void PrintTo(const ThrowCase& c, std::ostream* os) {
    *os << c.name;
}

class Throwing : public ::testing::TestWithParam<ThrowCase> {};

// Counts its deletions, so that a removal during a call that throws is seen to delete it once.
class CountedAdapter : public RecordingAdapter {
public:
    CountedAdapter(long id, CallLog& log, std::atomic<int>& deleted, std::function<void(PTC::Event*)> hook)
        : RecordingAdapter(id, log, std::move(hook)), mDeleted(deleted) {}
    ~CountedAdapter() override { ++mDeleted; }

private:
    std::atomic<int>& mDeleted;
};

class ThrowingProbeCallBack : public IPtcProbeCallBack {
public:
    explicit ThrowingProbeCallBack(void (*raise)()) : mRaise(raise) {}
    void getClientID(int) override { ++ids; }
    void scalarsCallBack(ProbeDefine::_tagScalars) override {}
    void textCallBack(std::wstring, std::string) override {}
    void pingCallBack() override { mRaise(); }
    int ids = 0;

private:
    void (*mRaise)();
};

// One line names the interface, the method and the throw; the next call is dispatched as usual.
TEST_P(Throwing, AHandlerThatThrowsCostsItsCallAndOneLogLine) {
    LogLines logged;
    PTC::Receiver r(3);
    ThrowingProbeCallBack target(GetParam().raise);
    auto* adapter = new PtcProbeCallBackAdapter(9);
    adapter->setTarget(static_cast<IPtcProbeCallBack*>(&target));
    r.addCBAdapter(adapter);
    adapter->awaitClientId();  // as a registration through it does
    r.recv(event(9, 4, true)); // pingCallBack
    r.recv(new PTC::Event(9, 1, payloadOf({0xd2, 0, 0, 0, 7}), 5, true, true)); // getClientID(7)
    EXPECT_EQ(target.ids, 1);
    auto lines = logged.matching({"call 9/4 of IPtcProbeCallBack, pingCallBack, refused"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string("its handler threw ") + GetParam().logged), std::string::npos)
        << lines[0];
}

// Under the queued receiver too, and an adapter that removes itself in the call that throws is
// deleted once that call is over.
TEST_P(Throwing, AnAdapterRemovedInTheCallThatThrowsIsDeletedOnce) {
    CallLog log;
    std::atomic<int> deleted{0};
    LTReceiver r(1);
    r.addAdapter(new RecordingAdapter(5, log));
    r.addCBAdapter(new CountedAdapter(3, log, deleted, [&](PTC::Event*) {
        r.removeCBAdapter(3);
        GetParam().raise();
    }));
    r.recv(event(3, 1, true));
    r.recv(event(3, 2, true)); // no adapter under that id any more
    r.recv(event(5, 3, false));
    ASSERT_TRUE(waitFor([&] { return log.size() == 2; }));
    EXPECT_EQ(log.calls()[1].method, 3);
    EXPECT_EQ(deleted.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Throwing,
    ::testing::Values(
        ThrowCase{"BadAlloc", [] { throw std::bad_alloc(); }, "std::bad_alloc: std::bad_alloc"},
        ThrowCase{"LengthError", [] { std::vector<char>().resize(size_t(-1)); }, "std::length_error"},
        ThrowCase{"OutOfRange", [] { (void)std::vector<int>(2).at(7); }, "std::out_of_range"},
        ThrowCase{"Integer", [] { throw 7; }, "int"},
        ThrowCase{"NoStandardType", [] { throw NotAnException(); }, "(anonymous namespace)::NotAnException"}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

TEST(LTReceiverTest, EventsFromTwoThreadsRunInQueueOrderOnOneThread) {
    CallLog log;
    std::atomic<int> running{0};
    std::atomic<bool> overlap{false};
    auto receiver = std::make_unique<LTReceiver>(1);
    receiver->addAdapter(new RecordingAdapter(5, log, [&](PTC::Event*) {
        if (running.fetch_add(1) != 0)
            overlap = true;
        running.fetch_sub(1);
    }));
    std::mutex order;
    std::vector<long> sent;
    auto producer = [&](long base) {
        for (long i = 0; i < 200; ++i) {
            std::lock_guard<std::mutex> lock(order);
            sent.push_back(base + i);
            receiver->recv(event(5, base + i, false));
        }
    };
    std::thread a(producer, 1000), b(producer, 5000);
    a.join();
    b.join();
    ASSERT_TRUE(waitFor([&] { return log.size() == 400; }));
    auto calls = log.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, sent[i]);
        EXPECT_EQ(calls[i].thread, calls[0].thread);
    }
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(overlap);
}

TEST(LTReceiverTest, HandlerSendingToItsOwnReceiverFinishesFirst) {
    CallLog log;
    LTReceiver receiver(1);
    PTC::LocalSender local;
    local.setReceiver(&receiver);
    EXPECT_EQ(local.getId(), 1);
    std::mutex orderLock;
    std::vector<std::string> order;
    receiver.addAdapter(new RecordingAdapter(5, log, [&](PTC::Event* e) {
        if (e->methodIndex == 1) {
            local.send(
                new PTC::Event(5, 2, payloadOf({0, 0, 0, 0}), 4, false, false)); // an in-process record
            std::lock_guard<std::mutex> l(orderLock);
            order.push_back("first done");
        } else {
            std::lock_guard<std::mutex> l(orderLock);
            order.push_back("second");
        }
    }));
    receiver.recv(event(5, 1, false));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(orderLock);
        return order.size() == 2;
    }));
    std::lock_guard<std::mutex> l(orderLock);
    EXPECT_EQ(order, (std::vector<std::string>{"first done", "second"}));
}

TEST(LTReceiverTest, DestructionWaitsForTheRunningHandlerAndTheQueuedEvents) {
    CallLog log;
    std::atomic<bool> release{false}, started{false};
    auto receiver = std::make_unique<LTReceiver>(1);
    receiver->addAdapter(new RecordingAdapter(5, log, [&](PTC::Event* e) {
        if (e->methodIndex == 1) {
            started = true;
            while (!release)
                std::this_thread::yield();
        }
    }));
    receiver->recv(event(5, 1, false));
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    receiver->recv(event(5, 2, false));
    receiver->recv(event(5, 3, false));
    std::thread releaser([&] {
        waitFor([&] { return log.size() >= 1; });
        release = true;
    });
    receiver.reset();
    releaser.join();
    EXPECT_EQ(log.size(), 3u);
}

TEST(LTReceiverTest, DestroyingAnIdleReceiverEndsAtOnce) {
    LTReceiver receiver(1);
    EXPECT_TRUE(receiver.isQueueEmpty());
}

// A receiver that runs a call finding it idle on the caller: a call that finds it busy waits its
// turn in the queue and the worker runs it; never two at once, always in arrival order.
TEST(LTReceiverOnCaller, AnIdleReceiverRunsTheCallOnTheCallerBeforeRecvReturns) {
    CallLog log;
    LTReceiver receiver(1, LTReceiver::Dispatch::OnCallerWhenIdle);
    receiver.addAdapter(new RecordingAdapter(5, log));
    receiver.recv(event(5, 1, false));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.calls()[0].thread, std::this_thread::get_id());
    receiver.recv(event(5, 2, false));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.calls()[1].method, 2);
}

TEST(LTReceiverOnCaller, CallsArrivingWhileOneRunsOnItsCallerFollowInOrderOnTheWorker) {
    CallLog log;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    LTReceiver receiver(1, LTReceiver::Dispatch::OnCallerWhenIdle);
    receiver.addAdapter(new RecordingAdapter(5, log, [&](PTC::Event* e) {
        if (e->methodIndex == 1) {
            started.set_value();
            released.wait();
        }
    }));
    std::thread::id first;
    std::thread caller([&] {
        first = std::this_thread::get_id();
        receiver.recv(event(5, 1, false));
    });
    started.get_future().wait();
    // Both return at once, queued behind the running call.
    receiver.recv(event(5, 2, false));
    receiver.recv(event(5, 3, false));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(receiver.isQueueEmpty());
    release.set_value();
    caller.join();
    ASSERT_TRUE(waitFor([&] { return log.size() == 3; })) << "calls seen: " << log.size();
    auto calls = log.calls();
    EXPECT_EQ(calls[0].thread, first);
    EXPECT_EQ(calls[1].method, 2);
    EXPECT_EQ(calls[2].method, 3);
    EXPECT_NE(calls[1].thread, std::this_thread::get_id());
    EXPECT_NE(calls[1].thread, first);
    EXPECT_EQ(calls[2].thread, calls[1].thread);
}

TEST(LTReceiverOnCaller, CallsFromManyThreadsAndPostedTasksNeverOverlapAndKeepEachSendersOrder) {
    CallLog log;
    std::atomic<int> running{0}, tasks{0};
    std::atomic<bool> overlap{false};
    auto enter = [&] {
        if (running.fetch_add(1) != 0)
            overlap = true;
        std::this_thread::yield();
        running.fetch_sub(1);
    };
    auto receiver = std::make_unique<LTReceiver>(1, LTReceiver::Dispatch::OnCallerWhenIdle);
    receiver->addAdapter(new RecordingAdapter(5, log, [&](PTC::Event*) { enter(); }));
    constexpr long kPerThread = 500;
    auto producer = [&](long base) {
        for (long i = 0; i < kPerThread; ++i) {
            receiver->recv(event(5, base + i, false));
            if (i % 50 == 0)
                receiver->post([&] {
                    enter();
                    ++tasks;
                });
        }
    };
    std::vector<std::thread> threads;
    for (long base : {1000, 5000, 9000})
        threads.emplace_back(producer, base);
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(waitFor([&] { return log.size() == 3 * kPerThread && tasks == 30; }))
        << "calls seen: " << log.size() << ", tasks run: " << tasks;
    receiver.reset();
    EXPECT_FALSE(overlap);
    std::map<long, long> next;
    for (auto& call : log.calls()) {
        const long base = call.method / 1000 * 1000;
        EXPECT_EQ(call.method, base + next[base]) << "a sender's calls out of order";
        ++next[base];
    }
}

TEST(LTReceiverOnCaller, DestructionWaitsForTheCallOnItsCallerAndTheQueuedEvents) {
    CallLog log;
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    auto receiver = std::make_unique<LTReceiver>(1, LTReceiver::Dispatch::OnCallerWhenIdle);
    receiver->addAdapter(new RecordingAdapter(5, log, [&](PTC::Event* e) {
        if (e->methodIndex == 1) {
            started.set_value();
            released.wait();
        }
    }));
    std::thread caller([&] { receiver->recv(event(5, 1, false)); });
    started.get_future().wait();
    receiver->recv(event(5, 2, false));
    std::thread destroyer([&] { receiver.reset(); });
    // The destructor cannot end while the call runs; once released, the queued call runs too.
    release.set_value();
    destroyer.join();
    caller.join();
    EXPECT_EQ(log.size(), 2u);
}

TEST(Proxies, EventsCarryIdFlagsAndTheCallersPayload) {
    CallLog log;
    PTC::Receiver r(1);
    r.addAdapter(new RecordingAdapter(7, log));
    r.addCBAdapter(new RecordingAdapter(7, log));
    // Through a local sender an in-process record goes with the event to the receiver.
    PTC::LocalSender sender;
    sender.setReceiver(&r);
    PTC::Proxy local(7, false);
    local.setSender(&sender);
    local.invokeMethod(3, payloadOf({1, 2}), 2);
    PTC::CallbackProxy cb(7, true);
    cb.setSender(&sender);
    unsigned char packedPayload[4] = {9, 0, 0, 0}; // a packed payload stays the caller's
    cb.invokeMethod(4, packedPayload, 4);
    packedPayload[0] = 1;
    auto calls = log.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].remote);
    EXPECT_FALSE(calls[0].callback);
    EXPECT_EQ(calls[0].payload, (std::vector<unsigned char>{1, 2}));
    EXPECT_TRUE(calls[1].remote);
    EXPECT_TRUE(calls[1].callback);
    EXPECT_EQ(calls[1].payload, (std::vector<unsigned char>{9, 0, 0, 0}));
    EXPECT_EQ(local.getId(), 7);
    EXPECT_EQ(local.getRRIdentity(), -1);
    EXPECT_EQ(local.createAdapter(1, nullptr), -1);
}

class TestFactory : public PTC::InstanceFactory {
public:
    void createInstance(long, void** proxy) override { *proxy = nullptr; }
    PTC::IAdapterBase* createAdapter(long, PTC::IReceiver*, void*) override { return nullptr; }
    PTC::IProxyBase* createProxy(long, long, long) override { return nullptr; }
};

TEST(Factory, RegistrationsFromUnknownIdentitiesAreRefused) {
    PTC::setIdentityBase(1000);
    TestFactory factory;
    EXPECT_EQ(factory.getRRIdentity(), -1);
    for (long identity : {1006L, 2000L, 999L, 1009L, 0L, -1L})
        EXPECT_EQ(factory.senderForClient(identity), nullptr) << identity;
    EXPECT_TRUE(PTC::isPeerIdentity(1001, 1000));
    EXPECT_FALSE(PTC::isPeerIdentity(1000, 1000));
    EXPECT_FALSE(PTC::isPeerIdentity(1006, 1000));
}

TEST(Factory, SendersAreFiledOnceByKey) {
    TestFactory factory;
    auto* local = new PTC::LocalSender;
    PTC::Receiver r(1);
    local->setReceiver(&r);
    EXPECT_TRUE(factory.addSender(local));
    PTC::LocalSender second;
    second.setReceiver(&r);
    EXPECT_FALSE(factory.addSender(&second));
    EXPECT_EQ(factory.findSender(1), local);
    EXPECT_EQ(factory.findSender(2), nullptr);
    EXPECT_EQ(factory.nextAdapterId(), 0);
    EXPECT_EQ(factory.nextAdapterId(), 1);
}

// A peer's registration may name any identity of the block, a service's among them. The sender it gets
// is a client's (one connection, given up once lost); the process's own stubs towards that service keep
// a sender of their own that comes back when the service does, whichever of the two came first.
TEST(Factory, RegistrationNamingAServiceLeavesTheServicesSenderItsOwn) {
    const long base = freeIdentityBase();
    ASSERT_GT(base, 0);
    PTC::setIdentityBase(base);
    const long service = base + 4;
    CallLog log;
    auto start = [&] {
        auto endpoint = std::make_unique<SocketRemoteReceiver>(0);
        // Under the module id the factory's senders give their frames.
        auto* receiver = new PTC::Receiver(toModuleId(service));
        receiver->addAdapter(new RecordingAdapter(30, log));
        endpoint->addReceiver(receiver);
        return endpoint->initialize(service) ? std::move(endpoint) : nullptr;
    };
    unsigned char payload[4] = {};
    for (bool serviceFirst : {false, true}) {
        SCOPED_TRACE(serviceFirst ? "the service's sender made first" : "the registration first");
        auto endpoint = start();
        ASSERT_TRUE(endpoint);
        TestFactory factory;
        PTC::ISender* ours = serviceFirst ? factory.senderForService(service) : nullptr;
        PTC::ISender* client = factory.senderForClient(service);
        ASSERT_NE(client, nullptr);
        if (!ours)
            ours = factory.senderForService(service);
        EXPECT_NE(ours, client) << "a client's registration and the service's stubs share one sender";
        EXPECT_EQ(factory.findSender(service), ours);
        EXPECT_EQ(factory.findClientSender(service), client);
        EXPECT_EQ(factory.senderForService(service), ours);
        EXPECT_EQ(factory.senderForClient(service), client);
        auto* socket = dynamic_cast<SocketRemoteSender*>(ours);
        ASSERT_NE(socket, nullptr);
        EXPECT_TRUE(socket->reconnects());

        const size_t first = log.size();
        ASSERT_TRUE(waitFor([&] {
            ours->send(new PTC::Event(30, 1, payload, 4, true, false));
            return log.size() > first;
        }));

        // The service restarts: the stubs' calls reach it again.
        endpoint.reset();
        ASSERT_TRUE(waitFor([&] {
            ours->send(new PTC::Event(30, 1, payload, 4, true, false));
            return !socket->isConnected();
        }));
        endpoint = start();
        ASSERT_TRUE(endpoint);
        const size_t before = log.size();
        EXPECT_TRUE(waitFor(
            [&] {
                ours->send(new PTC::Event(30, 2, payload, 4, true, false));
                return log.size() > before;
            },
            std::chrono::seconds(10)))
            << "the service's stubs no longer reach it after its restart";
    }
}

TEST(EventQueueTest, OwnsItsEvents) {
    PTC::EventQueue q;
    q.add(new PTC::Event(1, 1, nullptr, 0, true, false));
    q.add(new PTC::Event(2, 1, nullptr, 0, true, false));
    EXPECT_EQ(q.count(), 2u);
    EXPECT_EQ(q.at(1)->objectId, 2);
    EXPECT_EQ(q.at(2), nullptr);
    q.remove(5);
    q.remove(0);
    EXPECT_EQ(q.count(), 1u);
    EXPECT_EQ(q.at(0)->objectId, 2);
}

TEST(ClientNotifyTest, IdsCountFromOneAndAreNeverReused) {
    ClientNotify registry;
    int a = 0, b = 0;
    EXPECT_EQ(registry.registerClient(&a), 1);
    EXPECT_EQ(registry.registerClient(&a), 2);
    registry.unregisterClient(1);
    EXPECT_EQ(registry.registerClient(&b), 3);
    EXPECT_EQ(registry.getNewID(), 4);
    EXPECT_EQ(registry.registerClient(&b), 5);
    EXPECT_FALSE(registry.isEnableID(1));
    EXPECT_TRUE(registry.isEnableID(2));
    EXPECT_EQ(registry.getCurrentMethod(3), &b);
    for (int id : {0, -1, 4, 99}) {
        EXPECT_FALSE(registry.isEnableID(id)) << id;
        EXPECT_EQ(registry.getCurrentMethod(id), nullptr) << id;
    }
}

TEST(ClientNotifyTest, NotifyTableKeepsTheFirstProxyAndOutlivesTheCallback) {
    ClientNotify registry;
    int first = 0, second = 0, other = 0;
    int id = registry.registerClient(&first);
    registry.registerNotifyClient(id, &first);
    registry.registerNotifyClient(id, &second);
    registry.registerNotifyClient(7, &other);
    registry.unregisterClient(id);
    auto notify = registry.getNotifyClients();
    ASSERT_EQ(notify.size(), 2u);
    EXPECT_EQ(notify[0], (std::pair<int, void*>(id, &first)));
    EXPECT_EQ(notify[1], (std::pair<int, void*>(7, &other)));
    registry.unregisterNotifyClient(id);
    EXPECT_EQ(registry.getNotifyClients().size(), 1u);
}

TEST(ClientNotifyTest, ConcurrentRegistrationsGetDistinctIds) {
    ClientNotify registry;
    std::vector<std::thread> threads;
    std::mutex lock;
    std::set<int> ids;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                int id = registry.registerClient(nullptr);
                std::lock_guard<std::mutex> g(lock);
                ids.insert(id);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ids.size(), 4000u);
    EXPECT_EQ(*ids.rbegin(), 4000);
}

} // namespace
