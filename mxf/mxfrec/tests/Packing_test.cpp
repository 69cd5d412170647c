// Packing of the encoder's audio and metadata side blocks into the per-channel audio queues and the
// ANC queue; the ANC frames are read back by an independent ST 436 reader.
#include "PxdEnc.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

struct AudioChannel {
    int count;     // byte count announced
    unsigned seed; // sample bytes: seed, seed + 1, ...
};

// Builds an audio side block: channels present in byte 0, format in byte 16, an 8-byte table entry
// per channel from byte 22, samples from byte 256. present is separate from channels.size() so
// that the two can disagree.
std::vector<unsigned char> audioBlock(int present, unsigned char format,
                                      std::vector<AudioChannel> const& channels) {
    std::vector<unsigned char> b(PxdEnc::AudioSideSize, 0);
    b[0] = static_cast<unsigned char>(present);
    b[16] = format;
    int const stride = format == 0x11 ? 6144 : 32768;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        b[22 + 8 * i] = static_cast<unsigned char>(channels[i].count);
        b[23 + 8 * i] = static_cast<unsigned char>(channels[i].count >> 8);
        std::size_t const at = 256 + i * static_cast<std::size_t>(stride);
        // The second condition cuts the samples at the end of the block while the announced count
        // stays, so an oversized count can't write past the vector.
        for (int k = 0; k < channels[i].count && at + static_cast<std::size_t>(k) < b.size(); ++k)
            b[at + static_cast<std::size_t>(k)] =
                static_cast<unsigned char>(channels[i].seed + static_cast<unsigned>(k));
    }
    return b;
}

struct MetaEntry {
    int line;
    int count;
    unsigned char seed;
};

// Builds a metadata side block: entry count in byte 0, 8-byte table entries from byte 20, payload
// slots of 320 bytes from byte 256. A negative announced means the true number of entries.
std::vector<unsigned char> metaBlock(std::vector<MetaEntry> const& entries, int announced = -1) {
    std::vector<unsigned char> b(PxdEnc::MetaSideSize, 0);
    b[0] = static_cast<unsigned char>(announced < 0 ? static_cast<int>(entries.size()) : announced);
    int slot = 0;
    // The table must end before the payloads at 256. Entry 29 fills bytes 252 to 255, so at most
    // 30 entries are written.
    for (std::size_t i = 0; i < entries.size() && 20 + 8 * i + 4 <= 256; ++i) {
        b[20 + 8 * i] = static_cast<unsigned char>(entries[i].line);
        b[21 + 8 * i] = static_cast<unsigned char>(entries[i].line >> 8);
        b[22 + 8 * i] = static_cast<unsigned char>(entries[i].count);
        b[23 + 8 * i] = static_cast<unsigned char>(entries[i].count >> 8);
        // An entry of two bytes or fewer takes no slot, so slot can lag behind i. With counts 255,
        // 2 and 17 the third payload starts at 256 + 320 = 576, not 896.
        if (entries[i].count <= 2)
            continue;
        std::size_t const at = 256 + static_cast<std::size_t>(slot++) * 320;
        for (int k = 0; k < entries[i].count && at + static_cast<std::size_t>(k) < b.size(); ++k)
            b[at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(entries[i].seed + k);
    }
    return b;
}

class Packing : public ::testing::Test {
protected:
    // The ANC queue is complete here, but the audio array has no queues until configure knows the
    // channel count, so only its defaults are set.
    void SetUp() override {
        audio->setQueueDepth(8);
        audio->setAlign(0);
        audio->setDefaultSize(6144);
        anc->setQueueDepth(8);
        anc->setDefaultSize(3840);
        anc->initialize();
        enc.setBuffers(video, audio, anc);
        enc.setLog(&log);
    }
    void configure(int channels, bool ancOn) {
        MxfRec::MxfWrapInfo s;
        s.channelCount = channels;
        s.hasANCData = ancOn;
        enc.setSettings(&s);
        // Sized first, so that initialize finds the queues it has to fill with buffers.
        audio->setArraySize(channels);
        audio->initialize();
    }
    std::string lastError() {
        int level = 0, code = 0;
        std::string text;
        log.get(&level, &code, &text);
        return std::to_string(level) + " " + std::to_string(code) + " " + text;
    }
    std::string readAnc(MXfBuffer const& b) {
        auto const file = root.root() / "anc.bin";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader process opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<char const*>(b.data), b.length);
        std::string out;
        std::string const cmd = std::string(PYTHON3) + " " + MXFREC_PY_DIR + "/st436.py " + file.string();
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        // A 255-byte payload prints as 510 hex digits, so its line takes more than one read;
        // appending rejoins the pieces.
        while (p && fgets(buf, sizeof buf, p))
            out += buf;
        if (p)
            pclose(p);
        return out;
    }

    testing_support::TempRootGuard root;
    boost::shared_ptr<MXfBufferControl> video{new MXfBufferControl};
    boost::shared_ptr<MXfBufferControlArray> audio{new MXfBufferControlArray};
    boost::shared_ptr<MXfBufferControl> anc{new MXfBufferControl};
    MxfRecLog log;
    // Declared last, so it is destroyed first, while the log and the queues it was given still
    // exist.
    PxdEnc enc{-1, 2};
};

