// The board utility against the driver double: frame-sync clients and the frame-log ring, receive
// tickets and their stock, a frame sent and received back, an encoder slot's life, the utility's
// refusals, and the device objects' receive bookkeeping and EEPROM limit.
#include <avio_driver/CardSetSupport.h>

#include "CJ4AvioCore.h"
#include "CZaz142Ctrl.h"

#include "CZaz142Util.h"
#include "VidFmt.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <tuple>

using namespace j4avio_test;

namespace {

constexpr int INVALID_PARAM = static_cast<int>(0x90000005);
constexpr int INVALID_EVENT = static_cast<int>(0x90000013);
constexpr int NO_PROCESS = static_cast<int>(0x90000015);

class Utility : public DriverTest {
protected:
    void open(std::uint16_t id) {
        driver.setBoard(0, id);
        util = CreateZaz142UtilInstance();
        ASSERT_EQ(0, util->Config(0));
        ASSERT_GE(util->InitialiseBoard(0, 2, 1), 0);
        ASSERT_TRUE(waitFor([&] { return driver.syncWatched(0); }));
        driver.clearCommands();
        driver.clearDmaWrites();
    }
    void TearDown() override {
        if (util)
            util->DeleteInstance();
        util = nullptr;
    }
    // Delivers the log area with one sync of the first field.
    void frame(const std::vector<LogRecord>& records) {
        driver.setLog(frameLogArea(records));
        driver.fireSync(0, 0);
    }
    CZaz142Util* util = nullptr;
};

struct Calls {
    std::mutex m;
    std::vector<std::tuple<int, int, int>> seen; // client, field, frameNum
    std::atomic<int> count{0};
};

int record(CallBackParam* p) {
    auto* c = static_cast<Calls*>(p->parameter);
    std::lock_guard<std::mutex> lock(c->m);
    c->seen.emplace_back(p->fileId, p->field, p->frameNum);
    ++c->count;
    return 0;
}

TEST_F(Utility, FrameSyncClientsRunInOrderWithTheFieldAndTheFramesTimeCode) {
    open(0x7500);
    Calls calls;
    CallBackParam a{}, b{};
    a.parameter = b.parameter = &calls;
    a.fileId = 1;
    b.fileId = 2;
    ASSERT_EQ(0, util->SetFsync(&record, &a, 1));
    ASSERT_EQ(0, util->SetFsync(&record, &b, 1));
    EXPECT_EQ(INVALID_EVENT, util->SetFsync(&record, &a, 1));
    EXPECT_EQ(INVALID_PARAM, util->SetFsync(&record, &a, 2));
    const std::uint8_t row = static_cast<std::uint8_t>(VidFmtIndexOfCode(2));
    frame({LogRecord{7, 0x01020304, row, 0x11}});
    ASSERT_TRUE(waitFor([&] { return calls.count.load() == 2; }));
    driver.fireSync(0, 1);
    ASSERT_TRUE(waitFor([&] { return calls.count.load() == 4; }));
    {
        std::lock_guard<std::mutex> lock(calls.m);
        const int tc = 0x01020304;
        EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{1, 0, tc}, {2, 0, tc}, {1, 1, tc}, {2, 1, tc}}),
                  calls.seen);
    }
    cmn::timecode now;
    ASSERT_EQ(0, util->GetSystemTc(&now));
    ASSERT_NE(nullptr, now.mode.mode);
    EXPECT_EQ(30, now.mode.mode->fps); // 59.94i: rate 60 halved, drop frame, 1000/1001
    EXPECT_TRUE(now.mode.get_drop());
    EXPECT_EQ(0x01020304, now.mode.mode->frame_to_tc(now.frame).value);
    BOARDSTATUSINFO status{};
    ASSERT_EQ(0, util->GetBoardStatus(&status));
    EXPECT_EQ(7u, status.time_info);
    EXPECT_EQ(1007u, status.frame_count);
    std::uint8_t head[300];
    memset(head, 0xEE, sizeof head);
    ASSERT_EQ(0, util->GetFrameLogHead(head, 300));
    EXPECT_EQ(row, head[12]);
    EXPECT_EQ(0, head[299]);

    ASSERT_EQ(0, util->SetFsync(&record, &a, 0));
    EXPECT_EQ(INVALID_EVENT, util->SetFsync(&record, &a, 0));
    EXPECT_EQ(INVALID_EVENT, util->SetFsync(nullptr, &a, 1));
}

