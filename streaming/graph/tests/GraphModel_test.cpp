// The graph model's edge cases: pin lookup, connection refusals, accept lists, connect and disconnect
// completion, state no-ops, graph membership and the configuration interface.
#include "GraphTestSupport.h"

#include <vector>

using namespace gtest_support;

namespace {

// A component with two inputs and one output, each input with its own accept list.
class TwoInOneOut : public BaseComponent {
public:
    // The pin order fixes the indices the tests use: in(0), in(1) and out(). With the default
    // empty list in(0) refuses connections, and in(1) gets no accept entry at all. Tests that need
    // a connection must pass a list.
    explicit TwoInOneOut(std::vector<_tagMT> accepts0 = {}) {
        auto* in0 = new BaseInPin(this, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264));
        for (const auto& mt : accepts0)
            in0->addAcceptType(mt);
        addPin(in0);
        addPin(new BaseInPin(this, makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC)));
        addPin(new BaseOutPin(this, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264)));
    }
    ~TwoInOneOut() override { releasePins(); }
    // Indexes the pin list directly, without the range check that getPin makes, so i must be 0 or
    // 1.
    IMCPin* in(unsigned i) { return mInPins[i]; }
    IMCPin* out() { return mOutPins[0]; }
    int samples = 0;
    // The count tells a test whether a sample got past the pin to the component; the comma
    // expression then returns MC_OK.
    MCRESULT OnSampleReceived(IMCMediaSample*, IMCPin*) override { return ++samples, MC_OK; }
};

// Stands in as a graph to join or leave. It stores nothing, so the membership test sees just what
// the component itself does, and two instances differ by address alone.
class NullGraph : public IMCGraphManager {
public:
    MCRESULT AddFilter(IMCComponent*, const wchar_t*) override { return MC_OK; }
    MCRESULT RemoveFilter(IMCComponent*) override { return MC_OK; }
    MCRESULT FindFilterByName(const wchar_t*, IMCComponent**) override { return MC_E_INVALIDARG; }
    MCRESULT ConnectDirect(IMCPin*, IMCPin*, IMCConnection*) override { return MC_OK; }
    MCRESULT PostEvent(unsigned, int) override { return MC_OK; }
};

TEST(GraphModel, PinLookup) {
    auto* c = new TwoInOneOut();
    auto* other = new TwoInOneOut();
    struct Case {
        unsigned index;
        // Held as an int so the table can carry values that are neither direction. A bad index
        // gives MC_E_INVALIDARG and a bad direction MC_E_FAIL, and both must clear the pin.
        int direction;
        MCRESULT result;
        IMCPin* pin;
    } cases[] = {
        {0, PIN_DIRECTION_INPUT, MC_OK, c->in(0)},
        {1, PIN_DIRECTION_INPUT, MC_OK, c->in(1)},
        {2, PIN_DIRECTION_INPUT, MC_E_INVALIDARG, nullptr}, // index equal to the count
        {0, PIN_DIRECTION_OUTPUT, MC_OK, c->out()},
        {1, PIN_DIRECTION_OUTPUT, MC_E_INVALIDARG, nullptr},
        {0, 2, MC_E_FAIL, nullptr},
        {0, -1, MC_E_FAIL, nullptr},
    };
    for (const auto& k : cases) {
        IMCPin* pin = c->out(); // must be set to none
        EXPECT_EQ(c->getPin(k.index, static_cast<_tagPinDirection>(k.direction), pin), k.result)
            << k.index << "/" << k.direction;
        EXPECT_EQ(pin, k.pin) << k.index << "/" << k.direction;
    }
    EXPECT_EQ(c->getPinCount(PIN_DIRECTION_INPUT), 2u);
    EXPECT_EQ(c->getPinCount(PIN_DIRECTION_OUTPUT), 1u);
    // An unknown direction counts zero pins instead of reporting an error.
    EXPECT_EQ(c->getPinCount(static_cast<_tagPinDirection>(5)), 0u);
    EXPECT_EQ(c->getNumPin(c->in(1)), 1u);
    // The 0 returned for a foreign pin is also a valid index, so a caller cannot tell the two
    // apart. in(1) is used because its own index is 1, which makes the fallback visible.
    EXPECT_EQ(c->getNumPin(other->in(1)), 0u); // another component's pin
    EXPECT_EQ(c->getGUID(), CLSID_BaseComponent);
    other->Release();
    c->Release();
}

