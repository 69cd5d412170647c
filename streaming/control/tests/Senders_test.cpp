// The stream senders: the AVC decoder configuration record and the payload configuration from
// parameter sets in both framings, scalable streams, the clock and pacing on a hand-moved clock, the
// bit reader, the scalability SEI (a layer read back, 300 layers refused), hostile parameter-set blobs,
// the audio sender's metadata and the network parameters.
#include <streaming_common/StreamingConfig.h>
#include <streaming_control/BaseSender.h>
#include <streaming_control/BitstreamReader.h>
#include <streaming_control/RtmpServerController.h>

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The low five bits of the first byte give the H.264 unit type: 0x67 is a sequence set (7), 0x68 a
// picture set (8) and 0x06 an SEI (6). The two sequence sets differ in the three bytes after it,
// so a test can tell which one a result was taken from.
const Bytes kSps1 = {0x67, 0x42, 0xC0, 0x1E, 0xAA, 0xBB};
const Bytes kSps2 = {0x67, 0x4D, 0x40, 0x1F, 0xCC};
const Bytes kPps1 = {0x68, 0xCE, 0x3C, 0x80};
const Bytes kPps2 = {0x68, 0xEE, 0x06, 0xE2, 0x01};
const Bytes kSei = {0x06, 0x05, 0x02, 0x11, 0x22, 0x80};

// Alternates four-byte and three-byte start codes, beginning with four, so that one input with two
// or more units exercises both forms.
Bytes annexB(const std::vector<Bytes>& units) {
    Bytes out;
    bool four = true;
    for (const Bytes& u : units) {
        if (four)
            out.insert(out.end(), {0, 0, 0, 1});
        else
            out.insert(out.end(), {0, 0, 1});
        four = !four;
        out.insert(out.end(), u.begin(), u.end());
    }
    return out;
}

// Puts a 16-bit size, high byte first, before each unit. A unit longer than 65535 bytes would lose
// the upper part of its size, so the inputs must stay below that.
Bytes lengthPrefixed16(const std::vector<Bytes>& units) {
    Bytes out;
    for (const Bytes& u : units) {
        out.push_back(static_cast<uint8_t>(u.size() >> 8));
        out.push_back(static_cast<uint8_t>(u.size()));
        out.insert(out.end(), u.begin(), u.end());
    }
    return out;
}

// Copies the bytes out, so the result stays valid after the sender parses again or is destroyed.
// An empty result means that no decoder record was made.
Bytes metadataConfig(VideoSender& s) {
    const NS::RtmpMetadata* md = s.GetRtmpMetadata();
    if (!md->config)
        return {};
    return Bytes(md->config, md->config + md->configSize);
}

Bytes payloadConfig(VideoSender& s) {
    if (!s.mpPayloadConfig)
        return {};
    return Bytes(s.mpPayloadConfig, s.mpPayloadConfig + s.mPayloadConfigSize);
}

TEST(VideoSenderParameterSets, TwoSequenceAndTwoPictureSetsMakeTheDecoderRecord) {
    VideoSender s;
    s.setFramingForTest(true, 4, 0);
    const Bytes input = annexB({kSps1, kSps2, kPps1, kPps2});
    ASSERT_EQ(0, s.ParseBinaryData(input.data(), static_cast<unsigned>(input.size())));
    const Bytes record = metadataConfig(s);
    // Seven fixed bytes are the six before the first sequence set and the count of picture sets.
    // Each of the four sets adds a two-byte length, so the total is 7 + 8 + 20 = 35.
    ASSERT_EQ(record.size(), 7u + 4 * 2 + kSps1.size() + kSps2.size() + kPps1.size() + kPps2.size());
    // Version 1, then profile, compatibility and level from the first sequence set. 0xFF is six
    // one bits plus 3, which means four-byte lengths, 0xE2 is three one bits plus a count of 2,
    // and 00 06 is the length of the first set.
    const Bytes head = {0x01, 0x42, 0xC0, 0x1E, 0xFF, 0xE2, 0x00, 0x06};
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 8), head);
    // The index skips the six-byte head and both sequence sets with their lengths: 6 + 2 + 6 + 2 +
    // 5 = 21.
    EXPECT_EQ(record[6 + 2 + kSps1.size() + 2 + kSps2.size()], 2) << "count of picture sets";
    // Annex B data whose last unit is a picture set: that unit runs to the last byte.
    EXPECT_EQ(Bytes(record.end() - kPps2.size(), record.end()), kPps2);
    EXPECT_EQ(payloadConfig(s), input) << "the start-code form goes out unchanged";
    EXPECT_EQ(s.GetStreamType(), 96u);
    EXPECT_EQ(s.profileLevelId(), 0x42C01Eu);
    EXPECT_EQ(s.ppsCount(), 2u);
}

