// WAVE headers: ffmpeg's files read, broken headers refused, written headers read by ffprobe and by
// Python's wave module.
#include <wtqxutil/Wave.h>

#include <wtqx/util/assertion.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using testing_support::TempRootGuard;

std::string const fixtures = WTQXUTIL_FIXTURES;

std::string fileBytes(std::string const& path) {
    return TempRootGuard::readFile(path);
}

std::string run(std::string const& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
    pclose(p);
    return out;
}

std::string failureOf(std::string const& bytes) {
    std::istringstream in(bytes);
    try {
        util::wave::readWaveHeader(in);
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string fmt(uint32_t size, uint16_t tag = 1, uint16_t extension = 0) {
    std::string body = le16(tag) + le16(2) + le32(48000) + le32(192000) + le16(4) + le16(16);
    if (size >= 18)
        body += le16(extension);
    body.resize(size, '\0');
    return "fmt " + le32(size) + body;
}

std::string riff(std::string const& chunks) {
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(ReadWaveHeader, FfmpegPcm16) {
    std::ifstream in(fixtures + "/s16.wav", std::ios::binary);
    auto h = util::wave::readWaveHeader(in);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->formatTag, 1);
    EXPECT_EQ(h->channels, 2);
    EXPECT_EQ(h->samplesPerSec, 48000u);
    EXPECT_EQ(h->bitsPerSample, 16);
    EXPECT_EQ(h->blockAlign, 4);
    EXPECT_EQ(h->extensionSize, 0);
    std::string const all = fileBytes(fixtures + "/s16.wav");
    std::size_t const data = all.find("data");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), data + 8) << "left at the first sample";
}

TEST(ReadWaveHeader, FfmpegPcm24Extensible) {
    std::ifstream in(fixtures + "/s24.wav", std::ios::binary);
    auto h = util::wave::readWaveHeader(in);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->formatTag, 0xFFFE);
    EXPECT_EQ(h->formatChunkSize, 40u);
    EXPECT_EQ(h->extensionSize, 22);
    EXPECT_EQ(h->validBitsPerSample, 24);
    EXPECT_EQ(h->bitsPerSample, 24);
    EXPECT_EQ(std::memcmp(h->subFormat, util::wave::KSDATAFORMAT_SUBTYPE_PCM, 16), 0);
}

TEST(ReadWaveHeader, OddListChunkIsSkippedWithItsPadByte) {
    std::string const plain = fileBytes(fixtures + "/s16-bitexact.wav");
    ASSERT_EQ(plain.substr(36, 4), "data") << "a 44-byte header without LIST";
    std::string const list = "LIST" + le32(7) + "INFOabc" + std::string(1, '\0');
    std::string bytes = plain.substr(0, 36) + list + plain.substr(36);
    uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    bytes.replace(4, 4, le32(riffSize));
    std::istringstream in(bytes);
    auto h = util::wave::readWaveHeader(in);
    ASSERT_TRUE(h);
    EXPECT_EQ(in.tellg(), std::streampos(36 + list.size() + 8));
    std::istringstream plainIn(plain);
    ASSERT_TRUE(util::wave::readWaveHeader(plainIn));
    EXPECT_EQ(plainIn.tellg(), std::streampos(44));
}

TEST(ReadWaveHeader, FormatChunkOfEighteenAndOfForty) {
    std::istringstream eighteen(riff(fmt(18) + "data" + le32(0)));
    auto h = util::wave::readWaveHeader(eighteen);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->extensionSize, 0);
    EXPECT_EQ(h->formatChunkSize, 18u);

    std::string ext = le16(0xFFFE) + le16(8) + le32(48000) + le32(48000 * 24) + le16(24) + le16(24) +
                      le16(22) + le16(20) + le32(0x3F) +
                      std::string(reinterpret_cast<char const*>(util::wave::KSDATAFORMAT_SUBTYPE_PCM), 16);
    std::istringstream forty(riff("fmt " + le32(40) + ext + "data" + le32(0)));
    h = util::wave::readWaveHeader(forty);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->validBitsPerSample, 20);
    EXPECT_EQ(h->channelMask, 0x3Fu);
    EXPECT_EQ(h->channels, 8);
}

TEST(ReadWaveHeader, NotRiffGivesNothingAndKeepsThePosition) {
    std::istringstream in("xxRIFX1234");
    in.seekg(2);
    EXPECT_FALSE(util::wave::readWaveHeader(in));
    EXPECT_TRUE(in.good());
    EXPECT_EQ(in.tellg(), std::streampos(2));
    std::istringstream shortText("RI");
    EXPECT_FALSE(util::wave::readWaveHeader(shortText));
}

struct BrokenCase {
    char const* name;
    std::string bytes;
    std::string condition;
};