TEST(GraphModel, ConnectionRefusalsAndAccepts) {
    const _tagMT video = makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264);
    struct Case {
        const char* what;
        // An entry matches when both parts are equal, or when either part is its wildcard,
        // whatever the other part says. So major 9 with MT_SUBTYPE_ANY still accepts the H.264
        // output. One matching entry anywhere in the list is enough.
        std::vector<_tagMT> accepts;
        MCRESULT result;
    } cases[] = {
        {"empty accept list", {}, MC_E_FAIL},
        {"other type", {makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC)}, MC_E_FAIL},
        {"same major, other subtype", {makeMediaType(MT_MAJOR_VIDEO, 7)}, MC_E_FAIL},
        {"exact", {video}, MC_OK},
        {"major 4 wildcard", {makeMediaType(MT_MAJOR_ANY, 3)}, MC_OK},
        {"subtype 255 wildcard", {makeMediaType(9, MT_SUBTYPE_ANY)}, MC_OK},
        {"second entry", {makeMediaType(MT_MAJOR_AUDIO, 1), video}, MC_OK},
    };
    for (const auto& k : cases) {
        // New components and a new connection for each case, so a pin connected by one row cannot
        // influence the next.
        auto* up = new TwoInOneOut();
        auto* down = new TwoInOneOut(k.accepts);
        auto* connection = MemBuffStreamConnection::CreateInstance(2, 64);
        EXPECT_EQ(connection->Connect(up->out(), down->in(0)), k.result) << k.what;
        // A refusal must leave both ends free: no pin may stay attached to a connection that its
        // peer turned down.
        EXPECT_EQ(down->in(0)->IsConnected(), k.result == MC_OK) << k.what;
        EXPECT_EQ(up->out()->IsConnected(), k.result == MC_OK) << k.what;
        if (k.result == MC_OK) {
            // Either order of the pins; the input takes over the output's type.
            EXPECT_EQ(down->in(0)->getMediaType().subType, MT_SUBTYPE_H264);
            EXPECT_EQ(connection->getPin(PIN_DIRECTION_INPUT), down->in(0));
            EXPECT_EQ(connection->getPin(PIN_DIRECTION_OUTPUT), up->out());
            EXPECT_EQ(connection->GetRefCount(), 3); // the creator's and one per pin
            // Both pins let go of the connection, which takes its count from 3 to 1. The object
            // stays valid for the creator's Release below.
            connection->Disconnect();
            EXPECT_FALSE(down->in(0)->IsConnected());
            EXPECT_EQ(connection->GetRefCount(), 1);
        }
        connection->Release();
        down->Release();
        up->Release();
    }

    // Both components accept the H.264 type on in(0), so the refusals below come from the
    // combination of pins and not from the accept list.
    auto* a = new TwoInOneOut({video});
    auto* b = new TwoInOneOut({video});
    auto* connection = MemBuffStreamConnection::CreateInstance(2, 64);
    struct Bad {
        const char* what;
        IMCPin* x;
        IMCPin* y;
        MCRESULT result;
    } bad[] = {
        {"missing pin", a->out(), nullptr, MC_E_POINTER},
        {"two inputs", a->in(0), b->in(0), MC_E_INVALIDARG},
        {"two outputs", a->out(), b->out(), MC_E_INVALIDARG},
        {"one component", a->out(), a->in(0), MC_E_INVALIDARG},
    };
    for (const auto& k : bad) {
        // The same connection object is tried in every row. Since a refusal attaches nothing, it
        // can still be used for the valid connect after the loop.
        EXPECT_EQ(connection->Connect(k.x, k.y), k.result) << k.what;
        EXPECT_FALSE(a->out()->IsConnected()) << k.what;
        EXPECT_FALSE(a->in(0)->IsConnected()) << k.what;
        EXPECT_FALSE(b->in(0)->IsConnected()) << k.what;
    }
    // Connect sorts the pins by direction itself, so the caller may pass them in either order.
    EXPECT_EQ(connection->Connect(b->in(0), a->out()), MC_OK); // input first
    EXPECT_EQ(b->in(0)->getMediaType().majorType, MT_MAJOR_VIDEO);
    connection->Disconnect();
    connection->Release();
    b->Release();
    a->Release();
}

TEST(GraphModel, CompleteConnectAndDisconnect) {
    auto* c = new TwoInOneOut();
    auto* connection = MemBuffStreamConnection::CreateInstance(1, 16);
    // These calls work on one pin without a peer. CompleteConnect attaches the pin to the
    // connection, with no look at the other end or at media types.
    IMCPin* pin = c->out();
    EXPECT_EQ(pin->CompleteDisconnect(), MC_E_FAIL);         // not connected
    EXPECT_EQ(pin->CompleteConnect(nullptr), MC_E_POINTER);  // no connection
    EXPECT_EQ(pin->CompleteConnect(connection), MC_OK);
    EXPECT_EQ(pin->CompleteConnect(connection), MC_E_FAIL);  // already connected
    // One reference for the creator and one for the pin: the refused second CompleteConnect added
    // none.
    EXPECT_EQ(connection->GetRefCount(), 2);
    EXPECT_EQ(pin->CompleteDisconnect(), MC_OK);
    EXPECT_EQ(pin->getConnection(), nullptr);
    EXPECT_EQ(connection->GetRefCount(), 1);
    EXPECT_EQ(pin->EndOfStream(), MC_E_NOTIMPL);            // output pin
    // The end of a stream travels into inputs. An output pin does not implement the call, while an
    // input answers MC_OK even without a connection.
    EXPECT_EQ(c->in(0)->EndOfStream(), MC_OK);              // unconnected input
    connection->Release();
    c->Release();
}

