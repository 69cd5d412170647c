// Pixel-format conversion and scaling of whole pictures (libswscale). Formats by FOURCC: "UYVY",
// "VYUY" (packed 4:2:2), "I420" and "YV12" (planar 4:2:0: Y, then U and V, or V and U, at half size),
// "BGRA", "ARGB", "RGB3" (R, G, B) and "BGR3" (B, G, R). Colours follow BT.601, video range on the
// YUV side and full range on the RGB side. Buffers hold one whole picture, rows top to bottom, with
// no padding between rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mc {

class PictureConverter {
public:
    PictureConverter(uint32_t srcFourcc, int srcWidth, int srcHeight, uint32_t dstFourcc, int dstWidth,
                     int dstHeight);
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // False when a format or a size is not supported; every conversion then fails.
    bool valid() const;
    // Converts one picture; false without a valid set-up or with a null buffer.
    bool convert(const uint8_t* src, uint8_t* dst);

    static bool supported(uint32_t fourcc);
    // Bytes of one picture in that format, 0 for a format or size that is not supported.
    static size_t frameBytes(uint32_t fourcc, int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace mc
