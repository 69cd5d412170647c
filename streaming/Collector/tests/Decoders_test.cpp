// Stream decoders and the MP4 demuxer against ffmpeg's own decodes of the same files, the AAC
// packetising, the cache's flow control, and tracks that loop or are missing.
#include "CaptureTestSupport.h"

#include <streaming_capture/StreamDecoders.h>

#include <atomic>
#include <cstring>

namespace {

// Bytes in one delivered picture: 960 x 540 pixels in UYVY at 2 bytes each, 518400 x 2 = 1036800.
constexpr int kFrame = 1036800;

// Only counts the pause and resume requests, so a test can tell at which packet the cache made
// them.
struct Flow : IFileMediaControl {
    void startReading() override { ++starts; }
    void stopReading() override { ++stops; }
    std::atomic<int> starts{0}, stops{0};
};

class DecoderTest : public ctest::CaptureTest {
protected:
    std::vector<uint8_t> ffmpeg(const std::string& args) {
        // Starts at -1, so a run that never sets the status does not pass for success.
        int status = -1;
        const std::string out =
            ctest::run(std::string(FFMPEG) + " -nostdin -loglevel error " + args, &status);
        // A failed run is reported but does not end the test, so callers check the size of what
        // they got before they index into it.
        EXPECT_EQ(status, 0) << args;
        return std::vector<uint8_t>(out.begin(), out.end());
    }
    // Takes n packets of one track, waiting for the demuxer thread.
    std::vector<std::vector<uint8_t>> take(MP4StreamDemuxer& d, bool video, size_t n, int capacity) {
        std::vector<std::vector<uint8_t>> out;
        // Each poll takes at most one packet. A timeout only records a failure and returns what
        // has come so far, which is why callers assert the count themselves.
        EXPECT_TRUE(ctest::waitFor([&] {
            std::vector<uint8_t> buf(static_cast<size_t>(capacity));
            // Goes in as the buffer's capacity and comes back as the packet's size, so it is set
            // anew for every attempt.
            int length = capacity;
            const int r = video ? d.getVideoRawData(reinterpret_cast<signed char*>(buf.data()), length)
                                : d.getAudioRawData(reinterpret_cast<signed char*>(buf.data()), length);
            // Any other result means that no packet is ready yet, and the next poll tries again.
            if (r == 0 && length > 0) {
                buf.resize(static_cast<size_t>(length));
                out.push_back(std::move(buf));
            }
            return out.size() >= n;
        }));
        return out;
    }
};

TEST(DecodeCommon, CachePausesAbove120AndResumesBelow60) {
    Flow flow;
    DecodeCommon cache(&flow);
    for (int i = 0; i < 120; ++i)
        cache.pushDataCache(DecodeCommon::allocDataBuffer(&i, sizeof i));
    EXPECT_EQ(flow.stops.load(), 0);
    // The 121st packet crosses the upper limit. It is built from a null pointer with a length of 4
    // and counts like the others.
    cache.pushDataCache(DecodeCommon::allocDataBuffer(nullptr, 4));
    EXPECT_EQ(flow.stops.load(), 1);
    signed char out[8];
    int length = 8;
    // 121 packets less 61 leave 60, which is not yet below the lower limit. The gap between 120
    // and 60 keeps the reader from being switched on and off at every packet.
    for (int i = 0; i < 61; ++i) {
        length = 8;
        ASSERT_EQ(cache.getRawData(out, length), 0);
        ASSERT_EQ(length, 4) << "the packet's size";
    }
    EXPECT_EQ(flow.starts.load(), 0) << "60 left";
    ASSERT_EQ(cache.getRawData(out, length), 0);
    EXPECT_EQ(flow.starts.load(), 1) << "59 left: reading resumes";
    // Takes the count from 59 to 58 without a second resume request.
    cache.dropFrontRawData();
    EXPECT_EQ(flow.starts.load(), 1) << "a drop tells nobody";
    length = 2;
    ASSERT_EQ(cache.getRawData(out, length), 0);
    EXPECT_EQ(length, 2) << "never more than the caller's buffer";
    cache.cleanUpCache();
    length = 8;
    // An empty cache answers with an error code and sets the length to 0. The constant does not
    // fit a signed int, hence the cast.
    EXPECT_EQ(cache.getRawData(out, length), static_cast<int>(0x80000001u));
    EXPECT_EQ(length, 0);
}

TEST_F(DecoderTest, AacFileBecomesPacketsOfOneVideoFrame) {
    Flow flow;
    AACStreamDecoder decoder(&flow);
    const std::vector<uint8_t> aac = ctest::readBytes(ctest::data("tone.aac"));
    // The head must be parsed before the stream is fed; the first 2048 bytes are enough for it.
    ASSERT_TRUE(decoder.parseAacHead(aac.data(), 2048));
    // The decodes of ffmpeg: 16-bit stereo.
    const std::vector<uint8_t> ref = ffmpeg("-i " + ctest::data("tone.aac") + " -f s16le -ac 2 -");
    bufstream_tt* bs = decoder.getDecodeBufStream();
    EXPECT_EQ(bs->chunksize(bs), 0x100000u);
    // Pieces of 1000 bytes ignore the AAC frame borders, so frames are split between two calls and
    // the decoder has to join them. The last piece is whatever remains.
    for (size_t at = 0; at < aac.size(); at += 1000)
        bs->copybytes(bs, const_cast<uint8_t*>(&aac[at]),
                      static_cast<uint32_t>(std::min<size_t>(1000, aac.size() - at)));
    // 3 s of 48 kHz: 140 frames of 1024 samples = 5 groups of 25, 80 packets.
    const size_t packets = decoder.cacheSize();
    // A group of 25 frames is 25 x 1024 samples x 4 bytes = 102400 bytes, which is exactly 16
    // packets of 6400. Only whole groups become packets: of 140 frames, 125 give 5 x 16 = 80.
    EXPECT_EQ(packets % 16, 0u);
    EXPECT_GE(packets, 80u);
    std::vector<uint8_t> all;
    signed char buf[8192];
    int length = 8192;
    while (decoder.getRawData(buf, length) == 0) {
        // 6400 bytes are 1600 stereo samples, 1/30 s at 48 kHz.
        ASSERT_EQ(length, 6400);
        all.insert(all.end(), buf, buf + length);
        length = 8192;
    }
    // Allows one AAC frame more than ffmpeg delivers: 1024 samples x 4 bytes = 4096.
    ASSERT_LE(all.size(), ref.size() + 4096);
    // ffmpeg's command line drops the encoder's priming samples; the packets start with them.
    ASSERT_GT(ref.size(), 8192u);
    // The search below skips up to 8192 bytes, so both buffers must be longer than that for the
    // comparison to have data left.
    ASSERT_GT(all.size(), 8192u);
    double best = 0;
    size_t bestSkip = 0;
    // Tries every offset up to two AAC frames, in steps of 4 bytes so that left and right samples
    // stay paired, and keeps the best match.
    for (size_t skip = 0; skip <= 4096 * 2; skip += 4) {
        const double p = ctest::psnr(&all[skip], &ref[0], std::min(all.size() - skip, ref.size()));
        if (p > best)
            best = p, bestSkip = skip;
    }
    EXPECT_GT(best, 60) << "best alignment at byte " << bestSkip;
}

TEST_F(DecoderTest, MonoAacGivesNoPackets) {
    Flow flow;
    AACStreamDecoder decoder(&flow);
    const std::vector<uint8_t> aac = ctest::readBytes(ctest::data("mono.aac"));
    // The whole file goes in at once, so the missing packets are not due to too little input.
    decoder.decode(aac.data(), static_cast<int>(aac.size()));
    EXPECT_EQ(decoder.cacheSize(), 0u);
}

// The name becomes the test's suffix, and scale holds extra ffmpeg arguments, empty when the clip
// already has the delivered size.
struct ClipCase {
    const char* name;
    const char* file;
    const char* scale;
};

class F4vPictures : public DecoderTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(F4vPictures, MatchFfmpegsDecodeAboveFortyDecibels) {
    const std::string file = ctest::data(GetParam().file);
    // The demuxer's constructor takes no arguments and works from the configuration, so the input
    // and source type must be set first.
    cfg->setVideoInput(file);
    cfg->setVideoSourceType(AV_SOURCE_F4V_VIDEO);
    MP4StreamDemuxer demuxer;
    ASSERT_TRUE(demuxer.isInitialized());
    const auto pictures = take(demuxer, true, 10, kFrame);
    ASSERT_EQ(pictures.size(), 10u);
    const std::vector<uint8_t> ref =
        ffmpeg("-i " + file + " -frames:v 10 " + GetParam().scale + " -pix_fmt uyvy422 -f rawvideo -");
    // Guards the indexing below: picture i starts at byte i x kFrame.
    ASSERT_EQ(ref.size(), 10u * kFrame);
    for (size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_EQ(pictures[i].size(), static_cast<size_t>(kFrame));
        // A threshold instead of equality, since two scalers or colour conversions may round
        // differently.
        EXPECT_GT(ctest::psnr(pictures[i].data(), &ref[i * kFrame], kFrame), 40.0)
            << GetParam().name << " " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, F4vPictures,
                         ::testing::Values(ClipCase{"At960x540", "clip960.f4v", ""},
                                           ClipCase{"At1280x720Scaled", "clip720.f4v", "-vf scale=960:540"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecoderTest, F4vSoundMatchesFfmpegsDecode) {
    const std::string file = ctest::data("clip960.f4v");
    cfg->setAudioInput(file);
    cfg->setVideoSourceType(AV_SOURCE_NONE);
    cfg->setAudioSourceType(AV_SOURCE_F4V_AUDIO);
    MP4StreamDemuxer demuxer;
    ASSERT_TRUE(demuxer.isInitialized());
    const auto packets = take(demuxer, false, 32, 8192);
    ASSERT_EQ(packets.size(), 32u);
    std::vector<uint8_t> all;
    for (const auto& p : packets) {
        ASSERT_EQ(p.size(), 6400u);
        all.insert(all.end(), p.begin(), p.end());
    }
    const std::vector<uint8_t> ref = ffmpeg("-i " + file + " -map 0:a -f s16le -ac 2 -");
    ASSERT_GT(ref.size(), 8192u);
    // The same alignment search as for the AAC file, because the start of the sound may be offset
    // here too.
    double best = 0;
    size_t bestSkip = 0;
    for (size_t skip = 0; skip <= 4096 * 2; skip += 4) {
        const double p = ctest::psnr(&all[skip], &ref[0], std::min(all.size() - skip, ref.size()));
        if (p > best)
            best = p, bestSkip = skip;
    }
    EXPECT_GT(best, 60) << "best alignment at byte " << bestSkip;
    int length = 4;
    signed char b[4];
    // The call succeeds although the video source type is NONE. A file without a video track gives
    // -1 instead, as the next test shows.
    EXPECT_EQ(demuxer.getVideoRawData(b, length), 0) << "the file has video, only no reader";
    EXPECT_EQ(length, 4) << "cut to the caller's buffer";
}

TEST_F(DecoderTest, AudioOnlyFileLoopsAndHasNoVideo) {
    cfg->setAudioInput(ctest::data("audioonly.f4v"));
    cfg->setVideoSourceType(AV_SOURCE_NONE);
    cfg->setAudioSourceType(AV_SOURCE_F4V_AUDIO);
    MP4StreamDemuxer demuxer;
    ASSERT_TRUE(demuxer.isInitialized());
    signed char b[4];
    // An arbitrary value that must survive the failed call.
    int length = 77;
    EXPECT_EQ(demuxer.getVideoRawData(b, length), -1);
    EXPECT_EQ(length, 77);
    // 3 s hold 90 packets; 200 come only when the file starts again at its end.
    EXPECT_EQ(take(demuxer, false, 200, 8192).size(), 200u);
}

TEST_F(DecoderTest, FilesThatAreNotValid) {
    EXPECT_TRUE(MP4StreamDemuxer::isVaildF4v(ctest::data("clip960.f4v")));
    EXPECT_FALSE(MP4StreamDemuxer::isVaildF4v(ctest::data("tone.aac")));
    EXPECT_FALSE(MP4StreamDemuxer::isVaildF4v("/no/such/file.f4v"));
    EXPECT_TRUE(AACStreamDecoder::isValidAac(ctest::data("tone.aac")));
    EXPECT_FALSE(AACStreamDecoder::isValidAac("/no/such/file.aac"));
    // With neither track wanted the constructor prints its message and stays uninitialised, so the
    // capture has to begin before the object is built.
    cfg->setVideoSourceType(AV_SOURCE_NONE);
    cfg->setAudioSourceType(AV_SOURCE_NONE);
    testing::internal::CaptureStdout();
    MP4StreamDemuxer none;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("MP4StreamDemuxer initialize() failed!"),
              std::string::npos);
    EXPECT_FALSE(none.isInitialized());
}

} // namespace