TEST(VideoSenderParameterSets, LengthPrefixedInputComesOutAsSeiThenSequenceThenPictureSets) {
    VideoSender s;
    s.setFramingForTest(false, 4, 0);
    // The units go in with the picture set first and the SEI last, so the expected order can only
    // come from sorting by type.
    const Bytes input = lengthPrefixed16({kPps1, kSps1, kSei});
    ASSERT_EQ(0, s.ParseBinaryData(input.data(), static_cast<unsigned>(input.size())));
    Bytes expected;
    // Each two-byte size must come out as a four-byte one. The three leading zeros are enough here
    // because the units are shorter than 256 bytes.
    for (const Bytes* u : {&kSei, &kSps1, &kPps1}) {
        expected.insert(expected.end(), {0, 0, 0, static_cast<uint8_t>(u->size())});
        expected.insert(expected.end(), u->begin(), u->end());
    }
    EXPECT_EQ(payloadConfig(s), expected);
    // Three one bits plus a count of 1: a single sequence set.
    EXPECT_EQ(metadataConfig(s)[5], 0xE1);
}

// Units to parse, whether a decoder record must result, and the stream type expected: 96 for plain
// streams and 97 for scalable ones.
struct RecordCase {
    const char* name;
    std::vector<Bytes> units;
    bool record;
    uint32_t streamType;
};

// A record needs both kinds of set at a usable length. The tiny sequence set ends before its level
// byte, and the tiny picture set has two bytes. 0x6F is unit type 15, a subset sequence set, which
// turns the stream scalable.
const RecordCase kRecordCases[] = {
    {"NoPictureSet", {kSps1}, false, 96},
    {"TinySequenceSet", {{0x67, 0x42, 0xC0}, kPps1}, false, 96},
    {"TinyPictureSet", {kSps1, {0x68, 0xCE}}, false, 96},
    {"SubsetSequenceSetMakesItScalable", {kSps1, {0x6F, 0x53, 0x00, 0x1E, 0x01}, kPps1}, true, 97},
};

class VideoSenderRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(VideoSenderRecords, RecordAndStreamType) {
    const RecordCase& c = GetParam();
    VideoSender s;
    s.setFramingForTest(true, 4, 0);
    const Bytes input = annexB(c.units);
    // Parsing reports success even when the sets are missing or too short; the missing record is
    // the only sign.
    ASSERT_EQ(0, s.ParseBinaryData(input.data(), static_cast<unsigned>(input.size())));
    EXPECT_EQ(!metadataConfig(s).empty(), c.record);
    EXPECT_NE(s.GetRtmpMetadata()->description, nullptr) << "the media description is always there";
    EXPECT_EQ(s.GetStreamType(), c.streamType);
    EXPECT_EQ(s.isScalable(), c.streamType == 97);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoSenderRecords, ::testing::ValuesIn(kRecordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& i) {
                             return std::string(i.param.name);
                         });

