/*
 * Answers questions about media formats and describes how a picture lies in memory. The small
 * lookups turn a width, bit rate, sample rate or callback name into a fixed answer.
 * getActualFrameSize gives the byte size, stride and start offset for a few pixel codes, while
 * initFrame fills a frame_tt with plane pointers and strides over a buffer the caller owns. Both
 * choose the layout by four-character code and return 0 for a code they do not know, so the result
 * has to be checked.
 */
#include <streaming_common/McHelper.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// The parameter is an array of exactly five chars, four letters and the terminator, so a code of
// another length does not compile.
constexpr uint32_t fcc(const char (&s)[5]) {
    return mc::fourcc(s);
}

bool oneOf(uint32_t code, std::initializer_list<uint32_t> codes) {
    for (uint32_t c : codes)
        if (c == code)
            return true;
    return false;
}

// Pointer sums done on addresses, so a layout can be described before any buffer exists.
inline uint8_t* at(uint8_t* base, long long bytes) {
    // Unsigned addition wraps around, so a negative distance still moves the address back.
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(bytes));
}

// 1080 becomes 1088, and 1088 stays as it is.
int roundUp16(int v) {
    return (v + 15) / 16 * 16;
}
} // namespace

// The width alone decides: 1280 gives 11, 1440 and above give 9. Height and frame rate are
// ignored.
int McHelper::getVideoType(int width, int, double) {
    if (width <= 320)
        return 1;
    if (width <= 1279)
        return 2;
    if (width < 1440)
        return 11;
    return 9;
}

// The result is the one-based position in the table, so the order of the entries matters: 6 gives
// 1, 128 gives 19, 1024 gives 31. A rate that is not listed, such as 100, gives -1.
int McHelper::audioBitRate2Index(int kbps) {
    static const int table[] = {6,  7,   8,   10,  12,  14,  16,  20,  24,  28,  32,  40,  48,  56,  64,  80,
                                96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640, 768, 896, 1024};
    for (unsigned i = 0; i < sizeof table / sizeof table[0]; ++i)
        if (table[i] == kbps)
            return static_cast<int>(i) + 1;
    return -1;
}

bool McHelper::isValidAudioSampleRate(int hz) {
    static const int rates[] = {8000,  11025, 12000, 16000, 22050, 24000,
                                32000, 44100, 48000, 64000, 88200, 96000};
    for (int r : rates)
        if (r == hz)
            return true;
    return false;
}

// Functions come back as void*, so the caller must cast to the exact signature behind that name
// before calling. A null or unknown name gives null.
void* McHelper::get_rc(const char* name) {
    if (!name)
        return nullptr;
    if (!std::strcmp(name, "err_printf"))
        return reinterpret_cast<void*>(&McHelper::error_printf);
    if (!std::strcmp(name, "prg_printf"))
        return reinterpret_cast<void*>(&McHelper::progress_printf);
    if (!std::strcmp(name, "wrn_printf"))
        return reinterpret_cast<void*>(&McHelper::warn_printf);
    if (!std::strcmp(name, "inf_printf"))
        return reinterpret_cast<void*>(&McHelper::info_printf);
    if (!std::strcmp(name, "yield"))
        return reinterpret_cast<void*>(&McHelper::yield);
    return nullptr;
}

int McHelper::getActualFrameSize(int width, int height, unsigned long fourcc, int* stride, int* offset) {
    // These defaults are what an unknown code reports: stride equal to the width, offset 0 and
    // size 0.
    int s = width, o = 0, size = 0;
    const uint32_t code = static_cast<uint32_t>(fourcc);
    if (code == fcc("v210")) {
        // Six pixels take 16 bytes and a row is padded to a multiple of 128. Width 1280 gives 3413
        // bytes, padded to 3456; width 1920 gives 5120, which already fits.
        s = (16 * width / 6 + 127) / 128 * 128;
        size = s * height;
    } else if (oneOf(code, {fcc("I420"), fcc("YV12")})) {
        size = width * height * 12 / 8;
    } else if (code == fcc("BGR3")) {
        // The rows are stored bottom-up, so the offset points at the last row in memory and the
        // stride walks back. 1920x1080 gives stride -5760 and offset 5760 * 1079 = 6215040.
        s = -3 * width;
        o = 3 * width * (height - 1);
        size = 3 * width * height;
    } else if (oneOf(code, {fcc("BGR4"), fcc("BGRA")})) {
        s = -4 * width;
        o = 4 * width * (height - 1);
        size = 4 * width * height;
    } else if (oneOf(code, {fcc("YUYV"), fcc("UYVY")})) {
        s = 2 * width;
        size = 2 * width * height;
    }
    if (stride)
        *stride = s;
    if (offset)
        *offset = o;
    return size;
}

