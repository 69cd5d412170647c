// The batched list load, shown on the transition list against the fake back-end: the batches asked
// for, a newer total during a load, a reply that never comes, and batches that do not fit the load,
// both as direct calls and as frames through the generated callback adapter.
#include <mainpaneltest/ControllerTestSupport.h>

#include <mainpanelcontrollers/TransController.h>

#include <TransManagerCallBackAdapter.h>
#include <ptc_catalogue.h>
#include <ptc_records_SceneCommonDefine.h>

#include <fixtures/DropClock.h>
#include <ptc/PTC.h>

namespace {

using ctltest::Sent;

class BatchedListTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ctrl = TransController::getInstance();
        QObject::connect(ctrl, &TransController::signalsInitializeTransCtrl, [this] { ++completions; });
        ctrl->setMainPanelFactory(factory.get());
        ctrl->getClientID(7);
    }
    void TearDown() override {
        TransController::clearInstance();
        ControllerTest::TearDown();
    }

    static SceneCommonDefine::tagTransItem item(int id) {
        SceneCommonDefine::tagTransItem t;
        t.transID = id;
        t.name = L"Trans " + std::to_wstring(id);
        t.thumbnailPath = L"ProjectResource/trans" + std::to_wstring(id) + L".png";
        return t;
    }
    std::vector<SceneCommonDefine::tagGetTransList> requests() const {
        std::vector<SceneCommonDefine::tagGetTransList> out;
        for (const Sent& s : backEnd.to(122, PtcCatalogue::ITransManager_getTransListBatched))
            out.push_back(ctltest::decode<SceneCommonDefine::tagGetTransList>(
                s, ptc_unpack_SceneCommonDefine_tagGetTransList_wire));
        return out;
    }
    // The service's answer to a request over a list of `total` transitions with ids 1 to total.
    static SceneCommonDefine::tagGetTransList answer(const SceneCommonDefine::tagGetTransList& r, int total) {
        SceneCommonDefine::tagGetTransList a;
        a.clientID = r.clientID;
        a.start = r.start;
        const int end = std::min(r.start + r.count, total);
        for (int i = r.start; i < end; ++i)
            a.items.push_back(item(i + 1));
        a.count = r.count;
        a.itemCount = static_cast<int>(a.items.size());
        a.remaining = total - std::max(end, r.start);
        return a;
    }
    // Answers every request not yet answered, until none is left.
    void serve(int total) {
        while (answered < requests().size()) {
            auto r = requests()[answered++];
            ctrl->getTransListBatchedCallBack(answer(r, total));
        }
    }
    std::vector<int> starts() const {
        std::vector<int> out;
        for (const auto& r : requests())
            out.push_back(r.start);
        return out;
    }

    TransController* ctrl = nullptr;
    int completions = 0;
    size_t answered = 0;
};

TEST_F(BatchedListTest, RegistrationAsksForTheTotal) {
    ASSERT_EQ(backEnd.count(122, PtcCatalogue::ITransManager_registerCallBack), 1);
    auto totals = backEnd.to(122, PtcCatalogue::ITransManager_getTotalOfTransList);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(ctltest::decodeInt(totals[0]), 7);
}

