// Generated stubs for blocks, memory images, batches, hooks and in-process records, proxy to adapter
// inside one process (the wire itself is checked from Python in test_wire.py).
#include "TestSupport.h"

#include "IPtcProbeBlocks.h"
#include "IPtcProbeCommand.h"
#include "ProbeSamples.h"
#include "PtcProbeBlocksAdapter.h"
#include "PtcProbeBlocksRemoteProxy.h"
#include "PtcProbeCommandAdapter.h"
#include "PtcProbeCommandLocalProxy.h"
#include "ptc_catalogue.h"
#include "ptc_tests_client_stubs.h"
#include "ptc_tests_server_stubs.h"
#include <ptc/LTReceiver.h>
#include <ptc/MsgPack.h>
#include <ptc/Receiver.h>

#include <cmnfw/ILogManager.h>

#include <syslog.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using namespace ptctest;

namespace {

// Every call the block service received.
struct BlocksTarget : IPtcProbeBlocks {
    std::vector<std::string> calls;
    SceneCommonDefine::tagSceneItemEffect effect;
    ProbeDefine::_tagIdList ids;
    ProbeDefine::_tagBatch batch;
    std::vector<SceneCommonDefine::tagSceneItemEffect> effects;
    int effectCount = -1;
    ProbeDefine::_tagLevels levels;
    std::vector<ProbeDefine::_tagEntry> entries;
    int hookedValue = 0;

    void sendImage(int, SceneCommonDefine::tagSceneItemEffect e) override {
        calls.push_back("sendImage");
        effect = e;
    }
    void sendIds(ProbeDefine::_tagIdList v) override {
        calls.push_back("sendIds");
        ids = v;
    }
    void sendBatch(ProbeDefine::_tagBatch b) override {
        calls.push_back("sendBatch");
        batch = b;
    }
    void sendEffects(int, int count, std::vector<SceneCommonDefine::tagSceneItemEffect> e) override {
        calls.push_back("sendEffects");
        effectCount = count;
        effects = e;
    }
    void sendLevels(ProbeDefine::_tagLevels l) override {
        calls.push_back("sendLevels");
        levels = l;
    }
    void sendEntries(std::vector<ProbeDefine::_tagEntry> e) override {
        calls.push_back("sendEntries");
        entries = e;
    }
    void hooked(int, int value) override {
        calls.push_back("hooked");
        hookedValue = value;
    }
    void registerCallBack(IPtcProbeBlocksCallBack*) override {}
    void unregisterCallBack(int) override {}
};

bool sameEntry(const ProbeDefine::_tagEntry& a, const ProbeDefine::_tagEntry& b) {
    return a.ID == b.ID && a.name == b.name && a.isFolder == b.isFolder;
}

// A proxy whose frames go straight to a block adapter in this process (a copy of each payload).
class BlocksLoop : public ::testing::Test {
protected:
    void SetUp() override {
        target = new BlocksTarget;
        adapter = std::make_unique<PtcProbeBlocksAdapter>(PtcCatalogue::IPtcProbeBlocks_ID);
        adapter->setTarget(static_cast<IPtcProbeBlocks*>(target));
        receiver.addAdapter(new Forward(adapter.get()));
        local.setReceiver(&receiver);
        proxy.setSender(&local);
    }
    // Sends a hand-made payload to the adapter under a method id.
    void deliver(long method, const std::vector<unsigned char>& payload) {
        auto* copy = new unsigned char[payload.size() ? payload.size() : 1];
        std::copy(payload.begin(), payload.end(), copy);
        receiver.recv(new PTC::Event(PtcCatalogue::IPtcProbeBlocks_ID, method, copy,
                                     static_cast<long>(payload.size()), true, false));
    }
    // The bytes of a buffer that serialize_*_param made for the caller; the buffer is given back.
    static std::vector<unsigned char> bytesOf(simplebuffer b) {
        std::vector<unsigned char> bytes(b.data, b.data + b.size);
        CSimpleBuffer::simplebuffer_destroy(&b);
        return bytes;
    }

