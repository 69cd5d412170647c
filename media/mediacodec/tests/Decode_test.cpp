// The decoders fed the demuxers' units the way the decoder adapters feed them: UYVY pictures against
// ffmpeg's decode (-pix_fmt uyvy422), the flag sequences of a feed and a drain, AAC and AC-3 PCM
// against ffmpeg's -f s16le (AC-3 down-mixed to stereo through the channel table), and chunks of
// zeros and random bytes that must end every feed loop.
#include <fixtures/media/MediaSupport.h>

#include <mediacodec/decode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace {

using namespace mediatest;

// Returns the chunks of one stream in file order, or an empty vector when any demuxer step fails,
// which is why callers assert on emptiness first. Only one stream is requested, so its collector
// is out[0] whatever the stream's number in the file.
std::vector<Unit> demuxUnits(Family family, const std::string& file, int stream) {
    AnyDemuxer d(family);
    std::vector<std::unique_ptr<Collector>> out;
    if (d.open(file) != 0 || d.prepare({stream}, out) != 0 || d.pushAll() <= 0)
        return {};
    // The units are a member of the collector, not a local variable, so without the explicit move
    // the return would copy every chunk.
    return std::move(out[0]->units);
}

// A video feed as the video adapter runs it; every picture read out goes to onPicture with the state
// flags it came with; every state seen is noted by phase.
struct VideoFeed {
    // A copy of the decoder's own record, so tests can read it after the decoder is freed. It
    // stays all zero when no sequence header is found.
    seq_params_t seq{};
    // One entry per state query, in call order. The closing "drain end" entry exists only if the
    // run got through the whole drain; each early return leaves it out, and that is how a test
    // detects a feed that stopped short.
    std::vector<std::pair<std::string, uint32_t>> states;
    // Complete pictures that came with the error flag; they are counted here and not handed to
    // onPicture.
    int skipped = 0;

