// The codec managers on a PXD-304 of the double: configurations and routing, the encoder's presets and
// sequence completion against ISO/IEC 13818-2, the capture's end, and the decode path's chunks,
// terminations, play states and outstanding count.
#include "OpenBoard.h"

#include "CModuleMng.h"
#include "CNathDecMng.h"
#include "CNathEncMng.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

using namespace j4avio_test;
using avio_double::Result;

namespace {

// MPEG-2 values typed from ISO/IEC 13818-2: frame_rate_code (Table 6-4), profile_and_level_indication
// (Tables 8-2, 8-3, 8-13) and the Main Profile VBV buffer maxima in bits (Table 8-13).
constexpr std::uint32_t FR_23_976 = 1, FR_24 = 2, FR_25 = 3, FR_29_97 = 4, FR_50 = 6, FR_59_94 = 7;
constexpr std::uint32_t MP_ML = 0x48, MP_H14 = 0x46, MP_HL = 0x44, P422_ML = 0x85, P422_HL = 0x82;
// The sizes are whole multiples of the 16384-bit unit in which MPEG-2 counts its VBV buffer: 112,
// 448 and 597 units. For example 448 * 16384 = 7340032.
constexpr std::uint32_t VBV_MP_ML = 1835008, VBV_MP_H14 = 7340032, VBV_MP_HL = 9781248;

// Base of the fixtures below. It keeps the module manager as a CNathMng, so tests can reach its
// encoder and decoder managers directly, while the commands they check are read back through the
// driver double.
class Codec : public OpenBoard {
protected:
    // The video format is set before Config, and request 0 gives one encoder on chip 0 and one
    // decoder on chip 1. A failed ASSERT here leaves just this helper, not the test that called
    // it, so codec can still be null when the test goes on.
    void openPxd(int index = 2, int fractional = 1, int request = 0) {
        open(0x9091);
        codec = dynamic_cast<CNathMng*>(system()->codecManager());
        ASSERT_NE(nullptr, codec);
        VidFmtInfo info{};
        info.index = static_cast<std::uint8_t>(index);
        info.fractional = static_cast<std::uint8_t>(fractional);
        codec->SetVideoFormat(info, 1, 0, 0);
        ASSERT_EQ(0, codec->Config(request));
        // Drops what opening and configuring sent, so that a later count such as "exactly one
        // 0x0103" covers the test's own calls.
        driver.clearCommands();
    }
    // Gives the newest 0x0104 sequence command, or a default-made Command if none was sent. Tests
    // that need to prove that nothing was sent ask sent() instead.
    avio_double::Command lastSeq() {
        auto s = sent(0x0104);
        return s.empty() ? avio_double::Command{} : s.back();
    }
    CNathMng* codec = nullptr;
};

// ----- module manager

struct ConfigCase {
    const char* name;
    int request;
    int result;
    // Each hex digit is the role of one chip, the low digit for chip 0: 1 is an encoder and 2 a
    // decoder. So 0x12 means chip 0 decodes and chip 1 encodes.
    int type;
    int encoders, decoders;
    int chip0, chip1, chip2;
};

class Configurations : public Codec, public ::testing::WithParamInterface<ConfigCase> {};

// openPxd has already put configuration 0x21 in force, so each row is a change from it. The
// refused request shows why this matters: type and chip roles stay as they were, 0x21 with 1 and
// 2, yet both channel counts fall to 0, and so the calls in both branches below must fail.
TEST_P(Configurations, GiveTheChipsTheirRoles) {
    const ConfigCase& c = GetParam();
    openPxd();
    EXPECT_EQ(c.result, codec->Config(c.request));
    EXPECT_EQ(c.type, codec->GetConfigType());
    EXPECT_EQ(c.encoders, codec->getChannelNum(1));
    EXPECT_EQ(c.decoders, codec->getChannelNum(2));
    EXPECT_EQ(c.chip0, codec->getChipType(0));
    EXPECT_EQ(c.chip1, codec->getChipType(1));
    EXPECT_EQ(c.chip2, codec->getChipType(2));
    if (c.decoders == 0) {
        int ch = 0;
        // The literal is unsigned because it doesn't fit an int. The cast turns it into the
        // negative int that the calls return, and the same holds for the other result codes in
        // these tests.
        EXPECT_EQ(static_cast<int>(0x8B000003), codec->readyToPlay(ch, -1));
        EXPECT_EQ(static_cast<int>(0x8B000003), codec->stopPlay(0));
    }
    if (c.encoders == 0) {
        EXPECT_EQ(static_cast<int>(0x8A000005), codec->readyToCapture(0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Configurations,
    ::testing::Values(ConfigCase{"EncoderAndDecoder", 0, 0, 0x21, 1, 1, 1, 2, -1},
                      ConfigCase{"DecoderAndEncoder", 19, 0, 0x12, 1, 1, 2, 1, -1},
                      ConfigCase{"TwoEncoders", 17, 0, 0x11, 2, 0, 1, 1, -1},
                      ConfigCase{"TwoDecoders", 18, 0, 0x22, 0, 2, 2, 2, -1},
                      ConfigCase{"RefusedRequest", 1, static_cast<int>(0x88000005), 0x21, 0, 0, 1, 2, -1}),
    [](const ::testing::TestParamInfo<ConfigCase>& i) { return std::string(i.param.name); });

TEST_F(Codec, ChipIdsAndRoutingFollowTheConfiguration) {
    openPxd(2, 1, 19);
    // Request 19 gives type 0x12, so role 1 (encoder) is found on chip 1 and role 2 (decoder) on
    // chip 0. A second decoder doesn't exist here, hence -1.
    EXPECT_EQ(1, codec->getChipId(1, 0));
    EXPECT_EQ(0, codec->getChipId(2, 0));
    EXPECT_EQ(-1, codec->getChipId(2, 1));
    ASSERT_EQ(0, codec->Config(18));
    ASSERT_NE(nullptr, codec->GetDecMng(1));
    // Board-wide decoder channels become indexes within a manager by taking off its baseChannel:
    // channel 1 minus base 1 is controller 0 of the second manager.
    EXPECT_EQ(1, codec->GetDecMng(1)->baseChannel);
    EXPECT_NE(codec->GetDecMng(0), codec->GetDecMng(1));
    // initDecoder on decoder channel 1 resets the second decoder's controller 0 (relative index 0).
    ASSERT_EQ(0, codec->initDecoder(1));
    EXPECT_EQ(100, codec->GetDecMng(1)->controller(0)->speed());
    EXPECT_EQ(0, codec->GetDecMng(0)->controller(0)->speed());
    EXPECT_EQ(static_cast<int>(0x8B000003), codec->initDecoder(2));
    codec->setPlaySpeed(7, 100, 0, 0); // no such channel: nothing at all
}

TEST_F(Codec, DecoderAreasAreCheckedAndTheAreaInForceStays) {
    openPxd();
    MemMapInfo info{};
    // Each pair is a start and a size; pair 0 ends up in map entry 2 and pair 1 in entry 3.
    info.pair[0][0] = 0x100000, info.pair[0][1] = 0x1000000; // accepted
    info.pair[1][0] = 0x3000000, info.pair[1][1] = 0xFFFFFF; // too small
    BoardCmdSetMemMap map[16];
    // Fills the map with a value no check would expect, so the entries compared below must have
    // been written by ChkMemMap, even though it returns an error.
    memset(map, 0xFF, sizeof map);
    EXPECT_EQ(static_cast<int>(0x88000007), codec->ChkMemMap(map, &info));
    EXPECT_EQ(0x100000u, map[2].start);
    EXPECT_EQ(0x3000000u, map[3].start);
    EXPECT_EQ(0x2C00000u, map[3].size);
    // 0x100000 + 0x1F000000 = 0x1F100000, which is 0x100000 beyond the limit. The start alone
    // would be acceptable; it is the sum that has to be checked.
    info.pair[1][0] = 0x100000, info.pair[1][1] = 0x1F000000; // ends past 0x1F000000
    EXPECT_EQ(static_cast<int>(0x88000007), codec->ChkMemMap(map, &info));
    codec->SetMemMap(map);
    EXPECT_EQ(0x100000u, codec->decoderAreaBase(0));
    // Configuration 0x21: the decoder is on chip 1 and has chip 1's area.
    EXPECT_EQ(codec->decoderAreaBase(1), codec->GetDecMng(0)->areaBase());
}

// The first argument of SetResult picks the path: 1 answers with an encoder error, 2 with a
// decoder error, and 9 returns 0 although the bytes are the same as in the call before.
TEST_F(Codec, EncoderResultForNoEncoderChangesNothing) {
    openPxd();
    Result r = Result::encoderResult({});
    r.bytes[6] = 3;
    EXPECT_EQ(static_cast<int>(0x8A000005), codec->SetResult(1, 5, reinterpret_cast<char*>(r.bytes.data())));
    r.bytes[6] = 5;
    EXPECT_EQ(static_cast<int>(0x8B000003), codec->SetResult(2, 2, reinterpret_cast<char*>(r.bytes.data())));
    EXPECT_EQ(0, codec->SetResult(9, 2, reinterpret_cast<char*>(r.bytes.data())));
}

// ----- encoder: presets and sequence completion

struct PresetCase {
    const char* name;
    int index, fractional, preset;
    // For interlaced formats inHeight is the height of one field and codedHeight that of the whole
    // frame, 540 against 1080, and frameRate counts frames, so 59.94 fields appear as 29.97. The
    // progressive rows have full-height input. The in* values are compared with command 0x0103,
    // the rest with 0x0104.
    std::uint32_t inWidth, inHeight, codedWidth, codedHeight, bitRate, vbr, frameRate, profile, vbv;
    std::uint32_t flags = 0xF1; // 0x85 for the intra-only mode of preset 1
};

class Presets : public Codec, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(Presets, CompleteTheSequenceAsTheStandardSays) {
    const PresetCase& c = GetParam();
    openPxd(c.index, c.fractional);
    EncOption option{};
    option.set_option = 0x40;
    option.preset = static_cast<std::uint8_t>(c.preset);
    // Dereferencing the unique_ptr gives an lvalue that a non-const reference can bind to, which a
    // plain 1 could not. The int lives until the end of the full expression, so it outlasts the
    // call.
    ASSERT_EQ(0, codec->setEncOption(0, 0, 0, &option, *std::make_unique<int>(1)));
    auto inits = sent(0x0103);
    ASSERT_EQ(1u, inits.size());
    EXPECT_EQ(c.inWidth, inits[0].word(3));
    EXPECT_EQ(c.inHeight, inits[0].word(4));
    EXPECT_EQ(1u, inits[0].word(8)); // MPEG-2
    const auto seq = lastSeq();
    // Word 1 is 1 when a preset sets up the sequence; a parameter change during operation sends 0
    // there.
    EXPECT_EQ(1u, seq.word(1));
    EXPECT_EQ(c.codedWidth, seq.word(2));
    EXPECT_EQ(c.codedHeight, seq.word(3));
    EXPECT_EQ(c.bitRate, seq.word(4));
    EXPECT_EQ(c.vbv, seq.word(5));
    EXPECT_EQ(c.vbr, seq.word(6));
    EXPECT_EQ(c.flags, seq.word(7));
    EXPECT_EQ(c.frameRate, seq.word(9));
    EXPECT_EQ(c.profile, seq.word(10));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Presets,
    ::testing::Values(
        PresetCase{"P18Hd1080i5994", 2, 1, 18, 1920, 540, 1440, 1080, 17500000, 1, FR_29_97, MP_H14,
                   0x700000},
        PresetCase{"P33Hd1080i50", 3, 0, 33, 1920, 540, 1920, 1080, 35000000, 1, FR_25, MP_HL, VBV_MP_HL},
        PresetCase{"P17Hd1080p2398", 6, 1, 17, 1920, 1080, 1440, 1080, 35000000, 1, FR_23_976, MP_H14,
                   VBV_MP_H14},
        PresetCase{"P33Hd1080p24", 6, 0, 33, 1920, 1080, 1920, 1080, 35000000, 1, FR_24, MP_HL, VBV_MP_HL},
        PresetCase{"P33Hd720p5994", 10, 1, 33, 1280, 720, 1280, 720, 35000000, 1, FR_59_94, MP_HL, VBV_MP_HL},
        PresetCase{"P33Hd720p50", 11, 0, 33, 1280, 720, 1280, 720, 35000000, 1, FR_50, MP_HL, VBV_MP_HL},
        PresetCase{"P32Hd1080i5994Cbr", 2, 1, 32, 1920, 540, 1440, 1080, 25000000, 0, FR_29_97, MP_H14,
                   VBV_MP_H14},
        PresetCase{"P16Hd422", 2, 1, 16, 1920, 540, 1920, 1080, 50000000, 0, FR_29_97, P422_HL, 0x1100000},
        PresetCase{"P1Sd525", 0, 1, 1, 720, 240, 720, 512, 50000000, 0, FR_29_97, P422_ML, 0x900000, 0x85},
        PresetCase{"P1Sd625", 1, 0, 1, 720, 288, 720, 608, 50000000, 0, FR_25, P422_ML, 0x900000, 0x85},
        PresetCase{"P33Sd525", 0, 1, 33, 720, 240, 720, 480, 35000000, 1, FR_29_97, MP_ML, VBV_MP_ML}),
    [](const ::testing::TestParamInfo<PresetCase>& i) { return std::string(i.param.name); });

// At 8000000 bit/s the buffer is 5802666 bits, about 0.725 of the rate. The same share of 80000000
// would be some 58 million bits, far above the 9781248 allowed for MP@HL, so the second change
// must give the cap.
TEST_F(Codec, ConstantRateVbvIsTheRatesShareCappedByTheProfile) {
    openPxd(3, 0);
    EncOption option{};
    option.set_option = 0x40;
    option.preset = 33; // 1920 wide: MP@HL
    int inout = 1;
    ASSERT_EQ(0, codec->setEncOption(0, 0, 0, &option, inout));
    ASSERT_EQ(0, codec->changeBitRate(0, 8000000, 0, 1));
    EXPECT_EQ(5802666u, lastSeq().word(5));
    ASSERT_EQ(0, codec->changeBitRate(0, 80000000, 0, 1));
    EXPECT_EQ(VBV_MP_HL, lastSeq().word(5));
}

// Refusal isn't reported by the return value, which stays 0. The caller learns of it from
// set_param: 0xC10 goes in and 0x800 comes back, so N alone was taken. M stays at the 3 of preset
// 18, and the accepted N still goes out in a sequence command.
TEST_F(Codec, RefusedParametersClearTheirBitsAndKeepTheirValues) {
    openPxd();
    EncOption option{};
    option.set_option = 0x40;
    option.preset = 18;
    int inout = 1;
    ASSERT_EQ(0, codec->setEncOption(0, 0, 0, &option, inout));
    EncParam p{};
    p.set_param = 0x400 | 0x800 | 0x10;
    p.m_para = 5;
    p.n_para = 15;
    p.frame_rate = 3; // a progressive rate on an interlaced format
    driver.clearCommands();
    ASSERT_EQ(0, codec->setEncParam(0, &p));
    EXPECT_EQ(0x800u, p.set_param);
    const auto seq = lastSeq();
    EXPECT_EQ(3u, seq.word(12)); // M kept
    EXPECT_EQ(15u, seq.word(13));
    EXPECT_EQ(0u, seq.word(1)); // a change during operation
    // q_ext alone is only stored.
    p = EncParam{};
    p.set_param = 0x10000;
    p.q_ext = 0;
    driver.clearCommands();
    ASSERT_EQ(0, codec->setEncParam(0, &p));
    EXPECT_TRUE(sent(0x0104).empty());
    EncParam back{};
    codec->getEncParam(0, back);
    EXPECT_EQ(0, back.q_ext);
    EXPECT_EQ(1, back.frame_rate); // 29.97 interlaced reads back as 1
}

// ----- encoder: capture

struct Consumer : CEncData {
    // Guards sizes and ends, which setVideoData changes while the test thread reads them.
    std::mutex m;
    std::vector<int> sizes;
    int ends = 0;
    // An end record is counted but its size isn't listed, so sizes holds the delivered pieces in
    // order. The words are read only if valid is 92 and the pointer isn't null; index 1 is then
    // the audio word that piece() put into the result.
    int setVideoData(std::uint8_t*, int, int size, std::uint8_t* words, int valid, int, int, int, int,
                     int end) override {
        std::lock_guard<std::mutex> lock(m);
        if (end)
            ++ends;
        else
            sizes.push_back(size);
        if (!end && valid == 92 && words)
            lastAudioWord = reinterpret_cast<std::uint32_t*>(words)[1];
        return 0;
    }
    int setEncResult(int, char**) override { return 0; }
    std::uint32_t lastAudioWord = 0;
};

// Ties a callback to its test: param.parameter points back to this object, and onEnd counts
// through it. The counter is atomic because waitFor polls it without a lock.
struct EndCall {
    std::atomic<int> calls{0};
    CallBackParam param{};
};

int onEnd(CallBackParam* p) {
    static_cast<EndCall*>(p->parameter)->calls++;
    return 0;
}

class Capture : public Codec {
protected:
    // Takes channel 0 through the order a capture needs: callback, ready, prepare, start. The
    // second readyToCapture in between must be refused because the channel is already taken, and
    // the refusal mustn't disturb the first claim. A time code of 0 marks a capture that runs but
    // has delivered nothing; after the end it reads 0xFFFFFFFF.
    void start() {
        openPxd();
        end.param.parameter = &end;
        ASSERT_EQ(0, codec->setCaptureCallback(&onEnd, &end.param));
        ASSERT_EQ(0, codec->readyToCapture(0));
        ASSERT_EQ(static_cast<int>(0x8A000001), codec->readyToCapture(0));
        ASSERT_EQ(0, codec->prepareToCapture(0, &consumer, 16, 0));
        cmn::timecode tc;
        ASSERT_EQ(0, codec->startEncode(tc, nullptr, 0x01000000, 0, 0));
        EXPECT_EQ(0, codec->GetEncTimeCode(0));
    }
    // Queues one encoder result as if the board had finished a piece of stream. As the tests use
    // the flags, 0x30 marks a frame picture, 0x10 a field picture, the low digit the picture type,
    // and 0x0100 the end of the stream.
    void piece(std::uint32_t size, std::uint32_t flags, std::uint32_t index = 0,
               std::uint32_t tc = 0x01000001) {
        Result::EsResult es;
        es.size = size;
        es.address = 0x01000000;
        es.flags = flags;
        es.streamIndex = index;
        es.timeCode = tc;
        es.audioWord = 0xA0D10;
        driver.queueResult(0, Result::encoderResult(es));
    }
    Consumer consumer;
    EndCall end;
};

TEST_F(Capture, EndOfStreamGivesOneEndRecordAndOneCallback) {
    start();
    piece(1000, 0x31);         // I frame picture: two fields
    piece(500, 0x32);          // P frame picture
    piece(300, 0x11, 7);       // an index without counters
    piece(200, 0x13);          // a field picture
    piece(100, 0x0100 | 0x32); // end of stream, frame picture
    piece(100, 0x0100 | 0x32); // after the end: nothing more
    ASSERT_TRUE(waitFor([&] { return end.calls.load() == 1; }));
    // The callback alone doesn't prove that the second end piece was handled. Waiting until the
    // queue is empty and the pool has its blocks back makes the checks for "just one" meaningful.
    ASSERT_TRUE(waitFor([&] { return driver.pendingResults(0) == 0; }));
    ASSERT_TRUE(waitFor([&] {
        return static_cast<CZaz142Ctrl*>(ctrl)->pool().freeCount() ==
               static_cast<CZaz142Ctrl*>(ctrl)->pool().created();
    }));
    // Taken after the waits, since holding it earlier would block setVideoData and the capture
    // could not finish.
    std::lock_guard<std::mutex> lock(consumer.m);
    EXPECT_EQ(1, consumer.ends);
    EXPECT_EQ((std::vector<int>{1000, 500, 300, 200, 100}), consumer.sizes);
    EXPECT_EQ(0xA0D10u, consumer.lastAudioWord);
    EXPECT_EQ(1, end.calls.load());
    EXPECT_EQ((7 + 1) / 2, end.param.frameNum); // 2 + 2 + 1 + 2 fields of stream 0
    // 1000 + 500 + 200 + 100. The 300 bytes of stream index 7 reach the consumer but count neither
    // here nor in the frames. Above, the 7 fields are rounded up to 4 frames.
    EXPECT_EQ(1800, end.param.frameSize);
    EXPECT_EQ(static_cast<int>(0xFFFFFFFF), codec->GetEncTimeCode(0));
}

TEST_F(Capture, StopFrameCountEndsTheCaptureByItself) {
    start();
    // The time code 0xFFFFFFFF means none is given, so the frame count 3 applies and is passed on
    // in word 1.
    ASSERT_EQ(0, codec->stopEncode(3, 0, 0, static_cast<int>(0xFFFFFFFF), -1, 0));
    auto term = sent(0x0107);
    ASSERT_EQ(1u, term.size());
    EXPECT_EQ(3u, term[0].word(1));
    EXPECT_EQ(0xFFFFFFFFu, term[0].header.arg1);
    // None of the three pieces has the end-of-stream flag. Three frame pictures make 6 fields,
    // thus 3 frames, and reaching that count must end the capture.
    for (int k = 0; k < 3; ++k)
        piece(100, k == 0 ? 0x31 : 0x32, 0, 0x01000001 + static_cast<std::uint32_t>(k));
    ASSERT_TRUE(waitFor([&] { return end.calls.load() == 1; }));
    EXPECT_EQ(3, end.param.frameNum);
    std::lock_guard<std::mutex> lock(consumer.m);
    EXPECT_EQ(1, consumer.ends);
    EXPECT_EQ(2u, sent(0x0107).size()); // and the end's own termination
}

// When both a frame count and a usable time code are given, the time code wins: the 3 is dropped
// to 0 both in the command and in the encoder manager, so the capture can't stop early on the
// count.
TEST_F(Capture, ValidStopTimeCodeClearsTheFrameCount) {
    start();
    ASSERT_EQ(0, codec->stopEncode(3, 0, 0, 0x01000203, -1, 0));
    auto term = sent(0x0107);
    ASSERT_EQ(1u, term.size());
    EXPECT_EQ(0u, term[0].word(1));
    EXPECT_EQ(0x01000203u, term[0].header.arg1);
    EXPECT_EQ(0, codec->GetEncMng(0)->stopFrames());
}

TEST_F(Capture, CaptureTextOfTenCharactersSendsNoStop) {
    openPxd();
    ASSERT_EQ(0, codec->readyToCapture(0));
    cmn::timecode tc;
    // The eleven-character start text becomes the packed value 0x01000000, two digits to a byte.
    // The stop text lacks its leading zero, so it isn't taken as a time code and no termination
    // goes out.
    ASSERT_EQ(0, codec->startCapture(tc, 0, 0, "01:00:00:00", "1:00:10:00", 0, 0, 0));
    auto begin = sent(0x0106);
    ASSERT_EQ(1u, begin.size());
    EXPECT_EQ(0x01000000u, begin[0].header.arg1);
    EXPECT_TRUE(sent(0x0107).empty());
}

// ----- decode controller and decoder manager

class Decode : public Codec {
protected:
    // Brings decoder channel 0 to the point where chunks can be written, without starting play.
    // The ready call must come first, and it has to hand back the channel that was asked for.
    void prepare(int speed = 100) {
        openPxd();
        dec = codec->GetDecMng(0);
        ASSERT_NE(nullptr, dec);
        int ch = -1;
        ASSERT_EQ(0, codec->readyToPlay(ch, 0));
        ASSERT_EQ(0, ch);
        ASSERT_EQ(0, codec->prepareToPlay(&source, 0, speed, 0));
        ctl = dec->controller(0);
    }
    DecEsInfo chunk(std::uint32_t address, int size) {
        DecEsInfo info{};
        info.address = address;
        info.size = size;
        return info;
    }
    CDecTrans source;
    CNathDecMng* dec = nullptr;
    CNathDecCtrl* ctl = nullptr;
};

// Transfers go in whole kilobytes: 3000 bytes split into 2048 sent directly and 952 that are
// filled up with 72 zeros to 1024. The command then announces the padded 3072, not 3000.
TEST_F(Decode, ChunkTailGoesThroughAZeroPaddedBlock) {
    prepare();
    std::vector<std::uint8_t> data(3000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 13 + 1);
    driver.clearDmaWrites();
    DecEsInfo info = chunk(0x00500000, 3000);
    ASSERT_EQ(0, codec->setDecEs(&info, data.data()));
    auto writes = driver.dmaWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(0x00500000u, writes[0].offset);
    EXPECT_EQ(2048u, writes[0].size);
    EXPECT_EQ(0x00500800u, writes[1].offset);
    EXPECT_EQ(1024u, writes[1].size);
    std::vector<std::uint8_t> board(3072);
    driver.readMemory(0, 0x00500000, board.data(), board.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), board.begin()));
    EXPECT_TRUE(std::all_of(board.begin() + 3000, board.end(), [](std::uint8_t b) { return b == 0; }));
    auto cmds = sent(0x0202);
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(68u, cmds[0].header.length);
    // word() counts after the four header words, so word(2) is word 6 of the whole command.
    EXPECT_EQ(0x00500000u, cmds[0].word(2)); // word 6
    EXPECT_EQ(3072u, cmds[0].word(3));       // word 7
    // No echoes are switched on, so the command stays open and the count remains at 1.
    EXPECT_EQ(1, ctl->outstanding());
}

TEST_F(Decode, WholeKilobytesGoInOneTransferAndAnEmptyChunkOnlyAnnounces) {
    prepare();
    std::vector<std::uint8_t> data(2048, 7);
    driver.clearDmaWrites();
    DecEsInfo info = chunk(0x00500000, 2048);
    ASSERT_EQ(0, codec->setDecEs(&info, data.data()));
    info = chunk(0x00600000, 0);
    ASSERT_EQ(0, codec->setDecEs(&info, nullptr));
    auto writes = driver.dmaWrites();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(2048u, writes[0].size);
    auto cmds = sent(0x0202);
    ASSERT_EQ(2u, cmds.size());
    EXPECT_EQ(0u, cmds[1].word(3));
    // A refused transfer announces nothing and leaves the count.
    driver.setFault(avio_double::OP_WRITE, avio_double::Fault{});
    info = chunk(0x00700000, 1024);
    // The data goes to the board before the command that announces it. With the write failing, the
    // decoder must hear nothing, and the count stays at 2 for the two chunks already announced.
    EXPECT_NE(0, codec->setDecEs(&info, data.data()));
    EXPECT_EQ(2u, sent(0x0202).size());
    EXPECT_EQ(2, ctl->outstanding());
}

// A missing echo gives an error rather than an endless wait, and the end flag is set even then, so
// the controller still counts as ended after a failed termination.
TEST_F(Decode, TerminationWaitsForTheEchoOrFailsAfterTwoWaits) {
    prepare();
    driver.setTerminationEchoes(true);
    EXPECT_EQ(0, ctl->endDecode(0));
    driver.setTerminationEchoes(false);
    expectTimeOuts();
    EXPECT_EQ(static_cast<int>(0x88000009), ctl->endDecode(0));
    EXPECT_TRUE(ctl->endFlag());
}

TEST_F(Decode, EchoAfterStopReleasesWithoutAskingForMore) {
    prepare();
    int asked = 0;
    source.SetDecEvent(
        [](CallBackParam* p, StreamHead*, std::uint8_t*, int*, int*) {
            ++*static_cast<int*>(p->parameter);
            return 0;
        },
        nullptr);
    CallBackParam param{};
    // The lambda captures nothing, so it finds the counter through the parameter pointer.
    param.parameter = &asked;
    source.SetDecEvent(
        [](CallBackParam* p, StreamHead*, std::uint8_t*, int*, int*) {
            ++*static_cast<int*>(p->parameter);
            return 0;
        },
        &param);
    std::vector<std::uint8_t> data(1024);
    DecEsInfo info = chunk(0x00500000, 1024);
    ASSERT_EQ(0, codec->setDecEs(&info, data.data()));
    ASSERT_EQ(0, codec->stopPlay(0));
    // Requests made up to the stop are legitimate, so the comparison starts from the count reached
    // here rather than from 0.
    const int before = asked;
    // Plays the chunk's own command back as its echo. Once outstanding is 0 the echo has been
    // processed, and the event must not have been called again.
    driver.queueResult(0, Result::decodeEcho(sent(0x0202).back().bytes()));
    ASSERT_TRUE(waitFor([&] { return ctl->outstanding() == 0; }));
    EXPECT_EQ(before, asked);
}

struct SpeedCase {
    const char* name;
    int speed;
    // Speeds are held within -2100 to 2100, so 5000 becomes 2100 and -3000 becomes -2100.
    // Direction is 1 for reverse, and pause on a freshly prepared controller counts as forward.
    int stored;
    int direction;
};

class Speeds : public Decode, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, AreLimitedAndSetTheDirection) {
    prepare();
    ctl->setSpeed(GetParam().speed, 0, 0);
    EXPECT_EQ(GetParam().stored, ctl->speed());
    EXPECT_EQ(GetParam().direction, ctl->direction());
    auto cmds = sent(0x0209);
    ASSERT_FALSE(cmds.empty());
    // The command carries the limited speed, not the requested one, as a two's complement word:
    // -2100 is sent as 0xFFFFF7CC.
    EXPECT_EQ(static_cast<std::uint32_t>(GetParam().stored), cmds.back().word(1));
}

INSTANTIATE_TEST_SUITE_P(Table, Speeds,
                         ::testing::Values(SpeedCase{"FastForward", 5000, 2100, 0},
                                           SpeedCase{"FastReverse", -3000, -2100, 1},
                                           SpeedCase{"Normal", 100, 100, 0}, SpeedCase{"Pause", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<SpeedCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Decode, ReverseStepEndsTheDecodeAndResumesBackwards) {
    prepare();
    // The step has to end the running decode first, and without echoes that would run into the
    // termination's time-out.
    driver.setTerminationEchoes(true);
    driver.queueResult(0, Result::decodeStatus(0, 40, 0, 0, 0, 0));
    ASSERT_TRUE(waitFor([&] {
        // b starts at -1, so b == 0 can come true only after getDisplayNum has written it.
        int a = 0, b = -1, c = 0;
        ctl->getDisplayNum(a, b, c);
        return a == 40 && b == 0;
    }));
    driver.clearCommands();
    ASSERT_EQ(0, codec->stepPlay(0, 1, 1));
    ASSERT_FALSE(sent(0x0208).empty());
    ASSERT_FALSE(sent(0x0204).empty());
    EXPECT_EQ(1, ctl->direction());
    // The step starts from the reported display number 40. 40 + 3 = 43, and with the top bit
    // flipped the position is 0x8000002B.
    EXPECT_EQ((40u + 3u) ^ 0x80000000u, ctl->position());
    EXPECT_EQ(4, ctl->playState.load());
}

// Follows playState through one life of a channel: 1 after ready, 4 when started at speed 0, 3
// once the speed is 100, 4 again at speed 0, and 0 after the end. Refused calls in between must
// leave the state alone, as the prepare with speed -1 does.
TEST_F(Decode, PlayStatesFollowTheRequests) {
    openPxd();
    int ch = -1;
    ASSERT_EQ(0, codec->readyToPlay(ch, 0));
    int again = 5;
    EXPECT_EQ(static_cast<int>(0x8B000001), codec->readyToPlay(again, 0));
    // A refused request overwrites the caller's channel with -1, so the old 5 can't be mistaken
    // for a granted one.
    EXPECT_EQ(-1, again);
    CNathDecCtrl* c = codec->GetDecMng(0)->controller(0);
    EXPECT_EQ(static_cast<int>(0x8B000007), codec->prepareToPlay(&source, 0, -1, 0));
    EXPECT_EQ(1, c->playState.load());
    EXPECT_EQ(static_cast<int>(0x8B000003), codec->GetDecMng(0)->prepareToPlay(&source, 1, 100, 0));
    ASSERT_EQ(0, codec->prepareToPlay(&source, 0, 0, 0));
    ASSERT_EQ(0, codec->startPlay(0, -1, -1));
    EXPECT_EQ(4, c->playState.load());
    codec->setPlaySpeed(0, 100, 0, 0);
    EXPECT_EQ(3, c->playState.load());
    codec->setPlaySpeed(0, 0, 0, 0);
    EXPECT_EQ(4, c->playState.load());
    // No active controller yet: nothing to store.
    EXPECT_EQ(static_cast<int>(0x8B000003), codec->storePlay(0));
    // endPlay ends the decode and needs the echo to return 0. A second endPlay then finds the
    // channel idle and is refused.
    driver.setTerminationEchoes(true);
    EXPECT_EQ(0, codec->endPlay(0));
    EXPECT_EQ(0, c->playState.load());
    EXPECT_EQ(static_cast<int>(0x8B000002), codec->endPlay(0));
    EXPECT_EQ(static_cast<int>(0x8200000E), codec->cueUpPlay(0, 0, 0, 0, 0));
}

TEST_F(Decode, StartDropsTheCueUpTargetOfAStoredStatus) {
    prepare();
    driver.setTerminationEchoes(true);
    driver.queueResult(0, Result::decodeStatus(0, 40, 9, 0, 0, 0));
    // The status must have arrived before it is stored, otherwise storeDecodeStatus would take
    // older numbers and the target wouldn't be 9.
    ASSERT_TRUE(waitFor([&] {
        int a = 0, b = 0, c = 0;
        ctl->getDisplayNum(a, b, c);
        return a == 40 && b == 9;
    }));
    ASSERT_EQ(0, ctl->storeDecodeStatus());
    ASSERT_EQ(9, ctl->target());
    ASSERT_EQ(0, codec->startPlay(0, -1, -1));
    // A target left at 9 would carry the old cue-up point into ordinary play.
    EXPECT_EQ(0, ctl->target());
}

TEST_F(Decode, ReservedChannelStopsWithoutCommands) {
    openPxd();
    int ch = -1;
    // Asking with -1 reserves a channel without preparing it. Stopping it then only has to free
    // it: no command goes to the board and the state returns to 0.
    ASSERT_EQ(0, codec->readyToPlay(ch, -1));
    driver.clearCommands();
    ASSERT_EQ(0, codec->stopPlay(0));
    EXPECT_TRUE(driver.commands().empty());
    EXPECT_EQ(0, codec->GetDecMng(0)->controller(0)->playState.load());
}

struct StatusCall {
    std::atomic<int> calls{0};
    CallBackParam param{};
};

int onStatus(CallBackParam* p) {
    static_cast<StatusCall*>(p->parameter)->calls++;
    return 0;
}

TEST_F(Decode, StatusWithAFlagOutOfRangeIsStoredButNotReported) {
    prepare();
    ASSERT_EQ(0, codec->startPlay(0, -1, -1));
    StatusCall status;
    status.param.parameter = &status;
    ASSERT_EQ(0, codec->setPlayCallback(&onStatus, &status.param));
    driver.queueResult(0, Result::decodeStatus(0, 12, 3, 4, 2, 0));
    // Results are handled in the order queued, so the report for this status comes after the one
    // with flag 2 has been dealt with. The values 1 and 1 checked in the callback's parameter
    // belong to this status; the first one would have brought a 2 and a 0.
    driver.queueResult(0, Result::decodeStatus(0, 13, 3, 4, 1, 1));
    ASSERT_TRUE(waitFor([&] { return status.calls.load() == 1; }));
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(0, codec->getDecodeNum(0, a, b, c));
    EXPECT_EQ(13, a);
    // Two values share one int: 4 in the lower 16 bits and 1 in the upper, which gives 0x10004.
    EXPECT_EQ((1 << 16) | 4, c);
    EXPECT_EQ(1, status.param.frameNum);
    EXPECT_EQ(1, status.param.frameSize);
}

// Chunks written from several threads while the result thread echoes them: the count of commands the
// decoder has not finished comes back to zero (checked under ThreadSanitizer too).
TEST_F(Decode, OutstandingCountStaysRightUnderConcurrentChunksAndEchoes) {
    prepare();
    driver.setDecodeEchoes(true);
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            // 1500 isn't a whole number of kilobytes, so each call also takes the padded tail
            // path, 1024 + 476, while other threads do the same.
            std::vector<std::uint8_t> data(1500, static_cast<std::uint8_t>(t));
            for (int k = 0; k < 100; ++k) {
                // Each writer has its own area, 0x10000 apart, and the padded 2048 bytes stay well
                // within it, so the threads compete for the command path and the count but not for
                // board memory.
                DecEsInfo info = chunk(0x00500000u + static_cast<std::uint32_t>(t) * 0x10000u, 1500);
                if (codec->setDecEs(&info, data.data()) != 0)
                    ++failures;
            }
        });
    for (auto& w : writers)
        w.join();
    EXPECT_EQ(0, failures.load());
    // 4 writers with 100 chunks each; a lost or doubled announcement would show here.
    EXPECT_EQ(400u, sent(0x0202).size());
    // The writers have been joined, so the count can only fall from here on. A lost update would
    // leave it off zero and the wait would fail.
    ASSERT_TRUE(waitFor([&] { return ctl->outstanding() == 0 && driver.pendingResults(0) == 0; }));
    ASSERT_TRUE(waitFor([&] {
        return static_cast<CZaz142Ctrl*>(ctrl)->pool().freeCount() ==
               static_cast<CZaz142Ctrl*>(ctrl)->pool().created();
    }));
    EXPECT_EQ(0, ctl->outstanding());
}

} // namespace