TEST_F(Utility, FrameLogGapIsLoggedAndTheRecordsKept) {
    open(0x7500);
    Calls calls;
    CallBackParam a{};
    a.parameter = &calls;
    ASSERT_EQ(0, util->SetFsync(&record, &a, 1));
    frame({LogRecord{99}, LogRecord{100}});
    ASSERT_TRUE(waitFor([&] { return calls.count.load() == 1; }));
    frame({LogRecord{104}, LogRecord{105}});
    ASSERT_TRUE(waitFor([&] { return calls.count.load() == 2; }));
    EXPECT_TRUE(log.contains("AVIO 331:FrameLog (100->104)"));
    BOARDSTATUSINFO status{};
    ASSERT_EQ(0, util->GetBoardStatus(&status));
    EXPECT_EQ(105u, status.time_info);
}

struct Tickets {
    std::atomic<int> calls{0};
};

int ticketCalled(CallBackParam* p) {
    static_cast<Tickets*>(p->parameter)->calls++;
    return 0;
}

TEST_F(Utility, TicketIdsReuseTheFirstGap) {
    open(0x7500);
    Tickets t;
    CallBackParam p{};
    p.parameter = &t;
    int ids[4];
    for (int& id : ids)
        ASSERT_EQ(0, util->StartBasebandRx(&ticketCalled, &p, id, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(3, ids[3]);
    ASSERT_EQ(0, util->StopBasebandRx(2, 0, 0));
    int next = -1;
    ASSERT_EQ(0, util->StartBasebandRx(&ticketCalled, &p, next, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(2, next);
    int none = -1;
    EXPECT_EQ(NO_PROCESS, util->StartBasebandRx(&ticketCalled, &p, none, 0, -1, -1, -1, 0, 0));
    for (int id : {0, 1, 2, 3})
        ASSERT_EQ(0, util->StopBasebandRx(id, 0, 0));
    EXPECT_FALSE(util->hasRxChecker()); // the last ticket took the checker with it
    EXPECT_EQ(NO_PROCESS, util->GetRxData(0, nullptr, nullptr, nullptr));
    EXPECT_EQ(NO_PROCESS, util->StopBasebandRx(0, 0, 0));
}

TEST_F(Utility, StockKeepsFifteenAndHandsOutTheNewest) {
    open(0x7500);
    Tickets t;
    CallBackParam p{};
    p.parameter = &t;
    int id = -1;
    ASSERT_EQ(0, util->StartBasebandRx(&ticketCalled, &p, id, 0, 0, 0, 0, 0, 0));
    std::vector<LogRecord> records;
    for (std::uint32_t s = 1; s <= 16; ++s) {
        LogRecord r{s};
        r.bigEndianWords = {{112, 0x00400000u + (s << 16)}};
        r.bytes = {{16, 2}};
        records.push_back(r);
    }
    frame(records);
    ASSERT_TRUE(waitFor([&] { return t.calls.load() >= 16; }));
    int rest = -1;
    ASSERT_EQ(0, util->GetRxData(id, nullptr, nullptr, &rest));
    EXPECT_EQ(15, rest);
    EXPECT_EQ(1, countLines(log, "AVIO 332:Rx0 Lost=1"));
    std::vector<unsigned char> resized(J4AVIO_RSZ_AREA_SIZE);
    RxDataInfo info{};
    info.rszData = resized.data();
    int end = 0;
    driver.clearDmaWrites();
    ASSERT_EQ(0, util->GetRxData(id, &info, &end, &rest));
    EXPECT_EQ(1, rest);
    EXPECT_EQ(0, end);
    ASSERT_EQ(0, util->GetRxData(id, nullptr, nullptr, &rest));
    EXPECT_EQ(0, rest);
    EXPECT_EQ(static_cast<int>(0x9000000E), util->GetRxData(id, &info, &end, &rest));
    ASSERT_EQ(0, util->StopBasebandRx(id, 0, 0));
}

struct Reentry {
    CZaz142Util* util = nullptr;
    int ticket = -1;
    std::atomic<int> result{0};
    std::atomic<int> calls{0};
};

int fetchFromInside(CallBackParam* p) {
    auto* r = static_cast<Reentry*>(p->parameter);
    RxDataInfo info{};
    int end = 0, rest = 1;
    r->result = r->util->GetRxData(r->ticket, &info, &end, &rest);
    r->calls++;
    return 0;
}

TEST_F(Utility, FetchFromInsideTheTicketsOwnCallbackIsRefused) {
    open(0x7500);
    Reentry re;
    re.util = util;
    CallBackParam p{};
    p.parameter = &re;
    ASSERT_EQ(0, util->StartBasebandRx(&fetchFromInside, &p, re.ticket, 0, 0, 0, 0, 0, 0));
    frame({LogRecord{1}});
    ASSERT_TRUE(waitFor([&] { return re.calls.load() >= 1; }));
    EXPECT_EQ(INVALID_EVENT, re.result.load());
    int rest = 0;
    ASSERT_EQ(0, util->GetRxData(re.ticket, nullptr, nullptr, &rest));
    EXPECT_EQ(1, rest); // the entry is still there for a fetch from outside
    ASSERT_EQ(0, util->StopBasebandRx(re.ticket, 0, 0));
}

// A frame and its meta/audio sent to the SDI output, looped back as the SDI input of the next frame.
TEST_F(Utility, FrameSentIsReceivedWithItsAudioAndMetadata) {
    open(0x9091);
    Tickets tx, rx;
    CallBackParam txp{}, rxp{};
    txp.parameter = &tx;
    rxp.parameter = &rx;
    ASSERT_EQ(0, util->StartBasebandTx(&ticketCalled, &txp, nullptr, nullptr, 0, 0));
    EXPECT_TRUE(util->hasTxChecker());
    ASSERT_EQ(0, util->ConfigBasebandFormat(4, 1920, 1080, 0, 32, 0));  // 8-bit 4:2:2 out
    ASSERT_EQ(0, util->ConfigBasebandFormat(16, 1920, 1080, 0, 32, 0)); // and in
    EXPECT_EQ(7, util->txSlotCount(2));                                 // 32 MiB / 4 MiB slots, less one
    int id = -1;
    ASSERT_EQ(0, util->StartBasebandRx(&ticketCalled, &rxp, id, 0, 16, -1, 0, 0, 0));
    EXPECT_EQ(16, util->rxPortMask(id));

    const int bytes = GetVideoDataSize(1920, 1080, 0, 32, 0);
    std::vector<unsigned char> picture(static_cast<size_t>(bytes));
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<unsigned char>(i * 7 + 3);
    std::vector<unsigned char> meta(J4AVIO_META_AREA_SIZE), audio(J4AVIO_AUDIO_AREA_SIZE);
    meta[0] = 1;
    const unsigned char entry[8] = {64, 0, 0, 0, 9, 0, 4, 0};
    memcpy(meta.data() + 16, entry, 8);
    memcpy(meta.data() + 256, "abcd", 4);
    audio[0] = 1;
    const int samples = 1602 * 3;
    const unsigned char block[8] = {J4AVIO_AUDIO_FMT_24BIT, 0, 0, 0, 0, 0, samples & 0xFF, samples >> 8};
    memcpy(audio.data() + 16, block, 8);
    for (int i = 0; i < samples; ++i)
        audio[256 + static_cast<size_t>(i)] = static_cast<unsigned char>(i % 251);
    int rest = -1;
    ASSERT_EQ(0, util->SetFrame(picture.data(), bytes, 0, &rest, 4, 0, meta.data(), audio.data()));
    EXPECT_EQ(2, util->txFramesSent(2));
    auto writes = driver.dmaWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(0x05E00000u, writes[0].offset); // the meta/audio area
    EXPECT_EQ(0x0E000000u, writes[1].offset); // the SDI output path

    // The board loops the picture back to the SDI input and delivers the frame's metadata and audio as
    // it receives them: 128-byte packets (metadata type 64, 24-bit audio type 17 with 120 bytes each).
    std::vector<unsigned char> received;
    unsigned char m[128] = {64, 0, 0, 0, 9, 0, 4, 0, 'a', 'b', 'c', 'd'};
    received.insert(received.end(), m, m + 128);
    std::vector<unsigned char> sent(static_cast<size_t>(samples));
    for (int at = 0; at < samples; at += 120) {
        const int n = std::min(120, samples - at);
        unsigned char pk[128] = {17, 0, 0, 0, 0, 0, static_cast<unsigned char>(n), 0};
        for (int i = 0; i < n; ++i)
            sent[static_cast<size_t>(at + i)] = pk[8 + i] = static_cast<unsigned char>((at + i) % 253);
        received.insert(received.end(), pk, pk + 128);
    }
    driver.writeMemory(0, 0x03800000, received.data(), received.size());
    ASSERT_EQ(0, util->ConfigRxMetaAudioMode(3, 0)); // eight 3-byte groups

    LogRecord r{1};
    r.bigEndianWords = {{128, 0x0E000000u}};
    r.storedWords = {{104, 0x03800000u}, {108, static_cast<std::uint32_t>(received.size())}};
    r.bytes = {{80, 0x42}, {81, 0x06}, {84, 0x93}};
    frame({r});
    ASSERT_TRUE(waitFor([&] { return rx.calls.load() >= 1; }));

    std::vector<unsigned char> got(J4AVIO_BBD_AREA_SIZE), gotMeta(J4AVIO_META_AREA_SIZE),
        gotAudio(J4AVIO_AUDIO_AREA_SIZE);
    RxDataInfo info{};
    info.bbdData = got.data();
    info.metaData = gotMeta.data();
    info.audioData = gotAudio.data();
    int end = 0;
    const int result = util->GetRxData(id, &info, &end, &rest);
    EXPECT_EQ(0, result) << std::hex << result;
    EXPECT_EQ(1, rest);
    EXPECT_EQ(0, memcmp(picture.data(), got.data(), picture.size()));
    EXPECT_EQ(1, gotMeta[0]);
    EXPECT_EQ(0, memcmp(gotMeta.data() + 256, "abcd", 4));
    EXPECT_EQ(0, memcmp(sent.data(), gotAudio.data() + 256, sent.size()));
    EXPECT_EQ(0x0642, info.info.sampleNum[0]);
    EXPECT_EQ(20, info.info.status[0].bit_depth); // 0x93: kind 1 with bit 7
    EXPECT_EQ(1, info.info.status[0].channel_mode);
    EXPECT_EQ(1, info.info.status[0].base_mode);

    ASSERT_EQ(0, util->StopBasebandRx(id, 0, 0));
    ASSERT_EQ(0, util->StopBasebandTx(1, 0, 0));
    EXPECT_FALSE(util->hasTxChecker());
    EXPECT_EQ(static_cast<int>(0x9000000D),
              util->SetFrame(picture.data(), bytes, 0, &rest, 4, 0, nullptr, nullptr));
}

TEST_F(Utility, TransmitPathsAskForFramesAndFillTheirRing) {
    open(0x9091);
    ASSERT_EQ(0, util->ConfigBasebandFormat(4, 1920, 1080, 0, 32, 0));
    Tickets bb, au;
    CallBackParam bbp{}, aup{};
    bbp.parameter = &bb;
    aup.parameter = &au;
    ASSERT_EQ(0, util->StartBasebandTx(&ticketCalled, &bbp, &ticketCalled, &aup, 0, 0));
    // The board holds 2 frames of the SDI output and 20 of meta/audio: only the output asks for more.
    LogRecord r{1};
    r.bytes = {{150, 2}, {121, 20}};
    frame({r});
    ASSERT_TRUE(waitFor([&] { return bb.calls.load() >= 1; }));
    EXPECT_EQ(0, au.calls.load());

    std::vector<unsigned char> picture(static_cast<size_t>(GetVideoDataSize(1920, 1080, 0, 32, 0)), 1);
    int rest = -1;
    const int frameBytes = static_cast<int>(picture.size());
    EXPECT_EQ(INVALID_PARAM, util->SetFrame(picture.data(), frameBytes, 0, &rest, 4, 1, nullptr, nullptr));
    // A buffer shorter than a frame of the path's format is refused, not read past its end.
    EXPECT_EQ(INVALID_PARAM,
              util->SetFrame(picture.data(), frameBytes - 1, 0, &rest, 4, 0, nullptr, nullptr));
    int sent = 0;
    int result = 0;
    while (sent < 32 &&
           (result = util->SetFrame(picture.data(), frameBytes, 0, &rest, 4, 0, nullptr, nullptr)) == 0)
        ++sent;
    EXPECT_EQ(static_cast<int>(0x83000004), result);
    EXPECT_GT(sent, 0);
    EXPECT_EQ(1 + sent, util->txFramesSent(2)); // the refused frame is not counted
    ASSERT_EQ(0, util->SetFrame(nullptr, 0, 1, &rest, 4, 0, nullptr, nullptr)); // end: the path is cleared
    EXPECT_EQ(0, rest);

    ASSERT_EQ(0, util->StopBasebandTx(1, 0, 0));
    EXPECT_TRUE(util->hasTxChecker()); // the meta/audio path still has its client
    ASSERT_EQ(0, util->StopBasebandTx(2, 0, 0));
    EXPECT_FALSE(util->hasTxChecker());
}

TEST_F(Utility, EncoderSlotDeliversItsStreamAndClosesOnTheEndFlag) {
    open(0x9091);
    int port = 0;
    EXPECT_EQ(INVALID_PARAM, util->InitialiseEncoder(nullptr, nullptr, nullptr, nullptr, 16, &port));
    EXPECT_EQ(INVALID_PARAM, util->InitialiseEncoder(nullptr, nullptr, nullptr, nullptr, -1, &port));
    EXPECT_TRUE(driver.commands().empty());
    ASSERT_EQ(0, util->InitialiseEncoder(nullptr, nullptr, nullptr, nullptr, 0, &port));
    EXPECT_EQ(1, port);
    EXPECT_EQ(1, util->txFramesSent(0));
    Tickets t;
    CallBackParam p{};
    p.parameter = &t;
    cmn::timecode start;
    ASSERT_EQ(0, util->StartEncode(&ticketCalled, &p, start, nullptr, 0, 0x01000000, 0));
    EXPECT_TRUE(util->hasTxChecker());
    int size = 0, isEnd = 0, next = 0;
    EXPECT_EQ(static_cast<int>(0x90000010), util->GetEs(nullptr, &size, &isEnd, &next, nullptr, 0));

    std::vector<unsigned char> es(3000);
    for (size_t i = 0; i < es.size(); ++i)
        es[i] = static_cast<unsigned char>(i ^ 0x5A);
    driver.writeMemory(0, 0x01000000, es.data(), es.size());
    auto piece = [&](std::uint32_t bytes, std::uint32_t flags) {
        avio_double::Result::EsResult r;
        r.size = bytes;
        r.address = 0x01000000;
        r.flags = flags;
        r.timeCode = 0x01000001;
        driver.queueResult(0, avio_double::Result::encoderResult(r));
    };
    piece(3000, 0x31);
    piece(100, 0x0100 | 0x32);
    ASSERT_TRUE(waitFor([&] {
        int n = 0;
        util->GetEs(nullptr, &size, &isEnd, &n, nullptr, 0);
        return n >= 2;
    }));
    std::vector<unsigned char> got(4096);
    EncEsInfo info{};
    ASSERT_EQ(0, util->GetEs(got.data(), &size, &isEnd, &next, &info, 0));
    EXPECT_EQ(3000, size);
    EXPECT_EQ(0, isEnd);
    EXPECT_GE(next, 1);
    EXPECT_EQ(1, info.pictType);
    EXPECT_EQ(3, info.pictStruct);
    EXPECT_EQ(0, memcmp(es.data(), got.data(), es.size()));
    ASSERT_EQ(0, util->TerminateEncoder(0, 1, 0, 0, 0));
    EXPECT_TRUE(util->hasTxChecker()); // open until the end of the stream is fetched
    for (int k = 0; k < 4 && !isEnd; ++k) {
        ASSERT_EQ(0, util->GetEs(got.data(), &size, &isEnd, &next, &info, 0));
        EXPECT_EQ(isEnd, info.isEnd);
    }
    EXPECT_EQ(1, isEnd);
    EXPECT_FALSE(util->hasTxChecker()); // the slot's transmit entry was the last one
    EXPECT_EQ(static_cast<int>(0x9000000B), util->StartEncode(nullptr, nullptr, start, nullptr, 0, 0, 0));
    EXPECT_EQ(static_cast<int>(0x9000000B), util->GetEs(got.data(), &size, &isEnd, &next, &info, 0));
}

TEST_F(Utility, DecoderSlotOpensOnceAndClosesAtOnceWithoutATicket) {
    open(0x9091);
    driver.setTerminationEchoes(true);
    int port = 0;
    ASSERT_EQ(0, util->InitialiseDecoder(nullptr, nullptr, 0, 0, &port));
    EXPECT_TRUE(port == 1 || port == 2) << port;
    EXPECT_EQ(static_cast<int>(0x90000009), util->InitialiseDecoder(nullptr, nullptr, 0, 0, &port));
    int ticket = 5;
    ASSERT_EQ(0, util->StartDecode(nullptr, nullptr, &ticket, 0, 0, 0));
    EXPECT_EQ(-1, ticket);
    EXPECT_EQ(0, util->SetEs(nullptr, 0, 0, 0, 0, 0)); // nothing to feed
    ASSERT_EQ(0, util->TerminateDecoder(0, 0, 0));
    EXPECT_EQ(static_cast<int>(0x9000000A), util->TerminateDecoder(0, 0, 0)); // closed at once
    EXPECT_EQ(static_cast<int>(0x9000000C), util->GetFrame(nullptr, nullptr, nullptr, 1, 0));
}

struct SlotCase {
    const char* name;
    int id;
    int encoder; // expected of the encoder operations
    int decoder; // expected of the decoder operations
};

class SlotIds : public Utility, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotIds, OutsideZeroToFifteenAreRefused) {
    open(0x9091);
    const SlotCase& c = GetParam();
    cmn::timecode tc;
    int size = 0, isEnd = 0, next = 0, ticket = 0;
    EXPECT_EQ(c.encoder, util->StartEncode(nullptr, nullptr, tc, nullptr, c.id, 0, 0));
    EXPECT_EQ(c.encoder, util->GetEs(nullptr, &size, &isEnd, &next, nullptr, c.id));
    EXPECT_EQ(c.encoder, util->TerminateEncoder(0, 0, c.id, 0, 0));
    EXPECT_EQ(c.decoder, util->StartDecode(nullptr, nullptr, &ticket, c.id, 0, 0));
    EXPECT_EQ(c.decoder, util->TerminateDecoder(c.id, 0, 0));
    EXPECT_EQ(c.decoder, util->SetEs(nullptr, 0, 0, 0, 1, c.id));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlotIds,
    ::testing::Values(SlotCase{"MinusOne", -1, INVALID_PARAM, static_cast<int>(0x90000009)},
                      SlotCase{"ZeroClosed", 0, static_cast<int>(0x9000000B), static_cast<int>(0x9000000A)},
                      SlotCase{"FifteenClosed", 15, static_cast<int>(0x9000000B),
                               static_cast<int>(0x9000000A)},
                      SlotCase{"Sixteen", 16, INVALID_PARAM, static_cast<int>(0x90000009)}),
    [](const ::testing::TestParamInfo<SlotCase>& i) { return std::string(i.param.name); });

struct StillCase {
    const char* name;
    int index;
    int result;
    std::uint32_t address;
};

class Stills : public Utility, public ::testing::WithParamInterface<StillCase> {};

TEST_P(Stills, StayInsideTheBoardWindow) {
    open(0x9091);
    const StillCase& c = GetParam();
    std::vector<unsigned char> picture(4096, 9);
    int address = 0;
    EXPECT_EQ(c.result, util->SetStill(picture.data(), 4096, nullptr, c.index, &address));
    if (c.result == 0) {
        EXPECT_EQ(c.address, static_cast<std::uint32_t>(address));
        ASSERT_EQ(1u, driver.dmaWrites().size());
        EXPECT_EQ(c.address, driver.dmaWrites()[0].offset);
    } else {
        EXPECT_TRUE(driver.dmaWrites().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Stills,
    ::testing::Values(StillCase{"MinusOne", -1, INVALID_PARAM, 0}, StillCase{"First", 0, 0, 0x12000000u},
                      StillCase{"Second", 2, 0, 0x13000000u}, StillCase{"Last", 27, 0, 0x1F800000u},
                      StillCase{"PastTheWindow", 28, INVALID_PARAM, 0}),
    [](const ::testing::TestParamInfo<StillCase>& i) { return std::string(i.param.name); });

TEST_F(Utility, ConfigurationRefusals) {
    open(0x9091);
    VideoSetting s{};
    EXPECT_EQ(NO_PROCESS, util->ConfigVideoMode(&s, 0, 0));
    EXPECT_EQ(INVALID_PARAM, util->ConfigVideoMode(nullptr, 0, 0));
    EXPECT_EQ(static_cast<int>(0x90000007), util->ConfigResizeMode(256, 0, 0, 0, -1));
    EXPECT_TRUE(driver.commands().empty());
    testing::internal::CaptureStdout();
    EXPECT_EQ(static_cast<int>(0x88000007), util->InitialiseBoard(0, 15, 1));
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStdout().find("InitialiseBoard Unknown video format 15"));
    CZaz142Util* fresh = CreateZaz142UtilInstance();
    EXPECT_EQ(static_cast<int>(0x90000002), fresh->InitialiseBoard(0, 2, 1));
    EXPECT_EQ(nullptr, fresh->fsync());
    fresh->DeleteInstance();
}

// ---------------------------------------------------------------------------------------------------
// Device objects

class Devices : public CardSet {};

TEST_F(Devices, StopForgetsTheReceiveSoTheNextStartStopsNothing) {
    install({0x7500});
    _J4AvioResource r = row(0, 3);
    auto pgm = lib->OpenVideoResource(&r);
    ASSERT_TRUE(pgm);
    int ticket = -1;
    ASSERT_EQ(0, pgm->StartBasebandRx(&ticketCalled, nullptr, ticket, 0, 0, 9, 0, 0, 0));
    // The kind's path value (programme GUI: 0) stands in for the caller's third integer.
    auto* util =
        dynamic_cast<CZaz142Util*>(dynamic_cast<J4Avio::CJ4AvioDevicePxd304*>(pgm.get())->GetDebugIf());
    ASSERT_NE(nullptr, util);
    ASSERT_EQ(0, pgm->StopBasebandRx(ticket + 5, 0, 0)); // the remembered ticket is stopped
    EXPECT_FALSE(util->hasRxChecker());
    ASSERT_EQ(0, pgm->StartBasebandRx(&ticketCalled, nullptr, ticket, 0, 0, 9, 0, 0, 0));
    EXPECT_EQ(0, countLines(log, "Failed StopBasebandRx"));
    ASSERT_EQ(0, pgm->StopBasebandRx(ticket, 0, 0));
    EXPECT_EQ(static_cast<J4_RESULT>(0x8800000B), pgm->StopBasebandRx(ticket, 0, 0));
    EXPECT_TRUE(log.contains("AVIO 329:StopBasebandRx Not initialized"));
}

struct RxCase {
    const char* name;
    int slot, index;
    int bbPort, rsPort; // as the board utility receives them for a caller's 7, 9
    int result;
};

class DeviceReceive : public CardSet, public ::testing::WithParamInterface<RxCase> {};

TEST_P(DeviceReceive, ReplacesTheCallersPortsByKindOrInput) {
    install({0x7500, 0x7501, 0x7502});
    const RxCase& c = GetParam();
    _J4AvioResource r = row(c.slot, c.index);
    auto video = lib->OpenVideoResource(&r);
    ASSERT_TRUE(video);
    int ticket = -1;
    ASSERT_EQ(c.result, video->StartBasebandRx(&ticketCalled, nullptr, ticket, 0, 7, 9, 0, 0, 0));
    if (c.result != 0)
        return;
    auto* util =
        dynamic_cast<CZaz142Util*>(dynamic_cast<J4Avio::CJ4AvioDevicePxd304*>(video.get())->GetDebugIf());
    ASSERT_NE(nullptr, util);
    CRxChecker::RxTicketInfo t{};
    ASSERT_TRUE(util->rxTicket(ticket, t));
    EXPECT_EQ(c.bbPort, t.bbPort);
    EXPECT_EQ(c.rsPort, t.rsPort);
    EXPECT_EQ(0, video->StopBasebandRx(ticket, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceReceive,
    ::testing::Values(RxCase{"ZqmCleanPathOne", 0, 2, 7, 1, 0}, RxCase{"ZqmStreamingPathTwo", 0, 4, 7, 2, 0},
                      RxCase{"ZqmHpsGuiPathThree", 0, 9, 7, 3, 0},
                      RxCase{"ZqmLogoHasNoReceive", 0, 7, 0, 0, static_cast<int>(0xC000000A)},
                      RxCase{"Krb510SecondInputBoth", 1, 3, 1, 1, 0},
                      RxCase{"Krb510FirstInputBoth", 1, 2, 0, 0, 0},
                      RxCase{"Krb511SecondInputThirdOnly", 2, 3, 7, 1, 0},
                      RxCase{"Krb511OutputHasNoReceive", 2, 4, 0, 0, static_cast<int>(0xC000000A)}),
    [](const ::testing::TestParamInfo<RxCase>& i) { return std::string(i.param.name); });

struct ResizeCase {
    const char* name;
    int slot, index;
    int mode;        // the caller's
    const char* log; // the resize the board is sent, or null for 0xC000000A
};

class DeviceResize : public CardSet, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(DeviceResize, ModeFollowsTheVideoKindOrInput) {
    install({0x7500, 0x7501});
    const ResizeCase& c = GetParam();
    _J4AvioResource r = row(c.slot, c.index);
    auto video = lib->OpenVideoResource(&r);
    ASSERT_TRUE(video);
    log.clear();
    const J4_RESULT result = video->ConfigResizeMode(c.mode, 0, 0, 0, -1);
    if (!c.log) {
        EXPECT_EQ(J4_ERR_NO_RX_PATH, result);
        return;
    }
    EXPECT_EQ(0, result);
    EXPECT_TRUE(log.contains(c.log)) << c.log;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceResize,
    ::testing::Values(ResizeCase{"ZqmLogoOrsFive", 0, 7, 0x10, "AVIO 104:Resize 0015"},
                      ResizeCase{"ZqmFrameMemoryOrsFour", 0, 6, 0x10, "AVIO 104:Resize 0014"},
                      ResizeCase{"ZqmCleanReplaced", 0, 2, 0x10, "AVIO 104:Resize 0001"},
                      ResizeCase{"ZqmHpsGuiReplaced", 0, 9, 0x10, "AVIO 104:Resize 0003"},
                      ResizeCase{"KrbSecondInputOrsOne", 1, 3, 4, "AVIO 104:Resize 0005"},
                      ResizeCase{"KrbFirstInputKept", 1, 2, 4, "AVIO 104:Resize 0004"},
                      ResizeCase{"KrbOutputRefused", 1, 4, 4, nullptr}),
    [](const ::testing::TestParamInfo<ResizeCase>& i) { return std::string(i.param.name); });

TEST_F(Devices, ResetOfOneSlotResetsAndInitialisesOnlyThatBoard) {
    install({0x7500, 0x7501});
    const int before = driver.requests(j4avio::IOCTL_RESET_BOARD);
    driver.clearCommands();
    ASSERT_EQ(0, lib->ResetBoard(1));
    EXPECT_EQ(before + 1, driver.requests(j4avio::IOCTL_RESET_BOARD));
    for (auto& c : sent(0x2002))
        EXPECT_EQ(1, c.board);
    EXPECT_FALSE(sent(0x2002).empty());
}

TEST_F(Devices, VideoInformationComesFromTheNewestFrameLogRecord) {
    install({0, 0x7501});
    _J4AvioResource r = row(1, 7);
    auto codec = lib->OpenCodecResource(&r);
    ASSERT_TRUE(codec);
    VideoInformation info{};
    EXPECT_EQ(J4_ERR_NOT_READY, codec->GetVideoInformation(&info)); // no record yet: 51 tries
    EXPECT_TRUE(log.contains("AVIO 321:GetVideoInformation failed to get frame log 50"));
    ASSERT_TRUE(waitFor([&] { return driver.syncWatched(1); }));
    driver.setLog(frameLogArea({LogRecord{1, 0, static_cast<std::uint8_t>(VidFmtIndexOfCode(2)), 0x11}}));
    driver.fireSync(1, 0);
    ASSERT_TRUE(waitFor([&] {
        BOARDSTATUSINFO s{};
        return codec->GetBoardStatus(&s) == 0 && s.time_info == 1;
    }));
    ASSERT_EQ(0, codec->GetVideoInformation(&info));
    EXPECT_EQ(1920, info.width);
    EXPECT_EQ(1080, info.height);
    EXPECT_EQ(30000, info.numerator);
    EXPECT_EQ(1001, info.denominator);
    EXPECT_EQ(0, info.fieldFrame);
    EXPECT_EQ(1, info.dropFrame);
    EXPECT_EQ(8, info.bitDepth);
}

TEST_F(Devices, EepromWritesBeyondThePayloadAreRefused) {
    install({0x7500});
    _J4AvioResource r = row(0, 0);
    auto sys = lib->OpenSystemResource(&r);
    ASSERT_TRUE(sys);
    std::vector<unsigned char> data(300, 1);
    driver.clearCommands();
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, sys->WrEeprom(data.data(), 0, 0, 229));
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, sys->WrEeprom(data.data(), 0, 0, -1));
    EXPECT_TRUE(sent(0x2060).empty());
    ASSERT_EQ(0, sys->WrEeprom(data.data(), 1, 16, 228));
    auto s = sent(0x2060);
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ(256u, s[0].header.length);
    EXPECT_EQ(1u, s[0].word(0));
    EXPECT_EQ(16u, s[0].word(1));
    EXPECT_EQ(228u, s[0].word(2));
}

TEST_F(Devices, SystemTimeCodeWordsAndMetaAudioPort) {
    install({0x7500, 0x7501});
    _J4AvioResource r = row(0, 0);
    auto sys = lib->OpenSystemResource(&r);
    ASSERT_TRUE(sys);
    driver.clearCommands();
    cmn::timecode invalid(cmn::frame_mode(cmn::FRAME_MODE_50));
    invalid.set_invalid();
    ASSERT_EQ(0, sys->SetSystemTC(invalid));
    auto s = sent(0x200A);
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ(0xFFFFFFFFu, s[0].word(0));
    EXPECT_EQ(50u, s[0].word(1));
    EXPECT_EQ(24u, s[0].header.length);
}

} // namespace