// Seeded mutations of real parameter sets and outright noise, in both framings, plus lengths that
// point past the end: every blob is parsed without reading outside it (the sanitizer build checks).
TEST(VideoSenderParameterSets, HostileBlobsAreParsedWithinTheirBytes) {
    // The fixed seed gives the same blobs in each run, so a failing round can be repeated.
    std::mt19937 random(20261219);
    const Bytes base = lengthPrefixed16({kSei, kSps1, kSps2, kPps1, kPps2});
    for (int round = 0; round < 3000; ++round) {
        // The blob's framing follows round % 3 and the sender's setting round % 2, so the two
        // often disagree. Round 0, for example, feeds length-prefixed data to a sender set for
        // start codes.
        Bytes blob = round % 3 == 0 ? base : annexB({kSei, kSps1, kPps1});
        // Every fifth blob gets a random length from 0 to 63, which cuts it short or pads it with
        // zeros.
        if (round % 5 == 0)
            blob.resize(random() % 64);
        for (auto& b : blob)
            if (random() % 7 == 0)
                b = static_cast<uint8_t>(random());
        if (round % 11 == 0 && blob.size() > 2)
            blob[0] = blob[1] = 0xFF; // a length of 65535
        VideoSender s;
        s.setFramingForTest(round % 2 == 0, static_cast<unsigned>(round % 5), 0);
        // An exact-size heap copy, so a read past the end is a reported overflow.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[blob.size() + 1]);
        std::copy(blob.begin(), blob.end(), exact.get());
        EXPECT_EQ(0, s.ParseBinaryData(exact.get(), static_cast<unsigned>(blob.size())));
        // Swapping a two-byte length for a four-byte one takes a unit of n bytes from n + 2 to n +
        // 4, which is at most double, even for n = 0.
        EXPECT_LE(s.mPayloadConfigSize, 2 * blob.size());
    }
    VideoSender s;
    s.setFramingForTest(false, 4, 0);
    EXPECT_EQ(static_cast<int>(0x80000001u), s.ParseBinaryData(nullptr, 10));
}

// ---- clock and pacing ----

class SenderClock : public ::testing::Test {
protected:
    // The recorded nap replaces real sleeping, so the tests run at once and can check the exact
    // delay asked for.
    void SetUp() override {
        BaseSender::setClockForTest([this] { return now.load(); });
        BaseSender::setNapForTest([this](int64_t ms) { naps.push_back(ms); });
    }
    // Both hooks capture the fixture, so they must be removed before it is destroyed or a later
    // sender would call into a dead object.
    void TearDown() override {
        BaseSender::setClockForTest(nullptr);
        BaseSender::setNapForTest(nullptr);
    }
    std::atomic<int64_t> now{1000000};
    std::vector<int64_t> naps;
};

TEST_F(SenderClock, LatenessHasFiveMillisecondsOfGrace) {
    VideoSender s;
    // Ties media time 0 to wall clock 1000000 ms. A packet is due at that moment plus its own
    // timestamp.
    s.OnNewSegment(0, 1000000);
    now = 1000000 + 5;
    EXPECT_FALSE(s.IsPacketLate(0)) << "due exactly 5 ms ago";
    now = 1000000 + 6;
    EXPECT_TRUE(s.IsPacketLate(0)) << "due 6 ms ago";
    // Timestamps count units of 100 ns, so 10 * 10000 is 10 ms. The packet is due at 1000010 and
    // the clock stands at 1000006.
    EXPECT_FALSE(s.IsPacketLate(10 * 10000)) << "due in 4 ms";
    s.Reset();
    EXPECT_FALSE(s.IsPacketLate(0)) << "without a clock nothing is late";
}

TEST_F(SenderClock, AFreezeOfTwoSecondsMovesTheClockTwoSeconds) {
    VideoSender s;
    s.OnNewSegment(0, 1000000);
    s.FreezeClock(true);
    now += 2000;
    s.FreezeClock(false);
    // The two seconds spent frozen are added to the start, 1000000 + 2000, so packets after the
    // pause keep their spacing and are not taken as late.
    EXPECT_EQ(s.GetWallClockTime(), 1002000);
    s.Reset();
    s.FreezeClock(true);
    EXPECT_EQ(s.GetWallClockTime(), BaseSender::kClockUnset) << "freezing an unset clock does nothing";
    s.FreezeClock(false);
    EXPECT_EQ(s.GetWallClockTime(), now.load()) << "unfreezing starts it";
}

