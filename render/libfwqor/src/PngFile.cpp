// The PNG reader over libpng (created with the library's own version string). libpng reports errors
// by a long jump back into the function that set it up, so the decoding functions keep only plain
// data on their frames and free what they hold after the jump.
#include <fwqor/PngFile.h>

#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include "ReaderSupport.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kMaxSide = 16384;

void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Opens the file and checks its signature; null when it is no PNG.
FILE* openPng(const char* name) {
    FILE* fp = std::fopen(name, "rb");
    if (!fp)
        return nullptr;
    png_byte sig[8];
    if (std::fread(sig, 1, 8, fp) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        std::fclose(fp);
        return nullptr;
    }
    return fp;
}

png_structp createReader() {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (png)
        png_set_user_limits(png, kMaxSide, kMaxSide);
    return png;
}

bool usableHeader(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // Interlaced (Adam7) images would need the whole picture in memory before the first row is
    // known; the system's stills are progressive.
    return (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_RGB_ALPHA) && w >= 1 &&
           w <= kMaxSide && h >= 1 && h <= kMaxSide &&
           png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
}

} // namespace

int getWidthHeightFromPngFile(std::string fname, uint32_t* width, uint32_t* height, uint32_t* bytePerCol) {
    FILE* fp = openPng(fname.c_str());
    if (!fp)
        return -1;
    png_structp png = createReader();
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        std::fclose(fp);
        return -1;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        return -1;
    }
    png_init_io(png, fp);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    int result = -1;
    if (usableHeader(png, info)) {
        *width = png_get_image_width(png, info);
        *height = png_get_image_height(png, info);
        *bytePerCol = png_get_bit_depth(png, info) == 8 ? 1 : 2;
        result = 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    return result;
}

int fillTextureFromPngFile(std::string filename, Texture* tex, uint32_t texBufIndex, uint32_t fid,
                           uint32_t shift, bool isFp16) {
    if (!textureTakesFileRows(tex, texBufIndex))
        return -1;
    FILE* fp = openPng(filename.c_str());
    if (!fp)
        return -1;
    png_structp png = createReader();
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        std::fclose(fp);
        return -1;
    }
    png_bytep volatile scratch = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        // Cut or corrupt data: the rows decoded so far stay, the rest of the buffer as it was.
        std::free(scratch);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        return -1;
    }
    png_init_io(png, fp);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    if (!usableHeader(png, info)) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        return -1;
    }
    // Every row arrives as four 8-bit samples per pixel: 16-bit samples reduced to their high byte,
    // a transparency colour made an alpha channel, RGB given alpha 255.
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 imageWidth = png_get_image_width(png, info);
    const png_uint_32 imageHeight = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != static_cast<size_t>(imageWidth) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        return -1;
    }
    scratch = static_cast<png_bytep>(std::malloc(rowBytes));
    if (!scratch) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(fp);
        return -1;
    }
    uint8_t* base = tex->getAddress(texBufIndex);
    // A picture wider than the texture fills the texture's width.
    const uint32_t width = imageWidth < tex->getWidth() ? imageWidth : tex->getWidth();
    const bool half = tex->getBytesPerColour() == 2;
    uint32_t next = 0; // the next image row
    for (uint32_t r = 0; r < tex->getHeight(); ++r) {
        const uint32_t wanted = (fid == 0 || fid == 1) ? 2 * r + fid : r;
        if (wanted >= imageHeight)
            break;
        while (next <= wanted) {
            png_read_row(png, scratch, nullptr);
            ++next;
        }
        const size_t rowStart = static_cast<size_t>(r) * tex->getPitchInPix() * 4;
        if (half) {
            uint16_t* dst = reinterpret_cast<uint16_t*>(base) + rowStart;
            for (size_t i = 0; i < static_cast<size_t>(width) * 4; ++i)
                dst[i] = VideoTestImage::uint8ToFp16(scratch[i]);
        } else {
            std::memcpy(base + rowStart, scratch, static_cast<size_t>(width) * 4);
        }
    }
    std::free(scratch);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(fp);
    return 0;
}
