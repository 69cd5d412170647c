// The encoder base: the output stream's limits, the flush of access units into samples (marker after
// every start, record then bytes, 27 MHz to 100 ns), whole-unit drops, configuration records and the
// parameters.
#include "GraphTestSupport.h"

using namespace gtest_support;

namespace {

// Drives the encoder base through a scripted encoder and checks what reaches a recording sink.
// Tests build an EncoderRig, usually call Run, and then either let encode produce units or work
// the output stream's request, confirm and auxinfo by hand. A flush turns the pending bytes into
// samples on the connection, and the sink keeps them in order of arrival, so the tests index into
// one growing list. The rig's block size sets the largest unit that can pass, and its name decides
// whether configuration records go out.
class NamedGraph : public IMCGraphManager {
public:
    MCRESULT AddFilter(IMCComponent*, const wchar_t*) override { return MC_OK; }
    MCRESULT RemoveFilter(IMCComponent*) override { return MC_OK; }
    MCRESULT FindFilterByName(const wchar_t*, IMCComponent**) override { return MC_E_INVALIDARG; }
    MCRESULT ConnectDirect(IMCPin*, IMCPin*, IMCConnection*) override { return MC_OK; }
    MCRESULT PostEvent(unsigned, int) override { return MC_OK; }
};

// An encoder whose output goes into a recording sink over a connection of the given blocks.
struct EncoderRig {
    // The pins are connected before the encoder joins the graph, and Run is left to the test, so a
    // test can look at the encoder before its first start. A unit and its record must fit together
    // into one block of blockSize bytes.
    EncoderRig(bool video, int blockSize, const wchar_t* name = L"AVCEncoderLive") {
        encoder = new ScriptedEncoder(video, 0);
        sink = new CountingSink();
        IMCPin* out = nullptr;
        IMCPin* in = nullptr;
        encoder->getPin(0, PIN_DIRECTION_OUTPUT, out);
        sink->getPin(0, PIN_DIRECTION_INPUT, in);
        connection = MemBuffStreamConnection::CreateInstance(8, blockSize);
        EXPECT_EQ(connection->Connect(out, in), MC_OK);
        encoder->JoinFilterGraph(&graph, name);
    }
    // The encoder stops and leaves while the member graph is still alive. The connection is taken
    // apart before the two components whose pins it joins are released.
    ~EncoderRig() {
        encoder->Stop();
        encoder->LeaveFilterGraph(&graph);
        connection->Disconnect();
        connection->Release();
        sink->Release();
        encoder->Release();
    }
    NamedGraph graph;
    ScriptedEncoder* encoder;
    CountingSink* sink;
    MemBuffStreamConnection* connection;
};

// The sink's list is not cleared between starts, so the counts add up: one marker and two units
// make 3, and each of the two restarts adds a marker and a unit, giving 5 and then 7.
TEST(EncoderCommon, MarkerAfterEveryStart) {
    EncoderRig rig(true, 640000);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    rig.encoder->encode(27000000, 1000);
    rig.encoder->encode(27000000 * 2, 1000);
    auto seen = rig.sink->seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, SAMPLE_TYPE_MARKER);
    EXPECT_EQ(seen[0].length, 0u);
    EXPECT_EQ(seen[0].time, 0);
    EXPECT_EQ(seen[0].infoId, mc::AUX_VIDEO_AU);
    EXPECT_EQ(seen[1].type, SAMPLE_TYPE_DATA);
    EXPECT_EQ(seen[2].type, SAMPLE_TYPE_DATA);

    // Stop and Run again: one more marker; so after Reset.
    rig.encoder->Stop();
    rig.encoder->Run();
    rig.encoder->encode(0, 10);
    rig.encoder->Stop();
    rig.encoder->Reset();
    rig.encoder->Run();
    rig.encoder->encode(0, 10);
    seen = rig.sink->seen();
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[3].type, SAMPLE_TYPE_MARKER);
    EXPECT_EQ(seen[4].type, SAMPLE_TYPE_DATA);
    EXPECT_EQ(seen[5].type, SAMPLE_TYPE_MARKER);
    EXPECT_EQ(seen[6].type, SAMPLE_TYPE_DATA);
}

