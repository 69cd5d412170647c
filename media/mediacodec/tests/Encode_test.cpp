// The H.264 encoder on pictures already in its own format and size (I420 at the encode size), which it
// takes from the caller's memory: each picture's bytes are overwritten as soon as putFrame returns, as
// a capture reuses its buffers, and ffmpeg's decode of the access units must still give the pictures
// that were put, at the natural stride and at a padded one.
#include <fixtures/TempRoot.h>
#include <fixtures/media/MediaSupport.h>

#include <mediacodec/auxinfo.h>
#include <mediacodec/encode.h>
#include <mediacodec/frame.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

using namespace mediatest;

constexpr int W = 320, H = 240, Pictures = 12;

// Keeps every byte an encoder writes (the access units one after the other: an Annex B stream).
class AnnexB {
public:
    AnnexB() {
        std::memset(&mBs, 0, sizeof mBs);
        mBs.Buf_IO_struct = this;
        mBs.request = [](bufstream_tt* bs, uint32_t n) -> uint8_t* {
            AnnexB* s = self(bs);
            s->mRegion.resize(n);
            return s->mRegion.data();
        };
        mBs.confirm = [](bufstream_tt* bs, uint32_t n) {
            AnnexB* s = self(bs);
            s->bytes.insert(s->bytes.end(), s->mRegion.begin(), s->mRegion.begin() + n);
            return n;
        };
        mBs.auxinfo = [](bufstream_tt* bs, uint32_t, uint32_t id, void*, uint32_t) -> uint32_t {
            if (id == mc::AUX_VIDEO_AU)
                ++self(bs)->units;
            return 0;
        };
    }
    bufstream_tt* bs() { return &mBs; }
    std::vector<uint8_t> bytes;
    int units = 0;

private:
    static AnnexB* self(bufstream_tt* bs) { return static_cast<AnnexB*>(bs->Buf_IO_struct); }
    bufstream_tt mBs;
    std::vector<uint8_t> mRegion;
};

// Picture i: a diagonal ramp in Y moving with i, and chroma of its own, so that each picture differs
// from the next and from the bytes that overwrite it.
std::vector<uint8_t> picture(int i) {
    std::vector<uint8_t> p(static_cast<size_t>(W) * H * 3 / 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            p[static_cast<size_t>(y) * W + x] = static_cast<uint8_t>(32 + (x + y + 8 * i) % 192);
    std::memset(p.data() + W * H, 64 + 8 * i, W * H / 4);
    std::memset(p.data() + W * H * 5 / 4, 192 - 8 * i, W * H / 4);
    return p;
}

class LentPictures : public testing_support::TempRoot, public ::testing::WithParamInterface<int> {};

TEST_P(LentPictures, DecodeAsPutThoughTheCallersMemoryChangesAfterEachPut) {
    const int stride = GetParam(); // 0: the natural stride
    const int s = stride > 0 ? stride : W;
    mc::H264EncoderSettings settings;
    settings.width = W;
    settings.height = H;
    settings.frameRate = 25;
    settings.bitRate = 8000000;
    settings.videoType = 9;
    settings.threads = 1;
    settings.inputFourcc = mc::fourcc("I420");
    AnnexB out;
    std::unique_ptr<mc::H264Encoder> encoder = mc::H264Encoder::create(settings, out.bs());
    ASSERT_NE(encoder, nullptr);
    // The caller's one buffer, at its stride, refilled for every picture.
    std::vector<uint8_t> buffer(static_cast<size_t>(s) * H * 3 / 2);
    std::vector<std::vector<uint8_t>> put;
    for (int i = 0; i < Pictures; ++i) {
        put.push_back(picture(i));
        const std::vector<uint8_t>& p = put.back();
        for (int y = 0; y < H; ++y)
            std::memcpy(buffer.data() + static_cast<size_t>(y) * s, p.data() + static_cast<size_t>(y) * W, W);
        for (int plane = 0; plane < 2; ++plane)
            for (int y = 0; y < H / 2; ++y)
                std::memcpy(buffer.data() + static_cast<size_t>(s) * H +
                                static_cast<size_t>(plane) * (s / 2) * (H / 2) +
                                static_cast<size_t>(y) * (s / 2),
                            p.data() + W * H + static_cast<size_t>(plane) * (W / 2) * (H / 2) +
                                static_cast<size_t>(y) * (W / 2),
                            W / 2);
        ASSERT_EQ(encoder->putFrame(buffer.data(), stride), 0) << "picture " << i;
        std::memset(buffer.data(), 0xEB, buffer.size());
    }
    ASSERT_EQ(encoder->flush(), 0);
    EXPECT_EQ(out.units, Pictures);

    const std::string h264 = (tempRoot.root() / "tmp" / "lent.h264").string();
    const std::string raw = (tempRoot.root() / "tmp" / "lent.yuv").string();
    std::ofstream(h264, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.bytes.data()), std::streamsize(out.bytes.size()));
    int status = -1;
    runProgram(
        {Ffmpeg, "-v", "error", "-y", "-f", "h264", "-i", h264, "-f", "rawvideo", "-pix_fmt", "yuv420p", raw},
        &status);
    ASSERT_EQ(status, 0);
    const std::vector<uint8_t> decoded = readFile(raw);
    const size_t frame = static_cast<size_t>(W) * H * 3 / 2;
    ASSERT_EQ(decoded.size(), frame * Pictures);
    for (int i = 0; i < Pictures; ++i)
        EXPECT_GT(psnr(decoded.data() + frame * i, put[static_cast<size_t>(i)].data(), frame), 35.0)
            << "picture " << i;
}

INSTANTIATE_TEST_SUITE_P(Strides, LentPictures, ::testing::Values(0, W + 64));

} // namespace
