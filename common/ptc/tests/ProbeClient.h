// A client process's side of the probe for tests with the probe peer as a second process: the peer
// process, and clients with their own endpoint, callback and notify objects.
#pragma once

#include "IPtcProbe.h"
#include "TestSupport.h"
#include "ptc_proc_tests_client_stubs.h"

#include <ptc/InstanceFactory.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/SocketRemoteReceiver.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace ptctest {

// The probe peer as a child process serving the probe at an identity; it ends when its standard input
// closes. Its output is read as it comes (so that it never waits on a full pipe) and kept by line.
class PeerProcess {
public:
    PeerProcess(long base, long identity, std::vector<std::string> env = {}) {
        int in[2], out[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        std::string b = std::to_string(base), i = std::to_string(identity);
        const char* argv[] = {PTC_PROBE_PEER, "serve", b.c_str(), i.c_str(), nullptr};
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&mPid, PTC_PROBE_PEER, &fa, nullptr, const_cast<char**>(argv), envp.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        mIn = in[1];
        mOut = out[0];
        mReader = std::thread([this] { readLines(); });
    }
    ~PeerProcess() {
        close(mIn);
        int status;
        waitpid(mPid, &status, 0);
        mReader.join();
        close(mOut);
    }
    // The next line the peer prints; empty when none comes within the guard.
    std::string line() {
        std::unique_lock<std::mutex> lock(mLock);
        if (!mChanged.wait_for(lock, std::chrono::seconds(30),
                               [this] { return mNext < mLines.size() || mEnded; }) ||
            mNext >= mLines.size())
            return {};
        return mLines[mNext++];
    }
    // Lines printed so far that hold every one of the texts.
    std::vector<std::string> matching(std::initializer_list<std::string> texts) {
        std::lock_guard<std::mutex> lock(mLock);
        std::vector<std::string> out;
        for (auto& l : mLines) {
            bool all = true;
            for (auto& t : texts)
                all = all && l.find(t) != std::string::npos;
            if (all)
                out.push_back(l);
        }
        return out;
    }

private:
    void readLines() {
        std::string pending;
        char buf[65536];
        for (;;) {
            ssize_t n = read(mOut, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            pending.append(buf, static_cast<size_t>(n));
            std::lock_guard<std::mutex> lock(mLock);
            for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
                mLines.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
            }
            mChanged.notify_all();
        }
        std::lock_guard<std::mutex> lock(mLock);
        mEnded = true;
        mChanged.notify_all();
    }

    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    std::thread mReader;
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mLines;
    size_t mNext = 0;
    bool mEnded = false;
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
        auto created = ptc_proc_tests_client_stubs::createRemoteProxy(interfaceId);
        *out = created.instance;
        if (!created.proxy)
            return;
        created.proxy->setAdapterFactory(this);
        created.proxy->setReceiver(mReceiver);
        created.proxy->setSender(senderForService(mService));
        mProxies.emplace_back(created.proxy);
    }
    PTC::IAdapterBase* createAdapter(long classId, PTC::IReceiver* receiver, void* target) override {
        PTC::CallbackAdapter* a =
            ptc_proc_tests_client_stubs::createCallbackAdapter(classId, nextAdapterId());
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

} // namespace ptctest
