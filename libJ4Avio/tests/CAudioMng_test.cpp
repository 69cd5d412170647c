// The audio and metadata managers: cadence rows against the standard's sample counts, substitution,
// metadata limits, the transmit ring and its slots, silence priming and the filter entries.
#include "OpenBoard.h"

#include "CAudioMng.h"

#include <cstring>
#include <numeric>
#include <vector>

using namespace j4avio_test;

namespace {

constexpr int SUBSTITUTED = 0x08000003;

// 48 kHz samples per five frames, typed from SMPTE ST 299-1 / AES: whole numbers per frame except at
// the 1000/1001 rates, where five frames carry 8008 (29.97) and 4004 (59.94 progressive).
struct CadenceCase {
    const char* name;
    int index;
    int fractional;
    int perFive;
};

class Cadence : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(Cadence, RowMatchesTheSamplesOfFiveFrames) {
    const CadenceCase& c = GetParam();
    CAudioMng mng(nullptr, nullptr);
    VidFmtInfo info{};
    info.index = static_cast<std::uint8_t>(c.index);
    info.fractional = static_cast<std::uint8_t>(c.fractional);
    const int first = mng.SetVideoFormat(info);
    const int* row = FIVE_SEQ_SAMPLE[mng.cadenceRow()];
    EXPECT_EQ(c.perFive, std::accumulate(row, row + 5, 0));
    for (int k = 0; k < 5; ++k)
        EXPECT_LE(std::abs(5 * row[k] - c.perFive), 5) << k; // never more than one sample off the mean
    EXPECT_EQ(row[0], first);
}

INSTANTIATE_TEST_SUITE_P(
    Standards, Cadence,
    ::testing::Values(CadenceCase{"Hd1080i5994", 2, 1, 8008}, CadenceCase{"Hd1080i60", 2, 0, 8000},
                      CadenceCase{"Hd1080i50", 3, 0, 9600}, CadenceCase{"Hd1080p25", 5, 0, 9600},
                      CadenceCase{"Hd1080p2398", 6, 1, 10010}, CadenceCase{"Hd1080p24", 6, 0, 10000},
                      CadenceCase{"Hd1080p2997", 4, 1, 8008}, CadenceCase{"Hd720p5994", 10, 1, 4004},
                      CadenceCase{"Hd720p60", 10, 0, 4000}, CadenceCase{"Hd720p50", 11, 0, 4800},
                      CadenceCase{"Sd525", 0, 1, 8008}, CadenceCase{"Sd625", 1, 0, 9600}),
    [](const ::testing::TestParamInfo<CadenceCase>& i) { return std::string(i.param.name); });

class Audio : public OpenBoard {
protected:
    CAudioMng* audio() { return dynamic_cast<CAudioMng*>(system()->audioManager()); }
    // A received frame of `samples` 3-byte samples in group 0, stored at `address`.
    void storeFrame(std::uint32_t address, int samples, FrameLog& request) {
        std::vector<unsigned char> stream;
        int left = samples * 3;
        while (left > 0) {
            const int n = std::min(left, 120);
            unsigned char p[128] = {17, 0, 0, 0, 0, 0, static_cast<unsigned char>(n), 0};
            stream.insert(stream.end(), p, p + 128);
            left -= n;
        }
        driver.writeMemory(0, address, stream.data(), stream.size());
        request = FrameLog{};
        request.words[60] = address;
        request.words[61] = static_cast<std::uint32_t>(stream.size());
    }
    std::vector<unsigned char> meta = std::vector<unsigned char>(4096);
    std::vector<unsigned char> host = std::vector<unsigned char>(256 + 2 * 32768);
};

struct SampleCase {
    const char* name;
    int samples;
    int result;
};

class Substitution : public Audio, public ::testing::WithParamInterface<SampleCase> {};

// 720p at 59.94: the frame is compared with 801, the row's first entry, within 19 samples.
TEST_P(Substitution, FrameOutsideTheCadenceIsReplaced) {
    open(0x9091);
    CAudioMng* a = audio();
    VidFmtInfo info{};
    info.index = 10;
    info.fractional = 1;
    a->SetVideoFormat(info);
    FrameLog request;
    storeFrame(0x01000000, GetParam().samples, request);
    EXPECT_EQ(GetParam().result, a->getMetaAudioData(&request, meta.data(), host.data()));
    EXPECT_EQ(GetParam().result == 0 ? 0 : 1, a->cadencePosition());
}

INSTANTIATE_TEST_SUITE_P(Table, Substitution,
                         ::testing::Values(SampleCase{"BelowTheWindow", 781, SUBSTITUTED},
                                           SampleCase{"LowEdge", 782, 0}, SampleCase{"Exact", 801, 0},
                                           SampleCase{"HighEdge", 820, 0},
                                           SampleCase{"AboveTheWindow", 821, SUBSTITUTED}),
                         [](const ::testing::TestParamInfo<SampleCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Audio, SubstituteCarriesSilenceOfTheCadenceAndTheLastGoodMetadata) {
    open(0x9091);
    CAudioMng* a = audio();
    VidFmtInfo info{};
    info.index = 2;
    info.fractional = 1;
    a->SetVideoFormat(info);
    ASSERT_EQ(0, a->setRxMetaAudioMode(3, 0)); // eight 3-byte groups
    // A good frame with one metadata entry.
    std::vector<unsigned char> stream;
    unsigned char m[128] = {64, 0, 0, 0, 9, 0, 4, 0, 'a', 'b', 'c', 'd'};
    stream.insert(stream.end(), m, m + 128);
    for (int left = 1602 * 3; left > 0; left -= 120) {
        unsigned char p[128] = {17, 0, 0, 0, 0, 0, static_cast<unsigned char>(std::min(left, 120)), 0};
        stream.insert(stream.end(), p, p + 128);
    }
    driver.writeMemory(0, 0x01000000, stream.data(), stream.size());
    FrameLog request{};
    request.words[60] = 0x01000000;
    request.words[61] = static_cast<std::uint32_t>(stream.size());
    ASSERT_EQ(0, a->getMetaAudioData(&request, meta.data(), host.data()));
    // Then nothing arrives.
    request.words[61] = 0;
    std::fill(meta.begin(), meta.end(), 0xEE);
    EXPECT_EQ(SUBSTITUTED, a->getMetaAudioData(&request, meta.data(), host.data()));
    EXPECT_EQ(1, meta[0]);
    EXPECT_EQ(0, memcmp(meta.data() + 256, "abcd", 4));
    EXPECT_EQ(8, host[0]);
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(17, host[16 + 8 * g]);
        EXPECT_EQ(3 * 1602, host[16 + 8 * g + 6] | host[16 + 8 * g + 7] << 8);
    }
    // The next substitute takes the next cadence entry (1601).
    EXPECT_EQ(SUBSTITUTED, a->getMetaAudioData(&request, meta.data(), host.data()));
    EXPECT_EQ(3 * 1601, host[22] | host[23] << 8);
    EXPECT_EQ(2, a->cadencePosition());
    EXPECT_EQ(1, countLines(log, "AVIO 213:DummyAudio"));
    EXPECT_EQ(static_cast<int>(0x88000007), a->getMetaAudioData(&request, nullptr, host.data()));
}

TEST_F(Audio, MetadataBeyondTwelveEntriesIsDropped) {
    CAudioMng mng(nullptr, nullptr);
    std::vector<unsigned char> stream;
    for (int i = 0; i < 15; ++i) {
        unsigned char p[128] = {64, 0, 0, 0,   static_cast<unsigned char>(i),
                                0,  2, 0, 'x', static_cast<unsigned char>(i)};
        stream.insert(stream.end(), p, p + 128);
    }
    int samples[8];
    EXPECT_EQ(0, mng.splitAudioMetaData(meta.data(), host.data(), stream.data(), samples,
                                        static_cast<int>(stream.size())));
    EXPECT_EQ(12, meta[0]);
    EXPECT_EQ(11, meta[16 + 8 * 11 + 4]);
}

TEST_F(Audio, MergeSkipsEmptyAndOversizedEntriesAndCountsThem) {
    CAudioMng mng(nullptr, nullptr);
    const int lengths[4] = {0, 10, 321, 320};
    meta[0] = 4;
    for (int j = 0; j < 4; ++j) {
        meta[16 + 8 * j] = 64;
        meta[16 + 8 * j + 4] = 20;
        meta[16 + 8 * j + 6] = static_cast<unsigned char>(lengths[j] & 0xFF);
        meta[16 + 8 * j + 7] = static_cast<unsigned char>(lengths[j] >> 8);
    }
    std::vector<unsigned char> out(CAudioMng::SLOT);
    AudioMergeInfo info{};
    mng.mergeAudioMetaData(meta.data(), nullptr, out.data(), info);
    EXPECT_EQ(2, info.errors);
    EXPECT_EQ(128 + 384 + 0, info.field1Bytes - 0) << "two long packets of 128 and 384 bytes, padded to 512";
    EXPECT_EQ(10, out[6]);
    EXPECT_EQ(320, out[128 + 6] | out[128 + 7] << 8);
    EXPECT_TRUE(log.contains("AVIO 334:TxAumData Error = 2"));
}

TEST_F(Audio, FifteenUsableSlotsRefuseTheSixteenthFrame) {
    open(0x9091);
    CAudioMng* a = audio();
    ASSERT_EQ(15, a->usableSlots());
    host[0] = 1;
    host[16] = 17;
    host[22] = 30;
    std::vector<std::uint32_t> addresses;
    for (int k = 0; k < 15; ++k) {
        int remaining = -1;
        ASSERT_EQ(0, a->setMetaAudioData(nullptr, host.data(), 0, 0, -1, 1, &remaining)) << k;
        EXPECT_EQ(14 - k, remaining);
    }
    EXPECT_EQ(static_cast<int>(0x83000004), a->setMetaAudioData(nullptr, host.data(), 0, 0, -1, 1, nullptr));
    auto blocks = sent(0x2024);
    ASSERT_EQ(15u, blocks.size());
    for (size_t k = 0; k < blocks.size(); ++k)
        EXPECT_EQ(a->txRing().start + 0x20000u * static_cast<std::uint32_t>(k), blocks[k].word(4)) << k;
    driver.consumeFrames(0, 3, 2);
    ASSERT_EQ(0, a->setMetaAudioData(nullptr, host.data(), 0, 0, -1, 1, nullptr));
    EXPECT_EQ(a->txRing().start + 15 * 0x20000u, sent(0x2024).back().word(4)); // the ring's last slot
    ASSERT_EQ(0, a->setMetaAudioData(nullptr, host.data(), 0, 0, -1, 1, nullptr));
    EXPECT_EQ(a->txRing().start, sent(0x2024).back().word(4)); // a seventeenth would pass the end
}

TEST_F(Audio, KrbCountsItsSlotsFromTheRing) {
    open(0x7501);
    CAudioMng* a = audio();
    ASSERT_NE(nullptr, dynamic_cast<CAudioMngKrb*>(a));
    EXPECT_EQ(31, a->usableSlots()); // the default 4 MiB ring
    MemMapInfo info{};
    info.pair[6][0] = 0x10000000;
    info.pair[6][1] = 0x80000; // 512 KiB: four slots
    BoardCmdSetMemMap map[16];
    memset(map, 0xFF, sizeof map);
    EXPECT_NE(0, a->ChkMemMap(map, &info)); // the other pairs are refused and keep their areas
    EXPECT_EQ(0x80000u, map[8].size);
    a->SetMemMap(map);
    EXPECT_EQ(3, a->usableSlots());
}

TEST_F(Audio, SilencePrimingWritesBothStepsBelowTheTopOfMemory) {
    open(0x9091);
    CAudioMng* a = audio();
    VidFmtInfo info{};
    info.index = 2;
    info.fractional = 1;
    a->SetVideoFormat(info);
    driver.setReg(0, 0x4A8, 4);
    ASSERT_EQ(0, a->setTxMetaAudioMode(0x18, 1)); // 3-byte silence, priming, with a clear
    EXPECT_EQ(0u, driver.frameCounter(0, 3));
    auto writes = driver.dmaWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(0x1FF7E000u, writes[0].offset);
    EXPECT_EQ(0x1FF9E000u, writes[1].offset);
    auto blocks = sent(0x2024);
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ(0x80u | 1u | 8u | 0x10u, blocks[0].word(1));
    for (int step = 1; step <= 2; ++step) {
        const auto& b = blocks[static_cast<size_t>(step)];
        EXPECT_EQ(static_cast<std::uint32_t>(step), b.word(14));
        EXPECT_EQ(step == 1 ? 1601u : 1602u, b.word(15));
        EXPECT_EQ(b.word(6) + b.word(7), b.word(10));
        // 1601 samples in packets of at most 40: 41 passes of eight packets, rounded to 256 bytes.
        const int passes = (static_cast<int>(b.word(15)) + 39) / 40;
        EXPECT_EQ(static_cast<std::uint32_t>(passes * 8 * 128), b.word(7) + b.word(11));
    }
}

TEST_F(Audio, FilterEntriesOutsideTheirRangeAreRefused) {
    open(0x9091);
    CAudioMng* a = audio();
    EXPECT_EQ(static_cast<int>(0x88000007), a->setMetaDataEntry(1, 9, 0, 0, 0, 0, true));
    EXPECT_EQ(static_cast<int>(0x88000007), a->setMetaDataEntry(0, 0, 0, 0, 0, 0, true));
    EXPECT_EQ(static_cast<int>(0x88000007), a->setMetaDataEntry(4, 0, 0, 0, 0, 0, true));
    EXPECT_TRUE(sent(0x2022).empty());
    ASSERT_EQ(0, a->setMetaDataEntry(3, 8, 0x1FF, 0x22, 0x3333, 0x4444, true));
    auto c = sent(0x2022);
    ASSERT_EQ(1u, c.size());
    EXPECT_EQ((std::vector<std::uint32_t>{8, 1, 0xFF, 0x22, 0x3333, 0x4444, 3}),
              (std::vector<std::uint32_t>{c[0].word(0), c[0].word(1), c[0].word(2), c[0].word(3),
                                          c[0].word(4), c[0].word(5), c[0].word(6)}));
}

TEST_F(Audio, TransmitClearWithoutReportFails) {
    open(0x9091);
    expectTimeOuts();
    driver.setClearAnswers(false);
    EXPECT_EQ(static_cast<int>(0x8800000D), audio()->setTxMetaAudioMode(0, 1));
    EXPECT_EQ(0, audio()->WaitClearDone(2)); // only bit 0 is waited for
}

} // namespace
