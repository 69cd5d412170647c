/*
 * Maps picture format codes to numeric format values and wraps an mc::PictureConverter, which is
 * set up once with both formats and sizes and then used for each picture.
 */
#include <streaming_common/ColorspaceConverter.h>

#include <mediacodec/PictureConverter.h>
#include <mediacodec/frame.h>

// Leaves format unchanged when the code is not in the table, so callers must check the result.
bool getFormat(uint32_t code, int& format) {
    static const struct {
        uint32_t code;
        int format;
    } table[] = {{mc::fourcc("UYVY"), 4},  {mc::fourcc("VYUY"), 7},  {mc::fourcc("I420"), 28},
                 {mc::fourcc("YV12"), 28}, {mc::fourcc("BGRA"), 43}, {mc::fourcc("ARGB"), 44},
                 {mc::fourcc("RGB3"), 47}, {mc::fourcc("BGR3"), 48}};
    for (const auto& row : table)
        if (row.code == code) {
            format = row.format;
            return true;
        }
    return false;
}

// Same size on both sides: converts without scaling.
ColorspaceConverter::ColorspaceConverter(uint32_t srcFourcc, uint32_t dstFourcc, int width, int height)
    : ColorspaceConverter(srcFourcc, dstFourcc, width, height, width, height) {}

ColorspaceConverter::ColorspaceConverter(uint32_t srcFourcc, uint32_t dstFourcc, int srcWidth, int srcHeight,
                                         int dstWidth, int dstHeight)
    : mConverter(new mc::PictureConverter(srcFourcc, srcWidth, srcHeight, dstFourcc, dstWidth, dstHeight)) {}

ColorspaceConverter::~ColorspaceConverter() = default;

// The buffers must match the formats and sizes given to the constructor, as no lengths are passed.
bool ColorspaceConverter::convert(unsigned char* src, unsigned char* dst) {
    return mConverter->convert(src, dst);
}
