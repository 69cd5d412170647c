// The WAV reader of audio_out against files ffmpeg wrote (and headers written here for the forms
// ffmpeg does not write canonically): 16-bit samples as 0, low, high in the first two areas with the
// others silent, 24-bit samples unchanged, 8-bit samples made signed, the refusals by header field,
// and the refill of the 1 MiB read buffer in the middle of a frame.
#include <cardcmd/Wav.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Room for one channel's area in bytes. At 3 bytes a sample it holds 2048 samples, more than the
// 1602 that the longest reads here ask for.
constexpr int AREA = 6144;

// Shared base of the reader tests: it writes WAV files into the temporary root, through ffmpeg or
// byte by byte, and opens them with the printed text captured.
class Wav : public testing_support::TempRoot {
protected:
    std::string path(const std::string& name) const { return (tempRoot.root() / name).string(); }
    void ffmpeg(const std::string& args) {
        const std::string line = "ffmpeg -nostdin -loglevel error -y " + args;
        ASSERT_EQ(0, std::system(line.c_str())) << line;
    }
    Bytes read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The canonical 44-byte header before the data.
    static Bytes canonical(int channels, int bits, const Bytes& data) {
        // Builds the header field by field at its fixed offsets. The size at byte 4 leaves out the
        // first 8 bytes of the file, hence 36 plus the data. For 2 channels of 16 bits the block
        // size at 32 is 4 and the byte rate at 28 is 192000. Values are copied in the host's byte
        // order, which fits the format on a little-endian machine.
        Bytes h(44 + data.size(), 0);
        auto put32 = [&](int at, std::uint32_t v) { memcpy(&h[static_cast<size_t>(at)], &v, 4); };
        auto put16 = [&](int at, std::uint16_t v) { memcpy(&h[static_cast<size_t>(at)], &v, 2); };
        memcpy(&h[0], "RIFF", 4);
        put32(4, static_cast<std::uint32_t>(36 + data.size()));
        memcpy(&h[8], "WAVEfmt ", 8);
        put32(16, 16);
        put16(20, 1);
        put16(22, static_cast<std::uint16_t>(channels));
        put32(24, 48000);
        put32(28, static_cast<std::uint32_t>(48000 * channels * bits / 8));
        put16(32, static_cast<std::uint16_t>(channels * bits / 8));
        put16(34, static_cast<std::uint16_t>(bits));
        memcpy(&h[36], "data", 4);
        put32(40, static_cast<std::uint32_t>(data.size()));
        std::copy(data.begin(), data.end(), h.begin() + 44);
        return h;
    }
    // Four areas of samples 3-byte samples, filled with a marker so that written silence shows.
    struct Areas {
        // The four areas lie one after another in a single block, AREA bytes apart, and p holds
        // their starts in the form WavReadSamples expects.
        explicit Areas(int samples) : bytes(4 * AREA, 0xAB) {
            for (int i = 0; i < 4; ++i)
                p[i] = bytes.data() + AREA * i;
            (void)samples;
        }
        Bytes bytes;
        unsigned char* p[4];
    };
    // WavInit has to come before WavOpen, so both are done here. The status goes out through
    // result, which leaves the return value for the text the reader printed.
    std::string open(WavStream& s, const std::string& name, int* result) {
        WavInit(&s);
        testing::internal::CaptureStdout();
        *result = WavOpen(&s, path(name).c_str());
        return testing::internal::GetCapturedStdout();
    }
};

// A 16-bit sample moves to the upper two bytes of its 3-byte slot: the file bytes 34 12 become 00
// 34 12. Channels 2 and 3 do not exist in the file and must be written as silence over the marker.
TEST_F(Wav, SixteenBitStereoFillsTheFirstTwoAreasAsZeroLowHigh) {
    // -bitexact keeps ffmpeg from adding a LIST chunk, so the data chunk directly follows the
    // format fields, as the reader requires.
    ffmpeg("-f lavfi -i \"aevalsrc=0.8*sin(440*2*PI*t)|0.3*sin(1000*2*PI*t):s=48000:d=0.2\" -c:a pcm_s16le "
           "-bitexact " +
           path("s16.wav"));
    ffmpeg("-i " + path("s16.wav") + " -f s16le " + path("s16.raw"));
    const Bytes raw = read("s16.raw");
    WavStream s;
    int r;
    const std::string out = open(s, "s16.wav", &r);
    ASSERT_EQ(0, r) << out;
    EXPECT_NE(std::string::npos, out.find("NumChannels=2\nSampleRate=48000\n"));
    Areas a(1602);
    ASSERT_EQ(0, WavReadSamples(&s, 4, a.p, 1602));
    for (int i = 0; i < 1602; ++i) {
        for (int ch = 0; ch < 2; ++ch) {
            const unsigned char* d = a.p[ch] + 3 * i;
            ASSERT_EQ(0, d[0]);
            // A stereo frame takes 4 bytes in the file, so channel ch of sample i begins at 4 * i
            // + 2 * ch.
            ASSERT_EQ(raw[4 * static_cast<size_t>(i) + 2 * ch], d[1]) << i;
            ASSERT_EQ(raw[4 * static_cast<size_t>(i) + 2 * ch + 1], d[2]) << i;
        }
        for (int ch = 2; ch < 4; ++ch)
            ASSERT_EQ(0, a.p[ch][3 * i] | a.p[ch][3 * i + 1] | a.p[ch][3 * i + 2]);
    }
    // 1602 samples fill 4806 bytes, so the byte at that index is the first one the reader must
    // leave alone.
    EXPECT_EQ(0xAB, a.p[0][3 * 1602]) << "nothing beyond the frame";
    WavClose(&s);
}

