// A second process for the framework's tests.
//   serve <identity base> <identity>  serves the probe interface at the identity, answers through the
//                                     callbacks of the registered clients and prints every call it
//                                     receives as a line "CALL <name> <json>".
//   send <identity base> <port>       calls every probe operation with the sample values, then exits.
//                                     Serves the block probe (123) beside it; with PTC_PROBE_LOG set, log
//                                     lines go to the output as "LOG <line>".
//   log <identity base> <port>        registers a log listener at the port (notify adapter 5) with the
//                                     log-sender service and writes one print-log message.
#include "IPtcProbe.h"
#include "IPtcProbeBlocks.h"
#include "ProbeSamples.h"
#include "PtcProbeBlocksAdapter.h"
#include "PtcProbeBlocksRemoteProxy.h"
#include "ptc_probe_peer_client_stubs.h"
#include "ptc_probe_peer_server_stubs.h"

#include "LogSenderNotifyRemoteProxy.h"
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>
#include <j4sys.h>
#include <ptc/ClientNotify.h>
#include <ptc/InstanceFactory.h>
#include <ptc/LTReceiver.h>
#include <ptc/ModuleId.h>
#include <ptc/MsgPack.h>
#include <ptc/SocketRemoteReceiver.h>
#include <ptc/SocketRemoteSender.h>
#include <ptclogrelay/LogSender.h>
#include <ptclogrelay/PrintLog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex gOut;

std::string json(const std::wstring& w) {
    std::string s = utf8::ws2sOrReplace(w), out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string hex(const std::string& b) {
    static const char* d = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : b) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out + "\"";
}

void print(const std::string& line) {
    std::lock_guard<std::mutex> lock(gOut);
    std::cout << line << std::endl;
}

class ProbeService : public IPtcProbe, public ClientNotify {
public:
    void sendScalars(int clientID, ProbeDefine::_tagScalars v) override {
        char buf[512];
        snprintf(buf, sizeof buf,
                 "CALL sendScalars {\"clientID\": %d, \"i32\": %d, \"iShort\": %d, \"u32\": %u, \"u8\": %u, "
                 "\"u64\": %llu, "
                 "\"flag\": %d, \"flagAsInt\": %d, \"i64\": %lld, \"f\": %.9g, \"d\": %.17g}",
                 clientID, v.i32, v.iShort, v.u32, v.u8, v.u64, v.flag, v.flagAsInt, v.i64, v.f, v.d);
        print(buf);
        if (auto* cb = static_cast<IPtcProbeCallBack*>(getCurrentMethod(clientID)))
            cb->scalarsCallBack(v);
    }
    void sendText(int clientID, std::wstring text, std::string block) override {
        print("CALL sendText {\"clientID\": " + std::to_string(clientID) + ", \"text\": " + json(text) +
              ", \"block\": " + hex(block) + "}");
        if (auto* cb = static_cast<IPtcProbeCallBack*>(getCurrentMethod(clientID)))
            cb->textCallBack(text, block);
    }
    void ping() override { print("CALL ping {}"); }
    void broadcast(int clientID, std::wstring text) override {
        print("CALL broadcast {\"clientID\": " + std::to_string(clientID) + ", \"text\": " + json(text) +
              "}");
        if (!isEnableID(clientID))
            return;
        for (auto& n : getNotifyClients())
            static_cast<IPtcProbeNotify*>(n.second)->broadcastNotify(text);
    }
    void registerCallBack(IPtcProbeCallBack* callback) override {
        print(std::string("CALL registerCallBack {\"accepted\": ") + (callback ? "true" : "false") + "}");
        if (!callback)
            return;
        int id = registerClient(callback);
        callback->getClientID(id);
    }
    void registerNotify(tagPtcProbeNotify record) override {
        if (record.pNotify)
            registerNotifyClient(record.iClientID, record.pNotify);
    }
    void unregisterCallBack(int clientID) override { unregisterClient(clientID); }
    void unregisterNotify(int clientID) override { unregisterNotifyClient(clientID); }
};

