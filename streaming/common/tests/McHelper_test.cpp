// Codec helpers: presets, AAC tables, picture layouts and the host callbacks by name.
#include <streaming_common/McHelper.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(McHelper, VideoTypeByWidth) {
    // The widths sit on both sides of each step: 320 is the last of type 1, 1279 the last of type
    // 2 and 1439 the last of type 11. Height and frame rate stay fixed, so the width alone makes
    // the difference.
    const struct {
        int width;
        int type;
    } cases[] = {{320, 1}, {321, 2}, {1279, 2}, {1280, 11}, {1439, 11}, {1440, 9}, {1920, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(McHelper::getVideoType(c.width, 1080, 29.97), c.type) << c.width;
}

TEST(McHelper, AudioTables) {
    EXPECT_EQ(McHelper::audioBitRate2Index(6), 1);
    EXPECT_EQ(McHelper::audioBitRate2Index(96), 17);
    EXPECT_EQ(McHelper::audioBitRate2Index(1024), 31);
    // A rate between table entries gives -1 and is not rounded to the nearest one, so callers have
    // to check the index before using it.
    EXPECT_EQ(McHelper::audioBitRate2Index(100), -1);
    EXPECT_EQ(McHelper::audioBitRate2Index(0), -1);
    EXPECT_TRUE(McHelper::isValidAudioSampleRate(96000));
    EXPECT_TRUE(McHelper::isValidAudioSampleRate(8000));
    // Close to the common 44100 but not equal to it: rates must match exactly.
    EXPECT_FALSE(McHelper::isValidAudioSampleRate(44000));
    EXPECT_EQ(McHelper::droppedFrameRule(5, 0.5f), 0);
}

TEST(McHelper, CallbacksByExactName) {
    EXPECT_EQ(McHelper::get_rc("yield"), reinterpret_cast<void*>(&McHelper::yield));
    EXPECT_EQ(McHelper::get_rc("err_printf"), reinterpret_cast<void*>(&McHelper::error_printf));
    EXPECT_EQ(McHelper::get_rc("prg_printf"), reinterpret_cast<void*>(&McHelper::progress_printf));
    EXPECT_EQ(McHelper::get_rc("wrn_printf"), reinterpret_cast<void*>(&McHelper::warn_printf));
    EXPECT_EQ(McHelper::get_rc("inf_printf"), reinterpret_cast<void*>(&McHelper::info_printf));
    // Near misses: one letter too many, other case, one too few, empty, and a trailing blank. Each
    // has to give null, so neither prefix nor case-blind matching will do.
    for (const char* name : {"yield2", "Yield", "YIELD", "yiel", "", "err_printf "})
        EXPECT_EQ(McHelper::get_rc(name), nullptr) << name;
    EXPECT_EQ(McHelper::get_rc(nullptr), nullptr);
    // This assignment compiles only while get_rc keeps the signature of get_rc_tt.
    get_rc_tt callback = &McHelper::get_rc; // the shape the codec layer takes
    // The lookup returns an untyped pointer, so it is cast to a function type before the call.
    EXPECT_EQ(reinterpret_cast<int32_t (*)()>(callback("yield"))(), 0);
}

TEST(McHelper, ActualFrameSizes) {
    // The RGB rows are bottom-up: the stride is negative and the offset points at the last row,
    // 539 * 3840 = 2,069,760 for BGRA. A v210 row takes 128 bytes for each 48 pixels begun: 1280
    // pixels need 27 blocks, 3,456 bytes.
    const struct {
        const char* code;
        int w, h, stride, offset, size;
    } cases[] = {
        {"v210", 1920, 1080, 5120, 0, 5529600},      {"v210", 1280, 720, 3456, 0, 2488320},
        {"BGRA", 960, 540, -3840, 2069760, 2073600}, {"BGR4", 960, 540, -3840, 2069760, 2073600},
        {"BGR3", 960, 540, -2880, 1552320, 1555200}, {"I420", 960, 540, 960, 0, 777600},
        {"YV12", 960, 540, 960, 0, 777600},          {"UYVY", 960, 540, 1920, 0, 1036800},
        {"YUYV", 960, 540, 1920, 0, 1036800},        {"NV12", 960, 540, 960, 0, 0},
    };
    for (const auto& c : cases) {
        // Neither start value is an expected result, so both outputs must be written, even for
        // NV12, whose size is 0.
        int stride = 0, offset = -1;
        uint32_t code = uint32_t(uint8_t(c.code[0])) | uint32_t(uint8_t(c.code[1])) << 8 |
                        uint32_t(uint8_t(c.code[2])) << 16 | uint32_t(uint8_t(c.code[3])) << 24;
        EXPECT_EQ(McHelper::getActualFrameSize(c.w, c.h, code, &stride, &offset), c.size) << c.code;
        EXPECT_EQ(stride, c.stride) << c.code;
        EXPECT_EQ(offset, c.offset) << c.code;
    }
}

TEST(McHelper, FlippedI420PlanesReadBottomUp) {
    std::vector<unsigned char> buf(777600);
    unsigned char* P = buf.data();
    frame_tt f{};
    // The argument 1 before the stride asks for the flip. Each plane then starts at its last row
    // and has a negative stride.
    ASSERT_EQ(McHelper::initFrame(&f, mc::fourcc("I420"), 960, 540, P, 1, 960), 1);
    EXPECT_EQ(f.plane[0], P + 539 * 960);
    EXPECT_EQ(f.stride[0], -960);
    // Luma takes 960 * 540 = 518,400 bytes. A chroma plane has 270 rows of 480, so its last row
    // starts 269 * 480 bytes in.
    EXPECT_EQ(f.plane[1], P + 518400 + 269 * 480);
    EXPECT_EQ(f.stride[1], -480);
    EXPECT_EQ(f.plane[2], P + 518400 + 129600 + 269 * 480);
    EXPECT_EQ(f.stride[2], -480);
    EXPECT_EQ(f.width, 960);
    EXPECT_EQ(f.four_cc, mc::fourcc("I420"));
}

TEST(McHelper, FrameLayoutsByFormat) {
    std::vector<unsigned char> buf(4 * 64 * 32);
    unsigned char* P = buf.data();
    const int W = 64, H = 32;
    // With 64 x 32, luma takes 2,048 bytes at one byte a sample. IMC2 lays its chroma planes side
    // by side, at 2,048 and 2,080 with the full stride of 64, while I422 stacks them with stride
    // 32. P010 and the W formats use two bytes a sample, which doubles strides and offsets.
    const struct {
        const char* code;
        long p1, p2; // offsets from P, -1 for none, -2 for unchanged
        int s0, s1, s2;
    } cases[] = {
        {"NV12", W * H, -1, 64, 64, 7},
        {"P010", 2 * W * H, -1, 128, 128, 7},
        {"NV24", W * H, -1, 64, 128, 7},
        {"I422", W * H, W * H + (W / 2) * H, 64, 32, 32},
        {"I444", W * H, 2 * W * H, 64, 64, 64},
        {"YVU9", W * H, W * H + (W / 4) * (H / 4), 64, 16, 16},
        {"IMC1", 32 * W, (32 + 16) * W, 64, 64, 64},
        {"IMC2", W * H, W * H + W / 2, 64, 64, 64},
        {"W010", 2 * W * H, 2 * (W * H + (W / 2) * (H / 2)), 128, 64, 64},
        {"W210", 2 * W * H, 3 * W * H, 128, 64, 64},
        {"W410", 2 * W * H, 4 * W * H, 128, 128, 128},
        {"UYVY", -2, -2, 64, 5, 7},
    };
    for (const auto& c : cases) {
        frame_tt f{};
        unsigned char marker;
        // Recognisable values go in first, so a field that initFrame leaves alone can be told from
        // one it sets. UYVY keeps both markers and the strides 5 and 7; NV12 clears plane[2] but
        // keeps its stride of 7.
        f.plane[1] = f.plane[2] = &marker;
        f.stride[1] = 5;
        f.stride[2] = 7;
        uint32_t code = uint32_t(uint8_t(c.code[0])) | uint32_t(uint8_t(c.code[1])) << 8 |
                        uint32_t(uint8_t(c.code[2])) << 16 | uint32_t(uint8_t(c.code[3])) << 24;
        ASSERT_EQ(McHelper::initFrame(&f, code, W, H, P, 0, -64), 1) << c.code;
        EXPECT_EQ(f.plane[0], P) << c.code;
        // The stride passed in is -64, yet the rows come out positive: the flip argument sets the
        // direction, not the sign of the stride.
        EXPECT_EQ(f.stride[0], c.s0) << c.code;
        EXPECT_EQ(f.plane[1], c.p1 == -2 ? &marker : P + c.p1) << c.code;
        EXPECT_EQ(f.plane[2], c.p2 == -2 ? &marker : c.p2 == -1 ? nullptr : P + c.p2) << c.code;
        EXPECT_EQ(f.stride[1], c.s1) << c.code;
        EXPECT_EQ(f.stride[2], c.s2) << c.code;
    }
    frame_tt f{};
    // An unknown format is reported by the return value 0, where the known ones return 1.
    EXPECT_EQ(McHelper::initFrame(&f, mc::fourcc("XXXX"), W, H, P, 0, W), 0);
}

} // namespace
