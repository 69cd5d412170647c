// Helpers of the framework's tests: free ports, condition waits, raw loopback sockets, recording adapters.
#pragma once

#include <ptc/Frame.h>
#include <ptc/PTC.h>
#include <ptc/Proxy.h>

#include <j4sys.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fixtures/FreePort.h>
#include <fixtures/Loopback.h>

namespace ptctest {

using fixtures::freeIdentityBase;

// A port nobody listens on right now.
inline long freePort() {
    return fixtures::freeTcpPort();
}

// Waits for a condition with a generous guard; false when the guard ran out.
inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline int connectTo(long port) {
    return fixtures::connectLoopback(port);
}

inline bool writeAll(int s, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    while (n) {
        ssize_t w = ::send(s, p, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

inline std::vector<unsigned char> makeFrame(long destination, long objectId, long method,
                                            const std::vector<unsigned char>& payload, bool callback = false,
                                            bool remote = true, long lengthWord = -2) {
    std::vector<unsigned char> f(PTC::kFrameSize, 0);
    PTC::putFrameWord(f.data(), PTC::kWordDestination, destination);
    PTC::putFrameWord(f.data(), PTC::kWordObject, objectId);
    PTC::putFrameWord(f.data(), PTC::kWordMethod, method);
    PTC::putFrameWord(f.data(), PTC::kWordCallback, callback);
    PTC::putFrameWord(f.data(), PTC::kWordLength,
                      lengthWord == -2 ? static_cast<long>(payload.size()) : lengthWord);
    PTC::putFrameWord(f.data(), PTC::kWordRemote, remote);
    if (!payload.empty())
        std::memcpy(f.data() + PTC::kFrameHeaderSize, payload.data(),
                    std::min(payload.size(), size_t(PTC::kMaxPayload)));
    return f;
}

// What an adapter saw of one call.
struct Seen {
    long objectId;
    long method;
    std::vector<unsigned char> payload;
    bool callback;
    bool remote;
    std::thread::id thread;
};

// Shared log of calls seen by recording adapters.
class CallLog {
public:
    void add(Seen s) {
        std::lock_guard<std::mutex> lock(mLock);
        mCalls.push_back(std::move(s));
    }
    std::vector<Seen> calls() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCalls;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCalls.size();
    }

private:
    std::mutex mLock;
    std::vector<Seen> mCalls;
};

class RecordingAdapter : public PTC::CallbackAdapter {
public:
    RecordingAdapter(long id, CallLog& log, std::function<void(PTC::Event*)> hook = {})
        : PTC::CallbackAdapter(id), mLog(log), mHook(std::move(hook)) {}
    void receive(PTC::Event* e) override {
        mLog.add({e->objectId, e->methodIndex,
                  std::vector<unsigned char>(e->payload, e->payload + e->payloadLength), e->callback,
                  e->remote, std::this_thread::get_id()});
        if (mHook)
            mHook(e);
    }
    void setTarget(void*) override {}

private:
    CallLog& mLog;
    std::function<void(PTC::Event*)> mHook;
};

// Log lines of the process, for checks that something was logged.
class LogLines {
public:
    LogLines() { j4sys_set_log_hook(&LogLines::hook, this); }
    ~LogLines() { j4sys_set_log_hook(nullptr, nullptr); }
    // Lines holding every one of the texts.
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
    bool contains(const std::string& text) {
        std::lock_guard<std::mutex> lock(mLock);
        for (auto& l : mLines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    static void hook(int, const char* line, void* ctx) {
        auto* self = static_cast<LogLines*>(ctx);
        std::lock_guard<std::mutex> lock(self->mLock);
        self->mLines.push_back(line);
    }
    std::mutex mLock;
    std::vector<std::string> mLines;
};

} // namespace ptctest