class BrokenHeader : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenHeader, IsRefusedWithItsCondition) {
    EXPECT_EQ(failureOf(GetParam().bytes), "assertion failure: " + GetParam().condition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenHeader,
    ::testing::Values(
        BrokenCase{"DataBeforeFormat", riff("data" + le32(0) + fmt(16)), "format chunk present"},
        BrokenCase{"NoData", riff(fmt(16)), "successful get()"},
        BrokenCase{"CutInChunkHeader", riff(fmt(16) + "da"), "successful get()"},
        BrokenCase{"CutInRiffSize", "RIFF\x10", "successful get()"},
        BrokenCase{"CutInFormat", riff("fmt " + le32(16) + le16(1) + le16(2)), "successful get()"},
        BrokenCase{"FormatSizeSeventeen", riff(fmt(17) + "data" + le32(0)), "valid format chunk size"},
        BrokenCase{"ExtensionSizeMismatch", riff(fmt(18, 1, 4) + "data" + le32(0)),
                   "valid format chunk extension size"},
        BrokenCase{"ExtensionTooSmall", riff(fmt(28, 0xFFFE, 10) + "data" + le32(0)),
                   "valid format chunk extension size"},
        BrokenCase{"CutInExtension", riff("fmt " + le32(40) + fmt(18, 0xFFFE, 22).substr(8) + le16(24)),
                   "successful get()"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(CreateWaveHeader, PlainAndExtensibleFields) {
    util::wave::RIFFChunk h;
    util::wave::createWaveHeader(16, 48000, 2, 48000, 1, h);
    EXPECT_EQ(h.blockAlign, 4);
    EXPECT_EQ(h.avgBytesPerSec, 192000u);
    EXPECT_EQ(h.formatChunkSize, 18u);
    EXPECT_EQ(h.riffSize, 38u + 192000u);
    EXPECT_EQ(std::memcmp(h.formType, "WAVE", 4), 0);

    util::wave::RIFFChunk e;
    util::wave::createWaveHeader(24, 48000, 8, 0, 0xFFFE, e);
    EXPECT_EQ(e.blockAlign, 24);
    EXPECT_EQ(e.extensionSize, 22);
    EXPECT_EQ(e.formatChunkSize, 40u);
    EXPECT_EQ(e.riffSize, 60u);
    EXPECT_EQ(e.validBitsPerSample, 24);
}

TEST(WriteWaveHeader, RefusesInconsistentSizes) {
    util::wave::RIFFChunk h;
    util::wave::createWaveHeader(16, 48000, 2, 10, 1, h);
    h.extensionSize = 10;
    h.formatChunkSize = 28;
    std::ostringstream out;
    try {
        util::wave::writeWaveHeader(out, h);
        FAIL();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: supported extension size");
    }
    h.formatChunkSize = 40;
    std::ostringstream out2;
    try {
        util::wave::writeWaveHeader(out2, h);
        FAIL();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: correct format chunk size");
    }
}

// Writes a header and its samples, then asks the outside readers.
class WrittenHeader : public ::testing::Test {
protected:
    std::string write(unsigned short bits, unsigned short channels, unsigned int frames, unsigned short tag,
                      std::size_t expectedHeaderSize) {
        util::wave::RIFFChunk h;
        util::wave::createWaveHeader(bits, 48000, channels, frames, tag, h);
        std::ostringstream out;
        util::wave::writeWaveHeader(out, h);
        EXPECT_EQ(out.str().size(), expectedHeaderSize);
        std::string const path = (root.root() / ("w" + std::to_string(bits) + ".wav")).string();
        TempRootGuard::writeFile(path, out.str() + std::string(std::size_t(frames) * h.blockAlign, '\x01'));
        std::istringstream back(out.str());
        auto read = util::wave::readWaveHeader(back);
        EXPECT_TRUE(read);
        if (read) {
            EXPECT_EQ(read->formatChunkSize, h.formatChunkSize);
        }
        return path;
    }
    std::string ffprobe(std::string const& path) {
        return run("ffprobe -v error -show_entries stream=sample_rate,channels,duration_ts -of "
                   "default=noprint_wrappers=1 '" +
                   path + "'");
    }
    TempRootGuard root;
};

TEST_F(WrittenHeader, PcmIs46BytesAndReadByFfprobeAndPythonWave) {
    std::string const path = write(16, 2, 48000, 1, 46);
    EXPECT_EQ(ffprobe(path), "sample_rate=48000\nchannels=2\nduration_ts=48000\n");
    std::string const script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1])\n"
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\n";
    EXPECT_EQ(run(std::string(WTQXUTIL_PYTHON) + " -c '" + script + "' '" + path + "'"), "2 2 48000 48000\n");
}

TEST_F(WrittenHeader, ExtensibleIs68BytesAndReadByFfprobe) {
    std::string const path = write(24, 8, 4800, 0xFFFE, 68);
    EXPECT_EQ(ffprobe(path), "sample_rate=48000\nchannels=8\nduration_ts=4800\n");
}

} // namespace
