// The list managers, each over a fake of its data source: one table of the rules every manager
// shares, then each manager's own cases. Replies are packed as they go on the wire and read back by
// Python's msgpack.
#include <svcmanagers/EffectManager.h>
#include <svcmanagers/TransManager.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using SceneCommonDefine::tagEffectItem;
using SceneCommonDefine::tagTransItem;

// One reply as a panel sees it.
struct Reply {
    bool whole = false;
    int total = -1; // a total reply
    int clientID = 0, start = 0, count = 0, remaining = 0, itemCount = 0, dataSize = 0;
    std::vector<int> ids;
    std::vector<std::wstring> details;
    std::string packed; // the record as it goes on the wire
};

template <typename Record>
std::string packRecord(void (*pack)(simplebuffer*, const Record&), const Record& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

template <typename Batch, typename Item>
Reply batchReply(const Batch& r, int (*idOf)(const Item&), void (*pack)(simplebuffer*, const Batch&)) {
    Reply out;
    out.clientID = r.clientID, out.start = r.start, out.count = r.count, out.remaining = r.remaining;
    out.packed = packRecord(pack, r);
    for (const auto& item : r.items) {
        out.ids.push_back(idOf(item));
        out.details.push_back(item.detail);
    }
    out.itemCount = r.itemCount;
    return out;
}

template <typename Whole, typename Item>
Reply wholeReply(const Whole& r, int (*idOf)(const Item&), void (*pack)(simplebuffer*, const Whole&)) {
    Reply out;
    out.whole = true;
    out.clientID = r.clientID, out.count = r.count;
    out.packed = packRecord(pack, r);
    for (const auto& item : r.items) {
        out.ids.push_back(idOf(item));
        out.details.push_back(item.detail);
    }
    return out;
}

// The items a fake holds: ids, and a total that may overstate them (a stale count). Only odd ids
// carry a detail text, so a field left over from an earlier item would show on an even one.
struct FakeItems {
    std::set<int> ids;
    int extraTotal = 0;
    bool loaded = true;
    std::vector<int> removed;
    int total() const { return static_cast<int>(ids.size()) + extraTotal; }
    bool has(int id) const { return ids.count(id) != 0; }
    static std::wstring detailOf(int id) { return id % 2 ? L"odd " + std::to_wstring(id) : L""; }
};

class FakeTrans : public TransManager::Source {
public:
    explicit FakeTrans(FakeItems& items) : mItems(items) {}
    bool loaded() override { return mItems.loaded; }
    int total() override { return mItems.total(); }
    bool item(int id, tagTransItem& out) override {
        if (!mItems.has(id))
            return false;
        out.transID = id;
        out.name = L"T" + std::to_wstring(id);
        out.thumbnailPath = L"/r/Projects/CurrentProject/t" + std::to_wstring(id) + L".bmp";
        if (id % 2) {
            out.detail = FakeItems::detailOf(id);
            out.flag = true;
        }
        return true;
    }
    void remove(int id) override { mItems.removed.push_back(id); }

private:
    FakeItems& mItems;
};

class FakeEffects : public EffectManager::Source {
public:
    explicit FakeEffects(FakeItems& items) : mItems(items) {}
    bool loaded() override { return mItems.loaded; }
    int total() override { return mItems.total(); }
    bool item(int n, tagEffectItem& out) override {
        if (!mItems.has(n))
            return false;
        out.effect.iID = n;
        out.name = L"P" + std::to_wstring(n);
        out.thumbnailPath = L"/r/Projects/CurrentProject/e" + std::to_wstring(n) + L".bmp";
        if (n % 2)
            out.detail = FakeItems::detailOf(n);
        return true;
    }

private:
    FakeItems& mItems;
};

// One manager under test, seen through what the shared rules need.
class Harness {
public:
    virtual ~Harness() = default;
    virtual int registerClient() = 0; // the id handed back, or 0 when none came
    virtual void unregister(int id) = 0;
    virtual void batch(int id, int start, int count) = 0;
    virtual void whole(int id) = 0;
    virtual void total(int id) = 0;
    FakeItems items;
    std::vector<Reply> replies;
};

int transIdOf(const tagTransItem& i) {
    return i.transID;
}
int effectIdOf(const tagEffectItem& i) {
    return i.effect.iID;
}

class TransHarness : public Harness, public ITransManagerCallBack {
public:
    TransHarness() : manager(std::make_unique<FakeTrans>(items)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetTransList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getTransListBatched(r);
    }
    void whole(int id) override { manager.getTransList(id); }
    void total(int id) override { manager.getTotalOfTransList(id); }

    void getTransListCallBack(SceneCommonDefine::tagTransItemParam r) override {
        replies.push_back(wholeReply(r, &transIdOf, &ptc_pack_SceneCommonDefine_tagTransItemParam_wire));
    }
    void getTotalOfTransListCallBack(int t) override { replies.push_back(Reply{}), replies.back().total = t; }
    void getTransListBatchedCallBack(SceneCommonDefine::tagGetTransList r) override {
        replies.push_back(batchReply(r, &transIdOf, &ptc_pack_SceneCommonDefine_tagGetTransList_wire));
    }
    void getClientID(int id) override { lastId = id; }

    TransManager manager;
    int lastId = 0;
};

class EffectHarness : public Harness, public IEffectManagerCallBack {
public:
    EffectHarness() : manager(std::make_unique<FakeEffects>(items)) {}
    int registerClient() override {
        lastId = 0;
        manager.registerCallBack(this);
        return lastId;
    }
    void unregister(int id) override { manager.unregisterCallBack(id); }
    void batch(int id, int start, int count) override {
        SceneCommonDefine::tagGetEffectList r;
        r.clientID = id, r.start = start, r.count = count;
        manager.getEffectListBatched(r);
    }
    void whole(int id) override { manager.getEffectList(id); }
    void total(int id) override { manager.getTotalOfEffectList(id); }

    void getEffectListCallBack(SceneCommonDefine::tagEffectItemParam r) override {
        replies.push_back(wholeReply(r, &effectIdOf, &ptc_pack_SceneCommonDefine_tagEffectItemParam_wire));
    }
    void getTotalOfEffectListCallBack(int t) override {
        replies.push_back(Reply{}), replies.back().total = t;
    }
    void getEffectListBatchedCallBack(SceneCommonDefine::tagGetEffectList r) override {
        replies.push_back(batchReply(r, &effectIdOf, &ptc_pack_SceneCommonDefine_tagGetEffectList_wire));
    }
    void getClientID(int id) override { lastId = id; }

    EffectManager manager;
    int lastId = 0;
};

// Every manager of the family: its wire kind for the decoder and the first id its list numbers.
struct ManagerCase {
    const char* name;
    const char* kind;
    int firstId;
    std::function<std::unique_ptr<Harness>()> make;
};

const ManagerCase kManagers[] = {
    {"Trans", "trans", 1, [] { return std::unique_ptr<Harness>(new TransHarness); }},
    {"Effect", "effect", 1, [] { return std::unique_ptr<Harness>(new EffectHarness); }},
};

// Reads a reply with the Python decoder; its JSON answer.
std::string decode(const std::string& kind, const Reply& reply) {
    testing_support::TempRootGuard root;
    auto file = root.root() / "reply.bin";
    std::ofstream(file, std::ios::binary) << reply.packed;
    std::string cmd = std::string(PYTHON3) + " " + DECODER + " " + kind +
                      (reply.whole ? " whole " : " batch ") + file.string();
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

class EveryManager : public ::testing::TestWithParam<ManagerCase> {
protected:
    void SetUp() override { h = GetParam().make(); }
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            h->items.ids.insert(GetParam().firstId + i);
    }
    std::unique_ptr<Harness> h;
};

TEST_P(EveryManager, IdsCountFromOneAndAreNeverReused) {
    EXPECT_EQ(h->registerClient(), 1);
    EXPECT_EQ(h->registerClient(), 2);
    h->unregister(1);
    EXPECT_EQ(h->registerClient(), 3);
}

TEST_P(EveryManager, UnregisteredIdsGetNoReply) {
    fill(3);
    int id = h->registerClient();
    h->unregister(id);
    for (int who : {id, 0, 7, -1}) {
        h->batch(who, 0, 10);
        h->whole(who);
        h->total(who);
    }
    EXPECT_TRUE(h->replies.empty());
}

TEST_P(EveryManager, UnloadedListGetsNoReply) {
    fill(3);
    h->items.loaded = false;
    int id = h->registerClient();
    h->batch(id, 0, 10);
    h->whole(id);
    h->total(id);
    EXPECT_TRUE(h->replies.empty());
}

TEST_P(EveryManager, OverlongBatchFromZeroReturnsEverything) {
    fill(6);
    int id = h->registerClient();
    h->batch(id, 0, 50);
    ASSERT_EQ(h->replies.size(), 1u);
    const Reply& r = h->replies[0];
    EXPECT_EQ(r.clientID, id);
    EXPECT_EQ(r.ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.remaining, 0);
    EXPECT_EQ(r.count, 50);
    EXPECT_EQ(r.itemCount, 6); // the items packed, not the count asked for
}

TEST_P(EveryManager, PythonReadsEveryFieldOfEveryItem) {
    fill(5);
    int id = h->registerClient();
    h->batch(id, 1, 3);
    h->whole(id);
    ASSERT_EQ(h->replies.size(), 2u);
    std::string batch = decode(GetParam().kind, h->replies[0]);
    EXPECT_EQ(batch.find("error"), std::string::npos) << batch;
    EXPECT_NE(batch.find("\"clientID\": " + std::to_string(id) +
                         ", \"start\": 1, \"count\": 3, \"remaining\": 1, "
                         "\"itemCount\": 3"),
              std::string::npos)
        << batch;
    std::string whole = decode(GetParam().kind, h->replies[1]);
    EXPECT_EQ(whole.find("error"), std::string::npos) << whole;
    EXPECT_NE(whole.find("\"clientID\": " + std::to_string(id) + ", \"count\": 5"), std::string::npos)
        << whole;
    if (std::string(GetParam().kind) == "trans")
        EXPECT_NE(whole.find("\"items\": [1, 2, 3, 4, 5]"), std::string::npos) << whole;
    else
        EXPECT_NE(whole.find("\"items\": [\"P1\", \"P2\", \"P3\", \"P4\", \"P5\"]"), std::string::npos)
            << whole;
}

TEST_P(EveryManager, StartAtOrPastTheEndRepliesEmpty) {
    fill(6);
    int id = h->registerClient();
    for (int start : {6, 7, 500}) {
        h->replies.clear();
        h->batch(id, start, 10);
        ASSERT_EQ(h->replies.size(), 1u) << start;
        EXPECT_TRUE(h->replies[0].ids.empty());
        EXPECT_EQ(h->replies[0].remaining, 0);
        EXPECT_EQ(h->replies[0].start, start);
        EXPECT_EQ(h->replies[0].clientID, id);
    }
}

TEST_P(EveryManager, BatchesWalkTheListWithoutGapsOrRepeats) {
    fill(7);
    int id = h->registerClient();
    std::vector<int> seen;
    int start = 0;
    for (int guard = 0; guard < 10; ++guard) {
        h->replies.clear();
        h->batch(id, start, 3);
        ASSERT_EQ(h->replies.size(), 1u);
        const Reply& r = h->replies[0];
        EXPECT_EQ(r.remaining, 7 - (start + static_cast<int>(r.ids.size())));
        seen.insert(seen.end(), r.ids.begin(), r.ids.end());
        start += static_cast<int>(r.ids.size());
        if (r.remaining == 0)
            break;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_P(EveryManager, MissingItemsAreLeftOutAndGapsInTheNumberingKeepLaterItems) {
    h->items.ids = {1, 2, 3, 5};
    h->items.extraTotal = 1; // the count names one item more than the list can find
    int id = h->registerClient();
    h->batch(id, 0, 10);
    h->whole(id);
    h->total(id);
    ASSERT_EQ(h->replies.size(), 3u);
    EXPECT_EQ(h->replies[0].ids, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(h->replies[0].remaining, 0);
    EXPECT_EQ(h->replies[1].ids, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(h->replies[1].count, 4);
    EXPECT_EQ(h->replies[2].total, 5);
}

TEST_P(EveryManager, NoFieldOfAnEarlierItemReachesALaterOne) {
    fill(4);
    int id = h->registerClient();
    h->whole(id);
    h->batch(id, 0, 4);
    h->batch(id, 1, 1); // item 2 staged where nothing was before in this request
    ASSERT_EQ(h->replies.size(), 3u);
    for (const Reply& r : h->replies)
        for (size_t i = 0; i < r.ids.size(); ++i)
            EXPECT_EQ(r.details[i], FakeItems::detailOf(r.ids[i])) << "item " << r.ids[i];
}

TEST_P(EveryManager, ListsLongerThanTheSlotsStopAtNinetyNine) {
    fill(130);
    int id = h->registerClient();
    h->batch(id, 120, 10);
    ASSERT_EQ(h->replies.size(), 1u);
    EXPECT_TRUE(h->replies[0].ids.empty());
}

TEST_P(EveryManager, BigBatchesAreCutBelowOneFrameAndTheRestFollows) {
    fill(99);
    int id = h->registerClient();
    std::vector<int> seen;
    int start = 0;
    for (int guard = 0; guard < 20; ++guard) {
        h->replies.clear();
        h->batch(id, start, 99);
        ASSERT_EQ(h->replies.size(), 1u);
        const Reply& r = h->replies[0];
        EXPECT_LT(r.packed.size(), svcmanagers::kFramePayloadLimit);
        EXPECT_EQ(r.remaining, 99 - (start + static_cast<int>(r.ids.size())));
        ASSERT_FALSE(r.ids.empty());
        seen.insert(seen.end(), r.ids.begin(), r.ids.end());
        start += static_cast<int>(r.ids.size());
        if (r.remaining == 0)
            break;
    }
    ASSERT_EQ(seen.size(), 99u);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 99);
    h->replies.clear();
    h->whole(id);
    ASSERT_EQ(h->replies.size(), 1u);
    EXPECT_LT(h->replies[0].packed.size(), svcmanagers::kFramePayloadLimit);
}

INSTANTIATE_TEST_SUITE_P(Managers, EveryManager, ::testing::ValuesIn(kManagers),
                         [](const ::testing::TestParamInfo<ManagerCase>& info) { return info.param.name; });

// The broadcasts every manager with a notify interface shares.
struct Listener {
    virtual ~Listener() = default;
    virtual void heard(int value) = 0;
};
struct RecordingListener : Listener {
    RecordingListener(int tag, std::vector<int>& log) : tag(tag), log(log) {}
    void heard(int value) override { log.push_back(tag * 100 + value); }
    int tag;
    std::vector<int>& log;
};
struct NoCallBack {
    virtual ~NoCallBack() = default;
};

TEST(ManagerClients, BroadcastsReachEveryNotifyInAscendingIdTheSenderIncluded) {
    svcmanagers::ManagerClients<NoCallBack, Listener> clients;
    std::vector<int> log;
    RecordingListener a(1, log), b(2, log), c(3, log), late(9, log);
    std::vector<NoCallBack> callbacks(3);
    for (auto& cb : callbacks)
        clients.registerCallBack(&cb, [](NoCallBack*, int) {});
    clients.registerNotify(3, &c);
    clients.registerNotify(1, &a);
    clients.registerNotify(2, &b);
    clients.registerNotify(2, &late); // the first one stays
    clients.registerNotify(4, static_cast<Listener*>(nullptr));
    clients.broadcast([](Listener* l) { l->heard(7); });
    EXPECT_EQ(log, (std::vector<int>{107, 207, 307}));

    // A client without its callback still hears broadcasts until it takes its notify away.
    log.clear();
    clients.unregisterCallBack(2);
    clients.unregisterNotify(3);
    clients.broadcast([](Listener* l) { l->heard(1); });
    EXPECT_EQ(log, (std::vector<int>{101, 201}));
}

// --- The transitions' own rules.

TEST(TransManager, RemovalDeletesOnlyForARegisteredClient) {
    TransHarness h;
    h.items.ids = {1, 2, 3, 4, 5, 6};
    int id = h.registerClient();
    h.manager.removeTrans({id + 5, 3, 1});
    EXPECT_TRUE(h.items.removed.empty());
    h.manager.removeTrans({id, 3, 1});
    EXPECT_EQ(h.items.removed, (std::vector<int>{3}));
    EXPECT_TRUE(h.replies.empty()); // no reply, no broadcast
}

} // namespace
