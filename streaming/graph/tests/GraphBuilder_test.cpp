// The graph managers: the execution order, start and stop passes, the event thread, the connection
// helpers, and the connection-ordered Graph.
#include "GraphTestSupport.h"

#include <string>
#include <vector>

using namespace gtest_support;

namespace {

// Records every state call, in order, into a shared journal; Run can be made to fail.
class Recorder : public BaseComponent {
public:
    // Input pins get a wildcard accept entry, because a pin with an empty accept list refuses
    // connections. The output pins offer H.264 video, which that wildcard lets through. A recorder
    // with no inputs and at least one output is treated as a source by the graph's ordering.
    Recorder(std::vector<std::string>& journal, std::string name, int inputs, int outputs)
        : mJournal(journal), mName(std::move(name)) {
        for (int i = 0; i < inputs; ++i) {
            auto* pin = new BaseInPin(this, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
            pin->addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
            addPin(pin);
        }
        for (int i = 0; i < outputs; ++i)
            addPin(new BaseOutPin(this, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264)));
    }
    // The pins are released before the base class destructor runs, while the members of this class
    // still exist.
    ~Recorder() override { releasePins(); }
    MCRESULT Run() override {
        // The call is noted before failRun is checked, so a refused Run still shows in the
        // journal. BaseComponent::Run is then skipped and the state stays as it was.
        note("Run");
        if (failRun)
            return MC_E_FAIL;
        return BaseComponent::Run();
    }
    MCRESULT Pause() override {
        note("Pause");
        return BaseComponent::Pause();
    }
    MCRESULT Stop() override {
        note("Stop");
        return BaseComponent::Stop();
    }
    bool failRun = false;

private:
    void note(const char* what) {
        // Events make state calls from another thread while the test reads the journal, so each
        // access takes this lock. It is static because the recorders of a test write into one
        // vector.
        std::lock_guard<std::mutex> lock(sJournalMutex);
        mJournal.push_back(std::string(what) + " " + mName);
    }
    // A reference to the fixture's vector, so the fixture must outlive its recorders. TearDown
    // drops them before the fixture is destroyed.
    std::vector<std::string>& mJournal;
    std::string mName;

public:
    static std::mutex sJournalMutex;
};
std::mutex Recorder::sJournalMutex;

class GraphBuilderTest : public ::testing::Test {
protected:
    std::vector<std::string> journalCopy() {
        // Callers compare a snapshot made under the lock, not the live vector that a recorder may
        // still be extending.
        std::lock_guard<std::mutex> lock(Recorder::sJournalMutex);
        return journal;
    }
    void clearJournal() {
        std::lock_guard<std::mutex> lock(Recorder::sJournalMutex);
        journal.clear();
    }
    Recorder* make(const std::string& name, int inputs, int outputs) {
        // The creation reference stays with the fixture until TearDown. A recorder therefore
        // survives its removal from a graph, and a test must leave that one reference in place.
        auto* r = new Recorder(journal, name, inputs, outputs);
        made.push_back(r);
        return r;
    }
    void TearDown() override {
        for (Recorder* r : made)
            r->Release();
    }
    std::vector<std::string> journal;
    std::vector<Recorder*> made;
};

TEST_F(GraphBuilderTest, SourcesFirstAndPassOrders) {
    TestBuilder builder;
    Recorder* source1 = make("source1", 0, 1);
    Recorder* a = make("a", 1, 1);
    Recorder* b = make("b", 1, 0);
    Recorder* source2 = make("source2", 0, 1);
    builder.AddFilter(source1, L"source1");
    builder.AddFilter(a, L"a");
    builder.AddFilter(b, L"b");
    builder.AddFilter(source2, L"source2");
    // Each new source goes to the front of the list and other components are appended. Adding
    // source1, a, b, source2 gives source2, source1, a, b, and the names move together with the
    // components.
    EXPECT_EQ(builder.componentList(), (std::vector<IMCComponent*>{source2, source1, a, b}));
    EXPECT_EQ(builder.nameList(), (std::vector<std::wstring>{L"source2", L"source1", L"a", L"b"}));
    EXPECT_EQ(source1->GetRefCount(), 2); // the graph's reference

    // play walks the list backwards and stop walks it forwards. Here b and a are running before
    // either source starts, and both sources stop before the components after them.
    EXPECT_EQ(builder.play(), MC_OK);
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Run b", "Run a", "Run source1", "Run source2"}));
    clearJournal();
    EXPECT_EQ(builder.stop(), MC_OK);
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Stop source2", "Stop source1", "Stop a", "Stop b"}));

    // A built graph is not built again.
    builder.play();
    builder.play();
    // By now play has been called three times, once before and twice after a stop, yet buildGraph
    // has run once.
    EXPECT_EQ(builder.builds, 1);
    builder.stop();
    for (Recorder* r : {source1, a, b, source2})
        EXPECT_EQ(builder.RemoveFilter(r), MC_OK);
}

TEST_F(GraphBuilderTest, FailingBuildAndFailingRun) {
    TestBuilder builder;
    // A failing build ends play before the start pass, so the journal stays empty although a
    // component is in the graph. The graph does not count as built, and the next play calls
    // buildGraph again.
    builder.build = [] { return MC_E_FAIL; };
    Recorder* a = make("a", 1, 0);
    builder.AddFilter(a, L"a");
    EXPECT_EQ(builder.play(), MC_E_FAIL);
    EXPECT_TRUE(journalCopy().empty());
    EXPECT_EQ(builder.play(), MC_E_FAIL);
    EXPECT_EQ(builder.builds, 2); // tried again
    // With no function set, TestBuilder::buildGraph returns MC_OK, so the next play gets through
    // to the start pass.
    builder.build = nullptr;

    Recorder* source = make("source", 0, 1);
    Recorder* middle = make("middle", 1, 1);
    builder.AddFilter(source, L"source");
    builder.AddFilter(middle, L"middle");
    // source went in front of a and middle behind it, so the list is source, a, middle.
    middle->failRun = true;
    // Pass (reverse): middle, a, source. middle fails first: nothing after it is called.
    EXPECT_EQ(builder.play(), MC_E_FAIL);
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Run middle"}));
    clearJournal();
    middle->failRun = false;
    a->failRun = true;
    EXPECT_EQ(builder.play(), MC_E_FAIL);
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Run middle", "Run a"}));
    // A failed play does not undo the starts already made. middle had returned from Run before a
    // refused, so it stays running while source was never reached. The stop call below brings it
    // back.
    EXPECT_EQ(middle->getState(), COMPONENT_STATE_RUNNING);
    EXPECT_EQ(source->getState(), COMPONENT_STATE_STOPPED);
    builder.stop();
    for (Recorder* r : {a, source, middle})
        builder.RemoveFilter(r);
}

TEST_F(GraphBuilderTest, EmptyGraphAndLookups) {
    TestBuilder builder;
    // With no components both passes have nothing to call and still report success.
    EXPECT_EQ(builder.play(), MC_OK);
    EXPECT_EQ(builder.stop(), MC_OK);
    Recorder* first = make("first", 1, 0);
    Recorder* second = make("second", 1, 0);
    Recorder* outsider = make("outsider", 1, 0);
    builder.AddFilter(first, L"Tee");
    builder.AddFilter(second, L"Tee");
    IMCComponent* found = nullptr;
    // Names need not be unique. The lookup goes through the list in order, and first was appended
    // before second, so first is the match.
    EXPECT_EQ(builder.FindFilterByName(L"Tee", &found), MC_OK);
    EXPECT_EQ(found, first);
    // Preset to a known pointer to show that a failed lookup leaves the caller's variable alone.
    // connectTwoComponent behaves differently and sets its output to null on failure.
    found = outsider;
    EXPECT_EQ(builder.FindFilterByName(L"tee", &found), MC_E_INVALIDARG); // case-sensitive
    EXPECT_EQ(found, outsider);
    // The component belongs to no graph, so the removal is refused and the two entries stay.
    EXPECT_EQ(builder.RemoveFilter(outsider), MC_E_INVALIDARG);
    EXPECT_EQ(builder.componentList().size(), 2u);
    EXPECT_EQ(builder.ConnectDirect(nullptr, nullptr, nullptr), MC_E_FAIL);
    builder.RemoveFilter(first);
    builder.RemoveFilter(second);
}

TEST_F(GraphBuilderTest, ConnectTwoComponentAndRemoveComponent) {
    TestBuilder builder;
    Recorder* up = make("up", 0, 1);
    Recorder* down = make("down", 1, 0);
    builder.AddFilter(up, L"up");
    builder.AddFilter(down, L"down");
    // A non-null marker that must not be dereferenced. It makes the null check below meaningful,
    // since only a write by the failing call can clear it.
    IMCConnection* connection = reinterpret_cast<IMCConnection*>(1);
    // Each recorder has a single pin, so index 1 is past the end and no connection is made.
    EXPECT_EQ(builder.connectTwoComponent(up, down, 1, 0, 64, 4, &connection, true), MC_E_FAIL);
    EXPECT_EQ(connection, nullptr);
    connection = reinterpret_cast<IMCConnection*>(1);
    EXPECT_EQ(builder.connectTwoComponent(nullptr, down, 0, 0, 64, 4, &connection, true), MC_E_FAIL);
    EXPECT_EQ(connection, nullptr);
    EXPECT_EQ(builder.connectTwoComponent(up, down, 0, 0, 64, 4, &connection, true), MC_OK);
    ASSERT_NE(connection, nullptr);
    // One entry after three calls: the two refused ones left nothing in the set.
    EXPECT_EQ(builder.mConnectionSet.size(), 1u);
    auto* pool = dynamic_cast<MemBuffStreamConnection*>(connection);
    ASSERT_NE(pool, nullptr);
    // The block size comes before the block count in the call above: 64 bytes, 4 blocks.
    EXPECT_EQ(pool->getBlockSize(), 64);
    EXPECT_EQ(pool->getBlockTotalCount(), 4);

    IMCPin* in = nullptr;
    down->getPin(0, PIN_DIRECTION_INPUT, in);
    EXPECT_TRUE(in->IsConnected());
    // The count goes from 2 to 3 here and removeComponent takes it down to 1. That last reference
    // is the one TearDown releases; without this AddRef it would already be gone.
    down->AddRef(); // removeComponent drops one reference besides the graph's
    EXPECT_EQ(builder.removeComponent(down), MC_OK);
    EXPECT_FALSE(in->IsConnected());
    EXPECT_EQ(builder.componentList(), (std::vector<IMCComponent*>{up}));
    // Null is accepted as nothing to remove, unlike RemoveFilter with an unknown component, which
    // reports an error.
    EXPECT_EQ(builder.removeComponent(nullptr), MC_OK);
    builder.cleanPinAndConnection();
    builder.RemoveFilter(up);
}

TEST_F(GraphBuilderTest, EventThread) {
    TestBuilder builder;
    Recorder* source = make("source", 0, 1);
    Recorder* sink = make("sink", 1, 0);
    builder.AddFilter(source, L"source");
    builder.AddFilter(sink, L"sink");
    builder.play();
    // Dropping the Run entries lets the waits below count just the calls caused by events.
    clearJournal();
    // Codes other than 1 and 2 are consumed without effect; then 1 pauses, 2 stops, in list order.
    EXPECT_EQ(builder.PostEvent(7, 0), MC_OK);
    EXPECT_EQ(builder.PostEvent(0, 0), MC_OK);
    EXPECT_EQ(builder.PostEvent(GRAPH_EVENT_ALL_ENDED, 0), MC_OK);
    // The events are handled asynchronously, hence the wait. Codes 7 and 0 were posted first, so a
    // state call made for them would show up ahead of the Pause entries.
    ASSERT_TRUE(waitFor([&] { return journalCopy().size() == 2; }));
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Pause source", "Pause sink"}));
    EXPECT_EQ(builder.PostEvent(GRAPH_EVENT_FAILED, -1), MC_OK);
    // The journal was not cleared in between, so the two Stop entries bring it from 2 to 4.
    ASSERT_TRUE(waitFor([&] { return journalCopy().size() == 4; }));
    EXPECT_EQ(journalCopy(),
              (std::vector<std::string>{"Pause source", "Pause sink", "Stop source", "Stop sink"}));
    EXPECT_EQ(source->getState(), COMPONENT_STATE_STOPPED);
    EXPECT_EQ(sink->getState(), COMPONENT_STATE_STOPPED);
    builder.RemoveFilter(source);
    builder.RemoveFilter(sink);
}

TEST_F(GraphBuilderTest, ConnectorsAreProcessWide) {
    // Both connectors come from static calls and need no builder. Asking again returns the same
    // object, while live and VOD are separate ones with their own state.
    GraphConnector* live = BaseGraphBuilder::captureLiveConnector();
    GraphConnector* vod = BaseGraphBuilder::captureVODConnector();
    ASSERT_NE(live, nullptr);
    ASSERT_NE(vod, nullptr);
    EXPECT_NE(live, vod);
    EXPECT_EQ(BaseGraphBuilder::captureLiveConnector(), live);
    EXPECT_EQ(BaseGraphBuilder::changeCaptureLiveConnectorStatus(true), MC_OK);
    EXPECT_EQ(live->getState(), COMPONENT_STATE_RUNNING);
    EXPECT_EQ(vod->getState(), COMPONENT_STATE_STOPPED);
    EXPECT_EQ(BaseGraphBuilder::changeCaptureLiveConnectorStatus(false), MC_OK);
    EXPECT_EQ(live->getState(), COMPONENT_STATE_STOPPED);
    // The connectors are shared by the whole process, so they are given up here instead of being
    // left for later tests.
    BaseGraphBuilder::releaseConnectors();
}

TEST_F(GraphBuilderTest, GraphTakesItsOrderFromTheConnections) {
    Graph graph;
    Recorder* sink = make("sink", 1, 0);
    Recorder* middle = make("middle", 1, 2);
    Recorder* side = make("side", 1, 0);
    Recorder* source = make("source", 0, 1);
    Recorder* idle = make("idle", 0, 1); // a source without a connection is not the root
    // The components are added out of flow order on purpose, sink before middle and source near
    // the end, so a correct result must come from the connections.
    graph.AddFilter(sink, L"sink");
    graph.AddFilter(middle, L"middle");
    graph.AddFilter(side, L"side");
    graph.AddFilter(source, L"source");
    graph.AddFilter(idle, L"idle");
    std::vector<IMCConnection*> connections;
    auto join = [&](Recorder* up, unsigned out, Recorder* down) {
        IMCPin* o = nullptr;
        IMCPin* i = nullptr;
        up->getPin(out, PIN_DIRECTION_OUTPUT, o);
        down->getPin(0, PIN_DIRECTION_INPUT, i);
        auto* c = MemBuffStreamConnection::CreateInstance(2, 16);
        EXPECT_EQ(graph.ConnectDirect(o, i, c), MC_OK);
        // The creation reference of each connection is kept here; the loop at the end of the test
        // gives it back.
        connections.push_back(c);
    };
    join(source, 0, middle);
    join(middle, 0, sink);
    join(middle, 1, side);
    std::vector<IMCComponent*> order;
    // The walk starts at source and follows the connections to middle, then to sink on output 0
    // and side on output 1. idle is not reached, so it is missing from the order.
    EXPECT_EQ(graph.executionOrder(true, order), MC_OK);
    EXPECT_EQ(order, (std::vector<IMCComponent*>{source, middle, sink, side}));
    EXPECT_EQ(graph.Run(), MC_OK);
    // Run uses the reverse of that order and Stop the order itself, as in the builder. idle gets
    // neither call and stays stopped.
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Run side", "Run sink", "Run middle", "Run source"}));
    clearJournal();
    EXPECT_EQ(graph.Stop(), MC_OK);
    EXPECT_EQ(journalCopy(), (std::vector<std::string>{"Stop source", "Stop middle", "Stop sink", "Stop side"}));
    EXPECT_EQ(idle->getState(), COMPONENT_STATE_STOPPED);
    for (IMCConnection* c : connections) {
        // Disconnecting first makes the two pins drop their references, so the Release that
        // follows gives up the last one.
        c->Disconnect();
        c->Release();
    }
    for (Recorder* r : {sink, middle, side, source, idle})
        graph.RemoveFilter(r);
}

} // namespace