    // Runs the header search, the frame feed and the drain in that order on a freshly opened
    // decoder. The caller keeps ownership and calls done and free afterwards.
    void run(bufstream_tt* dec, const std::vector<Unit>& units,
             const std::function<void(const std::vector<uint8_t>&)>& onPicture) {
        dec->auxinfo(dec, 16, PARSE_OPTIONS, nullptr, 0);
        dec->auxinfo(dec, 0, PARSE_INIT, nullptr, 0);
        size_t u = 0;
        bool found = false;
        while (!found && u < units.size()) {
            dec->auxinfo(dec, 0, PARSE_SEQ_HDR, nullptr, 0);
            // The index moves on even for the unit that holds the header, so that unit is not fed
            // again in the frame loop. The decoder has to keep its bytes: the tests expect a
            // picture for this unit too.
            const Unit& unit = units[u++];
            const uint32_t used = dec->copybytes(dec, const_cast<uint8_t*>(unit.bytes.data()), uint32_t(unit.bytes.size()));
            const uint32_t st = dec->auxinfo(dec, 0, CLEAN_PARSE_STATE, nullptr, 0);
            states.emplace_back("header", st);
            // Both bits must be set together with some bytes consumed; a header flag without the
            // done flag sends the next unit through the search.
            found = used > 0 && (st & (SEQ_HDR_FLAG | PARSE_DONE_FLAG)) == (SEQ_HDR_FLAG | PARSE_DONE_FLAG);
        }
        if (!found)
            return;
        const seq_params_t* p = nullptr;
        if (dec->auxinfo(dec, 0, GET_SEQ_PARAMSP, &p, sizeof p) != 0 || !p)
            return;
        seq = *p;
        // UYVY takes two bytes per pixel, so 1920x1080 needs 4147200 bytes. This one buffer is
        // refilled for each picture, so onPicture has to use or copy the data before it returns.
        std::vector<uint8_t> picture(size_t(seq.horizontal_size) * size_t(seq.vertical_size) * 2);
        frame_tt frame{};
        frame.width = seq.horizontal_size;
        frame.height = seq.vertical_size;
        frame.four_cc = mc::fourcc("UYVY");
        frame.plane[0] = picture.data();
        // UYVY is packed into a single plane, so a row is twice the width in bytes: 3840 for 1920
        // pixels.
        frame.stride[0] = frame.width * 2;
        dec->auxinfo(dec, 0, INIT_FRAME_PARSER, nullptr, 0);
        dec->auxinfo(dec, 16, PARSE_OPTIONS, nullptr, 0);
        dec->auxinfo(dec, 0, PARSE_FRAMES, nullptr, 0);
        // A picture is read out only when all four bits are present; a state with just some of
        // them is logged and otherwise ignored.
        const uint32_t all = PIC_DECODED_FLAG | PARSE_DONE_FLAG | PIC_FULL_FLAG | PIC_VALID_FLAG;
        auto readOut = [&](const char* phase) {
            const uint32_t st = dec->auxinfo(dec, 0, CLEAN_PARSE_STATE, nullptr, 0);
            states.emplace_back(phase, st);
            if ((st & all) != all)
                return;
            if (st & PIC_ERROR_FLAG) {
                ++skipped;
                return;
            }
            const pic_params_t* pic = nullptr;
            // If either request fails, the picture is dropped without being counted in skipped. A
            // test sees it only as a missing callback.
            if (dec->auxinfo(dec, 0, GET_PIC, &frame, sizeof frame) == 0 &&
                dec->auxinfo(dec, 0, GET_PIC_PARAMSP, &pic, sizeof pic) == 0 && pic)
                onPicture(picture);
        };
        for (; u < units.size(); ++u) {
            const uint8_t* data = units[u].bytes.data();
            uint32_t left = uint32_t(units[u].bytes.size());
            // The decoder may take a unit in several bites, and each bite gets its own "feed"
            // state and its own chance to read a picture out.
            while (left > 0) {
                const uint32_t used = dec->copybytes(dec, const_cast<uint8_t*>(data), left);
                // Zero progress would repeat this loop forever, and a count above left would wrap
                // the unsigned remainder to a huge value, so both end the run before the drain.
                if (used == 0 || used > left)
                    return;
                data += used;
                left -= used;
                readOut("feed");
            }
        }
        // A null buffer of length 0 asks for the pictures still held back. Each nonzero return is
        // followed by one readout, since the next call moves on to the next picture.
        while (dec->copybytes(dec, nullptr, 0) != 0)
            readOut("drain");
        states.emplace_back("drain end", 0);
    }
};

struct VideoCase {
    const char* name;
    bufstream_tt* (*open)(void*, int32_t, int32_t);
    Family family;
    const char* file;
    int32_t width, height, rateCode;
};

// Width and height are what the decoder must report from the sequence header. For the MXF file
// that is 1080 lines, although its container describes the same stream with a height of 540.
const VideoCase videoCases[] = {
    {"H264FromMp4", open_h264in_Video_stream_ex, Family::Mp4, "h264aac.mp4", 1920, 1080, 4},
    {"Mpeg2FromTs", open_MPEGin_Video_stream_ex, Family::Mp2, "mpeg2ac3.ts", 1920, 1080, 4},
    {"Mpeg2FromMxf", open_MPEGin_Video_stream_ex, Family::Mxf, "mpeg2pcm.mxf", 1920, 1080, 4},
    {"Mpeg4FromMp4", open_mpeg4in_Video_stream_ex, Family::Mp4, "mpeg4aac.mp4", 720, 480, 3},
};

class VideoDecode : public testing_support::TempRoot, public ::testing::WithParamInterface<VideoCase> {};