TEST_F(SenderClock, WallClocksBeyondThirtyTwoBitsStillPace) {
    VideoSender s;
    now = 1766131200000; // a wall clock of 2025 in milliseconds: far beyond 32 bits
    s.OnNewSegment(0, now.load());
    EXPECT_FALSE(s.IsPacketLate(0));
    // The packet's timestamp is 40 ms and the clock has not moved since the segment began, so the
    // whole 40 ms is slept off. A wall clock cut to 32 bits would give another figure.
    s.OnPacketSend(true, 100, 40 * 10000, 0);
    ASSERT_EQ(naps.size(), 1u);
    EXPECT_EQ(naps[0], 40);
}

TEST_F(SenderClock, NoPacingSleepDuringTheFirstBufferingTime) {
    VideoSender s;
    s.SetBufferingTime(3000);
    s.OnNewSegment(0, now.load());
    // The clock stands still, so these packets run 0 to 2900 ms ahead of it, which stays within
    // the 3000 ms allowed.
    for (int64_t t = 0; t < 3000; t += 100)
        s.OnPacketSend(true, 100, static_cast<long>(t * 10000), 0);
    EXPECT_TRUE(naps.empty());
    // Later, packets run at most the buffering time ahead of real time.
    s.OnPacketSend(true, 100, 4000 * 10000L, 0);
    ASSERT_EQ(naps.size(), 1u);
    // 4000 ms ahead less the 3000 ms of buffering time leaves 1000 ms to sleep.
    EXPECT_EQ(naps[0], 1000);
    s.OnPacketSend(false, 100, 9000 * 10000L, 0);
    EXPECT_EQ(naps.size(), 1u) << "a packet not sent paces nothing";
}

// ---- bit reader and scalability ----

struct UeCase {
    const char* name;
    Bytes data;
    uint32_t value;
    bool overrun;
};

// A code is a run of zeros, a one, and as many further bits as there were zeros. 0x38 starts with
// 00111: two zeros, then 11 after the one, so the value is 2^2 - 1 + 3 = 6. Four zero bytes hold
// no one bit, so the reader runs out and must say so.
const UeCase kUeCases[] = {
    {"One", {0x80}, 0, false},
    {"ZeroOneZero", {0x40}, 1, false},
    {"ZeroZeroOneOneOne", {0x38}, 6, false},
    {"PastTheEnd", {0x00, 0x00, 0x00, 0x00}, 0, true},
};

class ExpGolomb : public ::testing::TestWithParam<UeCase> {};

TEST_P(ExpGolomb, Decodes) {
    BitstreamReader r;
    r.SetData(GetParam().data.data(), static_cast<int>(GetParam().data.size()));
    EXPECT_EQ(r.get_ue(), GetParam().value);
    EXPECT_EQ(r.IsReadOverRun(), GetParam().overrun);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpGolomb, ::testing::ValuesIn(kUeCases),
                         [](const ::testing::TestParamInfo<UeCase>& i) { return std::string(i.param.name); });

// Packs bits from the highest bit of each byte downwards, the order in which the bit reader takes
// them.
class BitWriter {
public:
    void bits(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            bit((value >> i) & 1);
    }
    // Writes v + 1 in binary behind one zero fewer than it has digits. For 79 that is 80 =
    // 1010000, seven digits, so six zeros go first and the code takes 13 bits.
    void ue(uint32_t v) {
        const uint64_t x = static_cast<uint64_t>(v) + 1;
        int n = 0;
        while ((x >> n) > 1)
            ++n;
        bits(0, n);
        bits(static_cast<uint32_t>(x), n + 1);
    }
    // Ends with a one bit and fills the byte with zeros, so a message that already ends on a byte
    // boundary still gains one byte, 0x80. Call it once, since a second call would append another
    // end mark.
    Bytes done() {
        bit(1);
        while (mCount % 8)
            bit(0);
        return mOut;
    }

private:
    void bit(int b) {
        if (mCount % 8 == 0)
            mOut.push_back(0);
        if (b)
            mOut.back() |= static_cast<uint8_t>(0x80 >> (mCount % 8));
        ++mCount;
    }
    Bytes mOut;
    int mCount = 0;
};

