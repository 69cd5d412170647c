// The frame-memory and logo test patterns, and the per-port control that puts a capture task's
// quarter-size frames into the frame memory (two buffers per port, written and shown in turn).
#include <cardcmd/Benchmark.h>
#include <cardcmd/CCommandIf.h>
#include <cardcmd/FrameMemory.h>

#include <immintrin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Draws numbered test pictures and loads them into the card, and turns captured pictures into full
// frame-memory images. The two fill functions redraw one aligned scratch image per index and hand
// it to the video interface. The controller must pass Init before SetMezzanine accepts frames; an
// accepted frame is placed or doubled into m_Frame, written to one of two buffers and then
// selected with send_xpoint. Detach merely closes the gate, while Release also gives up the image
// and the references.
unsigned char* alignedImage(size_t size) {
    void* p = nullptr;
    return posix_memalign(&p, 1024, size) == 0 ? static_cast<unsigned char*>(p) : nullptr;
}

// A square of side pixels in colour 0x00RRGGBB, stored B, G, R, 0.
void square(unsigned char* image, int width, int column, int row, int side, std::uint32_t colour) {
    // Nothing is clipped, so the caller must keep the whole square inside the image; width is the
    // row length in pixels.
    for (int y = row; y < row + side; ++y)
        for (int x = column; x < column + side; ++x) {
            unsigned char* p = image + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<unsigned char>(colour);
            p[1] = static_cast<unsigned char>(colour >> 8);
            p[2] = static_cast<unsigned char>(colour >> 16);
            p[3] = 0;
        }
}

// Each source pixel is copied whole as 32 bits into a 2 by 2 block: pixel x=3, y=5 lands in
// columns 6 and 7 of rows 10 and 11.
void doubleBytewise(unsigned char* dst, const unsigned char* src) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(src);
    auto* d = reinterpret_cast<std::uint32_t*>(dst);
    for (int y = 0; y < MEZZANINE_HEIGHT; ++y) {
        const std::uint32_t* in = s + static_cast<size_t>(y) * MEZZANINE_WIDTH;
        std::uint32_t* out0 = d + static_cast<size_t>(2 * y) * FM_WIDTH;
        std::uint32_t* out1 = out0 + FM_WIDTH;
        for (int x = 0; x < MEZZANINE_WIDTH; ++x) {
            out0[2 * x] = out0[2 * x + 1] = in[x];
            out1[2 * x] = out1[2 * x + 1] = in[x];
        }
    }
}

// Four source pixels (16 bytes) become eight (32 bytes), stored on both destination rows.
__attribute__((target("avx2"))) void doubleShuffled(unsigned char* dst, const unsigned char* src) {
    for (int y = 0; y < MEZZANINE_HEIGHT; ++y) {
        const unsigned char* in = src + static_cast<size_t>(y) * MEZZANINE_WIDTH * 4;
        unsigned char* out0 = dst + static_cast<size_t>(2 * y) * FM_WIDTH * 4;
        unsigned char* out1 = out0 + FM_WIDTH * 4;
        for (int x = 0; x < MEZZANINE_WIDTH * 4; x += 16) {
            // The aligned load needs a 16-byte aligned source, which SetMezzanine checks before
            // choosing this path; the 32-byte aligned stores rely on m_Frame starting at a
            // multiple of 1024.
            const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(in + x));
            // With pixels a b c d in v, the low unpack gives a a b b and the high one c c d d, so
            // twice holds a a b b c c d d.
            const __m256i twice = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi32(v, v)),
                                                          _mm_unpackhi_epi32(v, v), 1);
            _mm256_store_si256(reinterpret_cast<__m256i*>(out0 + 2 * x), twice);
            _mm256_store_si256(reinterpret_cast<__m256i*>(out1 + 2 * x), twice);
        }
    }
}

} // namespace

void DrawFrameMemoryPattern(unsigned char* image, int index) {
    static const std::uint32_t colours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                             0x00FFFF, 0xFF00FF, 0x7F7F7F, 0x000000};
    memset(image, 0xFF, FM_IMAGE_SIZE);
    // Neighbouring indexes touch without overlapping: index 0 covers columns 610 to 709 and index
    // 7 covers 1310 to 1409.
    square(image, FM_WIDTH, 610 + 100 * index, 490, 100, colours[index & 7]);
}