    // The receiver owns what it is given; the adapter under test stays the fixture's.
    struct Forward : PTC::CallbackAdapter {
        explicit Forward(PTC::IAdapterBase* a) : PTC::CallbackAdapter(a->getId()), inner(a) {}
        void receive(PTC::Event* e) override { inner->receive(e); }
        void setTarget(void*) override {}
        PTC::IAdapterBase* inner;
    };

    BlocksTarget* target = nullptr;
    std::unique_ptr<PtcProbeBlocksAdapter> adapter;
    PTC::Receiver receiver{1};
    PTC::LocalSender local;
    PtcProbeBlocksRemoteProxy proxy{PtcCatalogue::IPtcProbeBlocks_ID};
};

TEST_F(BlocksLoop, EveryNewWordArrivesAsSent) {
    proxy.sendImage(7, probe::sampleEffect(3));
    ProbeDefine::_tagIdList ids;
    ids.num = 99; // the block's true count travels, not a stale member
    ids.ids = probe::sampleIds();
    proxy.sendIds(ids);
    proxy.sendBatch(probe::sampleBatch());
    proxy.sendEffects(7, 0, {probe::sampleEffect(1), probe::sampleEffect(2)});
    proxy.sendLevels(probe::sampleLevels());
    proxy.sendEntries(probe::sampleEntries());
    ASSERT_EQ(target->calls, (std::vector<std::string>{"sendImage", "sendIds", "sendBatch", "sendEffects",
                                                       "sendLevels", "sendEntries"}));
    EXPECT_EQ(target->effect.iID, 3);
    EXPECT_TRUE(target->effect.bIsFGRevPriority);
    EXPECT_EQ(target->effect.fg1.chromakey.fClip, 0.5f);
    EXPECT_EQ(target->ids.ids, probe::sampleIds());
    EXPECT_EQ(target->ids.num, 3);
    EXPECT_EQ(target->ids.size, 12);
    auto entries = probe::sampleEntries();
    ASSERT_EQ(target->batch.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_TRUE(sameEntry(target->batch.entries[i], entries[i])) << i;
    EXPECT_EQ(target->batch.num, 3);
    EXPECT_EQ(target->batch.transPos, 8);
    EXPECT_EQ(target->batch.remainNum, 1);
    EXPECT_EQ(target->effectCount, 2);
    ASSERT_EQ(target->effects.size(), 2u);
    EXPECT_EQ(target->effects[1].iID, 2);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(target->levels.values[i], 0.25f * static_cast<float>(i));
    EXPECT_TRUE(sameEntry(target->levels.entries[1], entries[1]));
    ASSERT_EQ(target->entries.size(), entries.size());
    EXPECT_TRUE(sameEntry(target->entries[2], entries[2]));
}

TEST_F(BlocksLoop, HooksStandInForThePlainForward) {
    LogLines lines;
    proxy.hooked(1, 5);
    // The proxy hook adds 1000; the adapter hook logs before forwarding.
    EXPECT_EQ(target->hookedValue, 1005);
    EXPECT_TRUE(lines.contains("adapter hook 1005"));
}

// Payloads from outside that announce more than they hold, hold images of another size or end early.
TEST_F(BlocksLoop, BadBlocksAreBoundedOrDropped) {
    LogLines lines;
    ProbeDefine::_tagIdList ids;
    ids.ids = {1, 2};
    auto good = bytesOf(proxy.serialize_sendIds_param(ids));
    // Items: clientID d2 x4, size d2 x4, num d2 x4, raw a8 + 8 bytes. Announce 1000 ids over 8 bytes.
    auto many = good;
    many[13] = 0x03;
    many[14] = 0xe8;
    deliver(PtcCatalogue::IPtcProbeBlocks_Method::sendIds, many);
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->ids.ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(target->ids.num, 2);
    EXPECT_TRUE(lines.contains("ids: 1000 elements announced"));

    auto batch = probe::sampleBatch();
    auto packed = bytesOf(proxy.serialize_sendBatch_param(batch));
    packed[14] = 50; // num 50 over three records
    deliver(PtcCatalogue::IPtcProbeBlocks_Method::sendBatch, packed);
    ASSERT_EQ(target->calls.size(), 2u);
    EXPECT_EQ(target->batch.entries.size(), 3u);
    EXPECT_TRUE(lines.contains("entries: 50 records announced, 3 read"));

    batch.remainNum = -5; // window beyond the announced total
    deliver(PtcCatalogue::IPtcProbeBlocks_Method::sendBatch, bytesOf(proxy.serialize_sendBatch_param(batch)));
    EXPECT_EQ(target->calls.size(), 2u);
    EXPECT_TRUE(lines.contains("outside the total"));

    auto image = bytesOf(proxy.serialize_sendImage_param(1, probe::sampleEffect(1)));
    ASSERT_EQ(image.size(), 5u + 3u + 288u);
    std::vector<unsigned char> shortImage(image.begin(), image.begin() + 5);
    shortImage.insert(shortImage.end(), {0xda, 0x01, 0x1f}); // 287 bytes
    shortImage.insert(shortImage.end(), image.begin() + 8, image.end() - 1);
    deliver(PtcCatalogue::IPtcProbeBlocks_Method::sendImage, shortImage);
    EXPECT_EQ(target->calls.size(), 2u);
    EXPECT_TRUE(lines.contains("image of 287 bytes, 288 expected"));

    for (size_t cut = 0; cut < packed.size(); cut += 7)
        deliver(PtcCatalogue::IPtcProbeBlocks_Method::sendBatch,
                std::vector<unsigned char>(packed.begin(), packed.begin() + static_cast<long>(cut)));
    for (size_t cut = 0; cut < image.size(); cut += 31)
        deliver(PtcCatalogue::IPtcProbeBlocks_Method::sendImage,
                std::vector<unsigned char>(image.begin(), image.begin() + static_cast<long>(cut)));
    EXPECT_EQ(target->calls.size(), 2u);
    EXPECT_TRUE(lines.contains("call dropped"));
}

TEST(Catalogue, ClientIdMethodIsTheMarkedOne) {
    EXPECT_EQ(PtcCatalogue::IPtcProbeBlocksCallBack_ClientIdMethod,
              PtcCatalogue::IPtcProbeBlocksCallBack_Method::setClientID);
    EXPECT_EQ(PtcCatalogue::IPtcProbeBlocksCallBack_ClientIdMethod, 2);
    EXPECT_EQ(PtcCatalogue::IPtcProbeCallBack_ClientIdMethod,
              PtcCatalogue::IPtcProbeCallBack_Method::getClientID);
}

// ---- in-process records ----

struct Controller : IPtcProbeController {
    int marker() override { return 42; }
};

// Runs on the receiver's thread while the test reads what it recorded: every record under one lock.
struct CommandTarget : IPtcProbeCommand {
    void registerReceiver(IPtcProbeController* c) override {
        std::lock_guard<std::mutex> lock(mLock);
        mCalls.push_back("registerReceiver");
        mController = c;
    }
    void unregisterReceiver() override { record("unregisterReceiver"); }
    void receiveCommand(ProbeLocal::_tagCommand* c) override { record("receiveCommand", c); }
    void receiveFinish() override { record("receiveFinish"); }
    void receiveHooked(ProbeLocal::_tagCommand* c) override { record("receiveHooked", c); }

    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mLock);
        return mCalls;
    }
    IPtcProbeController* controller() {
        std::lock_guard<std::mutex> lock(mLock);
        return mController;
    }
    ProbeLocal::_tagCommand last() {
        std::lock_guard<std::mutex> lock(mLock);
        return mLast;
    }

private:
    void record(const char* call, const ProbeLocal::_tagCommand* command = nullptr) {
        std::lock_guard<std::mutex> lock(mLock);
        mCalls.push_back(call);
        if (command)
            mLast = *command;
    }
    std::mutex mLock;
    std::vector<std::string> mCalls;
    IPtcProbeController* mController = nullptr;
    ProbeLocal::_tagCommand mLast{};
};