// A frame is 4 x 3 = 12 bytes here, and channel ch of sample i starts at 12 * i + 3 * ch. The
// source already has the width of the areas, so its three bytes must arrive in the same order.
TEST_F(Wav, FourChannel24BitSamplesAreCopiedUnchanged) {
    ffmpeg("-f lavfi -i "
           "\"aevalsrc=0.9*sin(300*2*PI*t)|0.5*sin(500*2*PI*t)|-0.7*sin(700*2*PI*t)|0.2:s=48000:d=0.1\" "
           "-f s24le -c:a pcm_s24le " +
           path("s24.raw"));
    const Bytes raw = read("s24.raw");
    write("s24.wav", canonical(4, 24, raw));
    WavStream s;
    int r;
    open(s, "s24.wav", &r);
    ASSERT_EQ(0, r);
    Areas a(1601);
    ASSERT_EQ(0, WavReadSamples(&s, 4, a.p, 1601));
    for (int i = 0; i < 1601; ++i)
        for (int ch = 0; ch < 4; ++ch)
            ASSERT_EQ(0, memcmp(a.p[ch] + 3 * i, &raw[12 * static_cast<size_t>(i) + 3 * ch], 3))
                << i << " " << ch;
    WavClose(&s);
}

// Unsigned samples have their middle at 0x80, and taking that away makes them signed: 00 becomes
// 80, FF becomes 7F, 80 becomes 00 and 7F becomes FF. The file alternates the channels, so the
// first gets 00 and FF and the second 80 and 7F. The two frames present are delivered even though
// the call returns -10.
TEST_F(Wav, EightBitSamplesBecomeSignedInTheTopByte) {
    write("u8.wav", canonical(2, 8, Bytes{0x00, 0x80, 0xFF, 0x7F}));
    WavStream s;
    int r;
    open(s, "u8.wav", &r);
    ASSERT_EQ(0, r);
    Areas a(2);
    testing::internal::CaptureStdout();
    // Two frames are in the file: asking for more ends the reading once its bytes run out.
    EXPECT_EQ(-10, WavReadSamples(&s, 4, a.p, 3));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ((Bytes{0, 0, 0x80, 0, 0, 0x7F}), Bytes(a.p[0], a.p[0] + 6));
    EXPECT_EQ((Bytes{0, 0, 0x00, 0, 0, 0xFF}), Bytes(a.p[1], a.p[1] + 6));
    WavClose(&s);
}