TEST(EncoderCommon, AccessUnitBecomesOneSample) {
    EncoderRig rig(true, 640000);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    // 3 s and 100 us: 81002700 ticks * 10 / 27 = 30001000 units of 100 ns. The extra 2700 ticks
    // show up as the last 1000, so a conversion that keeps whole seconds only would fail.
    const int64_t ticks = 27000000LL * 3 + 2700;
    rig.encoder->encode(ticks, 1000);
    auto seen = rig.sink->seen();
    ASSERT_EQ(seen.size(), 2u);
    const SeenSample& unit = seen[1];
    EXPECT_EQ(unit.length, 1032u);
    EXPECT_EQ(unit.infoId, mc::AUX_VIDEO_AU);
    EXPECT_EQ(unit.time, ticks * 10 / 27);
    ASSERT_EQ(unit.bytes.size(), 1032u);
    mc::AccessUnitRecord record;
    std::memcpy(&record, unit.bytes.data(), sizeof record);
    EXPECT_EQ(record.length, 1000u);
    EXPECT_EQ(record.pts, ticks);
    for (uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(unit.bytes[32 + i], static_cast<uint8_t>(i * 7 + 1)) << i;
}

// Audio goes out without the 32-byte record, so the length stays 300 and the first byte is already
// the pattern's 1. Times are rounded down: 27 ticks give 10, 1000 give 370, and one hour plus 13
// ticks gives 36000000004, which needs 64 bits.
TEST(EncoderCommon, AacFrameKeepsItsTicks) {
    EncoderRig rig(false, 3000);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    struct Case {
        int64_t ticks;
    } cases[] = {{0}, {27}, {1000}, {27000000LL * 3600 + 13}};
    for (const auto& k : cases)
        rig.encoder->encode(k.ticks, 300);
    auto seen = rig.sink->seen();
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i + 1].length, 300u);
        EXPECT_EQ(seen[i + 1].infoId, mc::AUX_AUDIO_AU);
        EXPECT_EQ(seen[i + 1].time, cases[i].ticks * 10 / 27) << i;
        EXPECT_EQ(seen[i + 1].bytes[0], 1);
    }
}

// A unit that does not fit one block with its record is dropped whole, counted, and the next one
// goes out as usual; nothing is ever cut.
TEST(EncoderCommon, OversizedUnitIsDroppedWhole) {
    // 1032 bytes hold the 32-byte record and 1000 bytes of unit, so 1000 is the largest size sent
    // and 1001 the smallest one dropped. The 999 at the end proves that a drop leaves nothing
    // behind for the next unit.
    EncoderRig rig(true, 1032);
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    struct Case {
        uint32_t size;
        bool sent;
    } cases[] = {{1000, true}, {1001, false}, {5000, false}, {999, true}};
    long dropped = 0;
    size_t sent = 1; // the marker
    for (const auto& k : cases) {
        rig.encoder->encode(0, k.size);
        dropped += k.sent ? 0 : 1;
        sent += k.sent ? 1 : 0;
        EXPECT_EQ(rig.encoder->getDroppedUnits(), dropped) << k.size;
        auto seen = rig.sink->seen();
        ASSERT_EQ(seen.size(), sent) << k.size;
        if (k.sent) {
            EXPECT_EQ(seen.back().length, k.size + 32);
        }
    }
    // A dropped unit must not keep a block, or the connection's eight blocks would run out after a
    // few drops.
    EXPECT_EQ(rig.connection->getCurrentUsedBlockCount(), 0);
}