int McHelper::initFrame(frame_tt* frame, unsigned fourcc, int width, int height, unsigned char* buffer,
                        int flip, int stride) {
    if (!frame)
        return 0;
    const uint32_t code = fourcc;
    // The sign is dropped because flip decides the direction here; a negative stride from
    // getActualFrameSize can therefore be passed in.
    const int W = width, H = height, s = std::abs(stride);
    uint8_t* P = buffer;
    int planes = 0;
    int lines[3] = {H, 0, 0};
    // The second and third planes start from what the frame already holds. A packed code never
    // writes them back, so the caller's old values stay in place.
    uint8_t* p1 = frame->plane[1];
    uint8_t* p2 = frame->plane[2];
    int s0 = s, s1 = frame->stride[1], s2 = frame->stride[2];

    static const uint32_t packed[] = {fcc("Y210"), fcc("v210"), fcc("Y410"), fcc("Y211"), fcc("YUY2"),
                                      fcc("BGR3"), fcc("BGR4"), fcc("R555"), fcc("R565"), fcc("Y216"),
                                      fcc("Y416"), fcc("BGRA"), fcc("VUYA"), fcc("ARGB"), fcc("R32C"),
                                      fcc("R24C"), fcc("Y41P"), fcc("AYUV"), fcc("YUYV"), fcc("VYUY"),
                                      fcc("UYVY"), fcc("argb"), fcc("YuYv"), fcc("UyVy")};
    bool isPacked = false;
    for (uint32_t c : packed)
        isPacked = isPacked || c == code;

    if (oneOf(code, {fcc("NV12"), fcc("NV21")})) {
        planes = 2, p1 = at(P, 1LL * W * H), p2 = nullptr, s1 = W, lines[1] = H / 2;
    } else if (oneOf(code, {fcc("P010"), fcc("P016")})) {
        planes = 2, p1 = at(P, 2LL * W * H), p2 = nullptr, s0 = 2 * W, s1 = 2 * W, lines[1] = H / 2;
    } else if (oneOf(code, {fcc("P210"), fcc("P216")})) {
        planes = 2, p1 = at(P, 2LL * W * H), p2 = nullptr, s0 = 2 * W, s1 = 2 * W, lines[1] = H;
    } else if (code == fcc("NV24")) {
        planes = 2, p1 = at(P, 1LL * W * H), p2 = nullptr, s1 = 2 * W, lines[1] = H;
    } else if (oneOf(code, {fcc("I420"), fcc("YV12"), fcc("IYUV")})) {
        // Planes are numbered by their place in memory, whichever chroma comes first for the code.
        // At 1920x1080 they start at 0, 2073600 and 2592000.
        planes = 3, p1 = at(P, 1LL * W * H), p2 = at(p1, 1LL * (W / 2) * (H / 2));
        s1 = s2 = W / 2, lines[1] = lines[2] = H / 2;
    } else if (oneOf(code, {fcc("I422"), fcc("YV16")})) {
        planes = 3, p1 = at(P, 1LL * W * H), p2 = at(p1, 1LL * (W / 2) * H);
        s1 = s2 = W / 2, lines[1] = lines[2] = H;
    } else if (oneOf(code, {fcc("YV24"), fcc("I444")})) {
        planes = 3, p1 = at(P, 1LL * W * H), p2 = at(P, 2LL * W * H);
        s1 = s2 = W, lines[1] = lines[2] = H;
    } else if (oneOf(code, {fcc("YVU9"), fcc("YUV9")})) {
        planes = 3, p1 = at(P, 1LL * W * H), p2 = at(p1, 1LL * (W / 4) * (H / 4));
        s1 = s2 = W / 4, lines[1] = lines[2] = H / 4;
    } else if (oneOf(code, {fcc("IMC1"), fcc("IMC3")})) {
        // The plane heights are padded to 16 lines, but the line counts used for flipping are not.
        // For height 1080, R is 1088 and R2 is 544, so the third plane starts 1632 rows in.
        const int R = roundUp16(H), R2 = roundUp16(H / 2);
        planes = 3, p1 = at(P, 1LL * R * W), p2 = at(P, 1LL * (R + R2) * W);
        s1 = s2 = W, lines[1] = lines[2] = H / 2;
    } else if (oneOf(code, {fcc("IMC2"), fcc("IMC4")})) {
        // The two chroma planes share rows side by side: the third starts half a row after the
        // second, and both step by the full width.
        planes = 3, p1 = at(P, 1LL * W * H), p2 = at(p1, W / 2);
        s1 = s2 = W, lines[1] = lines[2] = H / 2;
    } else if (oneOf(code, {fcc("W009"), fcc("W010"), fcc("W011"), fcc("W012"), fcc("W016")})) {
        // Samples take two bytes, so a chroma row of W / 2 samples is W bytes long.
        planes = 3, p1 = at(P, 2LL * W * H), p2 = at(P, 2LL * (1LL * W * H + (W / 2) * (H / 2)));
        s0 = 2 * W, s1 = s2 = W, lines[1] = lines[2] = H / 2;
    } else if (oneOf(code, {fcc("W209"), fcc("W210"), fcc("W211"), fcc("W212"), fcc("W216")})) {
        planes = 3, p1 = at(P, 2LL * W * H), p2 = at(P, 3LL * W * H);
        s0 = 2 * W, s1 = s2 = W, lines[1] = lines[2] = H;
    } else if (oneOf(code, {fcc("W409"), fcc("W410"), fcc("W411"), fcc("W412"), fcc("W416")})) {
        planes = 3, p1 = at(P, 2LL * W * H), p2 = at(P, 4LL * W * H);
        s0 = s1 = s2 = 2 * W, lines[1] = lines[2] = H;
    } else if (isPacked) {
        planes = 1;
    } else {
        // Leaving before the first write keeps the caller's frame unchanged for an unknown code.
        return 0;
    }

    frame->width = W;
    frame->height = H;
    frame->four_cc = code;
    frame->plane[0] = P;
    frame->stride[0] = s0;
    if (planes >= 2) {
        frame->plane[1] = p1;
        frame->stride[1] = s1;
        frame->plane[2] = p2;
        if (planes == 3)
            frame->stride[2] = s2;
    }
    if (flip) {
        for (int i = 0; i < planes; ++i) {
            if (!frame->plane[i])
                continue;
            // Each plane now starts at its last line and walks upwards. A 1920x1080 first plane
            // with stride 1920 moves by 1079 * 1920 = 2071680 bytes and gets stride -1920. The
            // pointer must move before the stride changes sign.
            frame->plane[i] = at(frame->plane[i], 1LL * (lines[i] - 1) * frame->stride[i]);
            frame->stride[i] = -frame->stride[i];
        }
    }
    return 1;
}