// Walks the decoded pictures and ffmpeg's raw output in step, one frame from each per callback, so
// a lost or reordered picture shifts every later comparison.
TEST_P(VideoDecode, PicturesAreFfmpegsUyvyDecode) {
    const VideoCase& c = GetParam();
    const std::string file = Fixtures + "/" + c.file;
    const std::vector<Unit> units = demuxUnits(c.family, file, 0);
    ASSERT_FALSE(units.empty());
    const std::string reference = (tempRoot.root() / "tmp" / "reference.uyvy").string();
    int status = -1;
    // Passthrough stops ffmpeg from duplicating or dropping frames to even out the rate, which
    // would break the one-to-one pairing with our pictures.
    runProgram({Ffmpeg, "-v", "error", "-i", file, "-map", "0:0", "-fps_mode", "passthrough", "-pix_fmt", "uyvy422",
                "-f", "rawvideo", reference},
               &status);
    ASSERT_EQ(status, 0);
    std::ifstream ref(reference, std::ios::binary);
    const size_t frameBytes = size_t(c.width) * size_t(c.height) * 2;
    std::vector<uint8_t> expected(frameBytes);
    size_t pictures = 0;
    // Starts well above the limit checked at the end, so the first picture normally replaces it.
    // With no pictures at all it would still pass that limit; the picture count catches that case.
    double worst = 1000;
    bufstream_tt* dec = c.open(nullptr, 0, 0);
    ASSERT_NE(dec, nullptr);
    VideoFeed feed;
    feed.run(dec, units, [&](const std::vector<uint8_t>& picture) {
        // A fatal assertion inside the lambda leaves only the lambda. The feed goes on and calls
        // it again for the next picture, so one mismatch can be reported many times.
        ASSERT_EQ(picture.size(), frameBytes);
        ref.read(reinterpret_cast<char*>(expected.data()), std::streamsize(frameBytes));
        ASSERT_TRUE(ref.good()) << "more pictures than ffmpeg's " << pictures;
        worst = std::min(worst, psnr(picture.data(), expected.data(), frameBytes));
        ++pictures;
    });
    dec->done(dec, 0);
    dec->free(dec);
    EXPECT_EQ(feed.seq.horizontal_size, c.width);
    EXPECT_EQ(feed.seq.vertical_size, c.height);
    EXPECT_EQ(feed.seq.frame_rate_code, c.rateCode);
    EXPECT_EQ(feed.skipped, 0);
    // Reading exactly the last frame does not set the end-of-file flag; only an attempt to read
    // beyond it does, hence the peek before the check.
    ref.peek();
    EXPECT_TRUE(ref.eof()) << "ffmpeg decoded more than " << pictures << " pictures";
    // Covers the unit spent on the header search as well as those fed as frames.
    EXPECT_EQ(pictures, units.size());
    // The limit applies to the worst picture, not the average, so a single damaged one fails the
    // test. With a peak value of 255, 45 dB corresponds to a mean squared error of about 2.
    EXPECT_GT(worst, 45.0);
}

// Every state a feed and a drain report, by phase: the header search finds the sequence header at its
// first chunk; a feed reports either no picture yet (the decoder's reordering delay) or one full,
// valid picture; the drain reports a picture per call until it returns 0.
TEST_P(VideoDecode, FlagSequencesOfAFeedAndADrain) {
    const VideoCase& c = GetParam();
    const std::vector<Unit> units = demuxUnits(c.family, Fixtures + "/" + c.file, 0);
    ASSERT_FALSE(units.empty());
    bufstream_tt* dec = c.open(nullptr, 0, 0);
    VideoFeed feed;
    feed.run(dec, units, [](const std::vector<uint8_t>&) {});
    dec->done(dec, 0);
    dec->free(dec);
    const uint32_t picture = SEQ_HDR_FLAG | PARSE_DONE_FLAG | PIC_DECODED_FLAG | PIC_FULL_FLAG | PIC_VALID_FLAG;
    // The header phase allows a single value, so a search that needed a second chunk would fail
    // here on its first logged state.
    const std::vector<std::pair<std::string, std::set<uint32_t>>> allowed = {
        {"header", {SEQ_HDR_FLAG | PARSE_DONE_FLAG}},
        {"feed", {SEQ_HDR_FLAG, picture}},
        {"drain", {picture}},
        {"drain end", {0}},
    };
    ASSERT_FALSE(feed.states.empty());
    EXPECT_EQ(feed.states.front(), std::make_pair(std::string("header"), SEQ_HDR_FLAG | PARSE_DONE_FLAG));
    // Proves that the run left by its normal end and not by one of the early returns.
    EXPECT_EQ(feed.states.back().first, "drain end");
    size_t delayed = 0, drained = 0;
    for (const auto& [phase, flags] : feed.states) {
        const auto rule = std::find_if(allowed.begin(), allowed.end(), [&](const auto& r) { return r.first == phase; });
        ASSERT_NE(rule, allowed.end());
        EXPECT_EQ(rule->second.count(flags), 1u) << phase << " 0x" << std::hex << flags;
        // Counts the feeds that showed the sequence header but gave no picture yet.
        delayed += phase == "feed" && flags == SEQ_HDR_FLAG;
        drained += phase == "drain";
    }
    // What the feeds held back, the drain gives: one picture per unit in all.
    EXPECT_EQ(drained, delayed + 1);
}

