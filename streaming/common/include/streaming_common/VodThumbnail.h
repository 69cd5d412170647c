// The recording's thumbnail: one captured UYVY frame written as an uncompressed 24-bit BMP (rows top
// to bottom, negative height in the header), replaced atomically.
#pragma once

#include <cstdint>

extern const char* const PIC_TAIL; // ".bmp"

class VodThumbnail {
public:
    virtual ~VodThumbnail() = default;

    // name's extension becomes ".bmp" (or ".bmp" is appended); 1 when the file was written.
    static int createThumbnail(unsigned char* frame, const char* name, unsigned int width,
                               unsigned int height);
    static int yuvToBmp(unsigned char* frame, const char* path, unsigned int width, unsigned int height);
    // Rows of width x 3 bytes rounded up to 4, B, G, R per pixel; 0 for a null buffer.
    static int yuvToBGR(unsigned char* frame, unsigned char* out, unsigned int width, unsigned int height);
    // Red in bits 0-7, green in 8-15, blue in 16-23, each scaled into 0..219.
    static uint32_t convertYuvToRgbPixel(int y, int u, int v);
};
