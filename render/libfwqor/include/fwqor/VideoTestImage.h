// Video test patterns, constant fills and half floats for textures, and the choice of image reader by
// a file's name. Patterns are made per pixel in four components Cr, Y, Cb, K and written in a
// texture's component order (textures: red, green, blue, alpha carry Cr, Y, Cb, K). Field selector:
// 0 the buffer holds frame lines 0, 2, 4 ..., 1 lines 1, 3, 5 ..., 2 a whole frame.
#pragma once

#include <cstdint>
#include <string>

class Texture;

class VideoTestImage {
public:
    enum testPattern : uint32_t {
        COMBI = 0,
        H_RAMP = 1,
        V_RAMP = 2,
        HV_RAMP = 3,
        H_RAMP_SHAROW = 4,
        H_RAMP_SHAROW_Y = 5,
        H_RAMP_10BIT = 6,
        H_RAMP_10BIT_2 = 7,
        H_RAMP_MAXVAL = 8,
        CENTRE = 9,
        WHITE_FRAME = 10,
        H_GRID = 11,
        V_GRID = 12,
        H_IMPULSE = 13,
        CIRCLE = 14,
        DIGONAL_LINE = 15,
        COLOUR_MATS = 16,
        COLOUR_BAR_100 = 17,
        COLOUR_BAR_75 = 18,
        H_SWEEP = 19,
        COLOUR_MAT_BLACK = 20,
        COLOUR_MAT_WHITE = 21,
        NO_TEST_PATTERN = 0xFFFFFFFFu
    };
    enum texColourOrder { COL_ARGB = 0, COL_RGBA = 1, COL_ABGR = 2, COL_BARG = 3 };

    VideoTestImage() = default;
    ~VideoTestImage() = default;

    static void fillTexturePattern(Texture* tex, uint32_t pattern, uint32_t texBufIndex, uint32_t fid,
                                   bool isFp16);
    static void fillTexturePattern(Texture* tex, uint32_t pattern, uint32_t posX, uint32_t posY,
                                   uint32_t sizeX, uint32_t sizeY, uint32_t texBufIndex, uint32_t fid,
                                   bool isFp16);
    // Four components per pixel at element (y x pitch + x) x 4: bytes, or half floats with isFp16.
    static void fillTestPattern(uint8_t* mem, uint32_t colOrder, uint32_t width, uint32_t height,
                                uint32_t pitch, uint32_t sig_sel, uint32_t fd, uint32_t posX, uint32_t posY,
                                uint32_t sizeX, uint32_t sizeY, bool isFp16);
    // Component `colour` (0 Cr, 1 Y, 2 Cb, 3 K) as one element of byte_per_col (1, 2, 4) bytes per pixel.
    static void fillTestPatternPlanar(uint8_t* mem, uint32_t width, uint32_t height, uint32_t pitch,
                                      uint32_t sig_sel, uint32_t fd, uint32_t colour, uint32_t byte_per_col,
                                      uint32_t posX, uint32_t posY, uint32_t sizeX, uint32_t sizeY);
    // (Cr, Y, Cb, K) of one pixel; colbarCol holds the bar tables (Cr[8], Y[8], Cb[8]).
    static void generatePatternData(uint32_t sig_sel, uint32_t width, uint32_t height, uint32_t x, uint32_t y,
                                    uint32_t byte_per_col, uint32_t fd, uint32_t* data,
                                    const float* colbarCol);
    static void generateColorBarData(float* Cr, float* Y, float* Cb, uint32_t type, uint32_t isRGB);
    static void RGBToCrYCb(const float* src, float* dst);

    // Truncating conversion; exponents above the half range give the largest finite half.
    static uint16_t fp32Tofp16(float f);
    static uint16_t uint8ToFp16(uint8_t v);

    static void fillTextureColour(Texture* tex, uint8_t Cr, uint8_t Y, uint8_t Cb, uint8_t K, uint32_t fid);
    static void fillTextureColour(Texture* tex, uint8_t Cr, uint8_t Y, uint8_t Cb, uint8_t K, uint32_t posX,
                                  uint32_t posY, uint32_t sizeX, uint32_t sizeY, uint32_t fid);
    static void fillColour(uint8_t* mem, uint32_t width, uint32_t height, uint32_t pitch,
                           const uint32_t* fill);
    static void fillColourPlanar(uint8_t* mem, uint32_t width, uint32_t height, uint32_t pitch,
                                 uint32_t byte_per_col, uint32_t fill);

    // Image files, by the last four characters of the name (".png", ".ppm"); any other name is
    // unreadable. 0 on success, -1 on failure.
    static int getWidthHeightFromFile(std::string fname, uint32_t* width, uint32_t* height,
                                      uint32_t* bytePerCol);
    static void fillTextureFile(std::string filename, Texture* tex, uint32_t texBufIndex, uint32_t fid,
                                uint32_t shift, bool isFp16);

    // While one lives on a thread, a file filled into buffers of the same form again on that thread is
    // decoded once: its picture is copied from the first fill (the renderer's set-up fills 40 ring
    // buffers from 11 files, each decoded per buffer, a good part of the panel's start). A file is read
    // again once the scope has ended. The first fill's picture is taken from the host buffer it went
    // into, without a copy of its own, as long as that buffer lives (a texture going forgets it); a
    // picture filled into the staging buffer is kept as a copy.
    class DecodeOnce {
    public:
        DecodeOnce();
        ~DecodeOnce();
        DecodeOnce(const DecodeOnce&) = delete;
        DecodeOnce& operator=(const DecodeOnce&) = delete;
        // The scope's one staging buffer, of at least bytes, aligned to align (a power of two of at
        // most 4096); null without a scope on this thread or when it cannot be had. Each call may hand
        // back the same memory: its content lasts until the next call.
        static void* staging(size_t bytes, size_t align);
        // A host buffer that is going away: fills of the scope no longer take their picture from it.
        static void forget(const void* hostBuffer);
    };
};