TEST(EncoderCommon, OutputStreamLimits) {
    EncoderRig rig(true, 640000);
    bufstream_tt* bs = rig.encoder->outputStream();
    EXPECT_EQ(bs->request(bs, 1), nullptr); // no accumulation before Run
    ASSERT_EQ(rig.encoder->Run(), MC_OK);
    EXPECT_EQ(bs->chunksize(bs), 262144u);
    uint8_t* start = bs->request(bs, EncoderCommon::kAccumulationSize);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(bs->request(bs, EncoderCommon::kAccumulationSize + 1), nullptr);
    // 1048576 - 1048000 leaves 576 bytes, which is why a request for 576 succeeds and one for 577
    // does not, and why the confirm of 10000 is cut to 576.
    EXPECT_EQ(bs->confirm(bs, 1048000), 1048000u);
    EXPECT_EQ(bs->request(bs, 576), start + 1048000);
    EXPECT_EQ(bs->request(bs, 577), nullptr); // 1 MiB minus the pending count is less
    EXPECT_EQ(bs->confirm(bs, 10000), 576u);  // never past the buffer
    // The flush of a unit larger than any block drops it, and the stream is empty again.
    mc::AccessUnitRecord record{};
    // The full buffer is larger than the 640000-byte block. The request after the flush must
    // return the first address again, which shows that the pending count went back to zero.
    bs->auxinfo(bs, 0, mc::AUX_VIDEO_AU, &record, sizeof record);
    EXPECT_EQ(bs->request(bs, EncoderCommon::kAccumulationSize), start);
}

TEST(EncoderCommon, ConfigurationRecordsOnlyInTheRecordingEncoder) {
    const uint8_t sps[] = {0x67, 0x42, 0x00, 0x1f};
    for (const wchar_t* name : {L"AVCEncoderVOD", L"AVCEncoderLive"}) {
        EncoderRig rig(true, 640000, name);
        ASSERT_EQ(rig.encoder->Run(), MC_OK);
        bufstream_tt* bs = rig.encoder->outputStream();
        // The record is flushed without a unit before it. As the first sample after the start it
        // takes the marker type itself, so no empty marker precedes it, and its four bytes arrive
        // with no access unit record in front.
        bs->auxinfo(bs, 0, 0x555, const_cast<uint8_t*>(sps), sizeof sps);
        auto seen = rig.sink->seen();
        if (std::wstring(name) == L"AVCEncoderVOD") {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].type, SAMPLE_TYPE_MARKER); // the first sample after the start
            EXPECT_EQ(seen[0].infoId, 0x555u);
            EXPECT_EQ(seen[0].bytes, std::vector<uint8_t>(sps, sps + sizeof sps));
        } else {
            EXPECT_TRUE(seen.empty());
        }
    }
}

TEST(EncoderCommon, Parameters) {
    EncoderRig rig(true, 640000);
    const int rate = 2000;
    const float fps = 29.97f;
    struct Case {
        const _MCGUID* id;
        const void* data;
        unsigned size;
        MCRESULT result;
    } cases[] = {
        {&MC_BitRate, &rate, 0, MC_E_INVALIDARG},
        {&MC_BitRate, nullptr, 4, MC_E_INVALIDARG},
        {&IID_MC_COMP_CONFIG, &rate, 4, MC_E_INVALIDARG},
        {&MC_BitRate, &rate, 4, MC_OK},
        {&MCVideo_FrameRate, &fps, 4, MC_OK},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(rig.encoder->setParam(k.id, k.data, k.size), k.result);
        if (k.id == &MC_BitRate && k.result != MC_OK) {
            EXPECT_EQ(rig.encoder->getBitRate(), 0); // unchanged
        }
    }
    EXPECT_EQ(rig.encoder->getBitRate(), 2000);
    EXPECT_FLOAT_EQ(rig.encoder->getFrameRate(), 29.97f);
    unsigned size = 4;
    int value = 0;
    EXPECT_EQ(rig.encoder->getParam(&MC_BitRate, &value, size), MC_E_NOTIMPL);
    uint32_t length = 0;
    EXPECT_EQ(rig.encoder->getConfigDataToPayload(nullptr, length), MC_E_NOTIMPL);
}

} // namespace
