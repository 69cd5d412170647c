// The encoder's rate settings as FFmpeg takes them: each preset's stream of the emulation's test data (what
// a recording on the emulated card codes) is coded without a word of the library's (a warning of its rate
// control is a setting it cannot meet), and the sequence header carries the preset's rate as the stream's
// peak, read from the header's bits as the standard lays them out.
#include "Mpeg2Encoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

using avsim::EsPicture;
using avsim::Mpeg2Encoder;
using avsim::Mpeg2Settings;

std::mutex gSaidMutex;
std::vector<std::string> gSaid;

// What the library says at information level or above (the level of "impossible bitrate constraints").
void keepSaid(void* ptr, int level, const char* format, va_list args) {
    if (level > AV_LOG_INFO)
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line(ptr, level, format, args, line, sizeof line, &prefix);
    std::lock_guard<std::mutex> lock(gSaidMutex);
    gSaid.emplace_back(line);
}

struct RateCase {
    const char* name;
    int format; // the system format's code (3: 1080/50i)
    int preset;
};

class Mpeg2Rates : public ::testing::TestWithParam<RateCase> {
protected:
    void SetUp() override {
        std::lock_guard<std::mutex> lock(gSaidMutex);
        gSaid.clear();
        av_log_set_callback(keepSaid);
    }
    void TearDown() override { av_log_set_callback(av_log_default_callback); }
};

// The sequence header's bit rate (its 18 bits and the sequence extension's 12 more, in units of 400 bit/s).
std::int64_t headerBitRate(const std::vector<std::uint8_t>& es) {
    std::int64_t low = -1, high = -1;
    for (size_t i = 0; i + 10 < es.size(); ++i) {
        if (es[i] != 0 || es[i + 1] != 0 || es[i + 2] != 1)
            continue;
        const std::uint8_t* p = &es[i + 4];
        if (es[i + 3] == 0xB3 && low < 0)
            low = (std::int64_t(p[4]) << 10) | (p[5] << 2) | (p[6] >> 6);
        else if (es[i + 3] == 0xB5 && (p[0] >> 4) == 1 && high < 0)
            high = (std::int64_t(p[2] & 0x1F) << 7) | (p[3] >> 1);
    }
    return low < 0 || high < 0 ? -1 : ((high << 18) | low) * 400;
}

TEST_P(Mpeg2Rates, ArePeaksTheLibraryCodesWithoutAWord) {
    const RateCase& c = GetParam();
    const avsim::EncFormat format = avsim::EncFormat::fromCode(c.format);
    avsim::EncoderSetup setup(format);
    ASSERT_EQ(setup.applyPreset(c.preset), J4_SUCCESS);
    Mpeg2Settings s = avsim::settingsOf(setup, format);
    s.threads = 2;
    Mpeg2Encoder encoder;
    std::string error;
    ASSERT_TRUE(encoder.open(s, &error)) << error;
    std::ifstream in(std::string(AVSIM_TESTDATA_DIR) + "/VideoData.yuv", std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t loop = data.size() / Mpeg2Encoder::SOURCE_FRAME;
    ASSERT_GT(loop, 0u);
    std::vector<EsPicture> pictures;
    // Two groups of pictures and more than one loop of the test data, as the emulation feeds it.
    const int frames = std::max<int>(2 * s.gop, static_cast<int>(loop) + s.gop);
    for (int n = 0; n < frames; ++n)
        ASSERT_TRUE(encoder.encode(&data[(n % loop) * Mpeg2Encoder::SOURCE_FRAME], pictures));
    ASSERT_TRUE(encoder.flush(pictures));
    ASSERT_EQ(static_cast<int>(pictures.size()), frames);
    std::vector<std::uint8_t> es;
    for (const EsPicture& p : pictures)
        es.insert(es.end(), p.data.begin(), p.data.end());

    {
        std::lock_guard<std::mutex> lock(gSaidMutex);
        EXPECT_EQ(gSaid, std::vector<std::string>{});
    }
    EXPECT_EQ(headerBitRate(es), static_cast<std::int64_t>(setup.bitRate));
}

// The card's MPEG-2 presets: 33, 17 and 18 of a variable rate, 16, 32 and 1 of a constant one.
INSTANTIATE_TEST_SUITE_P(Presets, Mpeg2Rates,
                         ::testing::Values(RateCase{"Preset33", 2, 33}, RateCase{"Preset17", 2, 17},
                                           RateCase{"Preset18", 2, 18}, RateCase{"Preset16", 2, 16},
                                           RateCase{"Preset32", 2, 32}, RateCase{"Preset1", 2, 1},
                                           RateCase{"Preset33At50", 3, 33}),
                         [](const ::testing::TestParamInfo<RateCase>& i) { return i.param.name; });

} // namespace