// Each case overwrites a few bytes of a good header at one offset, so that a single field causes
// the refusal. The result is -2 in each case and the message tells which field it was. Numbers are
// given low byte first, as in {32, 0} for 32 bits.
TEST_F(Wav, RefusedHeaders) {
    ffmpeg("-f lavfi -i \"sine=frequency=440:sample_rate=48000:duration=0.05\" -ac 2 " + path("list.wav"));
    ffmpeg("-f lavfi -i \"sine=frequency=440:sample_rate=48000:duration=0.05\" -ac 1 -bitexact " +
           path("mono.wav"));
    const Bytes good = canonical(2, 16, Bytes(64, 1));
    struct Case {
        const char* name;
        int at;
        Bytes bytes;
        const char* message;
    };
    const Case cases[] = {
        {"riff", 0, {'R', 'I', 'F', 'X'}, "Cannot find RIFF\n"},
        {"wave", 8, {'W', 'A', 'V', 'X'}, "Cannot find WAVE\n"},
        {"fmt", 12, {'f', 'm', 't', 'x'}, "Cannot find fmt \n"},
        {"data", 36, {'L', 'I', 'S', 'T'}, "Cannot find data\n"},
        {"bits32", 34, {32, 0}, "Bit per sample 32\n"},
        {"bits12", 34, {12, 0}, "Bit per sample 12\n"},
        {"channels3", 22, {3, 0}, "Channels 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the good header, so that changes do not pile up from case to case.
        Bytes b = good;
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + c.at);
        write(std::string(c.name) + ".wav", b);
        WavStream s;
        int r;
        const std::string out = open(s, std::string(c.name) + ".wav", &r);
        EXPECT_EQ(-2, r);
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        WavClose(&s);
    }
    WavStream s;
    int r;
    // ffmpeg's own header carries a LIST chunk before the data.
    EXPECT_NE(std::string::npos, open(s, "list.wav", &r).find("Cannot find data\n"));
    EXPECT_EQ(-2, r);
    EXPECT_NE(std::string::npos, open(s, "mono.wav", &r).find("Channels 1\n"));
    EXPECT_EQ(-2, r);
    // Twenty bytes end inside the 44-byte header.
    write("short.wav", Bytes(good.begin(), good.begin() + 20));
    open(s, "short.wav", &r);
    EXPECT_EQ(-2, r);
    open(s, "missing.wav", &r);
    EXPECT_EQ(-2, r);
    WavInit(&s);
    // A null path is a wrong argument and gives -1, unlike a file that cannot be opened, which
    // gives -2.
    EXPECT_EQ(-1, WavOpen(&s, nullptr));
}

// One call takes 1602 x 4 = 6408 bytes. 163 calls use 1044504 bytes of the buffer, so the 164th
// finds 4072 there, 1018 samples, and must take the other 584 from the refill. A lost or repeated
// byte at that point would shift the samples that follow and show as a difference.
TEST_F(Wav, FramesGoOnAcrossTheReadBufferRefill) {
    // 300000 frames of 4 bytes: the 1 MiB buffer ends inside the 164th frame of 1602 samples.
    ffmpeg("-f lavfi -i \"aevalsrc=0.8*sin(440*2*PI*t)|0.3*sin(1000*2*PI*t):s=48000:d=6.25\" -c:a pcm_s16le "
           "-bitexact " +
           path("long.wav"));
    const Bytes wav = read("long.wav");
    ASSERT_EQ(44u + 300000u * 4, wav.size());
    WavStream s;
    int r;
    open(s, "long.wav", &r);
    ASSERT_EQ(0, r);
    Areas a(1602);
    testing::internal::CaptureStdout();
    int frames = 0;
    bool same = true;
    while (WavReadSamples(&s, 4, a.p, 1602) == 0) {
        // After the first difference the comparing stops, but the outer loop reads on, so the
        // count of frames is still checked.
        for (int i = 0; i < 1602 && same; ++i) {
            const size_t at = 44 + 4 * (static_cast<size_t>(frames) * 1602 + static_cast<size_t>(i));
            same = a.p[0][3 * i + 1] == wav[at] && a.p[0][3 * i + 2] == wav[at + 1] &&
                   a.p[1][3 * i + 1] == wav[at + 2] && a.p[1][3 * i + 2] == wav[at + 3];
        }
        ++frames;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(same) << "frame " << frames;
    // 300000 / 1602 gives 187 full frames. The 426 samples left over do not fill another, so the
    // call that meets them fails and ends the loop.
    EXPECT_EQ(300000 / 1602, frames);
    EXPECT_NE(std::string::npos, out.find("Size = 151424\n")) << out; // 1200000 - 1048576
    EXPECT_NE(std::string::npos, out.find("Size = 0\n"));
    WavClose(&s);
}

// No area list, no areas, no samples, or a null pointer among the areas: each gives -1 on an open
// stream. After WavClose even correct arguments give -1.
TEST_F(Wav, BadArguments) {
    write("ok.wav", canonical(2, 16, Bytes(64, 1)));
    WavStream s;
    int r;
    open(s, "ok.wav", &r);
    ASSERT_EQ(0, r);
    Areas a(10);
    EXPECT_EQ(-1, WavReadSamples(&s, 4, nullptr, 10));
    EXPECT_EQ(-1, WavReadSamples(&s, 0, a.p, 10));
    EXPECT_EQ(-1, WavReadSamples(&s, 4, a.p, 0));
    unsigned char* holes[4] = {a.p[0], nullptr, a.p[2], a.p[3]};
    EXPECT_EQ(-1, WavReadSamples(&s, 4, holes, 10));
    WavClose(&s);
    EXPECT_EQ(-1, WavReadSamples(&s, 4, a.p, 10));
}

} // namespace
