// Calls between this process and a real second process over loopback: registration, client ids,
// calls with arguments, callbacks and a notify broadcast to several clients, refused registrations.
#include "IPtcProbe.h"
#include "ProbeSamples.h"
#include "TestSupport.h"
#include "ptc_tests_client_stubs.h"

#include <ptc/InstanceFactory.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>
#include <ptc/SocketRemoteReceiver.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <memory>

extern char** environ;
using namespace ptctest;

namespace {

// The probe peer as a child process; it ends when its standard input closes.
class PeerProcess {
public:
    PeerProcess(long base, long identity) {
        int in[2], out[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        std::string b = std::to_string(base), i = std::to_string(identity);
        const char* argv[] = {PTC_PROBE_PEER, "serve", b.c_str(), i.c_str(), nullptr};
        EXPECT_EQ(posix_spawn(&mPid, PTC_PROBE_PEER, &fa, nullptr, const_cast<char**>(argv), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        mIn = in[1];
        mOut = out[0];
    }
    ~PeerProcess() {
        close(mIn);
        int status;
        waitpid(mPid, &status, 0);
        close(mOut);
    }
    // The next line the peer prints; empty when none comes within the guard.
    std::string line() {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            auto nl = mPending.find('\n');
            if (nl != std::string::npos) {
                std::string s = mPending.substr(0, nl);
                mPending.erase(0, nl + 1);
                return s;
            }
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{mOut, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return {};
            char buf[4096];
            ssize_t n = read(mOut, buf, sizeof buf);
            if (n <= 0)
                return {};
            mPending.append(buf, static_cast<size_t>(n));
        }
    }

private:
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    std::string mPending;
};

// What one client's callback and notify objects received.
struct ClientState {
    std::mutex lock;
    std::vector<int> clientIds;
    std::vector<ProbeDefine::_tagScalars> scalars;
    std::vector<std::pair<std::wstring, std::string>> texts;
    std::vector<std::wstring> broadcasts;
};

class Callback : public IPtcProbeCallBack {
public:
    explicit Callback(ClientState& s) : s(s) {}
    void getClientID(int id) override {
        std::lock_guard<std::mutex> l(s.lock);
        s.clientIds.push_back(id);
    }
    void scalarsCallBack(ProbeDefine::_tagScalars v) override {
        std::lock_guard<std::mutex> l(s.lock);
        s.scalars.push_back(v);
    }
    void textCallBack(std::wstring text, std::string block) override {
        std::lock_guard<std::mutex> l(s.lock);
        s.texts.emplace_back(text, block);
    }
    void pingCallBack() override {}
    ClientState& s;
};

class Notify : public IPtcProbeNotify {
public:
    explicit Notify(ClientState& s) : s(s) {}
    void broadcastNotify(std::wstring text) override {
        std::lock_guard<std::mutex> l(s.lock);
        s.broadcasts.push_back(text);
    }
    ClientState& s;
};

// A client process's factory: its own endpoint and queued receiver, proxies towards the service.
class ClientFactory : public PTC::InstanceFactory {
public:
    ClientFactory(long identity, long service) : mService(service) {
        mReceiver = new LTReceiver(toModuleId(identity));
        auto* endpoint = new SocketRemoteReceiver(0);
        EXPECT_TRUE(endpoint->initialize(identity));
        endpoint->addReceiver(mReceiver);
        setRemoteReceiver(endpoint);
    }
    ~ClientFactory() override { closeEndpoint(); }
    void createInstance(long interfaceId, void** out) override {
        auto created = ptc_tests_client_stubs::createRemoteProxy(interfaceId);
        *out = created.instance;
        if (!created.proxy)
            return;
        created.proxy->setAdapterFactory(this);
        created.proxy->setReceiver(mReceiver);
        created.proxy->setSender(senderForService(mService));
        mProxies.emplace_back(created.proxy);
    }
    PTC::IAdapterBase* createAdapter(long classId, PTC::IReceiver* receiver, void* target) override {
        PTC::CallbackAdapter* a = ptc_tests_client_stubs::createCallbackAdapter(classId, nextAdapterId());
        if (!a)
            return nullptr;
        a->setTarget(target);
        receiver->addCBAdapter(a);
        return a;
    }
    PTC::IProxyBase* createProxy(long, long, long) override { return nullptr; }

private:
    long mService;
    LTReceiver* mReceiver;
    std::vector<std::unique_ptr<PTC::Proxy>> mProxies;
};

struct Client {
    Client(long identity, long service) : callback(state), notify(state), factory(identity, service) {
        void* p = nullptr;
        factory.createInstance(120, &p);
        probe = static_cast<IPtcProbe*>(p);
    }
    int registerBoth() {
        probe->registerCallBack(&callback);
        if (!waitFor([&] {
                std::lock_guard<std::mutex> l(state.lock);
                return !state.clientIds.empty();
            }))
            return -1;
        int id;
        {
            std::lock_guard<std::mutex> l(state.lock);
            id = state.clientIds[0];
        }
        tagPtcProbeNotify rec;
        rec.pNotify = &notify;
        rec.iClientID = id;
        probe->registerNotify(rec);
        return id;
    }
    ClientState state;
    Callback callback;
    Notify notify;
    // Last, so that it goes first: its receiver thread calls the objects above.
    ClientFactory factory;
    IPtcProbe* probe = nullptr;
};

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
        base = freeIdentityBase();
        ASSERT_GT(base, 0);
        PTC::setIdentityBase(base);
        PTC::setOwnModuleId(2);
        peer = std::make_unique<PeerProcess>(base, base);
        ASSERT_EQ(peer->line(), "ready");
    }
    void TearDown() override {
        peer.reset();
        PTC::setIdentityBase(1000);
        PTC::setOwnModuleId(1);
    }
    long base = 0;
    std::unique_ptr<PeerProcess> peer;
};

TEST_F(TwoProcesses, RegisteredClientsGetIdsCallbacksAndBroadcasts) {
    Client a(base + 1, base), b(base + 2, base), c(base + 3, base);
    int idA = a.registerBoth(), idB = b.registerBoth(), idC = c.registerBoth();
    EXPECT_EQ(idA, 1);
    EXPECT_EQ(idB, 2);
    EXPECT_EQ(idC, 3);

    a.probe->sendScalars(idA, probe::sampleScalars());
    for (int i = 0; i < probe::kTexts; ++i)
        b.probe->sendText(idB, probe::sampleText(i), probe::sampleBlock());
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(a.state.lock);
        return a.state.scalars.size() == 1;
    }));
    EXPECT_TRUE(probe::sameScalars(a.state.scalars[0], probe::sampleScalars()));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(b.state.lock);
        return b.state.texts.size() == probe::kTexts;
    }));
    for (int i = 0; i < probe::kTexts; ++i) {
        EXPECT_EQ(b.state.texts[i].first, probe::sampleText(i));
        EXPECT_EQ(b.state.texts[i].second, probe::sampleBlock());
    }

    c.probe->broadcast(idC, L"all of you \u00e9");
    for (Client* x : {&a, &b, &c}) {
        ASSERT_TRUE(waitFor([&] {
            std::lock_guard<std::mutex> l(x->state.lock);
            return x->state.broadcasts.size() == 1;
        }));
        EXPECT_EQ(x->state.broadcasts[0], L"all of you \u00e9");
    }
    // A request with a client id the service never gave out is ignored; later ones are served.
    a.probe->broadcast(99, L"nobody");
    a.probe->sendScalars(idA, probe::sampleScalars());
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> l(a.state.lock);
        return a.state.scalars.size() == 2;
    }));
    std::lock_guard<std::mutex> l(a.state.lock);
    EXPECT_EQ(a.state.broadcasts.size(), 1u);
}