// Builds the SEI payload type, size and body, without a unit header. The count is written as
// layers - 1, so at least one layer is required. The order and width of the fields must match the
// parser, as one wrong width would shift all that follow.
Bytes scalabilityMessage(uint32_t layers) {
    BitWriter w;
    w.bits(0, 3);
    w.ue(layers - 1);
    for (uint32_t i = 0; i < layers; ++i) {
        w.ue(i);                  // layer_id
        w.bits(0, 6);             // priority_id
        w.bits(0, 1);             // discardable_flag
        w.bits(1, 3);             // dependency_id
        w.bits(0, 4);             // quality_id
        w.bits(0, 3);             // temporal_id
        w.bits(0, 3);             // sub_pic, sub_region, iroi
        w.bits(0, 1);             // profile_level_info_present_flag
        w.bits(1, 1);             // bitrate_info_present_flag
        w.bits(0, 1);             // frm_rate_info_present_flag
        w.bits(1, 1);             // frm_size_info_present_flag
        w.bits(1, 1);             // layer_dependency_info_present_flag
        w.bits(1, 1);             // parameter_sets_info_present_flag
        w.bits(0, 2);             // bitstream restriction, exact inter-layer prediction
        w.bits(0, 2);             // layer_conversion_flag, layer_output_flag
        // The top two bits raise the power of ten and the low fourteen hold the number. Here they
        // are 1 and 500, giving 500 x 10^(2+1), or 500000 bits per second.
        w.bits(0x4000 | 500, 16); // avg_bitrate: 500 x 10^3
        w.bits(0, 16);            // max_bitrate_layer
        w.bits(0, 16);            // max_bitrate_layer_representation
        w.bits(0, 16);            // max_bitrate_calc_window
        // Sizes are stored as macroblocks minus one: (79 + 1) * 16 = 1280 and (44 + 1) * 16 = 720.
        w.ue(79);                 // 1280
        w.ue(44);                 // 720
        w.ue(0);                  // no dependent layers
        w.ue(1);                  // one sequence set
        w.ue(0);
        w.ue(0); // no subset sets
        w.ue(0); // one picture set
        w.ue(0);
    }
    const Bytes body = w.done();
    Bytes sei = {24};
    size_t size = body.size();
    // Each full 255 is written as one 0xFF and the rest follows as the last byte. A body of 300
    // bytes gives FF 2D, and one of exactly 255 gives FF 00.
    for (; size >= 0xFF; size -= 0xFF)
        sei.push_back(0xFF);
    sei.push_back(static_cast<uint8_t>(size));
    sei.insert(sei.end(), body.begin(), body.end());
    return sei;
}

