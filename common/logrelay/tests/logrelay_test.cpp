// The print log and the log-sender service.
#include "ILogSender.h"
#include "LogSenderAdapter.h"
#include "LogSenderNotifyRemoteProxy.h"
#include <ptc/LTReceiver.h>
#include <ptc/MsgPack.h>
#include <ptc/Proxy.h>
#include <ptc/Receiver.h>
#include <ptclogrelay/LogSender.h>
#include <ptclogrelay/PrintLog.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Waits for a condition with a generous guard; false when the guard ran out.
bool waitFor(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A client's notify adapter that keeps every call it is handed.
struct Seen {
    long method;
    bool callback;
    std::vector<unsigned char> payload;
};
class RecordingAdapter : public PTC::CallbackAdapter {
public:
    explicit RecordingAdapter(long id) : PTC::CallbackAdapter(id) {}
    void receive(PTC::Event* e) override {
        std::lock_guard<std::mutex> lock(mLock);
        mCalls.push_back({e->methodIndex, e->callback, {e->payload, e->payload + e->payloadLength}});
    }
    void setTarget(void*) override {}
    std::vector<Seen> calls() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCalls;
    }

private:
    std::mutex mLock;
    std::vector<Seen> mCalls;
};

class RecordingNotify : public ILogSenderNotify {
public:
    void getClientID(int) override {}
    void sendLogMessage(MessageDefine::_tagLogMessage m) override { messages.push_back(m); }
    std::vector<MessageDefine::_tagLogMessage> messages;
};

class PrintLogTest : public ::testing::Test {
protected:
    void TearDown() override { PrintLog::cleanUp(); }
};

TEST_F(PrintLogTest, WithoutListenerWriteLogDoesNothing) {
    ASSERT_NE(IPrintLog::getInstance(), nullptr);
    EXPECT_EQ(IPrintLog::getInstance(), PrintLog::getInstance());
    IPrintLog::getInstance()->writeLog(L"PATH", 11, L"/media/x.f4v");
}

TEST_F(PrintLogTest, OnlyTheLastRegisteredListenerReceivesMessages) {
    LogSender sender;
    RecordingNotify first, second;
    sender.registerNotify({&first, 1});
    sender.registerNotify({&second, 2});
    PrintLog::getInstance()->writeLog(L"PATH", 11, L"/media/\u00e9.f4v");
    EXPECT_TRUE(first.messages.empty());
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(second.messages[0].wstrModule, L"PATH");
    EXPECT_EQ(second.messages[0].iCode, 11);
    EXPECT_EQ(second.messages[0].wstrText, L"/media/\u00e9.f4v");
}

TEST_F(PrintLogTest, UnregisterForgetsTheServiceRecordButTheRelayGoesOn) {
    LogSender sender;
    RecordingNotify listener;
    sender.registerNotify({&listener, 1});
    sender.unregisterNotify(1);
    EXPECT_EQ(sender.currentNotify(), nullptr);
    sender.sendLogMessage({L"X", 1, L"ignored"});
    PrintLog::getInstance()->writeLog(L"setIPv4", 101, L"addr");
    EXPECT_EQ(listener.messages.size(), 1u);
}

// The generated serving side of interfaces 46 and 47, in one process: a registration frame makes the
// factory build a notify proxy, and print-log messages then leave through it as method 2 of 47.
class OneProcessFactory : public PTC::IProxyFactory {
public:
    explicit OneProcessFactory(PTC::ISender* sender) : sender(sender) {}
    PTC::IProxyBase* createProxy(long classId, long objectId, long identity) override {
        asked.push_back({classId, objectId, identity});
        if (classId != 47)
            return nullptr;
        auto* p = new LogSenderNotifyRemoteProxy(objectId);
        p->setSender(sender);
        made.emplace_back(p);
        return p;
    }
    PTC::ISender* sender;
    std::vector<std::vector<long>> asked;
    std::vector<std::unique_ptr<LogSenderNotifyRemoteProxy>> made;
};

PTC::Event* packed(long method, const std::function<void(simplebuffer*)>& pack) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b);
    auto* payload = new unsigned char[b.size];
    memcpy(payload, b.data, b.size);
    auto* e = new PTC::Event(46, method, payload, static_cast<long>(b.size), true, false);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return e;
}

TEST_F(PrintLogTest, RegistrationFrameMakesTheClientTheListener) {
    PTC::Receiver clientReceiver(2);
    auto* client = new RecordingAdapter(5);
    clientReceiver.addCBAdapter(client);
    PTC::LocalSender toClient;
    toClient.setReceiver(&clientReceiver);
    OneProcessFactory factory(&toClient);

    LTReceiver backend(1);
    auto* adapter = new LogSenderAdapter(46);
    adapter->setProxyFactory(&factory);
    auto* service = new LogSender;
    adapter->setTarget(static_cast<ILogSender*>(service));
    backend.addAdapter(adapter);

    using P = CPack_Simplebuffer;
    backend.recv(packed(2, [](simplebuffer* b) { // a client's sendLogMessage: no effect
        P::pack_simplebuffer_wstring(b, L"X");
        P::pack_simplebuffer_int32(b, 1);
        P::pack_simplebuffer_wstring(b, L"Y");
    }));
    backend.recv(packed(3, [](simplebuffer* b) { // registerNotify: adapter 5, port 1002, client value 9
        P::pack_simplebuffer_int32(b, 5);
        P::pack_simplebuffer_int32(b, 1002);
        P::pack_simplebuffer_int32(b, 9);
    }));
    ASSERT_TRUE(waitFor([&] { return service->currentNotify() != nullptr; }));
    EXPECT_EQ(factory.asked, (std::vector<std::vector<long>>{{47, 5, 1002}}));

    PrintLog::getInstance()->writeLog(L"PATH", 11, L"/media/a.f4v");
    ASSERT_EQ(client->calls().size(), 1u);
    auto call = client->calls()[0];
    EXPECT_TRUE(call.callback);
    EXPECT_EQ(call.method, 2);
    PTC::PayloadReader r(call.payload.data(), static_cast<long>(call.payload.size()));
    std::wstring module, text;
    int32_t code = 0;
    ASSERT_TRUE(r.readWString(module) && r.readIntAs(code) && r.readWString(text));
    EXPECT_EQ(module, L"PATH");
    EXPECT_EQ(code, 11);
    EXPECT_EQ(text, L"/media/a.f4v");
    PrintLog::getInstance()->setNotify(nullptr);
}

} // namespace