TEST_F(BatchedListTest, TotalsLoadInBatchesOfTwenty) {
    struct Case {
        const char* name;
        int total;
        std::vector<int> starts;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"empty", 0, {0}, {0}},
        {"one batch", 6, {0}, {6}},
        {"three batches", 45, {0, 20, 40}, {20, 20, 5}},
        {"exactly two", 40, {0, 20}, {20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backEnd.clear();
        answered = 0;
        completions = 0;
        ctrl->getTotalOfTransListCallBack(c.total);
        serve(c.total);
        EXPECT_EQ(starts(), c.starts);
        std::vector<int> counts;
        for (const auto& r : requests()) {
            counts.push_back(r.count);
            EXPECT_EQ(r.clientID, 7);
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(ctrl->loading());
        ASSERT_EQ(ctrl->loadTransData()->size(), static_cast<size_t>(c.total));
        for (int i = 0; i < c.total; ++i)
            EXPECT_EQ((*ctrl->loadTransData())[i]->transID, i + 1);
    }
    ASSERT_NE(ctrl->getTrans(3), nullptr);
    EXPECT_EQ(ctrl->getTrans(3)->name, L"Trans 3");
    EXPECT_EQ(ctrl->getTrans(41), nullptr);
}

// A project list holds at most 99 items: a larger total (a peer's 2^31 - 1 included) asks for nothing
// and the list stays as it is; 99 loads whole.
TEST_F(BatchedListTest, ATotalAboveTheListsBoundIsRefused) {
    ctrl->getTotalOfTransListCallBack(3);
    serve(3);
    ASSERT_EQ(ctrl->loadTransData()->size(), 3u);
    for (int total : {100, 2147483647}) {
        SCOPED_TRACE(total);
        backEnd.clear();
        answered = 0;
        ctrl->getTotalOfTransListCallBack(total);
        EXPECT_TRUE(requests().empty());
        EXPECT_FALSE(ctrl->loading());
        EXPECT_EQ(ctrl->loadTransData()->size(), 3u);
    }
    completions = 0;
    ctrl->getTotalOfTransListCallBack(99);
    serve(99);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ctrl->loadTransData()->size(), 99u);
}

TEST_F(BatchedListTest, NewerTotalDuringALoadRestartsFromTheStartOnceTheBatchIsIn) {
    ctrl->getTotalOfTransListCallBack(45);
    auto first = requests()[answered++];
    ctrl->getTransListBatchedCallBack(answer(first, 45));
    ASSERT_EQ(starts(), (std::vector<int>{0, 20}));
    // The list shrank to 6 while the batch at 20 is on its way: nothing is asked for yet.
    ctrl->getTotalOfTransListCallBack(6);
    EXPECT_EQ(requests().size(), 2u);
    auto second = requests()[answered++];
    ctrl->getTransListBatchedCallBack(answer(second, 45));
    ASSERT_EQ(starts(), (std::vector<int>{0, 20, 0}));
    EXPECT_EQ(requests().back().count, 6);
    EXPECT_TRUE(ctrl->loadTransData()->empty());
    serve(6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ctrl->loadTransData()->size(), 6u);
}

TEST_F(BatchedListTest, LostReplyEndsTheLoadWithALogLineAndAsksOnceMore) {
    ctrl->getTotalOfTransListCallBack(45);
    auto first = requests()[answered++];
    ctrl->getTransListBatchedCallBack(answer(first, 45));
    ++answered; // the batch at 20 never comes
    ticks->advance(9999);
    EXPECT_EQ(requests().size(), 2u);
    ticks->advance(1);
    EXPECT_EQ(logLinesWith(
                  "[TransController][timeout] no batch at 20 within 10000 ms; load ended, asked once more"),
              1);
    ASSERT_EQ(starts(), (std::vector<int>{0, 20, 0}));
    serve(45);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ctrl->loadTransData()->size(), 45u);
    // A late copy of the lost batch changes nothing.
    ctrl->getTransListBatchedCallBack(answer(requests()[1], 45));
    EXPECT_EQ(ctrl->loadTransData()->size(), 45u);
    EXPECT_EQ(completions, 1);
}

TEST_F(BatchedListTest, ListThatNeverAnswersStillEndsItsLoad) {
    ctrl->getTotalOfTransListCallBack(6);
    ticks->advance(10000);
    ticks->advance(10000);
    EXPECT_EQ(logLinesWith("load ended incomplete"), 1);
    EXPECT_EQ(completions, 1); // the start-up cascade that waits for the list goes on
    EXPECT_FALSE(ctrl->loading());
    // The next change of the project's transitions loads the list again.
    ctrl->getTotalOfTransListCallBack(6);
    serve(6);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(ctrl->loadTransData()->size(), 6u);
}