std::string json(const ProbeDefine::_tagEntry& e) {
    return "{\"ID\": " + std::to_string(e.ID) + ", \"name\": " + json(e.name) +
           ", \"isFolder\": " + (e.isFolder ? "true" : "false") + "}";
}

std::string json(int v) {
    return std::to_string(v);
}

std::string json(const SceneCommonDefine::tagSceneItemEffect& e) {
    char buf[160];
    snprintf(buf, sizeof buf, "{\"iID\": %d, \"rev\": %s, \"clip\": %.9g}", e.iID,
             e.bIsFGRevPriority ? "true" : "false", e.fg1.chromakey.fClip);
    return buf;
}

template <typename T> std::string jsonList(const std::vector<T>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i)
        out += (i ? ", " : "") + json(v[i]);
    return out + "]";
}

class BlocksService : public IPtcProbeBlocks {
public:
    void sendImage(int clientID, SceneCommonDefine::tagSceneItemEffect effect) override {
        print("CALL sendImage {\"clientID\": " + json(clientID) + ", \"effect\": " + json(effect) + "}");
    }
    void sendIds(ProbeDefine::_tagIdList ids) override {
        print("CALL sendIds {\"clientID\": " + json(ids.clientID) + ", \"size\": " + json(ids.size) +
              ", \"num\": " + json(ids.num) + ", \"ids\": " + jsonList(ids.ids) + "}");
    }
    void sendBatch(ProbeDefine::_tagBatch b) override {
        print("CALL sendBatch {\"clientID\": " + json(b.clientID) + ", \"transPos\": " + json(b.transPos) +
              ", \"num\": " + json(b.num) + ", \"remainNum\": " + json(b.remainNum) +
              ", \"size\": " + json(b.size) + ", \"entries\": " + jsonList(b.entries) + "}");
    }
    void sendEffects(int clientID, int count,
                     std::vector<SceneCommonDefine::tagSceneItemEffect> effects) override {
        print("CALL sendEffects {\"clientID\": " + json(clientID) + ", \"count\": " + json(count) +
              ", \"effects\": " + jsonList(effects) + "}");
    }
    void sendLevels(ProbeDefine::_tagLevels l) override {
        std::string values = "[";
        for (int i = 0; i < 11; ++i) {
            char buf[32];
            snprintf(buf, sizeof buf, "%s%.9g", i ? ", " : "", l.values[i]);
            values += buf;
        }
        print("CALL sendLevels {\"clientID\": " + json(l.clientID) + ", \"values\": " + values +
              "], \"entries\": [" + json(l.entries[0]) + ", " + json(l.entries[1]) + "]}");
    }
    void sendEntries(std::vector<ProbeDefine::_tagEntry> entries) override {
        print("CALL sendEntries {\"entries\": " + jsonList(entries) + "}");
    }
    void hooked(int clientID, int value) override {
        print("CALL hooked {\"clientID\": " + json(clientID) + ", \"value\": " + json(value) + "}");
    }
    void registerCallBack(IPtcProbeBlocksCallBack*) override {}
    void unregisterCallBack(int) override {}
};

class ServerFactory : public PTC::InstanceFactory {
public:
    ~ServerFactory() override { closeEndpoint(); }
    bool open(long identity) {
        CSimpleBuffer::simplebuffer_system_init(4, myMalloc, myFree);
        auto* receiver = new LTReceiver(toModuleId(identity));
        PTC::Adapter* adapter = ptc_probe_peer_server_stubs::createServiceAdapter(120);
        adapter->setProxyFactory(this);
        adapter->setTarget(static_cast<IPtcProbe*>(new ProbeService));
        receiver->addAdapter(adapter);
        PTC::Adapter* blocks = ptc_probe_peer_server_stubs::createServiceAdapter(123);
        blocks->setProxyFactory(this);
        blocks->setTarget(static_cast<IPtcProbeBlocks*>(new BlocksService));
        receiver->addAdapter(blocks);
        auto* endpoint = new SocketRemoteReceiver(0);
        if (!endpoint->initialize(identity)) {
            delete endpoint;
            delete receiver;
            return false;
        }
        endpoint->addReceiver(receiver);
        setRemoteReceiver(endpoint);
        return true;
    }
    void createInstance(long, void** proxy) override { *proxy = nullptr; }
    PTC::IAdapterBase* createAdapter(long, PTC::IReceiver*, void*) override { return nullptr; }
    PTC::IProxyBase* createProxy(long classId, long objectId, long identity) override {
        PTC::ISender* sender = senderForClient(identity);
        if (!sender)
            return nullptr;
        PTC::CallbackProxy* proxy = ptc_probe_peer_server_stubs::createCallbackProxy(classId, objectId);
        if (proxy)
            proxy->setSender(sender);
        return proxy;
    }
};