TEST_F(TwoProcesses, RegistrationsFromForeignPortsAreRefused) {
    Client good(base + 1, base);
    // A raw registration frame naming the unused identity base+6, then one naming port 2000, then a
    // proper one: the service handles them in order, so when the proper one is answered the two
    // before it have been refused.
    auto* sender = good.factory.senderForService(base);
    for (long port : {base + 6, 2000L}) {
        simplebuffer buffer;
        CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);
        CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, 0);
        CPack_Simplebuffer::pack_simplebuffer_int32(&buffer, static_cast<int32_t>(port));
        sender->send(new PTC::Event(120, 7, buffer.data, static_cast<long>(buffer.size), true, false));
        CSimpleBuffer::simplebuffer_destroy(&buffer);
    }
    EXPECT_EQ(peer->line(), "CALL registerCallBack {\"accepted\": false}");
    EXPECT_EQ(peer->line(), "CALL registerCallBack {\"accepted\": false}");
    EXPECT_EQ(good.registerBoth(), 1);
    EXPECT_EQ(peer->line(), "CALL registerCallBack {\"accepted\": true}");
    std::lock_guard<std::mutex> l(good.state.lock);
    EXPECT_EQ(good.state.clientIds, std::vector<int>{1});
}

TEST_F(TwoProcesses, UnknownObjectAndMethodIdsAreIgnored) {
    Client good(base + 1, base);
    auto* sender = good.factory.senderForService(base);
    unsigned char zero[4] = {};
    sender->send(new PTC::Event(119, 1, zero, 4, true, false)); // nobody serves 119
    sender->send(new PTC::Event(120, 0, zero, 4, true, false)); // method 0
    sender->send(new PTC::Event(120, 9, zero, 4, true, false)); // above the highest id
    unsigned char truncated[3] = {0xd2, 0, 0};
    sender->send(new PTC::Event(120, 1, truncated, 3, true, false)); // arguments cut short
    good.probe->ping();
    EXPECT_EQ(peer->line(), "CALL ping {}");
}

} // namespace
