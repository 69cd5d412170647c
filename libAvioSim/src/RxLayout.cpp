#include <avsim/RxLayout.h>

#include <J4Avio/J4AvioDef.h>

#include <cstring>

namespace avsim {

namespace {

inline std::uint8_t clip(int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// BT.601 in 16.16 fixed point; the luma and each chroma term are rounded down separately, as
// FFmpeg's converter does, so pictures match what the rest of the system gets from it.
inline void putPixel(std::uint8_t* out, int y, int d, int e) {
    const int yy = (76309 * (y - 16)) >> 16;
    out[0] = clip(yy + ((132201 * d) >> 16));                        // B
    out[1] = clip(yy + ((-25675 * d) >> 16) + ((-53279 * e) >> 16)); // G
    out[2] = clip(yy + ((104597 * e) >> 16));                        // R
    out[3] = 0xFF;
}

} // namespace

std::size_t uyvyToBgra(const std::uint8_t* uyvy, std::size_t bytes, std::uint8_t* bgra) {
    const std::size_t pairs = bytes / 4;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::uint8_t* p = uyvy + 4 * i;
        const int d = p[0] - 128;
        const int e = p[2] - 128;
        putPixel(bgra + 8 * i, p[1], d, e);
        putPixel(bgra + 8 * i + 4, p[3], d, e);
    }
    return pairs * 8;
}

std::size_t fillAudioArea(const std::uint8_t* pcm, std::size_t bytes, std::uint8_t* area) {
    std::size_t samples = bytes / 4;
    const std::size_t maxSamples = J4AVIO_AUDIO_STRIDE_24BIT / 3;
    if (samples > maxSamples)
        samples = maxSamples;
    const std::size_t length = samples * 3;
    std::memset(area, 0, J4AVIO_AREA_HEADER_SIZE);
    area[0] = 2;
    for (std::size_t ch = 0; ch < 2; ++ch) {
        std::uint8_t* desc = area + J4AVIO_AREA_DESC_OFFSET + J4AVIO_AREA_DESC_SIZE * ch;
        desc[0] = J4AVIO_AUDIO_FMT_24BIT;
        desc[J4AVIO_AREA_DESC_LENGTH] = static_cast<std::uint8_t>(length & 0xFF);
        desc[J4AVIO_AREA_DESC_LENGTH + 1] = static_cast<std::uint8_t>(length >> 8);
        std::uint8_t* block = area + J4AVIO_AREA_HEADER_SIZE + J4AVIO_AUDIO_STRIDE_24BIT * ch;
        for (std::size_t i = 0; i < samples; ++i) {
            const std::uint8_t* s = pcm + 4 * i + 2 * ch;
            block[3 * i] = 0;
            block[3 * i + 1] = s[0];
            block[3 * i + 2] = s[1];
        }
    }
    return J4AVIO_AREA_HEADER_SIZE + J4AVIO_AUDIO_STRIDE_24BIT + length;
}

void fillEmptyMetaArea(std::uint8_t* area) {
    std::memset(area, 0, J4AVIO_AREA_HEADER_SIZE);
}

} // namespace avsim
