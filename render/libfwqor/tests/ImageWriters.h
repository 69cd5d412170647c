// Small PNG and PPM writers for the reader tests (libpng's writer; the PPM by hand).
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fwqortest {

// rgb(a) rows of 8 bits (or 16 bits, big-endian pairs, when depth is 16).
inline bool writePng(const std::string& path, uint32_t w, uint32_t h, int colourType, int depth,
                     const std::vector<uint8_t>& pixels, const png_color_16* trns = nullptr) {
    // Binary mode keeps bytes that look like line ends unchanged on platforms that translate them.
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point with a nonzero result, so a failure in
    // a later call ends here, where both structures and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The transparent colour is part of the header, so it must be set before png_write_info. The
    // null and 0 leave out the palette form.
    if (trns)
        png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(trns));
    png_write_info(png, info);
    const size_t channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                            : colourType == PNG_COLOR_TYPE_GRAY    ? 1
                                                                   : 3;
    // For example, 5 RGB pixels of 16 bits take 5 * 3 * 2 = 30 bytes. The depth must be 8 or 16,
    // and pixels must hold h such rows without padding.
    const size_t rowBytes = w * channels * (depth / 8);
    for (uint32_t y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + y * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose writes out what is still buffered, so success is known only from its result.
    return std::fclose(fp) == 0;
}

// Builds the whole file in memory. maxval goes in as given text, so a test can choose what the
// header says there.
inline std::string ppmBytes(uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb,
                            const std::string& maxval = "255", bool comments = false) {
    std::string s;
    if (comments)
        s += "# made for a test\n";
    s += "P6\n";
    if (comments)
        s += "# size next\n#\n";
    s += std::to_string(w) + " " + std::to_string(h) + "\n";
    if (comments)
        s += "# maximum value next\n";
    // Exactly one whitespace byte separates the maximum value from the pixels, so no comment may
    // follow here.
    s += maxval + "\n";
    s.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
    return s;
}

// w x h RGB pixels whose values tell their position.
inline std::vector<uint8_t> positionPixels(uint32_t w, uint32_t h, uint32_t channels) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * channels);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * channels];
            // Pixel (2, 1) becomes 15, 5, 3 and, with four channels, 198. Values wrap at 256: x =
            // 37 gives 260, stored as 4. At least three channels are needed.
            q[0] = static_cast<uint8_t>(x * 7 + 1);
            q[1] = static_cast<uint8_t>(y * 3 + 2);
            q[2] = static_cast<uint8_t>(x ^ y);
            if (channels == 4)
                q[3] = static_cast<uint8_t>(200 - x);
        }
    return p;
}

} // namespace fwqortest