TEST_F(BatchedListTest, BatchesThatDoNotFitTheLoadAreDroppedAndLogged) {
    ctrl->getTotalOfTransListCallBack(45);
    auto r = requests()[0];
    struct Case {
        const char* name;
        int start;
        int items;
        int remaining;
    };
    const Case bad[] = {
        {"other start", 20, 20, 5},       {"past the total", 40, 20, -15}, {"remaining disagrees", 0, 20, 30},
        {"more than a batch", 0, 21, 24}, {"empty batch", 0, 0, 45},
    };
    // A second apart: a peer's bad batches give one line a second.
    fixtures::DropClock clock;
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        clock.nextSecond();
        clearLog();
        SceneCommonDefine::tagGetTransList b;
        b.clientID = 7;
        b.start = c.start;
        for (int i = 0; i < c.items; ++i)
            b.items.push_back(item(c.start + i + 1));
        b.itemCount = c.items;
        b.remaining = c.remaining;
        ctrl->getTransListBatchedCallBack(b);
        EXPECT_EQ(logLinesWith("does not fit the load"), 1);
        EXPECT_TRUE(ctrl->loadTransData()->empty());
        EXPECT_EQ(requests().size(), 1u);
    }
    answered = 0;
    serve(45);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ctrl->loadTransData()->size(), 45u);
}

TEST_F(BatchedListTest, RecordsHeldByAPaneOutliveAReload) {
    ctrl->getTotalOfTransListCallBack(6);
    serve(6);
    std::shared_ptr<SceneCommonDefine::tagTransItem> held = ctrl->getTrans(3);
    ctrl->getTotalOfTransListCallBack(2);
    serve(2);
    EXPECT_EQ(ctrl->getTrans(3), nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->name, L"Trans 3");
}

// Frames as the back-end would send them, through the generated adapter into the controller.
class BatchedListWireTest : public BatchedListTest {
protected:
    void SetUp() override {
        BatchedListTest::SetUp();
        adapter = std::make_unique<TransManagerCallBackAdapter>(0);
        adapter->setTarget(static_cast<ITransManagerCallBack*>(ctrl));
    }
    void deliver(long method, simplebuffer& b) {
        PTC::Event e(0, method, b.data, static_cast<long>(b.size), true, true);
        adapter->receive(&e);
        CSimpleBuffer::simplebuffer_destroy(&b);
    }
    void total(int n) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        CPack_Simplebuffer::pack_simplebuffer_int32(&b, n);
        deliver(PtcCatalogue::ITransManagerCallBack_getTotalOfTransListCallBack, b);
    }
    // A batch whose item count, remaining count and packed items are given apart.
    void batch(int start, int claimed, int remaining, int packedFrom, int packed) {
        simplebuffer items;
        CSimpleBuffer::simplebuffer_init(&items, nullptr, 0);
        for (int i = 0; i < packed; ++i)
            ptc_pack_SceneCommonDefine_tagTransItem_list(&items, item(packedFrom + i + 1));
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        for (int v : {7, start, 20, remaining})
            CPack_Simplebuffer::pack_simplebuffer_int32(&b, v);
        CPack_Simplebuffer::pack_simplebuffer_raw(&b, items.data, static_cast<uint32_t>(items.size));
        CPack_Simplebuffer::pack_simplebuffer_int32(&b, claimed);
        CPack_Simplebuffer::pack_simplebuffer_int32(&b, static_cast<int32_t>(items.size));
        CSimpleBuffer::simplebuffer_destroy(&items);
        deliver(PtcCatalogue::ITransManagerCallBack_getTransListBatchedCallBack, b);
    }

    std::unique_ptr<TransManagerCallBackAdapter> adapter;
};

TEST_F(BatchedListWireTest, BatchClaimingMoreThanItsBytesHoldOrPastTheTotalIsDropped) {
    total(30);
    ASSERT_EQ(starts(), (std::vector<int>{0}));
    // 20 items claimed, 3 packed: the remaining count no longer adds up to the total.
    batch(0, 20, 10, 0, 3);
    EXPECT_TRUE(ctrl->loadTransData()->empty());
    EXPECT_GE(logLinesWith("records announced"), 1);
    // A window beyond the total announced.
    clearLog();
    batch(20, 20, 0, 20, 20);
    EXPECT_TRUE(ctrl->loadTransData()->empty());
    EXPECT_EQ(requests().size(), 1u);
    // The load still completes with the right batches.
    batch(0, 20, 10, 0, 20);
    ASSERT_EQ(starts(), (std::vector<int>{0, 20}));
    batch(20, 10, 0, 20, 10);
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(ctrl->loadTransData()->size(), 30u);
    EXPECT_EQ(ctrl->getTrans(30)->name, L"Trans 30");
}

} // namespace