// Four queues but two channels present: queues 2 and 3 still get one buffer each, so the channels
// stay level picture by picture, and the shortfall is not logged as an error.
TEST_F(Packing, FewerChannelsInTheBlockGiveEmptyBuffersForTheRest) {
    configure(4, false);
    auto block = audioBlock(2, 0x11, {{4608, 1}, {9, 50}});
    EXPECT_TRUE(enc.audioData(block.data(), false));
    for (int i = 0; i < 4; ++i) {
        MXfBuffer* b = audio->getReady(i, 0);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_FALSE(b->isLast);
        if (i == 0) {
            EXPECT_EQ(b->length, 4608);
            EXPECT_EQ(b->itemCount, 1536);
            EXPECT_EQ(b->data[0], 1);
        } else if (i == 1) {
            EXPECT_EQ(b->length, 9);
            EXPECT_EQ(b->data[0], 50) << "channel 1 from offset 6400 with the 0x11 format";
        } else {
            EXPECT_EQ(b->length, 0);
        }
    }
    EXPECT_EQ(lastError(), "0 0 ");
}

TEST_F(Packing, TheWideFormatPlacesChannelsOneStrideApart) {
    configure(2, false);
    // 33024 is 256 + 32768. Read with the 6144 stride, channel 1 would start at 6400, where this
    // block holds only zeros.
    auto block = audioBlock(2, 0x00, {{6, 1}, {6, 77}});
    EXPECT_FALSE(enc.audioData(block.data(), true)) << "the last block ends packing";
    MXfBuffer* b = audio->getReady(1, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->data[0], 77) << "channel 1 from offset 33024";
    EXPECT_TRUE(b->isLast);
}

// Even with no block to pack, each channel and the ANC queue get an empty marked buffer, so each
// consumer is told to stop.
TEST_F(Packing, TheEndIsOneMarkedBufferPerChannel) {
    configure(3, true);
    EXPECT_FALSE(enc.audioData(nullptr, true));
    EXPECT_FALSE(enc.metaData(nullptr, true));
    for (int i = 0; i < 3; ++i) {
        MXfBuffer* b = audio->getReady(i, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isLast);
        EXPECT_EQ(b->length, 0);
    }
    MXfBuffer* a = anc->getReady(0);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isLast);
}

struct HostileAudio {
    char const* name;
    int present;
    unsigned char format;
    std::vector<AudioChannel> channels;
};

// WithParamInterface rather than TestWithParam, because Packing already derives from Test and a
// second Test base would be ambiguous.
class RefusedAudio : public Packing, public ::testing::WithParamInterface<HostileAudio> {};

// One bad channel refuses the whole block: in CountBeyondAStride channel 0 is sound, yet its
// buffer is empty too. All 16 queues still get a buffer, so the picture keeps its place.
TEST_P(RefusedAudio, GivesEmptyBuffersAndALevelTwoRecord) {
    configure(16, false);
    HostileAudio const& c = GetParam();
    auto block = audioBlock(c.present, c.format, c.channels);
    EXPECT_TRUE(enc.audioData(block.data(), false)) << "packing goes on";
    for (int i = 0; i < 16; ++i) {
        MXfBuffer* b = audio->getReady(i, 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->length, 0);
    }
    EXPECT_EQ(lastError(), "2 -30 Audio side block refused");
}

// 6147 bytes are 2049 whole samples, so the fault is only the length over the 6144 stride; 10
// bytes are three samples and one byte over. Seventeen is one more than the queues configured.
INSTANTIATE_TEST_SUITE_P(Blocks, RefusedAudio,
                         ::testing::Values(HostileAudio{"SixteenChannelsBeyondTheBlock", 16, 0x00,
                                                        std::vector<AudioChannel>(16, {40000, 1})},
                                           HostileAudio{"SeventeenChannels", 17, 0x11, {{3, 1}}},
                                           HostileAudio{"CountBeyondAStride", 2, 0x11, {{3, 1}, {6147, 2}}},
                                           HostileAudio{"CountNotWholeSamples", 1, 0x11, {{10, 1}}}),
                         [](::testing::TestParamInfo<HostileAudio> const& i) { return i.param.name; });