TEST(LocalRecords, TravelThroughTheQueuedReceiverAsCopies) {
    auto* target = new CommandTarget;
    Controller controller;
    {
        LTReceiver receiver(1);
        PTC::Adapter* adapter =
            ptc_tests_server_stubs::createServiceAdapter(PtcCatalogue::IPtcProbeCommand_ID);
        ASSERT_NE(adapter, nullptr);
        adapter->setTarget(static_cast<IPtcProbeCommand*>(target));
        receiver.addAdapter(adapter);
        PTC::LocalSender local;
        local.setReceiver(&receiver);
        auto created = ptc_tests_client_stubs::createLocalProxy(PtcCatalogue::IPtcProbeCommand_ID);
        ASSERT_NE(created.proxy, nullptr);
        EXPECT_EQ(ptc_tests_client_stubs::createRemoteProxy(PtcCatalogue::IPtcProbeCommand_ID).proxy,
                  nullptr);
        std::unique_ptr<PTC::Proxy> owner(created.proxy);
        created.proxy->setSender(&local);
        auto* command = static_cast<IPtcProbeCommand*>(created.instance);

        command->registerReceiver(&controller);
        ProbeLocal::_tagCommand c{};
        c.iType = 9;
        c.body[2999] = 0x5a;
        command->receiveCommand(&c);
        c.body[2999] = 0; // the event carries its own copy
        command->receiveCommand(nullptr);
        command->receiveHooked(&c);
        command->receiveFinish();
        command->unregisterReceiver();
        ASSERT_TRUE(waitFor([&] { return target->calls().size() == 5 && receiver.isQueueEmpty(); }));
        // The adapter, which owns the target, goes with the receiver at the end of this scope.
        EXPECT_EQ(target->calls(),
                  (std::vector<std::string>{"registerReceiver", "receiveCommand", "receiveHooked",
                                            "receiveFinish", "unregisterReceiver"}));
        EXPECT_EQ(target->controller(), &controller);
        EXPECT_EQ(target->controller()->marker(), 42);
        EXPECT_EQ(target->last().iType, 10); // the hook changed the copy it was given
        EXPECT_EQ(c.iType, 9);
    }
}