// The names become part of the test names, so gtest needs them unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, VideoDecode, ::testing::ValuesIn(videoCases),
                         [](const ::testing::TestParamInfo<VideoCase>& i) { return std::string(i.param.name); });

// Decodes each unit as the audio adapter does (the whole chunk, frame by frame, into a 128 KiB work
// buffer); the PCM of every frame appended.
std::vector<uint8_t> decodeAudio(bufstream_tt* dec, const std::vector<Unit>& units) {
    // On a refused call or a feed without progress the PCM gathered so far is returned. Callers
    // notice through their checks on the total size.
    std::vector<uint8_t> pcm;
    std::vector<uint8_t> work(131072);
    for (const Unit& u : units) {
        const uint8_t* data = u.bytes.data();
        uint32_t left = uint32_t(u.bytes.size());
        while (left > 0) {
            // The size field goes in as the buffer's capacity and comes back as the bytes
            // produced, so the record is rebuilt for every frame. It must also outlive the
            // copybytes call, which is when the frame's data arrives.
            decoded_buffer_t out{work.data(), work.size()};
            if (dec->auxinfo(dec, 0, PARSE_FRAMES, &out, sizeof out) != 0)
                return pcm;
            const uint32_t used = dec->copybytes(dec, const_cast<uint8_t*>(data), left);
            if (used == 0 || used > left)
                return pcm;
            data += used;
            left -= used;
            const uint32_t st = dec->auxinfo(dec, 0, GET_PARSE_STATE, nullptr, 0);
            if (st & PARSE_DONE_FLAG)
                pcm.insert(pcm.end(), work.begin(), work.begin() + long(out.size));
            else
                EXPECT_EQ(out.size, 0u);
        }
    }
    return pcm;
}

// Largest absolute difference between two little-endian 16-bit streams. Both buffers must hold the
// given number of bytes; an odd last byte is ignored and empty input gives 0, so callers check
// sizes separately.
int maxDifference(const uint8_t* a, const uint8_t* b, size_t bytes) {
    int worst = 0;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        // The cast restores the sign: bytes FE FF combine to 0xFFFE, which becomes -2.
        const int16_t x = int16_t(a[i] | a[i + 1] << 8);
        const int16_t y = int16_t(b[i] | b[i + 1] << 8);
        // Subtracting as int matters, because 32767 minus -32768 is 65535 and does not fit in 16
        // bits.
        worst = std::max(worst, std::abs(int(x) - int(y)));
    }
    return worst;
}