void logLine(int, const char* line, void*) {
    print(std::string("LOG ") + line);
}

int serve(long identity) {
    if (getenv("PTC_PROBE_LOG")) {
        j4sys_set_log_hook(&logLine, nullptr);
        INIT_LOGGING(L"ptc_probe_peer");
    }
    ServerFactory factory;
    if (!factory.open(identity)) {
        std::cerr << "cannot open identity " << identity << std::endl;
        return 1;
    }
    print("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

int send(long port) {
    SocketRemoteSender* sender = new SocketRemoteSender(toModuleId(port));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sender->initialize(port)) {
        if (std::chrono::steady_clock::now() > end)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto created = ptc_probe_peer_client_stubs::createRemoteProxy(120);
    created.proxy->setSender(sender);
    auto* probe = static_cast<IPtcProbe*>(created.instance);
    probe->sendScalars(7, probe::sampleScalars());
    for (int i = 0; i < probe::kTexts; ++i)
        probe->sendText(7, probe::sampleText(i), i == 0 ? probe::sampleBlock() : std::string());
    probe->ping();
    probe->broadcast(7, probe::sampleText(2));
    delete created.proxy;

    auto made = ptc_probe_peer_client_stubs::createRemoteProxy(123);
    made.proxy->setSender(sender);
    auto* blocks = static_cast<IPtcProbeBlocks*>(made.instance);
    blocks->sendImage(7, probe::sampleEffect(3));
    ProbeDefine::_tagIdList ids;
    ids.clientID = 7;
    ids.num = 99; // the packer announces what the list holds
    ids.ids = probe::sampleIds();
    blocks->sendIds(ids);
    blocks->sendBatch(probe::sampleBatch());
    blocks->sendEffects(7, 0, {probe::sampleEffect(1), probe::sampleEffect(2)});
    blocks->sendLevels(probe::sampleLevels());
    blocks->sendEntries(probe::sampleEntries());
    blocks->hooked(7, 5);
    delete made.proxy;
    delete sender;
    return 0;
}

int log(long port) {
    auto* sender = new SocketRemoteSender(toModuleId(port));
    if (!sender->initialize(port))
        return 1;
    LogSender service;
    LogSenderNotifyRemoteProxy proxy(5);
    proxy.setSender(sender);
    service.registerNotify({&proxy, 0});
    PrintLog::getInstance()->writeLog(L"PATH", 11, L"/media/\u00e9.f4v");
    PrintLog::cleanUp();
    delete sender;
    return 0;
}

} // namespace

// The probe's hooks: the proxy adds 1000 before sending, the adapter announces the call first.
void probeHookedProxy(PtcProbeBlocksRemoteProxy& stub, int clientID, int value) {
    stub.forward_hooked(clientID, value + 1000);
}
void probeHookedAdapter(PtcProbeBlocksAdapter& stub, int clientID, int value) {
    print("HOOK hooked " + std::to_string(value));
    stub.forward_hooked(clientID, value);
}

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    PTC::setIdentityBase(atol(argv[2]));
    long at = atol(argv[3]);
    if (strcmp(argv[1], "serve") == 0) {
        PTC::setOwnModuleId(toModuleId(at));
        return serve(at);
    }
    if (strcmp(argv[1], "send") == 0)
        return send(at);
    if (strcmp(argv[1], "log") == 0)
        return log(at);
    return 2;
}