TEST(GraphModel, ReceiveOnUnconnectedPinDoesNotReachTheComponent) {
    auto* c = new TwoInOneOut();
    auto* connection = MemBuffStreamConnection::CreateInstance(1, 16);
    IMCMediaSample* sample = nullptr;
    // The connection lends samples from its blocks without having any pins attached.
    ASSERT_EQ(connection->AllocSample(sample), MC_OK);
    // The pin refuses the sample before OnSampleReceived is called, so the component's counter
    // stays at 0.
    EXPECT_EQ(c->in(0)->Receive(sample), MC_E_FAIL);
    EXPECT_EQ(c->samples, 0);
    EXPECT_EQ(c->in(0)->Receive(nullptr), MC_E_FAIL);
    // The refused Receive left the sample with the test. Releasing it returns the block, so the
    // used count goes back to 0.
    sample->Release();
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);
    connection->Release();
    c->Release();
}

TEST(GraphModel, StateChangesToTheCurrentStateAreNoOps) {
    auto* c = new TwoInOneOut();
    EXPECT_EQ(c->getState(), COMPONENT_STATE_STOPPED);
    struct Step {
        // A pointer to a member of the interface; the call through it is virtual and reaches the
        // component's own implementation.
        MCRESULT (IMCComponent::*op)();
        _tagComponentState after;
    } steps[] = {
        {&IMCComponent::Stop, COMPONENT_STATE_STOPPED}, {&IMCComponent::Run, COMPONENT_STATE_RUNNING},
        {&IMCComponent::Run, COMPONENT_STATE_RUNNING},   {&IMCComponent::Pause, COMPONENT_STATE_PAUSED},
        {&IMCComponent::Pause, COMPONENT_STATE_PAUSED},  {&IMCComponent::Stop, COMPONENT_STATE_STOPPED},
    };
    for (const auto& s : steps) {
        EXPECT_EQ((c->*s.op)(), MC_OK);
        EXPECT_EQ(c->getState(), s.after);
    }
    c->Release();
}

TEST(GraphModel, GraphMembership) {
    NullGraph graph, other;
    auto* c = new TwoInOneOut();
    // Leaving without having joined gives MC_E_FAIL, while leaving a graph other than the joined
    // one gives MC_E_INVALIDARG.
    EXPECT_EQ(c->LeaveFilterGraph(&graph), MC_E_FAIL); // not joined
    EXPECT_EQ(c->JoinFilterGraph(nullptr, L"x"), MC_E_FAIL);
    EXPECT_EQ(c->JoinFilterGraph(&graph, L"VideoTee"), MC_OK);
    // Joining takes the count from 1 to 2. The refused join with a null graph before it added
    // nothing.
    EXPECT_EQ(c->GetRefCount(), 2);
    EXPECT_EQ(c->getName(), L"VideoTee");
    EXPECT_EQ(c->LeaveFilterGraph(&other), MC_E_INVALIDARG);
    EXPECT_EQ(c->GetFilterGraph(), &graph); // still joined
    // The refused leave must not drop the reference, or the proper leave below would take the
    // count to 0 and destroy the component early.
    EXPECT_EQ(c->GetRefCount(), 2);
    EXPECT_EQ(c->LeaveFilterGraph(&graph), MC_OK);
    EXPECT_EQ(c->GetRefCount(), 1);
    EXPECT_EQ(c->GetFilterGraph(), nullptr);
    c->Release();
}