class AudioDecode : public testing_support::TempRoot {
protected:
    // The extra arguments land after the input and before the output name, so ffmpeg applies them
    // to the output. The audio is expected as the second stream of the file.
    std::vector<uint8_t> reference(const std::string& file, std::vector<std::string> extra = {}) {
        const std::string out = (tempRoot.root() / "tmp" / "reference.pcm").string();
        std::vector<std::string> argv = {Ffmpeg, "-v", "error", "-i", file, "-map", "0:1"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.insert(argv.end(), {"-f", "s16le", out});
        int status = -1;
        runProgram(argv, &status);
        // Not a fatal assertion, because gtest allows those only in functions that return void.
        EXPECT_EQ(status, 0);
        return readFile(out);
    }
};

TEST_F(AudioDecode, RawAacFromTheRateAndChannelsIsFfmpegsPcm) {
    const std::string file = Fixtures + "/h264aac.mp4";
    const std::vector<Unit> units = demuxUnits(Family::Mp4, file, 1);
    ASSERT_FALSE(units.empty());
    bufstream_tt* dec = open_AACin_Audio_stream_ex(nullptr, 0, 0);
    ASSERT_NE(dec, nullptr);
    dec->auxinfo(dec, 0, PARSE_INIT, nullptr, 0);
    aac_decoder_config config;
    // Fields not assigned below keep all bits set instead of zero, so the decoder gets an explicit
    // value only for what the test chooses.
    std::memset(&config, 0xFF, sizeof config);
    config.bitstream_format = AAC_BITSTREAM_RAW;
    config.output_format = AAC_OUTPUT_S16;
    config.sampling_rate = 48000;
    config.channels = 2;
    config.max_output_channels = 2;
    ASSERT_EQ(dec->auxinfo(dec, 0, INIT_FRAME_PARSER, &config, sizeof config), 0u);
    const std::vector<uint8_t> ours = decodeAudio(dec, units);
    // The pointer leads into a record the decoder provides, so it is read before done and free.
    const aac_frame_info* info = nullptr;
    ASSERT_EQ(dec->auxinfo(dec, 0, GET_PIC_PARAMSP, &info, sizeof info), 0u);
    EXPECT_EQ(info->sampling_rate, 48000);
    EXPECT_EQ(info->channels, 2);
    dec->done(dec, 0);
    dec->free(dec);
    // A raw AAC frame here gives 1024 samples for 2 channels of 2 bytes each, 4096 bytes per unit.
    EXPECT_EQ(ours.size(), units.size() * 1024 * 4);
    // ffmpeg trims the encoder's priming frame and the padding by the file's edit list; the raw frames
    // hold them, so ours start one frame earlier.
    const std::vector<uint8_t> theirs = reference(file);
    const size_t priming = 1024 * 4;
    // Must hold before the comparison, which reads theirs.size() bytes starting one frame into
    // ours. Any padding frames beyond that are not compared.
    ASSERT_GE(ours.size(), theirs.size() + priming);
    EXPECT_LE(maxDifference(ours.data() + priming, theirs.data(), theirs.size()), 1);
}

// Raw frames carry no header of their own, so rate and channel count have to come from the
// configuration. Each call spoils just one of the two: first a rate outside AAC's table, then a
// valid rate with no channels.
TEST_F(AudioDecode, RawAacWithoutAUsableConfigurationIsRefused) {
    bufstream_tt* dec = open_AACin_Audio_stream_ex(nullptr, 0, 0);
    aac_decoder_config config;
    std::memset(&config, 0xFF, sizeof config);
    config.bitstream_format = AAC_BITSTREAM_RAW;
    config.sampling_rate = 47000;
    config.channels = 2;
    EXPECT_NE(dec->auxinfo(dec, 0, INIT_FRAME_PARSER, &config, sizeof config), 0u);
    config.sampling_rate = 48000;
    config.channels = 0;
    EXPECT_NE(dec->auxinfo(dec, 0, INIT_FRAME_PARSER, &config, sizeof config), 0u);
    dec->free(dec);
}

struct Ac3Case {
    const char* name;
    // Copied unchanged into the decoder's channel table. The two cases differ only in which of
    // positions 0 and 2 holds 1 and which holds 2, and exchanging them must exchange the output
    // channels.
    int table[6];
    bool swapped;
};

class Ac3Decode : public AudioDecode, public ::testing::WithParamInterface<Ac3Case> {};

TEST_P(Ac3Decode, FiveOneDownMixedToStereoByTheChannelTable) {
    const std::string file = Fixtures + "/mpeg2ac3.ts";
    const std::vector<Unit> units = demuxUnits(Family::Mp2, file, 1);
    ASSERT_FALSE(units.empty());
    bufstream_tt* dec = open_DDin_Audio_stream_ex(nullptr, 0, 0);
    ASSERT_NE(dec, nullptr);
    dec->auxinfo(dec, 0, PARSE_INIT, nullptr, 0);
    dec->auxinfo(dec, 0, PARSE_OPTIONS, nullptr, 0);
    dec->auxinfo(dec, 0, PARSE_AUD_HDR, nullptr, 0);
    // Only the header is wanted from this call. Unlike the video feed, decodeAudio later sends the
    // first unit again from its start, and the final size check counts it once.
    dec->copybytes(dec, const_cast<uint8_t*>(units[0].bytes.data()), uint32_t(units[0].bytes.size()));
    ASSERT_EQ(dec->auxinfo(dec, 0, GET_PARSE_STATE, nullptr, 0) & PARSE_DONE_FLAG, PARSE_DONE_FLAG);
    const ac3_frame_info* header = nullptr;
    ASSERT_EQ(dec->auxinfo(dec, 0, GET_PIC_PARAMSP, &header, sizeof header), 0u);
    // The record is packed: its fields are read by value.
    const int32_t channels = header->channels, rate = header->audioRate, bytes = header->bytesInFrame;
    EXPECT_EQ(channels, 6);
    EXPECT_EQ(rate, 48000);
    // 384000 bits per second are 48000 bytes per second; a frame of 1536 samples at 48 kHz
    // therefore takes 1536 bytes.
    EXPECT_EQ(bytes, 384000 / 8 * 1536 / 48000);
    ASSERT_EQ(dec->auxinfo(dec, 0, INIT_FRAME_PARSER, nullptr, 0), 0u);
    dd_parser_settings s;
    // The settings are read, changed and written back, so the fields this test does not touch keep
    // the decoder's own values.
    ASSERT_EQ(dec->auxinfo(dec, 0, GET_PARSE_SETTINGS, &s, sizeof s), 0u);
    EXPECT_EQ(s.match_input_mode, 1);
    s.match_input_mode = 0;
    s.num_output_channels = 2;
    s.use_channel_table = 1;
    std::copy(GetParam().table, GetParam().table + 6, s.channel_table);
    ASSERT_EQ(dec->auxinfo(dec, 0, PUT_PARSE_SETTINGS, &s, sizeof s), 0u);
    const std::vector<uint8_t> ours = decodeAudio(dec, units);
    dec->done(dec, 0);
    dec->free(dec);
    std::vector<uint8_t> theirs = reference(file, {"-ac", "2"});
    // Fatal, since the comparison below takes its length from theirs and reads as far into ours.
    ASSERT_EQ(ours.size(), theirs.size());
    // One AC-3 frame per unit: 1536 samples for 2 channels of 2 bytes are 6144 bytes.
    EXPECT_EQ(ours.size(), units.size() * 1536 * 4);
    if (GetParam().swapped)
        for (size_t i = 0; i + 3 < theirs.size(); i += 4) {
            // A stereo sample pair is 4 bytes, low and high byte of the left, then of the right.
            // Exchanging bytes 0 and 2 and bytes 1 and 3 turns 01 02 03 04 into 03 04 01 02.
            std::swap(theirs[i], theirs[i + 2]);
            std::swap(theirs[i + 1], theirs[i + 3]);
        }
    EXPECT_LE(maxDifference(ours.data(), theirs.data(), theirs.size()), 1);
}

const Ac3Case ac3Cases[] = {
    {"LeftAndRight", {1, 0, 2, 0, 0, 0}, false},
    {"Swapped", {2, 0, 1, 0, 0, 0}, true},
};
INSTANTIATE_TEST_SUITE_P(Table, Ac3Decode, ::testing::ValuesIn(ac3Cases),
                         [](const ::testing::TestParamInfo<Ac3Case>& i) { return std::string(i.param.name); });

TEST(Ac3Settings, OutOfRangeSettingsAreRefused) {
    bufstream_tt* dec = open_DDin_Audio_stream_ex(nullptr, 0, 0);
    dd_parser_settings s;
    ASSERT_EQ(dec->auxinfo(dec, 0, GET_PARSE_SETTINGS, &s, sizeof s), 0u);
    // A record even one byte short has to be refused, not filled in part.
    EXPECT_NE(dec->auxinfo(dec, 0, GET_PARSE_SETTINGS, &s, sizeof s - 1), 0u);
    // Each bad record starts from the valid settings, so the single changed field is the only
    // reason for a refusal.
    dd_parser_settings bad = s;
    bad.num_output_channels = 7;
    EXPECT_NE(dec->auxinfo(dec, 0, PUT_PARSE_SETTINGS, &bad, sizeof bad), 0u);
    bad = s;
    bad.channel_table[3] = -1;
    EXPECT_NE(dec->auxinfo(dec, 0, PUT_PARSE_SETTINGS, &bad, sizeof bad), 0u);
    dec->free(dec);
}

// Chunks of zeros and of random bytes, in every decoder and mode: each frame-parsing feed consumes at
// least one byte and never more than it was given, so the loop over a chunk ends.
TEST(HostileChunks, EveryFeedLoopEnds) {
    // The standard fixes this generator's sequence for a given seed, so the noise is the same in
    // every run and a failure can be repeated.
    std::mt19937 random(78);
    std::vector<uint8_t> zeros(65536, 0), noise(65536);
    for (uint8_t& b : noise)
        b = uint8_t(random());
    using Open = bufstream_tt* (*)(void*, int32_t, int32_t);
    for (Open open : {open_MPEGin_Video_stream_ex, open_h264in_Video_stream_ex, open_mpeg4in_Video_stream_ex,
                      open_AACin_Audio_stream_ex, open_DDin_Audio_stream_ex}) {
        for (uint32_t mode : {PARSE_SEQ_HDR, PARSE_AUD_HDR, PARSE_FRAMES}) {
            bufstream_tt* dec = open(nullptr, 0, 0);
            ASSERT_NE(dec, nullptr);
            std::vector<uint8_t> work(131072);
            dec->auxinfo(dec, 0, INIT_FRAME_PARSER, nullptr, 0);
            // Both chunks go through the same decoder, so the noise meets whatever state the zeros
            // left behind.
            for (const std::vector<uint8_t>* chunk : {&zeros, &noise}) {
                const uint8_t* data = chunk->data();
                uint32_t left = uint32_t(chunk->size());
                uint32_t current = mode;
                long feeds = 0;
                while (left > 0) {
                    decoded_buffer_t out{work.data(), work.size()};
                    dec->auxinfo(dec, 0, current, current == PARSE_FRAMES ? &out : nullptr, sizeof out);
                    const uint32_t used = dec->copybytes(dec, const_cast<uint8_t*>(data), left);
                    ASSERT_LE(used, left);
                    data += used;
                    left -= used;
                    const uint32_t st = dec->auxinfo(dec, 0, CLEAN_PARSE_STATE, nullptr, 0);
                    // A header search stops before the header it finds (possibly at once); the
                    // adapters then parse frames, where every feed consumes.
                    if (current != PARSE_FRAMES && (st & PARSE_DONE_FLAG))
                        current = PARSE_FRAMES;
                    else
                        ASSERT_GE(used, 1u);
                    // Within a chunk the switch to frame parsing happens at most once, so at most
                    // one feed may consume nothing. At one byte per feed, 65536 bytes need no more
                    // than 65537 feeds, below this limit.
                    ASSERT_LT(++feeds, 70000);
                }
            }
            while (dec->copybytes(dec, nullptr, 0) != 0)
                dec->auxinfo(dec, 0, CLEAN_PARSE_STATE, nullptr, 0);
            dec->done(dec, 0);
            dec->free(dec);
        }
    }
}

} // namespace