TEST(LocalRecords, PackedOrMisSizedEventsAreDropped) {
    LogLines lines;
    auto* target = new CommandTarget;
    PTC::Receiver receiver(1);
    PtcProbeCommandAdapter* adapter = new PtcProbeCommandAdapter(PtcCatalogue::IPtcProbeCommand_ID);
    adapter->setTarget(static_cast<IPtcProbeCommand*>(target));
    receiver.addAdapter(adapter);
    const long id = PtcCatalogue::IPtcProbeCommand_ID;
    receiver.recv(new PTC::Event(id, 3, new unsigned char[16](), 16, false, false)); // not a whole record
    receiver.recv(new PTC::Event(id, 1, new unsigned char[4](), 4, false, false));   // not an address
    receiver.recv(new PTC::Event(id, 3, new unsigned char[sizeof(ProbeLocal::_tagCommand)](),
                                 sizeof(ProbeLocal::_tagCommand), true, false)); // a packed payload
    receiver.recv(new PTC::Event(id, 99, nullptr, 0, false, false));             // unknown method
    EXPECT_TRUE(target->calls().empty());
    EXPECT_TRUE(lines.contains("record of another size"));
    EXPECT_TRUE(lines.contains("not an in-process record"));
}

} // namespace

// The hooks of the probe tables.
void probeHookedProxy(PtcProbeBlocksRemoteProxy& stub, int clientID, int value) {
    stub.forward_hooked(clientID, value + 1000);
}
void probeHookedAdapter(PtcProbeBlocksAdapter& stub, int clientID, int value) {
    LOG_EVENT(LOG_INFO, "PTC", 1, "adapter hook %d", value);
    stub.forward_hooked(clientID, value);
}
void probeLocalHookAdapter(PtcProbeCommandAdapter& stub, ProbeLocal::_tagCommand* command) {
    command->iType += 1;
    stub.forward_receiveHooked(command);
}