TEST(GraphModel, ConfigurationInterface) {
    auto* c = new TwoInOneOut();
    void* out = nullptr;
    EXPECT_EQ(c->GetInterface(nullptr, &out), MC_E_FAIL);
    EXPECT_EQ(c->GetInterface(&CLSID_Capturer, &out), MC_E_NOTIMPL);
    // Neither refused request changed the count, so a caller has nothing to release after a
    // failure.
    EXPECT_EQ(c->GetRefCount(), 1);
    ASSERT_EQ(c->GetInterface(&IID_MC_COMP_CONFIG, &out), MC_OK);
    EXPECT_EQ(c->GetRefCount(), 2);
    // The result arrives as a void pointer, so it must be cast to the very interface that was
    // asked for.
    auto* config = static_cast<IMCComponentConfig*>(out);
    unsigned size = 0;
    // The component inherits the interface without handling any parameter itself, so both
    // directions answer MC_E_NOTIMPL.
    EXPECT_EQ(config->setParam(&MC_BitRate, &size, 4), MC_E_NOTIMPL);
    EXPECT_EQ(config->getParam(&MC_BitRate, &size, size), MC_E_NOTIMPL);
    // The interface shares the component's count: releasing it takes the 2 back to 1.
    config->Release();
    EXPECT_EQ(c->GetRefCount(), 1);
    c->Release();
}

TEST(GraphModel, FormatDataBeyondTheBufferIsRefused) {
    auto* c = new TwoInOneOut();
    std::vector<uint8_t> format(1025, 0xAB);
    struct Case {
        uint16_t length;
        MCRESULT result;
    } cases[] = {{0, MC_OK}, {1, MC_OK}, {1024, MC_OK}, {1025, MC_E_INVALIDARG}, {65535, MC_E_INVALIDARG}};
    // As long as the largest length a uint16_t can hold, so formatLength does not exceed the data
    // behind it in any row.
    std::vector<uint8_t> big(65535, 0xCD);
    for (const auto& k : cases) {
        _tagMT mt = makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC);
        mt.formatData = big.data();
        mt.formatLength = k.length;
        EXPECT_EQ(c->out()->setMediaType(mt), k.result) << k.length;
        if (k.result == MC_OK) {
            const _tagMT now = c->out()->getMediaType();
            EXPECT_EQ(now.formatLength, k.length);
            // A different address shows that the pin does not keep the caller's pointer.
            EXPECT_NE(now.formatData, big.data()); // the pin's own copy
        } else {
            EXPECT_EQ(c->out()->getMediaType().formatLength, 1024); // as it was
        }
    }
    // An input pin connecting to that output takes the 1024 bytes over.
    auto* down = new TwoInOneOut({makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY)});
    auto* connection = MemBuffStreamConnection::CreateInstance(1, 16);
    ASSERT_EQ(connection->Connect(c->out(), down->in(0)), MC_OK);
    const _tagMT taken = down->in(0)->getMediaType();
    ASSERT_EQ(taken.formatLength, 1024);
    // Index 1023 is the last of the 1024 bytes, so this checks that the copy reaches the end.
    EXPECT_EQ(taken.formatData[1023], 0xCD);
    connection->Disconnect();
    connection->Release();
    down->Release();
    c->Release();
}

TEST(GraphModel, ResetRefillsTheInputConnections) {
    auto* up = new TestSource();
    // In Keep mode the sink adds a reference to each sample, so its block stays in use after send
    // returns.
    auto* down = new CountingSink(CountingSink::Keep);
    auto* connection = MemBuffStreamConnection::CreateInstance(2, 16);
    IMCPin* in = nullptr;
    down->getPin(0, PIN_DIRECTION_INPUT, in);
    ASSERT_EQ(connection->Connect(up->out(), in), MC_OK);
    // The sink is not started; CountingSink takes samples without looking at its state.
    up->Run();
    ASSERT_EQ(up->send(SAMPLE_TYPE_DATA, {1, 2}), MC_OK);
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 1);
    // Reset on the receiving component takes back the blocks of the connections on its input pins,
    // even one whose sample is still held. The used count drops from 1 to 0.
    EXPECT_EQ(down->Reset(), MC_OK);
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);
    // The sample lent before the reset does not give its block back a second time.
    down->releaseKept();
    // Still 0 and not -1: the late release is not counted again.
    EXPECT_EQ(connection->getCurrentUsedBlockCount(), 0);
    IMCMediaSample* a = nullptr;
    IMCMediaSample* b = nullptr;
    // Both blocks of the pool are taken at once. Had the late release put its block back a second
    // time, the two samples could share the same memory, which the address comparison below would
    // reveal.
    ASSERT_EQ(connection->AllocSample(a), MC_OK);
    ASSERT_EQ(connection->AllocSample(b), MC_OK);
    uint8_t* pa = nullptr;
    uint8_t* pb = nullptr;
    uint32_t n = 0;
    a->GetDataPointer(pa, n);
    b->GetDataPointer(pb, n);
    EXPECT_NE(pa, pb);
    a->Release();
    b->Release();
    // Disconnecting comes before the components are released, while both pins still exist.
    connection->Disconnect();
    connection->Release();
    up->Stop();
    down->Release();
    up->Release();
}

} // namespace