TEST(ScalabilitySei, OneLayerIsReadInTheStandardsOrder) {
    std::unique_ptr<ScalabilityInfo> table;
    const Bytes sei = scalabilityMessage(1);
    ASSERT_EQ(0, AvcParseSvcSei(sei.data(), static_cast<unsigned>(sei.size()), &table));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->layers.size(), 1u);
    const ScalabilityLayer& l = table->layers[0];
    EXPECT_EQ(l.dependency_id, 1);
    EXPECT_EQ(l.avg_bitrate, 0x4000 | 500);
    EXPECT_EQ(l.frm_width_in_mbs_minus1, 79u);
    EXPECT_EQ(l.frm_height_in_mbs_minus1, 44u);
    EXPECT_EQ(l.seq_parameter_set_id_delta.size(), 1u);
    EXPECT_EQ(l.pic_parameter_set_id_delta.size(), 1u);

    // Capturing starts before the sender prints and is ended by GetCapturedStdout, which returns
    // the text for an exact comparison.
    testing::internal::CaptureStdout();
    VideoSender s;
    s.setFramingForTest(true, 4, 0);
    const Bytes unit = [&] {
        // The message has no unit header of its own, so the SEI type byte goes in front before the
        // start codes are added.
        Bytes u = {0x06};
        u.insert(u.end(), sei.begin(), sei.end());
        return annexB({u, kSps1, kPps1});
    }();
    s.ParseBinaryData(unit.data(), static_cast<unsigned>(unit.size()));
    s.PrintDependencyLayersInfo();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "#1: 1280x720\n\t#0 500.00 Kbps\n");
}

TEST(ScalabilitySei, ThreeHundredLayersAndTruncatedMessagesAreRefused) {
    std::unique_ptr<ScalabilityInfo> table;
    Bytes sei = scalabilityMessage(300);
    EXPECT_EQ(static_cast<int>(0x80000004u),
              AvcParseSvcSei(sei.data(), static_cast<unsigned>(sei.size()), &table));
    EXPECT_FALSE(table);
    // The count still announces 256 layers while half of the bytes are gone, so reading fails
    // partway. The layers read up to then must not be handed out.
    sei = scalabilityMessage(256);
    sei.resize(sei.size() / 2);
    EXPECT_EQ(static_cast<int>(0x80000004u),
              AvcParseSvcSei(sei.data(), static_cast<unsigned>(sei.size()), &table));
    EXPECT_FALSE(table);
    // Payload type 5, one byte long. A type that is not parsed counts as success with an empty
    // table, unlike a refusal, which leaves the pointer null.
    const Bytes other = {5, 1, 0};
    EXPECT_EQ(0, AvcParseSvcSei(other.data(), 3, &table));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->layers.empty()) << "another payload type leaves the table empty";
    // 0xFF means that the payload type goes on in the next byte, so the data ends before the type
    // is complete.
    const Bytes runOut = {0xFF, 0xFF};
    EXPECT_EQ(static_cast<int>(0x80000004u), AvcParseSvcSei(runOut.data(), 2, &table));
}

// ---- audio sender and network parameters ----

class SenderOnEngine : public testing_support::TempRoot {
protected:
    void SetUp() override {
        // Shuts down whatever an earlier test left running, so each test gets a newly started
        // system.
        j4sys_exit();
        j4sys_init();
        engine = NS::GetRtmpRendererInterface(0);
    }
    // The engine is released while the system that supplied it is still up.
    void TearDown() override {
        engine->Release();
        j4sys_exit();
        StreamingConfig::cleanUp();
    }
    NS::INetRendererEngine* engine = nullptr;
};

TEST_F(SenderOnEngine, AudioMetadataCarriesTheAacConfiguration) {
    uint8_t config[2] = {0x11, 0x90};
    _tagMT mt = makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC);
    mt.sampleRate = 48000;
    mt.channels = 2;
    mt.bitsPerSample = 16;
    mt.formatData = config;
    mt.formatLength = 2;
    std::unique_ptr<AudioSender> s(AudioSender::CreateInstance(engine, mt, 0, 0, nullptr, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetMediaType(), 0u);
    EXPECT_EQ(s->GetStreamType(), 99u);
    const NS::RtmpMetadata* md = s->GetRtmpMetadata();
    ASSERT_EQ(md->configSize, 2u);
    EXPECT_EQ(Bytes(md->config, md->config + 2), Bytes({0x11, 0x90}));
    const auto* d = static_cast<const NS::AudioMediaDescription*>(md->description);
    EXPECT_EQ(d->sampleRate, 48000u);
    // 48000 samples of two 16-bit channels: 48000 * 2 * 2 = 192000 bytes per second.
    EXPECT_EQ(d->byteRate, 192000u);
    EXPECT_EQ(d->channels, 2);

    mt.subType = MT_SUBTYPE_PCM;
    EXPECT_EQ(AudioSender::CreateInstance(engine, mt, 0, 0, nullptr, 0), nullptr) << "not AAC: refused";
}