// Indexes 0 to 99 walk clockwise round a closed ring, 25 squares to a side, starting at column 25,
// row 25. Index 30 gives k = 5, so column 275, row 75 and colour 0x003200. The brightest step is
// 24 * 0x0A = 0xF0, which stays within its colour byte.
void DrawLogoPattern(unsigned char* image, int index) {
    memset(image, 0xFF, LOGO_IMAGE_SIZE);
    int column, row;
    std::uint32_t colour;
    if (index < 25) {
        column = 25 + 10 * index;
        row = 25;
        colour = static_cast<std::uint32_t>(index) * 0x0A0000;
    } else if (index < 50) {
        const int k = index - 25;
        column = 275;
        row = 25 + 10 * k;
        colour = static_cast<std::uint32_t>(k) * 0x000A00;
    } else if (index < 75) {
        const int k = index - 50;
        column = 275 - 10 * k;
        row = 275;
        colour = static_cast<std::uint32_t>(k) * 0x00000A;
    } else {
        const int k = index - 75;
        column = 25;
        row = 275 - 10 * k;
        colour = static_cast<std::uint32_t>(k) * 0x0A0A00;
    }
    square(image, LOGO_WIDTH, column, row, 10, colour);
}

int FillFrameMemoryPattern(const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video) {
    if (!video)
        return -1;
    unsigned char* image = alignedImage(FM_IMAGE_SIZE);
    if (!image)
        return -1;
    int result = 0;
    for (int i = 0; i < 8; ++i) {
        DrawFrameMemoryPattern(image, i);
        int status = 0;
        result = video->SetFrameMemoryData(image, FM_IMAGE_SIZE, &status, i);
    }
    free(image);
    return result;
}

int FillLogoPattern(const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video) {
    if (!video)
        return -1;
    unsigned char* image = alignedImage(LOGO_IMAGE_SIZE);
    if (!image)
        return -1;
    int result = 0;
    for (int i = 0; i < 100; ++i) {
        DrawLogoPattern(image, i);
        int status = 0;
        result = video->SetLOGOData(image, LOGO_IMAGE_SIZE, &status, i);
    }
    free(image);
    return result;
}

CFrameMemoryCtrl::~CFrameMemoryCtrl() {
    free(m_Frame);
}

int CFrameMemoryCtrl::Init(CCommandIf* owner, const boost::shared_ptr<J4Avio::IJ4AvioVideo>& video, int port,
                           int base, int mode) {
    // Two consecutive buffers are used, so base may be at most 6, giving buffers 6 and 7.
    if (!owner || !video || port < 0 || port >= 4 || base < 0 || base + 1 > 7) {
        printf("CFrameMemoryCtrl::%s: Invalid parameter\n", "Init");
        return -1;
    }
    if (!m_Frame)
        m_Frame = alignedImage(FM_IMAGE_SIZE);
    m_Port = port;
    m_Base = base;
    m_Mode = mode;
    m_Toggle = 0;
    m_Owner = owner;
    m_Video = video;
    m_Ready = 1;
    return 0;
}

int CFrameMemoryCtrl::SetMezzanine(const void* frame, int size, int width, int height) {
    if (!m_Ready || !m_Owner || !m_Video || !m_Frame) {
        printf("CFrameMemoryCtrl::%s: Not ready\n", "SetMezzanine");
        return -1;
    }
    if (!frame || size != MEZZANINE_SIZE || width != MEZZANINE_WIDTH || height != MEZZANINE_HEIGHT) {
        printf("CFrameMemoryCtrl::%s: Not supported parameter\n", "SetMezzanine");
        return -1;
    }
    const auto* src = static_cast<const unsigned char*>(frame);
    // Mode 0 shows the picture unscaled in the top left corner of a black image; other modes
    // double it in both directions.
    if (m_Mode == 0) {
        memset(m_Frame, 0, FM_IMAGE_SIZE);
        for (int y = 0; y < MEZZANINE_HEIGHT; ++y)
            memcpy(m_Frame + static_cast<size_t>(y) * FM_WIDTH * 4,
                   src + static_cast<size_t>(y) * MEZZANINE_WIDTH * 4, MEZZANINE_WIDTH * 4);
    } else if (reinterpret_cast<std::uintptr_t>(src) % 16 == 0 && __builtin_cpu_supports("avx2")) {
        doubleShuffled(m_Frame, src);
    } else {
        doubleBytewise(m_Frame, src);
    }
    // The picture goes into the buffer that was not selected last and the port is switched
    // afterwards, so the output does not show a half-written image. With base 2, successive frames
    // use 2, 3, 2.
    const int buffer = m_Base + m_Toggle;
    g_bench.Mark(13, static_cast<unsigned>(buffer));
    int status = 0;
    m_Video->SetFrameMemoryData(m_Frame, FM_IMAGE_SIZE, &status, buffer);
    g_bench.Mark(13, 0);
    const int result = send_xpoint(m_Owner, 9, g_FrameMemorySelect, m_Port, buffer);
    m_Toggle = (m_Toggle + 1) % 2;
    return result;
}

void CFrameMemoryCtrl::Release() {
    m_Ready = 0;
    free(m_Frame);
    // A null pointer here makes the destructor's free() a no-op and lets a later Init allocate a
    // new image.
    m_Frame = nullptr;
    m_Video.reset();
    m_Owner = nullptr;
}

int CFrameMemoryCtrl::Detach() {
    m_Ready = 0;
    return 0;
}
