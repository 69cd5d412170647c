// Converts one whole video frame between pixel formats named by FOURCC codes ("UYVY", "VYUY", "I420",
// "YV12", "BGRA", "ARGB", "RGB3", "BGR3"), optionally to another size, through the codec layer. The
// capture channels turn BGRA card frames into UYVY with it, the file sources RGB, BGR and bitmaps.
#pragma once

#include <cstdint>
#include <memory>

namespace mc {
class PictureConverter;
}

// The codec layer's format number of a FOURCC (4, 7, 28, 43, 44, 47, 48); false for any other code.
bool getFormat(uint32_t fourcc, int& format);

class ColorspaceConverter {
public:
    ColorspaceConverter(uint32_t srcFourcc, uint32_t dstFourcc, int width, int height);
    ColorspaceConverter(uint32_t srcFourcc, uint32_t dstFourcc, int srcWidth, int srcHeight, int dstWidth,
                        int dstHeight);
    virtual ~ColorspaceConverter();

    // One whole frame from src into dst; false for a format outside the table or a null buffer.
    bool convert(unsigned char* src, unsigned char* dst);

private:
    std::unique_ptr<mc::PictureConverter> mConverter;
};