TEST_F(Packing, AudioWithheldForAWhileKeepsEveryLaterPictureInItsPlace) {
    // Set before configure creates the queue, because the depth of an existing queue only grows
    // and SetUp asked for 8.
    audio->setQueueDepth(2);
    configure(1, false);
    // Pictures 0 and 1 fill the queue; nobody reads until 2.5 s have passed.
    std::vector<int> lengths;
    std::thread consumer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        for (;;) {
            MXfBuffer* b = audio->getReady(0, -1);
            if (b == nullptr)
                break;
            // The length is read before the next getReady, which takes the buffer back for reuse.
            lengths.push_back(b->length);
            if (b->isLast)
                break;
        }
    });
    for (int picture = 0; picture < 5; ++picture) {
        // Lengths 3, 6, 9, 12 and 15 identify the pictures, so the 9 missing from the result shows
        // which one was lost.
        auto block = audioBlock(1, 0x11, {{3 * (picture + 1), 1}});
        // True even for the lost picture. EXPECT rather than ASSERT, since an early return would
        // destroy a joinable thread and end the program.
        EXPECT_TRUE(enc.audioData(block.data(), false)) << picture;
    }
    EXPECT_FALSE(enc.audioData(nullptr, true));
    consumer.join();
    // Picture 2 found no free buffer within its wait: its data is gone, an empty buffer holds its
    // place, and pictures 3 and 4 follow in order.
    EXPECT_EQ(lengths, (std::vector<int>{3, 6, 0, 12, 15, 0}));
    EXPECT_EQ(lastError(), "2 -29 Audio buffer timeout");
}

TEST_F(Packing, AncFramesAreReadByAnIndependentReader) {
    configure(0, true);
    auto block = metaBlock({{9, 255, 0x10}, {10, 2, 0x20}, {11, 17, 0x30}});
    EXPECT_TRUE(enc.metaData(block.data(), false));
    MXfBuffer* b = anc->getReady(0);
    ASSERT_NE(b, nullptr);
    std::string payload9, payload11;
    for (int k = 0; k < 255; ++k) {
        char h[3];
        // The cast wraps the value as metaBlock does: from k = 240 on, 0x10 + k passes 0xFF and
        // starts again at 00.
        std::snprintf(h, sizeof h, "%02x", static_cast<unsigned char>(0x10 + k));
        payload9 += h;
    }
    for (int k = 0; k < 17; ++k) {
        char h[3];
        std::snprintf(h, sizeof h, "%02x", 0x30 + k);
        payload11 += h;
    }
    EXPECT_EQ(readAnc(*b), "packets 2\n"
                           "line 9 wrap 1 coding 4 samples 255 elements 256 size 1 payload " +
                               payload9 +
                               " fill 1\n"
                               "line 11 wrap 1 coding 4 samples 17 elements 20 size 1 payload " +
                               payload11 + " fill 3\n");
}

TEST_F(Packing, AFivePayloadIsPaddedToEight) {
    configure(0, true);
    auto block = metaBlock({{21, 5, 0xA0}});
    enc.metaData(block.data(), false);
    MXfBuffer* b = anc->getReady(0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->length, 2 + 14 + 8);
    EXPECT_EQ((std::vector<unsigned char>(b->data, b->data + b->length)),
              (std::vector<unsigned char>{0, 1, 0, 21, 1,    4,    0,    5,    0,    0, 0, 8,
                                          0, 0, 0, 1,  0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0, 0, 0}));
}

struct MetaCase {
    char const* name;
    std::vector<MetaEntry> entries;
    int announced;
    char const* error;
};

class EmptyAnc : public Packing, public ::testing::WithParamInterface<MetaCase> {};

// Nothing to send and a refused block both give length 0, not a two-byte frame with a count of
// zero; the log tells them apart.
TEST_P(EmptyAnc, GivesAnEmptyBufferNotAFrameOfNoPackets) {
    configure(0, true);
    auto block = metaBlock(GetParam().entries, GetParam().announced);
    EXPECT_TRUE(enc.metaData(block.data(), false));
    MXfBuffer* b = anc->getReady(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->length, 0);
    EXPECT_EQ(lastError(), GetParam().error);
}

// Counts of 2, 1 and 0 are skipped without an error. 255 entries can't fit a table of 30, and 400
// bytes exceed a 320-byte slot; either refuses the block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, EmptyAnc,
    ::testing::Values(MetaCase{"NoEntries", {}, 0, "0 0 "},
                      MetaCase{"OnlyShortEntries", {{9, 2, 1}, {10, 1, 1}, {11, 0, 1}}, -1, "0 0 "},
                      MetaCase{"EntriesBeyondTheTable", std::vector<MetaEntry>(30, {9, 4, 1}), 255,
                               "2 -31 Metadata side block refused"},
                      MetaCase{"PayloadBeyondASlot", {{9, 400, 1}}, -1, "2 -31 Metadata side block refused"},
                      MetaCase{"AllEntriesOf400", std::vector<MetaEntry>(30, {9, 400, 1}), 255,
                               "2 -31 Metadata side block refused"}),
    [](::testing::TestParamInfo<MetaCase> const& i) { return i.param.name; });

} // namespace