TEST_F(SenderOnEngine, VideoSenderReadsTheMediaTypesParameterSets) {
    Bytes sets = annexB({kSps1, kPps1});
    _tagMT mt = makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264, 1, 4);
    mt.width = 1280;
    mt.height = 720;
    mt.formatData = sets.data();
    mt.formatLength = static_cast<uint16_t>(sets.size());
    std::unique_ptr<VideoSender> s(VideoSender::CreateInstance(engine, mt, 0, 0, nullptr, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetStreamType(), 96u);
    const auto* d = static_cast<const NS::VideoMediaDescription*>(s->GetRtmpMetadata()->description);
    EXPECT_EQ(d->width, 1280u);
    EXPECT_EQ(d->height, 720u);
    // One set of each kind: 7 + 2 * 2 + 6 + 4 = 21 bytes.
    EXPECT_EQ(s->GetRtmpMetadata()->configSize, 7u + 4 + kSps1.size() + kPps1.size());
    mt.subType = 2;
    EXPECT_EQ(VideoSender::CreateInstance(engine, mt, 0, 0, nullptr, 0), nullptr);
}

TEST_F(SenderOnEngine, GeneratedSourcePortsAreEvenAndInRange) {
    uint8_t config[2] = {0x11, 0x90};
    _tagMT mt = makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_AAC);
    mt.formatData = config;
    mt.formatLength = 2;
    // A source port of 0 asks the sender to choose one. The choice may differ per sender, so fifty
    // of them are tried and each port is checked against the range and for being even.
    for (int i = 0; i < 50; ++i) {
        std::unique_ptr<AudioSender> s(AudioSender::CreateInstance(engine, mt, 0, 0, nullptr, 0));
        ASSERT_EQ(0, s->SetNetworkParams("127.0.0.1", 0, "234.5.5.5", 1100, true, 1500, 64, 0));
        const unsigned port = s->engineStream()->GetSrcPort();
        EXPECT_GE(port, 16384u);
        EXPECT_LE(port, 49152u);
        EXPECT_EQ(port % 2, 0u);
    }
    // A sender built directly, and not through CreateInstance, has no engine, so setting its
    // network parameters must fail with an error code.
    AudioSender bare;
    EXPECT_EQ(static_cast<int>(0x80000001u), bare.SetNetworkParams("a", 0, "b", 1, true, 1500, 64, 0));
}

TEST_F(SenderOnEngine, RtmpCredentialsComeFromTheSystemFileOrItsDefaults) {
    NS::_tagRTMPAUTHINFO info{};
    // The temporary root has no system file yet, so this first call shows the defaults.
    ASSERT_EQ(0, fillRtmpAuthInfo(&info));
    EXPECT_STREQ(info.userName, "user");
    EXPECT_STREQ(info.password, "guest");
    std::filesystem::create_directories(tempRoot.sys("/etc/orvanta"));
    // One key has spaces around the equals sign and the other has none, so both spellings are
    // covered. The unnamed stream closes at the end of this statement, which puts the text on disk
    // before the next read.
    std::ofstream(tempRoot.sys("/etc/orvanta/system.conf")) << "rtmpUser = alice\nrtmpPassword=s3cret\n";
    ASSERT_EQ(0, fillRtmpAuthInfo(&info));
    EXPECT_STREQ(info.userName, "alice");
    EXPECT_STREQ(info.password, "s3cret");
}

TEST_F(SenderOnEngine, StopBeforeAnyStartHasNoEngine) {
    RtmpServerController controller;
    // A stop without an earlier start must return an error code and not report success.
    EXPECT_EQ(static_cast<int>(0x80000004u), controller.toggleLiveStreaming(false));
}

} // namespace
