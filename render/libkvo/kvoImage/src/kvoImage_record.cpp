// The image record: format codes, row layout, allocation and region copies.
#include <kvo/kvoImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Channels per layout base (code / 8) and bytes per element kind (code % 8).
const int32_t kChannels[6] = {1, 3, 4, 3, 4, 2};
const int32_t kBytes[8] = {1, 1, 2, 2, 4, 4, 4, 8};

// Returns 0 for every format outside these six, and loadKvoImageData and storeKvoImageData take
// that 0 as the sign to copy nothing.
int regionPixelBytes(int32_t type) {
    switch (type) {
    case KVO_PIXEL_TYPE_U8G:
        return 1;
    case KVO_PIXEL_TYPE_S16G:
        return 2;
    case KVO_PIXEL_TYPE_U8BGR:
    case KVO_PIXEL_TYPE_U8RGB:
        return 3;
    case KVO_PIXEL_TYPE_U8BGRA:
    case KVO_PIXEL_TYPE_U8RGBA:
        return 4;
    default:
        return 0;
    }
}

} // namespace

extern "C" {

// Fills in the sizes only; the caller or createKvoImage supplies the pixels. A type outside 0 to
// 47 is not refused: it gives a header with 0 channels, 0 bytes and therefore size 0.
kvoImage_t* createKvoImageHeader(int32_t width, int32_t height, int32_t type) {
    int32_t channels = 0;
    int32_t bytes = 0;
    if (type >= 0 && type <= 47) {
        // Type 33, for instance, splits into 33 / 8 = 4, which selects 4 channels, and 33 % 8 = 1,
        // which selects 1 byte per element.
        channels = kChannels[type / 8];
        bytes = kBytes[type % 8];
    }
    // Negative sizes and sizes beyond 32 bits cannot describe memory: they are refused like a failed
    // allocation instead of wrapping into a small or negative byte count.
    if (width < 0 || height < 0 || width > INT32_MAX - 15)
        return nullptr;
    // The row step is the width rounded up to a multiple of 16 and counts pixels, not bytes: width
    // 17 gives 32, width 16 stays 16. The width check above keeps the + 15 from overflowing.
    int32_t step = ((width + 15) / 16) * 16;
    // A 17 x 10 image of three one-byte channels takes 3 * 1 * 10 * 32 = 960 bytes, padding
    // included.
    int64_t size = int64_t(channels) * bytes * height * step;
    if (size > INT32_MAX - 15)
        return nullptr;
    kvoImage_t* image = static_cast<kvoImage_t*>(std::malloc(sizeof(kvoImage_t)));
    if (!image)
        return nullptr;
    image->type = type;
    image->width = width;
    image->height = height;
    image->channels = channels;
    image->bytes = bytes;
    image->step = step;
    image->size = int32_t(size);
    // Both pointers start null so that releaseKvoImage also works on a bare header, since freeing
    // null does nothing.
    image->data = nullptr;
    image->buffer = nullptr;
    return image;
}

kvoImage_t* createKvoImage(int32_t width, int32_t height, int32_t type) {
    kvoImage_t* image = createKvoImageHeader(width, height, type);
    if (!image)
        return nullptr;
    // The 15 spare bytes leave room to move the first pixel up to the next 16-byte boundary.
    image->buffer = std::malloc(size_t(image->size) + 15);
    if (!image->buffer) {
        std::free(image);
        return nullptr;
    }
    // A buffer at address 0x1008 becomes 0x1017 after the addition and 0x1010 after the mask; an
    // address already on a boundary stays put.
    uintptr_t at = (reinterpret_cast<uintptr_t>(image->buffer) + 15) & ~uintptr_t(15);
    image->data = reinterpret_cast<unsigned char*>(at);
    return image;
}

// Frees the header alone, so pixels attached to it stay with their owner. The caller's pointer is
// cleared, which makes a second call harmless.
void releaseKvoImageHeader(kvoImage_t** image) {
    if (!image)
        return;
    std::free(*image);
    *image = nullptr;
}

void releaseKvoImage(kvoImage_t** image) {
    if (!image)
        return;
    // The buffer goes first because its address is stored in the header. It is freed rather than
    // data, which may point some bytes into the block.
    if (*image)
        std::free((*image)->buffer);
    releaseKvoImageHeader(image);
}

// Returns null if the allocation fails. The copy takes whole rows with their padding, so src must
// have the row step that createKvoImageHeader derives from its width.
kvoImage_t* cloneKvoImage(const kvoImage_t* src) {
    kvoImage_t* image = createKvoImage(src->width, src->height, src->type);
    if (image && image->size > 0)
        std::memcpy(image->data, src->data, size_t(image->size));
    return image;
}

// No sizes are compared here: dst must already hold at least src->size bytes in the same layout.
void copyKvoImage(kvoImage_t* dst, const kvoImage_t* src) {
    if (src->size > 0)
        std::memcpy(dst->data, src->data, size_t(src->size));
}

void clearKvoImage(kvoImage_t* image) {
    if (image->size > 0)
        std::memset(image->data, 0, size_t(image->size));
}

// Copies the top-left area common to both sides and leaves the rest of dst as it was. The stride
// counts pixels, like step, and is multiplied by the pixel size for each row.
void loadKvoImageData(kvoImage_t* dst, const void* src, int32_t width, int32_t height, int32_t stride) {
    int pixel = regionPixelBytes(dst->type);
    int32_t w = width < dst->width ? width : dst->width;
    int32_t h = height < dst->height ? height : dst->height;
    if (pixel == 0 || w < 1 || h < 1)
        return;
    const unsigned char* from = static_cast<const unsigned char*>(src);
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(dst->data + size_t(r) * dst->step * pixel, from + std::ptrdiff_t(r) * stride * pixel,
                    size_t(w) * pixel);
}

// The mirror of loadKvoImageData: here stride describes the rows of dst, and pixels of dst outside
// the common area keep their values.
void storeKvoImageData(void* dst, int32_t width, int32_t height, int32_t stride, const kvoImage_t* src) {
    int pixel = regionPixelBytes(src->type);
    int32_t w = width < src->width ? width : src->width;
    int32_t h = height < src->height ? height : src->height;
    if (pixel == 0 || w < 1 || h < 1)
        return;
    unsigned char* to = static_cast<unsigned char*>(dst);
    for (int32_t r = 0; r < h; ++r)
        std::memcpy(to + std::ptrdiff_t(r) * stride * pixel, src->data + size_t(r) * src->step * pixel,
                    size_t(w) * pixel);
}

kvoImage_t* loadKvoImage(const char*) {
    return nullptr;
}

void storeKvoImage(const char*, const kvoImage_t*) {}

} // extern "C"
